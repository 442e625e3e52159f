// The problem lookups of an opened worksheet on the sample book's real
// database: ids from files bound, a package's problem tree rebuilt, the
// problems' parts brought into the work folder, old save files opened.
#include <gtest/gtest.h>

#include "main/database/catalogue.h"
#include "main/document/files/data_root.h"
#include "main/document/print_doc.h"
#include "main/document/problem_lookups.h"
#include "main/document/work_folder.h"
#include "main/search/records/mondai.h"
#include "main/text/messages.h"
#include "platform/files/files_test_support.h"
#include "platform/files/user_folders.h"
#include "tests/support/fixtures.h"
#include "tests/support/legacy_save_files.h"
#include "tests/support/sample_book_db.h"

namespace {

namespace fs = std::filesystem;

struct sample_env {
    test_folder dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    scoped_env vndb{"VNdb", dir.root.string()};
    mondai_array problems;
    doc_settings settings;
    worksheet_view_state view;
    std::vector<std::string> shown, loaded;
    CPrintDoc doc;

    sample_env() {
        LoadDataRootOverride();
        set_program_folder(fs::path(VARNO_BIN_DIR));
        set_sql_settings({});
        fs::path root;
        std::string msg;
        EXPECT_EQ(GetUserDataFolder(root, msg), 0) << msg;
        install_sample_book_database(data_folder_of(root), dir.root);
        init_mondai_array(problems, 16);
        doc.env.problems = &problems;
        doc.env.settings = &settings;
        doc.env.view = &view;
        doc.env.work_folder = dir.root / "Temp" / "0001" / "0001";
        doc.env.show_message = [this](const std::string& t) { shown.push_back(t); };
        doc.env.load_problem_frames = [this](const std::string& id) { loaded.push_back(id); };
    }
};

TEST(SampleBookDocument, IdsFromFilesAreBound) {
    sample_env e;
    EXPECT_EQ(IsProblemMissing("01000011", e.doc), 0);
    EXPECT_EQ(e.doc.m_problemsMissing, 0);
    EXPECT_EQ(IsProblemMissing("01000011' OR '1'='1", e.doc), 1);
    EXPECT_EQ(e.doc.m_problemsMissing, 1);
    EXPECT_EQ(IsProblemMissing("01000099", e.doc), 1);
    std::string title;
    EXPECT_EQ(LookupBookTitle(title, kSampleBook, e.doc), 1);
    EXPECT_EQ(title, kSampleBookTitle);
    EXPECT_EQ(QueryBookList(u"中学数学1年 サンプル問題集", e.doc), u"01000001");
    EXPECT_EQ(IsBookCategoryMissing(1, e.doc), 0);
    EXPECT_EQ(IsBookCategoryMissing(4, e.doc), 1);
    EXPECT_EQ(QueryProblemInt(1000030, e.doc), 1000001);
    EXPECT_TRUE(e.shown.empty());
}

TEST(SampleBookDocument, ThreeProblemTreeAndTheirParts) {
    sample_env e;
    const fs::path save = e.dir.root / "vnxml" / "other.vnus";
    write_scrambled_file(save, old_save_text("VNXS:2.100", "size:10.5;", 1, kSampleBookTitle,
                                             {"01000001,01000011,1", "01000001,01000012,1", "01000001,01000013,2"}));
    print_id_list prints;
    std::string msg;
    ASSERT_EQ(LoadPackageProblemList(prints, save, e.doc, msg), 1) << msg;
    EXPECT_EQ(prints, (print_id_list{1, 2}));
    ASSERT_EQ(e.problems.count, 3);
    EXPECT_EQ(e.problems.entries[0].print_header_index, 0);
    EXPECT_EQ(e.problems.entries[1].print_header_index, -1);
    EXPECT_EQ(e.problems.entries[2].print_header_index, 1);
    EXPECT_EQ(e.problems.entries[0].search.book_name, kSampleBookTitle);
    EXPECT_EQ(e.loaded, (std::vector<std::string>{"01000011", "01000012", "01000013"}));
    EXPECT_EQ(e.doc.m_bookList, u",01000001");

    // The parts of the first problem, as a package carries them, brought
    // into the work folder; a planted link in the package stays behind.
    const fs::path parts = e.dir.root / "vnxml";
    const fs::path book = e.dir.root / "sample_tree" / kSampleBook / kSampleBook;
    fs::create_directories(parts / "01000011_D");
    ASSERT_GT(zip_extract_all(book / "Parts" / "01000011_D.vncab", parts, msg), 0) << msg;
    std::size_t files = 0;
    for (const auto& f : fs::recursive_directory_iterator(parts / "01000011_D"))
        files += f.is_regular_file();
    ASSERT_GT(files, 0u);
    fs::create_symlink(e.dir.root / "vnxml" / "other.vnus", parts / "01000011_D" / "link.zqe");
    ASSERT_EQ(PreparePartsFolder(e.doc, "01000011", parts, false, false, ""), 0);
    const fs::path moved = e.doc.env.work_folder / kSampleBook / "Parts" / "01000011_D";
    std::size_t landed = 0;
    for (const auto& f : fs::recursive_directory_iterator(moved)) {
        EXPECT_FALSE(f.is_symlink()) << f.path();
        landed += f.is_regular_file();
    }
    EXPECT_EQ(landed, files);
}

TEST(SampleBookDocument, LegacySaveFilesOpenWithTheirMessage) {
    for (int minor : {1, 2}) {
        SCOPED_TRACE(minor);
        sample_env e;
        const fs::path p = e.dir.root / "old.vnu";
        write_scrambled_file(p, legacy_save_text(minor, "size:10.5;order:MONDAIONLY;daimon-num:（1）;",
                                                 {kSampleBookTitle}, {{1000001, 1}},
                                                 {{"1000013", 0, 1, 0, "問1"}, {"1000011", 0, 1, 0, "問2"}}));
        ASSERT_EQ(e.doc.OpenLegacySaveFile(p), 1);
        ASSERT_EQ(e.shown.size(), 1u);
        EXPECT_EQ(e.shown[0], message_text(95));
        ASSERT_EQ(e.problems.count, 2);
        // The tree's order; the ids read "%08s".
        EXPECT_EQ(e.problems.entries[1].id, "01000013");
        EXPECT_EQ(e.problems.entries[1].print_position, 0);
        EXPECT_EQ(e.problems.entries[0].print_position, 1);
        EXPECT_EQ(e.doc.m_workingState.books.size(), 1u);
        EXPECT_EQ(e.doc.m_workingState.books[0].title, u"中学数学1年 サンプル問題集");
        EXPECT_EQ(e.doc.m_workingState.style.daimon_num, u"3");
        EXPECT_EQ(e.settings.BookSelect, kSampleBook);
        EXPECT_EQ(e.doc.m_legacyFileOpened, 1);
    }
}

}  // namespace
