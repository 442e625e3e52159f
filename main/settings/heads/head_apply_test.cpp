/*
 * Checks the head code from its text functions up to whole edits. The first two tests need just
 * strings and a scratch folder; the others use head_sheet, which joins a composed worksheet to a
 * scratch data root and process folder and answers the question itself. Each edit starts by
 * putting the caret in a head or a problem, and is then judged by the worksheet text, the undo
 * count, the messages shown and the files in the head folder.
 */
#include "main/settings/heads/head_apply.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "main/commands/commands_test_support.h"
#include "main/database/database_test_support.h"
#include "main/compose/frame_types.h"
#include "main/settings/heads/head_parts.h"
#include "main/text/messages.h"
#include "platform/files/files_test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t npos = std::string::npos;

// A file that cannot be opened reads as an empty string, so comparing with the expected content
// also shows that it exists.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first character segment of the worksheet's head of the frame kind.
int head_segment(command_sheet& s, int32_t kind) {
    const fcmini_ctx& ctx = s.ctx();
    for (int i = 0; i < ctx.seg_count; ++i) {
        const fseg& g = ctx.segs[std::size_t(i)];
        if (g.kind == FSEG_CHAR && HeadFrameKind(ctx, g.owner_frame) == kind) return i;
    }
    // No such head on the worksheet; caret_in_title turns this into a test failure.
    return -1;
}

// Must stay where it was built: env points into s, and confirm holds the struct's own address. A
// test sets yes before the call and reads asked afterwards to see whether the question came.
struct head_sheet {
    command_sheet s;
    scratch_folder dir;
    head_apply_env env;
    int asked = 0;
    bool yes = true;
    explicit head_sheet(const char* name) : dir(name) {
        env.commands = &s.commands;
        env.ctx = &s.ctx();
        env.data_root = dir.root / "root";
        // The composer reads head parts from the work root's process folder.
        s.ctx().temp_root = (dir.root / "Temp").string();
        // The folder is named by the process id padded to four digits, so 57 gives "0057"; it has
        // to lie under the temp_root set above for the composer to find the copied parts.
        char pid[16];
        std::snprintf(pid, sizeof pid, "%04d", int(getpid()));
        env.process_folder = dir.root / "Temp" / pid;
        // Print 3 shows up as "003" in folder names and as "92100003" in the owner ids of a title.
        env.print_id = 3;
        env.confirm = [this] {
            ++asked;
            return yes;
        };
    }
    // The title is searched anew on each call, since an edit can shift the segment numbers.
    // ASSERT_GE leaves just this helper, not the test that called it.
    void caret_in_title() {
        const int at = head_segment(s, FRAME_PTHEADER);
        ASSERT_GE(at, 0) << s.text();
        s.caret(at, 1);
    }
    fs::path quest_head() const { return env.process_folder / "Printhead" / "003" / "QuestHead"; }
    fs::path template_parts(const char* id) const {
        return env.data_root / "UserCreate" / "PrintheadTemplate" / id / "Parts";
    }
};

}  // namespace

TEST(HeadApply, TemplateMarkupTakesTheHeadsTypeAndOwner) {
    // The first case has two spaces in its result: the old type is erased between its two spaces
    // and the new one is inserted behind the tag name with a space of its own. It also shows that
    // the owner found in the formula is renamed in the figure too. The second shows the body's
    // "zenkaito" changing along with the type.
    const struct {
        const char* head;
        bool onto_answer;
        const char* expected;
    } cases[] = {
        {"<frame type=\"ptheader\" multicol=\"true\"><p><mobj id=\"92100001_frm001\" /><dobj id=\"92100001_frm002\" "
         "/></p></frame>",
         true,
         "<frame type=\"zenkaito\"  multicol=\"true\"><p><mobj id=\"92200003_frm001\" /><dobj "
         "id=\"92200003_frm002\" /></p></frame>"},
        {"<frame type=\"zenkaito\"><p>zenkaito<dobj id=\"92200007_frm001\" /></p></frame>", false,
         "<frame type=\"ptheader\"><p>ptheader<dobj id=\"92100003_frm001\" /></p></frame>"},
        {"<frame type=\"zenkaito\"><p>答</p></frame>", true, "<frame type=\"zenkaito\"><p>答</p></frame>"},
        // An owner id that is not of the part-id form is not renamed.
        {"<frame type=\"ptheader\"><p><mobj id=\"9x_frm001\" /></p></frame>", false,
         "<frame type=\"ptheader\"><p><mobj id=\"9x_frm001\" /></p></frame>"},
        {"", false, "<p text-align=\"left\"><font size=\"12pt\" /></p>\r\n"},
    };
    // The 3 is the print id, which gives the owners 92100003 for a title and 92200003 for an
    // all-answers heading.
    for (const auto& c : cases)
        EXPECT_EQ(RewriteTemplateHead(c.head, c.onto_answer, 3), c.expected) << c.head;
}

// The template's parts go into the head folder under names its files do not
// have: the old head's frm001 and pic.png stay as they were, the new text
// names the copies.
TEST(HeadApply, PartsCopiedUnderFreeNames) {
    scratch_folder dir("head_apply_parts");
    const fs::path parts = dir.root / "Parts", head = dir.root / "QuestHead";
    // The formula frm001 has three files and the figure frm002 just one, so the copying also has
    // to pass over files that are not there.
    for (const char* f : {"frm001.emf", "frm001.zqe", "frm001.txt", "frm002.zqd", "pic.png"})
        dir.write(fs::path("Parts") / f, std::string("new ") + f);
    // The old head holds frm001 and pic.png, which forces new names for these two, while frm002 is
    // free and keeps its own.
    for (const char* f : {"frm001.zqe", "frm001.emf", "pic.png"})
        dir.write(fs::path("QuestHead") / f, std::string("old ") + f);
    std::string text =
        "<frame type=\"ptheader\"><p><mobj id=\"92100003_frm001\" /><dobj id=\"92100003_frm002\" />"
        "<figure src=\"pic.png\" /></p></frame>";
    std::vector<fs::path> written;
    ASSERT_TRUE(CopyTemplatePartsToHead(text, parts, head, written));
    // The formula becomes frm003 and not frm002: the folder has no frm002, but the new text names
    // it already.
    EXPECT_EQ(text,
              "<frame type=\"ptheader\"><p><mobj id=\"92100003_frm003\" /><dobj id=\"92100003_frm002\" />"
              "<figure src=\"001_pic.png\" /></p></frame>");
    EXPECT_EQ(read(head / "frm001.zqe"), "old frm001.zqe");
    EXPECT_EQ(read(head / "pic.png"), "old pic.png");
    EXPECT_EQ(read(head / "frm003.zqe"), "new frm001.zqe");
    EXPECT_EQ(read(head / "frm003.emf"), "new frm001.emf");
    EXPECT_EQ(read(head / "frm002.zqd"), "new frm002.zqd");
    EXPECT_EQ(read(head / "001_pic.png"), "new pic.png");
    // Three files of the formula, one of the figure and the image.
    EXPECT_EQ(written.size(), 5u);

    // The name leads out of the parts folder, so the whole head is refused.
    std::string hostile = "<frame><figure src=\"../x.png\" /></frame>";
    EXPECT_FALSE(CopyTemplatePartsToHead(hostile, parts, head, written));
}

// On the worksheet's empty title: no question, the template's paragraph in
// the title, one undo step. On the now filled title M0388 is asked: No
// changes nothing; Yes replaces the head and copies the parts.
TEST(HeadApply, EmptyTitleReplacedFilledOneAsksFirst) {
    head_sheet h("head_apply_title");
    const tagPrinthead tmpl{"10000000", "小テスト",
                            "<frame type=\"ptheader\" multicol=\"true\"><p text-align=\"center\">小テスト見出し</p></frame>",
                            "201503071105"};
    // The title is still empty here, so the first template goes on without the question.
    h.caret_in_title();
    const std::size_t undo = h.s.commands.history().undo_count();
    ASSERT_EQ(ApplyTemplateToHead(h.env, tmpl), HEAD_APPLY_DONE) << h.s.last_shown();
    EXPECT_EQ(h.asked, 0);
    EXPECT_NE(h.s.text().find("小テスト見出し"), npos) << h.s.text();
    // One title frame means that the new one took the place of the old and was not added beside
    // it.
    EXPECT_EQ(count_text(h.s.text(), "type=\"ptheader\""), 1u);
    EXPECT_EQ(h.s.commands.history().undo_count(), undo + 1);

    const tagPrinthead second{"10000001", "二つ目",
                              "<frame type=\"ptheader\"><p>二つ目の見出し<figure src=\"logo.png\" /></p></frame>", ""};
    h.dir.write(fs::path("root/UserCreate/PrintheadTemplate/10000001/Parts/logo.png"), "png");
    h.caret_in_title();
    h.yes = false;
    const std::string before = h.s.text();
    EXPECT_EQ(ApplyTemplateToHead(h.env, second), HEAD_APPLY_DECLINED);
    EXPECT_EQ(h.asked, 1);
    // The answer No comes back before the worksheet text is set and before any part is copied, so
    // both stay.
    EXPECT_EQ(h.s.text(), before);
    EXPECT_FALSE(fs::exists(h.quest_head() / "logo.png"));

    h.yes = true;
    h.caret_in_title();
    ASSERT_EQ(ApplyTemplateToHead(h.env, second), HEAD_APPLY_DONE) << h.s.last_shown();
    EXPECT_NE(h.s.text().find("二つ目の見出し"), npos);
    // The first template's text is gone, which shows a replacement of the whole frame.
    EXPECT_EQ(h.s.text().find("小テスト見出し"), npos);
    EXPECT_TRUE(fs::exists(h.quest_head() / "logo.png"));
}

// A caret in a problem changes nothing; a head the worksheet cannot compose
// gives M0315 with the worksheet, its history and the head folder as before.
TEST(HeadApply, NoHeadOrRefusedCompositionChangesNothing) {
    head_sheet h("head_apply_refused");
    const std::string before = h.s.text();
    const std::size_t undo = h.s.commands.history().undo_count();
    // The block of a problem is neither kind of head, so the call ends as done, without a question
    // and without an edit.
    h.s.caret(h.s.at({u"計算"}), 1);
    EXPECT_EQ(ApplyTemplateToHead(h.env, {"10000000", "", "<frame type=\"ptheader\"><p>x</p></frame>", ""}),
              HEAD_APPLY_DONE);
    EXPECT_EQ(h.s.text(), before);
    EXPECT_EQ(h.asked, 0);

    // A 10 mm column cannot hold a run 30 characters wide.
    const tagPrinthead wide{"10000002", "",
                            "<frame type=\"ptheader\"><table frame=\"all\"><tgroup cols=\"1\"><colspec colnum=\"1\" "
                            "colwidth=\"28.35pt\" /><tbody><row><entry><jidori width=\"30.0em\">甲<mobj "
                            "id=\"92100001_frm001\" /></jidori></entry></row></tbody></tgroup></table></frame>",
                            ""};
    // The formula's file is copied before the composition fails; this gives the removal something
    // to take away.
    h.dir.write(fs::path("root/UserCreate/PrintheadTemplate/10000002/Parts/frm001.zqe"), "zqe");
    h.caret_in_title();
    EXPECT_EQ(ApplyTemplateToHead(h.env, wide), HEAD_APPLY_FAILED);
    EXPECT_EQ(h.s.last_shown(), message_text(315));
    EXPECT_EQ(h.s.text(), before);
    // A refused edit must not leave an undo step behind.
    EXPECT_EQ(h.s.commands.history().undo_count(), undo);
    EXPECT_FALSE(fs::exists(h.quest_head() / "frm001.zqe")) << "the copied part is taken away again";
}

// テンプレートを保存する on a title holding a formula: row 10000000, the
// formula's files in the template's Parts, the picture asked for in its
// folder; at 100 templates M0389 with "100" and nothing stored.
TEST(HeadSave, TitleWithAFormulaBecomesRow10000000) {
    head_sheet h("head_save_title");
    use_built_catalogue();
    const fs::path data = h.env.data_root / "Data";
    fs::create_directories(data);
    {
        sql_db db;
        make_schema_database(db, data, kSystemDatabase);
        // A row that is there beforehand: the saved head has to come second in the list and get
        // the id 10000000.
        exec_sql(db.get(), "INSERT INTO PrintHead VALUES ('00000001', '確認テスト', '<frame type=\"ptheader\"></frame>', '')");
    }
    // The formula's files start in the first template's Parts. Applying it brings them to the
    // print's head folder, from where saving takes them into the new template.
    for (const char* f : {"frm001.emf", "frm001.zqe", "frm001.txt"})
        h.dir.write(fs::path("root/UserCreate/PrintheadTemplate/00000001/Parts") / f, f);
    h.caret_in_title();
    ASSERT_EQ(ApplyTemplateToHead(h.env, {"00000001", "", "<frame type=\"ptheader\"><p>題<mobj id=\"92100001_frm001\" fw=\"3000\" fh=\"1500\" "
                                                          "/></p></frame>", ""}),
              HEAD_APPLY_DONE)
        << h.s.last_shown();
    // The owner 92100001 of the template has become that of print 3; the saved template keeps this
    // id, as checked further down.
    ASSERT_NE(h.s.text().find("92100003_frm001"), npos) << h.s.text();

    head_save_env save;
    save.commands = &h.s.commands;
    save.ctx = &h.s.ctx();
    save.data_root = h.env.data_root;
    save.process_folder = h.env.process_folder;
    save.print_id = 3;
    // A tm counts years from 1900 and months from 0, so the month 2 is March.
    save.now.tm_year = 115;
    save.now.tm_mon = 2;
    save.now.tm_mday = 7;
    std::vector<fs::path> pictures;
    // Only notes the path asked for; no picture is written.
    save.save_preview = [&](const fs::path& p, int32_t) { pictures.push_back(p); };
    std::vector<std::pair<int, std::vector<std::string>>> shown;
    save.show_message = [&](int n, const std::vector<std::string>& f) { shown.emplace_back(n, f); };
    h.caret_in_title();
    std::string id;
    ASSERT_EQ(SaveHeadAsTemplate(save, id), 1);
    EXPECT_EQ(id, "10000000");
    std::vector<tagPrinthead> list;
    std::string msg;
    ASSERT_EQ(LoadPrintHeadTemplates(data, list, msg), 2);
    EXPECT_NE(list[1].head.find("<mobj id=\"92100003_frm001\""), npos) << list[1].head;
    // rfind with position 0 looks just at the start: the stored markup begins with the frame
    // itself, with nothing of the worksheet before it.
    EXPECT_EQ(list[1].head.rfind("<frame ", 0), 0u);
    const fs::path folder = h.env.data_root / "UserCreate/PrintheadTemplate/10000000";
    for (const char* f : {"frm001.emf", "frm001.zqe", "frm001.txt"})
        EXPECT_TRUE(fs::exists(folder / "Parts" / f)) << f;
    EXPECT_EQ(pictures, std::vector<fs::path>{folder / "10000000.bmp"});

    {
        sql_db db;
        ASSERT_EQ(OpenDatabase(db, data, kSystemDatabase), SQLITE_OK);
        // The loop adds 98 rows to the two that are there, which gives exactly 100, the first
        // count that is refused.
        for (int i = 2; i <= 99; ++i)
            exec_sql(db.get(), "INSERT INTO PrintHead VALUES ('" + std::to_string(20000000 + i) + "', 'n', '', '')");
    }
    id.clear();
    EXPECT_EQ(SaveHeadAsTemplate(save, id), 0);
    // One message in all, so the successful save before it showed none.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, 389);
    EXPECT_EQ(shown[0].second, std::vector<std::string>{"100"});
    int count = 0;
    CountPrintHeadTemplates(data, count);
    EXPECT_EQ(count, 100);
}
