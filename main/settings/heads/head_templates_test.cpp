/*
 * Tests the print-head templates against real files: a database in a scratch folder, template
 * folders and part files. Pure functions for ids, names and stamps are checked with hand-made
 * lists. Stored rows are also read back through the sqlite3 command, so a mistake shared by the
 * writing and loading code would still show. The folder and copy tests place files that must
 * survive or stay behind, and look at the disk afterwards as well as at the return values.
 */
#include "main/settings/heads/head_templates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "main/database/database_test_support.h"
#include "main/editengine/wide_text.h"
#include "main/settings/heads/head_parts.h"

namespace fs = std::filesystem;

namespace {

// Keeps the given order. The ids must be passed in ascending order, as MakeNextTemplateId expects
// of a loaded list.
std::vector<tagPrinthead> with_ids(std::initializer_list<const char*> ids) {
    std::vector<tagPrinthead> list;
    for (const char* id : ids)
        list.push_back({id, "", "", ""});
    return list;
}

// All records share one id, which does no harm because the default name depends on the names
// alone.
std::vector<tagPrinthead> with_names(std::initializer_list<const char*> names) {
    std::vector<tagPrinthead> list;
    for (const char* n : names)
        list.push_back({"00000001", n, "", ""});
    return list;
}

// Takes the date as people write it and shifts it to tm's counting: 2015 and 3 become 115 and 2.
std::tm at(int y, int mo, int d, int h, int mi) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    return t;
}

// The sqlite3 shell's answer to a query on the database file.
std::string shell(const fs::path& db, const std::string& sql) {
    // The path stands in single quotes and the statement in double quotes, so the path must hold
    // no single quote and the SQL no double quote or dollar sign. Single quotes around SQL values
    // are fine.
    const std::string cmd = "sqlite3 '" + db.string() + "' \"" + sql + "\"";
    std::string out;
    // If the command cannot be started the answer is an empty string, which differs from an empty
    // column: that still prints a newline.
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out;
}

// A data folder with the shipped schema and its three built-in heads.
struct template_db {
    // Declared before data because members are initialised in this order and the constructor's
    // body builds data's folder inside dir.
    scratch_folder dir;
    fs::path data;
    explicit template_db(const char* name) : dir(name), data(dir.root / "Data") {
        use_built_catalogue();
        fs::create_directories(data);
        sql_db db;
        make_schema_database(db, data, kSystemDatabase);
        // Seven zeros and one digit make the eight-digit id, so this loop must stay below 10.
        for (int i = 1; i <= 3; ++i)
            exec_sql(db.get(), "INSERT INTO PrintHead VALUES ('0000000" + std::to_string(i) +
                                   "', '組み込み', '<frame type=\"ptheader\"></frame>', '')");
    }
    fs::path file() const { return data / kSystemDatabase; }
};

const char* const kHead = "<frame type=\"ptheader\"><p>小テスト<mobj id=\"92100001_frm001\" /></p></frame>";

}  // namespace

// Covers a list of built-ins only, a gap in the middle, a free first number, an unbroken run and
// an empty list. In the third case 10000001 is the lowest user id, so 10000000 is given although
// higher ids exist.
TEST(HeadTemplates, NextIdFillsTheFirstGap) {
    const struct {
        std::vector<tagPrinthead> list;
        const char* next;
    } cases[] = {
        {with_ids({"00000001", "00000002"}), "10000000"},
        {with_ids({"00000001", "10000000", "10000002"}), "10000001"},
        {with_ids({"00000001", "10000001", "10000002"}), "10000000"},
        {with_ids({"10000000", "10000001"}), "10000002"},
        {{}, "-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeNextTemplateId(c.list), c.next) << c.list.size();
}

// The first case finds the gap between 1 and 3; the last has its names in descending order to show
// that the search does not depend on order.
TEST(HeadTemplates, DefaultNameTakesTheSmallestFreeNumber) {
    EXPECT_EQ(to_utf8(MakeDefaultTemplateName(with_names({"新しいプリントヘッド1", "新しいプリントヘッド3"}))),
              "新しいプリントヘッド2");
    EXPECT_EQ(to_utf8(MakeDefaultTemplateName(with_names({"新しいプリントヘッド", "確認テスト"}))),
              "新しいプリントヘッド1")
        << "the prefix alone reads 0";
    EXPECT_EQ(to_utf8(MakeDefaultTemplateName(with_names({"新しいプリントヘッド2", "新しいプリントヘッド1"}))),
              "新しいプリントヘッド3");
    // Single-digit month, day and minute show the zero padding that keeps the stamp at twelve
    // digits.
    EXPECT_EQ(MakeTemplateStamp(at(2015, 3, 7, 11, 5)), "201503071105");
}

// A save on a table of built-ins: row 10000000 as the shell reads it; the
// next save takes 10000001 and the next free name; rename and delete run on
// the stored row.
TEST(HeadTemplates, InsertLoadRenameDelete) {
    template_db t("head_templates_store");
    // A value no count can have, so the 3 below must have been written by the call.
    int count = -5;
    EXPECT_EQ(CountPrintHeadTemplates(t.data, count), 1);
    EXPECT_EQ(count, 3);

    tagPrinthead stored;
    std::string msg;
    // Asserted, as everything after it works on the row stored here.
    ASSERT_EQ(InsertPrintHeadTemplate(t.data, kHead, at(2015, 3, 7, 11, 5), stored, msg), 1) << msg;
    EXPECT_EQ(stored.id, "10000000");
    EXPECT_EQ(shell(t.file(), "SELECT HeadID, HeadName, RegistrationStamp FROM PrintHead WHERE HeadID = '10000000'"),
              "10000000|新しいプリントヘッド1|201503071105\n");
    EXPECT_EQ(shell(t.file(), "SELECT HeadText FROM PrintHead WHERE HeadID = '10000000'"), std::string(kHead) + "\n");
    // The second save sees the first one's row, so both the id and the number in the name move on
    // by one.
    ASSERT_EQ(InsertPrintHeadTemplate(t.data, kHead, at(2015, 3, 8, 9, 0), stored, msg), 1);
    EXPECT_EQ(stored.id, "10000001");
    EXPECT_EQ(stored.name, "新しいプリントヘッド2");

    // The apostrophes would end a quoted SQL literal early; the name survives only because it is
    // bound as a value.
    EXPECT_TRUE(RenamePrintHeadTemplate(t.data, "O'Neil's 見出し", "10000000", msg));
    EXPECT_TRUE(DeletePrintHeadTemplate(t.data, "10000001", msg));
    std::vector<tagPrinthead> list;
    // Three built-ins and two saves less one deletion leave four rows. Asserted because the lines
    // below index up to 3.
    ASSERT_EQ(LoadPrintHeadTemplates(t.data, list, msg), 4);
    EXPECT_EQ(list[0].id, "00000001") << "built-ins first";
    EXPECT_EQ(list[3].id, "10000000");
    EXPECT_EQ(list[3].name, "O'Neil's 見出し");
    EXPECT_EQ(list[3].stamp, "201503071105");

    // Rename to an empty text stores it.
    EXPECT_TRUE(RenamePrintHeadTemplate(t.data, "", "10000000", msg));
    EXPECT_EQ(shell(t.file(), "SELECT HeadName FROM PrintHead WHERE HeadID = '10000000'"), "\n");
}

// Without a database: M0079 from the loader, the insert, the rename and the
// delete; the count answers -1 and keeps its value. A table without rows
// stores nothing (there is no id to give).
TEST(HeadTemplates, MissingDatabaseAndEmptyTable) {
    scratch_folder dir("head_templates_missing");
    use_built_catalogue();
    // Never created, so each operation fails at opening the database.
    const fs::path none = dir.root / "no such folder";
    std::string msg;
    std::vector<tagPrinthead> list;
    EXPECT_EQ(LoadPrintHeadTemplates(none, list, msg), 0);
    EXPECT_EQ(msg, "[M0079] データベースにアクセスできません。");
    tagPrinthead stored;
    // Emptied before each call, so that a message left by the previous one cannot make the check
    // pass.
    msg.clear();
    EXPECT_EQ(InsertPrintHeadTemplate(none, kHead, at(2015, 3, 7, 11, 5), stored, msg), 0);
    EXPECT_EQ(msg, "[M0079] データベースにアクセスできません。");
    msg.clear();
    EXPECT_FALSE(RenamePrintHeadTemplate(none, "x", "10000000", msg));
    EXPECT_FALSE(msg.empty());
    msg.clear();
    EXPECT_FALSE(DeletePrintHeadTemplate(none, "10000000", msg));
    EXPECT_FALSE(msg.empty());
    // Must still be 7 afterwards: a failed count leaves its output alone.
    int count = 7;
    EXPECT_EQ(CountPrintHeadTemplates(none, count), -1);
    EXPECT_EQ(count, 7);

    fs::create_directories(dir.root / "Data");
    sql_db db;
    make_schema_database(db, dir.root / "Data", kSystemDatabase);
    db.close();
    // The schema is there but no row is, so the new id comes out as -1 and the insert is rolled
    // back.
    EXPECT_EQ(InsertPrintHeadTemplate(dir.root / "Data", kHead, at(2015, 3, 7, 11, 5), stored, msg), 0);
    EXPECT_EQ(shell(dir.root / "Data" / kSystemDatabase, "SELECT count(*) FROM PrintHead"), "0\n");
}

// Ids that are not eight digits name no folder: making or deleting one
// touches nothing outside the template folders.
TEST(HeadTemplates, HostileIdsTouchNothing) {
    scratch_folder dir("head_templates_hostile");
    const fs::path root = dir.root / "root";
    dir.write("root/UserCreate/keep.txt", "k");
    dir.write("root/x/keep.txt", "k");
    dir.write("root/UserCreate/PrintheadTemplate/10000001/10000001.bmp", "b");
    // Path steps, a wildcard, an empty id, seven digits, nine digits and a letter among the
    // digits: each breaks the eight-digit form in another way.
    for (const char* id : {"../x", "*", "10000001/../..", "..", "", "1000000", "100000001", "1000000a"}) {
        EXPECT_TRUE(MakeTemplateFolder(root, id, true).empty()) << id;
        EXPECT_FALSE(DeleteTemplateFolder(root, id)) << id;
    }
    // This is the folder that two of the ids, the plain parent step and the one behind 10000001,
    // would lead to.
    EXPECT_TRUE(fs::exists(root / "UserCreate/keep.txt"));
    EXPECT_TRUE(fs::exists(root / "x/keep.txt"));
    EXPECT_TRUE(fs::exists(root / "UserCreate/PrintheadTemplate/10000001/10000001.bmp"));

    // A template folder that is a link is not followed.
    fs::create_directory_symlink(root / "x", root / "UserCreate/PrintheadTemplate/10000002");
    // The id itself is well formed here, so it is the check of the entry's kind that refuses.
    EXPECT_FALSE(DeleteTemplateFolder(root, "10000002"));
    EXPECT_TRUE(fs::exists(root / "x/keep.txt"));

    EXPECT_EQ(MakeTemplateFolder(root, "10000003", true), root / "UserCreate/PrintheadTemplate/10000003/Parts");
    EXPECT_TRUE(fs::is_directory(root / "UserCreate/PrintheadTemplate/10000003/Parts"));
    // A proper id removes the folder together with the picture in it, which shows that the
    // refusals above came from the ids.
    EXPECT_TRUE(DeleteTemplateFolder(root, "10000001"));
    EXPECT_FALSE(fs::exists(root / "UserCreate/PrintheadTemplate/10000001"));
}

TEST(HeadTemplates, HeadTextOfTheMarkedFrame) {
    std::string head;
    // A second frame follows the marked one, so the result also proves that the cut ends at the
    // first closing tag.
    EXPECT_TRUE(HeadTextOfMarkedDocument(
        "<fctext><target-frame /><frame type=\"ptheader\"><p>題<pend /></p></frame><frame type=\"mondai\"></frame>",
        head));
    EXPECT_EQ(head, "<frame type=\"ptheader\"><p>題</p></frame>");
    // No marker here and no closing tag in the next case; either one missing gives false.
    EXPECT_FALSE(HeadTextOfMarkedDocument("<frame type=\"ptheader\"></frame>", head));
    EXPECT_FALSE(HeadTextOfMarkedDocument("<target-frame /><frame type=\"ptheader\">", head));
}

// A head with an image, a formula and a figure leaves exactly their files
// in Parts (no metafile that was not there); a head naming a path copies
// nothing.
TEST(HeadParts, CopiesTheNamedFilesOnly) {
    scratch_folder dir("head_parts_copy");
    const fs::path head = dir.root / "QuestHead", parts = dir.root / "Parts";
    // Each file holds its own name as content. The last two, frm009.zqe and other.png, are not
    // named by the head and must stay behind.
    for (const char* f : {"frm001.emf", "frm001.zqe", "frm001.txt", "frm002.emf", "frm002.zqd", "frm002.txt",
                          "frm002.wmf", "pic.png", "frm009.zqe", "other.png"})
        dir.write(fs::path("QuestHead") / f, f);
    dir.write("secret.txt", "s");
    fs::create_directories(parts);
    const std::string text =
        "<frame type=\"ptheader\"><p><figure src=\"pic.png\" /><mobj id=\"92100001_frm001\" />"
        "<dobj id=\"92100001_frm002\" /><mobj id=\"92100001_frm001\" /></p></frame>";
    // One image, three files of frm001 and four of frm002 make 8. frm001 is named twice but copied
    // once, and its absent metafile is skipped without an error.
    EXPECT_EQ(CopyHeadPartsToTemplate(text, head, parts), 8);
    std::vector<std::string> there;
    for (const auto& e : fs::directory_iterator(parts))
        there.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before comparing.
    std::sort(there.begin(), there.end());
    EXPECT_EQ(there, (std::vector<std::string>{"frm001.emf", "frm001.txt", "frm001.zqe", "frm002.emf", "frm002.txt",
                                               "frm002.wmf", "frm002.zqd", "pic.png"}));

    for (const char* hostile : {"<frame><figure src=\"../secret.txt\" /></frame>",
                                "<frame><mobj id=\"../../secret\" /></frame>",
                                "<frame><dobj id=\"92100001_../../secret\" /></frame>"}) {
        const fs::path out = dir.root / "out";
        // Rebuilt for each text, so that the emptiness check speaks for this case alone.
        fs::remove_all(out);
        fs::create_directories(out);
        EXPECT_EQ(CopyHeadPartsToTemplate(hostile, head, out), -1) << hostile;
        EXPECT_TRUE(fs::is_empty(out)) << hostile;
    }
    // A pattern is only a name: no file of that name, nothing copied.
    const fs::path out = dir.root / "out2";
    fs::create_directories(out);
    // The result is 0 and not -1: both names are accepted as bare file names, and only the files
    // are lacking.
    EXPECT_EQ(CopyHeadPartsToTemplate("<frame><figure src=\"*\" /><figure src=\"*.png\" /></frame>", head, out), 0);
    EXPECT_TRUE(fs::is_empty(out));
}
