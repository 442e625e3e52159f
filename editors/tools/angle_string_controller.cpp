/*
 * Names a polygon's corners from a string: a click clones the template text figure for successive
 * vertices, gives each clone the next character and moves it beside its vertex. Activate creates
 * and selects the template, OnClick copies it, and Deactivate lets it go. The clicked polygon is
 * remembered in a member because LabelPosition reads its vertices from there, so it has to be set
 * before any label is placed.
 */
#include "editors/tools/angle_string_controller.h"

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_factory.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/shapes/shapes_string.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/window_port.h"
#include "editors/tools/draw_tool_support.h"
#include "editors/tools/vertex_names.h"

namespace {

// The gap between the two ranges holds the half-width katakana (0xA1 to 0xDF), which are whole
// characters in one byte.
bool sjis_lead(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace

ZcDrawAngleStringController::~ZcDrawAngleStringController() {
    Release();
}

void ZcDrawAngleStringController::Release() {
    // The destructor comes through here too, when the manager may no longer exist; then only the
    // pointer is cleared. A second call finds null and does nothing.
    if (template_ && ZpSingleton<ZmModelManager>::Exists())
        ZmModelManager::GetInstance()->GetFactory()->ReleaseObject(template_);
    template_ = nullptr;
}

void ZcDrawAngleStringController::Activate() {
    ZcGeneralController::Activate();
    Guide(kCommand, kGuidance, 1);
    Register();
    Release();
    template_ = static_cast<ZmString*>(ZmModelManager::GetInstance()->GetFactory()->CreateFigure(ZmString::kTypeId));
    ZcControllerManager::GetInstance()->GetSelection()->SelectOnly(template_);
}

void ZcDrawAngleStringController::Deactivate() {
    Unregister();
    // The selection holds the template, so it is emptied before Release gives that figure back.
    ZcControllerManager::GetInstance()->GetSelection()->Clear();
    Release();
    polygon_ = nullptr;
}

int ZcDrawAngleStringController::OnCommand(uint32_t id) {
    return zc_own_command(this, kCommand, id);
}

int ZcDrawAngleStringController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return zc_own_update(this, kCommand, id, ui);
}

bool ZcDrawAngleStringController::GetTextRecord(zc_text_record& out) {
    return RecordOf(template_, out);
}

void ZcDrawAngleStringController::Highlight(ZmObject* figure, gdi_point point, gdi_dc* dc) {
    ZcGeneralController::Highlight(dynamic_cast<ZmPolygon*>(figure) ? figure : nullptr, point, dc);
}

void ZcDrawAngleStringController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    auto* polygon = dynamic_cast<ZmPolygon*>(db->FindFigureAt(x, y));
    if (!polygon) {
        zv_show_message(kZcMsgSelectPolygon);
        return;
    }
    polygon_ = polygon;
    std::vector<gdi_point> vertices;
    polygon->GetWorldVertices(vertices);
    if (vertices.empty() || !template_) return;
    ZmObjectFactory* factory = ZmModelManager::GetInstance()->GetFactory();
    bool recorded = false;
    size_t j = 0;
    // Whichever runs out first ends the loop: "ABC" on a square leaves the fourth vertex bare, and
    // "ABCDE" leaves E unused.
    for (size_t i = 0; i < vertices.size() && j < text_.size(); ++i) {
        size_t take = 1;
        // A lead byte at the very end is taken alone. The bytes 0x82 0x60 0x42 give one two-byte
        // name, then "B".
        if (sjis_lead(uint8_t(text_[j])) && j + 1 < text_.size()) take = 2;
        const std::string name = text_.substr(j, take);
        j += take;
        auto* label = static_cast<ZmString*>(factory->CloneObject(template_));
        if (!label) break;
        // The text goes in first, because LabelPosition measures the label's box.
        label->SetTextAndUpdate(name);
        const gdi_point d = LabelPosition(int(i), label);
        label->Move(d.x, d.y);
        // The click's labels go in as one undo step: a many-sided polygon
        // would otherwise push the whole history out.
        if (!recorded) recorded = db->SaveUndoSnapshot();
        db->AddObject(label, 0);
    }
    zc_window().invalidate_view();
}

gdi_point ZcDrawAngleStringController::LabelPosition(int i, ZmString* label) {
    std::vector<gdi_point> w;
    if (polygon_) polygon_->GetOrientedVertices(w);
    if (i < 0 || size_t(i) >= w.size() || !label) return {};
    const gdi_rect r = label->BoundingRect();
    const int32_t wd = r.right - r.left, h = r.bottom - r.top;
    // The result is an offset, not a position. With the spot at (5000, 800) and a box from (20,
    // 10) to (420, 310), it is (4780, 640), which centres the box on the spot.
    const gdi_point spot = zc_vertex_name_spot(w, size_t(i), h);
    // Measured from the box's own corner, so a label whose box does not
    // start at the origin (a text's box has a margin) lands alike.
    return {spot.x + wd / -2 - r.left, spot.y + h / -2 - r.top};
}
