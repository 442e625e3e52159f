// The drawing of the coordinate axes in every render mode: the grid, the
// outer frame, the two axis lines with their arrow heads and letters, the
// ticks and numbers of the four half-axes (π fractions, degrees, the
// imaginary unit, the minus signs), and the graphs of the function groups.
// Feedback, region, bounds and hit modes draw the outlines the axis gives
// the trackers, the paint tool and the bitmap hit tests.
#include <cmath>

#include "editors/figure/figure_database.h"
#include "editors/figure/graphs/axis.h"
#include "editors/figure/graphs/function_graph.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_point.h"
#include "editors/formula/formula_expression.h"

namespace {

// Red sits in the low byte of a colour, so 0x0000FF is red and not blue.
constexpr gdi_color kBlack = 0x000000;
constexpr gdi_color kRed = 0x0000FF;
constexpr gdi_color kWhite = 0xFFFFFF;
// "π" in Shift-JIS.
constexpr const char* kPi = "\x83\xCE";
// The half-width semi-voiced mark, which the other font draws as the small
// ring of degrees.
constexpr char kDegreeRing = '\xDF';

// Without an object database the flag keeps its starting 0 and the output counts as ordinary
// drawing.
bool metafile_output() {
    uint8_t on = 0;
    if (ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase()) db->IsMetafileOutput(on);
    return on != 0;
}

// Each side is compared on its own, so both rectangles must already have left <= right and top <=
// bottom.
gdi_rect union_of(const gdi_rect& a, const gdi_rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

// Does nothing outside the bounds mode, so the number routines can call it after each text without
// testing the mode themselves.
void zm_text_bounds(int mode, gdi_dc* dc, const gdi_rect& box) {
    if (mode == kZmRenderBounds) dc->rectangle(box.left, box.top, box.right, box.bottom);
}

// The order of the passes is the stacking order: the grid goes down first and the graphs come
// last, over the lines and numbers. Each pass picks the modes it answers to, so one call serves
// the screen as well as the trackers and hit tests.
void ZmAxis::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                    int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    if (!dc || !HasScales()) return;
    zm_render_args a{dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees};
    DrawGrid(mode, a, dc);
    DrawFrame(mode, a, dc);
    DrawAxisLines(mode, a, dc);
    DrawTicksAndNumbers(mode, a, dc);
    RenderFunctionGroups(mode, a, dc);
}

void ZmAxis::DrawGrid(int mode, const zm_render_args& a, gdi_dc* dc) {
    // gridChoice 1 is the setting that turns the grid off; the fresh record's -1 still draws one.
    if ((mode != kZmRenderScreen && mode != kZmRenderPicture) || range.gridChoice == 1 || !HasScales()) return;
    geometry g = GeometryFor(a);
    gdi_pen old = dc->select_pen(gdi_pen{GDI_PS_SOLID, 0, range.gridColour});
    const gdi_rect& r = g.rect;
    // One part of the grid: lines i = 1, 2, ... while r > i at start + i
    // step, drawn while inside; once a line leaves the rectangle away from
    // the crossing point no later one comes back.
    auto part = [&](double count, double start, double step, bool vertical, auto inside) {
        // A grid step of 0 makes the count infinite, or NaN when the range end is 0 as well. Both
        // are refused here, before the loop starts.
        if (!(count > 0) || !std::isfinite(count)) return;
        // One more than the largest int32_t, so no real coordinate equals it and the first line is
        // never taken for a repeat.
        int64_t last = int64_t(INT32_MAX) + 1;
        for (int i = 1; i <= kZmMaxAxisMarks; ++i) {
            double at = start + step * i;
            if (inside(at)) {
                int32_t v = zp_trunc(at);
                // Lines closer than a model unit fall on one another.
                if (v != last && vertical) {
                    dc->move_to(v, r.top);
                    dc->line_to(v, r.bottom);
                } else if (v != last) {
                    dc->move_to(r.left, v);
                    dc->line_to(r.right, v);
                }
                last = v;
            } else if (std::fabs(step * i) > std::fabs(double(r.right) - r.left) + std::fabs(double(r.bottom) - r.top)) {
                break;
            }
            // Tested after drawing, so i runs up to the count rounded up and the strict inside
            // test settles the last one. With 5 units, a step of 1 and 10 mm a unit, lines fall
            // 1000 apart from the crossing point at 6000: 5000, 4000, 3000 and 2000 are drawn,
            // while 1000 is the edge itself and is left out.
            if (!(count > i)) break;
        }
    };
    const ZmAxisRange& s = range;
    // Scales are millimetres per axis unit and a model unit is 0.01 mm, hence the factor 100.
    double gx = s.xGridStep * s.xScale * 100, gy = s.yGridStep * s.yScale * 100;
    part(std::fabs(s.xFrom / s.xGridStep), g.x0, -gx, true, [&](double x) { return x > r.left; });
    part(std::fabs(s.xTo / s.xGridStep), g.x0, gx, true, [&](double x) { return x < r.right; });
    // Model y grows downwards, so the part towards yTo walks with a negative step and the part
    // towards yFrom with a positive one.
    part(std::fabs(s.yTo / s.yGridStep), g.y0, -gy, false, [&](double y) { return y > r.top; });
    part(std::fabs(s.yFrom / s.yGridStep), g.y0, gy, false, [&](double y) { return y < r.bottom; });
    dc->select_pen(old);
}

// Only the screen, rotate and picture modes draw the user's frame, and only they look at
// frameChoice. The other modes produce outlines for tracking or hit testing, so they draw even
// when the frame is switched off.
void ZmAxis::DrawFrame(int mode, const zm_render_args& a, gdi_dc* dc) {
    if (!HasScales()) return;
    geometry g = GeometryFor(a);
    const gdi_rect& r = g.rect;
    gdi_point corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    // The caption and origin letters can be dragged outside the axis rectangle, so their boxes are
    // added separately wherever they must count as part of the axis. The device is needed to
    // measure them.
    auto label_boxes = [&] {
        for (const gdi_rect& b : {GetXCaptionBox(mode, a, dc), GetYCaptionBox(mode, a, dc),
                                  GetOriginLabelBox(mode, a, dc)})
            dc->rectangle(b.left, b.top, b.right, b.bottom);
    };
    // The outline of the bounding size at the reference point.
    auto bounding_outline = [&](gdi_point out[4]) {
        // Only the width and height of the bounding rectangle are used. The corners start at (0,
        // 0) and turn about the middle of that box, not about the rotation centre in the
        // arguments.
        gdi_rect b;
        GetBoundingRect(b);
        int32_t w = b.width(), h = b.height();
        const gdi_point local[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        for (int i = 0; i < 4; ++i)
            MapPoint(out[i], local[i].x, local[i].y, a.dx, a.dy, a.scx, a.scy, a.sx, a.sy, w / 2, h / 2, a.degrees);
    };
    switch (mode) {
        case kZmRenderScreen:
        case kZmRenderRotate:
        case kZmRenderPicture: {
            // Only 0 draws a frame; a fresh record holds -1 and so has none.
            if (range.frameChoice != 0) break;
            // The null brush keeps the rectangle hollow; a filled one would cover the grid drawn
            // just before.
            gdi_brush old_brush = dc->select_brush(zm_null_brush());
            gdi_pen old_pen = dc->select_pen(gdi_pen{GDI_PS_SOLID, 0, range.frameColour});
            // In metafile output the right and bottom sides move out by 20 model units, 0.2 mm, so
            // a frame ending at 11000 is drawn to 11020.
            int32_t grow = metafile_output() ? 20 : 0;
            dc->rectangle(r.left, r.top, r.right + grow, r.bottom + grow);
            dc->select_pen(old_pen);
            dc->select_brush(old_brush);
            break;
        }
        case kZmRenderMove:
        case kZmRenderBounds:
            label_boxes();
            dc->polygon(corners);
            break;
        case kZmRenderRegion: dc->polygon(corners); break;
        case kZmRenderScale: {
            gdi_point out[4];
            bounding_outline(out);
            dc->polygon(out);
            break;
        }
        case kZmRenderHitMask: {
            gdi_point out[4];
            bounding_outline(out);
            // The mask needs a filled area, so the outline and the label boxes are both painted in
            // solid white.
            gdi_brush old = dc->select_brush(zm_solid_brush(kWhite));
            dc->polygon(out);
            label_boxes();
            dc->select_brush(old);
            break;
        }
        default: break;
    }
}

// Draws the two lines through the crossing point, then the heads, then the letters. Text colour,
// background mode and pen are put back at the end, because the later passes use the same device.
void ZmAxis::DrawAxisLines(int mode, const zm_render_args& a, gdi_dc* dc) {
    if (!HasScales()) return;
    gdi_color old_text = dc->set_text_color(kBlack);
    if (mode == kZmRenderScreen || mode == kZmRenderPicture) {
        geometry g = GeometryFor(a);
        const gdi_rect& r = g.rect;
        gdi_pen old_pen = dc->select_pen(gdi_pen{GDI_PS_SOLID, 20, range.axisColour});
        dc->move_to(r.right, g.y0);
        dc->line_to(r.left, g.y0);
        dc->move_to(g.x0, r.top);
        dc->line_to(g.x0, r.bottom);
        if (range.showArrows == 1) {
            // The last point is the tip and the one before it gives the direction. End 0 is the
            // left of the x axis, 1 its right, 2 the bottom of the y axis and 3 its top; these
            // indices must match the ones under which the head kinds are stored.
            DrawHead(dc, 0, {r.right, g.y0}, {r.left, g.y0});
            DrawHead(dc, 1, {r.left, g.y0}, {r.right, g.y0});
            DrawHead(dc, 2, {g.x0, r.top}, {g.x0, r.bottom});
            DrawHead(dc, 3, {g.x0, r.bottom}, {g.x0, r.top});
        }
        int old_bk = dc->set_bk_mode(GDI_TRANSPARENT);
        // The lit label is the screen's: the picture (the hand-off and the
        // exports) draws every label plain.
        auto label_colour = [&](int label) {
            return mode == kZmRenderScreen && highlighted_label_ == label ? kRed : kBlack;
        };
        if (range.showLetters == 1) {
            gdi_rect o = GetOriginLabelBox(mode, a, dc);
            gdi_font old_font = dc->select_font(zm_axis_origin_font());
            dc->set_text_color(label_colour(3));
            dc->ext_text_out(o.left, o.top, 0, nullptr, u"O");
            dc->select_font(old_font);
            // The crossing point is recorded only while the letters are being drawn, so it
            // describes the last drawing that had letters.
            drawn_origin_ = {g.x0, g.y0};
            gdi_rect xb = GetXCaptionBox(mode, a, dc), yb = GetYCaptionBox(mode, a, dc);
            const uint32_t caption = kZmRuleLetters | kZmRuleFirstOnly;
            dc->set_text_color(label_colour(1));
            label_text_->DrawWithRule(mode, dc, xb.left, xb.top, xb.right, xb.bottom, range.xCaption, caption);
            dc->set_text_color(label_colour(2));
            label_text_->DrawWithRule(mode, dc, yb.left, yb.top, yb.right, yb.bottom, range.yCaption, caption);
        }
        dc->set_bk_mode(old_bk);
        dc->select_pen(old_pen);
    }
    dc->set_text_color(old_text);
}

// ---- ticks and numbers ----
//
// The halves in order: x left of the y axis, x right of it, y below the x
// axis, y above it.

void ZmAxis::DrawTicksAndNumbers(int mode, const zm_render_args& a, gdi_dc* dc) {
    if (mode != kZmRenderScreen && mode != kZmRenderBounds && mode != kZmRenderPicture) return;
    if ((!range.showNumbers && !range.showTicks) || !HasScales()) return;
    gdi_color old_text = dc->set_text_color(kBlack);
    // The minus sign is measured once here and its size handed to all four halves, which draw it
    // as a separate text beside the number.
    gdi_size minus = number_text_.MeasureText(dc, "-");
    // This pen draws the ticks and also the bars of the π fractions, so both take the tick colour.
    gdi_pen old_pen = dc->select_pen(gdi_pen{GDI_PS_SOLID, 20, range.tickColour});
    int old_bk = dc->set_bk_mode(GDI_TRANSPARENT);
    geometry g = GeometryFor(a);
    for (int half = 0; half < 4; ++half)
        DrawHalf(mode, half, g, dc, minus.cx, minus.cy);
    dc->set_bk_mode(old_bk);
    dc->select_pen(old_pen);
    dc->set_text_color(old_text);
}

// Walks outwards from the crossing point, one step at a time, and draws a tick and a number at
// each stop. The crossing point itself gets no mark, and the strict inside tests leave out a mark
// that falls on the edge.
void ZmAxis::DrawHalf(int mode, int half, const geometry& g, gdi_dc* dc, int32_t mw, int32_t mh) {
    const bool x_half = half < 2;
    const double s = x_half ? range.xTickStep : range.yTickStep;
    const double scale = x_half ? range.xScale : range.yScale;
    // The step in whole model units. One that truncates to nothing (or runs
    // the wrong way) would never leave the rectangle: that half has no ticks.
    const int32_t step = zp_trunc(scale * 100 * s);
    if (step <= 0) return;
    // Left and up are the falling coordinates, so halves 0 and 3 step negatively. The sign of the
    // value is a separate matter: it is positive to the right and above, halves 1 and 3.
    const int32_t d = half == 0 || half == 3 ? -step : step;
    const double sigma = half == 1 || half == 3 ? 1 : -1;
    const int32_t o = x_half ? g.x0 : g.y0;
    const gdi_rect& r = g.rect;
    // Positions are 64 bits wide so that the step beyond the last mark cannot overflow before it
    // is compared.
    auto inside = [&](int64_t pos) {
        switch (half) {
            case 0: return pos > r.left;
            case 1: return pos < r.right;
            case 2: return pos < r.bottom;
            default: return pos > r.top;
        }
    };
    auto draw = [&](int64_t pos64, double v) {
        int32_t pos = zp_trunc(double(pos64));
        if (range.showTicks) {
            if (x_half) {
                // A tick reaches 100 model units, 1 mm, to each side of its axis.
                dc->move_to(pos, g.y0 + 100);
                dc->line_to(pos, g.y0 - 100);
            } else {
                dc->move_to(g.x0 + 100, pos);
                dc->line_to(g.x0 - 100, pos);
            }
        }
        if (!range.showNumbers) return;
        if (x_half)
            DrawXNumber(mode, dc, pos, g.y0, s, v, half == 0, mw, mh);
        else
            DrawYNumber(mode, dc, pos, g.x0, v, half == 2, mw);
    };
    if (mode == kZmRenderBounds) {
        // The bounds take the outermost ticks and numbers of the half only.
        int n = 0;
        while (n < kZmMaxAxisMarks && inside(int64_t(o) + int64_t(d) * (n + 1)))
            ++n;
        // No mark fits in this half, so the crossing point stands in for it with the value 0,
        // provided it lies inside.
        if (n == 0) {
            if (inside(o)) draw(o, 0);
            return;
        }
        // Takes the last two marks: with n = 4 these are 3 and 4, and with n = 1 only the first.
        for (int k = std::max(1, n - 1); k <= n; ++k)
            draw(int64_t(o) + int64_t(d) * k, sigma * s * k);
        return;
    }
    int64_t pos = int64_t(o) + d;
    double value = 0;
    for (int k = 1; k <= kZmMaxAxisMarks && inside(pos); ++k, pos += d) {
        // The value adds the exact step while the position adds the truncated one. For π/2 at 5 mm
        // a unit the position moves 785 where the exact distance is about 785.4.
        value = value + sigma * s;
        draw(pos, value);
    }
}

// Centres the magnitude under its tick and afterwards sets the minus sign to the left, so a
// negative number lines up with its tick just as a positive one does. The text starts 150 below
// the axis, clear of the tick's 100.
void ZmAxis::DrawXNumber(int mode, gdi_dc* dc, int32_t pos, int32_t y0, double s, double v, bool left, int32_t mw,
                         int32_t mh) {
    const ZmMixedFontText& t = number_text_;
    gdi_rect box{};
    auto single = [&](const std::string& text) {
        gdi_size z = t.MeasureText(dc, text);
        box = {pos - z.cx / 2, y0 + 150, pos + z.cx / 2, y0 + 150 + z.cy};
        t.Draw(mode, dc, box.left, box.top, box.right, box.bottom, text);
        zm_text_bounds(mode, dc, box);
    };
    // The comparison is exact: the π forms appear only when the step holds precisely one of these
    // three doubles. A typed approximation such as 1.5708 is numbered in decimals.
    if (s == kZmAxisPi || s == kZmAxisPi / 2 || s == kZmAxisPi * 2) {
        // Rounding to whole degrees absorbs the error gathered by adding up the step, so the
        // divisions below are exact. The size test keeps a huge or NaN value from being converted
        // to an integer.
        double whole = std::round(std::fabs(v) / kZmAxisPi * 180);
        int64_t deg = std::fabs(whole) < 9e15 ? int64_t(whole) : 0;
        if (range.xInDegrees == 0 && deg % 180 != 0) {
            // An odd multiple of π/2: B over A, then C after the fraction.
            std::string B = deg == 90 ? kPi : std::to_string(deg / 90), C = deg == 90 ? "" : kPi, A = "2";
            gdi_size sa = t.MeasureText(dc, A), sb = t.MeasureText(dc, B), sc = t.MeasureText(dc, C);
            // The bar lies at the foot of the numerator, which is also the top of the denominator.
            int32_t bar = y0 + 150 + sb.cy;
            t.Draw(mode, dc, pos - sb.cx / 2, y0 + 150, 0, 0, B);
            t.Draw(mode, dc, pos - sa.cx / 2, bar, 0, 0, A);
            dc->move_to(pos - sa.cx / 2, bar);
            dc->line_to(pos + sa.cx / 2, bar);
            box = union_of({pos - sa.cx / 2, bar, pos + sa.cx / 2, bar + sa.cy},
                           {pos - sb.cx / 2, y0 + 150, pos + sb.cx / 2, bar});
            t.Draw(mode, dc, box.right, bar - sc.cy / 2, 0, 0, C);
            zm_text_bounds(mode, dc, {box.left, box.top, box.right + sc.cx, std::max(box.bottom, bar + sc.cy / 2)});
        } else if (range.xInDegrees == 1) {
            single(std::to_string(deg) + kDegreeRing);
        } else if (deg == 180) {
            single(kPi);
        } else {
            single(std::to_string(deg / 180) + kPi);
        }
    } else {
        single(zex_format(std::fabs(v), 'g'));
    }
    // box holds the extent of the text just drawn, for a fraction without the trailing π, and the
    // sign stands 40 units left of it at half its height.
    if (left) {
        int32_t top = (box.top + box.bottom) / 2 - mh / 2;
        t.Draw(mode, dc, box.left - mw - 40, top, 0, 0, "-");
        zm_text_bounds(mode, dc, {box.left - mw - 40, top, box.left - 40, top + mh});
    }
}

// Sets number and unit so that their right end is 200 units left of the y axis and their middle is
// level with the tick. The sign goes in front without moving them.
void ZmAxis::DrawYNumber(int mode, gdi_dc* dc, int32_t pos, int32_t x0, double v, bool lower, int32_t mw) {
    std::string n = zex_format(std::fabs(v), 'g'), unit;
    if (range.yImaginary) {
        unit = "i";
        // A magnitude of 1 is dropped before the unit, so the marks read i, 2i, 3i.
        if (n == "1") n.clear();
    }
    gdi_size sn = number_text_.MeasureText(dc, n), su = label_text_->MeasureText(dc, unit);
    int32_t h = std::max(sn.cy, su.cy);
    int32_t left = x0 - (sn.cx + su.cx) - 200, top = pos - h / 2;
    number_text_.Draw(mode, dc, left, top, 0, 0, n);
    if (lower) number_text_.Draw(mode, dc, left - mw, top, 0, 0, "-");
    label_text_->Draw(mode, dc, left + sn.cx, top, 0, 0, unit);
    zm_text_bounds(mode, dc, {lower ? left - mw : left, top, left + sn.cx + su.cx, top + h});
}

// ---- the graphs ----

void ZmAxis::RenderFunctionGroups(int mode, const zm_render_args& a, gdi_dc* dc) {
    // Screen and picture draw one graph per group, the one for the group's current kind, and skip
    // a group that has none. The bounds take only kind 9, the points.
    if (!HasScales()) return;
    auto render = [&](ZmFunction* f, int m) {
        f->Render(m, a.dx, a.dy, a.scx, a.scy, a.sx, a.sy, a.rcx, a.rcy, a.degrees, dc);
    };
    if (mode == kZmRenderScreen || mode == kZmRenderPicture) {
        // Whatever clipping or settings the graphs leave on the device is undone in one go before
        // the labels are drawn.
        int level = dc->save_dc();
        for (ZmFunctionGroup* g : groups_)
            if (ZmFunction* f = g->GetFunction(g->kind)) render(f, mode);
        dc->restore_dc(level);
        // The point labels stand outside the clipped pass.
        for (ZmFunctionGroup* g : groups_)
            if (ZmFunction* f = g->GetFunction(g->kind); f && f->IsFunctionPoint())
                static_cast<ZmFunctionPoint*>(f)->DrawQueuedLabels();
    } else if (mode == kZmRenderBounds) {
        for (ZmFunctionGroup* g : groups_)
            if (g->kind == 9)
                if (ZmFunction* f = g->GetFunction(9)) render(f, mode);
    }
}
