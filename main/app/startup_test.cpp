#include "main/app/startup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "main/app/app_folders.h"
#include "main/app/app_test_support.h"
#include "main/app/message_box.h"
#include "main/document/package_files.h"
#include "main/document/records/scrambler.h"

namespace fs = std::filesystem;

namespace {

// The hooks with the dialogs answered: the school level chosen, the
// installation offer and the dialog recorded.
struct test_hooks {
    startup_hooks hooks;
    std::vector<fs::path> offered;
    int level_asked = 0;
    std::string level = "高校";
    test_hooks() {
        hooks.offer_installation = [this](const std::vector<fs::path>& p) { offered = p; };
        hooks.choose_school_level = [this] {
            ++level_asked;
            return level;
        };
        hooks.convert_database = [](const fs::path&) { return 1; };
    }
};

void write_version(const fs::path& data_root, const std::string& version) {
    fs::create_directories(data_root / "Data");
    ASSERT_EQ(write_scrambled_text("[VarnoVersion]\r\nVarnoVersion=" + version + "\r\n",
                                   data_root / "Data" / "varno.ini"),
              0);
}

}  // namespace

TEST(CommandLine, SwitchesAndFileArguments) {
    const struct {
        std::vector<std::string> args;
        int secondary, no_print_edit, file;
        bool plain;
    } cases[] = {
        {{}, 0, 0, 0, true},
        {{"/n"}, 1, 0, 0, false},
        {{"-o"}, 1, 1, 0, false},
        {{"n"}, 1, 0, 0, false},
        {{"/N"}, 0, 0, 1, false},  // exact: any other text is a file
        {{"/o", "/n"}, 1, 0, 0, false},
        {{"\"/home/t/a b.vnus\""}, 0, 0, 1, false},
    };
    for (const auto& c : cases) {
        const command_line_info cmd = ParseCommandLine(c.args);
        EXPECT_EQ(cmd.secondary, c.secondary);
        EXPECT_EQ(cmd.no_print_edit, c.no_print_edit);
        EXPECT_EQ(cmd.file_argument, c.file);
        EXPECT_EQ(is_plain_start(cmd), c.plain);
    }
    EXPECT_EQ(ParseCommandLine({"\"/home/t/a b.vnus\""}).start_file, "/home/t/a b.vnus");
    // The file arguments as given, one path each; the switches are none.
    EXPECT_EQ(ParseCommandLine({"/o", "/home/t/homework/a b.vnus", "-n", "/tmp/b.vnus"}).file_arguments,
              (std::vector<std::string>{"/home/t/homework/a b.vnus", "/tmp/b.vnus"}));
}

TEST(Versions, ShortVersionsAndMajorNumbers) {
    EXPECT_EQ(short_version("VARNO Version 2.1.1"), "2.1");
    EXPECT_EQ(short_version("Version 2.1.1"), "");
    EXPECT_EQ(major_version("2.1"), 2);
    EXPECT_EQ(major_version("21"), 0);
    EXPECT_EQ(major_version("10."), 10);
}

TEST(Startup, FirstStartOnAnEmptyDataRoot) {
    fresh_user user;
    recording_answerer rec;
    test_hooks h;
    app_session app;
    // A program folder with the sample book.
    const fs::path program = user.root() / "program";
    fs::create_directories(program / "data");
    std::ofstream(program / "data" / "sample.vnpkg") << "PK";
    std::ofstream(program / "data" / "notes.txt") << "x";
    app.program_folder = program;
    ASSERT_EQ(app.run_checks({}, h.hooks), 1) << testing::PrintToString(rec.numbers());
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_EQ(app.first_start, 1);
    EXPECT_EQ(app.data_root, user.data_root());
    EXPECT_TRUE(fs::exists(user.data_root() / "LockFile.txt"));
    EXPECT_TRUE(fs::is_directory(user.data_root() / "Data"));
    EXPECT_TRUE(fs::is_directory(app.work_root));
    EXPECT_EQ(app.work_root.parent_path(), user.data_root() / "Temp");
    EXPECT_EQ(h.offered, std::vector<fs::path>{program / "data" / "sample.vnpkg"});
    EXPECT_EQ(h.level_asked, 1);
    EXPECT_EQ(app.m_nSchoolLevel, 2);
    EXPECT_EQ(app.m_strSchoolLevel, "高校");

    app.setup_settings();
    VarnoSettings back;
    ASSERT_GT(read_varno_settings(back, user.data_root()), 0);
    EXPECT_EQ(back.AutomaticSaveFlg, 1);
    EXPECT_EQ(back.AutomaticSaveInterval, 10);
    EXPECT_EQ(back.RulerViewFlg, 1);
    EXPECT_EQ(back.AnswerViewFlg, 1);
    EXPECT_EQ(back.KotaeViewFlg, 1);
    EXPECT_EQ(back.OptionDisplayFlg, 1);
    EXPECT_EQ(back.CurrentView, 1);
    EXPECT_EQ(back.ScreenPositionX, -1);
    EXPECT_EQ(back.SetName, "高校");
    EXPECT_EQ(back.SetMode, 2);
    EXPECT_EQ(back.MydbLineWidth, 1);
    EXPECT_EQ(back.VarnoVersion, kProgramVersionText);
    EXPECT_EQ(app.settings.ViewScale, 100);

    // Closing removes the work root; the last instance's end deletes the lock file.
    app.close_work();
    EXPECT_FALSE(fs::exists(app.work_root));
    app.exit_instance();
    EXPECT_FALSE(fs::exists(user.data_root() / "LockFile.txt"));
}

TEST(Startup, ASecondPlainStartIsRefusedAndSecondaryStartsAreCounted) {
    fresh_user user;
    recording_answerer rec;
    test_hooks h;
    app_session first;
    ASSERT_EQ(first.run_checks({}, h.hooks), 1);
    const fs::path lock = user.data_root() / "LockFile.txt";
    // Another plain start: M0094, and the first keeps its file.
    EXPECT_EQ(in_child([&] {
                  recording_answerer r;
                  test_hooks hh;
                  app_session second;
                  const int go = second.run_checks({}, hh.hooks);
                  return go == 0 && r.numbers() == std::vector<int>{94} ? 0 : 1;
              }),
              0);
    EXPECT_TRUE(fs::exists(lock));
    // "/n" and "/o" starts count themselves; each end takes its count off.
    EXPECT_EQ(in_child([&] {
                  test_hooks hh;
                  app_session s;
                  if (s.run_checks({"/n"}, hh.hooks) != 1) return 1;
                  const int count = s.m_DataFolderLock.read_count();
                  s.exit_instance();
                  return count == 1 ? 0 : 2;
              }),
              0);
    EXPECT_EQ(first.m_DataFolderLock.read_count(), 0);
    // A plain start while only a secondary instance runs is refused too.
    first.exit_instance();
    EXPECT_FALSE(fs::exists(lock));
    int up[2];
    ASSERT_EQ(::pipe(up), 0);
    int down[2];
    ASSERT_EQ(::pipe(down), 0);
    const pid_t secondary = ::fork();
    if (secondary == 0) {
        test_hooks hh;
        app_session s;
        const char ok = s.run_checks({"/o"}, hh.hooks) == 1 ? 'y' : 'n';
        (void)!::write(up[1], &ok, 1);
        char c;
        (void)!::read(down[0], &c, 1);
        s.exit_instance();
        ::_exit(0);
    }
    char ok = 'n';
    ASSERT_EQ(::read(up[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    EXPECT_EQ(in_child([&] {
                  recording_answerer r;
                  test_hooks hh;
                  app_session plain;
                  return plain.run_checks({}, hh.hooks) == 0 && r.shown(94) ? 0 : 1;
              }),
              0);
    (void)!::write(down[1], "x", 1);
    int status = 0;
    ::waitpid(secondary, &status, 0);
}

TEST(Startup, DataRootProblems) {
    {
        // VNdb names a missing folder: M0292, and the user's data folder serves.
        fresh_user user;
        user.set("VNdb", (user.root() / "missing").string());
        EXPECT_EQ(in_child([&] {
                      recording_answerer r;
                      test_hooks h;
                      app_session app;
                      const int go = app.run_checks({}, h.hooks);
                      return go == 1 && r.numbers() == std::vector<int>{292} && app.data_root == user.data_root() ? 0
                                                                                                                   : 1;
                  }),
                  0);
    }
    {
        // A data root that cannot be made: M0293.
        fresh_user user;
        std::ofstream(user.root() / "file") << "x";
        user.set("XDG_DATA_HOME", (user.root() / "file").string());
        EXPECT_EQ(in_child([&] {
                      recording_answerer r;
                      test_hooks h;
                      app_session app;
                      return app.run_checks({}, h.hooks) == 0 && r.numbers() == std::vector<int>{293} ? 0 : 1;
                  }),
                  0);
    }
    {
        // The range held by another process: M0293; its file and count stay.
        fresh_user user;
        fs::create_directories(user.data_root());
        const fs::path lock = user.data_root() / "LockFile.txt";
        DataFolderLock holder;
        std::string msg;
        ASSERT_EQ(holder.Acquire(lock, msg), 0);
        EXPECT_EQ(in_child([&] {
                      DataFolderLock s;
                      std::string m;
                      return s.Join(lock, m);
                  }),
                  0);
        EXPECT_EQ(in_child([&] {
                      recording_answerer r;
                      test_hooks h;
                      app_session app;
                      return app.run_checks({}, h.hooks) == 0 && r.numbers() == std::vector<int>{293} ? 0 : 1;
                  }),
                  0);
        EXPECT_EQ(holder.read_count(), 1);
        holder.Release();
        EXPECT_TRUE(fs::exists(lock));  // the count of the joined instance
    }
}

TEST(Startup, DataVersionsAgainstTheProgram) {
    const struct {
        const char* stored;
        std::vector<int> answers;
        int go;
        std::vector<int> messages;
        int level_asked;
    } cases[] = {
        {"VARNO Version 3.0.0", {}, 0, {190}, 0},
        {"VARNO Version 2.0.5", {ANSWER_NO}, 0, {194}, 0},
        {"VARNO Version 2.0.5", {ANSWER_YES}, 1, {194}, 0},  // major 2 = 2: no school level
        {"VARNO Version 1.9.0", {ANSWER_YES}, 1, {194}, 1},
        {"VARNO Version 2.1.1", {}, 1, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        fresh_user user;
        write_version(user.data_root(), c.stored);
        EXPECT_EQ(in_child([&] {
                      recording_answerer r;
                      for (int a : c.answers) r.answers.push_back(a);
                      test_hooks h;
                      app_session app;
                      const int go = app.run_checks({}, h.hooks);
                      return go == c.go && r.numbers() == c.messages && h.level_asked == c.level_asked ? 0 : 1;
                  }),
                  0);
    }
}

TEST(Startup, SettingsOfRandomBytesStartWithTheDefaults) {
    fresh_user user;
    fs::create_directories(user.data_root() / "Data");
    std::mt19937 rng(3);
    std::string bytes(2000, '\0');
    for (char& b : bytes) b = char(rng() % 255 + 1);
    std::ofstream(user.data_root() / "Data" / "varno.ini", std::ios::binary) << bytes;
    recording_answerer rec;
    test_hooks h;
    app_session app;
    ASSERT_EQ(app.run_checks({}, h.hooks), 1);
    EXPECT_EQ(app.first_start, 0);
    app.setup_settings();
    EXPECT_EQ(app.settings.AutomaticSaveFlg, 1);
    EXPECT_EQ(app.settings.CurrentView, 1);
    EXPECT_EQ(app.settings.ScreenPositionX, -1);
    EXPECT_EQ(app.settings.SetName, "高校");
    app.exit_instance();
}

// A damaged settings file is not replaced without a word: the start says
// that the settings begin anew and where the damaged file was kept; the
// start after it reads the new file and says nothing.
TEST(Startup, ADamagedSettingsFileIsKeptAsideAndNamedOnce) {
    fresh_user user;
    const fs::path file = user.data_root() / "Data" / "varno.ini";
    fs::create_directories(file.parent_path());
    const std::string bytes(700, '\x7f');
    std::ofstream(file, std::ios::binary) << bytes;
    for (const int round : {0, 1}) {
        recording_answerer rec;
        test_hooks h;
        app_session app;
        ASSERT_EQ(app.run_checks({}, h.hooks), 1) << round;
        app.setup_settings();
        EXPECT_EQ(app.settings.AutomaticSaveInterval, 10) << round;
        if (round == 0) {
            ASSERT_EQ(rec.messages.size(), 1u);
            EXPECT_NE(rec.messages[0].text.find("設定ファイルが壊れていたため"), std::string::npos);
            EXPECT_NE(rec.messages[0].text.find(file.string() + ".damaged"), std::string::npos) << rec.messages[0].text;
            std::ifstream kept(file.string() + ".damaged", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bytes);
        } else {
            EXPECT_TRUE(rec.messages.empty()) << rec.messages.front().text;
        }
        app.exit_instance();
    }
}

TEST(Startup, DatabaseThatDoesNotMatchEndsTheStart) {
    fresh_user user;
    write_version(user.data_root(), kProgramVersionText);
    std::ofstream(user.data_root() / "Data" / "varnoSystem.db") << "not a database";
    recording_answerer rec;
    test_hooks h;
    h.hooks.convert_database = [](const fs::path&) { return 0; };
    app_session app;
    EXPECT_EQ(app.run_checks({}, h.hooks), 0);
    EXPECT_EQ(rec.numbers(), std::vector<int>{195});
}

TEST(AppFolders, BackupPackagesOfAWorksheet) {
    fresh_user user;
    const fs::path dir = user.root();
    for (const char* name : {"a.vnus", ".a.vnbk", "a.vnbk", "B.VNUS", ".B.vnbk", ".c.vnbk", "d.VNBK"})
        std::ofstream(dir / name) << "x";
    // The one backup name: hidden beside the worksheet.
    EXPECT_EQ(BackupPathOf("/w/Test.VNUS"), fs::path("/w/.Test.vnbk"));
    DeleteBackupFile(dir / "a.vnus");
    EXPECT_FALSE(fs::exists(dir / ".a.vnbk"));
    EXPECT_TRUE(fs::exists(dir / "a.vnus"));
    EXPECT_TRUE(fs::exists(dir / "a.vnbk"));  // not a backup of this program
    DeleteBackupFile(dir / "B.VNUS");  // just saved: the worksheet itself stays
    EXPECT_TRUE(fs::exists(dir / "B.VNUS"));
    EXPECT_FALSE(fs::exists(dir / ".B.vnbk"));
    DeleteBackupFile(dir / ".c.vnbk");  // opened from a backup: kept
    EXPECT_TRUE(fs::exists(dir / ".c.vnbk"));
    DeleteBackupFile(dir / "d.VNBK");
    EXPECT_TRUE(fs::exists(dir / "d.VNBK"));
    DeleteBackupFile({});
}
