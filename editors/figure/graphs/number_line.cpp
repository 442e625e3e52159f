#include "editors/figure/graphs/number_line.h"

#include <algorithm>
#include <cmath>

#include "editors/figure/graphs/axis.h"
#include "editors/formula/formula_attribute.h"
#include "editors/formula/formula_expression.h"
#include "editors/formula/formula_root.h"
#include "platform/gdi/gdi_trace_dc.h"

const arc_class ZmNumberLine::klass{"ZmNumberLine", 101, &ZmArrowHeadBase::klass,
                                    []() -> arc_object* { return new ZmNumberLine; }};

namespace {

constexpr gdi_color kNumberLineWhite = 0xFFFFFF;
constexpr int32_t kArrowKinds[2] = {0, ZmArrowHead::TriangleSmall};

// The settings the next number line starts with.
struct number_line_defaults {
    int32_t lower = -10, upper = 10;
    double unit_length = 5.0;
    gdi_color axis_colour = 0, domain_colour = 0;
    int32_t show_domain_numbers = 1, show_arrow = 1, show_origin = 1, show_ticks = 0;
    double tick_interval = 1.0;
    std::string guide_text = "x";
    int32_t show_plus_signs = 0;
    int32_t origin_character = 0;
};

number_line_defaults& defaults() {
    static number_line_defaults d;
    return d;
}

bool modes_with_pens(int mode) {
    return mode == kZmRenderScreen || mode == kZmRenderPicture;
}

// The number-line font that measures the texts: "Kelda Roman" at 350.
gdi_font text_font() {
    return zm_axis_origin_font();
}

}  // namespace

ZmNumberLine::ZmNumberLine() : ZmArrowHeadBase(2, kArrowKinds, 2) {
    type_id_ = kTypeId;
    const number_line_defaults& d = defaults();
    lower_ = d.lower, upper_ = d.upper;
    unit_length_ = d.unit_length;
    axis_colour_ = d.axis_colour, domain_colour_ = d.domain_colour;
    show_domain_numbers_ = d.show_domain_numbers, show_arrow_ = d.show_arrow, show_origin_ = d.show_origin;
    show_ticks_ = d.show_ticks;
    tick_interval_ = d.tick_interval;
    guide_text_ = d.guide_text;
    show_plus_signs_ = d.show_plus_signs;
    origin_character_ = d.origin_character;
    roman_label_text_ = zm_axis_label_text(false);
    school_label_text_ = zm_axis_label_text(true);
    number_text_ = zm_axis_number_text();
    label_text_ = GetCurrentSchoolType() == 2 ? &school_label_text_ : &roman_label_text_;
}

void ZmNumberLine::ResetDefaults() {
    defaults() = number_line_defaults{};
}

void ZmNumberLine::SetDefaultOriginCharacter(int v) {
    defaults().origin_character = v;
}

void ZmNumberLine::ApplySchoolTypeDefaults() {
    int school = GetCurrentSchoolType();
    if (school == 2) SetDefaultOriginCharacter(0);
    if (school == 3) SetDefaultOriginCharacter(1);
}

void ZmNumberLine::ApplySchoolType() {
    int school = GetCurrentSchoolType();
    if (school == 2) label_text_ = &school_label_text_;
    if (school == 3) label_text_ = &roman_label_text_;
}

void ZmNumberLine::SetPosition(int32_t x, int32_t y) {
    corner_ = {x, y};
    matrix_ = ZpMatrix{};
    Update();
}

// ---- settings ----

void ZmNumberLine::SetRange(int32_t lower, int32_t upper) {
    if (lower >= upper) return;
    lower_ = defaults().lower = lower;
    upper_ = defaults().upper = upper;
    Update();
}

int ZmNumberLine::SetUnitLength(double mm) {
    if (!(mm >= 1)) return 0;
    unit_length_ = defaults().unit_length = std::trunc(mm * 10) / 10;
    Update();
    return 1;
}

int ZmNumberLine::SetTickInterval(double v) {
    if (!(v >= 0.1)) return 0;
    tick_interval_ = defaults().tick_interval = v;
    Update();
    return 1;
}

void ZmNumberLine::SetAxisColour(gdi_color c) {
    axis_colour_ = defaults().axis_colour = c;
    Update();
}
void ZmNumberLine::SetDomainColour(gdi_color c) {
    domain_colour_ = defaults().domain_colour = c;
    Update();
}
void ZmNumberLine::SetShowNumbers(int v) {
    show_domain_numbers_ = defaults().show_domain_numbers = v;
    Update();
}
void ZmNumberLine::SetArrow(int v) {
    show_arrow_ = defaults().show_arrow = v;
    Update();
}
void ZmNumberLine::SetShowOrigin(int v) {
    show_origin_ = defaults().show_origin = v;
    Update();
}
void ZmNumberLine::SetShowTicks(int v) {
    show_ticks_ = defaults().show_ticks = v;
    Update();
}
void ZmNumberLine::SetGuideText(const std::string& text) {
    guide_text_ = defaults().guide_text = text;
    Update();
}
void ZmNumberLine::SetShowPlusSigns(int v) {
    show_plus_signs_ = defaults().show_plus_signs = v;
    Update();
}
void ZmNumberLine::SetOriginCharacter(int v) {
    origin_character_ = defaults().origin_character = v;
    Update();
}

// ---- domains ----

void ZmNumberLine::SetDomain(int i, int32_t from, int32_t to, int32_t from_kind, int32_t to_kind) {
    if (i < 0 || i >= kDomainCount) return;
    ZmNumberLineDomain& d = domains_[i];
    d.from = from, d.to = to, d.fromKind = from_kind, d.toKind = to_kind;
    Update();
}

void ZmNumberLine::SetDomainSlants(int i, int32_t from_slant, int32_t to_slant) {
    if (i < 0 || i >= kDomainCount) return;
    domains_[i].fromSlant = from_slant, domains_[i].toSlant = to_slant;
    Update();
}

void ZmNumberLine::SetDomainOn(int i, int32_t on) {
    if (i < 0 || i >= kDomainCount) return;
    domains_[i].on = on;
    Update();
}

void ZmNumberLine::GetDomain(int i, int32_t& from, int32_t& to, int32_t& from_kind, int32_t& to_kind) const {
    if (i < 0 || i >= kDomainCount) return;
    const ZmNumberLineDomain& d = domains_[i];
    from = d.from, to = d.to, from_kind = d.fromKind, to_kind = d.toKind;
}

void ZmNumberLine::GetDomainSlants(int i, int32_t& from_slant, int32_t& to_slant) const {
    if (i < 0 || i >= kDomainCount) return;
    from_slant = domains_[i].fromSlant, to_slant = domains_[i].toSlant;
}

int ZmNumberLine::IsDomainOn(int i) const {
    return i >= 0 && i < kDomainCount ? domains_[i].on : 0;
}

// ---- geometry ----

namespace {

// A length of units on the line in model units.
int64_t units(double count, double unit_length) {
    return zp_trunc(count * unit_length * 100);
}

}  // namespace

gdi_point ZmNumberLine::PointOf(double v, const zm_render_args& r) const {
    return zm_map(*this, {zp_trunc(ModelXOf(v)), corner_.y}, r);
}

double ZmNumberLine::ModelXOf(double v) const {
    // Summed whole before the one limit: a bound far out must not pull the
    // points near the other end to the limit with it.
    return double(corner_.x) - std::trunc(double(lower_) * unit_length_ * 100) + std::trunc(unit_length_ * v * 100);
}

ZmNumberLine::geometry ZmNumberLine::GeometryFor(const zm_render_args& r) const {
    geometry g;
    g.a = zm_map(*this, corner_, r);
    g.b = zm_map(*this, {zp_trunc(double(corner_.x + units(double(upper_) - lower_, unit_length_))), corner_.y}, r);
    g.z = zm_map(*this, {zp_trunc(double(corner_.x - units(lower_, unit_length_))), corner_.y}, r);
    g.top = 0;
    for (int i = 0; i < kDomainCount; ++i)
        if (domains_[i].on) g.top = i;
    return g;
}

void ZmNumberLine::DomainEnds(int i, const zm_render_args& r, gdi_point& start, gdi_point& end) const {
    const ZmNumberLineDomain& d = domains_[i];
    double f = d.fromKind == 2 ? lower_ : d.from, t = d.toKind == 2 ? upper_ : d.to;
    start = zm_map(*this, {zp_trunc(double(corner_.x - units(double(lower_) - f, unit_length_))),
                           zp_trunc(double(corner_.y) - (800 + 400 * i))},
                   r);
    end = zm_map(*this, {zp_trunc(double(corner_.x - units(double(lower_) - t, unit_length_))), corner_.y}, r);
}

bool ZmNumberLine::TicksShown() const {
    // An interval below the setter's 0.1 (or not a number), as stored values
    // may hold, would walk without end: no ticks then.
    return show_ticks_ && tick_interval_ >= 0.1 && std::isfinite(tick_interval_);
}

// ---- the ticks ----

namespace {

// How far a tick number may reach beyond its tick: half the widest "%g".
constexpr int32_t kTickTextReach = 3000;

// The whole steps of the interval from 0 up to a bound: the last one short
// of it, or (`reaching`) the last one at or short of it; 0 for a bound at or
// below 0. Counting steps, rather than adding the interval up, keeps ten
// steps of 0.1 off the bound 1: the sum would be 0.9999999999999999, a tick
// under the arrow head.
int64_t steps_up_to(double bound, double interval, bool reaching) {
    if (!(bound > 0)) return 0;
    const double q = bound / interval;
    if (!(q < 9e15)) return int64_t(9e15);
    const double whole = std::round(q);
    if (std::fabs(q - whole) <= 1e-9 * std::max(1.0, whole)) return int64_t(whole) - (reaching ? 0 : 1);
    return int64_t(std::floor(q));
}

// The steps k of [first, last] whose x lies in [lo, hi], for an x that is
// monotonic in k (either way); empty (first > last) when none does.
std::pair<int64_t, int64_t> steps_within(int64_t first, int64_t last, int64_t lo, int64_t hi,
                                         const std::function<int64_t(int64_t)>& x_of) {
    if (first > last) return {1, 0};
    const bool rising = x_of(last) >= x_of(first);
    auto key = [&](int64_t k) { return rising ? x_of(k) : -x_of(k); };
    const int64_t from = rising ? lo : -hi, to = rising ? hi : -lo;
    // The first step at or past `from`, then the first one past `to`.
    auto lower_bound = [&](auto before) {
        int64_t a = first, b = last + 1;
        while (a < b) {
            int64_t m = a + (b - a) / 2;
            if (before(key(m))) a = m + 1;
            else b = m;
        }
        return a;
    };
    int64_t begin = lower_bound([&](int64_t x) { return x < from; });
    int64_t end = lower_bound([&](int64_t x) { return x <= to; });
    return {begin, end - 1};
}

}  // namespace

void ZmNumberLine::ForEachTick(int mode, const geometry& g, const zm_render_args& r, gdi_dc* dc, bool with_zero,
                               const std::function<void(double)>& each) const {
    const double s = tick_interval_;
    // One side of 0 at a time: the steps 1 ... n (0 too on the upper side).
    auto side = [&](int sign, int64_t first, int64_t last) {
        auto x_of = [&](int64_t k) -> int64_t {
            const double v = double(sign) * double(k) * s;
            // A tick whose place lies beyond the coordinate limit would stand
            // at the limit, with every tick past it: it stays off the line.
            const double exact = ModelXOf(v);
            if (!(exact > -kZpCoordinateLimit)) return -(int64_t(1) << 40);
            if (!(exact < kZpCoordinateLimit)) return int64_t(1) << 40;
            return PointOf(v, r).x;
        };
        const int64_t lo = std::min(g.a.x, g.b.x), hi = std::max(g.a.x, g.b.x);
        // Only the ticks on the line are drawn.
        std::pair<int64_t, int64_t> ranges[2] = {steps_within(first, last, lo, hi, x_of), {1, 0}};
        if (mode == kZmRenderBounds) {
            // Ticks well inside the ends add nothing to the bounds that the
            // ticks near them do not: the ones within a number's reach of
            // each end stand for all.
            ranges[0] = steps_within(first, last, lo - kTickTextReach, lo + kTickTextReach, x_of);
            ranges[1] = steps_within(first, last, hi - kTickTextReach, hi + kTickTextReach, x_of);
            auto& [p, q] = ranges;
            const bool both = p.first <= p.second && q.first <= q.second;
            if (both && std::max(p.first, q.first) <= std::min(p.second, q.second) + 1) {
                // A short line: the two reaches meet.
                p = {std::min(p.first, q.first), std::max(p.second, q.second)};
                q = {1, 0};
            }
            if (p.first > p.second && q.first > q.second) {
                // A line far longer than a number, with no tick near an end:
                // one tick gives the height.
                std::pair<int64_t, int64_t> inside = steps_within(first, last, lo, hi, x_of);
                ranges[0] = {inside.first, std::min(inside.first, inside.second)};
            }
        } else {
            // On a device only the ticks within the clip box are seen; a
            // picture shows what a page shows, the ticks over the widest
            // drawing a worksheet gives a figure.
            const gdi_rect c = mode == kZmRenderPicture ? gdi_rect{0, 0, kZpWidestDrawing, 0}
                                                        : zm_normalized(dc->clip_box());
            ranges[0] = steps_within(first, last, std::max<int64_t>(lo, int64_t(c.left) - kTickTextReach),
                                     std::min<int64_t>(hi, int64_t(c.right) + kTickTextReach), x_of);
        }
        int64_t drawn = 0;
        for (const auto& [from, to] : ranges)
            for (int64_t k = from; k <= to && drawn < kZmMaxAxisMarks; ++k, ++drawn)
                each(double(sign) * double(k) * s);
    };
    // The ticks lie strictly between the bounds: a range that leaves out 0
    // starts one step past its nearer bound.
    const double lower = lower_, upper = upper_;
    const int64_t up_from = lower >= 0 ? steps_up_to(lower, s, true) + 1 : with_zero ? 0 : 1;
    const int64_t down_from = upper <= 0 ? steps_up_to(-upper, s, true) + 1 : 1;
    if (upper > 0) side(1, up_from, steps_up_to(upper, s, false));
    if (lower < 0) side(-1, down_from, steps_up_to(-lower, s, false));
}

// ---- drawing ----

void ZmNumberLine::DrawDomain(int mode, int i, const geometry& g, const zm_render_args& r, gdi_dc* dc) {
    const ZmNumberLineDomain& d = domains_[i];
    gdi_point S, E;
    DomainEnds(i, r, S, E);
    const int32_t L = g.a.x, R = g.b.x, s = S.x, yr = S.y, e = E.x, yl = E.y;
    const int64_t k = (int64_t(i) + 2) * 200;
    const bool single = s <= e;
    gdi_point start_top{single ? L : R, yr}, end_top{single ? R : L, yr};
    gdi_point start_bottom{single ? L : R, yl}, end_bottom{single ? R : L, yl};
    gdi_pen old_pen{};
    if (modes_with_pens(mode)) old_pen = dc->select_pen(gdi_pen{GDI_PS_SOLID, 20, domain_colour_});
    const bool stroke = mode != kZmRenderRegion;
    if (d.fromKind != 2 && L <= s && s <= R) {
        bool room = s < e ? (d.toSlant ? s + 2 * k <= e : s + k <= e) : s > e;
        int32_t top = d.fromSlant && room && s + k <= R ? int32_t(s + k) : s;
        if (stroke) {
            dc->move_to(s, yl);
            dc->line_to(top, yr);
        }
        start_top = {top, yr};
        start_bottom = {s, yl};
    }
    if (d.toKind != 2 && L <= e && e <= R) {
        bool room = e > s ? (d.fromSlant ? e - 2 * k >= s : e - k >= s) : e < s;
        int32_t top = d.toSlant && room && e - k >= L ? int32_t(e - k) : e;
        if (stroke) {
            dc->move_to(e, yl);
            dc->line_to(top, yr);
        }
        end_top = {top, yr};
        end_bottom = {e, yl};
    }
    if (stroke) {
        if (single) {
            dc->move_to(start_top.x, start_top.y);
            dc->line_to(end_top.x, end_top.y);
        } else {
            dc->move_to(start_top.x, start_top.y);
            dc->line_to(R, yr);
            dc->move_to(end_top.x, end_top.y);
            dc->line_to(L, yr);
        }
    } else if (single) {
        gdi_point quad[4] = {start_bottom, start_top, end_top, end_bottom};
        dc->polygon(quad);
    } else {
        gdi_point left[4] = {{L, yl}, {L, yr}, end_top, end_bottom};
        gdi_point right[4] = {{R, yl}, {R, yr}, start_top, start_bottom};
        dc->polygon(left);
        dc->polygon(right);
    }
    if (modes_with_pens(mode)) dc->select_pen(old_pen);
}

void ZmNumberLine::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                          int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    if (!dc || unit_length_ == 0) return;
    if (mode == kZmRenderRotate || mode == kZmRenderRegion || mode == kZmRenderPreview) return;
    zm_render_args r{dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees};
    geometry g = GeometryFor(r);
    const bool pens = modes_with_pens(mode);
    if (mode == kZmRenderBounds) {
        gdi_point S, E;
        DomainEnds(g.top, r, S, E);
        dc->rectangle(g.a.x, S.y, g.b.x, E.y);
    }
    // The line and its heads.
    gdi_pen old_pen = dc->pen();
    gdi_brush old_brush = dc->brush();
    if (pens) dc->select_pen(gdi_pen{GDI_PS_SOLID, 20, axis_colour_});
    dc->move_to(g.a.x, g.a.y);
    dc->line_to(g.b.x, g.b.y);
    if (show_arrow_) {
        DrawHead(dc, 0, g.b, g.a);
        DrawHead(dc, 1, g.a, g.b);
    }
    for (int i = 0; i < kDomainCount; ++i)
        if (domains_[i].on) DrawDomain(mode, i, g, r, dc);
    if (pens) {
        dc->select_pen(gdi_pen{GDI_PS_SOLID, 20, domain_colour_});
        dc->select_brush(zm_solid_brush(domain_colour_));
        dc->select_pen(gdi_pen{GDI_PS_SOLID, 20, axis_colour_});
    }
    const bool zero_inside = lower_ <= 0 && 0 <= upper_;
    if (zero_inside && show_origin_) {
        dc->move_to(g.z.x, g.z.y - 200);
        dc->line_to(g.z.x, g.z.y + 200);
    }
    if (TicksShown()) {
        auto tick = [&](double v) {
            gdi_point p = PointOf(v, r);
            if (g.a.x <= p.x && p.x <= g.b.x) {
                dc->move_to(p.x, p.y - 100);
                dc->line_to(p.x, p.y + 100);
            }
        };
        ForEachTick(mode, g, r, dc, true, tick);
    }
    // The end circles of the domains, open for strict ends, filled for
    // inclusive ones.
    if (pens) dc->select_pen(gdi_pen{GDI_PS_SOLID, 20, domain_colour_});
    for (int i = 0; i < kDomainCount; ++i) {
        const ZmNumberLineDomain& d = domains_[i];
        if (!d.on) continue;
        gdi_point S, E;
        DomainEnds(i, r, S, E);
        auto circle = [&](int32_t x, int32_t kind) {
            if (pens) dc->select_brush(zm_solid_brush(kind == 0 ? kNumberLineWhite : domain_colour_));
            dc->ellipse(x - 100, E.y - 100, x + 100, E.y + 100);
        };
        if (d.fromKind != 2 && g.a.x <= S.x && S.x <= g.b.x) circle(S.x, d.fromKind);
        if (d.toKind != 2 && g.a.x <= E.x && E.x <= g.b.x) circle(E.x, d.toKind);
    }
    dc->select_pen(old_pen);
    dc->select_brush(old_brush);
    if (mode == kZmRenderScreen || mode == kZmRenderBounds || mode == kZmRenderPicture) DrawTexts(mode, g, r, dc);
}

void ZmNumberLine::DrawTexts(int mode, const geometry& g, const zm_render_args& r, gdi_dc* dc) {
    gdi_font old_font = dc->select_font(text_font());
    gdi_color old_text = dc->text_color();
    auto centred = [&](const std::string& text, int32_t x, int32_t y) {
        gdi_size s = ZmMeasureString(mode, text, dc);
        number_text_.Draw(mode, dc, x - s.cx / 2, y, 0, 0, text);
        zm_text_bounds(mode, dc, {x - s.cx / 2, y, x - s.cx / 2 + s.cx, y + s.cy});
    };
    // The guide letter right-aligned under the right end.
    dc->set_text_color(axis_colour_);
    gdi_size guide = label_text_->MeasureLetters(dc, guide_text_);
    label_text_->DrawWithRule(mode, dc, g.b.x - guide.cx, g.b.y + 100, 0, 0, guide_text_,
                              kZmRuleLetters | kZmRuleFirstOnly);
    zm_text_bounds(mode, dc, {g.b.x - guide.cx, g.b.y + 100, g.b.x, g.b.y + 100 + guide.cy});
    // The origin character stands once under the point of 0.
    bool origin_drawn = false;
    const bool zero_inside = lower_ <= 0 && 0 <= upper_;
    auto origin_label = [&] {
        centred(origin_character_ == 1 ? "O" : "0", g.z.x, g.z.y + 200);
        origin_drawn = true;
    };
    if (show_origin_ && zero_inside) origin_label();
    if (TicksShown()) {
        auto number = [&](double v) {
            gdi_point p = PointOf(v, r);
            if (g.a.x <= p.x && p.x <= g.b.x)
                centred(zex_format(v, 'g', 6, show_plus_signs_ && v != 0), p.x, p.y + 200);
        };
        ForEachTick(mode, g, r, dc, false, number);
        if (!origin_drawn && zero_inside) origin_label();
    }
    if (show_domain_numbers_) {
        dc->set_text_color(domain_colour_);
        for (int i = 0; i < kDomainCount; ++i) {
            const ZmNumberLineDomain& d = domains_[i];
            if (!d.on) continue;
            gdi_point S, E;
            DomainEnds(i, r, S, E);
            auto end_number = [&](int32_t value, int32_t x) {
                if (value == 0) {
                    if (!origin_drawn) origin_label();
                    return;
                }
                std::string text = (show_plus_signs_ && value > 0 ? "+" : "") + std::to_string(value);
                centred(text, x, E.y + 200);
            };
            if (d.fromKind != 2 && g.a.x <= S.x && S.x <= g.b.x) end_number(d.from, S.x);
            if (d.toKind != 2 && g.a.x <= E.x && E.x <= g.b.x) end_number(d.to, E.x);
        }
    }
    dc->set_text_color(old_text);
    dc->select_font(old_font);
}

int ZmNumberLine::GetRegion(unsigned part, gdi_region& out, const gdi_point area[4]) {
    (void)area;
    if (part >= unsigned(kDomainCount)) return kDomainCount;
    gdi_trace_dc dc;
    dc.begin_path();
    if (domains_[part].on && unit_length_ != 0) DrawDomain(kZmRenderRegion, int(part), GeometryFor({}), {}, &dc);
    dc.end_path();
    std::optional<gdi_region> r = dc.path_to_region();
    out = r ? std::move(*r) : gdi_region{};
    return 1;
}

// ---- scaling along the line ----

void ZmNumberLine::DrawScaleFeedback(int32_t cx, int32_t cy, float sx, float sy, gdi_dc* dc) {
    (void)cy, (void)sy;
    if (int64_t(cx) + 25 != GeometryFor({}).a.x) return;
    ZmFigure::DrawScaleFeedback(corner_.x, corner_.y, sx, 1.0f, dc);
}

void ZmNumberLine::Scale(int32_t cx, int32_t cy, float sx, float sy) {
    (void)cy, (void)sy;
    if (int64_t(cx) + 25 == GeometryFor({}).a.x) {
        double v = double(sx) * unit_length_;
        if (v >= 1) {
            unit_length_ = defaults().unit_length = std::trunc(v * 10) / 10;
            Update();
        } else {
            unit_length_ = v;
        }
    }
    Update();
}

// ---- storing ----

void ZmNumberLine::Serialize(arc_archive& ar) {
    ZmArrowHeadBase::Serialize(ar);
    const int version = zm_context(ar).version;
    zm_coordinates(ar, &corner_.x, 2);
    ar.i32(lower_);
    ar.i32(upper_);
    ar.f64(unit_length_);
    ar.u32(axis_colour_);
    ar.u32(domain_colour_);
    ar.i32(show_domain_numbers_);
    ar.i32(show_arrow_);
    ar.i32(show_origin_);
    ar.i32(show_ticks_);
    ar.f64(tick_interval_);
    ar.string(guide_text_);
    for (ZmNumberLineDomain& d : domains_)
        for (int32_t* v : {&d.on, &d.from, &d.to, &d.fromKind, &d.toKind, &d.fromSlant, &d.toSlant})
            ar.i32(*v);
    if (version >= 110)
        ar.i32(show_plus_signs_);
    else if (ar.is_loading())
        show_plus_signs_ = 0;
    if (version > 110)
        ar.i32(origin_character_);
    else if (ar.is_loading())
        origin_character_ = 0;
}
