// The formatting bars in the main window (QTest, offscreen) on the edit
// engine's two-problem builder worksheet shown in the view.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/format/format_bars.h"
#include "main/format/ui/format_wiring.h"
#include "main/format/ui/char_justify_dlg.h"
#include "main/format/ui/text_border_dialog.h"
#include "main/format/ui/bulk_trans_dlg.h"
#include "main/format/ui/enc_property_dlg.h"
#include "main/app/ui/common/owner_drawn.h"
#include <QLineEdit>
#include "main/app/ui/common/num_controls.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include "main/format/ui/tool_bar_edit.h"
#include "tests/support/edit_problems.h"
#include "tests/support/worksheet_sheet.h"

namespace {

struct bar_sheet {
    started s;
    sheet built;
    bar_sheet() {
        EXPECT_EQ(s.app.InitInstance(), 1);
        built.style.src_book = 1;
        built.style.src_page = 1;
        set_problem_text(built.add("00000001"), edit_problem_one());
        set_problem_text(built.add("00000002"), edit_problem_two());
        EXPECT_EQ(built.build(), 0) << built.msg;
        EXPECT_EQ(view().StoreDocument(built.out), 0) << view().compose_message;
        // The stored worksheet is the one shown: the rebuild the start-up
        // left for the first paint would build the fixture's empty problem
        // list over it as soon as a dialog lets the window paint.
        view().m_bRebuildNeeded = 0;
        view().RefreshView();
        view().m_bEditEnabled = 1;
        // The bars' idle refresh after editing came on.
        frame().update_command_states();
        QApplication::setActiveWindow(&frame());
    }
    CMainFrame& frame() { return s.frame(); }
    DummyView& view() { return s.view(); }
    fcmini_ctx& ctx() { return frame().context(); }
    const std::string& text() { return *view().document_text(); }
    // The segments of the first run of characters (other segments, such as
    // line starts, may stand between them); empty when none.
    std::vector<int> find_run(std::u16string_view what) {
        std::u16string chars;
        std::vector<int> at;
        for (int i = 0; i < ctx().seg_count; ++i) {
            const fseg& g = ctx().segs[std::size_t(i)];
            if (g.kind != FSEG_CHAR) continue;
            chars.push_back(char16_t(g.chr.codes[0]));
            at.push_back(i);
        }
        const std::size_t k = chars.find(what);
        if (k == std::u16string::npos) return {};
        return std::vector<int>(at.begin() + std::ptrdiff_t(k), at.begin() + std::ptrdiff_t(k + what.size()));
    }
    int find(std::u16string_view what) {
        const std::vector<int> run = find_run(what);
        return run.empty() ? -1 : run.front();
    }
    void select(std::u16string_view word) {
        const std::vector<int> run = find_run(word);
        ASSERT_FALSE(run.empty());
        caret_place(ctx().anchor_rec, ctx(), run.front(), 1);
        caret_place(ctx().caret_rec, ctx(), run.back(), 2);
    }
};

}  // namespace

TEST(FormatWiring, BoldAndCentreFromTheBars) {
    bar_sheet w;
    CToolBarEdit* chars = w.frame().character_bar();
    CLockBar* para = w.frame().paragraph_bar();
    ASSERT_NE(chars, nullptr);
    ASSERT_NE(para, nullptr);
    const std::string before = w.text();

    w.select(u"問題文");
    chars->button(CMD_FORMAT_BOLD)->trigger();
    EXPECT_TRUE(chars->button(CMD_FORMAT_BOLD)->isChecked());
    EXPECT_NE(w.text().find("<bold-s />問題文<bold-e />"), std::string::npos) << w.text();
    EXPECT_GT(w.ctx().segs[std::size_t(w.find(u"問題文"))].chr.bold, 0);
    EXPECT_TRUE(w.frame().edit().commands().CanUndo());

    w.select(u"二つ目");
    para->button(CMD_ALIGN_CENTRE)->trigger();
    EXPECT_TRUE(para->button(CMD_ALIGN_CENTRE)->isChecked());
    EXPECT_NE(w.text().find("<p id=\"6-0\" text-align=\"center\"><caret />二つ目"), std::string::npos)
        << w.text();
    // The indent steps wait while the paragraph is centred.
    EXPECT_FALSE(w.frame().commands().query(CMD_INDENT_INCREASE).enabled);
    w.select(u"二つ目");
    para->button(CMD_ALIGN_CENTRE)->trigger();
    EXPECT_FALSE(para->button(CMD_ALIGN_CENTRE)->isChecked());
    EXPECT_NE(w.text().find("<p id=\"6-0\" text-align=\"\"><caret />二つ目"), std::string::npos) << w.text();

    // The size list: 10.5 recorded as 10.5 and composed.
    w.select(u"問題文");
    QComboBox* sizes = chars->size_list();
    sizes->setCurrentIndex(5);
    emit sizes->activated(5);
    EXPECT_FLOAT_EQ(w.frame().format().format().size, 10.5f);
    EXPECT_EQ(w.ctx().segs[std::size_t(w.find(u"問題文"))].chr.font_size, 1050);
    EXPECT_NE(w.text(), before);
}

TEST(FormatWiring, NothingWhileEditingIsOff) {
    bar_sheet w;
    w.view().m_bEditEnabled = 0;
    const std::string before = w.text();
    w.select(u"問題文");
    w.frame().character_bar()->button(CMD_FORMAT_BOLD)->trigger();
    EXPECT_EQ(w.text(), before);
    EXPECT_FALSE(w.frame().character_bar()->button(CMD_FORMAT_BOLD)->isChecked());
}

// In print edit the bars follow the caret: bold and a dotted underline
// show checked with the dotted entry chosen; bold pressed with the caret
// alone changes no text and leaves the typing format bold for what is
// typed next.
TEST(FormatWiring, BarsFollowTheCaretAndBoldWaitsForTyping) {
    bar_sheet w;
    w.view().work_mode = WORK_MODE_PRINT_EDIT;
    CToolBarEdit* chars = w.frame().character_bar();
    w.select(u"問題文");
    chars->ChooseUnderline(2);
    chars->button(CMD_FORMAT_BOLD)->trigger();
    w.select(u"問題文");
    chars->button(CMD_FORMAT_UNDERLINE)->trigger();
    ASSERT_NE(w.text().find("<bold-s />"), std::string::npos);
    ASSERT_NE(w.text().find("dotted"), std::string::npos) << w.text();
    caret_place(w.ctx().caret_rec, w.ctx(), w.find_run(u"問題文").back(), 2);
    w.ctx().anchor_rec = caret_pos();
    chars->ChooseUnderline(0);
    chars->button(CMD_FORMAT_BOLD)->setChecked(false);
    w.frame().format().SyncFormatToolbar();
    EXPECT_TRUE(chars->button(CMD_FORMAT_BOLD)->isChecked());
    EXPECT_TRUE(chars->button(CMD_FORMAT_UNDERLINE)->isChecked());
    EXPECT_EQ(chars->chosen_underline_kind(), 2);
    EXPECT_TRUE(chars->underline_menu()->actions()[2]->isChecked());
    EXPECT_EQ(w.frame().format().format().underline_kind, 2);

    // The caret alone on plain text: bold goes on for typing only.
    caret_place(w.ctx().caret_rec, w.ctx(), w.find(u"二つ目"), 2);
    w.frame().format().SyncFormatToolbar();
    EXPECT_FALSE(chars->button(CMD_FORMAT_BOLD)->isChecked());
    const std::string before = w.text();
    chars->button(CMD_FORMAT_BOLD)->trigger();
    EXPECT_TRUE(chars->button(CMD_FORMAT_BOLD)->isChecked());
    EXPECT_EQ(w.frame().format().format().bold, 1);
    EXPECT_EQ(w.text(), before);
}

// "枠囲みの設定" from the command table: the dialog opens modally with the
// new box's values; a refused value shows its message and changes nothing;
// Enter in a box applies nothing; "適用" wraps the two characters and the
// dialog stays open for a second Apply.
TEST(FormatWiring, BorderDialogAppliesAndStaysOpen) {
    bar_sheet w;
    // The line kinds of the shipped option list.
    ASSERT_EQ(w.frame().format().load_border_kinds(std::filesystem::path(VARNO_BINARY_DIR) / "bin/style/options.lst"), 7);
    w.select(u"問題");
    ASSERT_TRUE(w.frame().commands().query(CMD_FORMAT_BORDER).enabled);
    const std::size_t undo = w.frame().edit().commands().history().undo_count();
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CTextBorderDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        EXPECT_EQ(d->windowTitle(), "枠囲み");
        EXPECT_EQ(d->line_kinds()->currentIndex(), 1);
        EXPECT_EQ(d->top_box()->text(), "1");
        EXPECT_EQ(d->count_box()->text(), "2");
        EXPECT_FALSE(d->fitting_box()->isChecked());
        EXPECT_FALSE(d->count_box()->isEnabled());

        d->top_box()->setText("31");
        QTest::mouseClick(d->apply_button(), Qt::LeftButton);
        EXPECT_TRUE(w.s.rec.shown(231));
        EXPECT_EQ(w.text().find("問題</kakomi>"), std::string::npos);

        d->top_box()->setText("0");
        d->bottom_box()->setText("0");
        d->left_box()->setText("0");
        d->right_box()->setText("0");
        d->top_box()->setFocus();
        QTest::keyClick(d->top_box(), Qt::Key_Return);
        EXPECT_EQ(w.text().find("問題</kakomi>"), std::string::npos) << "Enter in a box applies nothing";
        EXPECT_TRUE(d->isVisible());

        QTest::mouseClick(d->apply_button(), Qt::LeftButton);
        EXPECT_NE(w.text().find("<kakomi frame=\"thin\">問題</kakomi>"), std::string::npos) << w.text();
        EXPECT_TRUE(d->isVisible());
        d->fitting_box()->click();
        EXPECT_TRUE(d->count_box()->isEnabled());
        d->count_box()->setText("4");
        QTest::mouseClick(d->apply_button(), Qt::LeftButton);
        EXPECT_NE(w.text().find("<kakomi frame=\"thin\"><jidori width=\"4.0em\">問題</jidori></kakomi>"),
                  std::string::npos)
            << w.text();
        QTest::mouseClick(d->close_button(), Qt::LeftButton);
    });
    w.frame().commands().execute(CMD_FORMAT_BORDER);
    EXPECT_TRUE(seen);
    EXPECT_EQ(w.frame().edit().commands().history().undo_count(), undo + 2);
}

// "文字の均等割付" through the main window's command table on the worksheet
// the view shows: greyed with the caret outside any run; over a selection
// the dialog measures the view's characters, and OK wraps exactly them in
// the problem of the shown worksheet, one undo step, nothing else changed.
TEST(FormatWiring, JustifyDialogWrapsTheShownWorksheetsCharacters) {
    bar_sheet w;
    caret_place(w.ctx().caret_rec, w.ctx(), w.find(u"段落"), 1);
    w.ctx().anchor_rec = caret_pos{};
    EXPECT_FALSE(w.frame().commands().query(CMD_FORMAT_JUSTIFY).enabled) << "the caret at no run";
    caret_place(w.ctx().caret_rec, w.ctx(), w.find(u"え"), 1);
    EXPECT_TRUE(w.frame().commands().query(CMD_FORMAT_JUSTIFY).enabled) << "the caret in a run";

    w.select(u"段落");
    ASSERT_TRUE(w.frame().commands().query(CMD_FORMAT_JUSTIFY).enabled);
    const std::string before = w.text();
    const std::size_t undo = w.frame().edit().commands().history().undo_count();
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CCharJustifyDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        EXPECT_EQ(d->target_label()->text(), "段落（2.0字）");
        d->width_box()->setText("4");
        QTest::mouseClick(d->ok_button(), Qt::LeftButton);
    });
    w.frame().commands().execute(CMD_FORMAT_JUSTIFY);
    ASSERT_TRUE(seen);
    const std::string after = w.text();
    EXPECT_NE(after.find("二つ目の<jidori width=\"4.0em\">段落</jidori>"), std::string::npos) << after;
    // The rest of the shown worksheet is kept: both problems' texts.
    for (const char* kept : {"次の", "計算", "二番の問題文です。", "中央の段落です。", "表の下の文です。"})
        EXPECT_NE(after.find(kept), std::string::npos) << kept;
    EXPECT_GT(after.size(), before.size());
    EXPECT_EQ(w.frame().edit().commands().history().undo_count(), undo + 1);
}

// "囲い文字の設定" from the command table: two full-width characters are
// more than the three half-width units (M0327), the dialog opens on the
// first; the width box holds its range; "適用" writes the character, a
// second Apply edits it (still one character, two undo steps); closing
// clears the selection.
TEST(FormatWiring, EnclosedDialogWritesOneCharacterAndEditsIt) {
    bar_sheet w;
    w.select(u"二番");
    ASSERT_TRUE(w.frame().commands().query(CMD_FORMAT_ENCLOSED).enabled);
    const std::size_t undo = w.frame().edit().commands().history().undo_count();
    const auto count = [&](const std::string& what) {
        int n = 0;
        for (std::size_t at = w.text().find(what); at != std::string::npos; at = w.text().find(what, at + 1))
            ++n;
        return n;
    };
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CEncPropertyDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        EXPECT_EQ(d->windowTitle(), "囲い文字の設定");
        EXPECT_EQ(d->target_box()->text(), "二");
        EXPECT_TRUE(d->char_size_button()->isChecked());
        EXPECT_EQ(d->shape_list()->count(), 4);
        d->width_box()->setText("20");
        d->OnKillfocusWidth();
        EXPECT_EQ(d->width_box()->text(), "33");
        d->width_box()->setText("250");
        d->OnKillfocusWidth();
        EXPECT_EQ(d->width_box()->text(), "200");
        d->width_box()->setText("100");
        d->OnKillfocusWidth();
        d->shape_list()->setCurrentIndex(2);  // ●
        QTest::mouseClick(d->frame_size_button(), Qt::LeftButton);
        QTest::mouseClick(d->apply_button(), Qt::LeftButton);
        EXPECT_NE(w.text().find("●<enc><font name=\"ＭＳ 明朝\" size=\"7.5pt\" color=\"255,255,255\" />"),
                  std::string::npos)
            << w.text();
        d->shape_list()->setCurrentIndex(1);  // □
        QTest::mouseClick(d->apply_button(), Qt::LeftButton);
        EXPECT_NE(w.text().find("□<enc>"), std::string::npos);
        EXPECT_EQ(w.text().find("●<enc>"), std::string::npos);
        QTest::mouseClick(d->close_button(), Qt::LeftButton);
    });
    w.frame().commands().execute(CMD_FORMAT_ENCLOSED);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(w.s.rec.shown(327));
    EXPECT_EQ(count("<enc>"), 2);  // the sheet's own and the new one
    EXPECT_NE(w.text().find("番の問題文"), std::string::npos);
    EXPECT_EQ(w.frame().edit().commands().history().undo_count(), undo + 2);
    EXPECT_TRUE(caret_anchor_empty(w.ctx().anchor_rec));
}

// "書式の一括変換": a line spacing that is no number is refused with the
// dialog open; a Japanese font and a spacing of 8 convert the problem
// frames, close the dialog with M0378, and the spacing is kept for the
// run (the view composes with it).
TEST(FormatWiring, BulkDialogRefusesBadSpacingThenConvertsAndKeepsIt) {
    bar_sheet w;
    // The view composes with the shipped high-school style.
    std::string msg;
    ASSERT_EQ(read_varno_style(w.view().document_style(), std::filesystem::path(VARNO_BINARY_DIR) / "bin/style",
                               u"高校", msg),
              1)
        << msg;
    // The print view, where the print style applies.
    w.frame().session().settings.CurrentView = 2;
    ASSERT_EQ(w.view().StoreDocument(w.text()), 0);
    w.view().RefreshView();
    w.view().work_mode = WORK_MODE_PRINT_EDIT;
    caret_place(w.ctx().caret_rec, w.ctx(), w.find(u"二番"), 1);
    w.ctx().anchor_rec = caret_pos{};
    ASSERT_TRUE(w.frame().commands().query(CMD_FORMAT_BULK).enabled);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CBulkTransDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        EXPECT_EQ(d->windowTitle(), "書式の一括変換");
        EXPECT_EQ(d->jfont_box(0)->currentIndex(), 0);
        EXPECT_TRUE(d->jfont_box(0)->itemText(0).isEmpty());
        EXPECT_GT(d->jfont_box(0)->count(), 1);
        d->spacing_box(0)->setText("1.5.2");
        QTest::mouseClick(d->convert_button(), Qt::LeftButton);
        EXPECT_TRUE(w.s.rec.shown(58));
        EXPECT_TRUE(d->isVisible());
        d->spacing_box(0)->setText("8");
        d->spacing_box(1)->clear();
        d->jfont_box(0)->setCurrentIndex(d->jfont_box(0)->count() - 1);
        QTest::mouseClick(d->convert_button(), Qt::LeftButton);
    });
    w.frame().commands().execute(CMD_FORMAT_BULK);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(w.s.rec.shown(378));
    const kept_line_spacing& kept = w.frame().session().kept_spacing;
    EXPECT_EQ(kept.problem_kept, 1);
    EXPECT_FLOAT_EQ(kept.problem, 8.0f);
    EXPECT_EQ(kept.answer_kept, 0);
    EXPECT_FLOAT_EQ(w.ctx().question_line_gap, 8.0f);
    // A later composition of the view keeps the spacing.
    ASSERT_EQ(w.view().StoreDocument(w.text()), 0) << w.view().compose_message;
    EXPECT_FLOAT_EQ(w.ctx().question_line_gap, 8.0f);
}
