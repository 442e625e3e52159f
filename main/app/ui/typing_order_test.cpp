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

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "main/app/command_ids.h"
#include "main/app/ui/common/bar_controls.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/document/print_doc.h"
#include "main/editengine/markup_tags.h"
#include "main/editengine/restored_frames.h"
#include "main/document/records/work_modes.h"
#include "platform/text/encoding.h"

namespace {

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
    const std::size_t open = type == std::string::npos ? std::string::npos : doc.rfind("<frame", type);
    const std::size_t close = open == std::string::npos ? std::string::npos : doc.find("</frame>", open);
    return close == std::string::npos ? std::u16string() : read_text(doc.substr(open, close - open));
}

std::size_t occurrences_of(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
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

namespace {

// A folder of the test's own outside the fresh users' folders.
struct cell_typing_folder {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("varno-cell-typing-" + std::to_string(QCoreApplication::applicationPid()));
    cell_typing_folder() { std::filesystem::create_directories(root); }
    ~cell_typing_folder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// The program as its start leaves a fresh user: the main window placed by
// the start-up itself (no size of the test's), the search pane beside the
// view.
struct started_program {
    started s{kViewProgramFolder};
    bool up = false;
    started_program() {
        up = s.app.InitInstance() == 1;
        if (up) up = QTest::qWaitForWindowExposed(&s.frame());
        if (up) QApplication::setActiveWindow(&s.frame());
        // What the start leaves to the event loop (the search pane's start).
        QTest::qWait(100);
    }
    ~started_program() { s.app.ExitInstance(); }
    fcmini_ctx& ctx() { return s.frame().context(); }
    const fseg& seg(int i) { return ctx().segs[std::size_t(i)]; }
    // The first character segment of code c from a segment on, or -1.
    int find_char(char16_t c, int from = 1) {
        for (int i = from; i < ctx().seg_count; ++i)
            if (seg(i).kind == FSEG_CHAR && seg(i).chr.codes[0] == c) return i;
        return -1;
    }
    // The cell a segment lies in (the last cell opened before it), or -1.
    int cell_of(int i) {
        for (int k = i; k > 0; --k)
            if (seg(k).kind == FSEG_CELL) return k;
        return -1;
    }
};

// The view's client rectangle of a segment as the view drew it.
QRect drawn_rect(DummyView& view, const fseg& g) {
    const QPoint a = view_client_of(view, g.drawn_x, g.drawn_y);
    const QPoint b = view_client_of(view, g.drawn_x + g.drawn_w, g.drawn_y + g.drawn_h);
    return QRect(a, b);
}

}  // namespace

// The 36-page worksheet saved, then opened in the program as its start
// builds the window: a click behind 甲 in the first cell of the sample
// table and one key. The key stands in the cell behind 甲, drawn, the row
// keeps its height, and the drawn caret stands behind the key; in plain text
// on page 10, keys typed, a click lower in the paragraph and keys again
// leave the paragraph composed and drawn behind them.
TEST(TypingOrder, OpenedWorksheetShowsTheTypedKeyAndCaret) {
    cell_typing_folder folder;
    const std::filesystem::path package = folder.root / "long.vnus";
    FileDialogHooks().save_file = [&](const std::string&, const std::string&) { return package.string(); };
    {
        opened_sheet w(kExtraProblems);
        ASSERT_GE(w.view().page_count(), 30);
        ASSERT_EQ(w.frame().files().SaveWorksheetAs(), 1);
        w.s.app.ExitInstance();
    }
    FileDialogHooks() = {};
    // A copy for a walk-through of the program under a display, when asked.
    if (const char* keep = std::getenv("TYPING_ORDER_KEEP_PACKAGE")) {
        std::error_code ec;
        std::filesystem::copy_file(package, keep, std::filesystem::copy_options::overwrite_existing, ec);
    }

    started_program p;
    ASSERT_TRUE(p.up);
    ASSERT_TRUE(p.s.frame().files().OpenWorksheet(package));
    DummyView& view = p.s.view();
    // The opening composed the worksheet whole: the first key composes only
    // its frame.
    EXPECT_EQ(p.ctx().full_recompose, 0);
    view.repaint();
    QApplication::processEvents();
    ASSERT_GE(view.page_count(), 30);
    // The search pane stands beside the view as the start leaves it.
    splitex* split = p.s.frame().splitter();
    ASSERT_NE(split, nullptr);
    QWidget* pane = split->GetColumnPane(0);
    // The pane shows once the start's messages are closed (as in the
    // program under a display): the view narrower than the page.
    split->ShowColumn();
    QApplication::processEvents();
    view.repaint();
    QApplication::processEvents();
    RecordProperty("view_width", view.width());
    RecordProperty("search_columns", split->column_count());
    RecordProperty("search_pane_width", pane && pane->isVisible() ? pane->width() : 0);

    // In the cell: a click in the right half of 甲, one key.
    const int kou = p.find_char(u'甲');
    ASSERT_GT(kou, 0);
    const int cell = p.cell_of(kou);
    ASSERT_GT(cell, 0);
    const int32_t cell_height = p.seg(cell).height;
    const QRect kou_at = drawn_rect(view, p.seg(kou));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(kou_at.right() - 1, kou_at.center().y()));
    QTest::qWait(30);
    ASSERT_NE(keyboard(), nullptr);
    // As the X server sends a capital: Shift down, the letter, Shift up.
    QTest::keyPress(keyboard(), Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyClick(keyboard(), 'X', Qt::ShiftModifier);
    QTest::keyRelease(keyboard(), Qt::Key_Shift);
    settle();
    EXPECT_LT(view.frames_composed(), int(p.ctx().frames.size()) / 4);
    view.repaint();
    QApplication::processEvents();
    const std::string& doc = *view.document_text();
    // The key goes in behind 甲 (a font mark of its own before it: a latin
    // letter), the caret after it.
    const std::size_t entry_at = doc.find("<entry>甲");
    ASSERT_NE(entry_at, std::string::npos);
    const std::size_t entry_end = doc.find("</entry>", entry_at);
    ASSERT_NE(entry_end, std::string::npos);
    EXPECT_EQ(read_text(doc.substr(entry_at, entry_end - entry_at)), u"甲X") << doc.substr(entry_at, entry_end - entry_at);
    EXPECT_NE(doc.find("X<caret />", entry_at), std::string::npos);
    EXPECT_LE(carets(doc), 1u);
    const int x = p.find_char(u'X');
    ASSERT_GT(x, 0);
    EXPECT_EQ(p.cell_of(x), p.cell_of(p.find_char(u'甲')));
    const fseg& typed = p.seg(x);
    EXPECT_GT(typed.drawn_w, 0);
    EXPECT_GT(typed.drawn_h, 0);
    EXPECT_EQ(p.seg(p.cell_of(x)).height, cell_height) << "the row changed its height";
    // The caret drawn behind the key, on its line.
    const QRect typed_at = drawn_rect(view, typed);
    const QRect caret = view.caret_rect();
    EXPECT_FALSE(caret.isEmpty());
    EXPECT_LE(std::abs(caret.left() - typed_at.right()), 3) << caret.left() << " " << typed_at.right();
    EXPECT_TRUE(caret.intersects(typed_at.adjusted(-4, 0, 4, 0)));

    // Plain text on page 10: ABCDE, a click two lines lower, FG.
    const int part = [&] {
        for (int i = 1; i < p.ctx().seg_count; ++i)
            if (p.seg(i).kind == FSEG_FRAME && p.seg(i).frame.frame_type == FRAME_MONDAI && p.seg(i).frame.page_index == 10)
                return i;
        return -1;
    }();
    ASSERT_GT(part, 0);
    std::vector<int> chars;
    for (int i = part + 1; i < p.ctx().seg_count && p.seg(i).kind != FSEG_FRAME; ++i)
        if (p.seg(i).kind == FSEG_CHAR && p.seg(i).run_flag == 0 && p.seg(i).no_caret == 0 &&
            p.seg(i).chr.codes[0] != kParaEndMark)
            chars.push_back(i);
    ASSERT_GT(chars.size(), 80u);
    view.scroll_to_page(10);
    view.repaint();
    const QRect first_at = drawn_rect(view, p.seg(chars[10]));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(first_at.left() + 1, first_at.center().y()));
    QTest::qWait(30);
    type_keys("ABCDE", 40);
    const int lower = chars[60];
    const QRect lower_at = drawn_rect(view, p.seg(lower + 5));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(lower_at.left() + 1, lower_at.center().y()));
    QTest::qWait(30);
    type_keys("FG", 40);
    settle();
    view.repaint();
    QApplication::processEvents();
    EXPECT_LE(carets(*view.document_text()), 1u);
    EXPECT_NE(read_text(*view.document_text()).find(u"ABCDE"), std::u16string::npos);
    // FG composed, drawn, the caret behind G, and every character of the
    // frame part behind FG drawn on the page below it.
    const int f = p.find_char(u'F', part);
    ASSERT_GT(f, 0);
    ASSERT_EQ(p.seg(f + 1).chr.codes[0], u'G');
    const QRect g_at = drawn_rect(view, p.seg(f + 1));
    EXPECT_GT(p.seg(f + 1).drawn_w, 0);
    // Behind G, or before the character after it (past the space between a
    // latin letter and a Japanese one, or on the next line when G ends its
    // line: the line's own segment stands between them then).
    int after_g = f + 2;
    while (after_g < p.ctx().seg_count && p.seg(after_g).kind != FSEG_CHAR) ++after_g;
    ASSERT_LT(after_g, p.ctx().seg_count);
    const QRect next_at = drawn_rect(view, p.seg(after_g));
    const int caret_x = view.caret_rect().left();
    EXPECT_TRUE(std::abs(caret_x - g_at.right()) <= 3 || std::abs(caret_x - next_at.left()) <= 3)
        << caret_x << " " << g_at.right() << " " << next_at.left();
    EXPECT_TRUE(view.caret_rect().intersects(g_at.adjusted(-6, 0, 6, 0)) ||
                view.caret_rect().intersects(next_at.adjusted(-6, 0, 6, 0)));
    int shown = 0, missing = 0;
    for (int i = f + 2; i < p.ctx().seg_count && p.seg(i).kind != FSEG_FRAME; ++i) {
        const fseg& s = p.seg(i);
        if (s.kind != FSEG_CHAR || s.chr.codes[0] == kParaEndMark) continue;
        if (s.drawn_w > 0 && s.drawn_h > 0) ++shown;
        else ++missing;
    }
    EXPECT_GT(shown, 10);
    EXPECT_EQ(missing, 0);
}

// Enter held down in a table cell (the keyboard repeating it): each repeat
// is one more paragraph of the cell, until the row would be taller than a
// column. That Enter is refused with M0309 and the worksheet stays as the
// last Enter left it; the Enters before it can still be undone, and a click
// and a key afterwards land where the click put the caret.
TEST(TypingOrder, EnterHeldInACellStopsWhereTheRowFillsAColumn) {
    opened_sheet w;
    const int kou = w.find(u"甲");
    ASSERT_GT(kou, 0);
    const QPoint kou_at = w.centre_of(kou);
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, kou_at + QPoint(3, 0));
    QTest::qWait(20);
    int presses = 0;
    for (; presses < 150 && !w.s.rec.shown(309); ++presses) press(Qt::Key_Return);
    settle();
    RecordProperty("enters", presses);
    ASSERT_TRUE(w.s.rec.shown(309)) << presses;
    EXPECT_TRUE(w.frame().edit().commands().CanUndo());
    EXPECT_LE(carets(w.text()), 1u);
    // The cell still holds 甲, the worksheet composes and shows its pages.
    EXPECT_NE(read_text(w.text()).find(u"甲"), std::u16string::npos);
    EXPECT_GT(w.ctx().seg_count, 1);
    // A click on 乙 and a key: the key goes in beside 乙.
    const int otsu = w.find(u"乙");
    ASSERT_GT(otsu, 0);
    click_on(w, otsu);
    type_keys("Y", 40);
    settle();
    const std::u16string reads = read_text(w.text());
    EXPECT_TRUE(reads.find(u"乙Y") != std::u16string::npos || reads.find(u"Y乙") != std::u16string::npos)
        << ucs2_to_utf8(reads.substr(0, 300));
}

// Keys typed one at a time in two frames of a 36-page worksheet, each
// flushed by the view's typing path: every keystroke (typed over its frame
// alone in the problem, over the whole document in the print head) stores
// the text the edit command's escape over the whole text would store (no
// range marker left, nothing more to escape), and Undo and Redo step
// through exactly the texts the keys left, both ways.
TEST(TypingOrder, EachKeyStoresWhatTheWholeEscapeStoresAndUndoStepsThroughIt) {
    opened_sheet w(kExtraProblems);
    CPrintDoc& doc = *w.frame().edit().commands().env().doc;
    const restored_frames& restored = doc.m_internalFrames.restored;
    std::vector<std::string> texts{w.text()};
    const std::size_t in_frame_before = restored.typed_in_frame;
    int plain = 0, known_alike = 0;
    const auto key = [&](std::string_view name) {
        w.view().FlushTypedText();
        const std::string& t = w.text();
        EXPECT_NE(t, texts.back()) << name;
        EXPECT_LE(carets(t), 1u) << name;
        for (std::string_view marker : {"<pend />", "<rep-s />", "<rep-e />"})
            EXPECT_EQ(t.find(marker), std::string::npos) << name << ": " << marker;
        std::string escaped = t;
        EXPECT_EQ(EscapeUnknownTags(escaped), 0) << name;
        plain += restored.last_typed.plain ? 1 : 0;
        // The state filed before the key is the one the whole comparison
        // of the two texts gives, byte for byte, however much of them the
        // history took as alike by the pieces they share.
        const undo_history& history = w.frame().edit().commands().history();
        const undo_delta whole = make_undo_delta(t, texts.back());
        const undo_delta* filed = history.newest_undo();
        EXPECT_NE(filed, nullptr) << name;
        if (filed) {
            EXPECT_EQ(filed->front, whole.front) << name;
            EXPECT_EQ(filed->back, whole.back) << name;
            EXPECT_EQ(filed->middle, whole.middle) << name;
        }
        const auto [front, back] = history.last_known_alike();
        if (front + back > t.size() / 2) ++known_alike;
        texts.push_back(t);
    };
    const auto type_each = [&](const QString& keys, std::string_view name) {
        for (QChar c : keys) {
            QTest::keyClick(&w.view(), char(c.unicode()));
            key(name);
        }
    };
    // A problem's paragraph on page 10, then the print head, then back.
    const int part = w.part_on_page(10);
    ASSERT_GT(part, 0);
    click_on(w, w.char_of_part(part, 24));
    type_each("ab<c&", "page 10");
    click_on(w, w.find(u"回テ"));
    type_each("x>y", "the print head");
    click_on(w, w.char_of_part(w.part_on_page(10), 3));
    type_each("z", "page 10 again");
    const std::size_t keys = texts.size() - 1;
    // The problem's keys are typed over their frame alone (the print head's
    // over the whole document), each with plain text around it.
    EXPECT_EQ(restored.typed_in_frame - in_frame_before, 6u);
    EXPECT_EQ(std::size_t(plain), restored.typed_in_frame - in_frame_before);
    // Each key after the first in the same frame (b, c, & on page 10) finds
    // the pieces around its frame filed with the text before ("<" is
    // escaped, and its neighbours compare the whole).
    EXPECT_GE(known_alike, 2);
    for (std::size_t k = keys; k > 0; --k) {
        w.frame().commands().execute(CMD_EDIT_UNDO);
        QApplication::processEvents();
        ASSERT_EQ(w.text(), texts[k - 1]) << "undo to before key " << k;
    }
    for (std::size_t k = 1; k <= keys; ++k) {
        w.frame().commands().execute(CMD_EDIT_REDO);
        QApplication::processEvents();
        ASSERT_EQ(w.text(), texts[k]) << "redo of key " << k;
    }
}

// The keystroke's check that the document holds the text the view shows
// takes the two as alike only while neither text changed since the last
// composition took the view's copy: a text stored into the document
// without a composition, or the document text rewritten in place, is
// found at the next key and given up for the view's, as the comparison of
// the bytes finds it; texts left alike keep the history going.
TEST(TypingOrder, TheNextKeyFindsADocumentTextStoredOrRewrittenSinceTheComposition) {
    opened_sheet w(kExtraProblems);
    CPrintDoc& doc = w.frame().edit().document();
    const CEditCommands& commands = w.frame().edit().commands();
    const int part = w.part_on_page(10);
    ASSERT_GT(part, 0);
    click_on(w, w.char_of_part(part, 24));
    const auto key = [&](char c) {
        QTest::keyClick(&w.view(), c);
        w.view().FlushTypedText();
    };
    key('a');
    key('b');
    ASSERT_GE(commands.history().undo_count(), 2u);
    ASSERT_EQ(*doc.m_xmlText, w.text());
    struct row {
        const char* name;
        std::function<void(std::string&)> change;
    } rows[] = {
        {"stored without a composition", [&](std::string& shown) { doc.SetXmlText(shown + "<!-- stored -->"); }},
        {"rewritten in place", [&](std::string& shown) {
             (void)shown;
             std::string& text = *doc.m_xmlText;
             const std::size_t at = text.rfind("</fctext>");
             ASSERT_NE(at, std::string::npos);
             text[at + 2] = 'F';
             doc.note_text_rewritten();
         }},
    };
    for (const row& r : rows) {
        std::string shown = w.text();
        r.change(shown);
        ASSERT_NE(*doc.m_xmlText, w.text()) << r.name;
        key('c');
        // The view's text was taken (its history begun again) and the key
        // typed into it.
        EXPECT_EQ(*doc.m_xmlText, w.text()) << r.name;
        EXPECT_EQ(w.text().find("<!-- stored -->"), std::string::npos) << r.name;
        EXPECT_EQ(w.text().find("</Fctext>"), std::string::npos) << r.name;
        EXPECT_EQ(commands.history().undo_count(), 1u) << r.name;
    }
    // Alike texts keep the history: two more keys, two more states.
    key('d');
    key('e');
    EXPECT_EQ(commands.history().undo_count(), 3u);
}
