// The file commands' rules without a window: command-line paths, the title
// length of save-as, sent worksheet paths, the print arithmetic, the issue
// history in a real system database, and the docx converter run with a test
// converter that records its arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "main/app/docx_export.h"
#include "main/app/file_paths.h"
#include "main/app/issue_history.h"
#include "main/app/print_plan.h"
#include "main/database/database_test_support.h"
#include "main/text/messages.h"

namespace fs = std::filesystem;

TEST(FilePaths, SplitCommandLinePaths) {
    // One path an argument: a path in which its first three characters come
    // again ("/ho" of /home/…/homework, "/tm" of a folder mktemp -d makes)
    // and one with blanks stay whole; a name quoted whole loses its quotes.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> paths;
    } cases[] = {
        {{"\"/home/t/a.vnus\""}, {"/home/t/a.vnus"}},
        {{"/home/t/a.vnus", "/home/t/b.vnus"}, {"/home/t/a.vnus", "/home/t/b.vnus"}},
        {{"/home/t/a b.vnus", "\"/home/t/c.vnus\""}, {"/home/t/a b.vnus", "/home/t/c.vnus"}},
        {{"/tmp/x.vnus"}, {"/tmp/x.vnus"}},
        {{"/home/teacher/homework/test.vnus"}, {"/home/teacher/homework/test.vnus"}},
        {{"/tmp/tmp.Xq3zLw/第1回 /tmp.vnus"}, {"/tmp/tmp.Xq3zLw/第1回 /tmp.vnus"}},
        {{"  ", "\"\""}, {}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLinePaths(c.args), c.paths) << testing::PrintToString(c.args);
    // A path that is there is taken as it stands, quotes and blanks of its
    // name included; a relative one is taken from the current folder.
    scratch_folder dir("split_paths");
    for (const std::string name : {"\"quoted\".vnus", "blank .vnus"}) {
        const fs::path p = dir.root / name;
        std::ofstream(p) << "PK";
        EXPECT_EQ(SplitCommandLinePaths({p.string()}), std::vector<std::string>{p.string()}) << p;
    }
    EXPECT_EQ(SplitCommandLinePaths({"sheet.vnus"}), std::vector<std::string>{(fs::current_path() / "sheet.vnus").string()});
}

TEST(FilePaths, TitleLengthLimitNamesTheTitleAndTheLongestAllowed) {
    const fs::path work = "/w/Temp/0042/0042";  // 17 characters; with "/" and ".vnbk" 23
    std::string msg;
    EXPECT_EQ(CheckWorksheetTitleLength(work, std::string(236, 'a'), msg), 0);
    const std::string title = std::string(200, 'a') + std::string(37, 'x');
    ASSERT_EQ(CheckWorksheetTitleLength(work, title, msg), -1);
    EXPECT_EQ(msg, format_message(246, {title + "（237文字）", "236"}));
    EXPECT_EQ(msg.rfind("[M0246] ", 0), 0u);
    // Characters, not bytes: 118 kana are 354 bytes but fit.
    std::string kana;
    for (int i = 0; i < 118; ++i) kana += "あ";
    EXPECT_EQ(CheckWorksheetTitleLength(work, kana, msg), 0);
    EXPECT_EQ(WorksheetTitle("/a/b/Test.VNUS"), "Test.VNUS");
    EXPECT_EQ(WorksheetTitle("/a/b/第1回.vnus"), "第1回");
}

TEST(FilePaths, SentPathsOpenOnlyExistingPackages) {
    scratch_folder dir("sent_paths");
    const fs::path ok = dir.root / "a.vnus", backup = dir.root / "b.VNBK", text = dir.root / "c.txt";
    for (const fs::path& p : {ok, backup, text}) std::ofstream(p) << "PK";
    fs::create_symlink(ok, dir.root / "link.vnus");
    fs::create_directory(dir.root / "folder.vnus");
    // Packages in folders whose names hold ".vn" before the package's own.
    const fs::path in_notes = dir.root / ".vnotes" / "d.vnus", in_package_folder = dir.root / "e.vnus.d" / "e.vnus";
    for (const fs::path& p : {in_notes, in_package_folder}) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "PK";
    }
    const struct {
        std::string request;
        bool opens;
        fs::path path;
    } cases[] = {
        {ok.string(), true, ok},
        {ok.string() + std::string("\0garbage", 8), true, ok},
        {ok.string() + "trailing", true, ok},
        {backup.string(), true, backup},
        {text.string(), false, {}},
        {(dir.root / "missing.vnus").string(), false, {}},
        {(dir.root / "link.vnus").string(), false, {}},
        {(dir.root / "folder.vnus").string(), false, {}},
        {"a.vnus", false, {}},
        {"/" + std::string(2000, 'a') + ".vnus", false, {}},
        {in_notes.string(), true, in_notes},
        {in_notes.string() + "trailing", true, in_notes},
        {in_package_folder.string(), true, in_package_folder},
        {(dir.root / ".vnotes" / "missing.vnus").string(), false, {}},
    };
    for (const auto& c : cases) {
        fs::path path;
        std::string msg;
        EXPECT_EQ(ReadSentWorksheetPath(c.request, path, msg), c.opens ? 0 : -1) << c.request.substr(0, 80);
        if (c.opens) EXPECT_EQ(path, c.path);
        else EXPECT_FALSE(msg.empty());
    }
}

TEST(PrintPlan, PresetsGeometryAndRanges) {
    const struct {
        const char* paper;
        int32_t orientation;
        print_paper expected;
        bool landscape;
    } presets[] = {
        {"B5", 1, PAPER_JIS_B5, false}, {"B4", 2, PAPER_JIS_B4, true}, {"A3", 2, PAPER_A3, true},
        {"A5", 0, PAPER_A5, false},     {"A4", 2, PAPER_A4, true},     {"Letter", 1, PAPER_A4, false},
    };
    for (const auto& p : presets) {
        const print_preset r = PrintPresetOf(p.paper, p.orientation);
        EXPECT_EQ(r.paper, p.expected) << p.paper;
        EXPECT_EQ(r.landscape, p.landscape) << p.paper;
    }
    const struct {
        int dpi, offset_x, offset_y;
        float scale;
        int line_unit, origin_x, origin_y;
    } geometry[] = {
        {600, 100, 50, 6.25f, 3, -1200, -600},
        {300, 25, 0, 3.125f, 2, -600, 0},
        {72, 1, 1, 0.75f, 1, -100, -100},
        {96, 0, 0, 1.0f, 1, 0, 0},
    };
    for (const auto& g : geometry) {
        const print_geometry r = PrintGeometryOf(g.dpi, g.offset_x, g.offset_y);
        EXPECT_FLOAT_EQ(r.scale, g.scale) << g.dpi;
        EXPECT_EQ(r.line_unit, g.line_unit) << g.dpi;
        EXPECT_EQ(r.origin_x, g.origin_x) << g.dpi;
        EXPECT_EQ(r.origin_y, g.origin_y) << g.dpi;
    }
    EXPECT_EQ(PrintedPages(7, 3, 5), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(PrintedPages(2, 1, 9), (std::vector<int>{1, 2}));
    EXPECT_TRUE(PrintedPages(0, 1, 1).empty());
}

TEST(PrintPlan, PrintAllLabelDropsEmptyFields) {
    Mondai m;
    m.search.problem_number = 12;
    m.search.title = "一次方程式 90°";
    m.search.book_name = "数学1年";
    EXPECT_EQ(PrintAllLabel(m), "(12)一次方程式 90゜[数学1年]");
}

namespace {

struct history_db : ::testing::Test {
    scratch_folder dir{"issue_history_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    sql_db sys;
    mondai_array problems;
    void SetUp() override {
        use_built_catalogue();
        make_schema_database(sys, dir.root, "varnoSystem.db");
        exec_sql(sys.get(), "INSERT INTO BookInfo (BookID, CategoryCode, BookName) VALUES ('01000001','01','数学1年');");
        for (const char* id : {"01000011", "01000012"})
            exec_sql(sys.get(), "INSERT INTO QuestInfo (QuestID, FolderName) VALUES ('" + std::string(id) + "','01000001');");
        for (const char* id : {"01000011", "80100001", "01000012", "01000099"}) {
            Mondai m;
            m.id = id;
            m.book_folder = std::string(id).rfind("8", 0) == 0 ? "80000000" : "01000001";
            m.print_position = int32_t(problems.entries.size());
            problems.entries.push_back(m);
        }
        problems.entries[2].print_position = -1;  // in the array, not on the worksheet
        problems.count = int32_t(problems.entries.size());
    }
    std::vector<std::string> rows() {
        return column0(sys.get(), "SELECT QuestID || ',' || BookID || ',' || IssueNo || ',' || IssueKind FROM "
                                  "MakeQuestHistory ORDER BY rowid");
    }
};

}  // namespace

TEST_F(history_db, KindsOneToThreeWriteOneRowPerKnownProblem) {
    std::vector<std::string> issued;
    for (int32_t kind : {ISSUE_PRINTED, ISSUE_SAVED, ISSUE_PDF})
        EXPECT_EQ(WriteIssueHistory(kind, problems, dir.root, [&](const std::string& id) { issued.push_back(id); }), 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{"01000011,01000001,1,1", "01000011,01000001,2,2", "01000011,01000001,3,3"}));
    EXPECT_EQ(issued, (std::vector<std::string>{"01000011", "01000011", "01000011"}));
    EXPECT_EQ(column0(sys.get(), "SELECT length(IssueTime) FROM MakeQuestHistory LIMIT 1"), std::vector<std::string>{"14"});
}

TEST_F(history_db, FiftyRowsPerProblemAndTheNumberWraps) {
    exec_sql(sys.get(), "INSERT INTO MakeQuestHistory (QuestID, BookID, IssueNo, IssueKind, IssueTime) VALUES "
                        "('01000012','01000001',99999,1,'20150101000000');");
    EXPECT_EQ(WriteIssueHistory(ISSUE_SAVED, problems, dir.root), 0);
    EXPECT_EQ(column0(sys.get(), "SELECT IssueNo FROM MakeQuestHistory WHERE QuestID = '01000011'"),
              std::vector<std::string>{"1"});
    // The numbers go on after the wrap: every issue keeps its row.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(WriteIssueHistory(ISSUE_PDF, problems, dir.root), 0);
    EXPECT_EQ(column0(sys.get(), "SELECT group_concat(IssueNo) FROM (SELECT IssueNo FROM MakeQuestHistory ORDER BY rowid)"),
              std::vector<std::string>{"99999,1,2,3"});
    exec_sql(sys.get(), "DELETE FROM MakeQuestHistory;");
    for (int i = 0; i < 56; ++i) ASSERT_EQ(WriteIssueHistory(ISSUE_PRINTED, problems, dir.root), 0);
    EXPECT_EQ(column0(sys.get(), "SELECT count(*) FROM MakeQuestHistory WHERE QuestID = '01000011'"),
              std::vector<std::string>{"50"});
    EXPECT_EQ(column0(sys.get(), "SELECT max(IssueNo) FROM MakeQuestHistory WHERE QuestID = '01000011'"),
              std::vector<std::string>{"56"});
}

TEST_F(history_db, NothingKnownWritesNothingAndAMissingDatabaseIsTold) {
    problems.entries[0].print_position = -1;
    EXPECT_EQ(WriteIssueHistory(ISSUE_SAVED, problems, dir.root), ISSUE_NONE_KNOWN);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(WriteIssueHistory(ISSUE_SAVED, problems, dir.root / "none"), ISSUE_NO_DATABASE);
    // A refused insert of a row that exists is no failure; a missing
    // history table is, and nothing is kept.
    problems.entries[0].print_position = 0;
    exec_sql(sys.get(), "CREATE TRIGGER refuse BEFORE INSERT ON MakeQuestHistory BEGIN SELECT RAISE(ABORT, 'no'); END;");
    EXPECT_EQ(WriteIssueHistory(ISSUE_SAVED, problems, dir.root), 0);
    EXPECT_TRUE(rows().empty());
    exec_sql(sys.get(), "DROP TABLE MakeQuestHistory;");
    EXPECT_EQ(WriteIssueHistory(ISSUE_SAVED, problems, dir.root), ISSUE_FAILED);
    EXPECT_EQ(column0(sys.get(), "SELECT count(*) FROM sqlite_master WHERE name = 'MakeQuestHistory'"),
              std::vector<std::string>{"0"});
}

// The test converter: records its arguments, writes the target and exits
// with the code of the file "code" beside it (0 when missing).
inline fs::path write_test_converter(const fs::path& program_folder) {
    const fs::path p = DocxConverterPath(program_folder);
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\n"
                        "here=$(dirname \"$0\")\n"
                        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$here/args\"\n"
                        "src=${1#/src:}\n"
                        "[ -d \"$src/vnxml\" ] && echo yes > \"$here/tree\" || echo no > \"$here/tree\"\n"
                        "dst=${2#/dst:}\n"
                        "echo docx > \"$dst\"\n"
                        "[ -f \"$here/sleep\" ] && sleep 30\n"
                        "exit $(cat \"$here/code\" 2>/dev/null || echo 0)\n";
    ::chmod(p.c_str(), 0755);
    return p;
}

TEST(DocxExport, TheConverterGetsItsArgumentsAndItsExitCodeIsRead) {
    scratch_folder dir("docx_convert");
    const fs::path program = write_test_converter(dir.root);
    const fs::path work = dir.root / "work", target = dir.root / "out.docx";
    fs::create_directories(work / "vnxml");
    for (int code : {0, 3}) {
        std::ofstream(program.parent_path() / "code") << code;
        child_process c;
        std::string msg;
        ASSERT_EQ(c.start(program, DocxArguments(work, target), msg), 0) << msg;
        int exit_code = -7;
        while (c.poll(exit_code) == 0) ::usleep(10000);
        EXPECT_EQ(exit_code, code);
        std::ifstream in(program.parent_path() / "args");
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str(), "/src:" + work.string() + "\n/dst:" + target.string() + "\n/collabo\n");
        EXPECT_TRUE(fs::exists(target));
    }
    // Cancelled while it runs.
    std::ofstream(program.parent_path() / "sleep") << 1;
    child_process c;
    std::string msg;
    ASSERT_EQ(c.start(program, DocxArguments(work, target), msg), 0);
    int code = 0;
    EXPECT_EQ(c.poll(code), 0);
    c.cancel();
    EXPECT_FALSE(c.running());
    EXPECT_EQ(c.start("relative/prog", {}, msg), -1);
}
