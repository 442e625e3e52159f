// Typing into the worksheet through the main window as a teacher types: the
// keys go to the widget that has the keyboard, one every 20 to 80 ms, with
// the event loop and the view's 100 ms typing timer running between them;
// clicks, mode buttons, Home, End and Shift+End in the middle. Every key
// lands in the order it was pressed, where the caret stood when it was
// pressed, and the worksheet text holds one caret.
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/document/records/work_modes.h"
#include "platform/text/encoding.h"

namespace {

constexpr std::size_t npos = std::string::npos;

// The widget the keyboard reaches.
QWidget* keyboard() {
    return QApplication::focusWidget();
}

// Keys typed one every interval ms at the widget that has the keyboard.
void type_keys(const QString& keys, int interval) {
    for (QChar c : keys) {
        QWidget* target = keyboard();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, char(c.unicode()));
        QTest::qWait(interval);
    }
}

void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = keyboard();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, mods);
    QTest::qWait(20);
}

// Past the typing timer's next tick: whatever is pending has gone in.
void settle() {
    QTest::qWait(250);
}

// The worksheet text without its markup: what the teacher reads.
std::u16string read_text(const std::string& doc) {
    std::string plain;
    bool in_tag = false;
    for (char c : doc) {
        if (c == '<') in_tag = true;
        else if (c == '>') in_tag = false;
        else if (!in_tag) plain += c;
    }
    return utf8_to_ucs2(plain).value_or(u"");
}

// What the first print head reads.
std::u16string head_text(const std::string& doc) {
    const std::size_t type = doc.find("type=\"ptheader\"");
    const std::size_t open = type == npos ? npos : doc.rfind("<frame", type);
    const std::size_t close = open == npos ? npos : doc.find("</frame>", open);
    return close == npos ? std::u16string() : read_text(doc.substr(open, close - open));
}

std::size_t occurrences_of(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t p = text.find(what); p != npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// The worksheet's carets: the marks the edits leave for the composer.
std::size_t carets(const std::string& doc) {
    return occurrences_of(doc, "<caret");
}

// A click in the middle of the character segment at i.
void click_on(opened_sheet& w, int i) {
    ASSERT_GE(i, 0);
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.centre_of(i));
    QTest::qWait(20);
}

// A click on the mode button of a command on the navigation bars.
void click_mode_button(opened_sheet& w, int command) {
    QWidget* button = nullptr;
    for (int bar : {515, 523})
        if (QToolBar* b = w.frame().bar(bar))
            for (QAction* a : b->actions())
                if (a->data().toInt() == command) button = b->widgetForAction(a);
    ASSERT_NE(button, nullptr) << command;
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(20);
}

// The characters from the caret on (the next n stops), as composed.
std::u16string chars_at_caret(opened_sheet& w, std::size_t n) {
    const caret_pos& c = w.ctx().caret_rec;
    return w.chars_from(c.side == 2 ? c.seg + 1 : c.seg, n);
}

}  // namespace

// The sample worksheet under its print head "第1回テスト": each case puts
// the caret, types, clicks and switches modes as a teacher does, and names
// what the worksheet's text then reads (and must no longer read).
TEST(TypingOrder, KeysLandInOrderWhereTheCaretStood) {
    struct typing_case {
        const char* name;
        // The whole input; gives what the text must read.
        std::function<std::vector<std::u16string>(opened_sheet&)> input;
        std::vector<std::u16string> absent = {};
    };
    const auto head_end = [](opened_sheet& w) {
        click_on(w, w.find(u"回テ"));
        press(Qt::Key_End);
    };
    const typing_case cases[] = {
        {"print head after End, a key every 60 ms",
         [&](opened_sheet& w) -> std::vector<std::u16string> {
             head_end(w);
             type_keys("HEAD F", 60);
             return {u"第1回テストHEAD F"};
         }},
        {"print head after End, a key every 20 ms",
         [&](opened_sheet& w) -> std::vector<std::u16string> {
             head_end(w);
             type_keys("ACKUPTEST", 20);
             return {u"第1回テストACKUPTEST"};
         }},
        {"Home, a key every 80 ms",
         [&](opened_sheet& w) -> std::vector<std::u16string> {
             click_on(w, w.find(u"テスト"));
             press(Qt::Key_Home);
             type_keys("AB", 80);
             return {u"AB第1回テスト"};
         }},
        {"a click right after typing",
         [&](opened_sheet& w) -> std::vector<std::u16string> {
             head_end(w);
             type_keys("XY", 30);
             click_on(w, w.find(u"をせよ") + 1);
             const std::u16string after = chars_at_caret(w, 2);
             type_keys("Z", 50);
             return {u"第1回テストXY", u"Z" + after};
         }},
        {"a mode switch right after typing, then print editing again",
         [&](opened_sheet& w) -> std::vector<std::u16string> {
             head_end(w);
             type_keys("AB", 20);
             click_mode_button(w, CMD_MODE_PROBLEM_SELECTION);
             EXPECT_EQ(w.view().work_mode, WORK_MODE_PROBLEM_SELECTION);
             click_mode_button(w, CMD_MODE_PRINT_EDIT);
             EXPECT_EQ(w.view().work_mode, WORK_MODE_PRINT_EDIT);
             EXPECT_EQ(keyboard(), &w.view());
             const std::u16string after = chars_at_caret(w, 2);
             type_keys("CD", 40);
             return {u"第1回テストAB", u"CD" + after};
         }},
        {"Shift+End selects to the line's end",
         [&](opened_sheet& w) -> std::vector<std::u16string> {
             click_on(w, w.find(u"テスト"));
             press(Qt::Key_Home);
             press(Qt::Key_End, Qt::ShiftModifier);
             type_keys("N", 40);
             return {u"N"};
         },
         {u"第1回", u"テスト"}},
        {"Shift+Home selects to the line's start",
         [&](opened_sheet& w) -> std::vector<std::u16string> {
             head_end(w);
             press(Qt::Key_Home, Qt::ShiftModifier);
             type_keys("M", 40);
             return {u"M"};
         },
         {u"第1回", u"テスト"}},
        {"a table cell, a key every 60 ms",
         [&](opened_sheet& w) -> std::vector<std::u16string> {
             int table = -1;
             for (int i = 1; i < w.ctx().seg_count && table < 0; ++i)
                 if (w.seg(i).kind == FSEG_TABLE) table = i;
             EXPECT_GT(table, 0);
             if (table < 0) return {};
             // The first character of the first cell.
             int first = -1;
             for (int i = w.seg(table).table.first_cell; i < w.ctx().seg_count && first < 0; ++i)
                 if (w.seg(i).kind == FSEG_CHAR && w.seg(i).chr.codes[0] != kParaEndMark) first = i;
             click_on(w, first);
             w.caret_before(first);
             const std::u16string after = chars_at_caret(w, 1);
             type_keys("XYZ", 60);
             return {u"XYZ" + after};
         }},
    };
    for (const typing_case& c : cases) {
        SCOPED_TRACE(c.name);
        opened_sheet w;
        ASSERT_EQ(keyboard(), &w.view());
        const std::vector<std::u16string> expected = c.input(w);
        settle();
        EXPECT_TRUE(w.view().pending_text().empty());
        const std::u16string reads = read_text(w.text());
        for (const std::u16string& e : expected)
            EXPECT_NE(reads.find(e), std::u16string::npos) << ucs2_to_utf8(e) << " in " << ucs2_to_utf8(reads.substr(0, 300));
        const std::u16string head = head_text(w.text());
        for (const std::u16string& a : c.absent) EXPECT_EQ(head.find(a), std::u16string::npos) << ucs2_to_utf8(head);
        EXPECT_LE(carets(w.text()), 1u);
    }
}
