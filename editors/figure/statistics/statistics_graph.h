// The bases of the statistics charts. ZmStatisticsGraph is a chart with a
// rectangular frame about its origin, a font, the data figure it draws from
// and the series of that figure it shows; it binds to the data figure,
// follows its series when they change, and after a paste finds its data
// figure again by GUID (ResolveReferences). Its drawing is an axes pass and
// a graph pass inside the frame, which is its bounds and hit area.
// ZmStatisticsSingleDataGraph is the base of the sub-figures that draw one
// series; ZmStatisticsNumericString is the label that shows one statistic
// as a formula (made for factory id 40, it answers the numeric string's
// type id 26, so the tools treat it as one).
//
// Stored after the figure part: the font part, the frame (16 bytes), the
// data figure as an object reference (may be none), the private flag (one
// byte) and the series as an object list. A private data figure is the
// chart's own and travels with it; a shared one that was copied along with
// the chart alone is carried until the paste relinks the chart.
#pragma once

#include <memory>
#include <vector>

#include "editors/figure/figure_base.h"
#include "editors/figure/figure_font_attribute.h"
#include "editors/figure/figure_numeric_string.h"
#include "editors/figure/figure_statistics_data.h"
#include "editors/figure/shapes/shapes_common.h"
#include "editors/figure/statistics/statistics_data_figure.h"

// The root of the charts' default-setting interfaces.
class ZmStatisticsGraphAttribute {
  public:
    virtual ~ZmStatisticsGraphAttribute() = default;
};

class ZmStatisticsGraph : public ZmFigure, public ZmFontAttribute {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    ZmStatisticsGraph() = default;
    ~ZmStatisticsGraph() override;

    // The frame (model coordinates) about its centre, bound to the data
    // figure, or to a new private one when none is given.
    virtual void Initialise(const gdi_rect& frame, ZmStatisticsData* data);
    // Keeps only the series the data figure still holds, in order.
    virtual void RefreshDataSeries();
    virtual void SetDataSeries(std::vector<ZpStatisticsData*> list) { series_ = std::move(list); }
    virtual void AddDataSeries(ZpStatisticsData* s) { series_.push_back(s); }
    virtual void RemoveDataSeriesAt(int index);
    // The shown series matched by GUID in another data figure (unmatched
    // ones dropped), which becomes the chart's data; none empties the list.
    virtual void RebindStatisticsData(ZmStatisticsData* other);
    virtual bool OwnsStatisticsData() const { return owns_data_; }
    virtual void DrawAxes(int mode, const zm_render_args& a, gdi_dc* dc) { (void)mode, (void)a, (void)dc; }
    virtual void DrawGraph(int mode, const zm_render_args& a, gdi_dc* dc) { (void)mode, (void)a, (void)dc; }
    virtual void OnMoved() {}
    virtual void OnScaled() {}

    std::vector<ZpStatisticsData*> GetDataSeries() const { return series_; }
    const std::vector<ZpStatisticsData*>& Series() const { return series_; }
    // The largest of the shown series' maxima; empty without a value.
    ZpObservedValue GetMaximum() const;
    ZmStatisticsData* Data() const { return data_; }
    gdi_rect Frame() const { return rect_; }
    // The frame's corners through the matrix and a pending transform.
    void MappedFrame(const zm_render_args& a, gdi_point& top_left, gdi_point& bottom_right) const;
    // Whether the chart holds a copy of its data figure that came with it
    // and waits for the paste to relink it.
    bool CarriesData() const { return data_ && !owns_data_ && data_->IsCarried(); }
    // The data figure went (its destructor): the chart forgets it and the
    // series it held.
    void ForgetData(ZmStatisticsData* data);

    // ---- ZmObject and ZmFigure ----
    void Serialize(arc_archive& ar) override;
    void Move(int32_t dx, int32_t dy) override;
    void Scale(int32_t cx, int32_t cy, float sx, float sy) override;
    int CanRotate() override { return 0; }
    void Rotate(int32_t, int32_t, float) override {}
    void Flip(const gdi_point&, const gdi_point&) override {}
    int CanPointReflect() override { return 0; }
    int ResolveReferences() override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    ZmFigure* Clone(ZmObject* source) override;
    int HasAttributes() override { return 0; }
    bool AfterLoad(const zm_store_context& ctx) override;
    void release_owned() override;
    void owned_objects(std::vector<arc_object*>& out) const override;

  protected:
    gdi_rect rect_{};
    ZmStatisticsData* data_ = nullptr;
    std::vector<ZpStatisticsData*> series_;
    bool owns_data_ = false;
};

// The sub-figure that draws one series of a chart.
class ZmStatisticsSingleDataGraph : public ZmFigure {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    void SetSeries(ZpStatisticsData* s) { series_ = s; }
    ZpStatisticsData* GetSeries() const { return series_; }
    void Serialize(arc_archive& ar) override;

  protected:
    ZpStatisticsData* series_ = nullptr;
};

// The label of one statistic.
class ZmStatisticsNumericString : public ZmNumericString {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kFactoryId = 40;
    ZmStatisticsNumericString();
    // The value's text, laid out as a formula at the anchor.
    void SetValue(const gdi_point& anchor, const ZpObservedValue& value);
    const ZpObservedValue& Value() const { return value_; }
    // One formula character per byte of the text, of the table entry whose
    // code CharacterIdOf gives: digits 150-159, '.' 160, '+' 180, '-' 181,
    // any other byte 400.
    void BuildText() override;
    static uint16_t CharacterIdOf(char c);

  private:
    ZpObservedValue value_;
};

// The scale factors of a kind's default matrix applied about (x, y), as
// new charts take the size of the one last scaled.
ZpMatrix zm_scaled_about(const ZpMatrix& m, const ZpMatrix& defaults, int32_t x, int32_t y);
// Reads or stores a class list (five values each); more than the limit
// fails the load.
void zm_class_list(arc_archive& ar, std::vector<ZmClassInterval>& list, size_t limit);
// A model coordinate from a double, truncated toward zero and held to the
// stored bound (0 for a value that is not finite).
int32_t zm_statistics_coordinate(double v);
// The first series of the data figure with the series' GUID, or none.
ZpStatisticsData* zm_series_with_id(const ZmStatisticsData& data, const ZpStatisticsData& s);
// A copy of a series (its name and value texts) appended to a data figure;
// the copy.
ZpStatisticsData* zm_copy_series_into(ZmStatisticsData& data, const ZpStatisticsData& s);
// A new statistic label showing the value at the origin, or none when the
// factory cannot make one.
ZmStatisticsNumericString* zm_create_value_string(const ZpObservedValue& v);
