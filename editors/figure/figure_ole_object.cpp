/*
 * Keeps the frame of an embedded item: a rectangle around a centre, with the centre carried by the
 * matrix, plus its corners in device units. Nothing is drawn, and the item pointer itself is not
 * stored: a null goes into the archive in its place, and an item met on reading raises an error.
 * SetItem is where a frame becomes live, since Update does nothing until an item is held.
 */
#include "editors/figure/figure_ole_object.h"

#include "editors/figure/figure_factory.h"
#include "editors/figure/figure_services.h"

const arc_class ZmOleObject::klass{"ZmOleObject", 100, &ZmFigure::klass,
                                   []() -> arc_object* { return new ZmOleObject; }};

namespace {

// A client item read from an archive: its reading refuses the archive.
class refused_client_item : public arc_object {
  public:
    const arc_class& runtime_class() const override { return zm_client_item_class; }
    void serialize(arc_archive&) override { throw zm_ole_item_error(); }
};

}  // namespace

const arc_class zm_client_item_class{"ZmClientItem", 0, nullptr,
                                     []() -> arc_object* { return new refused_client_item; }};

ZmOleObject::ZmOleObject() {
    type_id_ = kTypeId;
    // A black, not a transparent, fill: the whole rectangle counts as hit.
    fill_colour_ = 0;
}

void ZmOleObject::SetRect(const gdi_rect& rect) {
    // Summed in 64 bits; the halving truncates, so edges 0 and 5 give centre 2 and local edges -2
    // and 3, still 5 apart.
    centre_ = {int32_t((int64_t(rect.left) + rect.right) / 2), int32_t((int64_t(rect.top) + rect.bottom) / 2)};
    matrix_ = ZpMath::TranslationMatrix(centre_.x, centre_.y);
    local_ = zm_normalized(
        {rect.left - centre_.x, rect.top - centre_.y, rect.right - centre_.x, rect.bottom - centre_.y});
}

void ZmOleObject::SetItem(const gdi_rect& rect, void* item) {
    SetRect(rect);
    item_ = item;
    zm_view_services& view = zm_view();
    gdi_dc& dc = view.device();
    // The device belongs to the view, so its state is saved before prepare_dc and put back once
    // the corners are converted.
    int level = dc.save_dc();
    view.prepare_dc(dc);
    gdi_point corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    dc.lp_to_dp(corners);
    dc.restore_dc(level);
    device_ = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    Update();
}

void ZmOleObject::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    zm_coordinates(ar, &local_.left, 4);
    zm_coordinates(ar, &centre_.x, 2);
    if (ar.is_storing()) {
        ar.put_object(nullptr);
        return;
    }
    // Reading a client item raises zm_ole_item_error before it returns.
    ar.get_object(&zm_client_item_class);
}

void ZmOleObject::Render(int, int32_t, int32_t, int32_t, int32_t, float, float, int32_t, int32_t, float, gdi_dc*) {
    // Nothing without a client item, and this build holds none.
}

void ZmOleObject::Update() {
    if (!item_) return;
    ZmFigure::Update();
}

ZmFigure* ZmOleObject::Clone(ZmObject* source) {
    if (!source) return nullptr;
    auto* f = dynamic_cast<ZmOleObject*>(zm_factory().CreateFigure(source->GetTypeId()));
    // The rectangle is this object's own, the source giving only the type id; with no item,
    // SetItem's final Update returns at once.
    if (f) f->SetItem(local_, nullptr);
    return f;
}
