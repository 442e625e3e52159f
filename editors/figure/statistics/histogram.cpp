/*
 * Draws a histogram of one series over a list of classes, with frequency polygons of further
 * series laid over the bars. The first series is counted into the histogram's own class list, and
 * each polygon's series into a copy of it. The highest counts then decide the frequency labels,
 * and the last label becomes the value to which bars and polygons are scaled, so counting must
 * come before labelling and labelling before drawing. The polygon series and their graphs are two
 * lists matched by index, and each change has to keep them in step. The histogram owns its graphs,
 * while the series belong to the data figure.
 */
#include "editors/figure/statistics/histogram.h"

#include <algorithm>
#include <cmath>

#include "editors/figure/statistics/frequency_table.h"

// The common base of bars and polygons has no creator function, so it cannot be made through its
// class record. The two derived classes can.
const arc_class ZmHistgramGraph::klass{"ZmHistgramGraph", 100, &ZmStatisticsSingleDataGraph::klass, nullptr};
const arc_class ZmHistgramBarGraph::klass{"ZmHistgramBarGraph", 100, &ZmHistgramGraph::klass,
                                          []() -> arc_object* { return new ZmHistgramBarGraph; }};
const arc_class ZmHistgramLineGraph::klass{"ZmHistgramLineGraph", 100, &ZmHistgramGraph::klass,
                                           []() -> arc_object* { return new ZmHistgramLineGraph; }};
const arc_class ZmHistogram::klass{"ZmHistogram", 100, &ZmStatisticsAxisGraph::klass,
                                   []() -> arc_object* { return new ZmHistogram; }};

namespace {

// A frequency as a whole number within the coordinate range.
int32_t whole(const ZpObservedValue& v) {
    return zm_statistics_coordinate(v.GetValue());
}

// The height of a frequency over the bottom of the data area.
int32_t rise(int32_t f, int32_t unit) {
    // The product is formed in 64 bits and clamped, since a large frequency times the unit could
    // overflow a 32-bit coordinate.
    return int32_t(std::clamp(int64_t(f) * unit, -int64_t(kZmMaxStoredCoordinate), int64_t(kZmMaxStoredCoordinate)));
}

// The highest frequency of a class list, not below the one given; ties
// take the later class's text.
void highest(ZpObservedValue& best, const std::vector<ZmClassInterval>& classes) {
    // The best value only ever rises here, so callers set it to 0 before a fresh search.
    for (const ZmClassInterval& c : classes)
        if (!(c.frequency.GetValue() < best.GetValue())) best.SetText(c.frequency.GetText());
}

}  // namespace

// ---- the sub-figures ----

int32_t ZmHistgramGraph::GetFrequencyAt(size_t i) const {
    // An index past the end counts as frequency 0.
    return i < classes.size() ? whole(classes[i].frequency) : 0;
}

int32_t ZmHistgramGraph::MarginOf(const gdi_rect& r) const {
    // The width is split into one strip per class plus an empty strip at either side. Three
    // classes in a width of 5000 give 5000 / 5 = 1000. The difference is taken in 64 bits because
    // the edges may lie far apart.
    return classes.empty() ? 0 : int32_t((int64_t(r.right) - r.left) / int64_t(classes.size() + 2));
}

void ZmHistgramGraph::Serialize(arc_archive& ar) {
    ZmStatisticsSingleDataGraph::Serialize(ar);
    zm_class_list(ar, classes, ZmFrequencyTable::kMaxClasses);
}

ZmHistgramBarGraph::ZmHistgramBarGraph() {
    fill_colour_ = gdi_rgb(255, 255, 255);
    line_style_ = 1;
    line_width_ = 0;
    line_colour_ = 0;
}

// Draws one rectangle per class, each standing on the bottom edge. The top value is the frequency
// that fills the height; with none, or with no classes, nothing is drawn, which also avoids
// dividing by zero.
void ZmHistgramBarGraph::DrawIn(const gdi_rect& rect, ZpObservedValue top, gdi_dc* dc) {
    const size_t n = classes.size();
    const int32_t t = whole(top);
    if (n == 0 || t <= 0) return;
    const int32_t w = MarginOf(rect);
    const int32_t left = rect.left + w, right = rect.right - w, h = rect.bottom - rect.top;
    gdi_brush old = dc->select_brush(zm_solid_brush(fill_colour_));
    // The unit is the whole height of one frequency. With a height of 3000 and a top of 12 it is
    // 250, so a frequency of 5 rises 1250.
    const int32_t cw = int32_t((int64_t(right) - left) / int64_t(n)), u = h / t;
    for (size_t i = 0; i < n; ++i) {
        int32_t x = left + int32_t(i) * cw, y = rect.bottom - rise(GetFrequencyAt(i), u);
        gdi_point p[4] = {{x, y}, {x + cw, y}, {x + cw, rect.bottom}, {x, rect.bottom}};
        DrawStyledPolygon(dc, p, 4, line_style_, line_width_);
    }
    dc->select_brush(old);
}

ZmHistgramLineGraph::ZmHistgramLineGraph() {
    fill_colour_ = 0;
    line_style_ = 1;
    line_width_ = 25;
    line_colour_ = 0;
}

// Gives one point over the middle of each class, plus a point on the base line at each end, in the
// middle of the empty side strips. For a width of 5000 and three classes the points stand at 500,
// 1500, 2500, 3500 and 4500. The result is empty when there are no classes or the top is not
// positive.
std::vector<gdi_point> ZmHistgramLineGraph::Points(const gdi_rect& rect, const ZpObservedValue& top) const {
    const size_t n = classes.size();
    const int32_t t = whole(top);
    if (n == 0 || t <= 0) return {};
    const int32_t w = MarginOf(rect);
    const int32_t left = rect.left + w, right = rect.right - w, h = rect.bottom - rect.top;
    const int32_t cw = int32_t((int64_t(right) - left) / int64_t(n)), u = h / t, half = cw / 2;
    std::vector<gdi_point> p(n + 2);
    for (size_t i = 0; i < n; ++i)
        p[i + 1] = {left + half + int32_t(i) * cw, rect.bottom - rise(GetFrequencyAt(i), u)};
    p[0] = {left - w / 2, rect.bottom};
    p[n + 1] = {right + w / 2, rect.bottom};
    return p;
}

void ZmHistgramLineGraph::DrawIn(const gdi_rect& rect, ZpObservedValue top, gdi_dc* dc) {
    std::vector<gdi_point> p = Points(rect, top);
    if (p.empty()) return;
    gdi_pen old = dc->select_pen(gdi_pen{GDI_PS_SOLID, line_width_, line_colour_});
    DrawStyledPolyline(dc, p.data(), int(p.size()), line_style_, line_width_);
    dc->select_pen(old);
    if (showMarkers != 1) return;
    old = dc->select_pen(gdi_pen{GDI_PS_SOLID, 0, line_colour_});
    gdi_brush old_brush = dc->select_brush(zm_solid_brush(fill_colour_));
    // The marker grows with the line: a width of 25 gives a radius of 37.
    const int32_t r = 3 * line_width_ / 2;
    // The first and last points only bring the line down to the base and stand for no class, so
    // they get no marker.
    for (size_t i = 1; i + 1 < p.size(); ++i)
        dc->ellipse(p[i].x - r, p[i].y - r, p[i].x + r, p[i].y + r);
    dc->select_brush(old_brush);
    dc->select_pen(old);
}

void ZmHistgramLineGraph::Serialize(arc_archive& ar) {
    ZmHistgramGraph::Serialize(ar);
    ar.i32(showMarkers);
}

// ---- the histogram ----

ZmHistogramAttribute::defaults& ZmHistogramAttribute::Defaults() {
    // One set serves all histograms. A change reaches only those initialised, or given a new bar
    // graph or polygon, afterwards.
    static defaults d;
    return d;
}

ZmHistogram::ZmHistogram() {
    type_id_ = kTypeId;
}

// The bar graph and polygons are deleted here, but not the series they point to. After
// release_owned the pointers are cleared and nothing of these is freed.
ZmHistogram::~ZmHistogram() {
    delete bar_;
    for (ZmHistgramLineGraph* g : polygons_)
        delete g;
}

void ZmHistogram::InitializeAt(int32_t x, int32_t y, ZmStatisticsData* data) {
    delete bar_;
    // The pointer is cleared so that RebuildBarGraph makes a new bar graph with the current
    // default colour instead of reusing the old one.
    bar_ = nullptr;
    const defaults& d = Defaults();
    startValue = d.startValue;
    classWidth = d.classWidth;
    showBars = d.showBars;
    scaleInterval = d.scaleInterval;
    polygon_series_.clear();
    for (ZmHistgramLineGraph* g : polygons_)
        delete g;
    polygons_.clear();
    Initialise({x, y, x + 5000, y + 5000}, data);
    // The 5000 by 5000 box set up above is scaled by the default matrix about (x, y).
    matrix_ = zm_scaled_about(matrix_, d.matrix, x, y);
    ApplyAxisSettings(d.axis);
    RebuildBarGraph();
    RebuildPolygons();
    Update();
}

// Cuts the list to the same limit that Serialize uses. Nothing is recounted, so the graphs keep
// their old classes until they are rebuilt.
void ZmHistogram::SetClassList(std::vector<ZmClassInterval> c) {
    if (c.size() > ZmFrequencyTable::kMaxClasses) c.resize(ZmFrequencyTable::kMaxClasses);
    classes_ = std::move(c);
}

// Counts the first series into the histogram's own class list and hands a copy to the bar graph.
// Without a series the list keeps the frequencies it already holds.
void ZmHistogram::RebuildBarGraph() {
    ZpStatisticsData* s = series_.empty() ? nullptr : series_.front();
    if (s) s->CountFrequencies(classes_);
    // An existing bar graph is updated in place so that its colours and lines survive. Only a new
    // one takes the default colour.
    if (bar_) {
        bar_->SetSeries(s);
        bar_->classes = classes_;
    } else {
        bar_ = new ZmHistgramBarGraph;
        bar_->Initialize(s, classes_);
        bar_->SetFillColor(Defaults().barColour);
    }
    UpdateBarMaximum();
}

void ZmHistogram::RebuildPolygons() {
    for (size_t i = 0; i < polygon_series_.size() && i < polygons_.size(); ++i) {
        // Each polygon counts into its own copy, so the main list keeps the counts of the bars.
        std::vector<ZmClassInterval> copy = classes_;
        if (polygon_series_[i]) polygon_series_[i]->CountFrequencies(copy);
        polygons_[i]->SetSeries(polygon_series_[i]);
        polygons_[i]->classes = std::move(copy);
    }
    UpdatePolygonMaximum();
}

void ZmHistogram::UpdateBarMaximum() {
    // Starting again from 0 lets the maximum fall when the classes or counts have shrunk.
    bar_max_.SetIntValue(0);
    highest(bar_max_, classes_);
}

void ZmHistogram::UpdatePolygonMaximum() {
    polygon_max_.SetIntValue(0);
    for (ZmHistgramLineGraph* g : polygons_)
        if (g) highest(polygon_max_, g->classes);
}

// Adds the series and its graph together, which keeps the two lists parallel, and styles the graph
// from the defaults. The result is the new number of polygons, so the new one's index is one less.
int ZmHistogram::AddFrequencyPolygon(ZpStatisticsData* s) {
    polygon_series_.push_back(s);
    std::vector<ZmClassInterval> copy = classes_;
    if (s) s->CountFrequencies(copy);
    auto* g = new ZmHistgramLineGraph;
    g->Initialize(s, copy, 1);
    const defaults& d = Defaults();
    g->SetLineColor(d.polygonColour);
    g->SetFillColor(d.polygonColour);
    g->SetLineWidth(d.polygonWidth);
    g->SetLineStyle(d.polygonStyle);
    g->showMarkers = d.polygonMarker;
    polygons_.push_back(g);
    UpdatePolygonMaximum();
    return int(polygon_series_.size());
}

// An index out of range removes nothing. The maxima are found again because the polygon removed
// may have held the highest frequency.
void ZmHistogram::RemoveFrequencyPolygonAt(int index) {
    if (index >= 0 && size_t(index) < polygon_series_.size())
        polygon_series_.erase(polygon_series_.begin() + index);
    if (index >= 0 && size_t(index) < polygons_.size()) {
        delete polygons_[size_t(index)];
        polygons_.erase(polygons_.begin() + index);
    }
    UpdateMaxima();
}

void ZmHistogram::RefreshDataSeries() {
    ZmStatisticsGraph::RefreshDataSeries();
    if (series_.empty()) {
        delete bar_;
        bar_ = nullptr;
    }
    std::vector<ZpStatisticsData*> kept_series;
    std::vector<ZmHistgramLineGraph*> kept_graphs;
    const size_t n = std::min(polygon_series_.size(), polygons_.size());
    // A polygon stays only while its series is still in the data figure. Otherwise its graph is
    // deleted, and both lists are rebuilt in the same order.
    for (size_t i = 0; i < n; ++i)
        if (data_ && data_->HasSeries(polygon_series_[i])) {
            kept_series.push_back(polygon_series_[i]);
            kept_graphs.push_back(polygons_[i]);
        } else {
            delete polygons_[i];
        }
    // Graphs beyond the shorter list have no series to go with and are deleted too.
    for (size_t i = n; i < polygons_.size(); ++i)
        delete polygons_[i];
    polygon_series_ = std::move(kept_series);
    polygons_ = std::move(kept_graphs);
    RebuildGraphs();
}

void ZmHistogram::SetDataSeries(std::vector<ZpStatisticsData*> list) {
    ZmStatisticsGraph::SetDataSeries(std::move(list));
    // Only the bars follow this list. The polygons have their own series and are left alone.
    RebuildBarGraph();
}

// Moves the histogram to another data figure by finding, for each polygon, the series with the
// same id there. The old series are read for this, so they must still exist when it is called.
void ZmHistogram::RebindStatisticsData(ZmStatisticsData* other) {
    // An unmatched polygon series takes its polygon graph along, so the two
    // lists stay parallel and no graph keeps a series that went.
    std::vector<ZpStatisticsData*> kept_series;
    std::vector<ZmHistgramLineGraph*> kept_graphs;
    for (size_t i = 0; i < polygon_series_.size(); ++i) {
        ZpStatisticsData* match =
            other && polygon_series_[i] ? zm_series_with_id(*other, *polygon_series_[i]) : nullptr;
        ZmHistgramLineGraph* g = i < polygons_.size() ? polygons_[i] : nullptr;
        if (match) {
            kept_series.push_back(match);
            kept_graphs.push_back(g);
        } else {
            delete g;
        }
    }
    for (size_t i = polygon_series_.size(); i < polygons_.size(); ++i)
        delete polygons_[i];
    polygon_series_ = std::move(kept_series);
    polygons_ = std::move(kept_graphs);
    ZmStatisticsGraph::RebindStatisticsData(other);
    if (bar_ && !series_.empty()) bar_->SetSeries(series_.front());
    RebuildGraphs();
}

// Labels the edges of the strips along the classes and the steps of the frequency axis. Classes 0
// to 10 and 10 to 20 give an empty label, 0, 10, 20 and an empty label, the empty ones falling on
// the outer edges. Only upper bounds are used after the first lower one, so the classes are taken
// to adjoin.
void ZmHistogram::BuildAxisLabels() {
    xLabels.clear();
    xLabels.push_back("");
    if (!classes_.empty()) {
        xLabels.push_back(classes_.front().lower.GetTextWithPrecision(xDecimals));
        for (const ZmClassInterval& c : classes_)
            xLabels.push_back(c.upper.GetTextWithPrecision(xDecimals));
    }
    xLabels.push_back("");
    ZpObservedValue most = bar_max_.GetValue() > polygon_max_.GetValue() ? bar_max_ : polygon_max_;
    // Going one step past the highest frequency makes the last label reach it. With 7 and a step
    // of 2 the limit is 9 and the labels run 0, 2, 4, 6, 8; with 6 they end at 6.
    ZpObservedValue limit = most + scaleInterval;
    yLabels.clear();
    // A step that is not a positive finite number labels nothing (it would
    // never reach the limit).
    const double step = scaleInterval.GetValue(), top = limit.GetValue();
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(top) || !(top > 0)) return;
    double c = 0;
    do {
        ZpObservedValue v(c);
        yLabels.push_back(v.GetTextWithPrecision(yDecimals));
        // The last label written is the value the graphs are scaled to. An early return above
        // leaves the former one in place.
        axis_top_ = v;
        c = (v + scaleInterval).GetValue();
    } while (c < top && yLabels.size() < kMaxFrequencyLabels);
}

void ZmHistogram::DrawGraph(int mode, const zm_render_args& a, gdi_dc* dc) {
    (void)mode, (void)a;
    int level = dc->save_dc();
    // Bars and lines are clipped to the axis area, because a frequency above the top label would
    // rise beyond it. Restoring the saved state ends the clipping.
    dc->intersect_clip_rect(axisRect.left, axisRect.top, axisRect.right, axisRect.bottom);
    if (showBars == 1 && bar_) bar_->DrawIn(dataRect, axis_top_, dc);
    // Polygons come after the bars, so they lie on top.
    for (ZmHistgramLineGraph* g : polygons_)
        if (g) g->DrawIn(dataRect, axis_top_, dc);
    dc->restore_dc(level);
}

// Makes a table of the same classes, start and width, and returns null if the factory gives no
// table. It is not added to a drawing here.
ZmFrequencyTable* ZmHistogram::CreateFrequencyTable(ZpStatisticsData* s) {
    auto* t = dynamic_cast<ZmFrequencyTable*>(zm_factory().CreateFigure(ZmFrequencyTable::kTypeId));
    if (!t) return nullptr;
    // A shared data figure is used by both. A private one stays with the histogram, so the table
    // gets its own and the series is copied into it; from there on the copy is counted and listed,
    // not the original.
    t->InitializeAt(0, 0, owns_data_ ? nullptr : data_);
    if (owns_data_ && s) {
        s = zm_copy_series_into(*t->Data(), *s);
    }
    std::vector<ZmClassInterval> counted = classes_;
    std::vector<ZpStatisticsData*> list;
    if (s) {
        s->CountFrequencies(counted);
        list.push_back(s);
    }
    t->SetStartValue(startValue);
    t->SetClassWidth(classWidth);
    t->SetDataSeries(list);
    // The classes are set last, when the series are in place to be counted into them.
    t->SetClasses(counted);
    return t;
}

// Without a series the mode is taken from the frequencies the classes already hold.
ZmStatisticsNumericString* ZmHistogram::CreateModeString(ZpStatisticsData* s) {
    ZpObservedValue mode = s ? s->GetMode(classes_) : ZpStatisticsData::GetModeOfClassTable(classes_);
    return zm_create_value_string(mode);
}

// Reading and writing follow the same order, which is the stored format. The highest frequencies
// are not stored but found again from the classes read.
void ZmHistogram::Serialize(arc_archive& ar) {
    ZmStatisticsAxisGraph::Serialize(ar);
    ar.i32(showBars);
    zm_class_list(ar, classes_, ZmFrequencyTable::kMaxClasses);
    if (ar.is_storing()) {
        ar.put_count(uint32_t(polygon_series_.size()));
        for (ZpStatisticsData* s : polygon_series_)
            ar.put_object(s);
        ar.put_object(bar_);
        ar.put_count(uint32_t(polygons_.size()));
        for (ZmHistgramLineGraph* g : polygons_)
            ar.put_object(g);
    } else {
        polygon_series_.clear();
        uint32_t n = ar.get_count(2);
        for (uint32_t i = 0; i < n; ++i)
            polygon_series_.push_back(ar.get<ZpStatisticsData>(ZpStatisticsData::klass));
        bar_ = ar.get<ZmHistgramBarGraph>(ZmHistgramBarGraph::klass);
        polygons_.clear();
        n = ar.get_count(2);
        for (uint32_t i = 0; i < n; ++i)
            polygons_.push_back(ar.get<ZmHistgramLineGraph>(ZmHistgramLineGraph::klass));
        UpdateMaxima();
    }
    startValue.serialize(ar);
    classWidth.serialize(ar);
    scaleInterval.serialize(ar);
}

bool ZmHistogram::AfterLoad(const zm_store_context& ctx) {
    if (!ZmStatisticsAxisGraph::AfterLoad(ctx)) return false;
    // Every series the histogram and its graphs draw is one of its data
    // figure's; the two polygon lists run parallel.
    auto held = [&](const ZpStatisticsData* s) { return !s || (data_ && data_->HasSeries(s)); };
    // The two lists are stored with separate counts, so a document can give them different
    // lengths. Code that pairs them by index relies on their being equal.
    if (polygon_series_.size() != polygons_.size()) return false;
    for (ZpStatisticsData* s : polygon_series_)
        if (!held(s)) return false;
    // A polygon graph must be present, though it may lack a series. The bar graph itself may be
    // missing, as it is when the histogram has no series.
    for (ZmHistgramLineGraph* g : polygons_)
        if (!g || !held(g->GetSeries())) return false;
    return !bar_ || held(bar_->GetSeries());
}

// Forgets the graphs without deleting them, so the destructor will not free them.
void ZmHistogram::release_owned() {
    ZmStatisticsAxisGraph::release_owned();
    bar_ = nullptr;
    polygons_.clear();
    polygon_series_.clear();
}

// Lists the bar graph and the polygons but not the polygon series, which the histogram only refers
// to.
void ZmHistogram::owned_objects(std::vector<arc_object*>& out) const {
    ZmStatisticsAxisGraph::owned_objects(out);
    if (bar_) out.push_back(bar_);
    out.insert(out.end(), polygons_.begin(), polygons_.end());
}
