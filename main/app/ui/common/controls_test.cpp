// The shared controls in QTest (offscreen): typed and pasted text, the
// numeric dialog, the slider, the status bar's panes, the splitter, the
// small dialogs and the owner-drawn lists, each with the messages it shows.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "main/app/clipboard_text.h"
#include "main/app/message_box.h"
#include "main/app/ui/common/bar_controls.h"
#include "main/app/ui/common/edit_controls.h"
#include "main/app/ui/common/num_controls.h"
#include "main/app/ui/common/owner_drawn.h"
#include "main/app/ui/common/small_dialogs.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "main/document/records/scrambler.h"

namespace {

// Widgets can only be created once a QApplication exists, so each test calls this first.
QApplication& app() {
    return widgets_test_app();
}

// The key code is 0, so a control can judge the event by its text alone. sendEvent() delivers it
// at once, without the widget being shown or focused.
void type_char(QWidget* w, QChar c) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
}

void set_clipboard_text(const QString& text) {
    QApplication::clipboard()->setText(text);
}

}  // namespace

// Checks the weighted limit for typing and pasting, then the Ctrl combinations. Nine kana at 2
// each plus "x" weigh 19 of 20, so another kana would make 21 and is refused, while "y" fits
// exactly.
TEST(CVarnoEdit, LimitTypingPasteAndCtrlKeys) {
    app();
    recording_answerer rec;
    CVarnoEdit edit;
    edit.set_length_limit(20);
    edit.setText("あいうえおかきくけx");
    edit.setCursorPosition(edit.text().size());
    type_char(&edit, QChar(u'こ'));
    EXPECT_EQ(edit.text(), "あいうえおかきくけx");
    type_char(&edit, QChar('y'));
    EXPECT_EQ(edit.text(), "あいうえおかきくけxy");
    // Backspace carries a control character below 32, which skips the limit check, so a full field
    // can still be shortened.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "あいうえおかきくけx");

    edit.clear();
    // The paste goes in whole and is cut afterwards: 30 letters of weight 1 become 20.
    set_clipboard_text(QString(30, 'a'));
    edit.SendPaste();
    EXPECT_EQ(edit.text(), QString(20, 'a'));
    // Ctrl+X and Ctrl+Z do nothing; Ctrl+V pastes, Ctrl+C copies.
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QString(20, 'a'));
    // Overwriting the clipboard first proves that Ctrl+C wrote the 20 letters; the selection is
    // still there because Ctrl+X was swallowed.
    set_clipboard_text("zz");
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString(20, 'a'));
    edit.clear();
    set_clipboard_text("bc");
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "bc");
    EXPECT_TRUE(rec.messages.empty());
}

// Covers both clipboard sources: the program's own block, and foreign text around the size limit.
TEST(CVarnoEdit, ClipboardBlocksOfTheProgramAndTooLargeText) {
    app();
    recording_answerer rec;
    char t[] = "/tmp/edit-test-XXXXXX";
    // mkdtemp() replaces the X characters in t itself, so the template has to be a writable array.
    const std::filesystem::path folder = ::mkdtemp(t);
    set_paste_work_folder(folder);
    CVNEdit edit;
    // A copied part of the worksheet arrives without its tags.
    const std::filesystem::path file = folder / "s.txt";
    ASSERT_EQ(write_scrambled_text("<p>二次<bold-s />関数<bold-e /></p>", file), 0);
    std::ifstream f(file, std::ios::binary);
    const std::string scrambled((std::istreambuf_iterator<char>(f)), {});
    const std::string block = make_own_text_block(scrambled);
    auto* data = new QMimeData;
    data->setData(kOwnTextMime, QByteArray(block.data(), qsizetype(block.size())));
    // The plain text is offered with its tags. Getting the text without them shows that the
    // private format is preferred when both are present.
    data->setText("<p>二次関数</p>");
    // The clipboard takes ownership of data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
    edit.SendPaste();
    EXPECT_EQ(edit.text(), "二次関数");
    // Foreign text of 49,153 bytes with its terminator: M0171, nothing pasted.
    edit.clear();
    set_clipboard_text(QString(49152, 'a'));
    edit.SendPaste();
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(rec.numbers(), std::vector<int>{171});
    // One letter fewer makes 49,152 bytes with the terminator, which is accepted. The message
    // count stays at 1, the one from the refused paste.
    set_clipboard_text(QString(49151, 'a'));
    EXPECT_EQ(GetClipboardText().size(), 49151);
    EXPECT_EQ(rec.messages.size(), 1u);
    std::filesystem::remove_all(folder);
}

// Both refusals must leave the dialog open, and the public counts are checked only after a valid
// accept().
TEST(CSpinDlg, StartsWithTwoColumnsAndRefusesCountsBeyondItsLimits) {
    app();
    recording_answerer rec;
    CSpinDlg dlg;
    EXPECT_EQ(dlg.columns_edit()->text(), "2");
    EXPECT_EQ(dlg.rows_edit()->text(), "1");
    dlg.show();
    // setText() does not pass through the key filter, so the out-of-range count really reaches
    // accept(). 31 columns give message 169 and 0 columns give 140.
    dlg.columns_edit()->setText("31");
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    dlg.columns_edit()->setText("0");
    dlg.accept();
    EXPECT_EQ(rec.numbers(), (std::vector<int>{169, 140}));
    dlg.columns_edit()->setText("4");
    dlg.rows_edit()->setText("3");
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.columns, 4);
    EXPECT_EQ(dlg.rows, 3);
}

TEST(NumEdit, FormatsOnFocusOutAndRefusesWhatItCannotHold) {
    app();
    CNumEdit edit;
    edit.SetValue(2, 1.5, true);
    // SetValue() only stores the number and its text; UpdateText() is what puts "1.50" into the
    // field.
    edit.UpdateText();
    EXPECT_EQ(edit.text(), "1.50");
    edit.setText("1.25");
    edit.setCursorPosition(4);
    // Both decimals are already used, so a further digit at the end is refused. The minus sign at
    // position 0 passes because SetValue() allowed negative numbers.
    type_char(&edit, QChar('3'));
    EXPECT_EQ(edit.text(), "1.25");
    edit.setCursorPosition(0);
    type_char(&edit, QChar('-'));
    EXPECT_EQ(edit.text(), "-1.25");
    CNumSpinCtrl spin;
    spin.set_buddy(&edit);
    // The range is 0 to 10 in steps of 0.5. A step up from 10 therefore stays at 10, and a step
    // down gives 9.5.
    spin.spin() = {0, 10, 0.5, 100, 2, {}, true, false};
    spin.UpdateRange();
    edit.setText("10");
    spin.step(1);
    EXPECT_EQ(edit.text(), "10");
    spin.step(-1);
    EXPECT_EQ(edit.text(), "9.5");
}

// The limit counts characters, not weight: 20 kana are accepted here although they would weigh 40
// in a CVarnoEdit. 21 are refused with message 191.
TEST(CLabelingDialog, TwentyCharactersAndCancel) {
    app();
    recording_answerer rec;
    CLabelingDialog dlg;
    dlg.favourite = {"a", "b", "c", "もとのラベル", "e"};
    dlg.show();
    EXPECT_EQ(dlg.edit()->text(), "もとのラベル");
    dlg.edit()->setText(QString(21, u'ラ'));
    dlg.accept();
    EXPECT_EQ(rec.numbers(), std::vector<int>{191});
    // Neither the refused accept() nor the later reject() may write into the favourites; the label
    // is stored only by an accept() that succeeds.
    EXPECT_EQ(dlg.favourite[3], "もとのラベル");
    dlg.reject();
    EXPECT_EQ(dlg.favourite[3], "もとのラベル");
    CLabelingDialog ok;
    ok.show();
    ok.edit()->setText(QString(20, u'ラ'));
    ok.accept();
    EXPECT_EQ(ok.favourite[3], QString(20, u'ラ'));
}

// Checks where the buttons and the release leave the value, and that each of them reports exactly
// once.
TEST(CVarnoSlider, ButtonsAndSnapping) {
    app();
    CVarnoSlider slider;
    slider.setRange(10, 300);
    slider.resize(198, 22);
    std::vector<int> told;
    QObject::connect(&slider, &CVarnoSlider::changed, [&](int v) { told.push_back(v); });
    slider.setValue(95);
    slider.press_minus();
    EXPECT_EQ(slider.value(), 90);
    slider.setValue(95);
    slider.press_plus();
    EXPECT_EQ(slider.value(), 100);
    slider.set_snaps({25, 50, 75, 100, 150, 200});
    // 60 is 10 away from 50 and 15 from 75, so it goes to 50. 63 is 13 away from 50 and 12 from
    // 75, so it goes to 75. 250 is equally far from 200 and from the maximum 300, and the maximum
    // wins.
    for (const auto& [at, to] : std::vector<std::pair<int, int>>{{60, 50}, {63, 75}, {250, 300}}) {
        slider.setValue(at);
        slider.release();
        EXPECT_EQ(slider.value(), to) << at;
    }
    // Five actions give five entries; the setValue() calls in between add none.
    EXPECT_EQ(told, (std::vector<int>{90, 100, 50, 75, 300}));
}

// Follows the panes through a long name, a short one, an empty one and a bar too narrow for them.
TEST(CToolTipStatusBar, PrintNamePaneAndItsTip) {
    app();
    CToolTipStatusBar bar;
    bar.resize(1139, 24);
    bar.show();
    // The layout is computed in resizeEvent(), so the events must run before the panes are asked
    // for.
    QApplication::processEvents();
    EXPECT_TRUE(bar.four_panes());
    const std::u16string name = u"二次関数の問題プリント第一回目の確認テスト";
    bar.set_print_name(name.substr(0, 20), true, true);
    EXPECT_EQ(bar.pane_text(3), QString::fromStdU16String(name.substr(0, 15)));
    EXPECT_EQ(bar.pane_text(1), "問題番号");
    // The tip over pane 3 is the whole name.
    QPoint inside;
    // Scans the middle row of the 24 pixel bar instead of relying on pane positions. The point
    // stays at its default (0, 0) if no position answers with the whole name.
    for (int x = 0; x < bar.width(); ++x)
        if (bar.tip_at(QPoint(x, 12)) == QString::fromStdU16String(name.substr(0, 20))) inside = QPoint(x, 12);
    EXPECT_NE(inside, QPoint());
    bar.set_print_name(u"短い名前", false, false);
    EXPECT_EQ(bar.pane_text(1), "");
    // Both icons are requested, yet pane 1 stays empty because there is no name. Pane 3 then holds
    // one space rather than nothing.
    bar.set_print_name(u"", true, true);
    EXPECT_EQ(bar.pane_text(3), " ");
    EXPECT_EQ(bar.pane_text(1), "");
    // A narrow bar: the slider takes the whole bar, no panes.
    bar.resize(180, 24);
    QApplication::processEvents();
    EXPECT_FALSE(bar.four_panes());
    EXPECT_EQ(bar.slider()->geometry().width(), 178);
}

// Hides and shows the first column and compares its width before and after.
TEST(splitex, HidingAndShowingTheFirstColumnKeepsItsWidth) {
    app();
    splitex s;
    auto* left = new QLabel("search");
    auto* right = new QLabel("view");
    s.addWidget(left);
    s.addWidget(right);
    s.resize(1000, 400);
    s.setSizes({300, 700});
    s.show();
    QApplication::processEvents();
    // The width is read back rather than taken as 300, because the handle also needs a share of
    // the 1000 pixels.
    const int before = s.sizes()[0];
    s.HideColumn();
    QApplication::processEvents();
    EXPECT_EQ(s.column_count(), 1);
    // The margin of 10 pixels allows for what the style may keep for itself.
    EXPECT_GE(right->width(), 990);
    s.ShowColumn();
    QApplication::processEvents();
    EXPECT_EQ(s.column_count(), 2);
    EXPECT_EQ(s.sizes()[0], before);
}

// Runs through the remaining small controls one after the other; the blocks do not depend on each
// other.
TEST(SmallDialogs, EncodingWidthBoxesAndLists) {
    app();
    EncodingOpenFileDlg open;
    EXPECT_EQ(open.GetEncoding(), "UTF-8");
    open.encoding_box()->setCurrentIndex(1);
    EXPECT_EQ(open.GetEncoding(), "SJIS");

    QWidget view;
    WidthComboPair pair;
    pair.Create(&view, view.font(), 5, 1);
    EXPECT_FALSE(pair.line_width()->isVisibleTo(&view));
    EXPECT_EQ(pair.CheckSubCombo(), 0);  // 110 mm is wider than 86 mm
    EXPECT_EQ(pair.guide()->currentText(), "なし");
    EXPECT_EQ(pair.SelectLineWidth(51037), 4);
    EXPECT_EQ(pair.SelectLineWidth(99), 4);
    EXPECT_EQ(pair.line_width()->currentText(), "A4 縦 1段組 : 180mm");

    CMListCtrl list;
    list.addItems({"a", "b", "c"});
    list.resize(100, 100);
    list.show();
    QApplication::processEvents();
    // The item rectangles are taken after the events have run, when the list has its final layout.
    const QRect r0 = list.visualItemRect(list.item(0)), r2 = list.visualItemRect(list.item(2));
    // Clicks without a modifier key add to the selection: the second one keeps item 0 selected,
    // and only another click on item 0 clears it.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r0.center());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r2.center());
    EXPECT_TRUE(list.item(0)->isSelected());
    EXPECT_TRUE(list.item(2)->isSelected());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r0.center());
    EXPECT_FALSE(list.item(0)->isSelected());

    CBorderlineListMenu menu;
    // Twelve items reach past the numbered span: 664 at index 1 and 673 at index 10 cover ten
    // items, and index 11 gets 652 just as index 0 does.
    for (int i = 0; i < 12; ++i) menu.add_item({i, QString::number(i), 0});
    EXPECT_EQ(menu.actions()[0]->data().toInt(), 652);
    EXPECT_EQ(menu.actions()[1]->data().toInt(), 664);
    EXPECT_EQ(menu.actions()[10]->data().toInt(), 673);
    EXPECT_EQ(menu.actions()[11]->data().toInt(), 652);

    CColorListMenu colours;
    colours.add_item({0x0000FF, "赤", 0, 0});
    colours.add_item({0, "その他", 1, 0});
    // Replacing the record changes its colour and its mark, but custom_colour stays as it was.
    colours.SetItemInfo(1, {0x00FF00, "その他", 1, 1});
    EXPECT_EQ(colours.record(1)->selected, 1);
    EXPECT_EQ(colours.custom_colour, 0u);  // black until one is chosen
    EXPECT_EQ(wavy_sample_points(10, 0, 100, 20, 0).size(), 88u);
}
