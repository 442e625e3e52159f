// Registering an edited own problem again: the problem file written from the
// edited frames (breaks joined, object ids without the problem's prefix),
// the parts folder rebuilt from the view's working copy with exactly the
// parts the frames name, the row rewritten only when the sub-question count
// changed, and every failure after the backup leaving the parts folder and
// the file as they were.
#include "main/mydb/quest_update.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "main/app/message_box.h"
#include "main/mydb/mydb_test_support.h"
#include "main/mydb/quest_files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kId = "80100001";

struct frame_def {
    std::string type, body;
};

// A data root holding problem 80100001 (stored parts frm001.* and a stale
// picture), the view's working copy of its parts, and the worksheet the
// edit shows, built by section as the builder builds it.
struct updating {
    // A data root of each test's own: the tests run side by side.
    own_data_root r{std::string("update_") + testing::UnitTest::GetInstance()->current_test_info()->name()};
    recording_answerer rec;
    mondai_array problems;
    tagFcminiMydbQuestInfo record;
    std::vector<frame_def> frames;
    int builds = 0;
    fs::path working = r.work / "80000000" / "Parts" / (std::string(kId) + "_D");

    updating() {
        r.store_problem(kId, "自作", {"10101000"}, 100, 0);
        std::ofstream(stored() / "old.emf") << "stale";
        fs::create_directories(working);
        for (const char* ext : {".emf", ".zqe", ".txt"}) std::ofstream(working / (std::string("frm001") + ext)) << "edited";
        Mondai m;
        m.id = kId;
        m.folder_name = m.book_folder = "80000000";
        problems.entries.push_back(m);
        problems.count = 1;
        record.QuestID = kId;
        record.QuestTitle = "自作";
        record.LevelCode = "1";
        record.RegistrationVer = "VARNO 2.1.1";
        record.KindCode = 100;
        record.SubjectCode = 100;
        record.MydbKeyID[0] = "10101000";
        frames = {{"mondai", "<p a=\"1\">問題文<mobj id=\"80100001_frm001\" /></p><pgbreak /><p b=\"1\">続き</p>"},
                  {"kotae", "<p a=\"1\">答え</p>"},
                  {"kaito", "<p a=\"1\">解説</p>"}};
        exec_sql(r.db.get(), "UPDATE MydbQuest SET RegistrationVer = 'untouched';");
    }
    fs::path stored() const { return own_parts_folder(r.root, kId); }
    quest_update_env env() {
        quest_update_env e;
        e.save.data_root = r.root;
        e.save.work = r.work;
        e.save.problems = &problems;
        e.save.build = [this](const output_settings& o, std::string& doc, std::string&) {
            ++builds;
            doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n";
            int no = 1;
            for (const frame_def& f : frames) {
                const bool shown = (f.type == "mondai" && o.show_mondai) || (f.type == "kotae" && o.show_kotae) ||
                                   (f.type == "kaito" && o.show_kaisetsu);
                if (shown)
                    doc += "<frame id=\"f" + std::to_string(no++) + "\" type=\"" + f.type + "\" mondai-id=\"" + kId +
                           "\">" + f.body + "</frame>\r\n";
            }
            doc += "</fctext>\r\n";
            return 0;
        };
        e.order = 3;
        e.problem_parts_folder = [this](std::string_view) { return working; };
        return e;
    }
    int run() {
        quest_sheet sheet;
        return UpdateEditedQuest(sheet, env(), record, &problems);
    }
    std::string file_text() {
        std::string text;
        EXPECT_EQ(read_scrambled_text(own_problem_file(r.root, kId), text), 0);
        return text;
    }
    std::string row(const std::string& column) {
        const auto v = r.rows("SELECT " + column + " FROM MydbQuest WHERE QuestID = '80100001';");
        return v.empty() ? "" : v[0];
    }
};

}  // namespace

TEST(MydbUpdate, TheEditedProblemIsWrittenAgain) {
    updating u;
    ASSERT_EQ(u.run(), 0);
    EXPECT_EQ(u.rec.numbers(), std::vector<int>{415}) << "the break is told once";
    const std::string text = u.file_text();
    // The paragraphs around the break are one, the object without prefix.
    EXPECT_EQ(text.find("pgbreak"), std::string::npos) << text;
    EXPECT_NE(text.find("<mobj id=\"frm001\" />続き"), std::string::npos) << text;
    EXPECT_NE(text.find("答え"), std::string::npos);
    EXPECT_NE(text.find("解説"), std::string::npos);
    scratch_folder dir("mydb_update_lint");
    const fs::path plain = dir.write("q.xml", text);
    EXPECT_EQ(std::system(("xmllint --noout " + plain.string()).c_str()), 0);
    // Exactly the parts the frames name, from the working copy.
    EXPECT_EQ(tree_listing(u.stored()),
              (std::vector<std::string>{"frm001.emf=edited", "frm001.txt=edited", "frm001.zqe=edited"}));
    EXPECT_FALSE(fs::exists(parts_backup_folder(u.r.work, kId)));
    // The count did not change: the row is left alone.
    EXPECT_EQ(u.row("RegistrationVer"), "untouched");
    EXPECT_EQ(u.record.MinorQuestNum, 0);
}

TEST(MydbUpdate, ACountThatChangedRewritesTheRowAndTheEntry) {
    updating u;
    // Two sub-questions beside the large problem's own frame.
    u.frames.push_back({"mondai", "<p a=\"1\">小問1</p>"});
    u.frames.push_back({"mondai", "<p a=\"1\">小問2</p>"});
    ASSERT_EQ(u.run(), 0);
    EXPECT_EQ(u.record.MinorQuestNum, 2);
    EXPECT_EQ(u.row("MinorQuestNum"), "2");
    EXPECT_EQ(u.row("RegistrationVer"), "VARNO 2.1.1");
    EXPECT_EQ(u.problems.entries[0].mydb.MinorQuestNum, 2);
}

TEST(MydbUpdate, FailuresLeaveThePartsAndTheFileAsTheyWere) {
    struct {
        const char* name;
        std::function<void(updating&)> spoil;
    } cases[] = {
        {"a part the frames name is missing from the working copy",
         [](updating& u) { fs::remove(u.working / "frm001.zqe"); }},
        {"a problem file text over 500,000 bytes",
         [](updating& u) { u.frames[1].body = "<p a=\"1\">" + std::string(500001, 'x') + "</p>"; }},
        {"the problem file cannot be written",
         [](updating& u) {
             const fs::path file = own_problem_file(u.r.root, kId);
             fs::remove(file);
             fs::create_directories(file / "in the way");
         }},
        {"the row cannot be rewritten",
         [](updating& u) {
             u.frames.push_back({"mondai", "<p a=\"1\">小問1</p>"});
             exec_sql(u.r.db.get(), "CREATE TRIGGER no_update BEFORE UPDATE ON MydbQuest "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
         }},
    };
    for (const auto& c : cases) {
        updating u;
        c.spoil(u);
        const fs::path folder = own_problem_folder(u.r.root, kId);
        const std::vector<std::string> before = tree_listing(folder);
        EXPECT_EQ(u.run(), -1) << c.name;
        EXPECT_EQ(tree_listing(folder), before) << c.name;
        EXPECT_EQ(u.record.MinorQuestNum, 0) << c.name;
        EXPECT_EQ(u.row("MinorQuestNum"), "0") << c.name;
        EXPECT_FALSE(fs::exists(parts_backup_folder(u.r.work, kId))) << c.name;
    }
}

TEST(MydbUpdate, IdsThatMayNotNameAFolderTouchNothing) {
    for (const char* id : {"", "../x", "80100001/../..", "9010000a", "90100001", "801000011"}) {
        updating u;
        u.record.QuestID = id;
        const std::vector<std::string> before = tree_listing(u.r.root / "UserCreate");
        EXPECT_EQ(u.run(), -1) << id;
        EXPECT_EQ(u.builds, 0) << id;
        EXPECT_EQ(tree_listing(u.r.root / "UserCreate"), before) << id;
    }
}
