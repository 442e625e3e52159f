#include "editors/control/formula_control_document.h"

#include <cmath>
#include <filesystem>

#include "editors/control/formula_mathml_object.h"
#include "editors/control/formula_picture.h"
#include "editors/figure/figure_database.h"
#include "editors/formula/formula_attribute.h"
#include "editors/formula/input/settings_folder.h"
#include "editors/tools/core/controller_manager.h"

namespace {

ZmObjectDatabase* database() { return ZmModelManager::GetObjectDatabase(); }

int tenths_of(double points) {
    double t = points * 10.0;
    if (!std::isfinite(t)) return 0;
    return int(std::clamp(t, -1e9, 1e9));
}

}  // namespace

ZmControlDocument::ZmControlDocument() {
    ZmNumericString::construct_font_size = zs_profile_font_size();
    database()->AddReceiver(this);
    ZcControllerManager::GetInstance()->SetDrawing(&content_.root);
}

ZmControlDocument::~ZmControlDocument() {
    // The tools forget the formula before it goes.
    if (ZpSingleton<ZcControllerManager>::Exists()) {
        ZcControllerManager* tools = ZcControllerManager::GetInstance();
        tools->ClearControllers();
        tools->SetDrawing(nullptr);
    }
    database()->RemoveReceiver(this);
}

void ZmControlDocument::ClearTools() {
    if (closing_) return;
    ZcControllerManager::GetInstance()->ClearControllers();
}

void ZmControlDocument::DeleteContents() {
    if (closing_) return;
    ClearTools();
    content_.root.DestroyChildren();
}

void ZmControlDocument::AfterReadOrWrite() {
    ZcControllerManager::GetInstance()->SelectFirstObject();
}

void ZmControlDocument::OnNewDocument() {
    DeleteContents();
    path_.clear();
    body_loaded_ = false;
    modified_ = false;
}

void ZmControlDocument::OnInitialUpdate() {
    if (!content_.root.Children().empty()) return;
    ZmNumericString* f = ZmNumericString::New();
    content_.root.Add(f);
    OnObjectAdded(f);
    // The new formula is the one the teacher edits.
    AfterReadOrWrite();
}

void ZmControlDocument::OnCloseDocument() {
    closing_ = true;
}

bool ZmControlDocument::OnOpenDocument(const std::filesystem::path& path, std::string& msg) {
    msg.clear();
    body_loaded_ = false;
    // Only a part file is opened: a folder or a pipe at its name is refused.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    // The tools let go of the formula before a load; a refused file keeps it.
    ClearTools();
    const bool read = zqe_open(content_, path, msg) == 0;
    if (read) {
        body_loaded_ = true;
        path_ = path;
        // The formula laid out on the view's device, then shown.
        if (ZmNumericString* f = Formula()) {
            f->UpdateLayout();
            f->Update();
        }
        modified_ = false;
    }
    AfterReadOrWrite();
    return read;
}

int ZmControlDocument::ReplaceContents(const std::vector<uint8_t>& contents, std::string& msg) {
    ClearTools();
    const int result = zqe_read_contents(content_, contents, false, msg);
    if (result == 0)
        if (ZmNumericString* f = Formula()) {
            f->UpdateLayout();
            f->Update();
        }
    AfterReadOrWrite();
    return result;
}

int ZmControlDocument::DoSave(const std::filesystem::path& path, std::string& msg) {
    if (zqe_save(content_, path, msg) != 0) return -1;
    path_ = path;
    modified_ = false;
    AfterReadOrWrite();
    return 0;
}

void ZmControlDocument::ObjectAreas(ZmObject* object) {
    if (!object || !listener_) return;
    gdi_rect previous, current;
    object->GetInvalidationRects(previous, current);
    listener_->OnAreasChanged(previous, current);
}

void ZmControlDocument::OnObjectAdded(ZmObject* object) {
    modified_ = false;
    ObjectAreas(object);
}

void ZmControlDocument::OnObjectRemoved(ZmObject* object) {
    modified_ = true;
    ObjectAreas(object);
}

void ZmControlDocument::OnObjectChanged(ZmObject* object) {
    modified_ = true;
    ObjectAreas(object);
}

int ZmControlDocument::OnImport(const std::function<std::filesystem::path(const zm_import_request&)>& choose,
                                std::string& msg) {
    msg.clear();
    std::filesystem::path chosen = choose ? choose(zm_import_request{}) : std::filesystem::path{};
    if (chosen.empty()) return 0;
    if (!OnOpenDocument(chosen, msg)) {
        // The teacher's formula is kept: a refused file replaces nothing.
        if (msg.empty()) msg = kZqeMsgWrongFormat;
        return 0;
    }
    path_.clear();
    modified_ = true;
    return 1;
}

double ZmControlDocument::GetFontSize() const {
    ZmNumericString* f = Formula();
    return f ? f->GetFontSize(false) / 10.0 : 0.0;
}

void ZmControlDocument::SetFontSize(double points, gdi_dc* device) {
    ZmNumericString* f = Formula();
    if (!f) return;
    const int tenths = tenths_of(points);
    if (tenths <= 0) return;
    f->SetFontSize(tenths);
    CECharacterAttributeManager::SetBaseFontSize(tenths);
    if (device) f->Layout(device);
    database()->NotifyChanged(f);
}

gdi_color ZmControlDocument::GetFontColor() const {
    ZmNumericString* f = Formula();
    return f ? f->Colour() : 0;
}

void ZmControlDocument::SetFontColor(gdi_color colour) {
    ZmNumericString* f = Formula();
    if (!f || !f->Question()) return;
    f->Question()->SetColour(colour);
    database()->NotifyChanged(f);
}

void ZmControlDocument::Close() {
    if (close_hook) close_hook();
}

int16_t ZmControlDocument::SetMathML(std::string_view text, gdi_color colour, double points, int16_t school_type,
                                     int16_t side_space, gdi_dc* device) {
    ZmNumericString* f = Formula();
    if (!f) return -1;
    formula_mathml_input in;
    in.text = text;
    in.colour = colour;
    in.size = tenths_of(points);
    if (in.size <= 0) return -1;
    in.school_type = school_type;
    in.side_space = side_space;
    if (formula_set_mathml(*f, in, device) != 1) return -1;
    database()->NotifyChanged(f);
    return 0;
}

int16_t ZmControlDocument::GetMathML(zm_mathml_answer& out) {
    ZmNumericString* f = Formula();
    if (!f) return -1;
    formula_mathml_output o;
    if (formula_get_mathml(*f, o) != 1) return -1;
    out.text = std::move(o.text);
    out.width = int16_t(o.size.cx);
    out.height = int16_t(o.size.cy);
    out.school_type = int16_t(o.school_type);
    out.side_space = int16_t(o.side_space);
    return 0;
}

bool ZmControlDocument::OnDraw(gdi_dc& dc, gdi_size& size) {
    gdi_rect bounds;
    bool any = false;
    for (ZmObject* o : content_.root.Children()) {
        const gdi_rect& r = o->BoundingRect();
        bounds = any ? gdi_rect{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                                std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)}
                     : r;
        any = true;
    }
    if (!any || bounds.width() <= 0 || bounds.height() <= 0) return false;
    int32_t width = bounds.right + 100, height = bounds.bottom, margin = 0;
    if (ZmNumericString* f = Formula()) {
        margin = f->GetSideMargin(&dc);
        width += 2 * margin;
    }
    dc.set_map_mode(GDI_MM_ANISOTROPIC);
    dc.set_window_org(-margin, 0);
    dc.set_window_ext(width, height);
    dc.set_viewport_ext(width, height);
    size = {width, height};
    formula_draw_document(content_, dc);
    return true;
}

void ZmControlDocument::Draw(gdi_dc* dc, int) {
    if (dc) formula_draw_document(content_, *dc);
}
