// Caret routing of every construct, Home, End, Up, Down, dragging and the
// selection, as tables of (formula, caret part, key with Shift and Ctrl,
// expected part or FocusLost); the caret's bitmap, scrolling and the
// inverted selection through a recording view.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "editors/formula/formula_caret.h"
#include "editors/formula/formula_mathml.h"
#include "editors/formula/formula_test_support.h"

namespace {

// Stands in for the window the caret manager talks to. Caret bitmap and position calls are logged
// in order, scrolling keeps the last value per axis, and the remaining callbacks do nothing, so a
// test can read what the manager asked for without a real window.
struct recording_view : formula_caret_view {
    std::vector<std::string> calls;
    // Losing the focus with need_save set adds 1 and without it adds 100, so a check for lost == 1
    // proves exactly one notification and also that it asked for saving. The direction stays -1
    // until the first notification.
    int lost = 0, direction = -1;
    gdi_rect client{0, 0, 400, 200};
    gdi_size step{10, 10};
    // INT32_MIN marks an axis that was not scrolled, which keeps a real scroll to position 0
    // distinguishable from no scroll at all.
    int32_t scrolled_x = INT32_MIN, scrolled_y = INT32_MIN;
    bool create_caret(int32_t w, int32_t h, gdi_color c) override {
        calls.push_back("create " + std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(c));
        return true;
    }
    void destroy_caret() override { calls.push_back("destroy"); }
    void show_caret() override {}
    void hide_caret() override {}
    void set_caret_pos(gdi_point p) override {
        calls.push_back("pos " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void invalidate(bool) override {}
    gdi_rect client_rect() override { return client; }
    gdi_size line_scroll_size() override { return step; }
    void scroll(bool horizontal, int32_t position) override {
        (horizontal ? scrolled_x : scrolled_y) = position;
    }
    void prepare_dc(gdi_dc&) override {}
    void open_input_context() override {}
    void release_input_context() override {}
    void set_composition_window(gdi_point, const gdi_font&) override {}
    void focus_lost(bool need_save, int dir) override {
        lost += need_save ? 1 : 100;
        direction = dir;
    }
};

// Gives each test its own canvas and device context. The canvas is a member, so it is constructed
// before SetUp runs formula_test_app; the test bodies run after both.
class FormulaCaret : public ::testing::Test {
  protected:
    void SetUp() override { formula_test_app(); }
    formula_canvas canvas{600, 300};
    gdi_dc* dc() { return canvas.dc.get(); }
};

// The keys of a table row.
enum key { L, R, U, D, H, E };

// Turns the key column of a table row into the matching call on the manager and passes on its
// result. The final return is reached only for a value outside the enum, since each enumerator
// returns from its own case.
int press(CECaretManager& c, key k, bool shift, bool ctrl, gdi_dc* dc) {
    switch (k) {
        case L:
            return c.MoveLeft(shift, ctrl, dc);
        case R:
            return c.MoveRight(shift, ctrl, dc);
        case U:
            return c.MoveUp(shift, ctrl, dc);
        case D:
            return c.MoveDown(shift, ctrl, dc);
        case H:
            return c.MoveHome(shift, ctrl, dc);
        case E:
            return c.MoveEnd(shift, ctrl, dc);
    }
    return 0;
}

// A formula of the gallery with its parts by name: "wrapper", "after",
// box starts "<box>" and box ends "<box>.end".
struct named_formula {
    gallery_formula g;
    // Plain pointers into the document that g owns. They are usable only while that document
    // lives, so whoever takes the document out of g has to keep it as long as the parts are used.
    std::map<std::string, CEPart*> parts;
};

// Finds the gallery entry by name and labels the places a table row can mention. The entry has to
// show a construct, because the wrapper and the part after it are reached through the construct's
// parent without a check.
named_formula named(const std::string& name) {
    for (auto& g : formula_gallery())
        if (g.name == name) {
            // The entry is moved out of the gallery, so from here on g is spent and the construct
            // has to be read from n.g instead.
            named_formula n{std::move(g), {}};
            CNfContainer* c = n.g.construct;
            n.parts["wrapper"] = c->GetParent();
            n.parts["after"] = c->GetParent()->GetNext();
            // Registers two places for each box under one name: for "num" the first place becomes
            // "num" and the last one "num.end". Rows use the plain name where the caret arrives at
            // the front and the suffixed one where it arrives at the back.
            auto box = [&](const std::string& b, CEPart* p) {
                n.parts[b] = formula_start_of(p);
                n.parts[b + ".end"] = formula_end_of(p);
            };
            // The first cast that succeeds decides the names, so a class derived from one tested
            // earlier would be taken by that earlier branch. A construct matching no branch still
            // gets "wrapper" and "after", but no box names.
            if (auto* f = dynamic_cast<CNfFraction*>(c)) {
                box("num", f->GetNumerator());
                box("den", f->GetDenominator());
            } else if (auto* r = dynamic_cast<CNfRoot*>(c)) {
                box("index", r->GetIndex());
                box("radicand", r->GetRadicand());
            } else if (auto* i = dynamic_cast<CNfLimitsConstruct*>(c)) {
                box("upper", i->GetUpper());
                box("lower", i->GetLower());
                box("body", i->GetBody());
            } else if (auto* l = dynamic_cast<CNfLimit*>(c)) {
                box("lower", l->GetLower());
                box("body", l->GetBody());
            } else if (auto* s = dynamic_cast<CNfSin2*>(c)) {
                box("exp", s->GetExponent());
                box("arg", s->GetArgument());
            } else if (auto* lg = dynamic_cast<CNfLogarithm*>(c)) {
                box("base", lg->GetBase());
                box("arg", lg->GetArgument());
            } else if (auto* p = dynamic_cast<CNfProbability*>(c)) {
                box("left", p->GetLeftIndex());
                box("right", p->GetRightIndex());
            } else if (auto* ub = dynamic_cast<CNfUpperBottomFormula*>(c)) {
                box("upper", ub->GetUpper());
                box("lower", ub->GetLower());
            } else if (auto* e = dynamic_cast<CNfSin3*>(c)) {
                box("arg", e->GetArgument());
            } else if (auto* m = dynamic_cast<CNfMatrix*>(c)) {
                // Cells are numbered row by row while GetCell takes the column first. In a 2x2
                // matrix, column 1 of row 0 gives 1 + 0 * 2 = "c1" and column 0 of row 1 gives 0 +
                // 1 * 2 = "c2".
                for (int r = 0; r < m->Rows(); ++r)
                    for (int k = 0; k < m->Columns(); ++k)
                        box("c" + std::to_string(k + r * m->Columns()), m->GetCell(k, r));
            } else if (auto* b3 = dynamic_cast<CNf3Box*>(c)) {
                box("left", b3->GetLeftBox());
                box("middle", b3->GetMiddleBox());
                box("right", b3->GetRightBox());
            } else if (auto* hp = dynamic_cast<CNfHorizonParenthesis*>(c)) {
                // The parts are counted from 0 in the class but named from 1, so GetPart(0) is
                // "p1" and GetPart(2) is "p3" in the rows.
                for (int i = 0; i < 3; ++i)
                    box("p" + std::to_string(i + 1), hp->GetPart(i));
                box("label", hp->GetLabel());
            } else if (auto* q = dynamic_cast<CNfNumericalFormula*>(c)) {
                box("inner", q->GetInner());
            } else if (auto* k = dynamic_cast<CNfColumnConstruct*>(c)) {
                for (int b = 0; b < k->Count(); ++b)
                    box("box" + std::to_string(b), k->GetBox(b));
            }
            return n;
        }
    // An unknown name gives an entry without a document, which the routing test turns into a
    // failure before it touches any part.
    return {};
}

// The last character is the direction digit the view is expected to receive, 0 for leaving to the
// left and 1 to the right. The routing test reads it from there, so the digit has to stay last.
constexpr const char* kFocusLeft = "FocusLost 0";
constexpr const char* kFocusRight = "FocusLost 1";

}  // namespace

// Each row is a complete experiment: build the formula, put a fresh caret on one part, press one
// key and compare the part reached or the focus loss reported. No row depends on the one before
// it.
TEST_F(FormulaCaret, RoutingOfTheConstructs) {
    struct row {
        const char* formula;
        const char* from;
        key k;
        bool shift, ctrl;
        const char* to;  // a part name, or FocusLost with its direction
    };
    // Sideways moves normally enter a box at the near side: Left from "after" arrives at "den.end"
    // of a fraction, Right from "wrapper" at "num". The brace differs, as Left from "p2" goes to
    // "p1" and not to "p1.end".
    const row rows[] = {
        // Entering and leaving sideways.
        {"fraction", "wrapper", R, false, false, "num"},
        {"fraction", "after", L, false, false, "den.end"},
        {"fraction", "num.end", R, false, false, "after"},
        {"fraction", "den", L, false, false, "wrapper"},
        {"fraction", "den", U, false, false, "num"},
        {"fraction", "num", U, false, false, "wrapper"},
        {"fraction", "num", D, false, false, "den"},
        {"fraction", "den", D, false, false, "wrapper"},
        {"root", "index.end", R, false, false, "radicand"},
        {"root", "radicand", L, false, false, "index.end"},
        {"root", "radicand", U, false, false, "index.end"},
        {"root", "index", D, false, false, "radicand"},
        {"root", "radicand", D, false, false, "wrapper"},
        {"integral", "upper.end", R, false, false, "body"},
        {"integral", "lower", U, false, false, "upper"},
        {"integral", "upper", D, false, false, "lower"},
        {"integral", "body", L, false, false, "upper.end"},  // limits equally wide: the upper one
        {"integral", "body", U, false, false, "upper.end"},
        {"integral", "body", D, false, false, "lower.end"},
        {"integral", "body.end", R, false, false, "after"},
        {"sum", "body", L, false, false, "lower.end"},  // the lower limit is wider
        {"limit", "lower.end", R, false, false, "body"},
        {"limit", "lower", U, false, false, "wrapper"},
        {"limit", "lower", D, false, false, "wrapper"},
        {"limit", "body", L, false, false, "lower.end"},
        {"sin squared", "exp.end", R, false, false, "arg"},
        {"sin squared", "arg", L, false, false, "exp.end"},
        {"sin squared", "exp", D, false, false, "arg"},
        {"sin squared", "arg", U, false, false, "exp.end"},
        {"logarithm", "base.end", R, false, false, "arg"},
        {"logarithm", "arg", L, false, false, "base.end"},
        {"logarithm", "base", U, false, false, "wrapper"},
        {"logarithm", "arg", D, false, false, "base.end"},
        {"permutation", "left.end", R, false, false, "right"},
        {"permutation", "right", L, false, false, "left.end"},
        {"permutation", "left", D, false, false, "right"},
        {"permutation", "right", D, false, false, "wrapper"},
        {"pre-script", "lower", U, false, false, "upper"},
        {"pre-script", "upper", D, false, false, "lower"},
        {"pre-script", "lower", D, false, false, "wrapper"},
        {"addition", "box1", U, false, false, "box0"},
        {"addition", "box0", U, false, false, "wrapper"},
        {"addition", "box1", D, false, false, "box2"},
        {"addition", "box3", D, false, false, "wrapper"},
        {"addition", "box2", L, false, false, "wrapper"},
        {"long division", "box0", D, false, false, "box1"},
        {"long division", "box1", D, false, false, "box2"},
        {"cross multiplication", "box5", D, false, false, "box8"},
        {"cross multiplication", "box1.end", R, false, false, "box6"},
        {"cross multiplication", "box6", U, false, false, "box1"},
        {"cross multiplication", "box8.end", R, false, false, "after"},
        {"cross multiplication", "box3", L, false, false, "box2"},
        {"square root", "wrapper", R, false, false, "inner"},
        {"square root", "inner", L, false, false, "wrapper"},
        {"square root", "inner.end", R, false, false, "after"},
        {"exponential", "arg", L, false, false, "wrapper"},
        {"exponential", "arg.end", R, false, false, "after"},
        {"pre-script", "upper", L, false, false, "wrapper"},
        {"multiplication", "box1", U, false, false, "box0"},
        {"multiplication", "box4", D, false, false, "wrapper"},
        {"subtraction", "box2", U, false, false, "box1"},
        {"long division", "box3.end", R, false, false, "after"},
        // Three boxes: the side boxes beside the middle one.
        {"three boxes", "middle", L, false, false, "left.end"},
        {"three boxes", "left", L, false, false, "wrapper"},
        {"three boxes", "left.end", R, false, false, "middle"},
        {"three boxes", "left", D, false, false, "right"},
        {"three boxes", "middle", U, false, false, "wrapper"},
        {"three boxes", "right", L, false, false, "middle.end"},
        {"three boxes", "right", U, false, false, "middle.end"},
        {"three boxes", "right", D, false, false, "wrapper"},
        {"three boxes", "right.end", R, false, false, "after"},
        // The brace: leftwards into the start of the part before.
        {"brace", "p2", L, false, false, "p1"},
        {"brace", "p1", L, false, false, "wrapper"},
        {"brace", "p3.end", R, false, false, "label"},
        {"brace", "p2", U, false, false, "wrapper"},
        {"brace", "p1", D, false, false, "label"},
        {"brace", "label", U, false, false, "p1"},
        {"brace", "label", L, false, false, "p3"},
        {"brace", "label.end", R, false, false, "after"},
        // A matrix in row-major order, rows up and down.
        {"matrix 2x2", "wrapper", R, false, false, "c0"},
        {"matrix 2x2", "c1", L, false, false, "c0.end"},
        {"matrix 2x2", "c0", L, false, false, "wrapper"},
        {"matrix 2x2", "c1.end", R, false, false, "c2"},
        {"matrix 2x2", "c3.end", R, false, false, "after"},
        {"matrix 2x2", "c0", D, false, false, "c2"},
        {"matrix 2x2", "c3", U, false, false, "c1"},
        {"matrix 2x2", "c1", U, false, false, "wrapper"},
        {"matrix 2x2", "c2", D, false, false, "after"},
        // The edges of the whole formula.
        {"fraction", "wrapper", L, false, false, kFocusLeft},
        {"fraction", "after", R, false, false, kFocusRight},
        {"fraction", "wrapper", L, true, false, kFocusLeft},
        // Shift and Ctrl move within the caret's own box; at its edge the
        // edit ends.
        {"fraction", "num", L, true, false, kFocusLeft},
        {"fraction", "num.end", R, false, true, kFocusRight},
        {"addition", "box0", H, false, false, "box0"},
    };
    // Each row on the new formula and on the formula saved and opened
    // again, whose parts stand at the same places.
    for (const auto& r : rows)
        for (bool reopened : {false, true}) {
            // The trace spells out the whole row and the pass, because the checks below are shared
            // by the whole table and a failing line number alone would not tell which row it was.
            // The key appears as its enum number, so 0 is L and 5 is E.
            SCOPED_TRACE(std::string(r.formula) + " " + r.from + " key " + std::to_string(r.k) +
                         (r.shift ? " shift" : "") + (r.ctrl ? " ctrl" : "") + (reopened ? " reopened" : ""));
            named_formula n = named(r.formula);
            // A fatal assertion leaves the whole test function, so a misspelt formula name stops
            // the table at that row instead of skipping to the next one.
            ASSERT_TRUE(n.g.doc);
            // The document moves to a local owner while the parts in n keep pointing into it. That
            // lets the reopened pass swap the document below without touching the rest of n.
            std::unique_ptr<formula_document> doc = std::move(n.g.doc);
            if (reopened) {
                std::unique_ptr<formula_document> loaded = formula_reopened(*doc);
                ASSERT_TRUE(loaded);
                // Each part is translated by its path: the path is read from the old document and
                // looked up in the loaded one. The binding is a reference, so the map itself is
                // rewritten and the names stay as they were.
                for (auto& [name, part] : n.parts)
                    part = formula_part_at(loaded->Formula()->Question(), formula_path_of(part));
                // Has to come after the loop, since this assignment destroys the old document and
                // with it the parts whose paths were just read.
                doc = std::move(loaded);
            }
            // The layout has to precede the key, because some routes depend on measured widths:
            // Left from the body goes to the upper limit of the integral but to the lower one of
            // the sum, whose lower limit is wider.
            doc->Formula()->Layout(dc());
            recording_view view;
            CECaretManager caret;
            // Checked first because operator[] on the map would quietly insert a null part for a
            // name that does not exist, and the caret would then be attached to nothing.
            ASSERT_TRUE(n.parts.count(r.from));
            caret.AttachView(&view, doc->Formula()->Question(), n.parts[r.from], true, dc());
            press(caret, r.k, r.shift, r.ctrl, dc());
            std::string to = r.to;
            if (to.starts_with("FocusLost")) {
                // Exactly 1 means a single notification that asked for saving; a second one, or
                // one without saving, would give another number.
                EXPECT_EQ(view.lost, 1);
                // Converts the digit at the end of the expectation: "FocusLost 1" ends in '1', and
                // '1' - '0' is 1.
                EXPECT_EQ(view.direction, to.back() - '0');
            } else {
                // The focus is checked as well as the part, so a key that reaches the right part
                // but also reports leaving the formula still fails.
                EXPECT_EQ(view.lost, 0);
                ASSERT_TRUE(n.parts.count(to)) << to;
                EXPECT_EQ(caret.CurrentPart(), n.parts[to]) << "expected " << to;
            }
        }
}

// One caret goes through the whole test, so each block starts from the position and selection the
// previous one left. Inserting or reordering a step changes what the later expectations mean.
TEST_F(FormulaCaret, HomeEndAndTheSelection) {
    formula_document doc;
    auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
    formula_typist::type(top, "abc");
    doc.Formula()->Layout(dc());
    CEPart* a = top->FirstChild();
    CEPart* b = a->GetNext();
    CEPart* c = b->GetNext();
    // The last child is the end mark, so typing "abc" gives four places: before a, before b,
    // before c and at the end. A caret position is named by the part that follows it.
    CEPart* end = top->LastChild();
    recording_view view;
    CECaretManager caret;
    // Starting before c, in the middle of the line, means that both Home and End have to move the
    // caret for the checks below to hold.
    caret.AttachView(&view, doc.Formula()->Question(), c, true, dc());
    caret.MoveHome(false, false, dc());
    EXPECT_EQ(caret.CurrentPart(), a);
    // A result of 0 tells that the key changed nothing, here because the caret already stood
    // before a.
    EXPECT_EQ(caret.MoveHome(false, false, dc()), 0);  // already at the line start
    caret.MoveEnd(false, false, dc());
    EXPECT_EQ(caret.CurrentPart(), end);
    // Up on the only line changes nothing and fires nothing.
    EXPECT_EQ(caret.MoveUp(false, false, dc()), 0);
    EXPECT_EQ(caret.CurrentPart(), end);
    EXPECT_EQ(view.lost, 0);

    // Shift+Right twice from before a selects [a, c); Shift+Left gives
    // [a, b); once more clears it.
    caret.MoveHome(false, false, dc());
    caret.MoveRight(true, false, dc());
    caret.MoveRight(true, false, dc());
    // The start is inside the selection and the end is the first part outside it. Two steps from a
    // put the caret before c, so a and b are selected and SelectionEnd is c.
    EXPECT_EQ(caret.SelectionStart(), a);
    EXPECT_EQ(caret.SelectionEnd(), c);
    caret.MoveLeft(true, false, dc());
    EXPECT_EQ(caret.SelectionStart(), a);
    EXPECT_EQ(caret.SelectionEnd(), b);
    caret.MoveLeft(true, false, dc());
    EXPECT_FALSE(caret.HasSelection());
    // With a selection, Left at the first position only clears it.
    caret.MoveRight(true, false, dc());
    // Without Shift the key is used up by removing the selection. The unchanged loss count below
    // shows that it did not also step out of the formula, as Left from the first position
    // otherwise does.
    caret.MoveLeft(false, false, dc());
    EXPECT_FALSE(caret.HasSelection());
    EXPECT_EQ(view.lost, 0);
    caret.MoveRight(true, false, dc());
    // That Home with Shift empties the selection also shows where the Left above put the caret:
    // starting from a, the selection [a, b) collapses, whereas starting from b it would have
    // become [a, b).
    caret.MoveHome(true, false, dc());
    EXPECT_FALSE(caret.HasSelection());
    // Now there is no selection to remove and the caret is before a, so the same key leaves the
    // formula to the left, reported once with direction 0.
    caret.MoveLeft(false, false, dc());
    EXPECT_EQ(view.lost, 1);
    EXPECT_EQ(view.direction, 0);
    // Shift+End from a selects to the end; Shift+Home back clears.
    caret.MoveEnd(true, false, dc());
    EXPECT_EQ(caret.SelectionStart(), a);
    EXPECT_EQ(caret.SelectionEnd(), end);

    // Dragging: the caret follows the mouse over the parts; back over the
    // anchor the selection collapses.
    caret.ClearSelection(dc());
    // Puts the caret before a with nothing selected, which makes a the anchor that both drags
    // below measure from.
    caret.MoveHome(false, false, dc());
    gdi_rect rb, ra;
    b->GetRect(rb);
    a->GetRect(ra);
    // A point one unit inside the right edge of b counts as the place after b, which is the place
    // before c. With the anchor before a, the selection becomes [a, c).
    caret.ExtendSelectionTo(rb.right - 1, rb.top + 1, true, dc());
    EXPECT_EQ(caret.SelectionStart(), a);
    EXPECT_EQ(caret.SelectionEnd(), c);
    // Just inside the left edge of a is the place before a, the anchor itself, so start and end
    // meet and nothing remains selected.
    caret.ExtendSelectionTo(ra.left + 1, ra.top + 1, true, dc());
    EXPECT_FALSE(caret.HasSelection());
    EXPECT_EQ(caret.CurrentPart(), a);
}

// Works through four things with one caret: the bitmap size in insert mode, the rectangle in
// overwrite mode, horizontal scrolling, and the inverted pixels of a selection. Everything on the
// device is compared in pixels, while part rectangles are in logical units and are converted
// first.
TEST_F(FormulaCaret, CaretBitmapScrollingAndInvertedSelection) {
    formula_document doc;
    auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
    formula_typist::type(top, "a2");
    doc.Formula()->Layout(dc());
    CEPart* two = top->FirstChild()->GetNext();
    CEPart* end = top->LastChild();
    recording_view view;
    CECaretManager caret;
    caret.AttachView(&view, doc.Formula()->Question(), end, true, dc());
    // Insert mode: after the run, two pixels wide and as tall as the digit.
    gdi_rect digit;
    // At the end of the line the caret takes its height from the part before it, so the digit is
    // the one measured, not the end mark.
    two->GetRegionRect(digit);
    EXPECT_EQ(caret.CaretRect().top, digit.top);
    EXPECT_EQ(caret.CaretRect().height(), digit.height());
    gdi_point corners[2] = {{caret.CaretRect().left, caret.CaretRect().top},
                            {caret.CaretRect().right, caret.CaretRect().bottom}};
    // The caret rectangle is logical but the bitmap is created in device pixels, so both corners
    // are converted and the expected height is their difference.
    dc()->lp_to_dp(corners);
    // The front of the log is used because creating the bitmap has to be the first thing the
    // manager asks of the view, ahead of any position call. The view writes the colour in decimal,
    // so the expected text runs the same number through to_string.
    EXPECT_EQ(view.calls.front(),
              "create 2x" + std::to_string(corners[1].y - corners[0].y) + " " + std::to_string(0xFFFFFF));
    // Overwrite mode covers the end mark.
    caret.SetInsertMode(0);
    // The rectangle is computed again explicitly after the mode change, so the comparison below
    // sees the overwrite shape and not the thin bar measured earlier.
    caret.CalcCaretRect(dc());
    gdi_rect e;
    end->GetRegionRect(e);
    EXPECT_EQ(caret.CaretRect(), e);
    caret.SetInsertMode(1);

    // A caret two steps left of the client area scrolls it five steps
    // inside: the new position is five steps before the caret.
    caret.CalcCaretRect(dc());
    gdi_point p[1] = {{caret.CaretRect().left, caret.CaretRect().top}};
    dc()->lp_to_dp(p);
    // The client area starts 20 pixels to the right of the caret. With a scroll step of 10 pixels
    // that is the two steps mentioned above.
    view.client = {p[0].x + 20, 0, p[0].x + 420, 400};
    caret.UpdateCaret(dc());
    gdi_point lp[2] = {{0, 0}, {10, 10}};
    dc()->dp_to_lp(lp);
    // Converts one 10 pixel step into logical units. Taking the difference of two converted points
    // cancels the origin of the mapping, and abs covers an axis that runs the other way.
    int32_t step = std::abs(lp[1].x - lp[0].x);
    // The division counts whole steps up to the caret and drops the remainder, and the result is
    // turned back into pixels. With a step of 10 units and a caret at 87, for example, 87 / 10 is
    // 8 and the position is (8 - 5) * 10 = 30.
    EXPECT_EQ(view.scrolled_x, (caret.CaretRect().left / step - 5) * 10);

    // The selection is inverted on the device; extending it inverts only
    // the difference, and erasing gives the pixels back.
    canvas.bitmap.pixels.assign(canvas.bitmap.pixels.size(), 0xFFFFFFFF);
    caret.MoveHome(false, false, dc());
    caret.MoveRight(true, false, dc());
    caret.DrawSelection(dc(), false);
    gdi_rect ra;
    top->FirstChild()->GetRegionRect(ra);
    // The middle of a, converted to pixels, serves as the probe point: it lies inside the
    // selection in both drawings below.
    gdi_point c[1] = {{ra.left + ra.width() / 2, ra.top + ra.height() / 2}};
    dc()->lp_to_dp(c);
    EXPECT_EQ(canvas.bitmap.at(c[0].x, c[0].y), 0xFF000000u);
    caret.MoveRight(true, false, dc());
    caret.DrawSelection(dc(), false);
    // Inverting twice restores a pixel, so if the second drawing had inverted the whole selection
    // again, this one would be white. Still being black proves that only the newly selected part
    // was touched.
    EXPECT_EQ(canvas.bitmap.at(c[0].x, c[0].y), 0xFF000000u);
    EXPECT_NE(gdi_ink_box(canvas.bitmap, 0xFFFFFFFF), gdi_rect{});
    // No drawing call follows, so clearing the selection has to take the inversion off the device
    // by itself.
    caret.ClearSelection(dc());
    // The probe covers a single pixel, while the ink box covers the whole bitmap: an empty box
    // means that no pixel anywhere differs from white.
    EXPECT_EQ(gdi_ink_box(canvas.bitmap, 0xFFFFFFFF), gdi_rect{});
}

// The wrapper around a fraction is marked while the caret is in its numerator, and loses the mark
// once the caret moves to the part behind it, which is no longer inside that wrapper.
TEST_F(FormulaCaret, TheFormulaHoldingTheCaretIsMarked) {
    named_formula n = named("fraction");
    n.g.doc->Formula()->Layout(dc());
    recording_view view;
    CECaretManager caret;
    caret.AttachView(&view, n.g.doc->Formula()->Question(), n.parts["num"], true, dc());
    auto* w = static_cast<CENumericalFormula*>(n.parts["wrapper"]);
    EXPECT_EQ(w->CaretMark(), 1);
    EXPECT_EQ(n.g.doc->Formula()->RootFormula()->CaretMark(), 0);  // the root is never marked
    caret.SetCurrentPart(n.parts["after"]);
    EXPECT_EQ(w->CaretMark(), 0);
}

namespace {

// What the caret and the mouse give on a formula, by the places of the
// parts: the walk to the right from the first place to the end of the
// formula, from each place reached one step left, up and down, and the
// answer of the hit test on a grid over the formula.
std::vector<std::string> caret_answers(formula_document& doc, gdi_dc* dc) {
    ZmNumericString& f = *doc.Formula();
    f.Layout(dc);
    std::vector<std::string> out;
    std::vector<CEPart*> places = {formula_start_of(f.TopBox())};
    {
        recording_view view;
        CECaretManager caret;
        caret.AttachView(&view, f.Question(), places.front(), true, dc);
        // The limit of 500 ends the walk even if a route led round in a circle. The summary would
        // then read "walk ends 0 -1", whereas leaving properly at the right gives "walk ends 1 1".
        for (int i = 0; i < 500 && view.lost == 0; ++i) {
            caret.MoveRight(false, false, dc);
            // The last key leaves the formula and reaches no new place, so nothing is recorded for
            // it.
            if (view.lost == 0) places.push_back(caret.CurrentPart());
        }
        out.push_back("walk ends " + std::to_string(view.lost) + " " + std::to_string(view.direction));
    }
    for (CEPart* p : places) {
        std::string line = formula_path_of(p) + ":";
        for (key k : {L, U, D}) {
            recording_view view;
            // A new view and caret for each key make the three answers independent: every one
            // starts from the same place, with no focus loss left over from the key before.
            CECaretManager caret;
            caret.AttachView(&view, f.Question(), p, true, dc);
            press(caret, k, false, false, dc);
            line += " " + (view.lost ? "lost" : formula_path_of(caret.CurrentPart()));
        }
        out.push_back(line);
    }
    gdi_rect b = f.BoundingRect();
    // The grid starts 20 units outside the formula and steps by 30, so clicks beside it are
    // compared too. Rows are labelled relative to the top, the first being "hits -20:" and the
    // second "hits 10:".
    for (int32_t y = b.top - 20; y < b.bottom + 20; y += 30) {
        std::string line = "hits " + std::to_string(y - b.top) + ":";
        for (int32_t x = b.left - 20; x < b.right + 20; x += 30)
            line += " " + formula_path_of(f.Question()->HitTest(x, y));
        out.push_back(line);
    }
    return out;
}

}  // namespace

TEST_F(FormulaCaret, AReopenedFormulaAnswersTheCaretAndTheMouseAsTheNewOne) {
    for (auto& g : formula_gallery()) {
        SCOPED_TRACE(g.name);
        std::unique_ptr<formula_document> loaded = formula_reopened(*g.doc);
        ASSERT_TRUE(loaded);
        std::vector<std::string> fresh = caret_answers(*g.doc, dc()), again = caret_answers(*loaded, dc());
        // The sizes have to agree before the loop, which indexes both lists with the same counter.
        // A different length already means that the walk visited a different number of places or
        // the grid covered a different area.
        ASSERT_EQ(fresh.size(), again.size());
        for (size_t i = 0; i < fresh.size(); ++i)
            EXPECT_EQ(again[i], fresh[i]);
        // The walk went into the construct the entry shows.
        if (g.construct) {
            // The trailing dot restricts the match to places below the construct; without it, a
            // path such as 0.1 would also match 0.10. Lines of places begin with the path, so the
            // prefix test finds them.
            std::string inside = formula_path_of(g.construct) + ".";
            EXPECT_TRUE(std::any_of(fresh.begin(), fresh.end(),
                                    [&](const std::string& l) { return l.starts_with(inside); }));
        }
    }
}

TEST_F(FormulaCaret, AClickBesideTheBoxesOfAConstructPlacesTheCaretBesideIt) {
    // A place in a construct's own list, or in its wrapper's, lies in no
    // box: what is typed there is drawn but not written. No click answers
    // one: over the whole gallery, new and reopened, and on the area of
    // each construct's end mark (which stands above the construct), where
    // a character typed at the place a click gives is written.
    auto misplaced = [](CEPart* h) {
        // The parent tells which list the place is in. If it is a CENumericalFormula, the place is
        // in a wrapper's list; if its own parent is one, the place is in the construct's own list.
        // No hit counts as well placed, and a missing grandparent simply makes the cast give null.
        CEContainer* p = h ? h->GetParent() : nullptr;
        return p &&
               (dynamic_cast<CENumericalFormula*>(p) || dynamic_cast<CENumericalFormula*>(p->GetParent()));
    };
    for (auto& g : formula_gallery())
        for (bool reopened : {false, true}) {
            SCOPED_TRACE(g.name + (reopened ? " reopened" : ""));
            std::unique_ptr<formula_document> loaded = reopened ? formula_reopened(*g.doc) : nullptr;
            formula_document& doc = reopened ? *loaded : *g.doc;
            ZmNumericString& f = *doc.Formula();
            f.Layout(dc());
            gdi_rect b = f.BoundingRect();
            int wrong = 0;
            // Only the new formula is scanned. The grid begins 400 units above it, so that it also
            // reaches the end marks standing over the constructs.
            if (!reopened)  // (a reopened formula answers as the new one)
                for (int32_t y = b.top - 400; y < b.bottom + 20; y += 25)
                    for (int32_t x = b.left - 20; x < b.right + 20; x += 25)
                        wrong += misplaced(f.Question()->HitTest(x, y));
            EXPECT_EQ(wrong, 0);
            if (!g.construct) continue;
            // Looking the construct up by path works in both passes: on the new document it finds
            // the construct itself, on the reopened one its counterpart.
            auto* c = static_cast<CNfContainer*>(formula_part_at(f.Question(), formula_path_of(g.construct)));
            gdi_rect e;
            c->EndMark()->GetBoxRect(e);
            CEPart* h = f.Question()->HitTest(e.left + e.width() / 2, e.top + e.height() / 2);
            // A click that answers no part places no caret, so there is nothing to type and
            // nothing to check.
            if (!h) continue;
            EXPECT_FALSE(misplaced(h)) << formula_path_of(h);
            // Code 525 is 500 + 25 in the character table, the last of the small letters. Its row
            // is named "mz", which is why the written MathML is searched for "&mz;" further down.
            const formula_char* r = FindFormulaChar(525);  // z
            auto* z = new CNfCharacter(r->id);
            char glyph = char(r->glyph);
            z->SetCharacter(std::string_view(&glyph, 1),
                            CECharacterAttributeManager::GetInstance().MakeAttribute(r->face, 105, 0, 0));
            // The character goes in front of the part the click answered, which is where typing at
            // that caret position would put it.
            h->GetParent()->InsertBefore(h, z);
            formula_mathml_output out;
            ASSERT_EQ(formula_get_mathml(f, out), 1);
            EXPECT_NE(out.text.find("&mz;"), std::string::npos) << out.text;
        }
}

TEST_F(FormulaCaret, AClickInAnEmptyBoxPutsTheCaretInIt) {
    // New constructs, their boxes empty (long divisions of one and of three
    // steps, a fraction, a root with its index, a script after x): a click
    // anywhere in the box an empty box shows answers the box's end mark,
    // where the caret then stands; the gallery's filled formulas answer as
    // before.
    using T = formula_typist;
    std::vector<std::pair<std::string, std::unique_ptr<formula_document>>> docs;
    auto add = [&](std::string name, const std::function<void(CNfContainer*)>& build) {
        auto doc = std::make_unique<formula_document>();
        build(static_cast<CNfContainer*>(doc->Formula()->TopBox()));
        docs.emplace_back(std::move(name), std::move(doc));
    };
    add("long division", [](CNfContainer* top) {
        auto* w = new CENumericalFormula;
        // A fatal assertion in here returns from the lambda only: the wrapper is then not
        // inserted, and the formulas after this one are still built.
        ASSERT_EQ(w->WrapLongDivision(5, 1), 1);
        top->InsertPart(w);
    });
    add("long division of three steps", [](CNfContainer* top) {
        auto* w = new CENumericalFormula;
        ASSERT_EQ(w->WrapLongDivision(9, 1), 1);
        top->InsertPart(w);
    });
    add("fraction", [](CNfContainer* top) { T::wrap<CNfFraction>(top); });
    add("root", [](CNfContainer* top) { T::wrap<CNfRoot>(top); });
    add("square", [](CNfContainer* top) {
        T::type(top, "x");
        T::wrap<CNfUpperFormula>(top);
    });
    int boxes = 0;
    std::vector<std::string> missed;
    for (auto& [name, doc] : docs) {
        ZmNumericString& f = *doc->Formula();
        f.Layout(dc());
        std::vector<CEContainer*> empty;
        // Collects empty boxes depth first. It is a std::function captured by reference so that it
        // can call itself, and parts that are no containers end the recursion.
        std::function<void(CEPart*)> walk = [&](CEPart* p) {
            auto* k = dynamic_cast<CEContainer*>(p);
            if (!k) return;
            // An empty box still holds its end mark, so one child of that kind is the sign of
            // emptiness. The top box is left out because it belongs to the formula and not to a
            // construct.
            if (k != f.TopBox() && dynamic_cast<CNfContainer*>(k) && k->ChildCount() == 1 &&
                k->FirstChild()->GetKind() == kPartKindEndMark)
                empty.push_back(k);
            for (CEPart* q = k->FirstChild(); q; q = q->GetNext())
                walk(q);
        };
        walk(f.TopBox());
        for (CEContainer* k : empty) {
            gdi_rect r;
            k->GetRect(r);
            // Below 4 units a quarter of the side rounds down to 0, and the probe points would
            // fall on the edge instead of inside: 3 / 4 is 0, while 4 / 4 is 1.
            if (r.width() < 4 || r.height() < 4) continue;
            ++boxes;
            // Probes the centre and a point a quarter in from two opposite corners. For a box of
            // 40 by 20 at the origin these are (20, 10), (10, 5) and (30, 15).
            for (const auto& [x, y] : {std::pair{r.left + r.width() / 2, r.top + r.height() / 2},
                                       std::pair{r.left + r.width() / 4, r.top + r.height() / 4},
                                       std::pair{r.right - r.width() / 4, r.bottom - r.height() / 4}})
                if (f.Question()->HitTest(x, y) != k->FirstChild())
                    missed.push_back(name + " " + formula_path_of(k) + " at " + std::to_string(x - r.left) + "," +
                                     std::to_string(y - r.top) + ": " + formula_path_of(f.Question()->HitTest(x, y)));
        }
    }
    // Guards against passing without having tested anything, for instance if the walk found no
    // empty box or the boxes were too small to probe.
    EXPECT_GE(boxes, 8);
    // Misses are collected and reported together, so one run shows each formula, box and point
    // that went wrong instead of only the first.
    EXPECT_TRUE(missed.empty()) << testing::PrintToString(missed);
}
