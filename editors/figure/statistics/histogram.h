// The histogram (type id 36): the classes of the chart's first series as
// bars on the statistics axis frame, and over them any number of frequency
// polygons, each the distribution of another series over the same classes.
// The x axis is labelled with the class bounds (an empty label for the
// empty margin class on each side), the frequency axis from 0 in steps of
// the scale interval to one step above the highest frequency. The bar graph
// and the polygon graphs are sub-figures the histogram owns; they are in no
// drawing and are stored inside the histogram.
//
// Stored after the axis frame: the bar switch, the classes, the polygon
// series, the bar graph, the polygon graphs, the start value, the class
// width and the scale interval. A polygon graph goes together with its
// series, so the two lists stay parallel.
#pragma once

#include <vector>

#include "editors/figure/statistics/statistics_axis_graph.h"

class ZmFrequencyTable;

// The sub-figure of one series over the histogram's classes.
class ZmHistgramGraph : public ZmStatisticsSingleDataGraph {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    void Initialize(ZpStatisticsData* s, const std::vector<ZmClassInterval>& c) {
        classes = c;
        SetSeries(s);
    }
    size_t GetClassCount() const { return classes.size(); }
    int32_t GetFrequencyAt(size_t i) const;
    // The empty margin class on each side: (width / (n + 2)), 0 without classes.
    int32_t MarginOf(const gdi_rect& r) const;
    virtual void DrawIn(const gdi_rect& rect, ZpObservedValue top, gdi_dc* dc) { (void)rect, (void)top, (void)dc; }
    void Serialize(arc_archive& ar) override;
    std::vector<ZmClassInterval> classes;
};

class ZmHistgramBarGraph : public ZmHistgramGraph {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    ZmHistgramBarGraph();
    void DrawIn(const gdi_rect& rect, ZpObservedValue top, gdi_dc* dc) override;
};

class ZmHistgramLineGraph : public ZmHistgramGraph {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    ZmHistgramLineGraph();
    void Initialize(ZpStatisticsData* s, const std::vector<ZmClassInterval>& c, int32_t markers) {
        showMarkers = markers;
        ZmHistgramGraph::Initialize(s, c);
    }
    // The polygon's points: the margin classes' middles on the zero line at
    // both ends, the tops of the bars' middles between.
    std::vector<gdi_point> Points(const gdi_rect& rect, const ZpObservedValue& top) const;
    void DrawIn(const gdi_rect& rect, ZpObservedValue top, gdi_dc* dc) override;
    void Serialize(arc_archive& ar) override;
    int32_t showMarkers = 0;
};

// The program-wide defaults of new histograms.
class ZmHistogramAttribute : public ZmStatisticsAxisGraphAttribute {
  public:
    struct defaults {
        ZmAxisSettings axis = zm_initial_axis_settings();
        ZpMatrix matrix;
        ZpObservedValue startValue{"0"}, classWidth{"1"};
        std::vector<ZmClassInterval> classes;
        int32_t showBars = 1;
        ZpObservedValue scaleInterval{"1"};
        gdi_color barColour = gdi_rgb(255, 255, 255);
        gdi_color polygonColour = 0;
        int32_t polygonWidth = 25, polygonStyle = 1, polygonMarker = 0;
    };
    static defaults& Defaults();
    static void ResetHistogramDefaults() { Defaults() = defaults{}; }
    int SetDefaultAxisAttributes(ZmAxisSettings s) override { return Defaults().axis = s, 1; }
    void GetDefaultAxisAttributes(ZmAxisSettings& out) override { out = Defaults().axis; }
};

class ZmHistogram : public ZmStatisticsAxisGraph, public ZmHistogramAttribute {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 36;
    // The most labels the frequency axis takes.
    static constexpr size_t kMaxFrequencyLabels = 1000;
    ZmHistogram();
    ~ZmHistogram() override;

    void InitializeAt(int32_t x, int32_t y, ZmStatisticsData* data);
    void SetStartValue(ZpObservedValue v) { startValue.SetText(v.GetText()); }
    void SetClassWidth(ZpObservedValue v) { classWidth.SetText(v.GetText()); }
    void SetScaleInterval(ZpObservedValue v) { scaleInterval.SetText(v.GetText()); }
    void SetClassList(std::vector<ZmClassInterval> c);
    const std::vector<ZmClassInterval>& Classes() const { return classes_; }
    void RebuildBarGraph();
    void RebuildPolygons();
    void RebuildGraphs() {
        RebuildBarGraph();
        RebuildPolygons();
    }
    void UpdateBarMaximum();
    void UpdatePolygonMaximum();
    void UpdateMaxima() {
        UpdateBarMaximum();
        UpdatePolygonMaximum();
    }
    int AddFrequencyPolygon(ZpStatisticsData* s);
    void RemoveFrequencyPolygonAt(int index);
    ZmFrequencyTable* CreateFrequencyTable(ZpStatisticsData* s);
    ZmStatisticsNumericString* CreateModeString(ZpStatisticsData* s);
    ZmHistgramBarGraph* BarGraph() const { return bar_; }
    const std::vector<ZmHistgramLineGraph*>& PolygonGraphs() const { return polygons_; }
    const std::vector<ZpStatisticsData*>& PolygonSeries() const { return polygon_series_; }
    const ZpObservedValue& BarMaximum() const { return bar_max_; }
    const ZpObservedValue& PolygonMaximum() const { return polygon_max_; }
    const ZpObservedValue& FrequencyAxisTop() const { return axis_top_; }

    ZpObservedValue startValue{"0"}, classWidth{"1"};
    int32_t showBars = 1;
    ZpObservedValue scaleInterval{"1"};

    // ---- the chart ----
    void RefreshDataSeries() override;
    void SetDataSeries(std::vector<ZpStatisticsData*> list) override;
    void RebindStatisticsData(ZmStatisticsData* other) override;
    void DrawGraph(int mode, const zm_render_args& a, gdi_dc* dc) override;
    void OnScaled() override { Defaults().matrix = matrix_; }
    int SetDefaultAxisAttributes(ZmAxisSettings s) override { return ZmHistogramAttribute::SetDefaultAxisAttributes(s); }
    void BuildAxisLabels() override;
    void Serialize(arc_archive& ar) override;
    bool AfterLoad(const zm_store_context& ctx) override;
    void release_owned() override;
    void owned_objects(std::vector<arc_object*>& out) const override;

  private:
    std::vector<ZmClassInterval> classes_;
    std::vector<ZpStatisticsData*> polygon_series_;
    ZmHistgramBarGraph* bar_ = nullptr;
    std::vector<ZmHistgramLineGraph*> polygons_;
    ZpObservedValue bar_max_, polygon_max_, axis_top_;
};

