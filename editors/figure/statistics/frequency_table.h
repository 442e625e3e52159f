// The frequency table (type id 35): a ruled table of a frequency
// distribution with a row per class, a heading (two rows when several
// series stand side by side), a narrow row under the class heading and the
// total row. Columns from the left: the classes ("lower～upper"), the class
// values, the frequencies of each shown series and, when chosen, their
// relative frequencies; combined, the shown series count into one column.
// The table recounts its series into its classes whenever either changes;
// from it a histogram of the same classes, or a label of a series' mode,
// can be made.
//
// Stored after the chart part: the name, the six switches (class column,
// unit, class values, relative frequencies, combined, grid) with the unit
// after the second, the centre (8 bytes), the classes, the classes of each
// series, the series' totals, the start value and the class width. The
// combined classes are summed again from the stored counts on reading.
#pragma once

#include <string>
#include <vector>

#include "editors/figure/statistics/statistics_graph.h"

class ZmHistogram;

// The program-wide defaults of new frequency tables.
class ZmFrequencyTableAttribute : public ZmStatisticsGraphAttribute {
  public:
    struct defaults {
        ZpMatrix matrix;
        std::string name;
        ZpObservedValue startValue{"0"};
        ZpObservedValue classWidth{"1"};
        int32_t showClasses = 1, showUnit = 1;
        std::string unit;
        int32_t showClassValues = 0, showRelativeFrequencies = 0, combineSeries = 0, showGrid = 0;
        zm_logfont font = DefaultFont();
        gdi_color fontColour = 0;
        int32_t lineWidth = 25;
    };
    // The shared defaults (one set for all tables).
    static defaults& Defaults();
    static void ResetTableDefaults() { Defaults() = defaults{}; }
    // 10 pt "ＭＳ 明朝" of the Shift-JIS set.
    static zm_logfont DefaultFont();
    int SetDefaultMatrix(const ZpMatrix& m) { return Defaults().matrix = m, 1; }
    ZpMatrix GetDefaultMatrix() const { return Defaults().matrix; }
};

class ZmFrequencyTable : public ZmStatisticsGraph, public ZmFrequencyTableAttribute {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 35;
    // The most classes a table holds.
    static constexpr size_t kMaxClasses = 1000;
    ZmFrequencyTable();

    // A 50 mm table at (x, y), of the size of the table last scaled, with
    // the defaults; bound to the data figure or to a private one.
    void InitializeAt(int32_t x, int32_t y, ZmStatisticsData* data);
    // The classes with their counts cleared; then the series recounted.
    void SetClasses(std::vector<ZmClassInterval> classes);
    void SetStartValue(ZpObservedValue v) { startValue.SetText(v.GetText()); }
    void SetClassWidth(ZpObservedValue v) { classWidth.SetText(v.GetText()); }
    void Recount();
    gdi_point GetCenter() const { return center_; }
    // A histogram of the table's classes and start, the series counted in.
    ZmHistogram* CreateHistogram(ZpStatisticsData* series);
    // The label of the mode of the series over the classes (of the
    // frequencies the classes hold without a series).
    ZmStatisticsNumericString* CreateModeString(ZpStatisticsData* series);

    const std::vector<ZmClassInterval>& Classes() const { return classes_; }
    const std::vector<std::vector<ZmClassInterval>>& SeriesClasses() const { return seriesClasses_; }
    const std::vector<ZpObservedValue>& SeriesTotals() const { return seriesTotals_; }
    const std::vector<ZmClassInterval>& CombinedClasses() const { return combinedClasses_; }
    const ZpObservedValue& CombinedTotal() const { return combinedTotal_; }

    // The row geometry of a table H high with n classes and k column
    // groups: the row height, the half row, the heading height.
    struct rows {
        int32_t u = 0, hh = 0, hd = 0;
    };
    static rows RowsOf(int32_t H, size_t n, size_t k);

    std::string name;
    ZpObservedValue startValue{"0"};
    ZpObservedValue classWidth{"1"};
    int32_t showClasses = 1, showUnit = 1;
    std::string unit;
    int32_t showClassValues = 0, showRelativeFrequencies = 0, combineSeries = 0, showGrid = 0;

    // ---- the chart ----
    void RefreshDataSeries() override;
    void SetDataSeries(std::vector<ZpStatisticsData*> list) override;
    void AddDataSeries(ZpStatisticsData* s) override;
    void RemoveDataSeriesAt(int index) override;
    void DrawGraph(int mode, const zm_render_args& a, gdi_dc* dc) override;
    void OnScaled() override { SetDefaultMatrix(matrix_); }
    void Serialize(arc_archive& ar) override;
    int CanSetFillColor() override { return 0; }
    int CanSetLineStyle() override { return 0; }

  private:
    std::vector<ZmClassInterval> classes_;
    std::vector<std::vector<ZmClassInterval>> seriesClasses_;
    std::vector<ZpObservedValue> seriesTotals_;
    gdi_point center_{};
    std::vector<ZmClassInterval> combinedClasses_;
    ZpObservedValue combinedTotal_;
};
