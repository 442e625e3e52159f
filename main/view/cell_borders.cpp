/*
 * Draws the rules of a table or a cell: the four sides first, then the diagonals. The styles are
 * read from the segment into one common set, and a painter built for the call strokes them, white
 * first to erase and then in the style itself. A double rule is two lines, half a gap to either
 * side of the border, so lines that meet one are lengthened or cut back to its inner line.
 * IntersectLines finds those crossings in integer arithmetic.
 */
#include "main/view/cell_borders.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "main/view/rules.h"

namespace {

// Indices into border_set::side, clockwise. The loops from TOP to LEFT rely on this order.
enum { TOP = 0, RIGHT = 1, BOTTOM = 2, LEFT = 3 };

constexpr gdi_color kWhite = 0xFFFFFF;
constexpr gdi_color kBlack = 0;

struct border_set {
    int side[4] = {};
    int up = 0, down = 0;  // the cell's diagonals
};

// Any kind but a table is read through s.cell, so the segment passed must be one or the other. A
// table sets no diagonals, and they stay 0.
border_set styles_of(const fseg& s) {
    border_set b;
    if (fseg_base_kind(s.kind) == FSEG_TABLE) {
        const fseg_table& t = s.table;
        b.side[TOP] = t.top_rule;
        b.side[RIGHT] = t.right_rule;
        b.side[BOTTOM] = t.bottom_rule;
        b.side[LEFT] = t.left_rule;
    } else {
        const fseg_cell& c = s.cell;
        b.side[TOP] = c.top_rule;
        b.side[RIGHT] = c.right_rule;
        b.side[BOTTOM] = c.bottom_rule;
        b.side[LEFT] = c.left_rule;
        // diag1 rises from the bottom left to the top right corner, diag2 falls from the top left
        // to the bottom right.
        b.up = c.diag1_rule;
        b.down = c.diag2_rule;
    }
    return b;
}

void stroke(gdi_dc& dc, gdi_point a, gdi_point b, int32_t width, gdi_color color) {
    // The pen selected before is put back, so a stroke leaves only the current position changed.
    gdi_pen old = dc.select_pen({GDI_PS_SOLID, width, color});
    dc.move_to(a.x, a.y);
    dc.line_to(b.x, b.y);
    dc.select_pen(old);
}

int sign(int32_t v) {
    return (v > 0) - (v < 0);
}

struct side_geometry {
    gdi_point from, to;
    int at_start, at_end;  // the sides that meet this one at its ends
};

// The sides run clockwise, each starting where the one before ends. In a rectangle from 0,0 to
// 100,40 the bottom runs from 100,40 to 0,40, so a side's start can have the larger coordinate.
side_geometry side_of(const gdi_rect& r, int side) {
    switch (side) {
        case TOP:
            return {{r.left, r.top}, {r.right, r.top}, LEFT, RIGHT};
        case RIGHT:
            return {{r.right, r.top}, {r.right, r.bottom}, TOP, BOTTOM};
        case BOTTOM:
            return {{r.right, r.bottom}, {r.left, r.bottom}, RIGHT, LEFT};
        default:
            return {{r.left, r.bottom}, {r.left, r.top}, BOTTOM, TOP};
    }
}

class border_painter {
  public:
    border_painter(gdi_dc& dc, const gdi_rect& r, const border_set& b, const FCAccess& access,
                   const page_view& view)
        : dc_(dc), r_(r), b_(b), view_(view), u_(view.line_unit), h_(access.ToDevice(150) / 2) {}

    void sides() {
        for (int side = TOP; side <= LEFT; ++side) {
            int style = b_.side[side];
            // A side without a rule is not erased either; what is already drawn there stays.
            if (style == BORDER_NONE) continue;
            // The white pass clears the ground, so that the gaps of a dotted or dashed rule do not
            // show an older line. A double side is erased along its two lines, not along the
            // middle.
            if (style == BORDER_DOUBLE)
                double_side(side, kWhite);
            else
                stroke(dc_, side_of(r_, side).from, side_of(r_, side).to, u_, kWhite);
            draw_side(side, style);
        }
    }

    void diagonals() {
        // Each corner comes with the two sides that meet there, so that the diagonal's end can be
        // pulled back from a double one.
        diagonal(b_.up, {r_.left, r_.bottom}, {r_.right, r_.top}, {LEFT, BOTTOM}, {RIGHT, TOP}, u_);
        diagonal(b_.down, {r_.left, r_.top}, {r_.right, r_.bottom}, {LEFT, TOP}, {RIGHT, BOTTOM}, 1);
    }

  private:
    bool is_double(int side) const { return b_.side[side] == BORDER_DOUBLE; }

    void draw_side(int side, int style) {
        side_geometry g = side_of(r_, side);
        int direction = side == TOP || side == BOTTOM ? DASH_HORIZONTAL : DASH_VERTICAL;
        switch (style) {
            case BORDER_SINGLE:
                stroke(dc_, g.from, g.to, u_, kBlack);
                break;
            case BORDER_THICK:
                stroke(dc_, g.from, g.to, 3 * u_, kBlack);
                break;
            case BORDER_DOUBLE:
                double_side(side, kBlack);
                break;
            case BORDER_DOTTED:
                DrawDashedLine(dc_, g.from.x, g.from.y, g.to.x, g.to.y, DASH_SHORT, direction, view_.zoom);
                break;
            case BORDER_DASHED:
                DrawDashedLine(dc_, g.from.x, g.from.y, g.to.x, g.to.y, DASH_LONG, direction, view_.zoom);
                break;
            default:
                break;  // erased only
        }
    }

    // Two lines half the gap either side of the side's line, lengthened
    // by half the gap at an end where the side that meets it is double.
    void double_side(int side, gdi_color color) {
        side_geometry g = side_of(r_, side);
        // Unit steps along the side; one of them is 0, as sides are level or upright. Their sign
        // makes the lengthening point outwards whichever way the side runs.
        int dx = sign(g.to.x - g.from.x), dy = sign(g.to.y - g.from.y);
        // Example: the top from 0 to 100 with a half gap of 2, the left side double and the right
        // one not. Both lines run from -2 to 100, at 2 above and 2 below the border, so the outer
        // one reaches the outer corner.
        int32_t s = is_double(g.at_start) ? h_ : 0, e = is_double(g.at_end) ? h_ : 0;
        gdi_point a{g.from.x - dx * s, g.from.y - dy * s}, b{g.to.x + dx * e, g.to.y + dy * e};
        for (int k : {-1, 1}) {
            // The shift is across the side: level sides move in y, upright ones in x.
            int32_t ox = dy != 0 ? k * h_ : 0, oy = dx != 0 ? k * h_ : 0;
            stroke(dc_, {a.x + ox, a.y + oy}, {b.x + ox, b.y + oy}, u_, color);
        }
    }

    // The line a border's inner double line runs along, or the side itself.
    void inner_line(int side, gdi_point& p, gdi_point& q) const {
        int32_t h = is_double(side) ? h_ : 0;
        switch (side) {
            case TOP:
                p = {r_.left, r_.top + h}, q = {r_.right, r_.top + h};
                break;
            case RIGHT:
                p = {r_.right - h, r_.top}, q = {r_.right - h, r_.bottom};
                break;
            case BOTTOM:
                p = {r_.left, r_.bottom - h}, q = {r_.right, r_.bottom - h};
                break;
            default:
                p = {r_.left + h, r_.top}, q = {r_.left + h, r_.bottom};
                break;
        }
    }

    // An end of a diagonal at a corner, moved to where the diagonal crosses
    // the inner line of a double border there (the farther crossing when
    // both are double).
    gdi_point end_at(gdi_point corner, gdi_point a, gdi_point b, const int (&corner_sides)[2]) const {
        // Stays the corner itself when neither side there is double.
        gdi_point best = corner;
        double best_d = 0;
        for (int side : corner_sides) {
            if (!is_double(side)) continue;
            gdi_point p, q;
            inner_line(side, p, q);
            // Example: a diagonal from 0,0 to 100,50 with top and left double and a half gap of 2.
            // It crosses the top's inner line at 4,2 and the left one's at 2,1. The farther point,
            // 4,2, is the first that lies inside both.
            gdi_point x = IntersectLines(p, q, a, b);
            double d = std::hypot(double(x.x) - corner.x, double(x.y) - corner.y);
            if (d > best_d) best = x, best_d = d;
        }
        return best;
    }

    // A line through a and b clipped to the inside of the cell's borders.
    bool clipped(gdi_point a, gdi_point b, gdi_point& from, gdi_point& to) const {
        const int32_t l = r_.left + (is_double(LEFT) ? h_ : 0), t = r_.top + (is_double(TOP) ? h_ : 0);
        const int32_t rr = r_.right - (is_double(RIGHT) ? h_ : 0),
                      bb = r_.bottom - (is_double(BOTTOM) ? h_ : 0);
        std::vector<gdi_point> hits;
        for (int side = TOP; side <= LEFT; ++side) {
            gdi_point p, q;
            inner_line(side, p, q);
            gdi_point x = IntersectLines(p, q, a, b);
            // The crossings are rounded to whole units, so one unit of slack keeps those that land
            // just off the border.
            if (x.x >= l - 1 && x.x <= rr + 1 && x.y >= t - 1 && x.y <= bb + 1) hits.push_back(x);
        }
        // The line does not pass through the inside, and the caller then draws nothing for it.
        if (hits.size() < 2) return false;
        // Distance along the line from a to b, unscaled, in 64 bits. A line through a corner hits
        // two sides at nearly the same point, giving three or four hits; the outermost two are the
        // ends.
        auto along = [&](gdi_point p) {
            return int64_t(p.x - a.x) * (b.x - a.x) + int64_t(p.y - a.y) * (b.y - a.y);
        };
        auto [lo, hi] = std::minmax_element(hits.begin(), hits.end(),
                                            [&](gdi_point x, gdi_point y) { return along(x) < along(y); });
        from = *lo;
        to = *hi;
        return true;
    }

    void diagonal(int style, gdi_point a, gdi_point b, const int (&start_sides)[2], const int (&end_sides)[2],
                  int32_t erase_width) {
        if (style == BORDER_NONE) return;
        // Both ends are found on the full diagonal, so cutting one back does not tilt the line.
        gdi_point s = end_at(a, a, b, start_sides), e = end_at(b, a, b, end_sides);
        // A double diagonal erases for itself, along its own two lines.
        if (style != BORDER_DOUBLE) stroke(dc_, s, e, erase_width, kWhite);
        switch (style) {
            case BORDER_SINGLE:
                stroke(dc_, s, e, u_, kBlack);
                break;
            case BORDER_THICK:
                stroke(dc_, s, e, 3 * u_, kBlack);
                break;
            case BORDER_DOUBLE:
                // Takes the corners, not the shortened ends, because its two lines are shifted and
                // each is clipped separately.
                double_diagonal(a, b);
                break;
            case BORDER_DOTTED:
                DrawDashedLine(dc_, s.x, s.y, e.x, e.y, DASH_SHORT, DASH_ANY, view_.zoom);
                break;
            case BORDER_DASHED:
                DrawDashedLine(dc_, s.x, s.y, e.x, e.y, DASH_LONG, DASH_ANY, view_.zoom);
                break;
            default:
                break;
        }
    }

    void double_diagonal(gdi_point a, gdi_point b) {
        double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len = std::hypot(dx, dy);
        // A rectangle without extent has no direction, and the division below needs a length.
        if (len == 0) return;
        // The half gap laid at right angles to the diagonal. For a run of 300,400 and a half gap
        // of 5 this is -4,3, and the second line takes the opposite.
        auto ox = int32_t(std::lround(-dy / len * h_)), oy = int32_t(std::lround(dx / len * h_));
        // Both lines are erased before either is drawn; otherwise the white of the second could
        // cut into the black of the first.
        for (gdi_color color : {kWhite, kBlack})
            for (int k : {-1, 1}) {
                gdi_point from, to;
                if (clipped({a.x + k * ox, a.y + k * oy}, {b.x + k * ox, b.y + k * oy}, from, to))
                    stroke(dc_, from, to, u_, color);
            }
    }

    gdi_dc& dc_;
    gdi_rect r_;
    border_set b_;
    // Held by reference like the device context, so the painter must not outlive the call's
    // arguments.
    const page_view& view_;
    int32_t u_;
    int32_t h_;  // half the double-line gap
};

}  // namespace

void DrawCellBorders(gdi_dc& dc, const gdi_rect& rect, const fseg& seg, const FCAccess& access,
                     const page_view& view) {
    border_painter p(dc, rect, styles_of(seg), access, view);
    // The sides come first, as their white strokes would cut the ends of diagonals already drawn.
    p.sides();
    p.diagonals();
}

// Divides b by the signed triangle areas its two ends make with line a. With a from 0,4 to 10,4
// and b from 5,0 to 5,10 they are -20 and -30, so the crossing lies 20/50 along b, at 5,4.
gdi_point IntersectLines(gdi_point a1, gdi_point a2, gdi_point b1, gdi_point b2) {
    auto half_area = [&](gdi_point p) {
        return (int64_t(a2.x - a1.x) * (p.y - a1.y) - int64_t(a2.y - a1.y) * (p.x - a1.x)) / 2;
    };
    int64_t area1 = half_area(b1), area2 = -half_area(b2);
    int64_t sum = area1 + area2;
    // Parallel lines, or areas too small after halving, have no usable crossing; b1 is returned
    // and the division by zero avoided.
    if (sum == 0) return b1;
    // Multiplied before dividing to keep the precision. The point may lie beyond the ends of
    // either line, so callers that need it inside must check.
    return {int32_t(b1.x + (int64_t(b2.x) - b1.x) * area1 / sum),
            int32_t(b1.y + (int64_t(b2.y) - b1.y) * area1 / sum)};
}
