#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "main/document/package_test_support.h"
#include "main/document/records/scrambler.h"
#include "main/document/save_text.h"
#include "platform/files/files_test_support.h"
#include "main/text/messages.h"
#include "main/zip/zip_archive.h"
#include "tests/support/legacy_save_files.h"

namespace {

struct open_env {
    scratch_folder dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    scoped_env vndb{"VNdb", dir.root.string()};
    fs::path root;

    open_env() {
        LoadDataRootOverride();
        use_built_catalogue();
        std::string msg;
        EXPECT_EQ(GetUserDataFolder(root, msg), 0) << msg;
        fs::create_directories(data_folder_of(root));
        sql_db db;
        make_schema_database(db, data_folder_of(root), kSystemDatabase);
        exec_sql(db.get(),
                 "INSERT INTO BookInfo (BookID, CategoryCode, BookName, BookSortNo) VALUES "
                 "('01010101', '01', '中学数学１年', 1);"
                 "INSERT INTO QuestInfo (QuestID, FolderName, QuestSortNo, SubQuestCount) VALUES "
                 "('10000001', '01010101', 1, 0);");
    }
};

std::string scrambled(std::string_view text) {
    std::string bytes;
    scramble_text(text, bytes);
    return bytes;
}

// A package of the entries given, written by our writer.
fs::path write_package(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
                       const std::string& link = {}) {
    zip_writer w;
    w.allow_unsafe_names = true;
    std::string msg;
    EXPECT_EQ(zip_writer_open(w, path, msg), 0) << msg;
    for (const auto& [name, bytes] : entries)
        EXPECT_EQ(zip_writer_add(w, name, bytes, msg), 0) << msg;
    if (!link.empty()) {
        EXPECT_EQ(zip_writer_add(w, link, "/etc/passwd", msg, ZIP_LINK), 0) << msg;
    }
    EXPECT_EQ(zip_writer_close(w, msg), 0) << msg;
    return path;
}

std::string frame(const std::string& id, const std::string& body, const std::string& extra = "") {
    return "<frame mondai-id=\"" + id + "\" type=\"mondai\" show=\"1\"" + extra + ">\r\n<p>" + body +
           "</p>\r\n</frame>\r\n";
}

// An old package: the save text of the version, the document only as
// "vnxml.vnus", no answer prints.
std::vector<std::pair<std::string, std::string>> old_package(const std::string& version, const std::string& document,
                                                             const std::vector<std::string>& tree) {
    return {{"vnxml/other.vnus",
             scrambled(old_save_text(version, "order:MONDAIONLY;size:10.5;", 1, "中学数学１年", tree))},
            {"vnxml/vnxml.vnus", scrambled(document)}};
}

TEST(PackageOpen, OldVersionsAreConverted) {
    open_env e;
    package_worksheet w(e.root, "0001");
    // Two frames of one problem of another database, one that already
    // carries the flag, a problem of the installed book, one whose "90" id
    // is taken, a text of two print breaks and a protected blank.
    const std::string document =
        "<fctext>\r\n<frame type=\"nombre\"><p>1</p></frame>\r\n" +
        frame("55000001", "他<w />本 <mobj id=\"55000001_frm001\" fw=\"1\" fh=\"1\" />") +
        frame("55000001", "続き", " original-flg=\"1\"") + frame("10000001", "既存") +
        "<ptbreak reset-page=\"false\" reset-daimon=\"false\" />\r\n" + frame("90000002", "元") +
        frame("77000002", "衝突") + "<ptbreak reset-page=\"false\" reset-daimon=\"false\" />\r\n" + "</fctext>\r\n";
    const fs::path package = write_package(
        e.dir.root / "old.vnus",
        old_package("VNXS:2.000", document,
                    {"01010101,10000001,1", "00000000,90000002,1"}));
    w.doc.SetXmlText("<fctext>前</fctext>");
    ASSERT_EQ(w.doc.Open(package), 1) << (w.shown.empty() ? "" : w.shown.back());
    ASSERT_FALSE(w.shown.empty());
    EXPECT_EQ(w.shown.front(), message_text(95));
    const std::string& text = *w.doc.m_xmlText;
    EXPECT_NE(text.find("mondai-id=\"90000001\" original-flg=\"1\" type=\"mondai\""), std::string::npos) << text;
    EXPECT_NE(text.find("mondai-id=\"90000001\" type=\"mondai\" show=\"1\" original-flg=\"1\">"), std::string::npos);
    EXPECT_EQ(text.find("original-flg=\"1\" original-flg=\"1\""), std::string::npos);
    EXPECT_NE(text.find("<mobj id=\"90000001_frm001\""), std::string::npos);
    EXPECT_NE(text.find("mondai-id=\"10000001\""), std::string::npos);
    // "90" + 000002 is taken by a problem written in the worksheet.
    EXPECT_NE(text.find("mondai-id=\"90000003\""), std::string::npos) << text;
    EXPECT_NE(text.find("他 本"), std::string::npos);
    EXPECT_EQ(text.find("<w />"), std::string::npos);
    EXPECT_EQ(w.prints.count, 3);
    EXPECT_EQ(w.doc.m_saveTextVersion, 2000);
}

TEST(PackageOpen, VersionTwoPointOneOpensWithoutNotice) {
    open_env e;
    package_worksheet w(e.root, "0001");
    const std::string document = "<fctext>\r\n" + frame("90000001", "a") + "</fctext>\r\n";
    auto entries = old_package("VNXS:2.100", document, {"00000000,90000001,1"});
    entries.push_back({"vnxml/vnxmlmaster.vnus", scrambled(document)});
    entries.push_back({"vnxml/vnxml.vnus", scrambled("<fctext>\r\n" + frame("90000009", "b") + "</fctext>\r\n")});
    entries.erase(entries.begin() + 1);
    ASSERT_EQ(w.doc.Open(write_package(e.dir.root / "new.vnus", entries)), 1);
    for (const std::string& m : w.shown)
        EXPECT_NE(m, message_text(95));
    // The master text is read, not the older copy.
    EXPECT_TRUE(w.doc.m_xmlText->starts_with("<fctext>\r\n" + frame("90000001", "a"))) << *w.doc.m_xmlText;
    EXPECT_EQ(w.doc.m_xmlText->find("90000009"), std::string::npos);
    EXPECT_EQ(w.prints.count, 1);
}

TEST(PackageOpen, OwnProblemsTakeNewIdsThatMayEqualOldOnes) {
    open_env e;
    package_worksheet w(e.root, "0001");
    const std::string document = "<fctext>\r\n" +
                                 frame("80000002", "二 <mobj id=\"80000002_frm001\" fw=\"1\" fh=\"1\" />") +
                                 frame("80000002", "二の続き") +
                                 frame("80000001", "一 <dobj id=\"80000001_frm001\" fw=\"1\" fh=\"1\" />") + "</fctext>\r\n";
    tagFcminiMydbQuestInfo one, two;
    one.QuestID = "80000001";
    one.QuestTitle = "一";
    two.QuestID = "80000002";
    two.QuestTitle = "二";
    auto entries = old_package("VNXS:2.100", document, {"80000000,80000002,1", "80000000,80000001,1"});
    entries.push_back({"vnxml/mydb.vnus", scrambled(FormatMydbProblemRecord(two) + FormatMydbProblemRecord(one))});
    entries.push_back({"vnxml/80000002_D/frm001.zqe", "part of 2"});
    ASSERT_EQ(w.doc.Open(write_package(e.dir.root / "own.vnus", entries)), 1) << w.shown.back();
    const std::string& text = *w.doc.m_xmlText;
    EXPECT_NE(text.find("mondai-id=\"80000001\" type=\"mondai\" show=\"1\">\r\n<p>二 <mobj id=\"80000001_frm001\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("mondai-id=\"80000002\" type=\"mondai\" show=\"1\">\r\n<p>一 <dobj id=\"80000002_frm001\""),
              std::string::npos);
    ASSERT_EQ(w.doc.m_ownProblems.size(), 2u);
    EXPECT_EQ(w.doc.m_ownProblems[0].QuestID, "80000001");
    EXPECT_EQ(w.doc.m_ownProblems[0].QuestTitle, "二");
    EXPECT_EQ(w.doc.m_ownProblems[1].QuestTitle, "一");
    // Each record lands in the entry of its new id.
    ASSERT_EQ(w.problems.count, 2);
    EXPECT_EQ(w.problems.entries[0].id, "80000001");
    EXPECT_EQ(w.problems.entries[0].mydb.QuestTitle, "二");
    EXPECT_EQ(w.problems.entries[1].mydb.QuestTitle, "一");
    EXPECT_EQ(file_bytes(w.work / "80000000" / "Parts" / "80000001_D" / "frm001.zqe"), "part of 2");
}

TEST(PackageOpen, VersionOnePointOneHeadingsAndPrintHeads) {
    open_env e;
    package_worksheet w(e.root, "0001");
    const std::string document =
        "<fctext>\r\n<frame type=\"ptheader\"><p>題 <mobj id=\"00000000_frm001\" fw=\"1\" fh=\"1\" /></p></frame>\r\n" +
        frame("90000001", "a") +
        "<frame type=\"zenkaito\"><p><ul-s color=\"0,0,0\" /><span color=\"0,0,0\">答・解説</span><ul-e /></p><p></p>"
        "</frame>\r\n</fctext>\r\n";
    auto entries = old_package("VNXS:1.100", document, {"00000000,90000001,1"});
    entries.push_back({"vnxml/00000000_D/frm001.zqe", "title formula"});
    entries.push_back({"vnxml/AnswerPrint/answer001.vnus", scrambled("<fctext>\r\n" + frame("90000001", "答") +
                                                                         "</fctext>\r\n")});
    ASSERT_EQ(w.doc.Open(write_package(e.dir.root / "v11.vnus", entries)), 1) << w.shown.back();
    EXPECT_EQ(w.shown.front(), message_text(95));
    const std::string& text = *w.doc.m_xmlText;
    EXPECT_NE(text.find("<mobj id=\"92100001_frm001\""), std::string::npos) << text;
    EXPECT_NE(text.find("<ul-s frame=\"thin\" />答・解説<ul-e /></p>"), std::string::npos) << text;
    EXPECT_NE(text.find("type=\"zenkaito\" space-after=\"20pt\""), std::string::npos);
    EXPECT_EQ(file_bytes(w.work / "Printhead" / "001" / "QuestHead" / "frm001.zqe"), "title formula");
    ASSERT_EQ(w.prints.count, 1);
    EXPECT_EQ(w.prints.records[0].print_id, 1);
    ASSERT_TRUE(w.prints.records[0].answer_text.has_value());
    EXPECT_EQ(w.prints.records[0].answer_rebuild_flg, 0);
}

// A version 1.0 package whose blocks are out of order: a question of a
// problem written in the worksheet stands behind another problem's
// answers. It opens converted and repaired, with both notices, and the view
// learns the opened style and the settings its document was made with.
TEST(PackageOpen, VersionOnePointZeroWithABrokenBlockOrder) {
    open_env e;
    package_worksheet w(e.root, "0001");
    const std::string answers = "<frame type=\"kotae\" mondai-id=\"90000001\" show=\"1\">\r\n<p>答</p>\r\n</frame>\r\n"
                                "<frame type=\"kaito\" mondai-id=\"90000001\" show=\"1\">\r\n<p>解</p>\r\n</frame>\r\n";
    const std::string document = "<fctext>\r\n<frame type=\"ptheader\"><p>題</p></frame>\r\n" + frame("90000001", "a") +
                                 answers + frame("90000002", "b") + "</fctext>\r\n";
    auto entries = old_package("VNXS:1.000", document, {"00000000,90000001,1", "00000000,90000002,1"});
    int writes = 0;
    w.settings.write = [&] { ++writes; };
    ASSERT_EQ(w.doc.Open(write_package(e.dir.root / "v10.vnus", entries)), 1) << w.shown.back();
    // The book category of the file is installed: the settings are written.
    EXPECT_EQ(writes, 1);
    ASSERT_GE(w.shown.size(), 2u);
    EXPECT_EQ(w.shown.front(), message_text(95));
    EXPECT_NE(std::find(w.shown.begin(), w.shown.end(), std::string(message_text(439))), w.shown.end());
    const std::string& text = *w.doc.m_xmlText;
    const std::size_t b = text.find("<p>b</p>"), answer = text.find("<p>答</p>");
    ASSERT_NE(b, std::string::npos) << text;
    ASSERT_NE(answer, std::string::npos);
    EXPECT_LT(b, answer) << text;
    EXPECT_EQ(w.doc.m_saveTextVersion, 1000);
    EXPECT_EQ(w.view.style_loaded, 1);
    EXPECT_EQ(w.view.style_changed, 1);
    EXPECT_EQ(w.view.loaded_document, 1);
    EXPECT_EQ(w.view.prev_order, MONDAIONLY);
    EXPECT_EQ(w.view.order, MONDAIONLY);
}

TEST(PackageOpen, HostilePackagesAreRefusedAndTheWorksheetStays) {
    open_env e;
    const std::string document = "<fctext>\r\n" + frame("90000001", "a") + "</fctext>\r\n";
    const auto good = old_package("VNXS:2.100", document, {"00000000,90000001,1"});
    struct hostile {
        const char* name;
        std::vector<std::pair<std::string, std::string>> extra;
        std::string link = {};
        bool drop_document = false;
    };
    const std::vector<hostile> cases = {
        {"parent", {{"vnxml/../../escaped.txt", "x"}}},
        {"absolute", {{"/tmp/escaped.txt", "x"}}},
        {"outside the top folder", {{"other/escaped.txt", "x"}}},
        {"backslashes", {{"vnxml\\..\\..\\escaped.txt", "x"}}},
        {"drive", {{"vnxml/C:escaped.txt", "x"}}},
        {"empty segment", {{"vnxml//escaped.txt", "x"}}},
        {"control character", {{"vnxml/a\x01.txt", "x"}}},
        {"a link", {}, "vnxml/link", false},
        {"twice", {{"vnxml/other.vnus", "again"}}},
        {"unreadable document", {}, "", true},
        // The package's only copy of the document (a damaged master with a
        // sound second copy opens from the second).
        {"document holding a zero byte", {{"vnxml/vnxmlmaster.vnus", scrambled("<fctext>") + std::string(1, '\0')}}, "",
         true},
    };
    for (const hostile& c : cases) {
        package_worksheet w(e.root, "0001");
        int writes = 0;
        w.settings.write = [&] { ++writes; };
        w.doc.SetXmlText("<fctext>前</fctext>");
        w.prints.count = 1;
        w.prints.records[0].print_id = 7;
        auto entries = good;
        if (c.drop_document) entries.pop_back();
        entries.insert(entries.end(), c.extra.begin(), c.extra.end());
        const fs::path package = write_package(e.dir.root / "hostile.vnus", entries, c.link);
        EXPECT_EQ(w.doc.Open(package), 0) << c.name;
        EXPECT_EQ(writes, 0) << c.name;
        EXPECT_EQ(w.shown, std::vector<std::string>{std::string(kSaveTextUnreadable)}) << c.name;
        EXPECT_EQ(*w.doc.m_xmlText, "<fctext>前</fctext>") << c.name;
        EXPECT_EQ(w.prints.count, 1) << c.name;
        EXPECT_EQ(w.prints.records[0].print_id, 7) << c.name;
        EXPECT_FALSE(w.doc.m_packageFile.is_open()) << c.name;
        EXPECT_FALSE(fs::exists(e.dir.root / "escaped.txt")) << c.name;
        EXPECT_FALSE(fs::exists("/tmp/escaped.txt")) << c.name;
        for (const fs::directory_entry& d : fs::directory_iterator(w.doc.env.package.data_folder))
            EXPECT_FALSE(d.is_directory()) << c.name << " " << d.path();
    }
}

}  // namespace
