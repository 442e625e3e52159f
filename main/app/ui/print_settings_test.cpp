// The print settings in the main window, on a builder worksheet of about 20
// pages: the print-style pane and its pages, the style files, the
// answer-print bar, the print properties of a tree print and the number and
// source commands.
#include <QDockWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <fstream>
#include <map>
#include <regex>

#include "main/app/ui/file_commands.h"
#include "main/app/ui/print_job.h"
#include "main/app/ui/print_settings_test_support.h"
#include "main/app/ui/startup_dialogs.h"
#include "main/search/ui/problem_page.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/search_pane.h"
#include "main/settings/ui/answer_print_pages.h"
#include "main/settings/ui/print_props_dialog.h"
#include "main/app/ui/common/edit_controls.h"
#include "main/compose/caret_stops.h"
#include "main/editengine/number_menu.h"
#include "main/search/ui/my_tree_ctrl.h"
#include "main/text/units.h"
#include "platform/text/encoding.h"
#include "main/settings/ui/answer_column_grid.h"
#include "tests/support/run_tool.h"

namespace {

std::vector<std::u16string> items(QComboBox* c) {
    std::vector<std::u16string> out;
    for (int i = 0; i < c->count(); ++i) out.push_back(c->itemText(i).toStdU16String());
    return out;
}

void retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

TEST(PrintSettingsPane, ShowsItsPagesAndStylesAndAppliesEachChange) {
    settings_sheet w;
    EXPECT_GE(w.view().page_count(), 18);
    std::string msg;
    std::filesystem::create_directories(w.user_styles());
    ASSERT_EQ(write_varno_style(w.view().document_style(), w.user_styles(), u"テスト0", false, {}, msg), 1);
    w.enter_settings();
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{76});
    ASSERT_TRUE(w.tab());
    EXPECT_TRUE(w.tab()->isVisible());
    EXPECT_EQ(w.tab()->tabs()->tabText(0), "基本設定");
    EXPECT_EQ(w.tab()->tabs()->tabText(1), "詳細設定");
    EXPECT_EQ(items(w.tab()->style_combo()),
              (std::vector<std::u16string>{u"[中学]", u"[高校]", u"[大学入試]", u"テスト0"}));
    EXPECT_EQ(w.tab()->style_combo()->currentText(), "[高校]");

    // Top margin 1: at once, one undo step, the view composed with it.
    const int32_t top_before = w.first_frame_top();
    const std::size_t undo_before = w.undo_count();
    retype(w.basic<QLineEdit>(1113), "1");
    EXPECT_EQ(w.view().edited_style().margin_top, 1);
    EXPECT_EQ(w.undo_count(), undo_before + 1);
    w.view().repaint();
    EXPECT_EQ(w.view().saved_style().margin_top, 1);
    EXPECT_LT(w.first_frame_top(), top_before - 3000);

    // A4, bottom 130, top 150: 17 mm left.
    w.basic<QLineEdit>(1079)->setText("130");
    EXPECT_EQ(w.view().edited_style().margin_bottom, 130);
    w.s.rec.clear();
    w.basic<QLineEdit>(1113)->setText("150");
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{57});
    EXPECT_EQ(w.basic<QLineEdit>(1113)->text(), "1");
    EXPECT_EQ(w.view().edited_style().margin_top, 1);
    w.basic<QLineEdit>(1079)->setText("15");

    // An emptied margin is reported once.
    w.s.rec.clear();
    w.basic<QLineEdit>(1122)->setText("");
    w.basic<QLineEdit>(1122)->setText("");
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{58});
    w.basic<QLineEdit>(1122)->setText("15");

    // Gaps typed: 25 is held to 20, letters are refused.
    QComboBox* gap_a = w.basic<QComboBox>(1147);
    w.s.rec.clear();
    retype(gap_a->lineEdit(), "25");
    EXPECT_EQ(gap_a->currentText(), "20");
    retype(gap_a->lineEdit(), "a");
    EXPECT_EQ(gap_a->currentText(), "");
    EXPECT_EQ(w.s.rec.numbers(), (std::vector<int>{432, 431}));
    EXPECT_EQ(w.s.rec.messages[0].text, "[M0432] 最大入力可能値は\"20\"です。");

    // The output targets: only 答 gives order 4; none is refused.
    w.s.rec.clear();
    w.basic<QCheckBox>(1583)->click();
    w.basic<QCheckBox>(1585)->click();
    EXPECT_EQ(w.view().edited_style().order, KAITOONLY);
    EXPECT_FALSE(w.basic<QRadioButton>(1137)->isEnabled());
    w.basic<QCheckBox>(1584)->click();
    EXPECT_TRUE(w.basic<QCheckBox>(1584)->isChecked());
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{257});
    w.basic<QCheckBox>(1583)->click();

    // Two prints: the start number shows 1 and is greyed.
    print_table_env env;
    AddPrint(u"", w.prints(), false, false, false, env);
    w.tab()->basic()->ShowStyle(w.view().edited_style());
    EXPECT_EQ(w.basic<QLineEdit>(1663)->text(), "1");
    EXPECT_FALSE(w.basic<QLineEdit>(1663)->isEnabled());
}

TEST(PrintSettingsPane, TheAdvancedPage) {
    settings_sheet w;
    w.enter_settings();
    w.tab()->tabs()->setCurrentIndex(1);
    w.advanced<QLineEdit>(1664)->setText("150");
    EXPECT_EQ(w.advanced<QLineEdit>(1664)->text(), "1");
    // With an 80 pt column the space around formulas stops at 40.
    w.ctx().column_width = 8000;
    w.s.rec.clear();
    w.advanced<QLineEdit>(1111)->setText("40.5");
    ASSERT_EQ(w.s.rec.numbers(), std::vector<int>{264});
    EXPECT_NE(w.s.rec.messages[0].text.find("(40ポイント)"), std::string::npos);
    EXPECT_EQ(w.view().edited_style().mf_aki, 1);
    // A style whose body line gap is 30 points still applies.
    w.view().edited_style().gyokan = 30;
    w.tab()->tabs()->setCurrentIndex(0);
    w.s.rec.clear();
    w.basic<QLineEdit>(1121)->setText("12");
    EXPECT_TRUE(w.s.rec.messages.empty());
    EXPECT_EQ(w.view().edited_style().margin_left, 12);
}

TEST(PrintSettingsPane, StyleFiles) {
    settings_sheet w;
    w.enter_settings();
    SettingTab* tab = w.tab();
    // 設定を保存 as テスト: the file reads back as the edited style.
    w.basic<QLineEdit>(1113)->setText("9");
    w.settings().style_env().ask_style_name = [](const std::u16string&) { return std::u16string(u"テスト"); };
    qobject_cast<QPushButton*>(tab->findChild<QWidget*>("1264"))->click();
    w.view().repaint();
    ASSERT_TRUE(std::filesystem::exists(w.user_styles() / "テスト.vnsty"));
    varno_style back;
    std::string msg;
    ASSERT_EQ(read_varno_style(back, w.user_styles(), u"テスト", msg), 1);
    EXPECT_EQ(compare_varno_style(back, w.view().edited_style()), 0);
    EXPECT_EQ(tab->style_combo()->currentText(), "テスト");
    EXPECT_EQ(w.s.app.session.settings.SetName, "テスト");

    // Loading another style asks; Cancel puts the selection back.
    w.s.rec.clear();
    w.s.rec.script({ANSWER_CANCEL});
    tab->OnLoadStyle(0);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{49});
    EXPECT_EQ(tab->style_combo()->currentText(), "テスト");
    EXPECT_EQ(w.view().edited_style().margin_top, 9);

    // A damaged style file changes nothing.
    {
        std::ofstream junk(w.user_styles() / "壊れた.vnsty", std::ios::binary);
        junk << std::string(30000, 'x');
    }
    tab->FillStyleList(u"テスト");
    const int broken = tab->style_combo()->findText("壊れた");
    ASSERT_GE(broken, 0);
    w.s.rec.clear();
    tab->OnLoadStyle(broken);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{50});
    EXPECT_EQ(w.view().edited_style().margin_top, 9);

    // The built-in 高校 cannot be deleted.
    w.s.rec.clear();
    tab->OnLoadStyle(1);
    EXPECT_EQ(w.view().edited_style().margin_top, 15);
    qobject_cast<QPushButton*>(tab->findChild<QWidget*>("1265"))->click();
    EXPECT_EQ(w.s.rec.numbers().back(), 52);

    // 適用: the edited style becomes the worksheet's.
    w.basic<QLineEdit>(1121)->setText("11");
    w.s.rec.clear();
    qobject_cast<QPushButton*>(tab->findChild<QWidget*>("1266"))->click();
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{360});
    EXPECT_EQ(w.view().document_style().margin_left, 11);

    // キャンセル asks, and the worksheet's style comes back into the view.
    w.basic<QLineEdit>(1121)->setText("25");
    w.view().repaint();
    w.s.rec.clear();
    qobject_cast<QPushButton*>(tab->findChild<QWidget*>("1267"))->click();
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{19});
    EXPECT_EQ(w.view().edited_style().margin_left, 11);
    EXPECT_EQ(w.basic<QLineEdit>(1121)->text(), "11");
    w.view().repaint();
    EXPECT_EQ(w.view().saved_style().margin_left, 11);
}

// The view's style selector: a style that differs asks M0049; Cancel puts
// the selector back and changes nothing, OK makes it the worksheet's style
// (one undo step before it, the name kept in the settings); a damaged file
// says M0050; the style in use again asks nothing.
TEST(ViewStyleSelector, AChosenStyleBecomesTheWorksheetsStyle) {
    settings_sheet w;
    std::filesystem::create_directories(w.user_styles());
    std::string msg;
    varno_style other = w.view().document_style();
    other.margin_top = 40;
    ASSERT_EQ(write_varno_style(other, w.user_styles(), u"広い余白", false, {}, msg), 1) << msg;
    {
        std::ofstream junk(w.user_styles() / "壊れた.vnsty", std::ios::binary);
        junk << std::string(30000, 'x');
    }
    w.settings().FillStyleSelector();
    QComboBox* combo = w.view().style_combo();
    const QString in_use = combo->currentText();
    ASSERT_EQ(in_use, "[高校]");
    const auto choose = [&](const QString& text) {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    };
    const int32_t top = w.view().document_style().margin_top;
    ASSERT_NE(top, 40);
    const std::size_t undo_before = w.undo_count();
    const int32_t frame_top = w.first_frame_top();

    struct row {
        QString chosen;
        int answer;
        std::vector<int> numbers;
        int32_t margin_top;
        QString shown;
    } rows[] = {
        {"広い余白", ANSWER_CANCEL, {49}, top, in_use},
        {"壊れた", ANSWER_OK, {50}, top, "壊れた"},
        {"広い余白", ANSWER_OK, {49}, 40, "広い余白"},
        {"広い余白", ANSWER_OK, {}, 40, "広い余白"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.chosen.toStdString());
        w.s.rec.clear();
        w.s.rec.script({r.answer});
        choose(r.chosen);
        EXPECT_EQ(w.s.rec.numbers(), r.numbers);
        EXPECT_EQ(w.view().document_style().margin_top, r.margin_top);
        EXPECT_EQ(combo->currentText(), r.shown);
    }
    // Run on a display, the window goes into the folder VARNO_TEST_SHOTS names.
    if (const char* shots = std::getenv("VARNO_TEST_SHOTS")) {
        w.view().repaint();
        QApplication::processEvents();
        w.frame().grab().save(QString::fromUtf8(shots) + "/style-chosen.png");
    }
    EXPECT_EQ(w.view().saved_style().margin_top, 40);
    EXPECT_EQ(w.view().edited_style().margin_top, 40);
    EXPECT_EQ(w.s.app.session.settings.SetName, "広い余白");
    EXPECT_GT(w.undo_count(), undo_before);
    // The worksheet was built with it: the first frame stands lower.
    w.view().repaint();
    EXPECT_GT(w.first_frame_top(), frame_top + 3000);

    // A style the worksheet cannot be laid out in says so (M0310).
    other.margin_top = other.margin_bottom = 160;
    ASSERT_EQ(write_varno_style(other, w.user_styles(), u"余白だけ", false, {}, msg), 1) << msg;
    w.settings().FillStyleSelector();
    w.s.rec.clear();
    w.s.rec.script({ANSWER_OK});
    choose("余白だけ");
    EXPECT_TRUE(w.s.rec.shown(310)) << testing::PrintToString(w.s.rec.numbers());
}

TEST(PrintSettingsPane, TheSaveStyleDialog) {
    widgets_test_app();
    recording_answerer rec;
    SharedStyleName() = u"高校";
    CSaveSettingDlg dlg;
    CVarnoEdit* edit = dlg.name_edit();
    EXPECT_EQ(edit->text(), "高校");
    edit->setText(QString(30, QChar(u'あ')));
    EXPECT_EQ(edit->text().size(), kStyleNameLimit);
    edit->clear();
    QTest::keyClicks(edit, "a/b:c");
    EXPECT_EQ(edit->text(), "abc");
    edit->setText("a/b");
    dlg.accept();
    edit->setText("大学入試");
    dlg.accept();
    edit->clear();
    dlg.accept();
    EXPECT_EQ(rec.numbers(), (std::vector<int>{265, 156, 44}));
    EXPECT_EQ(SharedStyleName(), u"大学入試");
    dlg.reject();
    EXPECT_EQ(SharedStyleName(), u"");
}

struct answer_sheet_fixture : settings_sheet {
    answer_sheet_fixture() { enter_answer_sheet(); }
    CSolutionBar* bar() { return settings().bar(); }
    CSolutionPrintSet* set() { return bar()->print_set(); }
    PrintRecord& print() { return prints().records[0]; }
    void click(int id) { qobject_cast<QAbstractButton*>(set()->item(id))->click(); }
};

TEST(AnswerPrintBar, ReadsCreatesAndRefuses) {
    answer_sheet_fixture w;
    ASSERT_EQ(w.view().work_mode, WORK_MODE_ANSWER_SHEET);
    ASSERT_TRUE(w.bar()->isVisible());
    EXPECT_EQ(w.frame().dockWidgetArea(w.bar()), Qt::RightDockWidgetArea);
    EXPECT_FALSE(w.bar()->features() & QDockWidget::DockWidgetClosable);
    EXPECT_EQ(w.view().print_name_combo()->currentText(), "第1回");

    // 読込: one row per large problem, numbered from 1.
    w.click(1644);
    const answer_column_grid& g = w.set()->grid()->grid();
    ASSERT_EQ(written_rows(g), 3 + kSettingsExtraProblems);
    EXPECT_EQ(g.rows[0].label, u"1");
    EXPECT_EQ(g.rows[2].label, u"3");
    EXPECT_EQ(g.rows[2].count, u"2");
    EXPECT_EQ(g.rows[2].per_row, u"2");
    EXPECT_EQ(g.rows[0].per_row, u"1");

    // 作成・更新 rebuilds the sheet on screen from the layout.
    w.click(1633);
    w.view().repaint();
    ASSERT_EQ(w.view().shown_kind(), 3);
    EXPECT_EQ(w.print().answer_row_count, 3 + kSettingsExtraProblems);
    const std::string& sheet = *w.view().document_text();
    EXPECT_NE(sheet.find("<table"), std::string::npos);
    EXPECT_EQ(w.print().answer_rebuild_flg, 0);

    // 21 sub-questions, one a row: 21 box rows, refused, the print unchanged.
    answer_column_grid& edit = w.set()->grid()->grid();
    edit.rows[0].count = u"21";
    edit.rows[0].per_row = u"1";
    w.s.rec.clear();
    w.click(1633);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{270});
    EXPECT_EQ(w.print().answer_rows[0].minor_number, 0);

    // Too many boxes a row for the column: the largest count is named.
    edit.rows[0].count = u"15";
    edit.rows[0].per_row = u"15";
    w.s.rec.clear();
    w.click(1633);
    ASSERT_EQ(w.s.rec.numbers(), std::vector<int>{272});
    EXPECT_TRUE(std::regex_search(w.s.rec.messages[0].text, std::regex("小問数/行を[0-9]+以下にしてください。")));
    EXPECT_EQ(edit.current_row, 0);
    EXPECT_EQ(edit.current_column, COL_PER_ROW);
}

// The answer sheet starts with its print's head (the title and name box of
// the question sheet), when first shown and when 作成・更新 builds it again.
TEST(AnswerPrintBar, TheAnswerSheetStartsWithThePrintsHead) {
    answer_sheet_fixture w;
    const auto head_of = [&w] {
        const std::string& sheet = *w.view().document_text();
        const std::size_t at = sheet.find("type=\"ptheader\"");
        return at == std::string::npos ? std::string() : sheet.substr(at, sheet.find("</frame>", at) - at);
    };
    ASSERT_EQ(w.view().shown_kind(), 3);
    EXPECT_NE(head_of().find("第1回テスト"), std::string::npos) << head_of();
    w.click(1644);
    w.click(1633);
    w.view().repaint();
    ASSERT_EQ(w.view().shown_kind(), 3);
    EXPECT_NE(head_of().find("第1回テスト"), std::string::npos) << head_of();
    EXPECT_NE(w.view().document_text()->find("<table"), std::string::npos);
}

TEST(AnswerPrintBar, AnEditedSheetIsKeptWhenTheTeacherDeclines) {
    answer_sheet_fixture w;
    w.click(1644);
    w.click(1633);
    w.view().repaint();
    // The teacher types on the sheet on screen (the edit stamps the print).
    w.type_on_sheet(u"先生のメモ");
    ASSERT_NE(w.view().document_text()->find("先生のメモ"), std::string::npos);
    EXPECT_NE(w.print().answer_update_date, w.print().answer_create_date);
    const int32_t rows = w.print().answer_row_count;

    w.set()->grid()->grid().rows[0].count = u"3";
    w.set()->grid()->grid().rows[0].per_row = u"3";
    w.s.rec.clear();
    w.s.rec.script({ANSWER_CANCEL});
    w.click(1633);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{275});
    EXPECT_EQ(w.print().answer_rows[0].minor_number, 0);
    EXPECT_EQ(w.print().answer_rebuild_flg, 0);
    EXPECT_EQ(w.print().answer_row_count, rows);
    // The next rebuild shows the teacher's sheet again.
    w.view().m_bRebuildNeeded = 1;
    w.view().repaint();
    EXPECT_NE(w.view().document_text()->find("先生のメモ"), std::string::npos);
    // Agreed: built anew.
    w.s.rec.script({ANSWER_OK});
    w.click(1633);
    w.view().repaint();
    EXPECT_EQ(w.view().document_text()->find("先生のメモ"), std::string::npos);
    EXPECT_EQ(w.print().answer_rows[0].minor_number, 3);
}

TEST(AnswerPrintBar, ThePaperOfTheAnswerSheet) {
    answer_sheet_fixture w;
    CSolutionPrintStyle* page = w.bar()->print_style();
    w.bar()->tabs()->setCurrentIndex(1);
    auto* paper = qobject_cast<QComboBox*>(page->item(1630));
    paper->setCurrentIndex(paper->findText("B4"));
    qobject_cast<QRadioButton*>(page->item(1641))->click();
    qobject_cast<QPushButton*>(page->item(1258))->click();
    EXPECT_EQ(w.print().print_style.paper_size, u"B4");
    EXPECT_EQ(w.print().print_style.orientation, 2);
    w.view().repaint();
    int32_t width = 0, height = 0;
    FCAccess(&w.ctx()).GetPageSize(width, height);
    page_size b4;
    get_paper_size(b4, "B4", 2);
    EXPECT_EQ(width, b4.width);
    EXPECT_EQ(height, b4.height);
    EXPECT_GT(width, height);
    EXPECT_EQ(w.view().document_style().paper_size, u"A4");
    // キャンセル asks and shows the print's settings again.
    paper->setCurrentIndex(paper->findText("A3"));
    w.s.rec.clear();
    qobject_cast<QPushButton*>(page->item(1260))->click();
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{284});
    EXPECT_EQ(paper->currentText(), "B4");
    // Back in print editing the question sheet keeps its A4.
    w.frame().navi().OnModeCommand(CMD_MODE_PRINT_EDIT);
    w.view().repaint();
    FCAccess(&w.ctx()).GetPageSize(width, height);
    page_size a4;
    get_paper_size(a4, "A4", 1);
    EXPECT_EQ(width, a4.width);
}

// The view's print selector and CLEAR BUTTON in answer-sheet editing.
TEST(AnswerPrintBar, PrintSelectorAndClearButton) {
    settings_sheet w(kSettingsExtraProblems, 2);
    w.enter_answer_sheet();
    QComboBox* selector = w.view().print_name_combo();
    ASSERT_EQ(selector->count(), 2);
    EXPECT_EQ(selector->itemData(1).toInt(), w.prints().records[1].print_id);
    CSolutionPrintSet* set = w.settings().bar()->print_set();
    // Choosing the second print loads its layout (read from its problems)
    // and its sheet.
    selector->setCurrentIndex(1);
    QMetaObject::invokeMethod(selector, "activated", Q_ARG(int, 1));
    w.view().repaint();
    EXPECT_EQ(set->source(), &w.prints().records[1]);
    EXPECT_GT(written_rows(set->grid()->grid()), 0);
    EXPECT_EQ(set->grid()->grid().rows[0].label,
              utf8_to_ucs2(std::to_string(1 + int(w.built.problems.entries.size() / 2))).value_or(u""));
    // An edited sheet is cleared after the question.
    set->grid()->grid().rows[0].count = u"4";
    qobject_cast<QAbstractButton*>(set->item(1633))->click();
    w.view().repaint();
    w.type_on_sheet(u"メモ");
    w.s.rec.clear();
    w.s.rec.script({ANSWER_CANCEL});
    ASSERT_TRUE(w.frame().OnCommand(CMD_VIEW_CLEAR_ANSWER_SHEET));
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{271});
    EXPECT_GT(w.prints().records[1].answer_row_count, 0);
    ASSERT_TRUE(w.frame().OnCommand(CMD_VIEW_CLEAR_ANSWER_SHEET));
    EXPECT_EQ(w.prints().records[1].answer_row_count, 0);
    EXPECT_EQ(w.prints().records[1].answer_update_date, w.prints().records[1].answer_create_date);
    // Back in print editing the caret stands in the second print's head.
    w.frame().navi().OnModeCommand(CMD_MODE_PRINT_EDIT);
    ASSERT_EQ(w.view().work_mode, WORK_MODE_PRINT_EDIT);
    const fseg& at = w.ctx().segs[std::size_t(w.ctx().caret_rec.seg)];
    int32_t head = 0;
    for (int i = 1; i < w.ctx().seg_count; ++i) {
        const fseg& g = w.ctx().segs[std::size_t(i)];
        if (g.kind == FSEG_FRAME && g.frame.frame_type == FRAME_PTHEADER && ++head == 2) {
            EXPECT_EQ(at.owner_frame, g.frame.frame_no);
            break;
        }
    }
    EXPECT_EQ(head, 2);
}

// The worksheet's own edits come back after answer-sheet editing.
TEST(AnswerPrintBar, WorksheetEditsSurviveTheAnswerSheet) {
    settings_sheet w;
    // The teacher types into the second problem's sentence.
    std::u16string chars;
    std::vector<int> where;
    for (int i = 1; i < w.ctx().seg_count; ++i) {
        const fseg& g = w.ctx().segs[std::size_t(i)];
        if (g.kind != FSEG_CHAR) continue;
        chars.push_back(char16_t(g.chr.codes[0]));
        where.push_back(i);
    }
    const std::size_t k = chars.find(u"二番の問題文");
    ASSERT_NE(k, std::u16string::npos);
    caret_place(w.ctx().caret_rec, w.ctx(), where[k + 2], 1);
    w.ctx().anchor_rec = caret_pos();
    for (char16_t c : std::u16string(u"直した")) w.view().OnChar(c);
    w.view().FlushTypedText();
    ASSERT_NE(w.view().document_text()->find("直した"), std::string::npos);
    w.enter_answer_sheet();
    ASSERT_EQ(w.view().shown_kind(), 3);
    w.frame().navi().OnModeCommand(CMD_MODE_PRINT_EDIT);
    w.view().repaint();
    ASSERT_EQ(w.view().shown_kind(), 2);
    EXPECT_NE(w.view().document_text()->find("直した"), std::string::npos);
}

// The worksheet tree's labels count from the worksheet's start number.
TEST(PrintSettingsPane, TreeLabelsFromTheStartNumber) {
    settings_sheet w;
    CQuestProblem* page = qobject_cast<CSearchMain*>(w.frame().search_window())->quest_page()->problem_page();
    w.view().document_style().start_questnum = 5;
    page->UpdateItemLabels();
    const worksheet_tree& tree = page->model();
    const tree_handle first = tree.GetChildItem(tree.GetChildItem(tree.GetRootItem()));
    ASSERT_NE(first, kTreeNone);
    EXPECT_EQ(tree.GetItemText(first).substr(0, 3), u"[5]");
}

TEST(PrintProperties, FromTheTreeOnTheSecondPrint) {
    settings_sheet w(kSettingsExtraProblems, 2);
    auto* pane = qobject_cast<CSearchMain*>(w.frame().search_window());
    CQuestProblem* page = pane->quest_page()->problem_page();
    const worksheet_tree& tree = page->model();
    const tree_handle root = tree.GetRootItem();
    const tree_handle first = tree.GetChildItem(root);
    ASSERT_NE(first, kTreeNone);
    const tree_handle second = tree.GetNextSiblingItem(first);
    ASSERT_NE(second, kTreeNone);

    // A blank name is refused; a new name with both boxes ticked is stored.
    settings_sheet::when_modal([&](QWidget* modal) {
        auto* dlg = qobject_cast<CPrintPropsDialog*>(modal);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->name_edit()->text(), "第2回");
        EXPECT_TRUE(dlg->reset_page_box()->isEnabled());
        dlg->name_edit()->setText("   ");
        dlg->accept();
        EXPECT_TRUE(dlg->isVisible());
        dlg->name_edit()->setText("二回目");
        dlg->reset_daimon_box()->setChecked(true);
        dlg->reset_page_box()->setChecked(true);
        dlg->accept();
    });
    page->RunCommand(CMD_TREE_PRINT_PROPERTIES, second);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{291});
    EXPECT_EQ(SjisToWideString(w.prints().records[1].print_name), u"二回目");
    EXPECT_EQ(w.view().print_headers().titles.at(1).breakTag, u"<ptbreak reset-daimon=\"true\" reset-page=\"true\" />");
    EXPECT_NE(w.view().document_text()->find("reset-daimon=\"true\""), std::string::npos);

    // In the first print only the name changes.
    const std::u16string break_before = w.view().print_headers().titles.at(0).breakTag;
    settings_sheet::when_modal([&](QWidget* modal) {
        auto* dlg = qobject_cast<CPrintPropsDialog*>(modal);
        ASSERT_TRUE(dlg);
        EXPECT_FALSE(dlg->reset_daimon_box()->isEnabled());
        EXPECT_FALSE(dlg->reset_page_box()->isEnabled());
        dlg->name_edit()->setText("一回目");
        dlg->accept();
    });
    page->RunCommand(CMD_TREE_PRINT_PROPERTIES, first);
    EXPECT_EQ(SjisToWideString(w.prints().records[0].print_name), u"一回目");
    EXPECT_EQ(w.view().print_headers().titles.at(0).breakTag, break_before);
}

// The number and source commands of the view's context menus.
struct number_commands : settings_sheet {
    // The caret on the number of the first sub-question.
    void caret_on_sub_number() {
        std::map<int32_t, int32_t> seq_of_frame;
        for (int i = 1; i < ctx().seg_count; ++i) {
            const fseg& g = ctx().segs[std::size_t(i)];
            if (g.kind == FSEG_FRAME) seq_of_frame[g.frame.frame_no] = g.frame.seq;
            if (g.kind != FSEG_CHAR || g.run_flag != 1) continue;
            if (seq_of_frame[g.owner_frame] <= 0) continue;
            caret_place(ctx().caret_rec, ctx(), i, 1);
            ctx().anchor_rec = caret_pos();
            return;
        }
        ADD_FAILURE() << "no sub-question number";
    }
};

TEST(NumberCommands, StylesSourcesAndText) {
    number_commands w;
    const std::u16string large = w.view().document_style().daimon_num;
    w.caret_on_sub_number();
    ASSERT_TRUE(w.frame().OnCommand(CMD_NUMBER_STYLE_FIRST + 3));
    EXPECT_EQ(w.view().document_style().shomon_num, u"4");
    EXPECT_EQ(w.view().document_style().daimon_num, large);
    EXPECT_EQ(*w.frame().edit().document().m_xmlText, *w.view().document_text());

    // 観点 twice shows and hides it again.
    const int32_t point = w.view().document_style().src_point;
    ASSERT_TRUE(w.frame().OnCommand(33333));
    EXPECT_EQ(w.view().document_style().src_point, point ? 0 : 1);
    ASSERT_TRUE(w.frame().OnCommand(33333));
    EXPECT_EQ(w.view().document_style().src_point, point);

    // Declining the conversions to text changes nothing.
    const std::string before = *w.view().document_text();
    w.s.rec.clear();
    w.s.rec.script({ANSWER_CANCEL, ANSWER_CANCEL});
    w.frame().OnCommand(CMD_NUMBER_TO_TEXT);
    w.frame().OnCommand(33326);
    EXPECT_EQ(w.s.rec.numbers(), (std::vector<int>{382, 383}));
    EXPECT_EQ(*w.view().document_text(), before);
    EXPECT_EQ(w.view().builder_runs().numbers_as_text, 0);
    EXPECT_EQ(w.view().builder_runs().sources_as_text, 0);
}

}  // namespace

// The style being edited in print settings, once the view has drawn with
// it, still differs from the worksheet's: saving offers it (M0018; Cancel
// saves nothing, Yes saves with it), PDF書き出し and printing ask first
// (M0069, M0067; Cancel writes nothing).
TEST(PrintSettingsPane, SavingExportingAndPrintingAskAboutTheEditedStyle) {
    settings_sheet w(4);
    w.enter_settings();
    retype(w.basic<QLineEdit>(1113), "1");
    w.view().repaint();
    ASSERT_EQ(w.view().edited_style().margin_top, 1);
    ASSERT_NE(w.view().document_style().margin_top, 1);
    const std::filesystem::path folder = w.s.app.session.data_root / "saved";
    std::filesystem::create_directories(folder);
    std::string chosen = (folder / "a.vnus").string();
    int asked = 0;
    FileDialogHooks().save_file = [&](const std::string&, const std::string&) {
        ++asked;
        return chosen;
    };
    PrintDialogHooks().choose = [&](QPrinter&, int) {
        ++asked;
        return false;
    };
    struct step {
        const char* name;
        std::function<int()> run;
        int message;
    };
    const step steps[] = {
        {"save as", [&] { return w.frame().files().SaveWorksheetAs(); }, 18},
        {"pdf", [&] { return w.frame().files().ExportPdf(); }, 69},
        {"print", [&] { return w.frame().printing().PrintWorksheet(); }, 67},
    };
    for (const step& st : steps) {
        w.s.rec.clear();
        w.s.rec.script({ANSWER_CANCEL});
        asked = 0;
        EXPECT_EQ(st.run(), 0) << st.name;
        EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{st.message}) << st.name;
        EXPECT_EQ(asked, 0) << st.name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "a.vnus"));
    // Yes: the worksheet takes the style and is saved with it.
    w.s.rec.clear();
    w.s.rec.script({ANSWER_YES});
    EXPECT_EQ(w.frame().files().SaveWorksheetAs(), 1);
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{18});
    EXPECT_EQ(w.view().document_style().margin_top, 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "a.vnus"));
    FileDialogHooks() = {};
    PrintDialogHooks() = {};
}

namespace {

// The vertical rules of the first page of a PDF that span at least half its
// height, drawn with poppler at a low resolution: the column rules.
int pdf_column_rules(const std::filesystem::path& pdf, const std::filesystem::path& scratch) {
    const std::filesystem::path prefix = scratch / "rules";
    const tool_run r = run_tool("/usr/bin/pdftoppm", {"-r", "40", "-gray", "-f", "1", "-l", "1", "-singlefile",
                                                     pdf.string(), prefix.string()},
                                scratch);
    if (r.status != 0) return -1;
    std::ifstream in(prefix.string() + ".pgm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, top = 0;
    in >> magic >> width >> height >> top;
    in.get();
    if (magic != "P5" || width <= 0 || height <= 0) return -1;
    std::vector<unsigned char> px(std::size_t(width) * std::size_t(height));
    in.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size()));
    int rules = 0;
    bool in_rule = false;
    for (int x = 0; x < width; ++x) {
        int longest = 0, run = 0;
        for (int y = 0; y < height; ++y) {
            run = px[std::size_t(y) * std::size_t(width) + std::size_t(x)] < 160 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        const bool rule = longest >= height / 2;
        if (rule && !in_rule) ++rules;
        in_rule = rule;
    }
    return rules;
}

}  // namespace

// An answer sheet of three columns under a worksheet of two: the PDF of the
// sheet draws every column rule its first page shows.
TEST(AnswerPrintBar, ThePdfOfAThreeColumnAnswerSheetDrawsEveryRule) {
    settings_sheet w;
    w.view().document_style().dansu = 2;
    w.view().RebuildPrint("", "", DISPLAY_PRINT, w.view().document_style());
    w.enter_answer_sheet();
    CSolutionBar* bar = w.settings().bar();
    CSolutionPrintStyle* page = bar->print_style();
    bar->tabs()->setCurrentIndex(1);
    auto* columns = qobject_cast<QComboBox*>(page->item(1634));
    ASSERT_TRUE(columns);
    ASSERT_GE(columns->findText("3"), 0) << testing::PrintToString(items(columns));
    columns->setCurrentIndex(columns->findText("3"));
    qobject_cast<QPushButton*>(page->item(1258))->click();
    ASSERT_EQ(w.prints().records[0].print_style.dansu, 3);
    // Every large problem with three sub-questions, three a row.
    bar->tabs()->setCurrentIndex(0);
    CSolutionPrintSet* set = bar->print_set();
    qobject_cast<QAbstractButton*>(set->item(1644))->click();
    answer_column_grid& grid = set->grid()->grid();
    for (auto& row : grid.rows)
        if (!row.label.empty()) row.count = row.per_row = u"3";
    qobject_cast<QAbstractButton*>(set->item(1633))->click();
    w.view().repaint();
    ASSERT_EQ(w.view().shown_kind(), 3);
    const fcmini_ctx& ctx = w.ctx();

    // The screen's column rules of the first page, and the PDF's.
    FCAccess access(&w.ctx());
    int shown = 0, steps = 0;
    for (int i = access.GetPageStartIndex(1); i >= 0 && steps <= ctx.seg_count; i = access.NextSegment(i), ++steps)
        if (ctx.segs[std::size_t(i)].kind == FSEG_COLUMN_RULE) ++shown;
    ASSERT_EQ(shown, 2);
    const std::filesystem::path scratch = w.s.user.root() / "pdf";
    std::filesystem::create_directories(scratch);
    const std::filesystem::path pdf = scratch / "sheet.pdf";
    FileDialogHooks().save_file = [&](const std::string&, const std::string&) { return pdf.string(); };
    w.s.rec.script({ANSWER_OK});
    const int exported = w.frame().files().ExportPdf();
    FileDialogHooks() = {};
    ASSERT_EQ(exported, 1) << testing::PrintToString(w.s.rec.numbers());
    EXPECT_EQ(pdf_column_rules(pdf, scratch), shown);
}
