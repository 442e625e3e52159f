/*
 * Draws one box per data series against a common value axis, and keeps the box objects in boxes_
 * in step with series_, so that one index means the same series in both. BuildAxisLabels has to
 * run first: it steps from the axis minimum until it reaches the largest value and leaves the last
 * label in axis_top_. BuildAxisValues takes its axis limits from there, and SlotRects uses it to
 * work out one rectangle per box, which DrawGraph hands to DrawBox. The chart owns its boxes,
 * while a box only points at its series.
 */
#include "editors/figure/statistics/box_plot.h"

#include <algorithm>
#include <cmath>

const arc_class ZmBoxAndWhiskerPlotGraph::klass{"ZmBoxAndWhiskerPlotGraph", 100, &ZmStatisticsSingleDataGraph::klass,
                                                []() -> arc_object* { return new ZmBoxAndWhiskerPlotGraph; }};
const arc_class ZmBoxAndWhiskerPlot::klass{"ZmBoxAndWhiskerPlot", 100, &ZmStatisticsAxisGraph::klass,
                                           []() -> arc_object* { return new ZmBoxAndWhiskerPlot; }};

// ---- one box ----

ZmBoxAndWhiskerPlotGraph::ZmBoxAndWhiskerPlotGraph() {
    // The box stays unfilled; DrawBox passes the line style and width set here to each polyline.
    fill_colour_ = kZmNoColour;
    line_style_ = 1;
    line_width_ = 25;
    line_colour_ = 0;
}

// Appends to out without emptying it first, and takes a nonzero flag as set. A box with no series
// adds nothing.
void ZmBoxAndWhiskerPlotGraph::CollectValues(int32_t minimum, int32_t q1, int32_t median, int32_t q3,
                                             int32_t maximum, int32_t mean, std::vector<ZpObservedValue>& out) const {
    if (!series_) return;
    if (minimum) out.push_back(series_->GetMinimum());
    if (q1) out.push_back(series_->GetFirstQuartile());
    if (median) out.push_back(series_->GetMedian());
    if (q3) out.push_back(series_->GetThirdQuartile());
    if (maximum) out.push_back(series_->GetMaximum());
    if (mean) out.push_back(series_->GetMean());
}

// Stretches the series over the slot, the minimum on one edge and the maximum on the opposite one,
// so the caller must already have placed the slot on the value axis. The strokes go out in a fixed
// order: box, median, lower end mark, lower whisker, upper end mark, upper whisker, then two for
// the mean.
void ZmBoxAndWhiskerPlotGraph::DrawBox(const gdi_rect& rect, gdi_dc* dc, int32_t mean_mark, int32_t horizontal) {
    if (!series_) return;
    const double m = series_->GetMinimum().GetValue(), M = series_->GetMaximum().GetValue();
    const double mean = series_->GetMean().GetValue(), q1 = series_->GetFirstQuartile().GetValue();
    const double med = series_->GetMedian().GetValue(), q3 = series_->GetThirdQuartile().GetValue();
    const double r = M - m;
    // A box needs a spread: all values one value, or no finite range, has
    // none (a spread below one unit still draws).
    if (!series_->GetMinimum().HasValue() || !std::isfinite(r) || r == 0) return;
    const int32_t L = rect.left, T = rect.top, R = rect.right, B = rect.bottom, W = R - L, H = B - T;
    // The return above leaves r finite and nonzero here. For values 1 to 9 in a slot from 0 to
    // 8000, r is 8 and the value 2.5 maps to 0 + 1.5 * 8000 / 8 = 1500.
    auto X = [&](double v) { return zm_statistics_coordinate(L + (v - m) * W / r); };
    // Device y grows downwards, so the minimum sits on the bottom edge: with B = 8000 and H = 8000
    // the same 2.5 gives 8000 - 1500 = 6500.
    auto Y = [&](double v) { return zm_statistics_coordinate(B - (v - m) * H / r); };
    auto line = [&](std::initializer_list<gdi_point> pts) {
        std::vector<gdi_point> p(pts);
        DrawStyledPolyline(dc, p.data(), int(p.size()), line_style_, line_width_);
    };
    if (horizontal) {
        // End marks reach a quarter of the slot height to either side of the centre line. With T =
        // 0 and B = 1000, c is 500 and q is 250, so a mark runs from 250 to 750.
        const int32_t c = (T + B) / 2, q = H / 4;
        // The first corner is repeated as the fifth point to close the outline.
        line({{X(q1), B}, {X(q1), T}, {X(q3), T}, {X(q3), B}, {X(q1), B}});
        line({{X(med), B}, {X(med), T}});
        line({{L, c - q}, {L, c - q + 2 * q}});
        line({{L, c}, {X(q1), c}});
        line({{R, c - q}, {R, c - q + 2 * q}});
        line({{R, c}, {X(q3), c}});
        if (mean_mark) {
            line({{X(mean), c - q}, {X(mean), c - q + 2 * q}});
            // This arm takes its length from q and not from the value scale, so both arms of the
            // plus sign are equally long.
            line({{X(mean) - q, c}, {X(mean) - q + 2 * q, c}});
        }
    } else {
        // Standing boxes swap the roles: the centre line and mark length come from the slot width,
        // and values go through Y.
        const int32_t c = (L + R) / 2, q = W / 4;
        line({{L, Y(q1)}, {R, Y(q1)}, {R, Y(q3)}, {L, Y(q3)}, {L, Y(q1)}});
        line({{L, Y(med)}, {R, Y(med)}});
        line({{c - q, B}, {c - q + 2 * q, B}});
        line({{c, B}, {c, Y(q1)}});
        line({{c - q, T}, {c - q + 2 * q, T}});
        line({{c, T}, {c, Y(q3)}});
        if (mean_mark) {
            line({{c - q, Y(mean)}, {c - q + 2 * q, Y(mean)}});
            line({{c, Y(mean) - q}, {c, Y(mean) - q + 2 * q}});
        }
    }
}

// ---- the chart ----

ZmBoxAndWhiskerPlotAttribute::defaults& ZmBoxAndWhiskerPlotAttribute::Defaults() {
    // Built on first use and shared by the charts of this kind. Callers get a reference, so a
    // change made through it reaches the next chart set up by InitializeAt.
    static defaults d;
    return d;
}

ZmBoxAndWhiskerPlot::ZmBoxAndWhiskerPlot() {
    type_id_ = kTypeId;
}

ZmBoxAndWhiskerPlot::~ZmBoxAndWhiskerPlot() {
    ClearBoxes();
}

// Empties the list after deleting, so a second call finds nothing to free twice.
void ZmBoxAndWhiskerPlot::ClearBoxes() {
    for (ZmBoxAndWhiskerPlotGraph* g : boxes_)
        delete g;
    boxes_.clear();
}

// Sets the chart up from the shared defaults. The frame starts 5000 units square with its corner
// at x, y, and the default matrix then scales it about that corner. OnScaled writes a chart's
// matrix back into the defaults, so a new chart follows the scaling of the one scaled last.
void ZmBoxAndWhiskerPlot::InitializeAt(int32_t x, int32_t y, ZmStatisticsData* data) {
    ClearBoxes();
    const defaults& d = Defaults();
    axisMinimum.SetText(d.axisMinimum.GetText());
    scaleInterval.SetText(d.scaleInterval.GetText());
    showMinimum = d.showMinimum, showFirstQuartile = d.showFirstQuartile, showMedian = d.showMedian;
    showThirdQuartile = d.showThirdQuartile, showMaximum = d.showMaximum, showMean = d.showMean;
    showBoxes = d.showBoxes, showMeanMark = d.showMeanMark, orientation = d.orientation;
    valueFont = ZmFontAttribute{};
    valueFont.SetFont(d.valueFont, d.valueFontColour);
    Initialise({x, y, x + 5000, y + 5000}, data);
    matrix_ = zm_scaled_about(matrix_, d.matrix, x, y);
    ApplyAxisSettings(d.axis);
    Update();
}

// The base class extends series_ first and the new box goes to the end of boxes_, which keeps the
// two lists in the same order.
void ZmBoxAndWhiskerPlot::AddDataSeries(ZpStatisticsData* s) {
    ZmStatisticsGraph::AddDataSeries(s);
    auto* g = new ZmBoxAndWhiskerPlotGraph;
    g->SetSeries(s);
    boxes_.push_back(g);
}

void ZmBoxAndWhiskerPlot::RemoveDataSeriesAt(int index) {
    ZmStatisticsGraph::RemoveDataSeriesAt(index);
    // Guards the box list on its own account, because erasing outside it is undefined whatever the
    // base class did with the index.
    if (index < 0 || size_t(index) >= boxes_.size()) return;
    delete boxes_[size_t(index)];
    boxes_.erase(boxes_.begin() + index);
}

void ZmBoxAndWhiskerPlot::SetDataSeries(std::vector<ZpStatisticsData*> list) {
    ZmStatisticsGraph::SetDataSeries(std::move(list));
    ClearBoxes();
    // The boxes follow series_ as the base class left it; list has been moved from and no longer
    // holds the series.
    for (ZpStatisticsData* s : series_) {
        auto* g = new ZmBoxAndWhiskerPlotGraph;
        g->SetSeries(s);
        boxes_.push_back(g);
    }
}

void ZmBoxAndWhiskerPlot::RebindStatisticsData(ZmStatisticsData* other) {
    ZmStatisticsGraph::RebindStatisticsData(other);
    // The argument is a copy of series_, so the member can be replaced while the copy is being
    // read. The boxes are made anew because the old ones still point at the series they had before
    // the rebinding.
    SetDataSeries(series_);
}

// Drops each series the data figure no longer has, together with its box, and keeps the surviving
// box objects instead of rebuilding them. With series A, B and C and B gone, A and C keep their
// own boxes. Without a data figure both lists end up empty.
void ZmBoxAndWhiskerPlot::RefreshDataSeries() {
    std::vector<ZpStatisticsData*> kept_series;
    std::vector<ZmBoxAndWhiskerPlotGraph*> kept_boxes;
    const size_t n = std::min(series_.size(), boxes_.size());
    for (size_t i = 0; i < n; ++i)
        if (data_ && data_->HasSeries(series_[i])) {
            kept_series.push_back(series_[i]);
            kept_boxes.push_back(boxes_[i]);
        } else {
            delete boxes_[i];
        }
    // Boxes past the common length have no series to pair with and would leak when boxes_ is
    // replaced below.
    for (size_t i = n; i < boxes_.size(); ++i)
        delete boxes_[i];
    series_ = std::move(kept_series);
    boxes_ = std::move(kept_boxes);
}

void ZmBoxAndWhiskerPlot::GetValueRange(ZpObservedValue& min, ZpObservedValue& max) const {
    min = max = ZpObservedValue{};
    // The first series found sets both ends, so that the blank starting values never enter a
    // comparison. If no box has a series, both results stay blank.
    bool first = true;
    for (const ZmBoxAndWhiskerPlotGraph* g : boxes_) {
        const ZpStatisticsData* s = g ? g->GetSeries() : nullptr;
        if (!s) continue;
        ZpObservedValue a = s->GetMinimum(), b = s->GetMaximum();
        if (first) {
            min = a, max = b, first = false;
            continue;
        }
        if (!(a.GetValue() > min.GetValue())) min = a;
        if (!(b.GetValue() < max.GetValue())) max = b;
    }
}

// Fills both label lists and also sets axis_top_, so it has to run again after a change of
// orientation, scale or series.
void ZmBoxAndWhiskerPlot::BuildAxisLabels() {
    // Blanks stand before, between and after the names: n series give 2n + 1 entries, with each
    // name at an odd index.
    std::vector<std::string> names{""};
    for (ZpStatisticsData* s : series_) {
        names.push_back(s ? s->GetName() : "");
        names.push_back("");
    }
    const int p = orientation != 0 ? yDecimals : xDecimals;
    ZpObservedValue min, max;
    GetValueRange(min, max);
    // One step beyond the maximum makes the last label the first one at or above it. With minimum
    // 0, step 1 and maximum 9.5 the limit is 10.5 and the labels run from 0 to 10; with maximum 9
    // they end at 9.
    const ZpObservedValue limit = max + scaleInterval;
    std::vector<std::string> values;
    // A step that is not a positive finite number labels nothing (it would
    // never reach the limit).
    const double step = scaleInterval.GetValue(), top = limit.GetValue();
    if (step > 0 && std::isfinite(step) && std::isfinite(top)) {
        ZpObservedValue c;
        c.SetText(axisMinimum.GetText());
        // The cap on the count bounds the loop when the step is tiny against the range.
        while (c.GetValue() < top && values.size() < kMaxValueLabels) {
            values.push_back(c.GetTextWithPrecision(p));
            // Overwritten on each round, so it ends as the last label's value, taken from the full
            // text and not from the text cut to p decimals.
            axis_top_.SetText(c.GetText());
            c = c + scaleInterval;
        }
    }
    xLabels = orientation == 0 ? values : names;
    yLabels = orientation == 0 ? names : values;
}

void ZmBoxAndWhiskerPlot::BuildAxisValues() {
    xValues.clear();
    yValues.clear();
    // Both axes are cleared first, so the one that carries the series names keeps blank limits and
    // no values.
    xMax = xMin = yMax = yMin = ZpObservedValue{};
    if (boxes_.empty() || !boxes_.front()) return;
    std::vector<ZpObservedValue> v;
    boxes_.front()->CollectValues(showMinimum, showFirstQuartile, showMedian, showThirdQuartile, showMaximum,
                                  showMean, v);
    if (orientation == 0) {
        xValues = v, xMin = axisMinimum, xMax = axis_top_;
    } else {
        yValues = v, yMin = axisMinimum, yMax = axis_top_;
    }
}

std::vector<gdi_rect> ZmBoxAndWhiskerPlot::SlotRects() const {
    std::vector<gdi_rect> out;
    const int32_t L = dataRect.left, T = dataRect.top, R = dataRect.right, B = dataRect.bottom;
    const int32_t W = R - L, H = B - T;
    const int32_t n = int32_t(boxes_.size());
    if (n == 0) return out;
    const double lo = axisMinimum.GetValue(), range = (axis_top_ - axisMinimum).GetValue();
    // The range is the divisor below, so a blank top or a zero range means that no box can be
    // placed.
    const bool usable = axis_top_.HasValue() && std::isfinite(range) && range != 0;
    for (int32_t i = 0; i < n; ++i) {
        const ZpStatisticsData* s = boxes_[size_t(i)] ? boxes_[size_t(i)]->GetSeries() : nullptr;
        if (!usable || !s) {
            // An empty rectangle keeps the result as long as boxes_, which DrawGraph walks with
            // the same index.
            out.push_back({});
            continue;
        }
        const double a = s->GetMinimum().GetValue(), b = s->GetMaximum().GetValue();
        gdi_rect r;
        if (orientation != 0) {
            // The slots share the width equally and a box takes the middle half. With W = 900 and
            // three boxes, w is 300 and the first box runs from L + 75 to L + 225.
            const int32_t w = W / n;
            r.left = L + i * w;
            r.right = r.left + w;
            // On an axis from 0 to 9 with H = 900, a minimum of 1 lies at B - 900 * 1 / 9 = B -
            // 100.
            r.bottom = zm_statistics_coordinate(B - H * (a - lo) / range);
            r.top = zm_statistics_coordinate(B - H * (b - lo) / range);
            r.left += w / 4;
            r.right -= w / 4;
        } else {
            const int32_t f = H / n;
            // Lying slots are counted from the bottom up, so the first series is the lowest.
            r.top = B - (i + 1) * f;
            r.bottom = B - i * f;
            r.left = zm_statistics_coordinate(L + W * (a - lo) / range);
            r.right = zm_statistics_coordinate(L + W * (b - lo) / range);
            r.top += f / 4;
            r.bottom -= f / 4;
        }
        out.push_back(r);
    }
    return out;
}

void ZmBoxAndWhiskerPlot::DrawGraph(int mode, const zm_render_args& a, gdi_dc* dc) {
    (void)mode, (void)a;
    if (boxes_.empty() || showBoxes == 0) return;
    std::vector<gdi_rect> slots = SlotRects();
    // The saved state brings back the caller's clip region once the boxes have been cut to the
    // axis frame.
    int level = dc->save_dc();
    dc->intersect_clip_rect(axisRect.left, axisRect.top, axisRect.right, axisRect.bottom);
    for (size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]) boxes_[i]->DrawBox(slots[i], dc, showMeanMark, orientation == 0 ? 1 : 0);
    dc->restore_dc(level);
}

ZmStatisticsNumericString* ZmBoxAndWhiskerPlot::CreateValueString(const ZpObservedValue& v) {
    return zm_create_value_string(v);
}

// This and the five methods after it give null for a null series. Otherwise the caller takes over
// the string object.
ZmStatisticsNumericString* ZmBoxAndWhiskerPlot::CreateMinimumString(ZpStatisticsData* s) {
    return s ? CreateValueString(s->GetMinimum()) : nullptr;
}
ZmStatisticsNumericString* ZmBoxAndWhiskerPlot::CreateFirstQuartileString(ZpStatisticsData* s) {
    return s ? CreateValueString(s->GetFirstQuartile()) : nullptr;
}
ZmStatisticsNumericString* ZmBoxAndWhiskerPlot::CreateMedianString(ZpStatisticsData* s) {
    return s ? CreateValueString(s->GetMedian()) : nullptr;
}
ZmStatisticsNumericString* ZmBoxAndWhiskerPlot::CreateThirdQuartileString(ZpStatisticsData* s) {
    return s ? CreateValueString(s->GetThirdQuartile()) : nullptr;
}
ZmStatisticsNumericString* ZmBoxAndWhiskerPlot::CreateMaximumString(ZpStatisticsData* s) {
    return s ? CreateValueString(s->GetMaximum()) : nullptr;
}
ZmStatisticsNumericString* ZmBoxAndWhiskerPlot::CreateMeanString(ZpStatisticsData* s) {
    return s ? CreateValueString(s->GetMean()) : nullptr;
}

void ZmBoxAndWhiskerPlot::Serialize(arc_archive& ar) {
    ZmStatisticsAxisGraph::Serialize(ar);
    // The same loop reads and writes, since i32 follows the direction of the archive. A change in
    // this order would load stored charts into the wrong switches.
    for (int32_t* v : {&showMinimum, &showFirstQuartile, &showMedian, &showThirdQuartile, &showMaximum, &showMean,
                       &showBoxes, &showMeanMark, &orientation})
        ar.i32(*v);
    if (ar.is_storing()) {
        ar.put_count(uint32_t(boxes_.size()));
        for (ZmBoxAndWhiskerPlotGraph* g : boxes_)
            ar.put_object(g);
    } else {
        uint32_t n = ar.get_count(2);
        for (uint32_t i = 0; i < n; ++i)
            boxes_.push_back(ar.get<ZmBoxAndWhiskerPlotGraph>(ZmBoxAndWhiskerPlotGraph::klass));
    }
    // axis_top_ is not stored; BuildAxisLabels derives it again from these two values and the
    // series.
    axisMinimum.serialize(ar);
    scaleInterval.serialize(ar);
    valueFont.Serialize(ar);
}

// Refuses a chart in which a box came back null or points at a series outside the data figure. A
// box with no series passes, as the drawing code skips it.
bool ZmBoxAndWhiskerPlot::AfterLoad(const zm_store_context& ctx) {
    if (!ZmStatisticsAxisGraph::AfterLoad(ctx)) return false;
    // Every box draws one of the data figure's series.
    for (ZmBoxAndWhiskerPlotGraph* g : boxes_)
        if (!g || (g->GetSeries() && (!data_ || !data_->HasSeries(g->GetSeries())))) return false;
    return true;
}

// Forgets the boxes without deleting them, so the destructor leaves them alive for whoever holds
// them now.
void ZmBoxAndWhiskerPlot::release_owned() {
    ZmStatisticsAxisGraph::release_owned();
    boxes_.clear();
}

void ZmBoxAndWhiskerPlot::owned_objects(std::vector<arc_object*>& out) const {
    ZmStatisticsAxisGraph::owned_objects(out);
    out.insert(out.end(), boxes_.begin(), boxes_.end());
}
