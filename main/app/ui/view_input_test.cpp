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
#include "main/app/typed_text.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/format/ui/format_wiring.h"
#include "main/format/ui/tool_bar_edit.h"
#include "main/view/page_cache.h"
#include "platform/text/encoding.h"
#include "tests/support/edit_problems.h"
#include "tests/support/problem_text.h"
#include "tests/support/worksheet_sheet.h"

namespace {

constexpr std::size_t npos = std::string::npos;
// Plain problems behind the sample problems: 20 pages and more.
constexpr int kExtraProblems = 70;

struct opened_sheet {
    started s;
    sheet built;
    explicit opened_sheet(int extra = kExtraProblems) {
        EXPECT_EQ(s.app.InitInstance(), 1);
        built.style.src_book = 1;
        built.style.src_page = 1;
        built.add_title(u"", u"<frame type=\"ptheader\" space-after=\"20pt\"><p>第1回テスト</p></frame>");
        Mondai& one = built.add("00000001");
        set_problem_text(one, edit_problem_one());
        one.source_kind = "01";
        one.book_title = "教科書";
        one.source_page = 12;
        set_problem_text(built.add("00000002"), edit_problem_two());
        for (int k = 0; k < extra; ++k) {
            part_set p;
            for (int n = 0; n < 6; ++n) p.problem.push_back(para(sample_text(160, k + n)));
            set_problem_text(built.add("0000" + std::to_string(1000 + k)), p);
        }
        EXPECT_EQ(built.build(), 0) << built.msg;
        // As the opening leaves it: the worksheet's problems and style,
        // print editing, the opened flag.
        frame().problems() = built.problems;
        view().document_style() = built.style;
        view().work_mode = WORK_MODE_PRINT_EDIT;
        view().m_bEditEnabled = 1;
        view().m_bDocumentOpened = 1;
        view().m_bRebuildNeeded = 0;
        view().m_bFirstPaint = 0;
        EXPECT_EQ(view().StoreDocument(built.out), 0) << view().compose_message;
        frame().resize(1200, 900);
        frame().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        QApplication::setActiveWindow(&frame());
        view().RefreshView();
        view().setFocus();
        view().repaint();
    }
    CMainFrame& frame() { return s.frame(); }
    DummyView& view() { return s.view(); }
    fcmini_ctx& ctx() { return frame().context(); }
    const fseg& seg(int i) { return ctx().segs[std::size_t(i)]; }
    const std::string& text() { return *view().document_text(); }
    std::vector<int> find_run(std::u16string_view what, int from = 0) {
        std::u16string chars;
        std::vector<int> at;
        for (int i = from; i < ctx().seg_count; ++i) {
            if (seg(i).kind != FSEG_CHAR) continue;
            chars.push_back(char16_t(seg(i).chr.codes[0]));
            at.push_back(i);
        }
        const std::size_t k = chars.find(what);
        if (k == std::u16string::npos) return {};
        return std::vector<int>(at.begin() + std::ptrdiff_t(k), at.begin() + std::ptrdiff_t(k + what.size()));
    }
    int find(std::u16string_view what, int from = 0) {
        const std::vector<int> run = find_run(what, from);
        return run.empty() ? -1 : run.front();
    }
    // The client point of a page-column point, after scrolling it into view.
    QPoint client_of(int32_t x, int32_t y) {
        const page_area_geometry& g = view().area_geometry();
        const int shift = page_display_shift(view().display_state(), view().zoom());
        const int py = pt100_to_pixel(y, view().zoom()) + shift;
        if (py < g.scroll_y + 40 || py > g.scroll_y + view().page_area().height() - 150) {
            view().set_scroll(QPoint(g.scroll_x, std::max(0, py - 200)));
            view().repaint();
        }
        return QPoint(g.page_left - g.scroll_x + pt100_to_pixel(x, view().zoom()),
                      g.page_top - g.scroll_y + py);
    }
    // The middle of a segment's drawn rectangle.
    QPoint centre_of(int i) {
        const fseg& g = seg(i);
        return client_of(g.drawn_x + g.drawn_w / 2, g.drawn_y + g.drawn_h / 2);
    }
    QImage shot() {
        view().repaint();
        return view().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void type(const QString& keys) {
        QTest::keyClicks(&view(), keys);
        view().FlushTypedText();
    }
    void undo() { QTest::keyClick(&frame(), Qt::Key_Z, Qt::ControlModifier); }
};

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
    ASSERT_GE(w.view().page_count(), 20);

    // A click on a problem number puts the caret behind the number.
    int number = -1;
    for (int i = 1; i < w.ctx().seg_count && number < 0; ++i)
        if (w.seg(i).kind == FSEG_CHAR && w.seg(i).run_flag == 1 && w.seg(i).drawn_w > 0) number = i;
    ASSERT_GT(number, 0);
    int behind = number;
    while (behind < w.ctx().seg_count && (w.seg(behind).kind != FSEG_CHAR || w.seg(behind).run_flag == 1 ||
                                          w.seg(behind).no_caret == 1))
        ++behind;
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.centre_of(number));
    EXPECT_EQ(caret_order(w.ctx().caret_rec), behind);
    EXPECT_FALSE(caret_has_selection(w.ctx()));

    // Shift+click selects from the old caret to the click.
    const int far = w.find(u"をせよ");
    ASSERT_GT(far, behind);
    QTest::mouseClick(&w.view(), Qt::LeftButton, Qt::ShiftModifier, w.centre_of(far));
    EXPECT_TRUE(caret_has_selection(w.ctx()));
    EXPECT_EQ(caret_order(w.ctx().anchor_rec), behind);
    EXPECT_EQ(w.ctx().caret_rec.seg, far);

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

    // The right button calls the context menu's hook after placing the caret.
    QPoint menu_at;
    w.view().context_menu_requested = [&](const QPoint& global) { menu_at = global; };
    QTest::mouseClick(&w.view(), Qt::RightButton, {}, text);
    EXPECT_EQ(menu_at, w.view().mapToGlobal(text));
    EXPECT_FALSE(caret_has_selection(w.ctx()));
    EXPECT_NEAR(caret_order(w.ctx().caret_rec), w.find(u"をせよ"), 1);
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
    EXPECT_NE(w.text().find("計算<bold-e />a&lt;b<caret />をせよ"), npos) << w.text();
    EXPECT_EQ(w.find(u"a<bをせよ"), w.find(u"a"));
    // One undo step, back byte for byte.
    w.undo();
    EXPECT_EQ(w.text(), before);

    // Typed through the keys: one flush per key, each at the caret the last
    // one left; Backspace right after typing first applies what is pending.
    caret_place(w.ctx().caret_rec, w.ctx(), w.find(u"をせよ"), 1);
    w.ctx().anchor_rec = caret_pos{};
    QTest::keyClicks(&w.view(), "xy");
    EXPECT_EQ(w.view().pending_text(), u"y");
    QTest::keyClick(&w.view(), Qt::Key_Backspace);
    w.view().FlushTypedText();
    EXPECT_NE(w.text().find("x<caret />をせよ"), npos) << w.text();
    EXPECT_EQ(w.find(u"yをせよ"), -1);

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
    EXPECT_EQ(paragraphs(), count + 1);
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
    const int at = w.find(u"をせよ");
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.centre_of(at));
    caret_place(w.ctx().caret_rec, w.ctx(), at, 1);
    w.ctx().anchor_rec = caret_pos{};
    const QImage plain = w.shot();
    const QRect caret = w.view().caret_rect();
    ASSERT_FALSE(caret.isNull());
    EXPECT_TRUE(w.view().inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_EQ(w.view().inputMethodQuery(Qt::ImCursorRectangle).toRect(), caret);
    EXPECT_GT(w.view().inputMethodQuery(Qt::ImFont).value<QFont>().pixelSize(), 0);

    // The pre-edit text drawn at the caret, underlined.
    QInputMethodEvent preedit(QString::fromUtf8("すうがく"), {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 4, 1)});
    QApplication::sendEvent(&w.view(), &preedit);
    EXPECT_EQ(w.view().preedit(), QString::fromUtf8("すうがく"));
    const QImage drawn = w.shot();
    const QRect band(caret.left() + 3, caret.top(), 40, caret.height() + 4);
    EXPECT_GT(dark_pixels(drawn, band), dark_pixels(plain, band) + 10);
    // The underline: a dark row across the pre-edit text under its glyphs.
    int underline_rows = 0;
    for (int y = caret.top(); y < caret.bottom() + 4; ++y)
        underline_rows += dark_pixels(drawn, QRect(caret.left() + 3, y, 30, 1)) >= 28;
    EXPECT_GE(underline_rows, 1);
    EXPECT_EQ(w.text(), before);

    // The commit is typed: composed in at the caret, one undo removes it.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("数学"));
    QApplication::sendEvent(&w.view(), &commit);
    EXPECT_TRUE(w.view().preedit().isEmpty());
    EXPECT_NE(w.text().find("数学<caret />をせよ"), npos);
    EXPECT_EQ(w.find(u"数学をせよ"), w.find(u"数学"));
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
    EXPECT_NE(w.text().find(ucs2_to_utf8(kanji) + "<caret />をせよ"), npos);
    EXPECT_TRUE(w.s.rec.numbers().empty()) << testing::PrintToString(w.s.rec.numbers());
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
    EXPECT_EQ(w.s.rec.numbers(), std::vector<int>{309});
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
    ASSERT_GE(w.view().page_count(), 20);
    // A word of page 10, selected by a click and a Shift+click.
    int word = -1;
    for (int i = 1; i < w.ctx().seg_count && word < 0; ++i) {
        const fseg& f = w.seg(i);
        if (f.kind != FSEG_FRAME || f.frame.page_index != 10 || f.frame.frame_type != FRAME_MONDAI) continue;
        int chars = 0;
        for (int k = i + 1; k < w.ctx().seg_count && w.seg(k).kind != FSEG_FRAME; ++k)
            if (w.seg(k).kind == FSEG_CHAR && w.seg(k).run_flag == 0 && ++chars == 20) word = k;
    }
    ASSERT_GT(word, 0);
    std::vector<int> run;
    for (int k = word; int(run.size()) < 4; ++k)
        if (w.seg(k).kind == FSEG_CHAR) run.push_back(k);
    const QRect area = run_rect(w, run);
    const QImage plain = w.shot();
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
    const QImage thick = w.shot();
    EXPECT_GT(dark_pixels(thick, area), dark_pixels(plain, area) + 4);

    // Undo restores the document byte for byte; Bold again takes it off.
    w.undo();
    EXPECT_EQ(w.text(), before);
    w.view().repaint();
    select_word();
    w.frame().character_bar()->button(CMD_FORMAT_BOLD)->trigger();
    const std::string again = w.text();
    select_word();
    w.frame().character_bar()->button(CMD_FORMAT_BOLD)->trigger();
    EXPECT_NE(w.text(), again);
    EXPECT_EQ(w.text().find("<bold-s /><bold-e />"), npos);
    EXPECT_EQ(dark_pixels(w.shot(), area), dark_pixels(plain, area));
}

TEST(ViewInput, CentredParagraphDrawnCentred) {
    opened_sheet w(0);
    const std::vector<int> run = w.find_run(u"をせよ");
    ASSERT_FALSE(run.empty());
    QTest::mouseClick(&w.view(), Qt::LeftButton, {}, w.centre_of(run.front()));
    const int32_t left_before = w.seg(run.front()).drawn_x;
    w.frame().paragraph_bar()->button(CMD_ALIGN_CENTRE)->trigger();
    EXPECT_NE(w.text().find("text-align=\"center\""), npos);
    w.view().repaint();
    // The line's text moved right, and its ink lies about the column's middle.
    const std::vector<int> now = w.find_run(u"をせよ");
    EXPECT_GT(w.seg(now.front()).drawn_x, left_before + 1000);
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
