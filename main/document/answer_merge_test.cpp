/*
 * Runs the merge on files in a scratch folder and compares both sides of the result: the parts on
 * disk and the answer texts in the table. Each file's content is its own name and print number, so
 * after a merge the content under a new name shows where the file came from. A test fills a
 * merge_env, sets the answer texts, calls the merge and then looks at the folders. Two of the
 * tests go on to undo, which needs the second print's folder to come back under its old names.
 */
#include "main/document/answer_merge.h"

#include <gtest/gtest.h>

#include "main/document/print_headers.h"
#include "main/document/print_table.h"
#include "main/document/print_table_undo.h"
#include "platform/files/files_test_support.h"

namespace {

namespace fs = std::filesystem;

// The scratch folder is named after the running test, so tests do not see each other's files. The
// two print ids match the folders "001" and "002" that parts() names.
struct merge_env {
    scratch_folder dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    PrintTable table;
    PrintHeaderSet headers;
    merge_env() {
        table.count = 2;
        table.records[0].print_id = 1;
        table.records[1].print_id = 2;
    }
    fs::path parts(int print) const {
        return dir.root / "AnswerPrint" / (print == 1 ? "001" : "002") / "Parts";
    }
    // file(2, "frm001.zqe") writes the content "frm001.zqe@2". The path is made relative because
    // write is given a path below the scratch root.
    void file(int print, const std::string& name) const {
        dir.write(fs::relative(parts(print), dir.root) / name, name + "@" + std::to_string(print));
    }
};

// The same frame id stands in both prints' texts, so a merged text must equal question() of the
// two bodies joined, with a single page-number frame and a single question frame.
std::string question(const std::string& body) {
    return "<fctext>\r\n<frame type=\"nombre\"><p>1</p></frame>\r\n<frame mondai-id=\"90000001\" type=\"mondai\">\r\n" +
           body + "</frame>\r\n</fctext>\r\n";
}

TEST(AnswerMerge, PartsFollowTheFirstPrintsNumbers) {
    merge_env e;
    for (int n = 1; n <= 3; ++n)
        e.file(1, "frm00" + std::to_string(n) + ".zqe");
    // The first print ends at 003, so 001 becomes 004 and 002 becomes 005. Files that share a
    // number, such as frm001.zqe and frm001.emf, must move to the same new number.
    for (const char* f : {"frm001.zqe", "frm001.emf", "frm002.zqd", "frm002.txt", "frm001.ZQE", "notes.dat"})
        e.file(2, f);
    e.table.records[0].answer_text = question("<p>一</p>");
    e.table.records[1].answer_text =
        question("<p><mobj id=\"90000001_frm001\" /><dobj id=\"90000001_frm002\" /></p>");
    ASSERT_EQ(MergeAnswerPrintParts(e.table, 1, e.dir.root, e.headers), 0);
    // The view's frame list holds the second answer text's frames.
    ASSERT_EQ(e.headers.frames.size(), 2u);
    EXPECT_EQ(e.headers.frames[1].mondaiId, 90000001);
    EXPECT_EQ(file_bytes(e.parts(1) / "frm004.zqe"), "frm001.zqe@2");
    EXPECT_EQ(file_bytes(e.parts(1) / "frm004.emf"), "frm001.emf@2");
    EXPECT_EQ(file_bytes(e.parts(1) / "frm005.zqd"), "frm002.zqd@2");
    EXPECT_EQ(file_bytes(e.parts(1) / "frm001.zqe"), "frm001.zqe@1");
    // An upper-case extension is no part file: it keeps its name.
    EXPECT_EQ(file_bytes(e.parts(1) / "frm001.ZQE"), "frm001.ZQE@2");
    EXPECT_EQ(file_bytes(e.parts(1) / "notes.dat"), "notes.dat@2");
    EXPECT_FALSE(fs::exists(e.parts(2)));
    // Undo brings the second print back with its parts.
    BringBackReleasedParts(e.table, e.dir.root);
    // The kept folder still has the old names: frm002.zqd here, though its copy in the first print
    // is frm005.zqd.
    EXPECT_EQ(file_bytes(e.parts(2) / "frm002.zqd"), "frm002.zqd@2");
    EXPECT_EQ(*e.table.records[0].answer_text,
              question("<p>一</p><p><mobj id=\"90000001_frm004\" /><dobj id=\"90000001_frm005\" /></p>"));
}

TEST(AnswerMerge, UndoingTheReleaseBringsThePartsBack) {
    merge_env e;
    e.file(2, "frm001.zqe");
    e.table.records[0].answer_text = question("<p>一</p>");
    e.table.records[1].answer_text = question("<p><mobj id=\"90000001_frm001\" /></p>");
    print_undo_state undo;
    print_table_env env;
    env.work_folder = e.dir.root;
    env.undo = &undo;
    // The release: merge, record for undo, remove the second print.
    ASSERT_EQ(MergeAnswerPrintParts(e.table, 1, e.dir.root, e.headers), 0);
    // The state is recorded while the table still counts two prints, after the merge but before
    // the shift, so that undo can restore the second record.
    ASSERT_TRUE(RecordPrintTableForUndo(e.table, env));
    ShiftPrintRecords(-1, 2, e.table);
    --e.table.count;
    EXPECT_FALSE(fs::exists(e.parts(2)));
    bool entered = true, left = false;
    ASSERT_TRUE(PrintUndoOnUndo(e.table, undo, entered, left, env));
    EXPECT_EQ(e.table.count, 2);
    // Nothing here calls BringBackReleasedParts directly: the undo itself has to return the
    // folder, which it finds through env.work_folder.
    EXPECT_EQ(file_bytes(e.parts(2) / "frm001.zqe"), "frm001.zqe@2");
}

TEST(AnswerMerge, ReferencesAreRenumberedOnce) {
    merge_env e;
    e.file(1, "frm001.zqe");
    for (int n = 1; n <= 3; ++n)
        e.file(2, "frm00" + std::to_string(n) + ".zqe");
    e.table.records[0].answer_text = question("<p>一</p>");
    // One part in the first print shifts each number by one: 001 to 002 and 003 to 004. Replacing
    // one number after another over the whole text would carry the first reference on from 002 to
    // 003 and 004.
    e.table.records[1].answer_text = question("<p><mobj id=\"90000001_frm001\" /><mobj id=\"90000001_frm003\" /></p>");
    ASSERT_EQ(MergeAnswerPrintParts(e.table, 1, e.dir.root, e.headers), 0);
    EXPECT_NE(e.table.records[0].answer_text->find("90000001_frm002\" /><mobj id=\"90000001_frm004\""),
              std::string::npos);
    EXPECT_EQ(file_bytes(e.parts(1) / "frm002.zqe"), "frm001.zqe@2");
}

TEST(AnswerMerge, ImagesShareOneNumbering) {
    merge_env e;
    e.file(1, "figure002.png");
    e.file(1, "figure001.png");
    e.file(2, "figure002.png");
    // New numbers follow the order in which the text names the images, so figure002 becomes
    // figure001 and the reverse. Renaming straight into place would overwrite one of the two; the
    // contents checked below show that both survive.
    e.table.records[0].answer_text =
        question("<p><figure src=\"figure002.png\" /><figure src=\"figure001.png\" /></p>");
    e.table.records[1].answer_text = question("<p><figure src=\"figure002.png\" /></p>");
    ASSERT_EQ(MergeAnswerPrintParts(e.table, 1, e.dir.root, e.headers), 0);
    EXPECT_EQ(*e.table.records[0].answer_text,
              question("<p><figure src=\"figure001.png\" /><figure src=\"figure002.png\" /></p><p><figure "
                       "src=\"figure003.png\" /></p>"));
    EXPECT_EQ(file_bytes(e.parts(1) / "figure001.png"), "figure002.png@1");
    EXPECT_EQ(file_bytes(e.parts(1) / "figure002.png"), "figure001.png@1");
    EXPECT_EQ(file_bytes(e.parts(1) / "figure003.png"), "figure002.png@2");
    EXPECT_FALSE(fs::exists(e.parts(1) / "tmp"));
}

TEST(AnswerMerge, NothingToMergeTouchesNothing) {
    merge_env e;
    e.file(2, "frm001.zqe");
    e.table.records[0].answer_text = question("<p>一</p>");
    EXPECT_EQ(MergeAnswerPrintParts(e.table, 1, e.dir.root, e.headers), 0);  // no second text
    // This text has a page-number frame but no question frame, so there is no content to append.
    e.table.records[1].answer_text = "<fctext>\r\n<frame type=\"nombre\"><p>1</p></frame>\r\n</fctext>";
    EXPECT_EQ(MergeAnswerPrintParts(e.table, 1, e.dir.root, e.headers), 0);
    EXPECT_EQ(MergeAnswerPrintParts(e.table, 0, e.dir.root, e.headers), 0);
    EXPECT_EQ(MergeAnswerPrintParts(e.table, 2, e.dir.root, e.headers), 0);
    // An image name that leaves its folder.
    e.table.records[1].answer_text = question("<p><figure src=\"../../../x.png\" /></p>");
    // The bad name has to be noticed before the first change, since the text and the part file
    // must both be as they were.
    EXPECT_EQ(MergeAnswerPrintParts(e.table, 1, e.dir.root, e.headers), 1);
    EXPECT_EQ(*e.table.records[0].answer_text, question("<p>一</p>"));
    EXPECT_TRUE(fs::exists(e.parts(2) / "frm001.zqe"));
}

}  // namespace
