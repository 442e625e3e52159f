/*
 * Turns two series into dots on a pair of axes and reads and writes the settings for that. The
 * label builder, the origin and the dot positions all take their tick counts through one clamping
 * helper, so labels and dots agree even for counts out of range. Dot positions and break marks
 * depend on the rectangles of the last layout, so the axes must be laid out before either is used.
 * A new diagram copies its settings from one shared set of defaults.
 */
#include "editors/figure/statistics/scatter_diagram.h"

#include <algorithm>
#include <cmath>

// The factory runs just the constructor, so an object made this way does not pick up the shared
// defaults that InitializeAt copies.
const arc_class ZmScatterDiagram::klass{"ZmScatterDiagram", 100, &ZmStatisticsAxisGraph::klass,
                                        []() -> arc_object* { return new ZmScatterDiagram; }};

namespace {

// The wavy line of a break mark, in steps of 8 model units.
constexpr int8_t kBreak[33][2] = {
    {0, 0},   {0, 1},   {0, 2},   {-1, 3},  {-1, 4},  {-2, 5},  {-3, 6},  {-4, 7},  {-5, 8},  {-5, 9},  {-6, 10},
    {-6, 11}, {-6, 12}, {-5, 13}, {-5, 14}, {-4, 15}, {-3, 16}, {-2, 17}, {-1, 18}, {-1, 19}, {0, 20},  {0, 21},
    {0, 22},  {-1, 23}, {-1, 24}, {-2, 25}, {-3, 26}, {-4, 27}, {-5, 28}, {-5, 29}, {-6, 30}, {-6, 31}, {-6, 32},
};

// Limits the count where it is used and leaves the field alone, so an odd stored count is written
// back unchanged. The result is at least 1 and can be divided by: 0 counts as 1, 1000 as 50.
int32_t ticks(int32_t n) {
    return std::clamp(n, ZmScatterDiagram::kMinTicks, ZmScatterDiagram::kMaxTicks);
}

// The tick labels of an axis: an empty one first with a break; none for an
// interval that is not a positive finite number.
std::vector<std::string> tick_labels(int32_t brk, const ZpObservedValue& min, const ZpObservedValue& step,
                                     int32_t count, int decimals) {
    std::vector<std::string> out;
    const double s = step.GetValue();
    // Written as a negation so that NaN, for which every comparison is false, is refused too.
    // Infinity passes the first test and needs the second.
    if (!(s > 0) || !std::isfinite(s)) return out;
    // The empty label comes on top of the count: 5 ticks with a break give six labels.
    if (brk == 1) out.push_back("");
    ZpObservedValue c;
    c.SetText(min.GetText());
    for (int32_t i = 0; i < ticks(count); ++i) {
        out.push_back(c.GetTextWithPrecision(decimals));
        c = c + step;
    }
    return out;
}

}  // namespace

ZmScatterDiagramAttribute::defaults& ZmScatterDiagramAttribute::Defaults() {
    // One object for the whole program, built on first use. Callers get a writable reference, and
    // OnScaled stores the latest matrix through it.
    static defaults d;
    return d;
}

ZmScatterDiagram::ZmScatterDiagram() {
    type_id_ = kTypeId;
    axisNamesVisible = 1;
}

void ZmScatterDiagram::InitializeAt(int32_t x, int32_t y, ZmStatisticsData* data) {
    const defaults& d = Defaults();
    showPoints = d.showPoints, pointSize = d.pointSize, xBreak = d.xBreak, xTickCount = d.xTickCount;
    yBreak = d.yBreak, yTickCount = d.yTickCount;
    xMinimum.SetText(d.xMinimum.GetText());
    xInterval.SetText(d.xInterval.GetText());
    yMinimum.SetText(d.yMinimum.GetText());
    yInterval.SetText(d.yInterval.GetText());
    Initialise({x, y, x + 5000, y + 5000}, data);
    matrix_ = zm_scaled_about(matrix_, d.matrix, x, y);
    ApplyAxisSettings(d.axis);
    // Comes last, once the tick settings, the matrix and the axis settings are all in place.
    Update();
}

void ZmScatterDiagram::RefreshDataSeries() {
    // A lost series is set to null, not erased, because the position in the list tells x from y.
    // Without data both places are cleared.
    for (ZpStatisticsData*& s : series_)
        if (s && !(data_ && data_->HasSeries(s))) s = nullptr;
}

void ZmScatterDiagram::BuildAxisLabels() {
    xLabels = tick_labels(xBreak, xMinimum, xInterval, xTickCount, xDecimals);
    yLabels = tick_labels(yBreak, yMinimum, yInterval, yTickCount, yDecimals);
}

gdi_point ZmScatterDiagram::Origin() const {
    const int32_t L = dataRect.left, T = dataRect.top, R = dataRect.right, B = dataRect.bottom;
    // A break takes up one interval of the axis: with 5 ticks on a width of 5000, the origin moves
    // in by 1000. y grows downwards, so its break is subtracted from the bottom.
    return {xBreak == 1 ? L + (R - L) / ticks(xTickCount) : L, yBreak == 1 ? B - (B - T) / ticks(yTickCount) : B};
}

std::vector<gdi_point> ZmScatterDiagram::DotCentres() const {
    std::vector<gdi_point> out;
    if (series_.size() != 2 || !series_[0] || !series_[1]) return out;
    const gdi_point o = Origin();
    const int32_t W = dataRect.right - o.x, H = o.y - dataRect.top;
    // n labels span n - 1 intervals: 5 ticks in steps of 1 cover 0 to 4. A single tick gives a
    // range of 0, which must not reach the divisions below.
    const double xrange = (xInterval * (ticks(xTickCount) - 1)).GetValue();
    const double yrange = (yInterval * (ticks(yTickCount) - 1)).GetValue();
    // A range of no extent, or an interval the labels refuse, places no dot.
    if (!(xrange > 0) || !(yrange > 0) || !std::isfinite(xrange) || !std::isfinite(yrange)) return out;
    // Values pair up by index, and those of the longer series without a partner are left out.
    const int n = std::min(series_[0]->GetCount(), series_[1]->GetCount());
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // For an origin at 1000, a W of 4000 and a range of 4, the value 2 lands at 3000. Values
        // outside the range give points outside the area; DrawGraph clips them.
        double x = series_[0]->GetValueAt(i).GetValue(), y = series_[1]->GetValueAt(i).GetValue();
        out.push_back({zm_statistics_coordinate(o.x + W * (x - xMinimum.GetValue()) / xrange),
                       zm_statistics_coordinate(o.y - H * (y - yMinimum.GetValue()) / yrange)});
    }
    return out;
}

void ZmScatterDiagram::DrawBreakMarks(gdi_dc* dc) {
    const int32_t AL = axisRect.left, AB = axisRect.bottom;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 ? xBreak : yBreak) != 1) continue;
        gdi_pen old = dc->select_pen(gdi_pen{GDI_PS_SOLID, 100, gdi_rgb(255, 255, 255)});
        // The order matters: the wide white stroke at 350 first blanks the axis from 300 to 400,
        // then the thin black lines are drawn along both edges of the gap. White drawn last would
        // cover half of each.
        for (int32_t d : {350, 300, 400}) {
            // This pen also serves the line at 400. Its predecessor is not kept, since the pen to
            // restore was saved before the loop.
            if (d == 300) dc->select_pen(gdi_pen{GDI_PS_SOLID, 0, 0});
            gdi_point p[33];
            for (int k = 0; k < 33; ++k)
                p[k] = axis == 0 ? gdi_point{AL + d + 8 * kBreak[k][0], AB - 120 + 8 * kBreak[k][1]}
                                 : gdi_point{AL - 120 + 8 * kBreak[k][1], AB - d + 8 * kBreak[k][0]};
            DrawStyledPolyline(dc, p, 33, 1, 0);
        }
        dc->select_pen(old);
    }
}

void ZmScatterDiagram::DrawGraph(int mode, const zm_render_args& a, gdi_dc* dc) {
    (void)mode, (void)a;
    // Stands before the early returns, so the marks appear even with the dots switched off or no
    // pairs to draw.
    DrawBreakMarks(dc);
    if (showPoints == 0) return;
    std::vector<gdi_point> dots = DotCentres();
    if (dots.empty()) return;
    gdi_pen old_pen = dc->select_pen(gdi_pen{GDI_PS_SOLID, 0, 0});
    gdi_brush old_brush = dc->select_brush(zm_solid_brush(0));
    int level = dc->save_dc();
    dc->intersect_clip_rect(axisRect.left, axisRect.top, axisRect.right, axisRect.bottom);
    // Half the size, rounded up: 100 gives 50 and 25 gives 13.
    const int32_t r = (pointSize + 1) / 2;
    for (const gdi_point& p : dots)
        dc->ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
    dc->restore_dc(level);
    dc->select_brush(old_brush);
    dc->select_pen(old_pen);
}

void ZmScatterDiagram::Serialize(arc_archive& ar) {
    ZmStatisticsAxisGraph::Serialize(ar);
    // This order is the stored format, for reading and writing alike; moving an entry would
    // misread existing documents.
    for (int32_t* v : {&showPoints, &pointSize, &xBreak, &xTickCount, &yBreak, &yTickCount})
        ar.i32(*v);
    xMinimum.serialize(ar);
    xInterval.serialize(ar);
    yMinimum.serialize(ar);
    yInterval.serialize(ar);
    // Only the dot size is refused on loading. Tick counts and intervals out of range are accepted
    // here and dealt with where they are used.
    if (ar.is_loading() && (pointSize < 0 || pointSize > kZmMaxLineWidth))
        ar.fail(arc_fault::bad_data, "Dot size out of range");
}
