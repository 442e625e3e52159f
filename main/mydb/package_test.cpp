// Exporting and importing own problems as ".vnmydb" packages on a data
// root of their own: the bytes of an exported package (checked with unzip),
// the ids, kinds, key bindings and folders of an import, and the damaged and
// hostile packages that must leave the database and UserCreate as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "main/app/message_box.h"
#include "main/document/files/file_tree.h"
#include "main/mydb/mydb_test_support.h"
#include "main/mydb/package_export.h"
#include "main/mydb/package_import.h"
#include "main/mydb/quest_files.h"
#include "main/text/text_helpers.h"

namespace fs = std::filesystem;

namespace {

std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
}

struct packages : ::testing::Test {
    std::unique_ptr<own_data_root> r;
    recording_answerer rec;
    void SetUp() override {
        r = std::make_unique<own_data_root>(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    mydb_export_env export_env() const { return {r->root, r->work, {}}; }
    mydb_import_env import_env() const {
        mydb_import_env e;
        e.data_root = r->root;
        e.work = r->work;
        return e;
    }
    // The ticked rows of a fresh list.
    mydb_manage_state list_ticking(std::initializer_list<const char*> ids) {
        mydb_manage_state s;
        EXPECT_EQ(RefillMydbList(s, u""), 0);
        for (std::size_t i = 0; i < s.listed.size(); ++i)
            for (const char* id : ids)
                if (s.rows[std::size_t(s.listed[i])].QuestID == id) s.ticked[i] = true;
        return s;
    }
    // What the database and UserCreate hold, to compare before and after.
    std::vector<std::string> state() {
        std::vector<std::string> out = r->rows(
            "SELECT QuestID || '|' || QuestTitle || '|' || KindCode FROM MydbQuest ORDER BY QuestID");
        for (const std::string& b : r->rows("SELECT BindingID || '|' || QuestID || '|' || MydbKeyID FROM MydbQuestKeyBSInfo ORDER BY BindingID"))
            out.push_back(b);
        for (const std::string& f : tree_listing(r->root / "UserCreate")) out.push_back(f);
        return out;
    }
};

TEST_F(packages, ExportOfTwoTickedProblems) {
    r->store_problem("80100001", "一つ目", {"10101011"});
    r->store_problem("80100002", "二つ目", {"10101012", "10101021"});
    r->store_problem("80100003", "三つ目", {"10101011"});
    mydb_manage_state s = list_ticking({"80100001", "80100003"});
    const fs::path target = r->dir.root / "out" / "two.vnmydb";
    fs::create_directories(target.parent_path());
    ASSERT_EQ(ExportMydbQuests(export_env(), s, target, 0), 1);
    EXPECT_EQ(rec.numbers(), std::vector<int>{414});
    const std::string bytes = file_bytes(target);
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 22), "VNQSTPKG" "0100" "0001" "020000");
    EXPECT_EQ(bytes.substr(22, 4), "0002");
    EXPECT_EQ(bytes.substr(26, 4), "0100");
    const std::string length = bytes.substr(38, 8);
    EXPECT_EQ(length.find_first_not_of("0123456789abcdef"), std::string::npos) << length;
    const std::size_t L = std::stoul(length, nullptr, 16);
    EXPECT_EQ(bytes.size(), 46 + L + 8);
    EXPECT_EQ(bytes.substr(46 + L), "VNQSTPKG");
    const fs::path zip = r->dir.write("cut.zip", bytes.substr(46, L));
    EXPECT_EQ(std::system(("unzip -tq " + zip.string() + " > /dev/null").c_str()), 0);
    const std::string listing = run("unzip -Z1 " + zip.string());
    for (const char* entry : {"vnmydb/Question/\n", "vnmydb/Question/80100001/\n", "vnmydb/Question/80100001/80100001.vndat\n",
                              "vnmydb/Question/80100003/80100003.vndat\n", "vnmydb/Question/80100001/MydbQuestInfo.vndat\n",
                              "vnmydb/Question/80100003/Parts/80100003_D/\n", "vnmydb/Question/80100001/Parts/80100001_D/frm001.zqe\n"})
        EXPECT_NE(listing.find(entry), std::string::npos) << entry << listing;
    EXPECT_EQ(listing.find("80100002"), std::string::npos);
    EXPECT_FALSE(fs::exists(r->work / "vnmydb"));
    // The info line of a problem, read back out of the archive.
    std::string info, msg, text;
    ASSERT_EQ(zip_read_entry(zip, "vnmydb/Question/80100001/MydbQuestInfo.vndat", info, msg), 0);
    unscramble_text(info, text);
    EXPECT_TRUE(text.starts_with("QuestID:80100001,QuestTitle:一つ目,")) << text;
    EXPECT_NE(text.find(",KindCode:100,"), std::string::npos);
    EXPECT_TRUE(text.ends_with("MydbKeyID:10101011"));
}

// The archive as it was made from a copy of the problems' folders in the
// export folder: each folder copied, the info line written beside it, the
// last problem's parts folders made, then the tree's entries taken folder by
// folder in name order (folders before their contents, files whose name
// holds a dot after its first character); and the size of the tree's files.
std::vector<std::pair<std::string, std::string>> entries_of_a_copied_tree(const fs::path& data_root,
                                                                          const fs::path& tree,
                                                                          const std::vector<std::string>& ids,
                                                                          const std::vector<std::string>& lines,
                                                                          uint64_t& size) {
    fs::create_directories(tree / "Question");
    for (std::size_t i = 0; i < ids.size(); ++i) {
        CFileTreeOperation op;
        EXPECT_TRUE(op.CopyTree(own_problem_folder(data_root, ids[i]), tree / "Question"));
        EXPECT_EQ(write_scrambled_text(lines[i], tree / "Question" / ids[i] / kInfoFileName), 0);
    }
    size = 0;
    for (auto it = fs::recursive_directory_iterator(tree); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file() && !it->is_symlink()) size += it->file_size();
    std::error_code ec;
    fs::create_directories(tree / "Question" / ids.back() / "Parts" / (ids.back() + "_D"), ec);
    std::vector<std::pair<std::string, std::string>> out;
    std::function<void(const fs::path&, const std::string&)> walk = [&](const fs::path& folder,
                                                                          const std::string& prefix) {
        std::vector<fs::path> children;
        for (const auto& e : fs::directory_iterator(folder)) children.push_back(e.path());
        std::sort(children.begin(), children.end(),
                  [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
        for (const fs::path& c : children) {
            const std::string name = c.filename().string();
            if (fs::is_symlink(c)) continue;
            if (fs::is_directory(c)) {
                out.push_back({prefix + name + "/", ""});
                walk(c, prefix + name + "/");
            } else if (fs::is_regular_file(c) && name.find('.', 1) != std::string::npos) {
                out.push_back({prefix + name, file_bytes(c)});
            }
        }
    };
    walk(tree, "vnmydb/");
    return out;
}

// Problems whose folders hold nested parts folders, an empty folder, files
// without a dot, a link and a file replaced by a later copy: the archive holds
// what the copied tree held, in the same order, and the header its size.
TEST_F(packages, TheArchiveHoldsWhatACopiedTreeHeld) {
    r->store_problem("80100002", "二つ目", {"10101012"});
    r->store_problem("80100001", "一つ目", {"10101011"}, 100, 2);
    r->store_problem("80100003", "三つ目", {"10101011"});
    const fs::path one = own_problem_folder(r->root, "80100001");
    fs::create_directories(one / "Parts" / "80100001_D" / "nested" / "deeper");
    fs::create_directories(one / "empty");
    std::ofstream(one / "Parts" / "80100001_D" / "nested" / "deeper" / "frm009.emf", std::ios::binary) << "emf";
    std::ofstream(one / "README", std::ios::binary) << "no dot: counted, not stored";
    std::ofstream(one / ".hidden", std::ios::binary) << "a dot first only";
    fs::create_symlink(one / "README", one / "link.txt");
    mydb_manage_state s = list_ticking({"80100001", "80100002", "80100003"});
    const fs::path target = r->dir.root / "out" / "tree.vnmydb";
    fs::create_directories(target.parent_path());
    ASSERT_EQ(ExportMydbQuests(export_env(), s, target, 0), 1);
    const std::string bytes = file_bytes(target);
    const std::size_t L = std::stoul(bytes.substr(38, 8), nullptr, 16);
    const fs::path zip = r->dir.write("tree.zip", bytes.substr(46, L));
    std::vector<std::pair<std::string, std::string>> stored;
    std::string msg;
    ASSERT_EQ(zip_read_all_entries(zip,
                                   [&](const zip_entry_info& e, const std::string& b) {
                                       stored.push_back({e.name, b});
                                       return 0;
                                   },
                                   msg),
              0)
        << msg;
    // The rows in list order, as the export takes them.
    std::vector<std::string> ids, lines;
    for (std::size_t i = 0; i < s.listed.size(); ++i) {
        if (!s.ticked[i]) continue;
        MydbQuestListRow& row = s.rows[std::size_t(s.listed[i])];
        LoadMydbProblemKeys(row);
        ids.push_back(row.QuestID);
        lines.push_back(MakeMydbInfoLine(row, ExportKind(row.KindCode, 0)));
    }
    ASSERT_EQ(ids.size(), 3u);
    uint64_t size = 0;
    EXPECT_EQ(stored, entries_of_a_copied_tree(r->root, r->dir.root / "copied" / "vnmydb", ids, lines, size));
    char expected_size[16];
    std::snprintf(expected_size, sizeof expected_size, "%08llx", static_cast<unsigned long long>(size & 0xFFFFFFFFu));
    EXPECT_EQ(bytes.substr(30, 8), expected_size);
}

TEST_F(packages, PublisherModeAndTheKindsOfAnOrdinaryExport) {
    r->store_problem("80100001", "発行社", {"10101011"}, 202);
    r->store_problem("80100002", "そのほか", {"10101011"}, 7);
    for (const auto& [mode, first, second] : {std::tuple{kPublisherExportMode, ",KindCode:201,", ",KindCode:201,"},
                                              std::tuple{0, ",KindCode:150,", ",KindCode:0,"}}) {
        mydb_manage_state s = list_ticking({"80100001", "80100002"});
        const fs::path target = r->dir.root / ("k" + std::to_string(mode) + ".vnmydb");
        ASSERT_EQ(ExportMydbQuests(export_env(), s, target, mode), 1);
        const std::string bytes = file_bytes(target);
        const fs::path zip = r->dir.write("k.zip", bytes.substr(46, bytes.size() - 54));
        std::string info, msg, text;
        for (const auto& [id, kind] : {std::pair{"80100001", first}, std::pair{"80100002", second}}) {
            ASSERT_EQ(zip_read_entry(zip, std::string("vnmydb/Question/") + id + "/MydbQuestInfo.vndat", info, msg), 0);
            unscramble_text(info, text);
            EXPECT_NE(text.find(kind), std::string::npos) << mode << " " << text;
        }
    }
}

TEST_F(packages, ExportLimitsAndNames) {
    EXPECT_EQ(with_package_extension("/x/名前"), fs::path("/x/名前.vnmydb"));
    EXPECT_EQ(with_package_extension("/x/a.vnmydb"), fs::path("/x/a.vnmydb"));
    EXPECT_EQ(export_base_name("a.vnmydb"), "a");
    EXPECT_EQ(export_base_name("plain"), "");
    // More problems than the count field holds: nothing written.
    mydb_manage_state s;
    s.rows.resize(10000);
    for (int i = 0; i < 10000; ++i) {
        s.rows[std::size_t(i)].QuestID = std::to_string(80100001 + i);
        s.listed.push_back(i);
    }
    s.ticked.assign(10000, true);
    const fs::path target = r->dir.root / "many.vnmydb";
    EXPECT_EQ(ExportMydbQuests(export_env(), s, target, 0), 0);
    EXPECT_EQ(rec.numbers(), std::vector<int>{411});
    EXPECT_FALSE(fs::exists(target));
    // A name too long for the export folder.
    rec.clear();
    s.ticked.assign(10000, false);
    s.ticked[0] = true;
    EXPECT_EQ(ExportMydbQuests(export_env(), s, r->dir.root / (std::string(300, 'a') + ".vnmydb"), 0), 0);
    EXPECT_EQ(rec.numbers(), std::vector<int>{246});
}

TEST_F(packages, ImportGivesNewIdsKindsKeysAndFolders) {
    package_fixture p;
    p.add_problem("80100001", info_line("80100001", "第一", 100), "<mondai id=\"80100001\" type=\"normal\"></mondai>");
    p.add_problem("80100002", info_line("80100002", "第二", 150, "10101021"));
    const fs::path file = p.write(r->dir.root / "in" / "two.vnmydb");
    ASSERT_EQ(CheckMydbPackage(import_env(), file), 1);
    EXPECT_EQ(rec.numbers(), std::vector<int>{420});
    EXPECT_EQ(r->rows("SELECT QuestID || '|' || QuestTitle || '|' || KindCode FROM MydbQuest ORDER BY QuestID"),
              (std::vector<std::string>{"80300001|第一|150", "80300002|第二|150"}));
    EXPECT_EQ(r->rows("SELECT BindingID || '|' || QuestID || '|' || MydbKeyID FROM MydbQuestKeyBSInfo ORDER BY BindingID"),
              (std::vector<std::string>{"00000001|80300001|10101011", "00000002|80300001|10101012",
                                        "00000003|80300002|10101021"}));
    const fs::path folder = r->root / "UserCreate" / "Question" / "80300001";
    EXPECT_TRUE(fs::is_regular_file(folder / "Parts" / "80300001_D" / "frm001.emf"));
    EXPECT_FALSE(fs::exists(folder / "MydbQuestInfo.vndat"));
    std::string text;
    ASSERT_EQ(read_scrambled_text(folder / "80300001.vndat", text), 0);
    EXPECT_NE(text.find("mondai id=\"80300001\""), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(folder / "80100001.vndat"));
    EXPECT_FALSE(fs::exists(r->work / "temp"));
    EXPECT_EQ(r->rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

TEST_F(packages, ImportFillsTheFamiliesGaps) {
    r->store_problem("80300001", "既存", {"10101011"}, 150);
    r->store_problem("80300003", "既存", {"10101011"}, 150);
    package_fixture p;
    p.add_problem("80100001", info_line("80100001", "a", 100));
    p.add_problem("80100002", info_line("80100002", "b", 100));
    p.add_problem("80100003", info_line("80100003", "c", 201));
    ASSERT_EQ(CheckMydbPackage(import_env(), p.write(r->dir.root / "gap.vnmydb")), 1);
    EXPECT_EQ(r->rows("SELECT QuestID || '|' || KindCode FROM MydbQuest WHERE QuestTitle IN ('a','b','c') ORDER BY QuestID"),
              (std::vector<std::string>{"80300002|150", "80300004|150", "80500001|201"}));
}

TEST_F(packages, KeySchemeTwoConvertsOrSkips) {
    exec_sql(r->db.get(), "UPDATE MydbKeyInfo SET ConvertKey = 'X' || MydbKeyID WHERE MydbKeyID = '10101012'");
    package_fixture p;
    p.scheme = 2;
    p.add_problem("80100001", info_line("80100001", "変換", 100, "X10101012,nothing"));
    p.add_problem("80100002", info_line("80100002", "変換なし", 100, "nothing"));
    ASSERT_EQ(CheckMydbPackage(import_env(), p.write(r->dir.root / "s2.vnmydb")), 1);
    ASSERT_EQ(rec.numbers(), (std::vector<int>{418, 420}));
    EXPECT_EQ(rec.messages[0].text, "[M0418] \"変換なし\"は，変換可能な分類情報が1つも存在しないため，登録できません。");
    EXPECT_EQ(r->rows("SELECT QuestID || '|' || MydbKeyID FROM MydbQuestKeyBSInfo"),
              std::vector<std::string>{"80300001|10101012"});
    // Alone, the skipped problem fails the import.
    rec.clear();
    package_fixture alone;
    alone.scheme = 2;
    alone.add_problem("80100002", info_line("80100002", "変換なし", 100, "nothing"));
    const std::vector<std::string> before = state();
    ASSERT_EQ(CheckMydbPackage(import_env(), alone.write(r->dir.root / "s2b.vnmydb")), 1);
    EXPECT_EQ(rec.numbers(), (std::vector<int>{418, 419}));
    EXPECT_EQ(state(), before);
}

TEST_F(packages, TheLimitOfOwnProblems) {
    exec_sql(r->db.get(),
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
             "INSERT INTO MydbQuest (QuestID, KindCode) SELECT 81000000 + i, 100 FROM n");
    package_fixture p;
    p.add_problem("80100001", info_line("80100001", "一", 100));
    ASSERT_EQ(CheckMydbPackage(import_env(), p.write(r->dir.root / "full.vnmydb")), 0);
    ASSERT_EQ(rec.numbers(), std::vector<int>{417});
    EXPECT_EQ(rec.messages[0].text, "[M0417] My D.B.問題の問題数が99999を超えるためインポートできません。");
}

TEST_F(packages, CountTwoWithThreeFoldersTakesTheFirstTwo) {
    package_fixture p;
    p.count = 2;
    for (const char* id : {"80100001", "80100002", "80100003"}) p.add_problem(id, info_line(id, id, 100));
    ASSERT_EQ(CheckMydbPackage(import_env(), p.write(r->dir.root / "three.vnmydb")), 1);
    EXPECT_EQ(r->rows("SELECT QuestTitle FROM MydbQuest ORDER BY QuestID"),
              (std::vector<std::string>{"80100001", "80100002"}));
}

// Damaged and hostile packages: each gives its message and changes nothing.
TEST_F(packages, HostilePackagesChangeNothing) {
    r->store_problem("80300001", "既存", {"10101011"}, 150);
    r->store_problem("80700001", "既存2", {"10101011"}, 170);
    std::string big(4 * 1024 * 1024, '\0');
    auto one = [](const std::string& id, const std::string& info) {
        package_fixture p;
        p.add_problem(id, info);
        return p;
    };
    auto with_entry = [&](package_fixture p, const std::string& name, const std::string& bytes,
                          zip_entry_kind kind = ZIP_FILE) {
        p.entries.push_back({name, bytes, kind});
        return p;
    };
    const package_fixture base = one("80100001", info_line("80100001", "一", 100));
    std::string long_info = info_line("80100001", "一", 100);
    struct hostile {
        const char* name;
        package_fixture package;
        std::vector<int> messages;
    };
    std::vector<hostile> cases;
    {
        package_fixture p = base;
        p.magic = "VNQSTPKX";
        cases.push_back({"wrong magic", p, {416}});
    }
    {
        package_fixture p = base;
        p.length_delta = 1000;
        cases.push_back({"L past the end", p, {416}});
    }
    cases.push_back({"dot-dot entry", with_entry(base, "vnmydb/Question/80100001/../../../evil.txt", "x"), {419}});
    cases.push_back({"absolute entry", with_entry(base, "/tmp/evil.txt", "x"), {419}});
    cases.push_back({"backslash entry", with_entry(base, "vnmydb\\Question\\..\\..\\evil.txt", "x"), {419}});
    cases.push_back({"link entry", with_entry(base, "vnmydb/Question/80100001/link.txt", "/etc/passwd", ZIP_LINK), {419}});
    cases.push_back({"device entry", with_entry(base, "vnmydb/Question/80100001/dev.txt", "", ZIP_DEVICE), {419}});
    cases.push_back({"repeated name", with_entry(base, "vnmydb/Question/80100001/80100001.vndat", "again"), {419}});
    cases.push_back({"size bomb", with_entry(base, "vnmydb/Question/80100001/bomb.emf", big), {419}});
    cases.push_back({"a folder that is no id", one("8030000x", info_line("8030000x", "x", 100)), {419}});
    cases.push_back({"an entry beside the problems", with_entry(base, "vnmydb/other.txt", "x"), {419}});
    cases.push_back({"sub-question count 5000", one("80100001", info_line("80100001", "一", 100, "10101011", 5000)), {419}});
    cases.push_back({"a kept id that is taken", one("80700001", info_line("80700001", "取", 170)), {419}});
    cases.push_back({"a kept id that is no number", one("80100001", info_line("8010000x", "取", 170)), {419}});
    cases.push_back({"no info file", [&] {
                         package_fixture p = base;
                         p.entries.erase(std::remove_if(p.entries.begin(), p.entries.end(),
                                                        [](const package_fixture_entry& e) {
                                                            return e.name.ends_with("MydbQuestInfo.vndat");
                                                        }),
                                         p.entries.end());
                         return p;
                     }(),
                     {419}});
    cases.push_back({"no problem folder", [] {
                         package_fixture p;
                         p.count = 1;
                         p.entries.push_back({"vnmydb/Question/", "", ZIP_FOLDER});
                         return p;
                     }(),
                     {419}});
    {
        // A folder already at the new id (left by something else): the
        // import fails and takes nothing of it.
        package_fixture p = one("80100001", info_line("80100001", "一", 100));
        cases.push_back({"a folder standing at the new id", p, {419}});
    }
    // Damaged problems: the info line or the problem file is not what an
    // export writes.
    auto with_bytes = [&](package_fixture p, const std::string& file, const std::string& bytes) {
        for (package_fixture_entry& e : p.entries)
            if (e.name == "vnmydb/Question/80100001/" + file) e.bytes = bytes;
        return p;
    };
    auto scrambled = [](const std::string& text) {
        std::string bytes;
        scramble_text(text, bytes);
        return bytes;
    };
    std::string noise;
    for (unsigned v = 12345; noise.size() < 600; v = v * 1103515245u + 12345u) noise += char(1 + (v >> 16) % 255);
    cases.push_back({"an info file of random bytes", with_bytes(base, "MydbQuestInfo.vndat", noise), {419}});
    cases.push_back({"an info line in Shift-JIS",
                     with_bytes(base, "MydbQuestInfo.vndat", scrambled("QuestID:80100001,QuestTitle:\x96\xe2\x91\xe8")),
                     {419}});
    cases.push_back({"an info line without an id or a title",
                     with_bytes(base, "MydbQuestInfo.vndat", scrambled("LevelCode:2,KindCode:100")), {419}});
    cases.push_back({"a key id longer than the key columns",
                     one("80100001", info_line("80100001", "一", 100, "10101011," + std::string(40, '7'))), {419}});
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<mondai id=\"80100001\" type=\"normal\">\r\n";
    cases.push_back({"a problem file over 500,000 bytes",
                     with_bytes(base, "80100001.vndat",
                                scrambled(head + "<body>" + std::string(kMaxQuestFileBytes, 'x') + "</body>\r\n</mondai>\r\n")),
                     {419}});
    cases.push_back({"a problem file that is no problem document",
                     with_bytes(base, "80100001.vndat", scrambled("<?xml version=\"1.0\"?>\r\n<fctext></fctext>\r\n")),
                     {419}});
    cases.push_back({"a problem file that is no XML", with_bytes(base, "80100001.vndat", scrambled(head + "<body>")),
                     {419}});
    for (hostile& c : cases) {
        const bool standing = std::string(c.name) == "a folder standing at the new id";
        if (standing) r->write_problem("80300002", "someone else's");
        rec.clear();
        const std::vector<std::string> before = state();
        const std::string dump = run("sqlite3 '" + (r->data / kSystemDatabase).string() + "' .dump");
        mydb_import_env env = import_env();
        env.max_total_size = 1024 * 1024;
        CheckMydbPackage(env, c.package.write(r->dir.root / "hostile" / "p.vnmydb"));
        EXPECT_EQ(rec.numbers(), c.messages) << c.name;
        EXPECT_EQ(state(), before) << c.name;
        EXPECT_TRUE(run("sqlite3 '" + (r->data / kSystemDatabase).string() + "' .dump") == dump) << c.name;
        EXPECT_FALSE(fs::exists(r->dir.root / "evil.txt")) << c.name;
        EXPECT_FALSE(fs::exists(r->work / "temp")) << c.name;
        EXPECT_EQ(r->rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"}) << c.name;
        if (standing) RemoveQuestFolder(r->root, "80300002");
    }
}

// A problem file that names one of the teacher's own problems (not the
// folder's id) names the new id after the import, and nothing else.
TEST_F(packages, TheImportedFileNamesTheNewIdOnly) {
    r->store_problem("80100009", "先生の問題", {"10101011"});
    package_fixture p;
    p.add_problem("80100001", info_line("80100001", "持ち込み", 100),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<mondai id=\"80100009\" type=\"normal\">\r\n"
                  "<body>\r\n</body>\r\n</mondai>\r\n");
    ASSERT_EQ(CheckMydbPackage(import_env(), p.write(r->dir.root / "in" / "p.vnmydb")), 1);
    EXPECT_EQ(rec.numbers(), std::vector<int>{420});
    std::string text;
    ASSERT_EQ(read_scrambled_text(r->root / "UserCreate/Question/80300001/80300001.vndat", text), 0);
    EXPECT_NE(text.find("<mondai id=\"80300001\" type=\"normal\">"), std::string::npos) << text;
    EXPECT_EQ(text.find("80100009"), std::string::npos) << text;
    EXPECT_EQ(text.find("80100001"), std::string::npos) << text;
}

TEST_F(packages, AnExportImportsIntoAnotherDataRoot) {
    r->store_problem("80100001", "往復", {"10101011", "10101021"}, 100, 2);
    mydb_manage_state s = list_ticking({"80100001"});
    const fs::path target = r->dir.root.parent_path() / "mydb_roundtrip.vnmydb";
    ASSERT_EQ(ExportMydbQuests(export_env(), s, target, 0), 1);
    r.reset();
    own_data_root other("roundtrip_other");
    mydb_import_env env;
    env.data_root = other.root;
    env.work = other.work;
    rec.clear();
    // A umask that lets the group write, which the folders keep.
    const mode_t mask = ::umask(002);
    ASSERT_EQ(CheckMydbPackage(env, target), 1);
    ::umask(mask);
    EXPECT_EQ(rec.numbers(), std::vector<int>{420});
    EXPECT_EQ(other.rows("SELECT QuestID || '|' || QuestTitle || '|' || MinorQuestNum || '|' || KindCode FROM MydbQuest"),
              std::vector<std::string>{"80300001|往復|2|150"});
    EXPECT_TRUE(fs::is_regular_file(other.root / "UserCreate/Question/80300001/Parts/80300001_D/frm001.zqe"));
    // The imported folders have the mode a copy of them has.
    for (const char* folder : {"80300001", "80300001/Parts", "80300001/Parts/80300001_D"}) {
        struct stat st {};
        ASSERT_EQ(::stat((other.root / "UserCreate/Question" / folder).c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 07777, 0775u) << folder;
    }
    fs::remove(target);
}

}  // namespace
