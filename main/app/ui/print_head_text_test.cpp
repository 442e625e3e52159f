// The print head as the teacher types into it in the main window (QTest,
// offscreen, problems of the sample book issued into print editing): the
// words she types with a space between them stay so when the head is
// collected again (print settings and back, the answer sheet, the worksheet
// saved and opened again), and a right click inside an empty head opens the
// head's menu with the caret in that head.
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/navi_space.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/search/ui/quest_main_window.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/view/ui/dummy_view.h"

namespace fs = std::filesystem;

namespace {

struct PrintHeadText : issued_window_test {
    PrintHeadText() : issued_window_test("print_head_text_") {}
    void SetUp() override {
        start_issued();
        if (HasFatalFailure()) return;
        frame().resize(1200, 900);
        frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        QApplication::setActiveWindow(&frame());
        // Print editing entered by its mode button, as the teacher enters it.
        mode(CMD_MODE_PROBLEM_SELECTION);
        mode(CMD_MODE_PRINT_EDIT);
        ASSERT_EQ(view().work_mode, WORK_MODE_PRINT_EDIT);
    }
    void TearDown() override {
        FileDialogHooks() = {};
        issued_window_test::TearDown();
        ended.reset();
    }
    // The program ended and started again for the same user.
    std::unique_ptr<started> ended;
    void restart() {
        s->app.ExitInstance();
        ended = std::move(s);
        s = std::make_unique<started>(kProgramFolder);
        s->user.set("VNdb", (ended->user.root() / ".local" / "share").string());
        set_program_folder(kProgramFolder);
        set_sql_settings({});
        ASSERT_EQ(s->app.InitInstance(), 1) << testing::PrintToString(s->rec.numbers());
        qobject_cast<CSearchMain*>(frame().search_window())->Start();
    }
    fcmini_ctx& ctx() { return frame().context(); }
    void mode(int id) {
        frame().commands().execute(id);
        view().repaint();
        QCoreApplication::processEvents();
    }
    std::string text() {
        if (frame().edit().host().sync) frame().edit().host().sync();
        return view().document_text().value_or(std::string());
    }
    // The first print head's frame segment; -1 for none.
    int head_segment() {
        for (int i = 0; i < ctx().seg_count; ++i) {
            const fseg& g = ctx().segs[std::size_t(i)];
            if (fseg_base_kind(g.kind) == FSEG_FRAME && g.frame.frame_type == FRAME_PTHEADER) return i;
        }
        return -1;
    }
    // The first print head's frame as the shown document holds it.
    std::string head_text() {
        const std::string t = text();
        const std::size_t at = t.find("type=\"ptheader\"");
        return at == std::string::npos ? std::string() : t.substr(at, t.find("</frame>", at) - at);
    }
    // The head's text alone, its marks left out.
    std::string head_words() {
        const std::string h = head_text();
        std::string out;
        bool in_tag = true;  // the frame's own start tag comes first
        for (char c : h) {
            if (c == '<') in_tag = true;
            else if (c == '>') in_tag = false;
            else if (!in_tag) out += c;
        }
        return out;
    }
    // The caret into the head's first line, then the words typed at the
    // keyboard as an input method commits them, a space key between.
    void type_into_head(const std::vector<QString>& words) {
        const int head = head_segment();
        ASSERT_GE(head, 0);
        caret_place(ctx().caret_rec, ctx(), head + 1, 1);
        ctx().anchor_rec = caret_pos{};
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i > 0) QTest::keyClick(&view(), Qt::Key_Space);
            QTest::sendKeyEvent(QTest::Click, &view(), Qt::Key_unknown, words[i], Qt::NoModifier);
            view().FlushTypedText();
            view().repaint();
        }
    }
    // The view's menu open after a right click at a client point, closed.
    std::string right_click_menu(QPoint at, int& caret_frame_type) {
        QTest::mouseClick(&view(), Qt::RightButton, {}, at);
        QCoreApplication::processEvents();
        std::string name;
        for (QMenu* m : view().findChildren<QMenu*>()) {
            if (!m->isVisible()) continue;
            name = m->objectName().toStdString();
            for (QAction* a : m->actions())
                if (a->data().toInt() != 0) enabled[a->data().toInt()] = a->isEnabled();
            m->close();
        }
        QCoreApplication::processEvents();
        const int f = frame_at_or_before(ctx(), ctx().caret_rec.seg);
        caret_frame_type = f > 0 ? ctx().segs[std::size_t(f)].frame.frame_type : 0;
        return name;
    }
    std::map<int, bool> enabled;
};

}  // namespace

// 第1回 確認テスト typed into the head keeps its space in the print head after
// print settings, in the answer sheet's head, and in the worksheet saved and
// opened again.
TEST_F(PrintHeadText, ASpaceBetweenTheWordsOfTheHeadStays) {
    type_into_head({QStringLiteral("第1回"), QStringLiteral("確認テスト")});
    ASSERT_EQ(head_words(), "第1回 確認テスト") << head_text();
    mode(CMD_MODE_PRINT_SETTINGS);
    mode(CMD_MODE_PRINT_EDIT);
    ASSERT_EQ(view().work_mode, WORK_MODE_PRINT_EDIT);
    EXPECT_EQ(head_words(), "第1回 確認テスト") << head_text();
    mode(CMD_MODE_ANSWER_SHEET);
    ASSERT_EQ(view().shown_kind(), 3);
    EXPECT_EQ(head_words(), "第1回 確認テスト") << head_text();
    mode(CMD_MODE_PRINT_EDIT);
    EXPECT_EQ(head_words(), "第1回 確認テスト") << head_text();
    const fs::path saved = out.root / "kakunin.vnus";
    FileDialogHooks().save_file = [&](const std::string&, const std::string&) { return saved.string(); };
    ASSERT_EQ(frame().files().SaveWorksheetAs(), 1);
    restart();
    ASSERT_TRUE(frame().files().OpenWorksheet(saved));
    view().repaint();
    EXPECT_EQ(head_words(), "第1回 確認テスト") << head_text();
}

// A right click inside the empty head, in print editing and in answer-sheet
// editing, opens the head's menu (542) with the items the mode allows and
// puts the caret into the head; on the words of a head the text menu stays.
TEST_F(PrintHeadText, ARightClickInsideAnEmptyHeadOpensTheHeadMenu) {
    struct step {
        int mode;
        bool sheet_items;  // プリント区切りを解除する, プリントのプロパティ
    };
    for (const step& c : {step{CMD_MODE_PRINT_EDIT, true}, step{CMD_MODE_ANSWER_SHEET, false}}) {
        SCOPED_TRACE(c.mode);
        mode(c.mode);
        const int head = head_segment();
        ASSERT_GE(head, 0);
        // Away from the head: the caret in the first problem.
        caret_place(ctx().caret_rec, ctx(), ctx().seg_count - 2, 1);
        int caret_type = 0;
        enabled.clear();
        EXPECT_EQ(right_click_menu(view_centre_of(view(), ctx().segs[std::size_t(head)]), caret_type), "542");
        EXPECT_EQ(caret_type, FRAME_PTHEADER);
        EXPECT_TRUE(enabled[CMD_PRINT_HEAD_TEMPLATE]);
        EXPECT_TRUE(enabled[CMD_DUPLICATE_SHEET_HEAD]);
        EXPECT_EQ(enabled[33192], c.sheet_items);
        EXPECT_EQ(enabled[33189], c.sheet_items);
    }
    // The words of the head and of a problem: the text menu (267), the
    // caret moved onto the word.
    mode(CMD_MODE_PRINT_EDIT);
    type_into_head({QStringLiteral("TEST")});
    int in_head = -1, in_problem = -1, type = 0;
    for (int i = head_segment(); i < ctx().seg_count && in_problem < 0; ++i) {
        const fseg& g = ctx().segs[std::size_t(i)];
        if (g.kind == FSEG_FRAME) type = g.frame.frame_type;
        if (g.kind != FSEG_CHAR || g.run_flag != 0) continue;
        if (type == FRAME_PTHEADER && g.chr.codes[0] == u'E') in_head = i;
        if (type == FRAME_MONDAI && g.chr.codes[0] > 0x3000 && g.chr.codes[0] != kParaEndMark) in_problem = i;
    }
    ASSERT_GT(in_head, 0);
    ASSERT_GT(in_problem, 0);
    for (int word : {in_head, in_problem}) {
        int caret_type = 0;
        EXPECT_EQ(right_click_menu(view_centre_of(view(), ctx().segs[std::size_t(word)]), caret_type), "267") << word;
        EXPECT_LE(std::abs(ctx().caret_rec.seg - word), 1) << word;
    }
}
