// The installation engine on the sample book's packages and on packages the
// package tool writes: first start, a data root holding the teacher's rows,
// the update, refused selections, a failure at every phase, hostile
// packages, and a write-protected system database.
#include <algorithm>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include "main/database/book_install.h"
#include "main/database/data_area_lock.h"
#include "main/database/install_test_support.h"
#include "main/database/package_unpack.h"
#include "main/document/files/data_root.h"
#include "main/document/files/folder_delete.h"
#include "main/zip/zip_archive.h"
#include "tools/vnpkg_write.h"

namespace fs = std::filesystem;

namespace {

// Etc folder of the build. package() gives it to the package writer, and
// BrokenCataloguesAndPackagesFail takes the catalogue and the SQL files it alters or copies from
// here.
const fs::path kEtc = fs::path(VARNO_BINARY_DIR) / "bin" / "etc";

// An update of a generated book of five problems: its second problem
// changed, a sixth added, its fourth removed.
vnpkg_book generated_update(const std::string& id) {
    // The book is generated with six problems so that the sixth exists to be added. The base book
    // the update is meant for is generated with five and the same id.
    const vnpkg_book all = generated_vnpkg_book(id, 6);
    vnpkg_book u = all;
    u.kind = 1;
    u.edition = "20130401";
    // Picks the second, sixth and fourth problem in that order, so indexes 0, 1 and 2 below are
    // the changed, the added and the removed one. For book 01000002 they are 10000002, 10000006
    // and 10000004, and the count stays 5 + 1 - 1 = 5.
    u.problems = {all.problems[1], all.problems[5], all.problems[3]};
    u.problems[0].change = VNPKG_CHANGED;
    u.problems[0].title = "改訂問題";
    u.problems[1].change = VNPKG_ADDED;
    u.problems[2].change = VNPKG_REMOVED;
    for (vnpkg_problem& p : u.problems)
        p.date = vnpkg_date(u.edition);
    return u;
}

// The sample book as its description gives it, one edition later, with a
// problem retitled.
vnpkg_book newer_sample_book() {
    // The kind is left as the description gives it, so unlike generated_update this makes a whole
    // book again and not a set of changes.
    vnpkg_book b;
    std::string msg;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
    // void.
    EXPECT_EQ(read_vnpkg_description(file_bytes(fs::path(VARNO_SOURCE_DIR) / "resources" / "sample-book" / "book.txt"),
                                     b, msg),
              0)
        << msg;
    b.edition = "20130401";
    b.problems[1].title = "絶対値（新版）";
    // Text is added to the problem's body as well as its title, so the new edition differs in what
    // the problem holds and not only in its label.
    b.problems[1].major.problem.push_back("新版の問い");
    return b;
}

// The packages of installs made in turn into one data root.
using install_turns = std::vector<std::vector<fs::path>>;

// Fixture that runs OnInstall against a data root in a scratch folder and records what the
// callbacks report. The root starts without a system database, so the first run() of a test is a
// first start. Packages are written beside the root, not in it, so a test may delete the root and
// install the same package again.
struct install : ::testing::Test {
    // The folder carries the running test's name, so tests run at the same time do not share one.
    scratch_folder dir{"book_install_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    // Members are initialised in the order they are declared: dir has to stand before root, and
    // root before the paths derived from it. use_root() repeats these derivations and must be kept
    // in step with them.
    fs::path root = dir.root / "root", data = data_folder_of(root), work = root / "Temp" / "0042";
    fs::path live = data / kSystemDatabase;
    // Message numbers in the order shown during the last run(). The tests expect 164 to end a
    // successful install and 188 a failed one.
    std::vector<int> shown;
    std::vector<install_phase> phases;
    std::vector<int> positions;
    // Tests replace single callbacks to steer an install. A test that sets its own phase callback
    // also switches off the recording into phases.
    manage_callbacks cb;
    manage_result result;
    bool beside = true;  // the request's staging_beside_unpacking
    int threads = 0;     // the request's unpack_threads
    // Called with the path of the staged database before the install checks it. Left empty, the
    // install runs undisturbed.
    std::function<void(const fs::path&)> before_staged_check;

    void SetUp() override {
        use_built_catalogue();
        fs::create_directories(data);
        cb.message = [&](const manage_message& m) { shown.push_back(m.number); };
        // Returning true lets the install go on. Tests that need a failure at a chosen phase
        // return false there.
        cb.phase = [&](install_phase p) {
            phases.push_back(p);
            return true;
        };
        cb.progress = [&](int p) { positions.push_back(p); };
    }
    // Installs the packages as one selection and returns OnInstall's code, 0 or -1 in these tests.
    // ticked and paths are filled side by side, so entry i of one belongs to entry i of the other.
    int run(const std::vector<fs::path>& packages) {
        install_request r;
        for (const fs::path& p : packages) {
            r.ticked.push_back(package_record(p));
            r.paths.push_back(p);
        }
        r.root = root;
        r.work = work;
        r.staging_beside_unpacking = beside;
        r.unpack_threads = threads;
        r.before_staged_check = before_staged_check;
        // Cleared for each run, so the checks after it see that install alone. result is not
        // cleared here; a test that needs an empty one resets it itself.
        shown.clear();
        phases.clear();
        positions.clear();
        return OnInstall(r, cb, result);
    }
    // The data root of the name in the scratch folder.
    void use_root(const std::string& name) {
        // The four paths change together. If one were left behind, the install would work in one
        // root while the checks read another.
        root = dir.root / name;
        data = data_folder_of(root);
        work = root / "Temp" / "0042";
        live = data / kSystemDatabase;
    }
    // What the installs in turn leave in a new root of the name: each one's outcome, messages,
    // phases and bar, then the root's tree and its system database.
    std::string outcome(const install_turns& c, const std::string& name) {
        // A connection still open on a deleted database keeps reading the deleted file, so open
        // ones are dropped before the root of that name is removed and made anew.
        sql_close_idle_connections();
        use_root(name);
        fs::remove_all(root);
        fs::create_directories(data);
        std::string out;
        for (std::size_t i = 0; i < c.size(); ++i) {
            // Starts one line of text per install, such as "install 0 shown 164 phases ... bar ...
            // 1000 books 01000001, detail". Callers compare the whole string, so any difference in
            // order or number shows.
            out += "install " + std::to_string(run(c[i])) + " shown";
            for (int n : shown)
                out += " " + std::to_string(n);
            out += " phases";
            for (install_phase p : phases)
                out += std::string(" ") + install_phase_name(p);
            out += " bar";
            for (int p : positions)
                out += " " + std::to_string(p);
            out += " books " + result.selected_books + " detail " + result.detail + "\n";
            // The rows go in once, after the first install and only if another follows. A first
            // install that failed has left no database to put them in, hence the check for the
            // file.
            if (i == 0 && c.size() > 1 && fs::exists(live)) {
                sql_db db;
                EXPECT_EQ(sql_open(db, live, SQL_OPEN_READWRITE), SQLITE_OK);
                add_teacher_rows(db.get());
            }
            // Nothing stays open on the database when the next install starts or when the tree is
            // read below.
            sql_close_idle_connections();
        }
        for (const std::string& line : tree_digest(root))
            out += line + "\n";
        // Permissions are listed apart from the digest. symlink_status reports a link itself and
        // not its target, so a link in place of a file would show as a difference.
        std::vector<std::string> modes;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
            modes.push_back(fs::relative(e.path(), root).string() + " " +
                            std::to_string(int(e.symlink_status().permissions())));
        // A directory iterator gives no fixed order, so without the sort two equal trees could
        // produce different text.
        std::sort(modes.begin(), modes.end());
        for (const std::string& line : modes)
            out += line + "\n";
        out += database_dump(live);
        // The account of a failure names the root it ran in.
        for (std::size_t at; (at = out.find(root.string())) != std::string::npos;)
            out.replace(at, root.string().size(), "{root}");
        // By now each mention of the root's path reads {root}, so outcomes from roots of different
        // names, such as in_turn and beside, can be equal. The loop ends because the replacement
        // does not contain the path.
        return out;
    }
    // A package the package tool writes into the scratch folder.
    fs::path package(const vnpkg_book& book, const std::string& name, vnpkg_hostile hostile = VNPKG_SOUND) {
        // A second package of the same name takes the same path, as in
        // ADamagedDatabasePageFailsTheInstall, so a test that needs both at once must name them
        // differently.
        const fs::path out = dir.root / (name + ".vnpkg");
        std::string msg;
        EXPECT_EQ(write_vnpkg(book, {kEtc}, out, hostile, msg), 0) << msg;
        // Selects the built catalogue again after the write, so the installs that follow use it
        // whatever the writing selected. It also undoes an earlier set_program_folder(), so a test
        // with its own program folder must write its packages first.
        use_built_catalogue();
        return out;
    }
    // First column of the query's rows as text, so a count comes back as "26". The database is
    // opened read-only, so a check cannot alter what it checks.
    std::vector<std::string> live_rows(const std::string& sql) {
        sql_db db;
        EXPECT_EQ(sql_open(db, live, SQL_OPEN_READONLY), SQLITE_OK);
        return column0(db.get(), sql);
    }
    // The sample book installed and the teacher's rows added.
    void install_sample_with_teacher_rows() {
        // A failed ASSERT returns from this helper only; the calling test goes on with its next
        // line.
        ASSERT_EQ(run({kSamplePackage}), 0) << result.detail;
        sql_db db;
        ASSERT_EQ(sql_open(db, live, SQL_OPEN_READWRITE), SQLITE_OK);
        add_teacher_rows(db.get());
        // Closed by hand because db would otherwise live to the end of the function, after the
        // idle connections have been dropped, and its own would be missed.
        db.close();
        sql_close_idle_connections();
    }
};

TEST_F(install, TheSampleBookInstallsOnFirstStart) {
    ASSERT_EQ(run({kSamplePackage}), 0) << result.detail;
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(shown, std::vector<int>{164});
    EXPECT_EQ(result.selected_books, "01000001,");
    EXPECT_TRUE(result.database_changed);
    // Other tests lean on this order: the book's files are put in place before the switch, so a
    // failure at the switch has to take them back, while one at the tables or the merge comes
    // before any file is placed.
    const std::vector<install_phase> order = {INSTALL_UNPACK, INSTALL_CONVERT,    INSTALL_BASE_CHECK,
                                              INSTALL_TABLES, INSTALL_BACKUP,     INSTALL_MERGE,
                                              INSTALL_BOOK_FILES, INSTALL_SWITCH, INSTALL_CLEANUP};
    EXPECT_EQ(phases, order);
    // The bar may stand still but not go back, and it ends at 1000, its full length.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(positions.back(), 1000);

    EXPECT_EQ(live_rows("SELECT BookID || ' ' || Edition || ' ' || QuestCount FROM BookInfo"),
              std::vector<std::string>{"01000001 20120401 26"});
    EXPECT_EQ(live_rows("SELECT count(*) FROM QuestInfo"), std::vector<std::string>{"26"});
    EXPECT_EQ(live_rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_TRUE(fs::exists(data / "01000001" / "01000011.vndat"));
    EXPECT_TRUE(fs::exists(data / "01000001" / "Parts" / "01000011_D.vncab"));
    // The book's own database is not copied to the data folder; its rows are found in the system
    // database instead, as the counts above show.
    EXPECT_FALSE(fs::exists(data / "01000001" / "01000001.db"));
    EXPECT_FALSE(fs::exists(work / "Temp" / "data"));
    EXPECT_FALSE(fs::exists(work / "Temp" / "01000001.zip"));

    // Installed, the book is listed with its edition and no longer offered.
    package_listing l;
    // The listing is built in steps that feed each other: the found package, its header, the
    // installed books, and only then the comparison that leaves out what is already installed.
    add_found_package(l, kSamplePackage);
    ReadPackageHeaders(l);
    ReadInstalledBooks(l, data);
    ASSERT_EQ(l.installed.size(), 1u);
    // Edition 20120401 is shown as year and month with a leading space; the day is dropped.
    EXPECT_EQ(edition_label(l.installed[0]), " 2012 年 04 月版");
    BuildNewPackageList(l);
    // 224 is the answer when nothing is left to offer. TheUpdateReplacesAddsAndRemovesProblems
    // checks the empty list along with it.
    EXPECT_EQ(list_new_packages(l, 2.1), 224);
}

// The staging work done beside the unpacking of the last package's files
// leaves what the installing thread leaves doing it in turn: every file
// below the data root, every row of the system database, the messages, the
// phases, the progress and the failure's account, for first installs, an
// install of two books over the teacher's data, an update, and packages
// that fail (an incomplete database, a damaged one beside a sound book,
// problem files that do not read).
TEST_F(install, TheStagingWorkBesideTheUnpackingLeavesWhatItLeavesInTurn) {
    // Each package is written once and used by both runs of a case, so the two outcomes can differ
    // only through the way the work is done.
    const fs::path generated = package(generated_vnpkg_book("01000002", 120), "generated");
    const fs::path second = package(generated_vnpkg_book("01000003", 40), "second");
    const fs::path update = package(generated_update("01000003"), "update");
    const fs::path newer = package(newer_sample_book(), "newer");
    const fs::path damaged = package(generated_vnpkg_book("01000004", 3), "damaged", VNPKG_DAMAGED_BOOK_PAGE);
    const fs::path lacking = package(generated_vnpkg_book("01000005", 3), "lacking", VNPKG_MISSING_TABLE);
    const fs::path shuffled = package(generated_vnpkg_book("01000007", 3), "shuffled", VNPKG_DAMAGED_PROBLEMS);
    const fs::path teacher = package(generated_vnpkg_book("01000008", 3), "teacher", VNPKG_TEACHER_ROWS);
    // Each case: the installs in turn; the teacher's rows join after the first.
    const std::vector<install_turns> cases = {
        {{generated}},  {{kSamplePackage}, {newer, generated}}, {{second}, {update}}, {{lacking}},
        {{shuffled}}, {{second, damaged}}, {{teacher}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // The run in turn is the reference. Both runs build their root from nothing, so neither
        // sees what the other left.
        beside = false;
        const std::string in_turn = outcome(cases[i], "in_turn");
        beside = true;
        const std::string alongside = outcome(cases[i], "beside");
        EXPECT_EQ(alongside, in_turn);
        // Guards against two empty outcomes that would compare equal without an install having
        // run.
        EXPECT_NE(in_turn.find("install "), std::string::npos);
    }
    // Gives the fixture its usual root back, since outcome() leaves it on the last one it used.
    use_root("root");
}

// However many threads write a package's files, the installs leave the
// same outcomes, files (paths, bytes and modes) and system database as the
// four threads that always wrote them.
TEST_F(install, AnyNumberOfUnpackingThreadsLeavesWhatFourLeave) {
    // Folders of more files than a thread that has written its own waits
    // for before it helps.
    const fs::path generated = package(generated_vnpkg_book("01000002", 100), "generated");
    const fs::path second = package(generated_vnpkg_book("01000003", 40), "second");
    const fs::path update = package(generated_update("01000003"), "update");
    const fs::path damaged = package(generated_vnpkg_book("01000004", 3), "damaged", VNPKG_DAMAGED_BOOK_PAGE);
    const fs::path shuffled = package(generated_vnpkg_book("01000007", 3), "shuffled", VNPKG_DAMAGED_PROBLEMS);
    // The cases cover a first install, an update over its base with the teacher's rows between
    // them, unreadable problem files, and a damaged package ticked after a sound one.
    const std::vector<install_turns> cases = {
        {{generated}}, {{second}, {update}}, {{shuffled}}, {{second, damaged}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // The outcome with four threads is taken first and serves as the reference for each other
        // number.
        threads = 4;
        const std::string four = outcome(cases[i], "four");
        EXPECT_NE(four.find("install "), std::string::npos);
        for (const int n : {0, 1, 2}) {
            SCOPED_TRACE(n);
            // 0 is the fixture's default, the value the other tests run with; 1 and 2 are set
            // outright.
            threads = n;
            EXPECT_EQ(outcome(cases[i], "threads" + std::to_string(n)), four);
        }
    }
    threads = 0;
    use_root("root");
}

TEST(unpack_threads, OnePerProcessorUpToFour) {
    // Pairs of processors and expected threads: up to four the two are equal, 15 is held at 4, and
    // 0 is raised to 1, so there is still a thread to do the work.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {15, 4}, {0, 1}};
    for (const auto& [processors, threads] : cases)
        EXPECT_EQ(unpack_threads_for(processors), threads) << processors;
    // The number for the machine running the test is not known here, so only its bounds are
    // checked.
    EXPECT_GE(unpack_threads(), 1);
    EXPECT_LE(unpack_threads(), 4);
}

TEST_F(install, TheTeachersRowsSurviveAFullInstall) {
    install_sample_with_teacher_rows();
    const std::string teacher = tables_dump(live, kTeacherTableNames);
    // Only the sample book is installed at this point, so the query needs no filter. After the
    // second install the same query is limited to folder 01000001 to compare like with like.
    const std::string book_rows = live_rows("SELECT group_concat(QuestID || QuestTitle) FROM QuestInfo")[0];
    // Makes sure the dump really holds the teacher's rows, among them one with an apostrophe,
    // which would break a statement that pasted the text in unescaped. Two empty dumps would
    // otherwise pass as equal.
    ASSERT_NE(teacher.find("O'Neil's"), std::string::npos);
    ASSERT_EQ(run({package(generated_vnpkg_book("01000002", 30), "generated")}), 0) << result.detail;
    EXPECT_EQ(tables_dump(live, kTeacherTableNames), teacher);
    EXPECT_EQ(live_rows("SELECT group_concat(QuestID || QuestTitle) FROM QuestInfo WHERE FolderName = '01000001'")[0],
              book_rows);
    EXPECT_EQ(live_rows("SELECT BookID FROM BookInfo ORDER BY 1"),
              (std::vector<std::string>{"01000001", "01000002"}));
    // The heading has 20 * 1024 + 15 = 20495 characters, so a long text cut short on the way would
    // show in its length.
    EXPECT_EQ(live_rows("SELECT length(HeadText) FROM PrintHead WHERE HeadID = '10000001'"),
              std::vector<std::string>{std::to_string(20 * 1024 + 15)});
}

TEST_F(install, TheUpdateReplacesAddsAndRemovesProblems) {
    install_sample_with_teacher_rows();
    // The problem to be removed must have its file now, or its absence after the update would
    // prove nothing.
    ASSERT_TRUE(fs::exists(data / "01000001" / "01000035.vndat"));
    const std::string old_file = file_bytes(data / "01000001" / "01000012.vndat");
    ASSERT_EQ(run({kSampleUpdate}), 0) << result.detail;
    EXPECT_EQ(shown, std::vector<int>{164});
    EXPECT_EQ(live_rows("SELECT QuestTitle FROM QuestInfo WHERE QuestID = '01000012'"),
              std::vector<std::string>{"絶対値（改訂）"});
    // One of the two may remain: 01000037 is added and 01000035 removed. The file checks below
    // tell which is which.
    EXPECT_EQ(live_rows("SELECT count(*) FROM QuestInfo WHERE QuestID IN ('01000037', '01000035')"),
              std::vector<std::string>{"1"});
    // One problem added and one removed leave the count at 26, while the edition moves on.
    EXPECT_EQ(live_rows("SELECT Edition || ' ' || QuestCount FROM BookInfo"),
              std::vector<std::string>{"20130401 26"});
    EXPECT_NE(file_bytes(data / "01000001" / "01000012.vndat"), old_file);
    EXPECT_TRUE(fs::exists(data / "01000001" / "01000037.vndat"));
    EXPECT_TRUE(fs::exists(data / "01000001" / "Parts" / "01000037_D.vncab"));
    EXPECT_FALSE(fs::exists(data / "01000001" / "01000035.vndat"));
    EXPECT_FALSE(fs::exists(data / "01000001" / "Parts" / "01000035_D.vncab"));
    EXPECT_EQ(live_rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});

    // With the update applied, the same package must no longer be offered.
    package_listing l;
    add_found_package(l, kSampleUpdate);
    ReadPackageHeaders(l);
    ReadInstalledBooks(l, data);
    BuildNewPackageList(l);
    EXPECT_EQ(list_new_packages(l, 2.1), 224);
    EXPECT_TRUE(l.listed.empty());
}

TEST_F(install, TwoUpdatesTickedTogetherEachApplyTheirOwnProblems) {
    // Both base books go in as one selection, so each update below finds its book installed.
    ASSERT_EQ(run({kSamplePackage, package(generated_vnpkg_book("01000002", 5), "base")}), 0) << result.detail;
    {
        sql_db db;
        ASSERT_EQ(sql_open(db, live, SQL_OPEN_READWRITE), SQLITE_OK);
        add_teacher_rows(db.get());
        // Gives the second book's changed problem a favourite and an issue. The issue of the
        // sample book's 01000012, looked for below, comes with the teacher's rows.
        exec_sql(db.get(), "INSERT INTO FavoriteQuest VALUES ('10000002', '01000002', 't', 'l', '20240401120000');"
                           "INSERT INTO MakeQuestHistory VALUES ('10000002', '01000002', 1, 1, '20240401120000');");
    }
    sql_close_idle_connections();
    // A copy of the prepared root, so both orders start from the same state and the second does
    // not run over books already updated.
    const fs::path base = dir.root / "base-root";
    fs::copy(root, base, fs::copy_options::recursive);
    const fs::path second = package(generated_update("01000002"), "update2");
    // Both orders are tried because a mix-up between the packages might show only for the one
    // handled first or last.
    for (const std::vector<fs::path>& order : {std::vector<fs::path>{kSampleUpdate, second},
                                               std::vector<fs::path>{second, kSampleUpdate}}) {
        SCOPED_TRACE(order.front().filename().string() + " first");
        sql_close_idle_connections();
        // The packages lie outside the root, so they survive this.
        fs::remove_all(root);
        fs::copy(base, root, fs::copy_options::recursive);
        ASSERT_EQ(run(order), 0) << result.detail;
        EXPECT_EQ(shown, std::vector<int>{164});
        EXPECT_EQ(live_rows("SELECT QuestID || ' ' || QuestTitle FROM QuestInfo WHERE QuestID IN "
                            "('01000012', '10000002') ORDER BY 1"),
                  (std::vector<std::string>{"01000012 絶対値（改訂）", "10000002 改訂問題"}));
        // Of four ids two remain: 01000037 and 10000006 were added, 01000035 and 10000004 removed.
        // An update applied to the wrong book would leave another pair.
        EXPECT_EQ(live_rows("SELECT QuestID FROM QuestInfo WHERE QuestID IN ('01000035', '01000037', '10000004', "
                            "'10000006') ORDER BY 1"),
                  (std::vector<std::string>{"01000037", "10000006"}));
        EXPECT_EQ(live_rows("SELECT BookID || ' ' || Edition || ' ' || QuestCount FROM BookInfo ORDER BY 1"),
                  (std::vector<std::string>{"01000001 20130401 26", "01000002 20130401 5"}));
        // The changed problems keep the teacher's favourites and issues.
        EXPECT_EQ(live_rows("SELECT QuestID FROM FavoriteQuest WHERE QuestID IN ('10000002') UNION ALL "
                            "SELECT QuestID FROM MakeQuestHistory WHERE QuestID IN ('01000012', '10000002') ORDER BY 1"),
                  (std::vector<std::string>{"01000012", "10000002", "10000002"}));
        EXPECT_TRUE(fs::exists(data / "01000002" / "10000006.vndat"));
        EXPECT_FALSE(fs::exists(data / "01000002" / "10000004.vndat"));
        EXPECT_TRUE(fs::exists(data / "01000001" / "01000037.vndat"));
        EXPECT_FALSE(fs::exists(data / "01000001" / "01000035.vndat"));
        EXPECT_EQ(live_rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    }
}

TEST_F(install, RowsOfTheTeachersTablesInAFullPackageNeverReachTheSystemDatabase) {
    const vnpkg_book book = generated_vnpkg_book("01000002", 3);
    // What a sound package gives the teacher's tables on first start.
    ASSERT_EQ(run({package(book, "sound")}), 0) << result.detail;
    const std::string shipped = tables_dump(live, kTeacherTableNames);
    // The sound package leaves rows in these tables too, so the comparison below is not one
    // between empty tables.
    ASSERT_NE(shipped.find("確認テスト"), std::string::npos);
    const fs::path p = package(book, "teacher-rows", VNPKG_TEACHER_ROWS);
    // The second package needs a first start as well, or the rows left by the first would blur the
    // comparison.
    sql_close_idle_connections();
    fs::remove_all(root);
    fs::create_directories(data);
    ASSERT_EQ(run({p}), 0) << result.detail;
    EXPECT_EQ(tables_dump(live, kTeacherTableNames), shipped);
    // With the teacher's rows, the package's rows of the same keys lose.
    {
        sql_db db;
        ASSERT_EQ(sql_open(db, live, SQL_OPEN_READWRITE), SQLITE_OK);
        add_teacher_rows(db.get());
    }
    sql_close_idle_connections();
    // Taken after the teacher's rows are in. Installing the same book a second time succeeds and
    // must leave these tables as they are.
    const std::string before = tables_dump(live, kTeacherTableNames);
    ASSERT_EQ(run({p}), 0) << result.detail;
    EXPECT_EQ(tables_dump(live, kTeacherTableNames), before);
    EXPECT_EQ(live_rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

TEST_F(install, ADamagedDatabasePageFailsTheInstall) {
    // Each kind of damage is tried twice: on a first start, where no database may appear, and over
    // an installed one, which must keep its content.
    for (vnpkg_hostile h : {VNPKG_DAMAGED_PAGE, VNPKG_DAMAGED_BOOK_PAGE}) {
        SCOPED_TRACE(int(h));
        sql_close_idle_connections();
        fs::remove_all(root);
        fs::create_directories(data);
        // Written anew in each round under the same name; the package of the round before is not
        // needed again.
        const fs::path p = package(generated_vnpkg_book("01000002", 3), "damaged", h);
        // The damage is one SQLite's quick check passes.
        EXPECT_EQ(run({p}), -1);
        EXPECT_EQ(shown, std::vector<int>{188}) << result.detail;
        EXPECT_FALSE(fs::exists(live));
        EXPECT_FALSE(fs::exists(data / "01000002"));
        // Brings in a system database and the teacher's rows, so the second attempt has something
        // it could spoil.
        install_sample_with_teacher_rows();
        const std::string before = database_dump(live);
        EXPECT_EQ(run({p}), -1);
        EXPECT_EQ(shown, std::vector<int>{188}) << result.detail;
        EXPECT_EQ(database_dump(live), before);
        EXPECT_FALSE(fs::exists(data / "01000002"));
    }
}

// An index of the finished staging database that misses its table's rows,
// which every page of the file still passes.
void damage_staged_database(const fs::path& staged) {
    // Opened through SQLite directly and closed below, so the install finds no connection of this
    // function on the file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(staged.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    // The index is filled for a, with the keys 1 and 2, and then its stored definition is
    // rewritten to -a. A connection that reads the schema afresh looks for -1 and -2, does not
    // find them and reports the rows as missing from the index. writable_schema is needed because
    // sqlite_master otherwise refuses the UPDATE.
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TABLE damage(a); CREATE INDEX damage_a ON damage(a);"
                           "INSERT INTO damage VALUES (1), (2); PRAGMA writable_schema = ON;"
                           "UPDATE sqlite_master SET sql = 'CREATE INDEX damage_a ON damage(-a)'"
                           " WHERE name = 'damage_a';",
                           nullptr, nullptr, &error),
              SQLITE_OK)
        << (error ? error : "");
    // Needs no test, since sqlite3_free does nothing for a null pointer.
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST_F(install, AFinishedStagingDatabaseThatFailsItsCheckLeavesNothing) {
    const fs::path generated = package(generated_vnpkg_book("01000002", 40), "generated");
    // Counts the calls of the hook, to show that the install reached its check and made it once.
    int damaged = 0;
    before_staged_check = [&](const fs::path& staged) {
        ++damaged;
        damage_staged_database(staged);
    };
    // The first install, whose staging work goes on beside the unpacking or
    // after it, and an install over a system database.
    for (bool first : {true, false})
        for (bool on : {false, true}) {
            SCOPED_TRACE(std::to_string(first) + std::to_string(on));
            sql_close_idle_connections();
            fs::remove_all(root);
            fs::create_directories(data);
            std::string before;
            if (!first) {
                // The hook is lifted while the sample book goes in, or that install would be
                // damaged and fail too. It is set again once the database has been dumped.
                before_staged_check = {};
                install_sample_with_teacher_rows();
                before = database_dump(live);
                before_staged_check = [&](const fs::path& staged) {
                    ++damaged;
                    damage_staged_database(staged);
                };
            }
            beside = on;
            damaged = 0;
            EXPECT_EQ(run({generated}), -1);
            // One selection has one staged database, so the hook runs once whether the work goes
            // on beside the unpacking or after it.
            EXPECT_EQ(damaged, 1);
            EXPECT_EQ(shown, std::vector<int>{188});
            // rfind with position 0 matches only at the start, so this tests the beginning of the
            // account. The check lists further rows after the first.
            EXPECT_EQ(result.detail.rfind("The new system database fails the integrity check: row 1 missing from index "
                                          "damage_a",
                                          0),
                      0u)
                << result.detail;
            // The install goes straight to its cleanup: the check fails before a file of the book
            // has been placed.
            EXPECT_EQ(phases.back(), INSTALL_CLEANUP);
            EXPECT_EQ(std::count(phases.begin(), phases.end(), INSTALL_BOOK_FILES), 0);
            EXPECT_FALSE(fs::exists(data / "01000002"));
            EXPECT_FALSE(fs::exists(work / "Temp" / "data"));
            if (first) {
                EXPECT_FALSE(fs::exists(live));
            } else {
                EXPECT_EQ(database_dump(live), before);
            }
            // run() does not empty result, so without this the next round could pass on the
            // account of this one.
            result = {};
        }
    beside = true;
    before_staged_check = {};
}

TEST_F(install, AFailedSwitchLeavesTheInstalledBooksFilesAsTheyWere) {
    install_sample_with_teacher_rows();
    const fs::path newer = package(newer_sample_book(), "newer");
    // Database and files are recorded separately: the dump compares rows, the digest the rest of
    // the data folder.
    const std::string before = database_dump(live);
    const std::vector<std::string> files = tree_digest(data, live);
    const std::string old_file = file_bytes(data / "01000001" / "01000012.vndat");
    ASSERT_FALSE(old_file.empty());
    // A new edition of the whole book and an update both touch files already installed, each in
    // its own way, so both have to be undone.
    for (const fs::path& p : {newer, kSampleUpdate}) {
        SCOPED_TRACE(p.filename().string());
        // Only the switch is refused. The book's files have been placed by then, so this proves
        // that the old ones are put back.
        cb.phase = [&](install_phase now) { return now != INSTALL_SWITCH; };
        EXPECT_EQ(run({p}), -1);
        EXPECT_EQ(shown, std::vector<int>{188});
        EXPECT_EQ(database_dump(live), before);
        EXPECT_EQ(tree_digest(data, live), files);
    }
    // The switch itself refused: a write-protected system database.
    cb.phase = {};
    fs::permissions(live, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Declines the retry, so the install shows 81 for the protected file and then ends with 188.
    cb.retry_write_protected = [] { return false; };
    EXPECT_EQ(run({newer}), -1);
    // Write permission returns before the checks, so that the last install of this test can
    // replace the database.
    fs::permissions(live, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(shown, (std::vector<int>{81, 188}));
    EXPECT_EQ(database_dump(live), before);
    EXPECT_EQ(tree_digest(data, live), files);
    // Installed at last, the book's files are the new edition's.
    ASSERT_EQ(run({newer}), 0) << result.detail;
    // Shows that the comparisons above mean something: this file does change when the install goes
    // through.
    EXPECT_NE(file_bytes(data / "01000001" / "01000012.vndat"), old_file);
}

TEST_F(install, AnUpdateWithoutItsBookChangesNothing) {
    // Another book is installed, so a system database exists and only the book the update belongs
    // to is absent.
    ASSERT_EQ(run({package(generated_vnpkg_book("01000002", 5), "generated")}), 0) << result.detail;
    const std::string before = database_dump(live);
    const std::vector<std::string> files = tree_listing(root);
    EXPECT_EQ(run({kSampleUpdate}), -1);
    // 151 gives the reason and 188 closes the install.
    EXPECT_EQ(shown, (std::vector<int>{151, 188}));
    EXPECT_EQ(result.closing.number, 188);
    EXPECT_EQ(database_dump(live), before);
    EXPECT_EQ(tree_listing(root), files);
}

TEST_F(install, SelectionsTheInstallRefuses) {
    ASSERT_EQ(run({kSamplePackage}), 0) << result.detail;
    const std::string before = database_dump(live);
    // The requests are built by hand and passed to OnInstall directly, so shown is not cleared
    // between them. The checks read result.closing instead.
    install_request r;
    r.root = root;
    r.work = work;
    // Nothing is ticked yet, which is answered with 82.
    EXPECT_EQ(OnInstall(r, cb, result), -1);
    EXPECT_EQ(result.closing.number, 82);
    // Twenty-one selections with the ids 1000001 to 1000021. They differ, so the refusal comes
    // from their number and not from a repeated book.
    for (int i = 0; i < 21; ++i) {
        r.ticked.push_back({std::to_string(1000001 + i), "t", "20120401", "2.00", "00"});
        r.paths.push_back(kSamplePackage);
    }
    EXPECT_EQ(OnInstall(r, cb, result), -1);
    EXPECT_EQ(result.closing.number, 376);
    // A whole book and an update in one selection are refused with a text that has no number,
    // hence 0.
    r.ticked = {package_record(kSamplePackage), package_record(kSampleUpdate)};
    r.paths = {kSamplePackage, kSampleUpdate};
    EXPECT_EQ(OnInstall(r, cb, result), -1);
    EXPECT_EQ(result.closing.number, 0);
    EXPECT_EQ(result.closing.text, kMixedPackagesMessage);
    r.ticked = {package_record(kSamplePackage), package_record(kSamplePackage)};
    r.paths = {kSamplePackage, kSamplePackage};
    EXPECT_EQ(OnInstall(r, cb, result), -1);
    EXPECT_EQ(result.closing.text, kRepeatedBookMessage);

    // A copy, so that the other callbacks stay and cb itself still reports no other instance for
    // the check after this one.
    manage_callbacks others = cb;
    others.other_instances = [] { return true; };
    r.ticked = {package_record(kSamplePackage)};
    r.paths = {kSamplePackage};
    EXPECT_EQ(OnInstall(r, others, result), -1);
    EXPECT_EQ(result.closing.number, 361);
    file_lock held;
    std::string msg;
    // The test holds the lock itself. The install then answers 361, just as when another instance
    // is reported.
    ASSERT_EQ(lock_data_area(held, data, msg), 0) << msg;
    EXPECT_EQ(OnInstall(r, cb, result), -1);
    EXPECT_EQ(result.closing.number, 361);
    EXPECT_EQ(database_dump(live), before);
    // None of the refusals got as far as making a staging folder.
    EXPECT_FALSE(fs::exists(work / "Temp" / "data"));
}

TEST_F(install, AFailureAtAnyPhaseLeavesTheSystemDatabaseAsItWas) {
    install_sample_with_teacher_rows();
    const fs::path full = package(generated_vnpkg_book("01000002", 5), "generated");
    const std::string before = database_dump(live);
    // A whole book and an update are each stopped at each phase up to the switch. The loop counts
    // through the enumerators, so it relies on their being declared in the order they run. The
    // cleanup is left out because the new database is in place by then.
    for (const fs::path& p : {full, kSampleUpdate})
        for (int phase = INSTALL_UNPACK; phase <= INSTALL_SWITCH; ++phase) {
            SCOPED_TRACE(p.filename().string() + " " + install_phase_name(install_phase(phase)));
            // Captures the loop's phase by reference, which is sound because the callback is used
            // only by the run() that follows.
            cb.phase = [&](install_phase now) { return now != phase; };
            EXPECT_EQ(run({p}), -1);
            EXPECT_EQ(shown, std::vector<int>{188});
            EXPECT_EQ(database_dump(live), before);
            EXPECT_FALSE(fs::exists(work / "Temp" / "data"));
            EXPECT_FALSE(fs::exists(data / "01000002"));
        }
}

TEST_F(install, BrokenCataloguesAndPackagesFail) {
    install_sample_with_teacher_rows();
    const std::string before = database_dump(live);
    // A catalogue whose history writer is missing: the user's issues would
    // not be carried, so nothing is installed.
    const fs::path generated = package(generated_vnpkg_book("01000002", 5), "generated");
    const fs::path program = dir.root / "program";
    fs::create_directories(program / "etc");
    std::string text = file_bytes(kEtc / "sqlite3.property");
    // The search text is 11 characters long and gets a # before it, so the entry is no longer
    // found under its name. Were the entry gone from the catalogue, replace() would throw and the
    // test would fail, not pass unnoticed.
    text.replace(text.find("SY1010_038="), 11, "#SY1010_038=");
    dir.write("program/etc/sqlite3.property", text);
    for (const char* f : {"schema.sql", "template_rows.sql"}) fs::copy_file(kEtc / f, program / "etc" / f);
    // Comes after the package has been written, since package() selects the built catalogue again.
    set_program_folder(program);
    EXPECT_EQ(run({generated}), -1);
    EXPECT_EQ(shown, std::vector<int>{188});
    EXPECT_NE(result.detail.find("SY1010_038"), std::string::npos) << result.detail;
    EXPECT_EQ(database_dump(live), before);
    use_built_catalogue();

    // A package whose book database lacks a table, and one whose template
    // holds a trigger.
    const std::string bytes = file_bytes(kSamplePackage);
    // A package is a four-digit length n, n bytes of header, a 16-digit archive size and the
    // archive. The archive therefore starts at 4 + n + 16 = 20 + n: with n = 200, the size stands
    // at 204 to 219 and the archive begins at 220.
    const std::size_t n = std::stoul(bytes.substr(0, 4));
    dir.write("unpacked.zip", bytes.substr(20 + n));
    const fs::path tree = dir.root / "tree";
    fs::create_directories(tree);
    std::string msg;
    ASSERT_GT(zip_extract_all(dir.root / "unpacked.zip", tree, msg), 0) << msg;
    // A database inside the package, the statement run on it, and the first message the install
    // must then show.
    struct damage {
        const char* db;
        const char* sql;
        int message;
    };
    // The missing table gives only the closing 188. The trigger is named by a message of its own,
    // 195, with 188 after it.
    for (const damage& d : {damage{"01000001/01000001/01000001.db", "DROP TABLE ItemInfo", 188},
                            damage{"01000001/varnoSystemTemp.db",
                                   "CREATE TRIGGER t AFTER INSERT ON BookInfo BEGIN DELETE FROM MydbQuest; END", 195}}) {
        // Starts from the intact tree each time, so the second case does not carry the damage of
        // the first.
        const fs::path copy = dir.root / "copy";
        fs::remove_all(copy);
        fs::copy(tree, copy, fs::copy_options::recursive);
        sql_db db;
        ASSERT_EQ(sql_open(db, copy / d.db, SQL_OPEN_READWRITE), SQLITE_OK);
        exec_sql(db.get(), d.sql);
        // The database must be closed before the tree is zipped, so that the archive takes the
        // finished file.
        db.close();
        sql_close_idle_connections();
        zip_writer z;
        ASSERT_EQ(zip_writer_open(z, dir.root / "re.zip", msg), 0);
        ASSERT_EQ(zip_writer_add_tree(z, "", copy, msg), 0) << msg;
        ASSERT_EQ(zip_writer_close(z, msg), 0);
        const std::string archive = file_bytes(dir.root / "re.zip");
        char m[24];
        std::snprintf(m, sizeof m, "%016zu", archive.size());
        // Length and header are kept as they were. The size is written anew, since the altered
        // archive need not be as long as the old one and a wrong size would fail the package for
        // another reason.
        const fs::path damaged = dir.write("damaged.vnpkg", bytes.substr(0, 4 + n) + m + archive);
        EXPECT_EQ(run({damaged}), -1) << d.sql;
        EXPECT_EQ(shown.front(), d.message) << result.detail;
        EXPECT_EQ(shown.back(), 188);
        EXPECT_EQ(database_dump(live), before);
    }
}

TEST_F(install, HostilePackagesAreNotListedOrFail) {
    // The same book is installed first, and the packages below carry a later edition, so a refusal
    // cannot come from the book being up to date.
    ASSERT_EQ(run({package(generated_vnpkg_book("01000002", 3), "base")}), 0) << result.detail;
    const std::string before = database_dump(live);
    const vnpkg_book book = generated_vnpkg_book("01000002", 3);
    // Taken before any of the packages below is written, so each one has to be deleted before the
    // listings are compared.
    const std::vector<std::string> files = tree_listing(dir.root, root / "Temp");
    // These defects are noticed while the headers are read, so the package is not listed as valid
    // and no install is tried.
    for (const char* name : {"short-header", "nondigit-n", "mark", "nondigit-id"}) {
        vnpkg_hostile h;
        ASSERT_TRUE(vnpkg_hostile_of(name, h));
        vnpkg_book newer = book;
        newer.edition = "20130401";
        package_listing l;
        add_found_package(l, package(newer, name, h));
        ReadPackageHeaders(l);
        EXPECT_TRUE(l.valid.empty()) << name;
        fs::remove(l.found[0]);
    }
    // These are tried as installs: each must fail, leave the database as it was and leave no file
    // anywhere in the scratch folder.
    for (const char* name : {"dotdot", "absolute", "drive", "backslash", "link", "device", "short-archive",
                             "nondigit-m", "escaping-folder"}) {
        SCOPED_TRACE(name);
        vnpkg_hostile h;
        ASSERT_TRUE(vnpkg_hostile_of(name, h));
        vnpkg_book newer = book;
        newer.edition = "20130401";
        const fs::path p = package(newer, name, h);
        EXPECT_EQ(run({p}), -1);
        EXPECT_EQ(shown, std::vector<int>{188}) << result.detail;
        EXPECT_EQ(database_dump(live), before);
        fs::remove(p);
        EXPECT_EQ(tree_listing(dir.root, root / "Temp"), files);
    }
    // Lies outside the scratch folder, where the listings above would not notice it.
    EXPECT_FALSE(fs::exists("/tmp/varno-escaped.txt"));
}

TEST_F(install, AWriteProtectedSystemDatabaseAsksForAWritablePath) {
    install_sample_with_teacher_rows();
    const std::string before = database_dump(live);
    const fs::path p = package(generated_vnpkg_book("01000002", 3), "generated");
    fs::permissions(live, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    int asked = 0;
    // Counts the question and declines, which ends the install.
    cb.retry_write_protected = [&] {
        ++asked;
        return false;
    };
    EXPECT_EQ(run({p}), -1);
    EXPECT_EQ(shown, (std::vector<int>{81, 188}));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(database_dump(live), before);
    // The teacher frees the file and tries again.
    cb.retry_write_protected = [&] {
        // The file is made writable while the install waits for the answer. True makes it try
        // again, and it ends with 164 and without a second 81.
        fs::permissions(live, fs::perms::owner_write, fs::perm_options::add);
        return true;
    };
    EXPECT_EQ(run({p}), 0) << result.detail;
    EXPECT_EQ(shown, (std::vector<int>{81, 164}));
    EXPECT_EQ(live_rows("SELECT count(*) FROM BookInfo"), std::vector<std::string>{"2"});
}

TEST_F(install, AWriteProtectedDataFolderAsksForAWritablePath) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into folders without write permission";
    install_sample_with_teacher_rows();
    const std::string before = database_dump(live);
    const fs::path p = package(generated_vnpkg_book("01000002", 3), "generated");
    // The book's folder exists already and stays writable, so the failure comes from the data
    // folder above it.
    fs::create_directories(data / "01000002");
    // Read and search permission remain: the database can still be found and read, but no entry
    // can be created, renamed or removed in the folder.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(run({p}), -1);
    // Given back before the checks, and so that the scratch folder can be deleted afterwards.
    fs::permissions(data, fs::perms::owner_all);
    // Only the last message is checked, as others may come before it.
    EXPECT_EQ(shown.back(), 188);
    EXPECT_EQ(database_dump(live), before);
}

TEST_F(install, AnEscapedExceptionEndsWithTheFailureMessage) {
    install_request r;
    r.root = root;
    r.work = work;
    // Builds by hand the staging folder an interrupted install would leave, so that its removal
    // can be seen.
    fs::create_directories(work / "Temp" / "data" / "01000001");
    // Called directly, with no install running. It shows the closing message, keeps the given text
    // as the detail and removes the staging folder.
    RestoreOnException(r, cb, result, "out of memory");
    EXPECT_EQ(shown, std::vector<int>{188});
    EXPECT_EQ(result.detail, "out of memory");
    EXPECT_FALSE(fs::exists(work / "Temp" / "data"));
}

}  // namespace
