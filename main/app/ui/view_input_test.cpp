// Editing in the view of the main window (QTest, offscreen) on a 20-page
// builder worksheet entered as after an opening: the mouse places the caret
// and selects, the cursor follows what lies under it, typed text and the
// input method's commits become edits of the real document with its undo
// history and composer, and the formatting commands draw what they store.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QTest>
#include <gtest/gtest.h>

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

constexpr std::size_t npos = std::string::npos;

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

}  // namespace

TEST(ViewInput, ClickShiftClickCursorsDragScrollAndPrintHead) {
    opened_sheet w;
    ASSERT_GE(w.view().page_count(), 1);

    // A click on a problem number puts the caret behind the number.
    int number = -1, frame_type = 0;
    for (int i = 1; i < w.ctx().seg_count && number < 0; ++i) {
        if (w.seg(i).kind == FSEG_FRAME) frame_type = w.seg(i).frame.frame_type;
        if (frame_type == FRAME_MONDAI && w.seg(i).kind == FSEG_CHAR && w.seg(i).run_flag == 1 && w.seg(i).drawn_w > 0)
            number = i;
    }
    ASSERT_GT(number, 0);
    int behind = number;
    while (behind < w.ctx().seg_count && (w.seg(behind).kind != FSEG_CHAR || w.seg(behind).run_flag == 1 ||
                                          w.seg(behind).no_caret == 1))
        ++behind;
    const fseg& first = w.seg(behind);
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.client_of(first.drawn_x + 1, first.drawn_y + first.drawn_h / 2));
    EXPECT_EQ(caret_order(w.ctx().caret_rec), behind);
    EXPECT_FALSE(caret_has_selection(w.ctx()));

    // Shift+click selects from the old caret to the click.
    const int far = w.find(u"をせよ");
    ASSERT_GT(far, behind);
    QTest::mouseClick(&w.view(), Qt::LeftButton, Qt::ShiftModifier, w.centre_of(far));
    EXPECT_TRUE(caret_has_selection(w.ctx()));
    EXPECT_EQ(caret_order(w.ctx().anchor_rec), behind);
    EXPECT_EQ(caret_order(w.ctx().caret_rec), far);

    // The cursor by what lies under it.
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
    // step (every fifth move).
    const QRect area = w.view().page_area();
    w.view().set_scroll(QPoint(0, 0));
    w.view().repaint();
    const QPoint start(area.center().x(), area.top() + 200), low(area.center().x(), area.bottom() - 40);
    QTest::mousePress(&w.view(), Qt::LeftButton, {}, start);
    const int before = w.view().scroll().y();
    for (int k = 0; k < 5; ++k) {
        QMouseEvent move(QEvent::MouseMove, QPointF(low + QPoint(k, 0)), w.view().mapToGlobal(QPointF(low)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w.view(), &move);
    }
    EXPECT_EQ(w.view().scroll().y(), before + 28);
    QTest::mouseRelease(&w.view(), Qt::LeftButton, {}, low);
    EXPECT_EQ(w.view().m_bSelecting, 0);

    // A Shift+click from a problem into the print head keeps the old caret.
    const int head = w.find(u"第1回");
    ASSERT_GT(head, 0);
    int head_frame = head;
    while (head_frame > 0 && w.seg(head_frame).kind != FSEG_FRAME) --head_frame;
    EXPECT_EQ(w.seg(head_frame).frame.frame_type, FRAME_PTHEADER);
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.centre_of(far));
    const int kept = caret_order(w.ctx().caret_rec);
    QTest::mouseClick(&w.view(), Qt::LeftButton, Qt::ShiftModifier, w.centre_of(head));
    EXPECT_EQ(caret_order(w.ctx().caret_rec), kept);

    // The right button calls the context menu's hook.
    QPoint menu_at;
    w.view().context_menu_requested = [&](const QPoint& global) { menu_at = global; };
    QTest::mouseClick(&w.view(), Qt::RightButton, {}, text);
    EXPECT_EQ(menu_at, w.view().mapToGlobal(text));
}

TEST(ViewInput, TypingEnterAndBackspaceInOrder) {
    opened_sheet w(0);
    const std::string before = w.text();
    const int at = w.find(u"をせよ");
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.centre_of(at));
    caret_place(w.ctx().caret_rec, w.ctx(), at, 1);
    w.ctx().anchor_rec = caret_pos{};

    // The pending buffer holds the brackets escaped; the document the
    // characters.
    for (char16_t c : std::u16string(u"a<b")) w.view().OnChar(c);
    EXPECT_EQ(w.view().pending_text(), u"a&lt;b");
    w.view().FlushTypedText();
    EXPECT_TRUE(w.view().pending_text().empty());
    EXPECT_NE(w.text().find("a&lt;b"), npos) << w.text();
    EXPECT_GT(w.find(u"計算a<bをせよ"), 0);
    // One undo step, back byte for byte.
    w.undo();
    EXPECT_EQ(w.text(), before);

    // Typed through the keys: one flush per key, each at the caret the last
    // one left; Backspace right after typing first applies what is pending.
    caret_place(w.ctx().caret_rec, w.ctx(), w.find(u"をせよ"), 1);
    w.ctx().anchor_rec = caret_pos{};
    QTest::keyClicks(&w.view(), "x");
    w.view().OnChar(u'y');
    EXPECT_EQ(w.view().pending_text(), u"xy");
    QTest::keyClick(&w.view(), Qt::Key_Backspace);
    w.view().FlushTypedText();
    EXPECT_GT(w.find(u"計算xをせよ"), 0) << w.text();
    EXPECT_EQ(w.find(u"y"), -1);

    // Enter splits the paragraph at once.
    const auto paragraphs = [&] {
        std::size_t n = 0;
        for (std::size_t p = w.text().find("<p"); p != npos; p = w.text().find("<p", p + 1)) n += w.text()[p + 2] == ' ' || w.text()[p + 2] == '>';
        return n;
    };
    const std::size_t count = paragraphs();
    caret_place(w.ctx().caret_rec, w.ctx(), w.find(u"をせよ"), 1);
    w.ctx().anchor_rec = caret_pos{};
    QTest::keyClick(&w.view(), Qt::Key_Return);
    EXPECT_EQ(paragraphs(), count + 1) << w.text();
    EXPECT_TRUE(w.view().pending_text().empty());
    // Not inside the border box's nested layout.
    const std::string split = w.text();
    caret_place(w.ctx().caret_rec, w.ctx(), w.find(u"か"), 2);
    w.ctx().anchor_rec = caret_pos{};
    w.view().repaint();
    QTest::keyClick(&w.view(), Qt::Key_Return);
    EXPECT_EQ(w.text(), split);
}

TEST(ViewInput, InputMethodPreeditCommitUndoLongCommitAndRollback) {
    opened_sheet w(0);
    const std::string before = w.text();
    const std::vector<int> shown = w.s.rec.numbers();
    const int at = w.find(u"をせよ");
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.centre_of(at));
    caret_place(w.ctx().caret_rec, w.ctx(), at, 1);
    w.ctx().anchor_rec = caret_pos{};
    const QImage plain = w.shot();
    const QRect caret = w.view().caret_rect();
    ASSERT_FALSE(caret.isNull());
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
    EXPECT_GT(w.find(u"計算数学をせよ"), 0);
    w.undo();
    EXPECT_EQ(w.text(), before);

    // 200 kanji (600 bytes) arrive whole.
    caret_place(w.ctx().caret_rec, w.ctx(), w.find(u"をせよ"), 1);
    w.ctx().anchor_rec = caret_pos{};
    std::u16string kanji;
    for (int k = 0; k < 200; ++k) kanji += char16_t(u'亜' + k % 50);
    QInputMethodEvent big;
    big.setCommitString(QString::fromStdU16String(kanji));
    QApplication::sendEvent(&w.view(), &big);
    EXPECT_GT(w.find(u"計算" + kanji + u"をせよ"), 0);
    EXPECT_EQ(w.s.rec.numbers(), shown) << "no M0365";
    while (w.frame().edit().commands().CanUndo()) w.undo();
    EXPECT_EQ(w.text(), before);

    // A recomposition that fails shows M0309 and the worksheet stays.
    edit_commands_env env = w.frame().edit().commands().env();
    const std::function<int()> compose = env.compose;
    int calls = 0;
    env.compose = [&] { return ++calls == 1 ? -1 : compose(); };
    w.frame().edit().commands().attach(env);
    caret_place(w.ctx().caret_rec, w.ctx(), w.find(u"をせよ"), 1);
    w.ctx().anchor_rec = caret_pos{};
    w.type("z");
    ASSERT_EQ(w.s.rec.messages.size(), shown.size() + 1);
    EXPECT_EQ(w.s.rec.messages.back().text, message_text(309));
    EXPECT_EQ(w.text(), before);
    EXPECT_FALSE(w.frame().edit().commands().CanUndo());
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
    opened_sheet w;
    ASSERT_GE(w.view().page_count(), 1);
    // A word of page 10, selected by a click and a Shift+click.
    int word = -1;
    for (int i = 1; i < w.ctx().seg_count && word < 0; ++i) {
        const fseg& f = w.seg(i);
        if (f.kind != FSEG_FRAME || f.frame.frame_type != FRAME_MONDAI) continue;
        int chars = 0;
        for (int k = i + 1; k < w.ctx().seg_count && w.seg(k).kind != FSEG_FRAME; ++k)
            if (w.seg(k).kind == FSEG_CHAR && w.seg(k).run_flag == 0 && w.seg(k).chr.bold == 0 && ++chars == 6) word = k;
    }
    ASSERT_GT(word, 0);
    std::vector<int> run;
    for (int k = word; int(run.size()) < 4; ++k)
        if (w.seg(k).kind == FSEG_CHAR) run.push_back(k);
    const QRect area = run_rect(w, run);
    // The pages without a selection or caret over the word.
    const auto shot_without_selection = [&] {
        w.ctx().anchor_rec = caret_pos{};
        caret_place(w.ctx().caret_rec, w.ctx(), w.find(u"二番"), 1);
        return w.shot();
    };
    const QImage plain = shot_without_selection();
    const std::string before = w.text();
    const std::size_t steps = w.frame().edit().commands().history().undo_count();

    const auto select_word = [&] {
        const fseg& first = w.seg(run.front());
        const fseg& last = w.seg(run.back());
        QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.client_of(first.drawn_x + 1, first.drawn_y + first.drawn_h / 2));
        QTest::mouseClick(&w.view(), Qt::LeftButton, Qt::ShiftModifier,
                          w.client_of(last.drawn_x + last.drawn_w - 1, last.drawn_y + last.drawn_h / 2));
        EXPECT_TRUE(caret_has_selection(w.ctx()));
    };
    select_word();
    w.frame().character_bar()->button(CMD_FORMAT_BOLD)->trigger();
    EXPECT_EQ(w.frame().edit().commands().history().undo_count(), steps + 1);
    EXPECT_NE(w.text().find("<bold-s />"), npos);
    EXPECT_EQ(w.text().find("<bold-s /><bold-e />"), npos);
    int bold = 0;
    for (int i = 0; i < w.ctx().seg_count; ++i) bold += w.seg(i).kind == FSEG_CHAR && w.seg(i).chr.bold > 0;
    EXPECT_GE(bold, 4);
    // Drawn bold: more ink where the word stands.
    const QImage thick = shot_without_selection();
    EXPECT_GT(dark_pixels(thick, area), dark_pixels(plain, area) + 4);

    // Undo restores the document byte for byte.
    w.undo();
    EXPECT_EQ(w.text(), before);
    // Bold twice: on, and off again, drawn as before.
    w.frame().character_bar()->button(CMD_FORMAT_BOLD)->setChecked(false);
    select_word();
    w.frame().character_bar()->button(CMD_FORMAT_BOLD)->trigger();
    const std::string bolded = w.text();
    select_word();
    w.frame().character_bar()->button(CMD_FORMAT_BOLD)->trigger();
    EXPECT_NE(w.text(), bolded);
    EXPECT_EQ(w.text().find("<bold-s /><bold-e />"), npos);
    EXPECT_EQ(dark_pixels(shot_without_selection(), area), dark_pixels(plain, area));
}

TEST(ViewInput, CentredParagraphDrawnCentred) {
    opened_sheet w(0);
    const std::vector<int> run = w.find_run(u"をせよ");
    ASSERT_FALSE(run.empty());
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.centre_of(run.front()));
    w.frame().paragraph_bar()->button(CMD_ALIGN_CENTRE)->trigger();
    EXPECT_NE(w.text().find("text-align=\"center\""), npos);
    w.view().repaint();
    // The line's text moved right, and its ink lies about the column's middle.
    const std::vector<int> now = w.find_run(u"をせよ");
    int first = -1, last = -1;
    for (int i = 0; i < w.ctx().seg_count; ++i)
        if (w.seg(i).kind == FSEG_CHAR && w.seg(i).line_index == w.seg(now.front()).line_index && w.seg(i).drawn_w > 0) {
            if (first < 0) first = i;
            last = i;
        }
    int frame = now.front();
    while (frame > 0 && w.seg(frame).kind != FSEG_FRAME) --frame;
    const int32_t mid_text = (w.seg(first).drawn_x + w.seg(last).drawn_x + w.seg(last).drawn_w) / 2;
    const int32_t mid_frame = w.seg(frame).drawn_x + w.seg(frame).width / 2;
    EXPECT_NEAR(mid_text, mid_frame, 1100);
}
