// The installation as the install-book tool runs it, checked with the
// sqlite3 shell and unzip: the sample book into an empty data root (alone
// and with the high-school book) and into one holding the teacher's rows,
// the tool killed at every phase, faults injected (a broken catalogue key,
// a write-protected database or data folder, a package database missing a
// table), hostile packages, a selection of 21 books, and damaged copies of
// the sample book installed by the sanitizer build (the whole robustness
// run is DISABLED_, for a run by hand: --gtest_also_run_disabled_tests
// --gtest_filter='*EveryDamaged*').
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/tool_paths.h"

#include "main/database/install_test_support.h"
#include "main/document/files/data_root.h"
#include "tests/support/run_tool.h"
#include "tools/vnpkg_mutate.h"

namespace fs = std::filesystem;

namespace {

const fs::path kInstallBook = kBin / "install-book";
const fs::path kMakeVnpkg = kBin / "make-vnpkg";
// The user the tool runs as where the tests run as root.
constexpr uid_t kNobody = 65534;

struct InstallBook : ::testing::Test {
    // One folder a test: the tests of the suite run side by side.
    scratch_folder dir{"install_book_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    fs::path io = dir.root / "io", root = dir.root / "root", data = data_folder_of(root),
             live = data / kSystemDatabase;

    void SetUp() override {
        use_built_catalogue();
        fs::create_directories(io);
        fs::create_directories(data);
    }
    tool_run install(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-root", root.string()});
        return run_tool(kInstallBook, args, io);
    }
    std::string shell(const std::string& sql) {
        const tool_run t = run_tool("/usr/bin/sqlite3", {live.string(), sql}, io);
        EXPECT_EQ(t.status, 0) << t.err;
        return t.out;
    }
    std::string dump() { return fs::exists(live) ? shell(".dump") : "(none)"; }
    // A system database of the schema and the shipped rows holding the
    // teacher's own rows and no book.
    void make_teacher_root() {
        sql_db db;
        make_schema_database(db, data, kSystemDatabase);
        exec_sql(db.get(), file_bytes(kBin / "etc" / "template_rows.sql"));
        add_teacher_rows(db.get());
        db.close();
        sql_close_idle_connections();
    }
    std::string teacher_rows() {
        return shell("SELECT * FROM MakeQuestHistory; SELECT * FROM FavoriteQuest; SELECT * FROM PrintHead; "
                     "SELECT * FROM MydbKeyInfo; SELECT * FROM MydbQuest; SELECT * FROM MydbQuestKeyBSInfo; "
                     "SELECT * FROM ConvertTitle;");
    }
    bool sample_fully_installed() {
        return shell("SELECT BookID || ' ' || Edition || ' ' || QuestCount FROM BookInfo") ==
                   "01000001 20120401 26\n" &&
               shell("SELECT count(*) FROM QuestInfo WHERE FolderName = '01000001'") == "26\n" &&
               fs::exists(data / "01000001" / "01000036.vndat");
    }
    // The book's parts archives, each tested with unzip; how many there are.
    int tested_archives(const std::string& book) {
        int archives = 0;
        for (const auto& e : fs::directory_iterator(data / book / "Parts")) {
            const tool_run z = run_tool("/usr/bin/unzip", {"-tq", e.path().string()}, io);
            EXPECT_EQ(z.status, 0) << e.path() << z.out << z.err;
            ++archives;
        }
        return archives;
    }
    fs::path hostile(const std::string& kind, const std::string& description) {
        const fs::path out = io / (kind + ".vnpkg");
        const tool_run t = run_tool(kMakeVnpkg, {"--hostile", kind, description, out.string()}, io);
        EXPECT_EQ(t.status, 0) << t.err;
        return out;
    }
};

TEST_F(InstallBook, TheSampleBookInstallsIntoAnEmptyDataRoot) {
    tool_run t = install({kSamplePackage.string()});
    ASSERT_EQ(t.status, 0) << t.out << t.err;
    EXPECT_NE(t.out.find("listed 01000001 中学数学1年 サンプル問題集 / 2012 年 04 月版"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("phase switch\n"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("outcome installed M0164"), std::string::npos) << t.out;
    EXPECT_TRUE(sample_fully_installed());
    EXPECT_EQ(shell("PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(tested_archives("01000001"), 26);
    // Installed, it is no longer offered.
    t = install({kSamplePackage.string()});
    EXPECT_EQ(t.status, 1);
    EXPECT_NE(t.out.find("message M0224"), std::string::npos) << t.out;
}

// Both sample books ticked at once, as a teacher ticks them at the first
// start: each with its problems, files and archives, the high-school one
// under its category; installed, neither is offered again.
TEST_F(InstallBook, BothSampleBooksInstallTogether) {
    const fs::path high_school = kSamplePackage.parent_path() / "03000001.vnpkg";
    tool_run t = install({kSamplePackage.string(), high_school.string()});
    ASSERT_EQ(t.status, 0) << t.out << t.err;
    EXPECT_NE(t.out.find("listed 03000001 数学I サンプル問題集 / 2022 年 04 月版"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("outcome installed M0164"), std::string::npos) << t.out;
    EXPECT_EQ(shell("SELECT BookID || ' ' || CategoryCode || ' ' || Edition || ' ' || QuestCount FROM BookInfo "
                    "ORDER BY BookID"),
              "01000001 01 20120401 26\n03000001 03 20220401 29\n");
    EXPECT_EQ(shell("SELECT count(*) FROM QuestInfo WHERE FolderName = '01000001'"), "26\n");
    EXPECT_EQ(shell("SELECT count(*) FROM QuestInfo WHERE FolderName = '03000001'"), "29\n");
    EXPECT_TRUE(fs::exists(data / "03000001" / "03000039.vndat"));
    EXPECT_EQ(shell("PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(tested_archives("03000001"), 29);
    t = install({high_school.string()});
    EXPECT_EQ(t.status, 1);
    EXPECT_NE(t.out.find("message M0224"), std::string::npos) << t.out;
}

TEST_F(InstallBook, TheTeachersRowsStayAsTheyWere) {
    make_teacher_root();
    const std::string before = teacher_rows();
    ASSERT_NE(before.find("O'Neil's 見出し"), std::string::npos) << before;
    const tool_run t = install({kSamplePackage.string()});
    ASSERT_EQ(t.status, 0) << t.out << t.err;
    EXPECT_EQ(teacher_rows(), before);
    EXPECT_TRUE(sample_fully_installed());
    EXPECT_EQ(shell("PRAGMA integrity_check"), "ok\n");
}

TEST_F(InstallBook, AKilledInstallLeavesTheDatabaseAsItWasOrInstalled) {
    make_teacher_root();
    const fs::path base = dir.root / "base";
    fs::copy(root, base, fs::copy_options::recursive);
    const std::vector<std::string> kills = {"unpack", "unpack:2", "convert", "base-check", "tables", "tables:2",
                                            "backup", "merge", "merge:3", "book-files", "book-files:5", "switch",
                                            "cleanup"};
    const std::string before = dump();
    for (const std::string& k : kills) {
        SCOPED_TRACE(k);
        fs::remove_all(root);
        fs::copy(base, root, fs::copy_options::recursive);
        const tool_run t = install({"--kill-at", k, kSamplePackage.string()});
        EXPECT_EQ(t.status, -1) << t.out;  // killed, not exited
        if (dump() != before) EXPECT_TRUE(sample_fully_installed()) << t.out;
        // The next install goes through.
        const tool_run again = install({kSamplePackage.string()});
        if (again.status != 0) EXPECT_NE(again.out.find("M0224"), std::string::npos) << again.out;
        EXPECT_TRUE(sample_fully_installed()) << again.out;
    }
    // The update, killed inside its transaction and everywhere else.
    fs::remove_all(root);
    fs::copy(base, root, fs::copy_options::recursive);
    ASSERT_EQ(install({kSamplePackage.string()}).status, 0);
    fs::remove_all(base);
    fs::copy(root, base, fs::copy_options::recursive);
    const std::string installed = dump();
    for (const std::string& k : kills) {
        SCOPED_TRACE("update " + k);
        fs::remove_all(root);
        fs::copy(base, root, fs::copy_options::recursive);
        const tool_run t = install({"--kill-at", k, kSampleUpdate.string()});
        EXPECT_EQ(t.status, -1) << t.out;
        const std::string after = dump();
        if (after != installed)
            EXPECT_EQ(shell("SELECT Edition FROM BookInfo") + shell("SELECT QuestTitle FROM QuestInfo WHERE QuestID = "
                                                                     "'01000012'"),
                      "20130401\n絶対値（改訂）\n");
        EXPECT_EQ(shell("PRAGMA integrity_check"), "ok\n");
    }
}

TEST_F(InstallBook, InjectedFaultsChangeNothing) {
    make_teacher_root();
    const std::string before = dump();
    // Each phase abandoned as it begins.
    for (const char* phase : {"unpack", "convert", "base-check", "tables", "backup", "merge", "book-files", "switch"}) {
        const tool_run t = install({"--fail-at", phase, kSamplePackage.string()});
        EXPECT_EQ(t.status, 1) << phase;
        EXPECT_NE(t.out.find("outcome failed M0188"), std::string::npos) << t.out;
        EXPECT_EQ(dump(), before) << phase;
    }
    // A catalogue with a broken key.
    std::string catalogue = file_bytes(kBin / "etc" / "sqlite3.property");
    const std::string key = "SY1010_040=INSERT INTO FavoriteQuest";
    catalogue.replace(catalogue.find(key), key.size(), "SY1010_040=INSERT INTO FavouriteQuest");
    dir.write("broken.property", catalogue);
    fs::copy_file(dir.root / "broken.property", kBin / "etc" / "broken-install-book.property",
                  fs::copy_options::overwrite_existing);
    tool_run t = install({"--sql-path", "broken-install-book.property", kSamplePackage.string()});
    fs::remove(kBin / "etc" / "broken-install-book.property");
    EXPECT_EQ(t.status, 1);
    EXPECT_NE(t.out.find("FavouriteQuest"), std::string::npos) << t.out;
    EXPECT_EQ(dump(), before);
    // A write-protected system database; the tool declines the retry.
    fs::permissions(live, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    t = install({kSamplePackage.string()});
    fs::permissions(live, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(t.status, 1);
    EXPECT_NE(t.out.find("message M0081"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("outcome failed M0188"), std::string::npos) << t.out;
    EXPECT_EQ(dump(), before);
    // A package whose book database lacks one of the problem tables.
    const fs::path book = fs::path(VARNO_SOURCE_DIR) / "resources" / "sample-book" / "book.txt";
    t = install({hostile("missing-table", book.string()).string()});
    EXPECT_EQ(t.status, 1);
    EXPECT_NE(t.out.find("outcome failed M0188"), std::string::npos) << t.out;
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(fs::exists(data / "01000001"));
    // A write-protected data folder. Root writes into any folder, so then
    // the tool runs as an ordinary user who owns the data root.
    std::vector<std::string> args = {"--data-root", root.string(), kSamplePackage.string()};
    fs::path program = kInstallBook;
    if (geteuid() == 0) {
        // The ordinary user must reach the tool where the build put it (a
        // build below a private home folder is out of its reach).
        if (run_tool("/usr/bin/setpriv",
                     {"--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/test", "-x", kInstallBook.string()},
                     io)
                .status != 0)
            GTEST_SKIP() << "an ordinary user cannot run " << kInstallBook;
        for (const auto& e : fs::recursive_directory_iterator(root))
            ASSERT_EQ(::lchown(e.path().c_str(), kNobody, kNobody), 0) << e.path();
        ASSERT_EQ(::chown(root.c_str(), kNobody, kNobody), 0);
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", kInstallBook.string()});
        program = "/usr/bin/setpriv";
    }
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    t = run_tool(program, args, io);
    fs::permissions(data, fs::perms::owner_all);
    EXPECT_EQ(t.status, 1) << t.out << t.err;
    EXPECT_NE(t.out.find("outcome failed M0188"), std::string::npos) << t.out;
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(fs::exists(data / "01000001"));
    // Writable again, the same user installs the book.
    t = run_tool(program, args, io);
    EXPECT_EQ(t.status, 0) << t.out << t.err;
    EXPECT_TRUE(sample_fully_installed());
}

TEST_F(InstallBook, HostilePackagesWriteNothingOutsideTheExtractionFolder) {
    ASSERT_EQ(install({kSamplePackage.string()}).status, 0);
    const fs::path update = fs::path(VARNO_SOURCE_DIR) / "resources" / "sample-book" / "update.txt";
    const std::string before = dump();
    const std::vector<std::string> tree = tree_listing(dir.root, io);
    for (const char* kind : {"dotdot", "absolute", "drive", "backslash", "link", "device", "short-header",
                             "short-archive", "nondigit-n", "nondigit-m", "mark", "nondigit-id", "escaping-folder"}) {
        SCOPED_TRACE(kind);
        const tool_run t = install({hostile(kind, update.string()).string()});
        EXPECT_EQ(t.status, 1) << t.out;
        EXPECT_TRUE(t.out.find("outcome not-listed") != std::string::npos ||
                    t.out.find("outcome failed M0188") != std::string::npos)
            << t.out;
        EXPECT_EQ(dump(), before);
        // The tool's work folder goes with it; nothing else appears.
        EXPECT_EQ(tree_listing(dir.root, io), tree);
    }
    EXPECT_FALSE(fs::exists("/tmp/varno-escaped.txt"));
    EXPECT_FALSE(fs::exists(dir.root / "escaped.txt"));
}

TEST_F(InstallBook, TwentyOneBooksAreTooMany) {
    const fs::path one = io / "one.vnpkg";
    ASSERT_EQ(run_tool(kMakeVnpkg, {"--generate", "1", "02000001", one.string()}, io).status, 0);
    std::vector<std::string> packages;
    for (int i = 0; i < 21; ++i) {
        const fs::path copy = io / ("copy" + std::to_string(i) + ".vnpkg");
        fs::copy_file(one, copy);
        packages.push_back(copy.string());
    }
    const tool_run t = install(packages);
    EXPECT_EQ(t.status, 1);
    EXPECT_NE(t.out.find("listed 21"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("outcome failed M0376"), std::string::npos) << t.out;
    EXPECT_FALSE(fs::exists(live));
}

// Installs damaged copies of the sample book, each into a fresh data root,
// and tells what went wrong: a crash or a sanitizer's report, a hang, or a
// database left behind that fails SQLite's integrity check.
struct DamagedPackages : InstallBook {
    std::vector<vnpkg_mutation> changes;
    // Installed and refused copies by the kind of entry changed.
    std::map<std::string, std::pair<int, int>> outcomes;
    static std::string kind_of(const std::string& entry) {
        if (entry == "header") return entry;
        if (entry.ends_with("varnoSystemTemp.db")) return "template database";
        if (entry.ends_with(".db")) return "book database";
        return fs::path(entry).extension().string().substr(1) + " file";
    }
    void SetUp() override {
        InstallBook::SetUp();
        std::string msg;
        ASSERT_EQ(list_vnpkg_mutations(kSamplePackage, changes, msg), 0) << msg;
        // A sanitizer's report ends the tool with its own status.
        ::setenv("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0:exitcode=99", 1);
        ::setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1:exitcode=99", 1);
    }
    std::string install_copy(std::size_t index) {
        std::pair<int, int>& counts = outcomes[kind_of(changes[index].entry)];
        const fs::path copy = io / "damaged.vnpkg";
        std::string msg;
        if (write_vnpkg_mutation(kSamplePackage, index, copy, msg) != 0) return "not written: " + msg;
        sql_close_idle_connections();
        fs::remove_all(root);
        fs::create_directories(data);
        const tool_run t = run_tool("/usr/bin/timeout", {"-k", "10", "600", kInstallBook.string(), "--data-root",
                                                         root.string(), copy.string()},
                                    io);
        std::string finding;
        if (t.status == 124 || t.status == 137) finding = "hang";
        else if (t.status != 0 && t.status != 1) finding = "status " + std::to_string(t.status);
        else if (t.err.find("Sanitizer") != std::string::npos || t.err.find("runtime error") != std::string::npos)
            finding = "sanitizer report";
        (t.status == 0 ? counts.first : counts.second) += 1;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            const std::string name = e.path().filename().string();
            if (!e.is_regular_file() || !(name.ends_with(".db"))) continue;
            const tool_run c = run_tool("/usr/bin/sqlite3", {e.path().string(), "PRAGMA integrity_check"}, io);
            if (c.out != "ok\n") finding += " " + fs::relative(e.path(), root).string() + ": " + c.out + c.err;
        }
        if (!finding.empty()) finding += "\n" + t.out + t.err.substr(0, 4000);
        return finding;
    }
    void run(const std::vector<std::size_t>& indexes) {
        for (std::size_t i : indexes) {
            const std::string finding = install_copy(i);
            EXPECT_EQ(finding, "") << i << " " << changes[i].entry << ": " << changes[i].how;
        }
        std::printf("%zu damaged copies\n", indexes.size());
        for (const auto& [kind, counts] : outcomes)
            std::printf("  %s: %d installed, %d refused\n", kind.c_str(), counts.first, counts.second);
    }
};

TEST_F(DamagedPackages, AFewDamagedCopiesInstallOrFailCleanly) {
    // The first two changes of each kind of entry, and of the header.
    std::vector<std::size_t> chosen;
    std::map<std::string, int> taken;
    for (std::size_t i = 0; i < changes.size(); ++i)
        if (taken[kind_of(changes[i].entry)]++ < 2) chosen.push_back(i);
    ASSERT_EQ(taken.size(), 5u);  // the template, the book's database, problems, parts, header
    run(chosen);
}

TEST_F(DamagedPackages, DISABLED_EveryDamagedCopyInstallsOrFailsCleanly) {
    std::vector<std::size_t> all(changes.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    run(all);
}

}  // namespace
