// Editing in the view of the main window (QTest, offscreen) on the long
// builder worksheet (36 pages in the high school style) entered as after an
// opening, mostly on its page 10: the mouse places the caret and selects,
// the cursor follows what lies under it, typed text and the input method's
// commits become edits of the real document with its undo history and
// composer, and the formatting commands draw what they store.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

#include "main/app/command_ids.h"
#include "main/text/messages.h"
#include "main/app/typed_text.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/format/format_bars.h"
#include "main/format/ui/format_wiring.h"
#include "main/format/ui/tool_bar_edit.h"
#include "platform/text/encoding.h"

namespace {

// Dark pixels in a rectangle of a view image.
int dark_pixels(const QImage& img, const QRect& r) {
    int n = 0;
    const QRect c = r.intersected(img.rect());
    for (int y = c.top(); y <= c.bottom(); ++y)
        for (int x = c.left(); x <= c.right(); ++x) n += qGray(img.pixel(x, y)) < 100;
    return n;
}

// The screen rectangle of a run of segments (client pixels).
QRect run_rect(opened_sheet& w, const std::vector<int>& run) {
    QRect r;
    for (int i : run) {
        const fseg& g = w.seg(i);
        const QPoint a = w.client_of(g.drawn_x, g.drawn_y);
        r |= QRect(a, QSize(std::max(1, pt100_to_pixel(g.drawn_w, w.view().zoom())),
                            std::max(1, pt100_to_pixel(g.drawn_h, w.view().zoom()))));
    }
    return r;
}

// The page of the long worksheet the tests edit on.
constexpr int kEditPage = 10;

}  // namespace

TEST(ViewInput, ClickShiftClickCursorsDragScrollAndPrintHead) {
    opened_sheet w(kExtraProblems);
    ASSERT_GT(w.view().page_count(), 20);
    // The problems fill every page, in order.
    std::vector<int> parts(std::size_t(w.view().page_count()) + 1);
    int last_page = 0;
    for (int i = 1; i < w.ctx().seg_count; ++i) {
        const fseg& f = w.seg(i);
        if (f.kind != FSEG_FRAME || f.frame.frame_type != FRAME_MONDAI) continue;
        ASSERT_GE(f.frame.page_index, last_page) << i;
        ASSERT_LE(f.frame.page_index, std::max(1, last_page + 1)) << i;
        ASSERT_LT(f.frame.page_index, int(parts.size())) << i;
        last_page = f.frame.page_index;
        ++parts[std::size_t(last_page)];
    }
    EXPECT_EQ(last_page, w.view().page_count());
    for (int page = 1; page <= last_page; ++page) EXPECT_GT(parts[std::size_t(page)], 0) << page;

    // A click on a problem number of page 10 puts the caret behind the
    // number.
    const int part = w.part_on_page(kEditPage);
    ASSERT_GT(part, 0);
    int number = -1;
    for (int i = part + 1; i < w.ctx().seg_count && w.seg(i).kind != FSEG_FRAME && number < 0; ++i)
        if (w.seg(i).kind == FSEG_CHAR && w.seg(i).run_flag == 1 && w.seg(i).drawn_w > 0) number = i;
    ASSERT_GT(number, 0) << "page " << kEditPage << " begins with a problem";
    const int behind = w.char_of_part(part, 0);
    ASSERT_GT(behind, number);
    const fseg& digit = w.seg(number);
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.client_of(digit.drawn_x + digit.drawn_w / 2 + 1, digit.drawn_y + digit.drawn_h / 2));
    EXPECT_EQ(caret_order(w.ctx().caret_rec), behind);
    EXPECT_FALSE(caret_has_selection(w.ctx()));

    // Shift+click selects from the old caret to the click.
    const int far = w.char_of_part(part, 30);
    ASSERT_GT(far, behind);
    QTest::mouseClick(&w.view(), Qt::LeftButton, Qt::ShiftModifier, w.centre_of(far));
    EXPECT_TRUE(caret_has_selection(w.ctx()));
    EXPECT_EQ(caret_order(w.ctx().anchor_rec), behind);
    EXPECT_EQ(caret_order(w.ctx().caret_rec), far);

    // The cursor by what lies under it: the sample problem's table on page 1.
    int table = -1;
    for (int i = 1; i < w.ctx().seg_count && table < 0; ++i)
        if (w.seg(i).kind == FSEG_TABLE) table = i;
    ASSERT_GT(table, 0);
    const fseg& t = w.seg(table);
    const fseg& cell = w.seg(t.table.first_cell);
    const QPoint boundary = w.client_of(t.drawn_x + cell.x + cell.width, t.drawn_y + cell.y + cell.height / 2);
    const QPoint inside_cell = w.client_of(t.drawn_x + cell.x + cell.width / 2, t.drawn_y + cell.y + cell.height / 2);
    const QPoint text = w.centre_of(w.find(u"をせよ"));
    const page_area_geometry& g = w.view().area_geometry();
    const QPoint grey(g.area_left + 5, text.y());
    struct cursor_case {
        QPoint at;
        int cursor;
    };
    for (const cursor_case& c : {cursor_case{boundary, VIEW_CURSOR_COLUMN}, {inside_cell, VIEW_CURSOR_IBEAM},
                                 {text, VIEW_CURSOR_IBEAM}, {grey, VIEW_CURSOR_DEFAULT}}) {
        EXPECT_EQ(w.view().CursorAt(c.at), c.cursor) << c.at.x() << "," << c.at.y();
        QTest::mouseMove(&w.view(), c.at);
    }
    QTest::mouseMove(&w.view(), boundary);
    EXPECT_EQ(w.view().cursor().shape(), Qt::BitmapCursor);
    QTest::mouseMove(&w.view(), text);
    EXPECT_EQ(w.view().cursor().shape(), Qt::IBeamCursor);

    // A drag in the band above the page area's bottom scrolls 28 pixels a
    // step (every fifth move); the caret at the pointer is kept in view too.
    const QRect area = w.view().page_area();
    w.view().set_scroll(QPoint(0, 0));
    w.view().repaint();
    const QPoint start(area.center().x(), area.top() + 200), low(area.center().x(), area.bottom() - 40);
    QTest::mousePress(&w.view(), Qt::LeftButton, {}, start);
    const auto drag_moves = [&] {
        const int from = w.view().scroll().y();
        for (int k = 0; k < 5; ++k) {
            QMouseEvent move(QEvent::MouseMove, QPointF(low + QPoint(k, 0)), w.view().mapToGlobal(QPointF(low)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&w.view(), &move);
        }
        return w.view().scroll().y() - from;
    };
    EXPECT_GE(drag_moves(), 28);
    EXPECT_EQ(drag_moves(), 28);
    QTest::mouseRelease(&w.view(), Qt::LeftButton, {}, low);
    EXPECT_EQ(w.view().m_bSelecting, 0);

    // A Shift+click from a problem into the print head keeps the old caret.
    const int head = w.find(u"第1回");
    ASSERT_GT(head, 0);
    int head_frame = head;
    while (head_frame > 0 && w.seg(head_frame).kind != FSEG_FRAME) --head_frame;
    EXPECT_EQ(w.seg(head_frame).frame.frame_type, FRAME_PTHEADER);
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.centre_of(w.find(u"をせよ")));
    const int kept = caret_order(w.ctx().caret_rec);
    QTest::mouseClick(&w.view(), Qt::LeftButton, Qt::ShiftModifier, w.centre_of(head));
    EXPECT_EQ(caret_order(w.ctx().caret_rec), kept);
    EXPECT_FALSE(caret_has_selection(w.ctx()));

    // The right button calls the context menu's hook.
    QPoint menu_at;
    w.view().context_menu_requested = [&](const QPoint& global) { menu_at = global; };
    QTest::mouseClick(&w.view(), Qt::RightButton, {}, text);
    EXPECT_EQ(menu_at, w.view().mapToGlobal(text));
}

// Typing, Enter and Backspace in a paragraph of page 10, and Enter in the
// sample problem's border box.
TEST(ViewInput, TypingEnterAndBackspaceInOrder) {
    opened_sheet w(kExtraProblems);
    const std::string before = w.text();
    const int part = w.part_on_page(kEditPage);
    ASSERT_GT(part, 0);
    // Four characters before the caret and four behind it; the frames before
    // the edited one keep their segments.
    const int lead = w.char_of_part(part, 20), at = w.char_of_part(part, 24);
    ASSERT_GT(lead, 0);
    const std::u16string ahead = w.chars_from(lead, 4), behind = w.chars_from(at, 4);
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.centre_of(at));
    w.caret_before(at);

    // The pending buffer holds the brackets escaped; the document the
    // characters, composed in where the caret stood on page 10.
    for (char16_t c : std::u16string(u"a<b")) w.view().OnChar(c);
    EXPECT_EQ(w.view().pending_text(), u"a&lt;b");
    w.view().FlushTypedText();
    EXPECT_TRUE(w.view().pending_text().empty());
    EXPECT_NE(w.text().find("a&lt;b"), std::string::npos);
    EXPECT_EQ(w.chars_from(lead, 11), ahead + u"a<b" + behind);
    EXPECT_EQ(w.seg(part).frame.page_index, kEditPage);
    // One undo step, back byte for byte.
    w.undo();
    EXPECT_EQ(w.text(), before);
    EXPECT_EQ(w.chars_from(lead, 8), ahead + behind);

    // Typed through the keys: one flush per key, each at the caret the last
    // one left; Backspace right after typing first applies what is pending.
    w.caret_before(at);
    QTest::keyClicks(&w.view(), "x");
    w.view().OnChar(u'y');
    EXPECT_EQ(w.view().pending_text(), u"xy");
    QTest::keyClick(&w.view(), Qt::Key_Backspace);
    w.view().FlushTypedText();
    EXPECT_EQ(w.chars_from(lead, 9), ahead + u"x" + behind);

    // Enter splits the paragraph at once.
    const auto paragraphs = [&] {
        std::size_t n = 0;
        for (std::size_t p = w.text().find("<p"); p != std::string::npos; p = w.text().find("<p", p + 1))
            n += w.text()[p + 2] == ' ' || w.text()[p + 2] == '>';
        return n;
    };
    const std::size_t count = paragraphs();
    w.caret_before(at);
    QTest::keyClick(&w.view(), Qt::Key_Return);
    EXPECT_EQ(paragraphs(), count + 1);
    EXPECT_TRUE(w.view().pending_text().empty());
    const std::vector<int> moved = w.find_run(behind, lead);
    ASSERT_FALSE(moved.empty());
    EXPECT_NE(w.seg(moved.front()).line_index, w.seg(lead).line_index);
    // Not inside the border box's nested layout (page 1).
    const std::string split = w.text();
    caret_place(w.ctx().caret_rec, w.ctx(), w.find(u"か"), 2);
    w.ctx().anchor_rec = caret_pos{};
    w.view().repaint();
    QTest::keyClick(&w.view(), Qt::Key_Return);
    EXPECT_EQ(w.text(), split);
}

TEST(ViewInput, InputMethodPreeditCommitUndoLongCommitAndRollback) {
    opened_sheet w(kExtraProblems);
    const std::string before = w.text();
    const std::vector<int> shown = w.s.rec.numbers();
    const int part = w.part_on_page(kEditPage);
    ASSERT_GT(part, 0);
    const int lead = w.char_of_part(part, 20), at = w.char_of_part(part, 24);
    ASSERT_GT(lead, 0);
    const std::u16string ahead = w.chars_from(lead, 4), behind = w.chars_from(at, 4);
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.centre_of(at));
    w.caret_before(at);
    const QImage plain = w.shot();
    const QRect caret = w.view().caret_rect();
    ASSERT_FALSE(caret.isNull());
    EXPECT_TRUE(w.view().rect().contains(caret));
    EXPECT_TRUE(static_cast<QWidget&>(w.view()).inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_EQ(static_cast<QWidget&>(w.view()).inputMethodQuery(Qt::ImCursorRectangle).toRect(), caret);
    EXPECT_GT(static_cast<QWidget&>(w.view()).inputMethodQuery(Qt::ImFont).value<QFont>().pixelSize(), 0);

    // The pre-edit text drawn at the caret, underlined.
    QInputMethodEvent preedit(QString::fromUtf8("すうがく"), {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 4, 1)});
    QApplication::sendEvent(&w.view(), &preedit);
    EXPECT_EQ(w.view().preedit(), QString::fromUtf8("すうがく"));
    const QImage drawn = w.shot();
    // Drawn where the caret stands: the glyphs, and an underline (a dark row
    // across the text) that the page had not.
    const auto underline_rows = [&](const QImage& img) {
        int rows = 0;
        for (int y = caret.top(); y < caret.bottom() + 4; ++y)
            rows += dark_pixels(img, QRect(caret.left() + 3, y, 30, 1)) >= 28;
        return rows;
    };
    EXPECT_GE(underline_rows(drawn), 1);
    EXPECT_EQ(underline_rows(plain), 0);
    EXPECT_NE(drawn.copy(caret.adjusted(0, 0, 60, 0)), plain.copy(caret.adjusted(0, 0, 60, 0)));
    EXPECT_EQ(w.text(), before);

    // The commit is typed: composed in at the caret, one undo removes it.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("数学"));
    QApplication::sendEvent(&w.view(), &commit);
    EXPECT_TRUE(w.view().preedit().isEmpty());
    EXPECT_EQ(w.chars_from(lead, 10), ahead + u"数学" + behind);
    w.undo();
    EXPECT_EQ(w.text(), before);

    // 200 kanji (600 bytes) arrive whole.
    w.caret_before(at);
    std::u16string kanji;
    for (int k = 0; k < 200; ++k) kanji += char16_t(u'亜' + k % 50);
    QInputMethodEvent big;
    big.setCommitString(QString::fromStdU16String(kanji));
    QApplication::sendEvent(&w.view(), &big);
    EXPECT_EQ(w.chars_from(lead, 208), ahead + kanji + behind);
    EXPECT_EQ(w.s.rec.numbers(), shown) << "no M0365";

    // A recomposition that fails shows M0309 and the worksheet stays as it
    // was, with no undo step more.
    const std::string held = w.text();
    const std::size_t steps = w.frame().edit().commands().history().undo_count();
    edit_commands_env env = w.frame().edit().commands().env();
    const std::function<int()> compose = env.compose_for_command;
    int calls = 0;
    env.compose_for_command = [&] { return ++calls == 1 ? -1 : compose(); };
    w.frame().edit().commands().attach(env);
    w.caret_before(at);
    w.type("z");
    ASSERT_EQ(w.s.rec.messages.size(), shown.size() + 1);
    EXPECT_EQ(w.s.rec.messages.back().text, message_text(309));
    EXPECT_EQ(w.text(), held);
    EXPECT_EQ(w.chars_from(lead, 208), ahead + kanji + behind);
    EXPECT_EQ(w.frame().edit().commands().history().undo_count(), steps);
}

TEST(ViewInput, TypedPiecesCutBetweenCharacters) {
    std::string kanji;
    for (int k = 0; k < 200; ++k) kanji += "数";
    struct split_case {
        std::string text;
        std::size_t pieces;
    };
    const std::string brackets = std::string(509, 'a') + "&lt;b";
    for (const split_case& c : {split_case{"", 0}, {"abc", 1}, {std::string(511, 'a'), 1},
                                {std::string(512, 'a'), 2}, {kanji, 2}, {brackets, 2}}) {
        const std::vector<std::string> p = split_typed_text(c.text, kTypedTextLimit);
        ASSERT_EQ(p.size(), c.pieces) << c.text.size();
        std::string joined;
        for (const std::string& s : p) {
            EXPECT_LE(s.size(), kTypedTextLimit);
            EXPECT_TRUE(utf8_to_ucs2(s).has_value());
            joined += s;
        }
        EXPECT_EQ(joined, c.text);
    }
    EXPECT_EQ(split_typed_text(brackets, kTypedTextLimit)[1], "&lt;b");
}

TEST(ViewInput, BoldFromTheFormatCommandsDrawsBoldAndUndoes) {
    opened_sheet w(kExtraProblems);
    // A word of page 10, selected by a click and a Shift+click.
    const int part = w.part_on_page(kEditPage);
    ASSERT_GT(part, 0);
    std::vector<int> run;
    for (int n = 6; n < 10; ++n) run.push_back(w.char_of_part(part, n));
    ASSERT_GT(run.front(), 0);
    ASSERT_EQ(w.seg(run.front()).line_index, w.seg(run.back()).line_index);
    const std::u16string chars = w.chars_from(run.front(), run.size());
    const std::string word = ucs2_to_utf8(chars);
    const QRect area = run_rect(w, run);
    // The pages without a selection or caret over the word.
    const auto shot_without_selection = [&] {
        w.caret_before(w.find(u"二番"));
        return w.shot();
    };
    const QImage plain = shot_without_selection();
    const std::string before = w.text();
    const std::size_t steps = w.frame().edit().commands().history().undo_count();
    const auto bold_count = [&] {
        int bold = 0;
        for (int i = 0; i < w.ctx().seg_count; ++i) bold += w.seg(i).kind == FSEG_CHAR && w.seg(i).chr.bold > 0;
        return bold;
    };
    const int bold_before = bold_count();

    const auto select_word_and_press_bold = [&] {
        const fseg& first = w.seg(run.front());
        const fseg& last = w.seg(run.back());
        QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.client_of(first.drawn_x + 1, first.drawn_y + first.drawn_h / 2));
        QTest::mouseClick(&w.view(), Qt::LeftButton, Qt::ShiftModifier,
                          w.client_of(last.drawn_x + last.drawn_w - 1, last.drawn_y + last.drawn_h / 2));
        EXPECT_TRUE(caret_has_selection(w.ctx()));
        w.frame().character_bar()->button(CMD_FORMAT_BOLD)->trigger();
    };
    select_word_and_press_bold();
    EXPECT_EQ(w.frame().edit().commands().history().undo_count(), steps + 1);
    EXPECT_NE(w.text().find("<bold-s />" + word + "<bold-e />"), std::string::npos) << word;
    EXPECT_EQ(w.text().find("<bold-s /><bold-e />"), std::string::npos);
    EXPECT_EQ(bold_count(), bold_before + int(run.size()));
    for (int i : run) EXPECT_GT(w.seg(i).chr.bold, 0);
    EXPECT_EQ(w.chars_from(run.front(), run.size()), chars);
    // Drawn bold: more ink where the word stands.
    const QImage thick = shot_without_selection();
    EXPECT_GT(dark_pixels(thick, area), dark_pixels(plain, area) + 4);

    // Undo restores the document byte for byte.
    w.undo();
    EXPECT_EQ(w.text(), before);
    EXPECT_EQ(bold_count(), bold_before);
    // Bold twice: on, and off again, drawn as before.
    w.frame().character_bar()->button(CMD_FORMAT_BOLD)->setChecked(false);
    select_word_and_press_bold();
    EXPECT_NE(w.text().find("<bold-s />" + word + "<bold-e />"), std::string::npos);
    select_word_and_press_bold();
    EXPECT_EQ(w.text().find("<bold-s />" + word), std::string::npos);
    EXPECT_EQ(w.text().find("<bold-s /><bold-e />"), std::string::npos);
    EXPECT_EQ(bold_count(), bold_before);
    EXPECT_EQ(dark_pixels(shot_without_selection(), area), dark_pixels(plain, area));
}

// A short last line of a paragraph on page 10, centred and back.
TEST(ViewInput, CentredParagraphDrawnCentred) {
    opened_sheet w(kExtraProblems);
    const int part = w.part_on_page(kEditPage);
    ASSERT_GT(part, 0);
    // The characters of each line of the part, by line.
    const auto line_of = [&](int line) {
        std::vector<int> chars;
        for (int i = part + 1; i < w.ctx().seg_count && w.seg(i).kind != FSEG_FRAME; ++i)
            if (w.seg(i).kind == FSEG_CHAR && w.seg(i).line_index == line && w.seg(i).drawn_w > 0) chars.push_back(i);
        return chars;
    };
    const fseg frame = w.seg(part);
    const int32_t frame_right = frame.drawn_x + frame.width;
    // The first line that ends well before the frame's right edge.
    int short_line = -1;
    for (int i = part + 1; i < w.ctx().seg_count && w.seg(i).kind != FSEG_FRAME && short_line < 0; ++i) {
        if (w.seg(i).kind != FSEG_CHAR || w.seg(i).run_flag != 0) continue;
        const std::vector<int> line = line_of(w.seg(i).line_index);
        const fseg& last = w.seg(line.back());
        if (line.size() >= 3 && last.drawn_x + last.drawn_w < frame_right - frame.width / 3) short_line = w.seg(i).line_index;
    }
    ASSERT_GE(short_line, 0);
    const int32_t left = w.seg(line_of(short_line).front()).drawn_x;
    // Where the line's ink begins on the screen, from a little left of
    // where the line began, and where its first character's segment lies
    // (client x).
    struct drawn_line {
        int ink = -1, first = 0;
    };
    int from = -1;
    const auto drawn = [&] {
        const std::vector<int> line = line_of(short_line);
        const QRect r = run_rect(w, line);
        if (from < 0) from = r.left() - 6;
        const QImage img = w.shot();
        drawn_line d;
        d.first = r.left();
        for (int x = from; x <= r.right() && d.ink < 0; ++x)
            if (dark_pixels(img, QRect(x, r.top(), 1, r.height())) > 0) d.ink = x;
        return d;
    };
    const drawn_line plain = drawn();
    EXPECT_NEAR(plain.ink, plain.first, 4);
    const auto count = [&](std::string_view what) {
        std::size_t n = 0;
        for (std::size_t p = w.text().find(what); p != std::string::npos; p = w.text().find(what, p + 1))
            ++n;
        return n;
    };
    const std::size_t centred = count("text-align=\"center\"");

    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.centre_of(line_of(short_line)[1]));
    w.frame().paragraph_bar()->button(CMD_ALIGN_CENTRE)->trigger();
    EXPECT_EQ(count("text-align=\"center\""), centred + 1);
    // The line's text lies about the column's middle, and is drawn there.
    const std::vector<int> now = line_of(short_line);
    ASSERT_GE(now.size(), 3u);
    const int32_t mid_text = (w.seg(now.front()).drawn_x + w.seg(now.back()).drawn_x + w.seg(now.back()).drawn_w) / 2;
    EXPECT_NEAR(mid_text, frame.drawn_x + frame.width / 2, 1100);
    const drawn_line middle = drawn();
    EXPECT_NEAR(middle.ink, middle.first, 4);
    EXPECT_GT(middle.ink, plain.ink + 20);

    // Pressed again: back to the paragraph's own alignment, drawn as before.
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.centre_of(now[1]));
    w.frame().paragraph_bar()->button(CMD_ALIGN_CENTRE)->trigger();
    EXPECT_EQ(count("text-align=\"center\""), centred);
    EXPECT_EQ(count("text-align=\"\""), 1u);
    EXPECT_EQ(w.seg(line_of(short_line).front()).drawn_x, left);
    EXPECT_EQ(drawn().ink, plain.ink);
}

// Backspace right behind a problem's number: the number is the worksheet's,
// not the teacher's text, and stays; nothing else is deleted either.
TEST(ViewInput, BackspaceBehindAProblemNumberChangesNothing) {
    opened_sheet w;
    const int part = w.part_on_page(1);
    ASSERT_GT(part, 0);
    const int behind = w.char_of_part(part, 0);
    ASSERT_GT(behind, 0);
    // The number and the source line end their paragraph.
    ASSERT_EQ(w.chars_from(behind, 3), u"\u21B2次の");
    const std::string before = w.text();
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.centre_of(behind));
    w.caret_before(behind);
    w.view().repaint();
    QTest::keyClick(&w.view(), Qt::Key_Backspace);
    w.view().FlushTypedText();
    EXPECT_EQ(w.text(), before);
    EXPECT_EQ(caret_order(w.ctx().caret_rec), behind);
    // One character further on, Backspace deletes as ever.
    w.caret_before(w.char_of_part(part, 2));
    QTest::keyClick(&w.view(), Qt::Key_Backspace);
    EXPECT_NE(w.text(), before);
    EXPECT_EQ(w.chars_from(w.char_of_part(w.part_on_page(1), 1), 2), u"の計");
}

namespace {

// What the page drawing left in every segment but the spare slots: the
// places the hit tests, the caret and the selection read.
std::vector<std::array<int32_t, 6>> drawn_places(const fcmini_ctx& ctx) {
    std::vector<std::array<int32_t, 6>> out;
    for (int i = 0; i < ctx.seg_count; ++i) {
        const fseg& f = ctx.segs[std::size_t(i)];
        if (f.kind != FSEG_SPARE) out.push_back({f.drawn_x, f.drawn_y, f.drawn_w, f.drawn_h, f.nest_depth, f.view_mark});
    }
    return out;
}

}  // namespace

// A key that wraps a line on page 10 moves every frame behind it: the view
// places at once only the pages it shows, and the pages behind when their
// places are read — a click on one of them, a key that moves the caret, the
// quiet spell after typing. Each way the click lands on the clicked page and
// the places are those of a full placement.
TEST(ViewInput, AWrapPlacesThePagesShownAndThoseBehindWhenRead) {
    opened_sheet w(kExtraProblems);
    const int part = w.part_on_page(kEditPage);
    ASSERT_GT(part, 0);
    const int at = w.char_of_part(part, 24);
    ASSERT_GT(at, 0);
    w.view().scroll_to_page(kEditPage);
    w.view().repaint();
    w.caret_before(at);
    fcmini_ctx& ctx = w.frame().context();
    DummyView& view = w.view();
    // Keys at the caret until one wraps a line: frames behind the edited
    // one placed again as they were composed.
    const auto type_to_wrap = [&] {
        for (int k = 0; k < 300; ++k) {
            view.pages_placed = 0;
            QTest::keyClick(&view, Qt::Key_A);
            view.FlushTypedText();
            QApplication::processEvents();
            if (view.frames_composed(3) > 0) return true;
        }
        return false;
    };
    enum class read_by { click, end_key, quiet_spell };
    for (const read_by how : {read_by::click, read_by::end_key, read_by::quiet_spell}) {
        SCOPED_TRACE(int(how));
        view.scroll_to_page(kEditPage);
        view.repaint();
        ASSERT_TRUE(type_to_wrap());
        const int shown = int(ListVisiblePages(view.area_geometry()).size());
        EXPECT_LE(view.pages_placed, shown + 1);
        EXPECT_GT(view.places_waiting(), 0);
        const int far = view.page_count() - 2;
        switch (how) {
        case read_by::click: {
            // Scrolled there: the paint places the pages it draws, the press
            // the others.
            view.scroll_to_page(far);
            view.repaint();
            EXPECT_GT(view.places_waiting(), 0);
            const QRect area = view.page_area();
            QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(area.center().x(), area.top() + 120));
            EXPECT_EQ(view.places_waiting(), 0);
            ASSERT_GT(ctx.caret_rec.seg, 0);
            EXPECT_EQ(ctx.segs[std::size_t(ctx.caret_rec.seg)].view_mark, far);
            break;
        }
        case read_by::end_key:
            QTest::keyClick(&view, Qt::Key_End);
            EXPECT_EQ(view.places_waiting(), 0);
            break;
        case read_by::quiet_spell:
            EXPECT_TRUE(QTest::qWaitFor([&] { return view.places_waiting() == 0; }, 10000));
            break;
        }
        const auto lazy = drawn_places(ctx);
        view.PlacePages();
        EXPECT_TRUE(lazy == drawn_places(ctx));
        // The caret back where the keys went in, for the next round.
        w.caret_before(w.char_of_part(w.part_on_page(kEditPage), 24));
    }
}
