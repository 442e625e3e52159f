// The box-and-whisker plot (type id 37): one box per series in equal slots
// against a common value axis, lying (the value axis along x, the default)
// or standing. A box spans the quartiles with a line at the median, the
// whiskers run to the minimum and maximum with a cross line at each end,
// and a plus sign can mark the mean. Chosen statistics of the first series
// can be written along the value axis. Each series is drawn by a box graph
// the chart owns, in the order of the series.
//
// Stored after the axis frame: the nine switches (the six values, boxes,
// mean mark, orientation), the box graphs, the axis minimum, the scale
// interval and the value font.
#pragma once

#include <vector>

#include "editors/figure/statistics/statistics_axis_graph.h"

class ZmBoxAndWhiskerPlotGraph : public ZmStatisticsSingleDataGraph {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    ZmBoxAndWhiskerPlotGraph();
    // The box of the series in the slot rectangle. A series whose values
    // are all one value has no box.
    void DrawBox(const gdi_rect& rect, gdi_dc* dc, int32_t mean_mark, int32_t horizontal);
    // The statistics of the series whose flags are set, in the order
    // minimum, first quartile, median, third quartile, maximum, mean.
    void CollectValues(int32_t minimum, int32_t q1, int32_t median, int32_t q3, int32_t maximum, int32_t mean,
                       std::vector<ZpObservedValue>& out) const;
};

class ZmBoxAndWhiskerPlotAttribute : public ZmStatisticsAxisGraphAttribute {
  public:
    struct defaults {
        ZmAxisSettings axis = zm_initial_axis_settings();
        ZpMatrix matrix;
        ZpObservedValue axisMinimum{"0"}, scaleInterval{"1"};
        int32_t showMinimum = 0, showFirstQuartile = 0, showMedian = 0, showThirdQuartile = 0, showMaximum = 0,
                showMean = 0, showBoxes = 1, showMeanMark = 1, orientation = 0;
        zm_logfont valueFont = zm_initial_axis_settings().font;
        gdi_color valueFontColour = 0;
    };
    static defaults& Defaults();
    static void ResetBoxPlotDefaults() { Defaults() = defaults{}; }
    int SetDefaultAxisAttributes(ZmAxisSettings s) override { return Defaults().axis = s, 1; }
    void GetDefaultAxisAttributes(ZmAxisSettings& out) override { out = Defaults().axis; }
};

class ZmBoxAndWhiskerPlot : public ZmStatisticsAxisGraph, public ZmBoxAndWhiskerPlotAttribute {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 37;
    // The most labels the value axis takes.
    static constexpr size_t kMaxValueLabels = 1000;
    ZmBoxAndWhiskerPlot();
    ~ZmBoxAndWhiskerPlot() override;

    void InitializeAt(int32_t x, int32_t y, ZmStatisticsData* data);
    void SetAxisMinimum(ZpObservedValue v) { axisMinimum.SetText(v.GetText()); }
    void SetScaleInterval(ZpObservedValue v) { scaleInterval.SetText(v.GetText()); }
    // The smallest minimum and largest maximum of the boxes' series.
    void GetValueRange(ZpObservedValue& min, ZpObservedValue& max) const;
    // The slot rectangles of the boxes as last drawn.
    std::vector<gdi_rect> SlotRects() const;
    const std::vector<ZmBoxAndWhiskerPlotGraph*>& BoxGraphs() const { return boxes_; }
    const ZpObservedValue& ValueAxisTop() const { return axis_top_; }
    ZmStatisticsNumericString* CreateMinimumString(ZpStatisticsData* s);
    ZmStatisticsNumericString* CreateFirstQuartileString(ZpStatisticsData* s);
    ZmStatisticsNumericString* CreateMedianString(ZpStatisticsData* s);
    ZmStatisticsNumericString* CreateThirdQuartileString(ZpStatisticsData* s);
    ZmStatisticsNumericString* CreateMaximumString(ZpStatisticsData* s);
    ZmStatisticsNumericString* CreateMeanString(ZpStatisticsData* s);
    static ZmStatisticsNumericString* CreateValueString(const ZpObservedValue& v);

    ZpObservedValue axisMinimum{"0"}, scaleInterval{"1"};
    int32_t showMinimum = 0, showFirstQuartile = 0, showMedian = 0, showThirdQuartile = 0, showMaximum = 0,
            showMean = 0, showBoxes = 1, showMeanMark = 1, orientation = 0;
    ZmFontAttribute valueFont;

    // ---- the chart ----
    void RefreshDataSeries() override;
    void SetDataSeries(std::vector<ZpStatisticsData*> list) override;
    void AddDataSeries(ZpStatisticsData* s) override;
    void RemoveDataSeriesAt(int index) override;
    void RebindStatisticsData(ZmStatisticsData* other) override;
    void DrawGraph(int mode, const zm_render_args& a, gdi_dc* dc) override;
    void OnScaled() override { Defaults().matrix = matrix_; }
    int SetDefaultAxisAttributes(ZmAxisSettings s) override {
        return ZmBoxAndWhiskerPlotAttribute::SetDefaultAxisAttributes(s);
    }
    void BuildAxisLabels() override;
    void BuildAxisValues() override;
    void Serialize(arc_archive& ar) override;
    bool AfterLoad(const zm_store_context& ctx) override;
    void release_owned() override;
    void owned_objects(std::vector<arc_object*>& out) const override;

  private:
    void ClearBoxes();
    std::vector<ZmBoxAndWhiskerPlotGraph*> boxes_;
    ZpObservedValue axis_top_;
};
