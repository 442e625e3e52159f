// Borders of boxes and table cells in page commands: single, thick, dotted
// and dashed sides drawn over a white line that clears what lies beneath,
// double sides as two strokes, and the two diagonals of cells ending on the
// inner lines of double sides. Every side and diagonal saves the graphics
// state and restores it after itself.
#include "main/pdf/output_pdf.h"
#include "main/pdf/pdf_commands.h"

namespace {

enum { TOP = 0, RIGHT = 1, BOTTOM = 2, LEFT = 3, RISING = 4, FALLING = 5 };
enum : int { S_NONE = 0, S_THICK = 2, S_DOUBLE = 3, S_DOTTED = 4, S_DASHED = 6, S_NULL = 7 };

struct pt {
    double x, y;
};

void line(std::string& b, pt p, pt q) {
    b += "moveto\t" + fmt2(p.x) + "\t" + fmt2(p.y) + "\r\nlineto\t" + fmt2(q.x) + "\t" + fmt2(q.y) + "\r\n";
}
void width(std::string& b, double w) {
    b += "setlinewidth\t" + fmt2(w) + "\r\n";
}
void white(std::string& b) {
    b += "setrgbcolor2\t1.00\t1.00\t1.00\r\n";
}
void black(std::string& b) {
    b += "setrgbcolor2\t0.00\t0.00\t0.00\r\n";
}
// The dashes of dotted and dashed borders: a table's cells take the page's
// dashed lines (2 and 2, 9 and 2 pixels at 96 dpi), a box its own.
void dash(std::string& b, int style, int kind) {
    const bool cell = kind != 6;
    if (style == S_DOTTED) b += cell ? "setdash\t[1.5 1.5]\t0\r\n" : "setdash\t[1 1]\t0\r\n";
    if (style == S_DASHED) b += cell ? "setdash\t[6.75 1.5]\t0\r\n" : "setdash\t[6 2]\t0\r\n";
}
void end_dash(std::string& b, int style) {
    if (style == S_DOTTED || style == S_DASHED) b += "setdash\t[]\t0\r\n";
}

// The intersection of the infinite lines a-b and c-d; none when parallel.
bool intersect(pt a, pt b, pt c, pt d, pt& out) {
    const double u = ((d.x - c.x) * (a.y - c.y) - (d.y - c.y) * (a.x - c.x)) / 2;
    const double o = ((d.x - c.x) * (c.y - b.y) - (d.y - c.y) * (c.x - b.x)) / 2 + u;
    if (o == 0) return false;
    out = {a.x + u * (b.x - a.x) / o, a.y + u * (b.y - a.y) / o};
    return true;
}

struct box {
    double x0, y0, x1, y1;
    const int* s;
    int kind;
    bool dbl(int side) const { return s[side] == S_DOUBLE; }

    void side_line(int side, pt& p, pt& q) const {
        switch (side) {
            case TOP: p = {x0, y0}, q = {x1, y0}; break;
            case RIGHT: p = {x1, y0}, q = {x1, y1}; break;
            case BOTTOM: p = {x1, y1}, q = {x0, y1}; break;
            default: p = {x0, y1}, q = {x0, y0}; break;
        }
    }

    void double_side(std::string& b, int side) const {
        pt p, q;
        side_line(side, p, q);
        if (kind == 6) {
            line(b, p, q);
            const double i = 1.5;
            pt a[4][2] = {{{x0 + i, y0 + i}, {x1 - i, y0 + i}}, {{x1 - i, y0 + i}, {x1 - i, y1 - i}},
                          {{x1 - i, y1 - i}, {x0 + i, y1 - i}}, {{x0 + i, y1 - i}, {x0 + i, y0 + i}}};
            line(b, a[side][0], a[side][1]);
            return;
        }
        const double e = 0.75;
        switch (side) {
            case TOP:
                if (dbl(LEFT)) p.x -= e;
                if (dbl(RIGHT)) q.x += e;
                break;
            case BOTTOM:
                if (dbl(RIGHT)) p.x += e;
                if (dbl(LEFT)) q.x -= e;
                break;
            case RIGHT:
                if (dbl(TOP)) p.y -= e;
                if (dbl(BOTTOM)) q.y += e;
                break;
            default:
                if (dbl(BOTTOM)) p.y += e;
                if (dbl(TOP)) q.y -= e;
                break;
        }
        if (side == TOP || side == BOTTOM) {
            line(b, {p.x, p.y - e}, {q.x, q.y - e});
            line(b, {p.x, p.y + e}, {q.x, q.y + e});
        } else {
            line(b, {p.x - e, p.y}, {q.x - e, q.y});
            line(b, {p.x + e, p.y}, {q.x + e, q.y});
        }
    }

    void side(std::string& b, int side) const {
        const int st = s[side];
        if (st == S_NONE) return;
        b += "gsave\r\n";
        width(b, st == S_THICK ? 1.02 : 0.34);
        b += "setlinecap\t1\r\n";
        if (st == S_DOUBLE) {
            white(b);
            double_side(b, side);
            black(b);
            double_side(b, side);
        } else if (st != S_NULL) {
            pt p, q;
            side_line(side, p, q);
            white(b);
            line(b, p, q);
            dash(b, st, kind);
            black(b);
            line(b, p, q);
            end_dash(b, st);
        }
        b += "grestore\r\n";
    }

    // An edge line: the box edge, or the line 0.75 inside it when that side
    // is double.
    void edge(int side, pt& p, pt& q) const {
        const double e = dbl(side) ? 0.75 : 0;
        switch (side) {
            case TOP: p = {x0, y0 + e}, q = {x1, y0 + e}; break;
            case RIGHT: p = {x1 - e, y0}, q = {x1 - e, y1}; break;
            case BOTTOM: p = {x0, y1 - e}, q = {x1, y1 - e}; break;
            default: p = {x0 + e, y0}, q = {x0 + e, y1}; break;
        }
    }

    pt on_edge(pt a, pt c, int side) const {
        pt p, q, r = a;
        edge(side, p, q);
        intersect(a, c, p, q, r);
        return r;
    }

    void diagonal(std::string& b, int which) const {
        const int st = s[which];
        if (st == S_NONE) return;
        const bool rising = which == RISING;
        pt a = rising ? pt{x0, y1} : pt{x0, y0}, c = rising ? pt{x1, y0} : pt{x1, y1};
        const int start_side = rising ? BOTTOM : TOP, end_side = rising ? TOP : BOTTOM;
        // The main line starts and ends on the inner lines of double sides;
        // of two candidates the start takes the larger x, the end the smaller.
        pt ms = a, me = c;
        bool found = false;
        for (int side : {int(LEFT), start_side})
            if (dbl(side)) {
                pt r = on_edge(a, c, side);
                if (r.x > 0 && (!found || r.x > ms.x)) ms = r, found = true;
            }
        found = false;
        for (int side : {int(RIGHT), end_side})
            if (dbl(side)) {
                pt r = on_edge(a, c, side);
                if (r.x > 0 && (!found || r.x < me.x)) me = r, found = true;
            }
        b += "gsave\r\n";
        width(b, 0.34);
        if (st == S_DOUBLE) {
            const double e = 0.75;
            pt a1, c1, a2, c2;
            if (rising) {
                a1 = {x0 - e, y1 - e}, c1 = {x1 - e, y0 - e}, a2 = {x0 + e, y1 + e}, c2 = {x1 + e, y0 + e};
                a1 = on_edge(a1, c1, LEFT), c1 = on_edge(a1, c1, TOP);
                a2 = on_edge(a2, c2, BOTTOM), c2 = on_edge(a2, c2, RIGHT);
            } else {
                a1 = {x0 - e, y0 + e}, c1 = {x1 - e, y1 + e}, a2 = {x0 + e, y0 - e}, c2 = {x1 + e, y1 - e};
                a1 = on_edge(a1, c1, LEFT), c1 = on_edge(a1, c1, BOTTOM);
                a2 = on_edge(a2, c2, TOP), c2 = on_edge(a2, c2, RIGHT);
            }
            white(b);
            line(b, a1, c1);
            white(b);
            line(b, a2, c2);
            black(b);
            line(b, a1, c1);
            black(b);
            line(b, a2, c2);
        } else {
            dash(b, st, kind);
            white(b);
            line(b, ms, me);
            end_dash(b, st);
            width(b, st == S_THICK ? 1.02 : 0.34);
            dash(b, st, kind);
            black(b);
            line(b, ms, me);
            end_dash(b, st);
        }
        b += "grestore\r\n";
    }
};

}  // namespace

void WriteBoxRules(std::string& buf, double x0, double y0, double x1, double y1, const int styles[6], int kind) {
    const box b{x0, y0, x1, y1, styles, kind};
    for (int side = TOP; side <= LEFT; ++side)
        b.side(buf, side);
    b.diagonal(buf, RISING);
    b.diagonal(buf, FALLING);
}
