// The statistics data figure (type id 34): the owner of the data series the
// statistics charts draw, and the list of the charts bound to it. On the
// sheet it is only a small icon drawn on the screen; printing, pictures and
// previews leave it out. Each data figure carries a GUID, by which a chart
// pasted on its own finds it again; a pasted data figure takes a new one.
// Deleting a data figure takes its charts along (CollectReferenced).
//
// Stored after the figure part: the icon rectangle (16 bytes), the series
// as an object list, then the GUID (32, 16, 16 bits and 8 bytes).
//
// A chart copied without its data figure carries a copy of it in the same
// archive; such a copy is no child of the read drawing, so it stays with the
// chart (adopted) until the paste relinks the chart.
#pragma once

#include <vector>

#include "editors/figure/figure_base.h"
#include "editors/figure/figure_statistics_data.h"

class ZmStatisticsGraph;

class ZmStatisticsData : public ZmFigure {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 34;
    // The icons: a bound chart selected in the data dialog, or none.
    static constexpr int kIconSelected = 598;
    static constexpr int kIconPlain = 599;
    ZmStatisticsData();
    ~ZmStatisticsData() override;

    // A new identity, no series or charts, the 32 x 32 pixel icon at (x, y).
    void InitializeAt(int32_t x, int32_t y);
    void AddGraph(ZmStatisticsGraph* g);
    void RemoveGraph(ZmStatisticsGraph* g);
    void AddSelectedGraph(ZmStatisticsGraph* g);
    void RemoveSelectedGraph(ZmStatisticsGraph* g);
    bool HasSeries(const ZpStatisticsData* s) const;
    // Every bound chart drops vanished series, rebuilds and redraws.
    void RefreshGraphs();
    // Deletes the series at the index; nothing for one outside the list.
    void DeleteSeriesAt(int index);
    // The largest of the series' maxima; empty without any value.
    ZpObservedValue GetMaximum() const;
    // The top-level group that holds the object, else the object.
    static ZmObject* FindTopLevelObject(ZmObject* object);
    // The icon the screen shows now.
    int IconId() const { return selected_graphs_.empty() ? kIconPlain : kIconSelected; }

    const zp_guid& Id() const { return id_; }
    void SetId(const zp_guid& id) { id_ = id; }
    gdi_rect IconRect() const { return icon_rect_; }
    // The series, in order; owned.
    std::vector<ZpStatisticsData*> series;
    const std::vector<ZmStatisticsGraph*>& Graphs() const { return graphs_; }
    // Appends a series (taken over).
    ZpStatisticsData* AddSeries(std::unique_ptr<ZpStatisticsData> s);

    // ---- the carried copy of a chart's archive ----
    // The chart that read this figure holds it until it is relinked.
    void SetCarried(bool on) { carried_ = on; }
    bool IsCarried() const { return carried_ && !in_tree_; }
    bool adopted() const override { return IsCarried(); }

    // ---- ZmObject and ZmFigure ----
    void Serialize(arc_archive& ar) override;
    int CanScale() override { return 0; }
    void Scale(int32_t cx, int32_t cy, float sx, float sy) override { MoveByScaledCorner(cx, cy, sx, sy); }
    int CanRotate() override { return 0; }
    void Rotate(int32_t, int32_t, float) override {}
    int RenewIdentity() override;
    int IsPrinted() override { return 0; }
    int CollectReferenced(std::vector<ZmObject*>& list) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    ZmFigure* Clone(ZmObject* source) override;
    bool AfterLoad(const zm_store_context& ctx) override;
    void release_owned() override;
    void owned_objects(std::vector<arc_object*>& out) const override;

  private:
    void DrawIcon(gdi_dc* dc, gdi_point top_left);
    void DeleteSeries();
    zp_guid id_;
    std::vector<ZmStatisticsGraph*> graphs_;
    gdi_rect icon_rect_{};
    std::vector<ZmStatisticsGraph*> selected_graphs_;
    bool carried_ = false;
    bool in_tree_ = false;
};

// The 32 x 32 pictures of the data icon (0xFFRRGGBB, 0 for a transparent
// pixel): 598 opaque to its edge, 599 with a transparent one-pixel margin;
// an empty bitmap for any other id.
gdi_bitmap zm_statistics_icon(int id);
