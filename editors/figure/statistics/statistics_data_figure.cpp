/*
 * Holds the data series that charts draw and keeps the links between a data figure and its charts
 * consistent. The series are owned here and freed here, while the charts are only pointed to.
 * Charts register themselves through AddGraph, both when set up and when read from an archive, and
 * the destructor tells those still listed to forget the figure. After a series is deleted,
 * RefreshGraphs must run so that the charts drop its address. Loading fills the series and the
 * GUID, and AfterLoad then marks the figure as part of a drawing.
 */
#include "editors/figure/statistics/statistics_data_figure.h"

#include <algorithm>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_services.h"
#include "editors/figure/shapes/shapes_common.h"
#include "editors/figure/statistics/statistics_graph.h"
#include "editors/formula/formula_device.h"

const arc_class ZmStatisticsData::klass{"ZmStatisticsData", 100, &ZmFigure::klass,
                                        []() -> arc_object* { return new ZmStatisticsData; }};

namespace {

template <class T>
void remove_first(std::vector<T*>& list, T* item) {
    // An item that is not in the list changes nothing, so a chart may be unbound twice.
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

template <class T>
void add_once(std::vector<T*>& list, T* item) {
    // Null and repeated items are skipped; a chart listed twice would be rebuilt twice by
    // RefreshGraphs.
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// 32 device pixels of the view's device in model units (0.01 mm), rounded.
int32_t icon_extent(double dpi) {
    // The negated test also catches NaN, which a plain dpi <= 0 would let through.
    if (!(dpi > 0)) dpi = 96;
    // At 96 dpi this is 32 * 2540 / 96 = 846.67, which rounds to 847 units.
    return int32_t(32.0 * 2540.0 / dpi + 0.5);
}

}  // namespace

ZmStatisticsData::ZmStatisticsData() {
    type_id_ = kTypeId;
}

ZmStatisticsData::~ZmStatisticsData() {
    // The charts are told before the series are freed, since they hold pointers to them.
    // ForgetData does not call back into RemoveGraph, so the list stays unchanged during the walk.
    for (ZmStatisticsGraph* g : graphs_)
        if (g) g->ForgetData(this);
    DeleteSeries();
}

void ZmStatisticsData::DeleteSeries() {
    for (ZpStatisticsData* s : series)
        delete s;
    series.clear();
}

void ZmStatisticsData::InitializeAt(int32_t x, int32_t y) {
    id_ = zp_guid::New();
    DeleteSeries();
    graphs_.clear();
    selected_graphs_.clear();
    int32_t cx = icon_extent(zm_view().device().caps().dpi_x);
    int32_t cy = icon_extent(zm_view().device().caps().dpi_y);
    icon_rect_ = {x, y, x + cx, y + cy};
    // The centre is worked out in 64 bits because doubling x could overflow. With x = 500 and cx =
    // 847 it is 1847 / 2 = 923.
    int32_t mx = int32_t((2 * int64_t(x) + cx) / 2), my = int32_t((2 * int64_t(y) + cy) / 2);
    matrix_ = ZpMath::Multiply(ZpMatrix{}, ZpMath::TranslationMatrix(mx, my));
    // The matrix now carries the position, so the rectangle becomes relative to the centre:
    // 500..1347 turns into -423..424.
    icon_rect_ = {icon_rect_.left - mx, icon_rect_.top - my, icon_rect_.right - mx, icon_rect_.bottom - my};
    Update();
}

void ZmStatisticsData::AddGraph(ZmStatisticsGraph* g) {
    add_once(graphs_, g);
}

void ZmStatisticsData::RemoveGraph(ZmStatisticsGraph* g) {
    remove_first(graphs_, g);
    // The chart leaves the selected list too, otherwise IconId would go on showing the selected
    // icon for a chart that is no longer bound.
    remove_first(selected_graphs_, g);
}

void ZmStatisticsData::AddSelectedGraph(ZmStatisticsGraph* g) {
    add_once(selected_graphs_, g);
}

void ZmStatisticsData::RemoveSelectedGraph(ZmStatisticsGraph* g) {
    remove_first(selected_graphs_, g);
}

// Compares addresses and never reads through s, so it also works for a pointer to a series that
// has been deleted.
bool ZmStatisticsData::HasSeries(const ZpStatisticsData* s) const {
    return s && std::find(series.begin(), series.end(), s) != series.end();
}

ZpStatisticsData* ZmStatisticsData::AddSeries(std::unique_ptr<ZpStatisticsData> s) {
    // Ownership passes to the list; the returned pointer is only for the caller's use and must not
    // be deleted by it.
    series.push_back(s.release());
    return series.back();
}

void ZmStatisticsData::RefreshGraphs() {
    // A chart's refresh may not change the list, but a copy keeps the walk
    // safe whatever it does.
    std::vector<ZmStatisticsGraph*> list = graphs_;
    for (ZmStatisticsGraph* g : list) {
        // Vanished series go first, so that Update does not work with freed ones.
        g->RefreshDataSeries();
        g->Update();
    }
}

void ZmStatisticsData::DeleteSeriesAt(int index) {
    if (index < 0 || size_t(index) >= series.size()) return;
    // Charts showing this series keep its address until RefreshGraphs makes them drop it.
    delete series[size_t(index)];
    series.erase(series.begin() + index);
}

ZpObservedValue ZmStatisticsData::GetMaximum() const {
    ZpObservedValue best;
    for (const ZpStatisticsData* s : series) {
        if (!s || s->GetCount() == 0) continue;
        ZpObservedValue m = s->GetMaximum();
        if (!m.HasValue()) continue;
        // The comparison is strict, so the first of equal maxima is kept. Series with maxima 166,
        // 162 and 164 give 166.
        if (!best.HasValue() || m.GetValue() > best.GetValue()) best = m;
    }
    return best;
}

ZmObject* ZmStatisticsData::FindTopLevelObject(ZmObject* object) {
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    if (!db || !object) return object;
    std::vector<ZmObject*> top;
    db->GetObjects(top);
    // Only groups directly on the top level are candidates. Without a database the object itself
    // is returned.
    for (ZmObject* o : top)
        if (auto* g = dynamic_cast<ZmGroup*>(o); g && g->Contains(object)) return g;
    return object;
}

int ZmStatisticsData::RenewIdentity() {
    id_ = zp_guid::New();
    return 1;
}

int ZmStatisticsData::CollectReferenced(std::vector<ZmObject*>& list) {
    // Walks a copy, because the nested calls run code of other objects while the loop is under
    // way.
    for (ZmStatisticsGraph* g : std::vector<ZmStatisticsGraph*>(graphs_)) {
        ZmObject* top = FindTopLevelObject(g);
        if (std::find(list.begin(), list.end(), top) != list.end()) continue;
        // The object is entered before its own references are followed, so objects that refer to
        // each other end the recursion. A group with two of the charts is entered once.
        list.push_back(top);
        top->CollectReferenced(list);
    }
    return 1;
}

void ZmStatisticsData::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx,
                              float sy, int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    zm_render_args a{dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees};
    gdi_point p = zm_map(*this, {icon_rect_.left, icon_rect_.top}, a);
    gdi_point q = zm_map(*this, {icon_rect_.right, icon_rect_.bottom}, a);
    switch (mode) {
        case kZmRenderScreen:
            // Screen mode can also be used with a printing device, where the icon must not appear.
            if (!formula_dc_is_printing(dc)) DrawIcon(dc, p);
            return;
        case kZmRenderMove:
        case kZmRenderScale:
        case kZmRenderRotate:
        case kZmRenderRegion:
        case kZmRenderBounds:
            dc->rectangle(p.x, p.y, q.x, q.y);
            return;
        case kZmRenderHitMask: {
            gdi_brush old = dc->select_brush(zm_solid_brush(gdi_rgb(255, 255, 255)));
            dc->rectangle(p.x, p.y, q.x, q.y);
            // The caller's brush goes back, as the device context is used further after this call.
            dc->select_brush(old);
            return;
        }
        default: return;  // pictures and previews leave the data out
    }
}

void ZmStatisticsData::DrawIcon(gdi_dc* dc, gdi_point top_left) {
    gdi_bitmap image = zm_statistics_icon(IconId());
    if (image.width == 0) return;
    // The mask: black where the picture is, white where it is transparent;
    // the picture itself black where transparent. AND, then OR.
    gdi_bitmap mask(image.width, image.height, 0xFF000000u);
    // A zero alpha byte marks a transparent pixel. There the white mask keeps the background under
    // AND and the black picture adds nothing under OR; elsewhere the mask clears the background
    // first.
    for (size_t i = 0; i < image.pixels.size(); ++i)
        if ((image.pixels[i] >> 24) == 0) {
            mask.pixels[i] = 0xFFFFFFFFu;
            image.pixels[i] = 0xFF000000u;
        }
    // The size comes from the unscaled rectangle and only the corner is mapped, so the icon does
    // not grow with the scale factors.
    int32_t w = icon_rect_.right - icon_rect_.left, h = icon_rect_.bottom - icon_rect_.top;
    dc->stretch_blt(top_left.x, top_left.y, w, h, mask, 0, 0, mask.width, mask.height, GDI_SRCAND);
    dc->stretch_blt(top_left.x, top_left.y, w, h, image, 0, 0, image.width, image.height, GDI_SRCPAINT);
}

void ZmStatisticsData::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    int32_t r[4] = {icon_rect_.left, icon_rect_.top, icon_rect_.right, icon_rect_.bottom};
    if (ar.is_loading() && ar.bytes_left() < sizeof r) ar.fail(arc_fault::end_of_file, "Short icon rectangle");
    ar.i32_block(r, 4);
    if (ar.is_storing()) {
        ar.put_count(uint32_t(series.size()));
        for (ZpStatisticsData* s : series)
            ar.put_object(s);
    } else {
        icon_rect_ = {r[0], r[1], r[2], r[3]};
        for (int32_t v : r)
            if (v < -kZmMaxStoredCoordinate || v > kZmMaxStoredCoordinate)
                ar.fail(arc_fault::bad_data, "Icon rectangle out of range");
        series.clear();
        uint32_t n = ar.get_count(2);
        for (uint32_t i = 0; i < n; ++i)
            if (auto* s = ar.get<ZpStatisticsData>(ZpStatisticsData::klass)) {
                series.push_back(s);
                s->SetHolder(this);
            }
    }
    // The charts are not stored here; each one adds itself again when it is read.
    id_.Serialize(ar);
}

bool ZmStatisticsData::AfterLoad(const zm_store_context& ctx) {
    // From here IsCarried is false whatever carried_ says, so it does not matter whether a chart's
    // after-load step runs before or after this one.
    in_tree_ = true;
    return ZmFigure::AfterLoad(ctx);
}

// Gives the series up without deleting them: with the list empty, the destructor has nothing left
// to free. The charts are told, because their series pointers are no longer backed by this figure.
void ZmStatisticsData::release_owned() {
    for (ZpStatisticsData* s : series)
        if (s) s->SetHolder(nullptr);
    series.clear();
    for (ZmStatisticsGraph* g : graphs_)
        if (g) g->ForgetData(this);
    graphs_.clear();
    selected_graphs_.clear();
}

void ZmStatisticsData::owned_objects(std::vector<arc_object*>& out) const {
    out.insert(out.end(), series.begin(), series.end());
}

ZmFigure* ZmStatisticsData::Clone(ZmObject*) {
    return dynamic_cast<ZmFigure*>(zm_factory().CloneObject(this));
}
