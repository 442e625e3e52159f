#include "main/document/problem_lookups.h"

#include <gtest/gtest.h>

#include "main/database/database_test_support.h"
#include "main/document/files/data_root.h"
#include "main/document/print_doc.h"
#include "main/search/records/mondai.h"
#include "main/text/messages.h"
#include "tests/support/legacy_save_files.h"

namespace {

namespace fs = std::filesystem;

// A data root of the test's own with a system database of two books of
// category 01 and their problems, and a document that records what it
// shows and which problems it is asked to load.
struct lookup_env {
    scratch_folder dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    scoped_env vndb{"VNdb", dir.root.string()};
    fs::path data;
    mondai_array problems;
    doc_settings settings;
    int settings_written = 0;
    std::vector<std::string> shown, loaded;
    CPrintDoc doc;

    explicit lookup_env(bool with_database = true) {
        LoadDataRootOverride();
        use_built_catalogue();
        fs::path root;
        std::string msg;
        EXPECT_EQ(GetUserDataFolder(root, msg), 0) << msg;
        data = data_folder_of(root);
        fs::create_directories(data);
        init_mondai_array(problems, 16);
        doc.env.problems = &problems;
        doc.env.settings = &settings;
        settings.write = [this] { ++settings_written; };
        doc.env.show_message = [this](const std::string& t) { shown.push_back(t); };
        doc.env.load_problem_frames = [this](const std::string& id) { loaded.push_back(id); };
        if (!with_database) return;
        sql_db db;
        make_schema_database(db, data, kSystemDatabase);
        exec_sql(db.get(),
                 "INSERT INTO BookInfo (BookID, CategoryCode, BookName, BookSortNo) VALUES "
                 "('01010101', '01', '中学数学１年', 1), ('01010102', '01', '中学数学２年', 2);"
                 "INSERT INTO QuestInfo (QuestID, FolderName, QuestSortNo, SubQuestCount) VALUES "
                 "('10000001', '01010101', 1, 2), ('10000002', '01010101', 2, NULL), "
                 "('20000001', '01010102', 1, 0);");
    }
    fs::path save_text(const std::vector<std::string>& tree, std::string_view titles = "中学数学１年,中学数学２年") {
        const fs::path p = dir.root / "vnxml" / "other.vnus";
        write_scrambled_file(p, old_save_text("VNXS:2.100", "size:10.5;", 1, titles, tree));
        return p;
    }
};

TEST(ProblemLookups, ValuesFromFilesAreBound) {
    lookup_env e;
    EXPECT_EQ(IsProblemMissing("10000001", e.doc), 0);
    EXPECT_EQ(e.doc.m_problemsMissing, 0);
    // An id with an apostrophe is just an id the database does not hold.
    EXPECT_EQ(IsProblemMissing("1' OR '1'='1", e.doc), 1);
    EXPECT_EQ(e.doc.m_problemsMissing, 1);
    EXPECT_EQ(QueryBookList(u"中学数学２年,x'); DROP TABLE BookInfo; --", e.doc), u"01010102");
    EXPECT_EQ(QueryBookList(u"中学数学１年,中学数学２年", e.doc), u"01010101,01010102");
    EXPECT_EQ(QueryBookList(u"", e.doc), u"");
    std::string title = "old";
    EXPECT_EQ(LookupBookTitle(title, "01010102", e.doc), 1);
    EXPECT_EQ(title, "中学数学２年");
    EXPECT_EQ(LookupBookTitle(title, "01' OR 1=1 --", e.doc), 1);
    EXPECT_EQ(title, "");
    EXPECT_EQ(IsBookCategoryMissing(1, e.doc), 0);
    EXPECT_EQ(IsBookCategoryMissing(3, e.doc), 1);
    EXPECT_EQ(QueryProblemInt(20000001, e.doc), 1010102);
    EXPECT_EQ(QueryProblemInt(30000001, e.doc), 0);
    EXPECT_TRUE(e.shown.empty());
}

TEST(ProblemLookups, NoDatabaseIsToldOnce) {
    lookup_env e(false);
    EXPECT_EQ(IsProblemMissing("10000001", e.doc), 0);
    EXPECT_EQ(IsBookCategoryMissing(1, e.doc), 0);
    EXPECT_EQ(QueryBookList(u"中学数学１年", e.doc), u"");
    std::string title = "kept";
    EXPECT_EQ(LookupBookTitle(title, "01010101", e.doc), 0);
    EXPECT_EQ(title, "kept");
    ASSERT_EQ(e.shown.size(), 4u);
    EXPECT_EQ(e.shown[0], message_text(79));
}

TEST(ProblemLookups, PackageTreeGivesPrintsProblemsAndBooks) {
    lookup_env e;
    print_id_list prints;
    std::string msg;
    const fs::path p = e.save_text({"01010101,10000001,1", "01010101,10000002,1", "01010102,20000001,2",
                                    "99999999,99999999,3", "80000000,80100007,3", "80000000,80100009"});
    ASSERT_EQ(LoadPackageProblemList(prints, p, e.doc, msg), 1) << msg;
    EXPECT_EQ(prints, (print_id_list{1, 2, 3}));
    ASSERT_EQ(e.problems.count, 5);
    // Only the first problem of a print carries its index; print 3 began
    // with a line of no problems.
    const int32_t indexes[] = {0, -1, 1, -1, -1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(e.problems.entries[size_t(i)].print_header_index, indexes[i]) << i;
    // Own problems are numbered in the order of their lines; a line of two
    // items goes on with the print before it.
    EXPECT_EQ(e.problems.entries[3].id, "80000001");
    EXPECT_EQ(e.problems.entries[4].id, "80000002");
    EXPECT_EQ(e.loaded, (std::vector<std::string>{"10000001", "10000002", "20000001", "80000001", "80000002"}));
    const Mondai& second = e.problems.entries[2];
    EXPECT_EQ(second.folder_name, "01010102");
    EXPECT_EQ(second.search.book_name, "中学数学２年");
    EXPECT_EQ(second.search.category_code, "1");
    EXPECT_EQ(second.print_position, 2);
    EXPECT_EQ(second.own_question + second.own_process + second.own_conclusion, 3);
    EXPECT_EQ(e.doc.m_fileBookCategory, 1);
    EXPECT_EQ(e.doc.m_bookList, u",01010101,01010102");
    EXPECT_EQ(e.doc.m_bookCount, 1);
    ASSERT_GE(e.doc.m_storedState.books.size(), 2u);
    EXPECT_EQ(e.doc.m_storedState.books[1].title, u"中学数学２年");
    EXPECT_EQ(e.doc.m_storedState.books[2].number, 1010102);
}

TEST(ProblemLookups, DamagedAndShortTrees) {
    lookup_env e;
    print_id_list prints;
    std::string msg;
    // A book folder that is not eight digits would name a folder outside the
    // work folder's books.
    fs::path p = e.save_text({"01010101,10000001,1", "../../x,10000002,1"});
    EXPECT_EQ(LoadPackageProblemList(prints, p, e.doc, msg), 0);
    EXPECT_EQ(msg, "ファイル(" + p.string() + ")が壊れています。");
    // A line without "," ends the list; an empty title line names no book.
    prints.clear();
    p = e.save_text({"01010101,10000001,1", "end", "01010101,10000002,1"}, "");
    ASSERT_EQ(LoadPackageProblemList(prints, p, e.doc, msg), 1);
    EXPECT_EQ(e.problems.count, 1);
    EXPECT_EQ(e.doc.m_bookList, u"");
    // An unreadable save text: an empty array.
    prints.clear();
    ASSERT_EQ(LoadPackageProblemList(prints, e.dir.root / "missing.vnus", e.doc, msg), 1);
    EXPECT_EQ(e.problems.count, 0);
    EXPECT_EQ(e.doc.m_fileBookCategory, 0);
}

TEST(ProblemLookups, LegacySaveFilesOpen) {
    for (int minor : {1, 2}) {
        SCOPED_TRACE(minor);
        lookup_env e;
        worksheet_view_state view;
        view.work_mode = WORK_MODE_PROBLEM_SELECTION;
        e.doc.env.view = &view;
        std::vector<std::u16string> recent;
        e.doc.env.add_recent_file = [&](const std::u16string& path, const std::u16string&) { recent.push_back(path); };
        const fs::path p = e.dir.root / "old.vnu";
        write_scrambled_file(p, legacy_save_text(minor, "size:10.5;order:MONDAIONLY;", {"中学数学１年"},
                                                 {{1001000001, 1}},
                                                 {{"20000001", 0, 1, 0, "問1"},
                                                  {"10000002", 0, 1, 0, "問2"},
                                                  {"10000001", 0, 1, 2, "問3"},
                                                  {"10000001", 1, 1, 0, "(1)"},
                                                  {"10000001", 2, 0, 0, "(2)"}}));
        ASSERT_EQ(e.doc.OpenLegacySaveFile(p), 1);
        ASSERT_EQ(e.shown.size(), 1u);
        EXPECT_EQ(e.shown[0], message_text(95));
        EXPECT_EQ(e.doc.m_saveTextVersion, 1000 + minor);
        EXPECT_EQ(e.doc.m_legacyFileOpened, 1);
        EXPECT_EQ(e.doc.m_treeRefreshPending, 1);
        EXPECT_EQ(e.doc.m_opening, 0);
        EXPECT_TRUE(e.doc.m_packageFile.is_open());
        EXPECT_EQ(view.work_mode, WORK_MODE_PRINT_EDIT);
        EXPECT_EQ(recent.size(), 1u);
        // The problems come in the database's order, one entry each, with
        // one book entry per run of a book; the order is the tree's.
        ASSERT_EQ(e.problems.count, 3);
        EXPECT_EQ(e.problems.entries[0].id, "10000001");
        EXPECT_EQ(e.problems.entries[2].id, "20000001");
        EXPECT_EQ(e.problems.entries[1].sub_count, 0);  // no small-problem count
        EXPECT_EQ(e.problems.entries[2].print_position, 0);
        EXPECT_EQ(e.problems.entries[1].print_position, 1);
        EXPECT_EQ(e.problems.entries[0].print_position, 2);
        EXPECT_EQ(e.loaded, (std::vector<std::string>{"20000001", "10000002", "10000001"}));
        ASSERT_EQ(e.doc.m_workingState.books.size(), 2u);
        EXPECT_EQ(e.doc.m_workingState.books[1].number, 1010102);
        EXPECT_EQ(e.doc.m_workingState.books[1].title, u"中学数学２年");
        EXPECT_EQ(e.doc.m_workingState.ids.size, minor == 2 ? 1 : 0);
        EXPECT_EQ(e.doc.m_workingState.tree.count(), 5);
        EXPECT_EQ(e.settings.BookSelect, "01010102");
        EXPECT_EQ(e.settings.BookCategory, 1);
        EXPECT_GT(e.settings_written, 0);
    }
}

}  // namespace

TEST(ProblemLookups, BookGroupIsItsCategory) {
    lookup_env e;
    std::string group = "keep";
    ASSERT_EQ(LookupProblemGroup("01010102", group, e.doc), 1);
    EXPECT_EQ(group, "01");
    group = "keep";
    ASSERT_EQ(LookupProblemGroup("99999999", group, e.doc), 1);
    EXPECT_EQ(group, "keep");
}
