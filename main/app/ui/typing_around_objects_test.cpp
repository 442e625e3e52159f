// Typing around formulas, figures and tables in the main window (offscreen)
// of a new user's program with the sample book's equation problems issued,
// as a teacher types: the keys go to the widget that has the keyboard with
// the view's 100 ms typing timer running, formulas are made with the real
// formula control, figures with the stand-in for the figure editor's
// process, dialogs answered by a timer. Enter splits the paragraph behind a
// formula, between two, behind a table and in a cell; Tab keeps the keyboard
// in the view; the input method's text pushes the line aside; every
// formatting dialog leaves the keys going into the text; a right click in a
// cell opens the cell's menu; a line holding a figure, a picture or a
// formula that does not fit is set as the same line without it, a figure or
// picture standing on its baseline; justification leaves the numbers typed
// whole. What is stored is checked in the saved package's text.
#include <QApplication>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "main/app/command_ids.h"
#include "main/app/ui/common/num_controls.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/figure_test_support.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/compose/frame_types.h"
#include "main/app/ui/sample_parts_test_support.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/app/ui/worksheet_round_trip_test_support.h"
#include "main/compose/caret_stops.h"
#include "platform/files/files_test_support.h"
#include "tests/support/run_tool.h"
#include "main/format/ui/bulk_trans_dlg.h"
#include "main/format/ui/char_justify_dlg.h"
#include "main/format/ui/enc_property_dlg.h"
#include "main/format/ui/formula_layout_dlg.h"
#include "main/format/ui/paragraph_property_dlg.h"
#include "main/format/ui/text_border_dialog.h"
#include "main/format/ui/tool_bar_edit.h"

namespace {

namespace fs = std::filesystem;

// The sample's equation problems issued into print editing, the formula
// control made, the window active; the worksheet saved on request.
struct TypingAroundObjects : issued_editing_test {
    TypingAroundObjects() : issued_editing_test("typing_objects_") {}

    void SetUp() override {
        issued_editing_test::SetUp();
        if (HasFatalFailure()) return;
        s->rec.clear();
    }

    // Keys typed at the widget that has the keyboard, one every 20 ms.
    static void keys(const char* typed) {
        for (const char* c = typed; *c; ++c) {
            QWidget* w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr);
            QTest::keyClick(w, *c);
            QTest::qWait(20);
        }
    }
    static void key(Qt::Key k) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, k);
        QTest::qWait(20);
    }
    // Past the typing timer's next tick: what is pending has gone in.
    static void settle() { QTest::qWait(250); }

    // The last character segment of a code, or -1.
    // The segments of the questions: those before the all-answers heading.
    int question_segments() {
        for (int i = 0; i < ctx().seg_count; ++i)
            if (ctx().segs[std::size_t(i)].kind == FSEG_FRAME && ctx().segs[std::size_t(i)].frame.frame_type == FRAME_ZENKAITO)
                return i;
        return ctx().seg_count;
    }
    int last_char(char16_t code) {
        int at = -1;
        for (int i = 0, n = question_segments(); i < n; ++i)
            if (fseg_base_kind(ctx().segs[std::size_t(i)].kind) == FSEG_CHAR && ctx().segs[std::size_t(i)].chr.codes[0] == code)
                at = i;
        return at;
    }
    int last_of_kind(int kind) {
        int at = -1;
        for (int i = 0, n = question_segments(); i < n; ++i)
            if (ctx().segs[std::size_t(i)].kind == kind) at = i;
        return at;
    }
    // A click on a segment's drawn place (at its middle unless dx is given).
    void click(int i, Qt::MouseButton button = Qt::LeftButton) {
        const fseg& g = seg(i);
        QTest::mouseClick(&view(), button, {}, view_client_of(view(), g.drawn_x + g.drawn_w / 2, g.drawn_y + g.drawn_h / 2));
        QTest::qWait(20);
    }
    // The caret behind the problem's last sentence 「を解きなさい。」.
    void caret_at_the_end() {
        const int stop = last_char(u'。');
        ASSERT_GT(stop, 0);
        click(stop);
        ctx().anchor_rec = caret_pos{};
        caret_place(ctx().caret_rec, ctx(), stop, 2);
        view().update();
    }
    // A formula begun with 数式編集モード at the caret, typed in the control
    // and ended with Enter, which leaves the caret behind it.
    void new_formula(const char* typed) {
        ASSERT_TRUE(frame().commands().execute(CMD_FORMULA_EDIT_MODE));
        ASSERT_TRUE(view().formula_editing());
        // The control's palette shows; the teacher types into the
        // worksheet's window.
        ASSERT_TRUE(QTest::qWaitFor([] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "property_bar" && w->isVisible()) return true;
            return false;
        }, 5000));
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &frame(); }, 5000));
        keys(typed);
        key(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view().formula_editing(); }, 5000));
        QTest::qWait(50);
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&view()));
    }
    // 挿入 → 表 with the dialog's 2 x 1, at the caret.
    void new_table() {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<CSpinDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            seen = true;
            d->accept();
        });
        frame().commands().execute(CMD_INSERT_TABLE);
        view().repaint();
        ASSERT_TRUE(seen);
        // The keyboard comes back to the view once the dialog has gone.
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000));
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&view()));
    }
    // The characters the view's segments show, in order, and the segment of
    // each.
    void shown_chars(std::u16string& chars, std::vector<int>& at) {
        for (int i = 0; i < ctx().seg_count; ++i)
            if (fseg_base_kind(ctx().segs[std::size_t(i)].kind) == FSEG_CHAR) {
                chars.push_back(char16_t(ctx().segs[std::size_t(i)].chr.codes[0]));
                at.push_back(i);
            }
    }
    // The drawn x of the characters of the problem's sentence 「方程式…を解
    // きなさい。」, each expected on the line at y.
    std::vector<int32_t> sentence_xs(int32_t y) {
        std::vector<int32_t> xs;
        for (int i = last_char(u'方'); i <= last_char(u'。'); ++i)
            if (ctx().segs[std::size_t(i)].kind == FSEG_CHAR) {
                xs.push_back(seg(i).drawn_x);
                EXPECT_EQ(seg(i).drawn_y, y);
            }
        return xs;
    }
    // The figure editor of this program folder is the stand-in.
    void use_stand_in() {
        const fs::path programs = out.root / "programs";
        fs::create_directories(programs / "Korrin");
        fs::create_symlink(fs::path(VARNO_BINARY_DIR) / "tests" / "figure_editor_stand_in", programs / "Korrin" / "Plexa");
        frame().session().program_folder = programs;
    }
    // The problem's sentence 「方程式…を解きなさい。」 in place of its own text.
    void rewrite_sentence(const std::string& sentence, const varno_style& style) {
        std::string doc = text();
        const std::string old = "を解きなさい。";
        const std::size_t at = doc.find(old);
        ASSERT_NE(at, std::string::npos);
        doc.replace(at, old.size(), sentence);
        ASSERT_EQ(view().ShowOpenedDocument(doc, style), 0) << view().compose_message;
        view().repaint();
    }
    // The worksheet saved as a package, and the document text it holds.
    std::string saved() {
        save_to = (out.root / "saved.vnus").string();
        EXPECT_EQ(frame().files().SaveWorksheetAs(), 1) << testing::PrintToString(s->rec.numbers());
        return package_document(save_to);
    }
};

// What follows the caret in a save text: a pattern over the text with its
// markup (font elements and blanks between the pieces allowed).
bool matches_pattern(const std::string& text, const std::string& pattern) {
    return std::regex_search(text, std::regex(pattern));
}

}  // namespace

// Enter, pressed where a formula, two formulas or a table stand at the
// caret, or in a table cell, splits the paragraph as it does between two
// characters: what is typed next stands on a line of its own below the
// object, the object keeps its line, and the stored text has the paragraph
// (or the cell's paragraph) closed and a new one opened.
TEST_F(TypingAroundObjects, EnterSplitsTheParagraphWhereverTheCaretStands) {
    struct row {
        const char* name;
        std::function<void(TypingAroundObjects&)> place;  // puts the objects and the caret
        int object_kind;                                   // the object the new line stands below
        const char* stored;                                // the split in the save text
    };
    const row rows[] = {
        {"behind a formula at the line's end",
         [](TypingAroundObjects& t) {
             t.caret_at_the_end();
             t.new_formula("x");
         },
         FSEG_FORMULA, R"(<mobj id="01000030_frm\d+" [^>]*/></p>\s*<p[^>]*>(<[^>]*/>)*ab(<caret />)?</p>)"},
        {"between two formulas",
         [](TypingAroundObjects& t) {
             t.caret_at_the_end();
             t.new_formula("x");
             t.new_formula("y");
             // Back between them: before the second one.
             caret_place(t.ctx().caret_rec, t.ctx(), t.last_of_kind(FSEG_FORMULA), 1);
             t.view().update();
         },
         FSEG_FORMULA,
         R"(<mobj id="01000030_frm\d+" [^>]*/></p>\s*<p[^>]*>(<[^>]*/>)*ab(<caret />)?<mobj id="01000030_frm\d+" [^>]*/></p>)"},
        {"behind a table at the block's end",
         [](TypingAroundObjects& t) {
             t.caret_at_the_end();
             t.new_table();
             ASSERT_EQ(t.ctx().caret_rec.seg, t.last_of_kind(FSEG_TABLE));
         },
         FSEG_TABLE, R"(</table>(<p[^>]*>(<[^>]*/>)*</p>)*<p[^>]*>(<[^>]*/>)*ab(<caret />)?</p></frame>)"},
        {"in a table cell",
         [](TypingAroundObjects& t) {
             t.caret_at_the_end();
             t.new_table();
             t.click(first_segment_of(t.ctx(), FSEG_CELL));
             keys("12");
         },
         FSEG_CELL, R"(<entry[^>]*><para[^>]*>(<[^>]*/>)*12</para><para[^>]*>(<[^>]*/>)*ab(<caret />)?</para></entry>)"},
    };
    const std::string issued = text();
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(view().ShowOpenedDocument(issued, view().document_style()), 0);
        view().repaint();
        r.place(*this);
        if (HasFatalFailure()) return;
        const std::string before = text();
        key(Qt::Key_Return);
        settle();
        EXPECT_NE(text(), before) << "Enter did nothing";
        keys("ab");
        settle();
        // "ab" on a line of its own, below the object.
        const int a = last_char(u'a'), object = r.object_kind == FSEG_CELL ? last_char(u'2') : last_of_kind(r.object_kind);
        ASSERT_GT(a, 0);
        ASSERT_GT(object, 0);
        EXPECT_GE(seg(a).drawn_y, seg(object).drawn_y + (r.object_kind == FSEG_CELL ? seg(object).drawn_h : 1))
            << text().substr(text().find("01000030"));
        const std::string stored = saved();
        EXPECT_TRUE(matches_pattern(stored, r.stored)) << stored.substr(stored.find("01000030\""));
        EXPECT_EQ(unsound(stored), "");
    }
}

// Tab in a table cell keeps the keyboard in the view: Tab goes to the next
// cell and Shift+Tab back, the caret behind the cell's text, and the digits
// typed next go into the cell, not into a box of the bars.
TEST_F(TypingAroundObjects, TabInACellKeepsTheKeyboardInTheView) {
    caret_at_the_end();
    new_table();
    click(first_segment_of(ctx(), FSEG_CELL));
    keys("1");
    settle();
    const std::string before = text();
    const QString size = frame().character_bar()->size_list()->currentText();
    for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Backtab}) {
        key(k);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&view()));
        EXPECT_EQ(text(), before);
    }
    keys("48");
    settle();
    EXPECT_EQ(frame().character_bar()->size_list()->currentText(), size);
    const std::string stored = saved();
    EXPECT_TRUE(matches_pattern(stored, R"(<entry[^>]*><para[^>]*>(<[^>]*/>)*148(<caret />)?</para></entry>)"))
        << stored.substr(stored.find("<table"));
}

// The input method's text being converted pushes the characters behind the
// caret aside on their line, as its commit will, instead of covering them:
// the rest of the line is drawn again by the pre-edit's drawn width further
// right, and what stands before the caret does not move.
TEST_F(TypingAroundObjects, ThePreeditPushesTheRestOfItsLineAside) {
    const int at = last_char(u'解');
    ASSERT_GT(at, 0);
    click(at);
    ctx().anchor_rec = caret_pos{};
    caret_place(ctx().caret_rec, ctx(), at, 1);
    const auto shot = [&] {
        view().repaint();
        return view().grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage plain = shot();
    const QRect caret = view().caret_rect();
    ASSERT_FALSE(caret.isNull());
    QInputMethodEvent preedit(QString::fromUtf8("すうがく"), {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 4, 1)});
    QApplication::sendEvent(&view(), &preedit);
    const QImage drawn = shot();
    // The rows of the caret's text, from the caret (itself not counted) over
    // the rest of the sentence 「解きなさい。」.
    const int top = caret.top() + 1, bottom = caret.bottom() - 3, tail = 4 * caret.height(), from = caret.left() + 2;
    const auto rows_equal = [&](const QImage& a, int ax, const QImage& b, int bx, int width) {
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < width; ++x)
                if (a.pixel(ax + x, y) != b.pixel(bx + x, y)) return false;
        return true;
    };
    EXPECT_TRUE(rows_equal(drawn, caret.left() - 60, plain, caret.left() - 60, 58));
    int shift = 0;
    for (int by = 2 * caret.height(); by < 8 * caret.height() && shift == 0; ++by)
        if (rows_equal(drawn, from + by, plain, from, tail)) shift = by;
    ASSERT_GT(shift, 0) << "the characters behind the caret are covered, not pushed aside";
    // In the room they left: the pre-edit's glyphs.
    int ink = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = caret.left() + 2; x < caret.left() + shift - 2; ++x) ink += qGray(drawn.pixel(x, y)) < 100;
    EXPECT_GT(ink, 40);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(&view()));
}

// In narrow columns (3 of them) a number is never divided between lines,
// on the page or in the PDF: its sign, digits, decimal point and digit-group
// separator stay on one line wherever the line breaks around it.
TEST_F(TypingAroundObjects, NumbersStayWholeInNarrowColumns) {
    varno_style style = view().document_style();
    style.dansu = 3;
    std::string sentence = "を解きなさい。";
    const std::vector<std::u16string> numbers = {u"＋0．3", u"−1．8", u"（＋4）", u"12，345", u"3.14"};
    const int repeats = 12;
    for (int k = 0; k < repeats; ++k) sentence += std::string(std::size_t(k) * 3, 'a') + "答えは＋0．3と−1．8，（＋4）と12，345と3.14です。";
    // Half-width "a" three bytes each for the prefixes of growing length.
    for (std::size_t at = sentence.find('a'); at != std::string::npos; at = sentence.find('a', at + 3)) sentence.replace(at, 1, "あ");
    rewrite_sentence(sentence, style);
    // On the page: each number's characters on one line.
    std::u16string chars;
    std::vector<int> at;
    shown_chars(chars, at);
    for (const std::u16string& n : numbers) {
        int found = 0;
        for (std::size_t k = chars.find(n); k != std::u16string::npos; k = chars.find(n, k + 1), ++found) {
            const int32_t y = seg(at[k]).drawn_y;
            for (std::size_t c = 1; c < n.size(); ++c)
                EXPECT_EQ(seg(at[k + c]).drawn_y, y) << ucs2_to_utf8(n) << " #" << found << " divided";
        }
        EXPECT_EQ(found, repeats) << ucs2_to_utf8(n);
    }
    // In the PDF: each number read whole as often as it was written.
    save_to = (out.root / "numbers.pdf").string();
    ASSERT_EQ(frame().files().ExportPdf(), 1) << testing::PrintToString(s->rec.numbers());
    // The blanks pdftotext puts between spaced characters go; its line ends
    // stay.
    std::string read = run_tool("/usr/bin/pdftotext", {save_to, "-"}, out.root).out;
    std::erase(read, ' ');
    for (const std::u16string& n : numbers) {
        const std::string u = ucs2_to_utf8(n);
        int found = 0;
        for (std::size_t k = read.find(u); k != std::string::npos; k = read.find(u, k + 1)) ++found;
        EXPECT_EQ(found, repeats) << u << "\n" << read;
    }
}

// A figure placed at the end of a short sentence, wider than what is left
// of the line: the sentence's line is set as it was without the figure (not
// spread over the measure), the figure on the next line stands on the
// text's baseline, and the caret the figure edit leaves behind it stands at
// the figure's foot, where the text behind it will go.
TEST_F(TypingAroundObjects, ALineWithAFigureIsSetAsWithoutIt) {
    use_stand_in();
    caret_at_the_end();
    const int32_t y = seg(last_char(u'方')).drawn_y;
    const std::vector<int32_t> xs = sentence_xs(y);
    {
        scoped_env size("FIGURE_STAND_IN_SIZE", "6000,1500");
        ASSERT_TRUE(run_figure_command(frame(), CMD_START_FIGURE_EDITOR));
    }
    view().repaint();
    const int figure = last_of_kind(FSEG_FIGURE);
    ASSERT_GT(figure, 0) << text().substr(text().find("01000030"));
    EXPECT_GT(seg(figure).drawn_y, y) << "the figure did not go to the next line";
    EXPECT_EQ(sentence_xs(y), xs) << "the sentence's line is spread out";
    const fseg& f = seg(figure);
    const caret_pos& c = ctx().caret_rec;
    EXPECT_EQ(c.seg > figure ? 1 : c.seg == figure && c.side == 2 ? 1 : 0, 1);
    EXPECT_NEAR(c.y + c.height, f.drawn_y + f.drawn_h, 60) << "the caret stands at " << c.y << " beside a figure from "
                                                           << f.drawn_y << " to " << f.drawn_y + f.drawn_h;
    // Typed behind it, the text stands on the same baseline.
    const int32_t foot = f.drawn_y + f.drawn_h;
    keys("ab");
    settle();
    const int b = last_char(u'b');
    ASSERT_GT(b, 0);
    EXPECT_NEAR(seg(b).drawn_y + seg(b).drawn_h, foot, 60);
}

// A picture put in with 挿入 → 画像 at the end of the sentence stands on the
// text's baseline as a figure does: its bottom on the bottom of the text
// typed behind it on its line.
TEST_F(TypingAroundObjects, APictureStandsOnTheBaselineOfItsText) {
    QImage square(40, 40, QImage::Format_RGB32);
    square.fill(Qt::red);
    const fs::path picture = out.root / "square.png";
    ASSERT_TRUE(square.save(QString::fromStdString(picture.string())));
    caret_at_the_end();
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        f->selectFile(QString::fromStdString(picture.string()));
        QMetaObject::invokeMethod(f, "accept", Qt::DirectConnection);
    });
    frame().commands().execute(CMD_INSERT_IMAGE);
    QCoreApplication::processEvents();
    ASSERT_NE(text().find("<figure src=\"square.png\""), std::string::npos);
    keys("ab");
    settle();
    view().repaint();
    const int image = last_of_kind(FSEG_IMAGE), a = last_char(u'a'), b = last_char(u'b');
    ASSERT_GT(image, 0);
    ASSERT_GT(a, image);
    const fseg& p = seg(image);
    ASSERT_GT(p.drawn_h, 2 * seg(a).drawn_h) << "the picture is no taller than the text";
    for (const int c : {a, b}) {
        const fseg& g = seg(c);
        EXPECT_GT(g.drawn_x, p.drawn_x);
        EXPECT_NEAR(g.drawn_y + g.drawn_h, p.drawn_y + p.drawn_h, 60)
            << "the picture stands from " << p.drawn_y << " to " << p.drawn_y + p.drawn_h
            << " beside text from " << g.drawn_y << " to " << g.drawn_y + g.drawn_h;
    }
}

// A formula typed at the end of the sentence, wider than what is left of
// the line: the sentence's line is set as it was without the formula, not
// spread over the measure.
TEST_F(TypingAroundObjects, TheLineBeforeAFormulaThatDoesNotFitIsNotSpread) {
    caret_at_the_end();
    const int32_t y = seg(last_char(u'方')).drawn_y;
    const std::vector<int32_t> xs = sentence_xs(y);
    new_formula("abcdefghijklmnopqrstuvwxyz");
    view().repaint();
    const int formula = last_of_kind(FSEG_FORMULA);
    ASSERT_GT(formula, last_char(u'。'));
    EXPECT_GT(seg(formula).drawn_y, y) << "the formula did not go to the next line";
    EXPECT_EQ(sentence_xs(y), xs) << "the sentence's line is spread out";
}

// Numbers typed as the input method gives them into justified lines of two
// and of four columns: the free space of each line goes beside the numbers,
// never into them, on the page and in the PDF. Each number's characters
// stand one against the next (a full-width comma keeps the half of its width
// behind its glyph), its leading sign touching its first digit.
TEST_F(TypingAroundObjects, JustifiedLinesLeaveNumbersWhole) {
    const std::vector<std::u16string> numbers = {u"１２，３４５．６７", u"＋０．３", u"＋４", u"−0.35",
                                                 u"12,345.67",          u"+0.3"};
    const int repeats = 8;
    const std::string issued = text();
    for (const int columns : {2, 4}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        varno_style style = view().document_style();
        style.dansu = columns;
        ASSERT_EQ(view().ShowOpenedDocument(issued, style), 0) << view().compose_message;
        view().repaint();
        caret_at_the_end();
        for (int k = 0; k < repeats; ++k) {
            // Prefixes of growing length move the numbers along the lines.
            std::string typed;
            for (int a = 0; a < k; ++a)
                typed += "あ";
            typed += "答えは１２，３４５．６７と＋０．３と（＋４）と−0.35で12,345.67と+0.3です。";
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromStdString(typed));
            QApplication::sendEvent(&view(), &commit);
        }
        settle();
        view().repaint();
        // On the page.
        std::u16string chars;
        std::vector<int> at;
        shown_chars(chars, at);
        int spread_beside = 0;
        for (const std::u16string& n : numbers) {
            int found = 0;
            for (std::size_t k = chars.find(n); k != std::u16string::npos;
                 k = chars.find(n, k + 1), ++found) {
                for (std::size_t c = 1; c < n.size(); ++c) {
                    const fseg& a = seg(at[k + c - 1]);
                    const fseg& b = seg(at[k + c]);
                    ASSERT_EQ(b.drawn_y, a.drawn_y) << ucs2_to_utf8(n) << " divided";
                    EXPECT_EQ(b.drawn_x - a.drawn_x - a.drawn_w, n[c - 1] == u'，' ? a.drawn_w : 0)
                        << ucs2_to_utf8(n) << " #" << found << " spread";
                }
                if (k == 0) continue;
                const fseg& before = seg(at[k - 1]);
                const fseg& first = seg(at[k]);
                if (before.drawn_y == first.drawn_y)
                    spread_beside += first.drawn_x - before.drawn_x - before.drawn_w > 400;
            }
            EXPECT_EQ(found, repeats) << ucs2_to_utf8(n);
        }
        // The lines were justified: the free space went beside the numbers.
        EXPECT_GT(spread_beside, repeats);
        // In the PDF: every number read whole, with no blank inside.
        save_to = (out.root / ("numbers" + std::to_string(columns) + ".pdf")).string();
        ASSERT_EQ(frame().files().ExportPdf(), 1) << testing::PrintToString(s->rec.numbers());
        const std::string read = run_tool("/usr/bin/pdftotext", {save_to, "-"}, out.root).out;
        for (const std::u16string& n : numbers) {
            const std::string u = ucs2_to_utf8(n);
            int found = 0;
            for (std::size_t k = read.find(u); k != std::string::npos; k = read.find(u, k + 1))
                ++found;
            EXPECT_EQ(found, repeats) << u << "\n" << read;
        }
    }
}

// Every formatting dialog of 書式 gives the keyboard back to the text:
// after its 適用 and 閉じる (or OK), the keys typed next go in at the caret,
// as the dialog's edit left it.
TEST_F(TypingAroundObjects, AfterEveryFormattingDialogTheKeysGoIntoTheText) {
    struct row {
        const char* name;
        int command;
        std::function<void(QWidget*)> answer;
        bool on_formula;  // the dialog formats the selected formula
    };
    const auto apply_and_close = [](auto* d) {
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->apply_button(), Qt::LeftButton);
        QTimer::singleShot(0, [d] { QTest::mouseClick(d->close_button(), Qt::LeftButton); });
    };
    const row rows[] = {
        {"枠囲み", CMD_FORMAT_BORDER, [&](QWidget* w) { apply_and_close(qobject_cast<CTextBorderDialog*>(w)); }, false},
        {"均等割付", CMD_FORMAT_JUSTIFY,
         [](QWidget* w) {
             auto* d = qobject_cast<CCharJustifyDlg*>(w);
             ASSERT_NE(d, nullptr);
             QTest::mouseClick(d->ok_button(), Qt::LeftButton);
         },
         false},
        {"囲い文字", CMD_FORMAT_ENCLOSED,
         [&](QWidget* w) {
             auto* d = qobject_cast<CEncPropertyDlg*>(w);
             ASSERT_NE(d, nullptr);
             d->target_box()->setText("5");
             apply_and_close(d);
         },
         false},
        {"段落プロパティ", CMD_FORMAT_PARAGRAPH, [&](QWidget* w) { apply_and_close(qobject_cast<CParagraphPropertyDlg*>(w)); }, false},
        {"書式の一括変換", CMD_FORMAT_BULK,
         [](QWidget* w) {
             auto* d = qobject_cast<CBulkTransDlg*>(w);
             ASSERT_NE(d, nullptr);
             QTest::mouseClick(d->convert_button(), Qt::LeftButton);
         },
         false},
        {"数式のレイアウト", CMD_FORMAT_FORMULA, [&](QWidget* w) { apply_and_close(qobject_cast<CFormulaLayoutDlg*>(w)); }, true},
    };
    const std::string issued = text();
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(view().ShowOpenedDocument(issued, view().document_style()), 0);
        view().repaint();
        // The two characters 「解き」 selected, or the formula.
        const int at = r.on_formula ? last_of_kind(FSEG_FORMULA) : last_char(u'解');
        ASSERT_GT(at, 0);
        click(at);
        if (r.on_formula) view().hit_object_index = at;
        caret_place(ctx().anchor_rec, ctx(), at, 1);
        caret_place(ctx().caret_rec, ctx(), r.on_formula ? at : at + 1, 2);
        ASSERT_TRUE(frame().commands().query(r.command).enabled);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            seen = true;
            r.answer(QApplication::activeModalWidget());
        });
        frame().commands().execute(r.command);
        ASSERT_TRUE(seen);
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 2000));
        const std::string formatted = text();
        EXPECT_NE(formatted, issued) << "the dialog changed nothing";
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &view(); }, 2000));
        keys("xyz");
        settle();
        EXPECT_NE(text().find("xyz"), std::string::npos) << "the keys went nowhere";
        EXPECT_EQ(unsound(text()), "");
    }
}

// A right click in either cell of a newly inserted 2 x 1 table opens the
// cell's menu with the caret in that cell; on the text beside it, the text
// menu.
TEST_F(TypingAroundObjects, ARightClickInACellOpensTheCellsMenu) {
    caret_at_the_end();
    new_table();
    const auto menu_at = [&](int i) {
        click(i, Qt::RightButton);
        QCoreApplication::processEvents();
        std::string name;
        for (QMenu* m : view().findChildren<QMenu*>())
            if (m->isVisible()) {
                name = m->objectName().toStdString();
                m->close();
            }
        QCoreApplication::processEvents();
        return name;
    };
    const int first = first_segment_of(ctx(), FSEG_CELL);
    ASSERT_GT(first, 0);
    for (int cell : {first, ctx().segs[std::size_t(first)].cell.next_cell}) {
        ASSERT_GT(cell, 0);
        EXPECT_EQ(menu_at(cell), "541") << cell;
        CaretInfo info;
        CaretContextFlags flags;
        ASSERT_EQ(GetCaretInfo(ctx(), ctx().caret_rec, ctx().anchor_rec, info, flags), 0);
        EXPECT_TRUE(flags.in_cell);
        EXPECT_GT(ctx().caret_rec.seg, cell);
    }
    EXPECT_EQ(menu_at(last_char(u'解')), "267");
}
