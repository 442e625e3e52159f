// The axis frame of the histogram, the box plot and the scatter diagram: a
// horizontal and a vertical axis meeting at the lower left, arrow heads at
// their ends, ticks and category labels evenly spaced over the data area,
// value labels placed in proportion to a range, the names "x", "y" and "O",
// the unit captions and a grid. Margins inside the frame keep the labels
// in; the chart draws its content in the data area, which leaves the upper
// and right tenths of the axes free for the arrow heads.
//
// Stored after the chart part: the seventeen settings of the axis page
// (the units as strings after the fifth and the twelfth), then the x and
// the y category labels as counted string lists. Lists beyond 1,000 labels
// are refused.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editors/figure/shapes/shapes_arrow.h"
#include "editors/figure/shapes/shapes_string.h"
#include "editors/figure/statistics/statistics_graph.h"

// The settings of the axis page, as a chart kind keeps them as defaults.
struct ZmAxisSettings {
    int32_t axesVisible = 0, arrowsVisible = 0, axisNamesVisible = 0, gridVisible = 0;
    int32_t xAxisVisible = 0, xUnitVisible = 0;
    std::string xUnit;
    int32_t xTicksVisible = 0, xLabelsVisible = 0, xDecimals = 0, xLabelLayout = 0;
    int32_t yAxisVisible = 0, yUnitVisible = 0;
    std::string yUnit;
    int32_t yTicksVisible = 0, yLabelsVisible = 0, yDecimals = 0;
    gdi_color lineColour = 0;
    zm_logfont font;
    gdi_color fontColour = 0;
};

// The record of a fresh program, the same for histograms and box plots.
ZmAxisSettings zm_initial_axis_settings();

class ZmStatisticsAxisGraphAttribute : public ZmStatisticsGraphAttribute {
  public:
    virtual int SetDefaultAxisAttributes(ZmAxisSettings s) {
        (void)s;
        return 1;
    }
    virtual void GetDefaultAxisAttributes(ZmAxisSettings& out) { out = ZmAxisSettings{}; }
};

class ZmStatisticsAxisGraph : public ZmStatisticsGraph {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr size_t kMaxLabels = 1000;
    // The most decimal places the axis page offers for the numbers (-1 is
    // none chosen).
    static constexpr int32_t kMaxDecimals = 5;
    ZmStatisticsAxisGraph();
    ~ZmStatisticsAxisGraph() override;

    void Initialise(const gdi_rect& frame, ZmStatisticsData* data) override;
    void DrawAxes(int mode, const zm_render_args& a, gdi_dc* dc) override;
    virtual int SetDefaultAxisAttributes(ZmAxisSettings s) {
        (void)s;
        return 1;
    }
    virtual void BuildAxisLabels() {}
    virtual void BuildAxisValues() {}

    // The record written into the page fields, the line colour and the font.
    void ApplyAxisSettings(const ZmAxisSettings& s);
    ZmAxisSettings CurrentAxisSettings();
    // The centre of the data area as last drawn.
    gdi_point GetCenter() const {
        return {dataRect.left + (dataRect.right - dataRect.left) / 2, dataRect.top + (dataRect.bottom - dataRect.top) / 2};
    }
    // A text figure of the series' name in the font, for the chart dialogs
    // to place; none without a series or when the factory makes none.
    static ZmString* CreateCaption(const ZpStatisticsData* s, const zm_logfont& font, gdi_color colour);
    // The caption font the chart dialogs pass: 10 pt "ＭＳ ゴシック".
    static zm_logfont CaptionFont();
    // How far the labels reach beyond a nominal 5000 square: left, top,
    // right, bottom.
    gdi_rect ComputeLabelMargins(gdi_dc* dc);
    // Whether value labels can be placed over a range (a finite span).
    static bool UsableRange(const ZpObservedValue& lo, const ZpObservedValue& hi);

    int32_t axesVisible = 1, arrowsVisible = 1, axisNamesVisible = 0, gridVisible = 0;
    int32_t xAxisVisible = 1, xUnitVisible = 1;
    std::string xUnit = "(x)";
    int32_t xTicksVisible = 1, xLabelsVisible = 1, xDecimals = 0, xLabelLayout = 0;
    int32_t yAxisVisible = 1, yUnitVisible = 1;
    std::string yUnit = "(y)";
    int32_t yTicksVisible = 1, yLabelsVisible = 1, yDecimals = 0;
    std::vector<std::string> xLabels, yLabels;
    gdi_rect axisRect{}, dataRect{};
    int32_t propertyPage = 0, previousPropertyPage = 0;
    std::vector<ZpObservedValue> xValues, yValues;
    ZpObservedValue xMax, xMin, yMax, yMin;

    int SetLineWidth(int32_t width) override;
    int32_t ArrowWidth() const { return arrow_width_; }
    void Serialize(arc_archive& ar) override;
    void ResetPageFields();

  protected:
    // The label records: upright and italic letters and digits.
    void MakeRecords(ZmMixedFontText& upright, ZmMixedFontText& italic);
    class arrows;
    std::unique_ptr<arrows> arrows_;
    int32_t arrow_width_ = 25;
};
