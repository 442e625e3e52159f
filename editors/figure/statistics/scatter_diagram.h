// The scatter diagram (type id 38): value i of the x series against value
// i of the y series, each pair a filled black dot. Each axis has its own
// minimum, interval and tick count, and may carry a break mark (a wavy
// double line near its start) that leaves the first interval empty. The
// chart's series list holds the x series, then the y series; a series that
// leaves the data figure leaves its place empty, so the other keeps its
// role.
//
// Stored after the axis frame: dots shown, dot size, the x break and tick
// count, the y break and tick count, then the x minimum and interval and
// the y minimum and interval. Tick counts are used within 1 to 50.
#pragma once

#include "editors/figure/statistics/statistics_axis_graph.h"

class ZmScatterDiagramAttribute : public ZmStatisticsAxisGraphAttribute {
  public:
    struct defaults {
        ZmAxisSettings axis = InitialAxis();
        ZpMatrix matrix;
        int32_t showPoints = 1, pointSize = 100, xBreak = 0;
        ZpObservedValue xMinimum{"0"}, xInterval{"1"};
        int32_t xTickCount = 5, yBreak = 0;
        ZpObservedValue yMinimum{"0"}, yInterval{"1"};
        int32_t yTickCount = 5;
    };
    static ZmAxisSettings InitialAxis() {
        ZmAxisSettings s = zm_initial_axis_settings();
        s.axisNamesVisible = 1;
        return s;
    }
    static defaults& Defaults();
    static void ResetScatterDefaults() { Defaults() = defaults{}; }
    int SetDefaultAxisAttributes(ZmAxisSettings s) override { return Defaults().axis = s, 1; }
    void GetDefaultAxisAttributes(ZmAxisSettings& out) override { out = Defaults().axis; }
};

class ZmScatterDiagram : public ZmStatisticsAxisGraph, public ZmScatterDiagramAttribute {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 38;
    // The tick counts the drawing uses, as the dialog allows them.
    static constexpr int32_t kMinTicks = 1, kMaxTicks = 50;
    ZmScatterDiagram();

    void InitializeAt(int32_t x, int32_t y, ZmStatisticsData* data);
    void SetXMinimum(ZpObservedValue v) { xMinimum.SetText(v.GetText()); }
    void SetXInterval(ZpObservedValue v) { xInterval.SetText(v.GetText()); }
    void SetYMinimum(ZpObservedValue v) { yMinimum.SetText(v.GetText()); }
    void SetYInterval(ZpObservedValue v) { yInterval.SetText(v.GetText()); }
    // The centres of the dots in the data area as last laid out.
    std::vector<gdi_point> DotCentres() const;
    // The first point of the plotting area: the data area's lower left,
    // moved in by one interval on an axis with a break.
    gdi_point Origin() const;
    void DrawBreakMarks(gdi_dc* dc);

    int32_t showPoints = 1, pointSize = 100, xBreak = 0;
    ZpObservedValue xMinimum{"0"}, xInterval{"1"};
    int32_t xTickCount = 5, yBreak = 0;
    ZpObservedValue yMinimum{"0"}, yInterval{"1"};
    int32_t yTickCount = 5;

    // ---- the chart ----
    void RefreshDataSeries() override;
    void DrawGraph(int mode, const zm_render_args& a, gdi_dc* dc) override;
    void OnScaled() override { Defaults().matrix = matrix_; }
    int SetDefaultAxisAttributes(ZmAxisSettings s) override {
        return ZmScatterDiagramAttribute::SetDefaultAxisAttributes(s);
    }
    void BuildAxisLabels() override;
    void Serialize(arc_archive& ar) override;
};
