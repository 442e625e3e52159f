/*
 * Turns a formula and an axis into a stored list of graph points and draws that list in the render
 * modes. Recalculate keeps the formula, range and axis pointers, samples by the formula's kind and
 * lets ConvertToGraphData scale the samples to model units, with gap records where the curve
 * leaves the axis. Render maps the records, splits them where the parameter enters or leaves the
 * domain, and passes each run to DrawRun or DrawDots. The domain is read from the range and axis
 * again at drawing time, so these pointers must still be valid then. Gaps are found by their index
 * in the list, which the mapped points must therefore share.
 */
#include "editors/figure/graphs/function_graph.h"

#include <algorithm>
#include <cmath>

#include "editors/figure/figure_database.h"
#include "editors/figure/graphs/axis.h"
#include "editors/figure/graphs/function_graph_host.h"
#include "editors/figure/graphs/function_string.h"
#include "editors/figure/shapes/shapes_common.h"

const arc_class ZmFunction::klass{"ZmFunction", 100, &ZmArrowHeadBase::klass,
                                  []() -> arc_object* { return new ZmFunction; }};

namespace {

// One coordinate at the gap value is enough, so a real point must never land on it.
bool is_gap_point(const gdi_point& p) {
    return p.x == int32_t(kZmGraphGap) || p.y == int32_t(kZmGraphGap);
}

gdi_pen solid_pen(int32_t width, gdi_color c) {
    return gdi_pen{GDI_PS_SOLID, width, c};
}

}  // namespace

// End 0 gets the open head that DrawRun sets on the last point of a kind 6 graph.
ZmFunction::ZmFunction() : ZmArrowHeadBase(1, zm_shared_arrow_defaults(), 1) {
    type_id_ = kTypeId;
    SetArrowType(0, ZmArrowHead::OpenSmall);
}

// The graph points are relative to this origin. The matrix is rebuilt as a pure translation, so
// any movement it had gathered is dropped.
void ZmFunction::SetOrigin(int32_t x, int32_t y) {
    origin_ = {x, y};
    matrix_ = ZpMath::TranslationMatrix(x, y);
    Update();
}

// ---- the frame of a recalculation ----

int ZmFunction::Recalculate(ZmFunctionNumericString* formula, ZmFunctionNumericString* second,
                            ZmFunctionNumericString* range, ZmAxis* axis) {
    // The samplers receive only the output list, so the pointers have to be in place before the
    // switch.
    formula_ = formula;
    second_ = second;
    range_ = range;
    axis_ = axis;
    int result = 0;
    std::vector<GraphRecord> raw;
    graph_data_.clear();
    if (formula && axis) {
        // Origin and clip rectangle are copies of the axis's present geometry; when the axis
        // changes they are out of date until the next recalculation or move.
        gdi_point o{};
        axis->ComputeOrigin(o);
        SetOrigin(o.x, o.y);
        axis->GetAxisRect(clip_rect_);
        switch (formula->kind) {
            case 1: result = SampleExplicit(raw); break;
            case 2: result = SampleInverse(raw); break;
            case 3: result = SampleCurve(raw, false); break;
            case 5: result = SampleCurve(raw, true); break;
            case 6: result = SampleVector(raw); break;
            case 7:
            case 8: result = BuildGraphData(raw) ? 1 : 0; break;
            default: result = 0;
        }
        ConvertToGraphData(raw);
    }
    Update();
    // The pointers are cleared only after the conversion, which still reads the axis. With no axis
    // the domain queries fail, so Render draws nothing after a failed calculation.
    if (result == 0) formula_ = second_ = range_ = nullptr, axis_ = nullptr;
    return result;
}

// Samples arrive in axis units with y already pointing down, which is why the y limits are negated
// and swapped. At 5 mm a unit a sample x of 1 becomes 1 * 5 * 100 = 500 model units.
void ZmFunction::ConvertToGraphData(const std::vector<GraphRecord>& raw) {
    graph_data_.clear();
    if (!axis_) return;
    const ZmAxisRange& r = axis_->range;
    const GraphRecord gap{kZmGraphGap, kZmGraphGap, kZmGraphGap, 1};
    for (const GraphRecord& s : raw) {
        GraphRecord g = gap;
        if (!s.gap) {
            double X = s.x * r.xScale * 100, Y = s.y * r.yScale * 100;
            // A sample outside the range stays a gap, and so does a NaN, because every comparison
            // with it is false.
            if (r.xFrom * r.xScale * 100 <= X && X <= r.xTo * r.xScale * 100 && -(r.yTo * r.yScale * 100) <= Y &&
                Y <= -(r.yFrom * r.yScale * 100))
                g = {X, Y, s.param, s.gap};
        }
        // Points closer than 0.1 mm to the one kept before are dropped; a
        // run of gaps becomes one.
        if (!graph_data_.empty()) {
            const GraphRecord& last = graph_data_.back();
            double lx = last.gap ? kZmGraphGap : last.x, ly = last.gap ? kZmGraphGap : last.y;
            double gx = g.gap ? kZmGraphGap : g.x, gy = g.gap ? kZmGraphGap : g.y;
            // The distance is taken to the last point kept, not to the last one seen: after 100, a
            // point at 108 is dropped and one at 111 is kept if y stays the same. Two gaps compare
            // equal, so the second is dropped.
            if (!(std::fabs(gx - lx) > 10 || std::fabs(gy - ly) > 10)) continue;
        }
        graph_data_.push_back(g);
    }
}

// ---- the domain ----

bool ZmFunction::GetDomainUpper(double& out) {
    if (!axis_ || axis_->range.xScale == 0) return false;
    if (!range_ || range_->kind == 7 || range_->mode == 1 || range_->mode == 3) {
        int32_t dx = 0, dy = 0;
        axis_->GetRightTopExtent(dx, dy);
        out = dx / (axis_->range.xScale * 100);
        return true;
    }
    return range_->EvaluateUpper(out);
}

// The counterpart for the left edge. Here mode 4 takes the place of mode 3, so each of those modes
// leaves just one end to the axis.
bool ZmFunction::GetDomainLower(double& out) {
    if (!axis_ || axis_->range.xScale == 0) return false;
    if (!range_ || range_->kind == 7 || range_->mode == 1 || range_->mode == 4) {
        int32_t dx = 0, dy = 0;
        axis_->GetLeftBottomExtent(dx, dy);
        out = dx / (axis_->range.xScale * 100);
        return true;
    }
    return range_->EvaluateLower(out);
}

namespace {

// Kinds 1 and 2 are scaled as lengths along the x axis, other kinds are held in thousandths. A
// limit of 1.5 at 5 mm a unit gives 750 for kind 1 but 1500 for kind 3.
int32_t domain_units(const ZmFunctionNumericString& range, double sx, double v) {
    return range.kind == 1 || range.kind == 2 ? zp_trunc(sx * v * 100) : zp_trunc(v * 1000);
}

}  // namespace

// Follows the same choice of limits as GetDomainUpper but answers in whole units. The evaluated
// value goes through a local, so a failure leaves out unchanged.
bool ZmFunction::GetDomainUpperUnits(int32_t& out) {
    if (!axis_ || axis_->range.xScale == 0) return false;
    if (!range_ || range_->kind == 7 || range_->mode == 1 || range_->mode == 3) {
        int32_t dy = 0;
        axis_->GetRightTopExtent(out, dy);
        return true;
    }
    double v = 0;
    if (!range_->EvaluateUpper(v)) return false;
    out = domain_units(*range_, axis_->range.xScale, v);
    return true;
}

bool ZmFunction::GetDomainLowerUnits(int32_t& out) {
    if (!axis_ || axis_->range.xScale == 0) return false;
    if (!range_ || range_->kind == 7 || range_->mode == 1 || range_->mode == 4) {
        int32_t dy = 0;
        axis_->GetLeftBottomExtent(out, dy);
        return true;
    }
    double v = 0;
    if (!range_->EvaluateLower(v)) return false;
    out = domain_units(*range_, axis_->range.xScale, v);
    return true;
}

// ---- styles ----

void ZmFunction::MapLineStyle(int& v) {
    // Changes the index in place: 0 to 4 become 1 to 5, and anything else becomes 0.
    v = v >= 0 && v <= 4 ? v + 1 : 0;
}

// Turns a stored index into model units, from 0.25 mm to 2 mm; an index out of range gets the
// thinnest line.
void ZmFunction::MapLineWidth(int& v) {
    static const int widths[5] = {25, 50, 100, 150, 200};
    v = v >= 0 && v <= 4 ? widths[v] : 25;
}

// The width is written even when the result is 0, which only says that the stored index was out of
// range and 25 was used instead.
int ZmFunction::GetLineWidth(int32_t& out) {
    int w = insideWidth;
    MapLineWidth(w);
    out = w;
    return insideWidth >= 0 && insideWidth <= 4 ? 1 : 0;
}

// A graph has no fill: the colour passed in is ignored and the call still reports success.
int ZmFunction::SetFillColor(gdi_color) {
    fill_colour_ = kZmNoColour;
    return 1;
}

int ZmFunction::GetFillColor(gdi_color& out) {
    out = kZmNoColour;
    return 1;
}

void ZmFunction::ComputeBoundingRect() {
    // The bounds are the whole clip rectangle rather than the extent of the curve. With no points
    // the earlier bounds stay.
    if (!graph_data_.empty()) bounds_ = zm_normalized(clip_rect_);
}

// ---- drawing ----

void ZmFunction::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                        int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    if (!dc || graph_data_.empty()) return;
    std::vector<gdi_point> points;
    std::vector<int> gaps;
    points.reserve(graph_data_.size());
    for (size_t i = 0; i < graph_data_.size(); ++i) {
        const GraphRecord& r = graph_data_[i];
        if (r.x == kZmGraphGap || r.y == kZmGraphGap) {
            // The marker goes in unmapped, since a transformed one would no longer be recognised.
            // It also keeps points and graph_data_ index for index, and gaps comes out in rising
            // order.
            points.push_back({int32_t(kZmGraphGap), int32_t(kZmGraphGap)});
            gaps.push_back(int(i));
            continue;
        }
        gdi_point p;
        MapPoint(p, zp_trunc(r.x), zp_trunc(r.y), dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees);
        points.push_back(p);
    }
    // The mapping functions overwrite their argument, so they work on copies and the stored
    // indices survive.
    int in_style = insideStyle, in_width = insideWidth, out_style = outsideStyle, out_width = outsideWidth;
    MapLineStyle(in_style);
    MapLineWidth(in_width);
    MapLineStyle(out_style);
    MapLineWidth(out_width);
    int32_t lower_units = 0, upper_units = 0;
    if (!GetDomainLowerUnits(lower_units) || !GetDomainUpperUnits(upper_units)) return;
    double lower = 0, upper = 0;
    // A range whose limits cannot be evaluated stops the drawing in every mode.
    if (!GetDomainLower(lower) || !GetDomainUpper(upper)) return;
    const int n = int(points.size());
    if (mode == kZmRenderMove || mode == kZmRenderScale || mode == kZmRenderRotate || mode == kZmRenderPreview)
        return;
    if (mode == kZmRenderHitMask) {
        // The hit mask takes the curve as a single run, without the domain split, the clip
        // rectangle or the showOutside setting.
        DrawRun(mode, dc, points.data(), n, gaps, out_style, out_width, 0);
        return;
    }
    if (mode != kZmRenderScreen && mode != kZmRenderRegion && mode != kZmRenderBounds && mode != kZmRenderPicture)
        return;
    auto is_gap = [&](int i) { return is_gap_point(points[size_t(i)]); };
    auto inside = [&](int i) {
        double p = graph_data_[size_t(i)].param;
        return lower <= p && p <= upper;
    };
    bool dots = formula_ && formula_->kind == 7;
    int level = dc->save_dc();
    dc->intersect_clip_rect(clip_rect_.left, clip_rect_.top, clip_rect_.right, clip_rect_.bottom);
    // Draws the points from s up to but not including j. s is passed on as well, because the gap
    // indices count from the start of the whole list.
    auto run = [&](int s, int j, gdi_color colour, int style, int32_t width) {
        if (j - s <= 0) return;
        gdi_pen old = dc->select_pen(solid_pen(width, colour));
        if (dots)
            DrawDots(dc, points.data() + s, j - s, gaps, width, s);
        else
            DrawRun(mode, dc, points.data() + s, j - s, gaps, style, width, s);
        dc->select_pen(old);
    };
    int s = 0;
    // With parameters 0 to 5 and a domain of 2 to 3, the runs are points 0 to 1 outside, 1 to 3
    // inside and 3 to 5 outside. The shared points 1 and 3 keep the line unbroken where the style
    // changes.
    for (int i = 0; i < n;) {
        if (is_gap(i)) {
            ++i;
            continue;
        }
        bool in = inside(i);
        int j = i + 1;
        // A gap does not end a run, as its parameter is only the marker and says nothing about the
        // domain. DrawRun breaks the line there.
        while (j < n && (is_gap(j) || inside(j) == in))
            ++j;
        if (in)
            run(s, j, insideColour, in_style, in_width);
        else if (showOutside == 1)
            run(s, j, outsideColour, out_style, out_width);
        // Consecutive runs share their boundary point.
        s = j - 1;
        i = j + 1;
    }
    dc->restore_dc(level);
}

// The count may be zero or negative when gaps adjoin or a run begins with one, and DrawRun relies
// on that being ignored.
void ZmFunction::DrawStretch(int mode, gdi_dc* dc, const gdi_point* points, int count, int style, int32_t width) {
    if (count <= 0) return;
    if (mode == kZmRenderRegion)
        dc->polygon(std::span<const gdi_point>(points, size_t(count)));
    else
        DrawStyledPolyline(dc, points, count, style, width);
}

// Draws one run, broken at the gaps. The gap list is that of the whole graph in rising order, and
// first converts its indices to positions in this run.
void ZmFunction::DrawRun(int mode, gdi_dc* dc, const gdi_point* points, int count, const std::vector<int>& gaps,
                         int style, int32_t width, int first) {
    if (count <= 0) return;
    if (gaps.empty()) {
        if (mode == kZmRenderRegion) {
            std::vector<gdi_point> area;
            area.reserve(size_t(count) + 2);
            // The region of an unbroken curve is the area between it and the top of the clip
            // rectangle, closed by a point on that edge at each end.
            area.push_back({points[0].x, clip_rect_.top});
            area.insert(area.end(), points, points + count);
            area.push_back({points[count - 1].x, clip_rect_.top});
            dc->polygon(area);
        } else {
            DrawStyledPolyline(dc, points, count, style, width);
        }
        // The direction comes from the last two points, so a single point gets no head.
        if (formula_ && formula_->kind == 6 && count >= 2) DrawHead(dc, 0, points[count - 2], points[count - 1]);
        return;
    }
    int e = 0;
    while (e < count && is_gap_point(points[e]))
        ++e;
    for (int g : gaps) {
        // With first 10, count 5 and gaps 3, 12 and 40, gap 3 is skipped, 12 ends a stretch of
        // points 0 and 1, and 40 lies past the run, so points 3 and 4 are drawn. Setting e to
        // count - 1 then tells the last line that the rest is done.
        if (g < first) continue;
        int at = g - first;
        if (at < count) {
            DrawStretch(mode, dc, points + e, at - e, style, width);
            e = at + 1;
        } else {
            DrawStretch(mode, dc, points + e, count - e, style, width);
            e = count - 1;
        }
    }
    if (e != count - 1) DrawStretch(mode, dc, points + e, count - e, style, width);
}

void ZmFunction::DrawDots(gdi_dc* dc, const gdi_point* points, int count, const std::vector<int>& gaps, int32_t width,
                          int first) {
    gdi_pen old_pen = dc->select_pen(solid_pen(0, insideColour));
    gdi_brush old_brush = dc->select_brush(zm_solid_brush(insideColour));
    uint8_t metafile = 0;
    if (ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase()) db->IsMetafileOutput(metafile);
    // An odd width puts its extra unit on the left and top: 25 runs from p - 13 to p + 12.
    // Metafile output adds 20 on the right and bottom.
    int32_t h = width / 2, odd = width % 2 ? 1 : 0, grow = metafile ? 20 : 0;
    for (int k = 0; k < count; ++k) {
        // The binary search depends on the gap list being sorted, and first + k is the point's
        // index in the whole graph.
        if (std::binary_search(gaps.begin(), gaps.end(), first + k)) continue;
        const gdi_point& p = points[k];
        dc->ellipse(p.x - h - odd, p.y - h - odd, p.x + h + grow, p.y + h + grow);
        dc->set_pixel(p.x, p.y, insideColour);
    }
    dc->select_brush(old_brush);
    dc->select_pen(old_pen);
}

// ---- storing ----

void ZmFunction::Serialize(arc_archive& ar) {
    ZmArrowHeadBase::Serialize(ar);
    zm_coordinates(ar, &origin_.x, 2);
    ar.i32(showOutside);
    ar.u32(insideColour);
    ar.i32(insideColourChoice);
    ar.i32(insideStyle);
    ar.i32(insideWidth);
    ar.u32(outsideColour);
    ar.i32(outsideColourChoice);
    ar.i32(outsideStyle);
    ar.i32(outsideWidth);
    if (ar.is_storing()) {
        ar.put_count(uint32_t(graph_data_.size()));
        for (GraphRecord& r : graph_data_) {
            ar.f64(r.x);
            ar.f64(r.y);
            ar.i32(r.gap);
            ar.f64(r.param);
        }
        ar.put_object(formula_);
        ar.put_object(second_);
        ar.put_object(range_);
        ar.put_object(axis_);
    } else {
        // 28 is the stored size of one record: three 8-byte doubles and a 4-byte integer. The
        // records are appended, so loading expects an object with no points yet.
        uint32_t n = ar.get_count(28);
        for (uint32_t i = 0; i < n; ++i) {
            GraphRecord r;
            ar.f64(r.x);
            ar.f64(r.y);
            ar.i32(r.gap);
            ar.f64(r.param);
            graph_data_.push_back(r);
        }
        formula_ = ar.get<ZmFunctionNumericString>(ZmFunctionNumericString::klass);
        second_ = ar.get<ZmFunctionNumericString>(ZmFunctionNumericString::klass);
        range_ = ar.get<ZmFunctionNumericString>(ZmFunctionNumericString::klass);
        axis_ = ar.get<ZmAxis>(ZmAxis::klass);
    }
    zm_coordinates(ar, &clip_rect_.left, 4);
}

// A null pointer passes. Otherwise the three strings must be among the given members and the axis
// must be the owner itself, so a loaded graph cannot point into another group.
bool ZmFunction::ReferencesWithin(const std::vector<ZmObject*>& members, const ZmAxis* owner) const {
    auto member = [&](const ZmObject* o) { return !o || std::find(members.begin(), members.end(), o) != members.end(); };
    return member(formula_) && member(second_) && member(range_) && (!axis_ || axis_ == owner);
}

bool ZmFunction::AfterLoadInGroup(const zm_store_context& ctx, const std::vector<ZmObject*>& members,
                                  const ZmAxis* owner) {
    return ZmArrowHeadBase::AfterLoad(ctx) && ReferencesWithin(members, owner);
}

// With no members and no owner the check passes only if all four pointers are null; a graph that
// has them must be checked through AfterLoadInGroup.
bool ZmFunction::AfterLoad(const zm_store_context& ctx) {
    return AfterLoadInGroup(ctx, {}, nullptr);
}
