/*
 * Runs the work folder operations against real directories and checks by path where the files end
 * up. Each test builds its own work_tree, registers problems in the array that the document points
 * to, and writes small files under the parts root the way an unpacked package would hold them. It
 * then calls the operations on the document and looks at both sides, the work folder and what is
 * left at the source. Several tests run a chain of calls in which a later step depends on what an
 * earlier one moved or left behind.
 */
#include "main/document/work_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "main/document/print_doc.h"
#include "main/search/records/mondai.h"
#include "tests/support/fixtures.h"

namespace {

namespace fs = std::filesystem;

// The paths are initialised from dir.root, so dir has to stay the first member. The folder takes
// the name of the running test, so a work_tree can only be built inside a test body. doc keeps the
// address of problems, so the object must not be copied or moved once it is built.
struct work_tree {
    test_folder dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    fs::path work = dir.root / "Temp" / "1234" / "1234";
    fs::path parts = dir.root / "Data" / "1234" / "vnxml";
    fs::path outside = dir.root / "outside";
    mondai_array problems;
    CPrintDoc doc;

    // Makes only the outside folder. The work folder is just a path at this point, so the
    // operations under test have to create it and its levels themselves.
    work_tree() {
        init_mondai_array(problems, 8);
        doc.env.problems = &problems;
        doc.env.work_folder = work;
        fs::create_directories(outside);
    }
    // The array keeps its count apart from the vector, so both are raised together.
    void add(const std::string& id, const std::string& folder) {
        Mondai m;
        m.id = id;
        m.folder_name = folder;
        problems.entries.push_back(m);
        ++problems.count;
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the next call looks at the file.
    void file(const fs::path& p, const std::string& text = "x") {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
};

// Asks for the status of the entry itself, so a link to a regular file gives false. A missing path
// also gives false, without an exception, because the error goes into ec.
bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(p, ec));
}

TEST(WorkFolder, BookProblemsOwnProblemsAndProblemsOfTheWorksheet) {
    work_tree t;
    t.add("10000001", "01010101");
    t.add("91000002", "01010102");
    t.add("80000003", "80000000");
    t.file(t.parts / "10000001_D" / "frm001.zqe");
    t.file(t.parts / "10000001_D" / "sub" / "frm002.emf");
    t.file(t.parts / "91000002_D" / "frm001.zqd");
    t.file(t.parts / "80000003_D" / "frm001.zqe");
    ASSERT_EQ(PreparePartsFolder(t.doc, "10000001", t.parts, false, false, ""), 0);
    ASSERT_EQ(PreparePartsFolder(t.doc, "91000002", t.parts, false, false, ""), 0);
    ASSERT_EQ(PreparePartsFolder(t.doc, "80000003", t.parts, false, false, ""), 0);
    // A book's problem keeps its folder; a problem of the worksheet lands in
    // "Original" under its own id, where the worksheet's objects are read
    // from; an own problem in "80000000".
    EXPECT_TRUE(is_file(t.work / "01010101" / "Parts" / "10000001_D" / "frm001.zqe"));
    EXPECT_TRUE(is_file(t.work / "01010101" / "Parts" / "10000001_D" / "sub" / "frm002.emf"));
    EXPECT_TRUE(is_file(t.work / "Original" / "Parts" / "91000002_D" / "frm001.zqd"));
    // 90000002 is what 91000002 becomes when "90" is put before its id from the third character
    // on. The parts must not land under that shortened name.
    EXPECT_FALSE(fs::exists(t.work / "Original" / "Parts" / "90000002_D"));
    EXPECT_TRUE(is_file(t.work / "80000000" / "Parts" / "80000003_D" / "frm001.zqe"));
    // The parts are moved, so the source folder is gone after the call.
    EXPECT_FALSE(fs::exists(t.parts / "10000001_D"));
    // The newest book stands in front and each entry has a leading comma. 01010102 is listed
    // although the parts of 91000002 went to "Original": the list takes the problem's recorded
    // folder, not the place where the parts landed.
    EXPECT_EQ(t.doc.m_bookList, u",80000000,01010102,01010101");
    EXPECT_EQ(t.doc.m_bookCount, 3);
    // A book recorded again moves to the front and counts once.
    ASSERT_EQ(PreparePartsFolder(t.doc, "10000001", t.parts, false, false, ""), 0);
    // The first call already took the source folder away, so this one has nothing to move and
    // still records the book: 01010101 goes from the last place to the first.
    EXPECT_EQ(t.doc.m_bookList, u",01010101,80000000,01010102");
    EXPECT_EQ(t.doc.m_bookCount, 3);
}

// The two problems are registered in opposite ways: the array knows the first by its new id
// 80000001 and the second only by its old id 20000005. Both calls have to find their entry.
TEST(WorkFolder, RenumberedProblemsTakeTheirNewIds) {
    work_tree t;
    t.add("80000001", "80000000");  // the own problem as the rebuild renumbered it
    t.add("20000005", "02020202");  // a problem the database no longer holds
    t.file(t.parts / "80100005_D" / "frm001.zqe");
    t.file(t.parts / "20000005_D" / "frm001.zqd");
    ASSERT_EQ(PreparePartsFolder(t.doc, "80100005", t.parts, false, true, "80000001"), 0);
    ASSERT_EQ(PreparePartsFolder(t.doc, "20000005", t.parts, false, true, "90000005"), 0);
    EXPECT_TRUE(is_file(t.work / "80000000" / "Parts" / "80000001_D" / "frm001.zqe"));
    // The new id starting with "90" decides the place, so the parts go to "Original" and not to
    // the entry's folder 02020202.
    EXPECT_TRUE(is_file(t.work / "Original" / "Parts" / "90000005_D" / "frm001.zqd"));
}

// A text block's parts that come under "90" and the rest of its id (as a
// renaming opening left them) are its own, unless a problem of the
// worksheet has that id; those under its own id come first.
TEST(WorkFolder, ATextBlocksPartsComeUnderItsOwnIdFromEitherFolderName) {
    work_tree t;
    t.add("91000007", "00000000");
    t.add("91000008", "00000000");
    t.add("91000009", "00000000");
    t.add("90000009", "00000000");
    // Three cases: 91000007 has parts only under the "90" name, 91000008 has both folders, and for
    // 91000009 the "90" folder belongs to the registered problem 90000009.
    t.file(t.parts / "90000007_D" / "frm001.zqd", "renamed");
    t.file(t.parts / "91000008_D" / "frm001.zqd", "own");
    t.file(t.parts / "90000008_D" / "frm001.zqd", "renamed");
    t.file(t.parts / "90000009_D" / "frm001.zqd", "the problem's");
    for (const char* id : {"91000007", "91000008", "91000009"})
        ASSERT_EQ(PreparePartsFolder(t.doc, id, t.parts, false, false, ""), 0) << id;
    const fs::path original = t.work / "Original" / "Parts";
    std::string bytes;
    std::ifstream(original / "91000007_D" / "frm001.zqd") >> bytes;
    EXPECT_EQ(bytes, "renamed");
    // A stream that failed to open would leave bytes at "renamed", so the comparison below also
    // catches a missing file.
    std::ifstream(original / "91000008_D" / "frm001.zqd") >> bytes;
    EXPECT_EQ(bytes, "own");
    EXPECT_FALSE(fs::exists(original / "91000009_D" / "frm001.zqd"));
    // The parts stay at the source, where a later call for 90000009 itself can still fetch them.
    EXPECT_TRUE(is_file(t.parts / "90000009_D" / "frm001.zqd"));
}

TEST(WorkFolder, LinksAreNeitherBroughtInNorFollowed) {
    work_tree t;
    t.add("10000001", "01010101");
    t.add("10000002", "01010102");
    t.file(t.outside / "secret.txt", "secret");
    t.file(t.parts / "10000001_D" / "frm001.zqe");
    fs::create_symlink(t.outside / "secret.txt", t.parts / "10000001_D" / "frm002.zqe");
    ASSERT_EQ(PreparePartsFolder(t.doc, "10000001", t.parts, false, false, ""), 0);
    EXPECT_TRUE(is_file(t.work / "01010101" / "Parts" / "10000001_D" / "frm001.zqe"));
    // Checks the status of the entry itself, so even a link whose target is missing would be
    // noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(t.work / "01010101" / "Parts" / "10000001_D" / "frm002.zqe")));

    // A level of the work folder planted as a link: nothing is written
    // through it, and the caller hears of the failure.
    fs::create_directories(t.work / "01010102");
    fs::create_directory_symlink(t.outside, t.work / "01010102" / "Parts");
    t.file(t.parts / "10000002_D" / "frm001.zqe");
    EXPECT_EQ(PreparePartsFolder(t.doc, "10000002", t.parts, false, false, ""), -1);
    EXPECT_FALSE(fs::exists(t.outside / "10000002_D"));
    // The failed call leaves the source in place, so the parts are not lost.
    EXPECT_TRUE(is_file(t.parts / "10000002_D" / "frm001.zqe"));
}

TEST(WorkFolder, MissingSourcesOnlyMakeFolders) {
    work_tree t;
    t.add("10000001", "01010101");
    ASSERT_EQ(PreparePartsFolder(t.doc, "10000001", t.parts, false, false, ""), 0);
    EXPECT_TRUE(fs::is_directory(t.work / "01010101" / "Parts"));
    // The Parts level is made in any case, but no empty folder appears for a problem without
    // parts.
    EXPECT_FALSE(fs::exists(t.work / "01010101" / "Parts" / "10000001_D"));
    // An unsafe name from a package is refused.
    EXPECT_EQ(PreparePartsFolder(t.doc, "../x", t.parts, false, false, ""), -1);
}

TEST(WorkFolder, AnswerPrintsAndPrintHeads) {
    work_tree t;
    const fs::path answers = t.parts / "AnswerPrint";
    t.file(answers / "002" / "Parts" / "frm001.zqe");
    // The copy has to leave the source alone, because the head parts are moved out of the same
    // 002/Parts folder further down.
    ASSERT_EQ(CopyAnswerPrintFolder(t.doc, answers, "002"), 0);
    EXPECT_TRUE(is_file(t.work / "AnswerPrint" / "002" / "Parts" / "frm001.zqe"));
    EXPECT_TRUE(is_file(answers / "002" / "Parts" / "frm001.zqe"));  // copied
    ASSERT_EQ(CopyAnswerPrintFolder(t.doc, answers, "003"), 0);      // nothing there

    ASSERT_EQ(MoveAnswerSheetHeadParts(t.doc, answers, "002"), 0);
    EXPECT_TRUE(is_file(t.work / "Printhead" / "002" / "AnswerSheetHead" / "frm001.zqe"));

    const fs::path heads = t.parts / "Printhead";
    t.file(heads / "001" / "QuestHead" / "frm001.zqd");
    // Printhead already exists in the work folder from the step before, so this move has to merge
    // into it and not replace it.
    ASSERT_EQ(MovePrintheadFolder(t.doc, heads), 0);
    EXPECT_TRUE(is_file(t.work / "Printhead" / "001" / "QuestHead" / "frm001.zqd"));
    EXPECT_TRUE(is_file(t.work / "Printhead" / "002" / "AnswerSheetHead" / "frm001.zqe"));  // merged

    const fs::path old = t.parts / "old";
    t.file(old / "00000000_D" / "frm003.zqd");
    t.file(old / "00000000_D" / "frm003.emf");
    t.file(old / "00000000_D" / "frm004.zqd");
    // "frm003" has no ".", so both the .zqd and the .emf file go, while frm004.zqd stays behind
    // for the last step. Print number 2 becomes the folder "002".
    ASSERT_EQ(MoveOldQuestHeadParts(t.doc, old, "frm003", 2), 0);
    EXPECT_TRUE(is_file(t.work / "Printhead" / "002" / "QuestHead" / "frm003.zqd"));
    EXPECT_TRUE(is_file(t.work / "Printhead" / "002" / "QuestHead" / "frm003.emf"));
    EXPECT_FALSE(fs::exists(t.work / "Printhead" / "002" / "QuestHead" / "frm004.zqd"));
    // Takes what the call before left in 00000000_D and adds it to 001/QuestHead, which already
    // holds frm001.zqd.
    ASSERT_EQ(MoveDefaultQuestHeadParts(t.doc, old), 0);
    EXPECT_TRUE(is_file(t.work / "Printhead" / "001" / "QuestHead" / "frm004.zqd"));
}

TEST(WorkFolder, ListFolderTree) {
    work_tree t;
    std::vector<std::string> list;
    fs::create_directories(t.work);
    // An empty folder adds nothing, so the first index 5 comes back unchanged.
    EXPECT_EQ(ListFolderTree(t.work, 5, list), 5u);
    t.file(t.work / "vnxml" / "other.vnus");
    t.file(t.work / "vnxml" / "AnswerPrint" / "answer001.vnus");
    t.file(t.work / "vnxml" / "noextension");
    t.file(t.work / "vnxml" / ".hidden");
    fs::create_symlink(t.outside, t.work / "vnxml" / "link");
    // Three entries count: other.vnus, the name AnswerPrint and the file inside it. The file
    // without an extension, the one whose only "." is its first character and the link are passed
    // over.
    const std::size_t next = ListFolderTree(t.work / "vnxml", 0, list);
    ASSERT_EQ(next, 3u);
    // A folder by its name, followed by its tree; files by their paths.
    const std::vector<std::string> got(list.begin(), list.begin() + 3);
    // Directory iteration has no fixed order, so the entries are searched for. Only the place of a
    // folder's file right behind the folder's name is certain.
    const auto folder = std::find(got.begin(), got.end(), "AnswerPrint");
    ASSERT_NE(folder, got.end());
    ASSERT_NE(folder + 1, got.end());
    EXPECT_EQ(*(folder + 1), (t.work / "vnxml" / "AnswerPrint" / "answer001.vnus").string());
    EXPECT_NE(std::find(got.begin(), got.end(), (t.work / "vnxml" / "other.vnus").string()), got.end());
}

}  // namespace
