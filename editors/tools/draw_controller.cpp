#include "editors/tools/draw_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editors/figure/figure_database.h"
#include "editors/figureui/view_manager.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_strings.h"
#include "editors/tools/draw_tool_support.h"
#include "editors/tools/tool_steps.h"
#include "platform/text/encoding.h"

namespace {

constexpr gdi_color kFeedbackGrey = 0x808080;
constexpr const char* kHintPrefix = "\r\n\r\n【ヒント】\r\n";

}  // namespace

// ---- the step guidance ----

namespace {
const zv_string_entry* guidance_table = nullptr;
int guidance_size = 0;
}  // namespace

void zc_set_guidance_strings(const zv_string_entry* table, int size) {
    guidance_table = table;
    guidance_size = table ? size : 0;
}

std::string_view zc_guidance_string(int id) {
    const zv_string_entry* end = guidance_table + guidance_size;
    const zv_string_entry* at =
        std::lower_bound(guidance_table, end, id, [](const zv_string_entry& e, int v) { return e.id < v; });
    if (guidance_table && at != end && at->id == id) return at->text;
    return zv_string(id);
}

void ZcDrawGuidanceAttribute::SetStep(int step) {
    step_ = step;
    // The next figure begun: the choices are for it alone.
    if (step > 1 && ZpSingleton<ZcControllerManager>::Exists())
        ZcControllerManager::GetInstance()->GetSelection()->ForgetJustDrawn();
    if (owner && ZpSingleton<ZcControllerManager>::Exists())
        ZcControllerManager::GetInstance()->NotifyGuidanceChanged(owner);
}

void ZcDrawGuidanceAttribute::SetInProgress(int on) {
    if (in_progress_ == on) return;
    in_progress_ = on;
    if (on && ZpSingleton<ZcControllerManager>::Exists())
        ZcControllerManager::GetInstance()->GetSelection()->ForgetJustDrawn();
    if (owner && ZpSingleton<ZcControllerManager>::Exists())
        ZcControllerManager::GetInstance()->NotifyGuidanceChanged(owner);
}

void ZcDrawGuidanceAttribute::Parse() {
    steps_.clear();
    hint_.clear();
    std::string text(zc_guidance_string(guidance_id));
    if (size_t cut = text.find("\t\t"); cut != std::string::npos) {
        std::string hint = text.substr(cut + 2);
        size_t first = hint.find_first_not_of("\r\n");
        hint_ = kHintPrefix + (first == std::string::npos ? std::string() : hint.substr(first));
        text.resize(cut);
    }
    text += '\t';
    for (size_t at = 0, tab; (tab = text.find('\t', at)) != std::string::npos; at = tab + 1)
        steps_.push_back(text.substr(at, tab - at));
    parsed_ = true;
}

std::string ZcDrawGuidanceAttribute::GetStepText(int index) {
    if (!parsed_) Parse();
    const int n = index == -1 ? step_ : index + 1;
    std::string out;
    if (n >= 1 && n <= int(steps_.size())) out = steps_[size_t(n - 1)] + hint_;
    // A tool whose declared steps differ from its instructions is a
    // programming fault; the text says so to the developer.
    if (declared_steps != int(steps_.size())) {
        char head[400];
        std::snprintf(head, sizeof head,
                      "★★★デバッグコード★★★\r\n  コントローラ部とガイダンス部のMAXステップ数が一致していません\r\n"
                      "    コントローラ部 = %d\r\n    ガイダンス部   = %d\r\n★★★デバッグコード★★★\r\n\r\n",
                      declared_steps, int(steps_.size()));
        out = head + out;
    }
    return out;
}

std::string ZcDrawGuidanceAttribute::GetToolName() const {
    std::string_view tip = zv_string(tool_name_id);
    size_t nl = tip.find('\n');
    return nl == std::string_view::npos ? std::string() : std::string(tip.substr(nl + 1));
}

// ---- the drawing tool ----

ZcDrawController::ZcDrawController()
    : fix_start_(zc_draw_defaults::fix_start), fix_length_(zc_draw_defaults::fix_length) {
    owner = this;
}

void ZcDrawController::Activate() {
    ZcGeneralController::Activate();
    SetStep(1);
    declared_steps = 1;
    zc_add_receivers(this, this, this, registered_);
}

void ZcDrawController::Deactivate() {
    DrawFeedbackXor(nullptr);
    zc_remove_receivers(this, this, this, registered_);
    zc_select_last_drawn();
}

int ZcDrawController::CanUndo() {
    return zc_can_undo_in_tool();
}

int ZcDrawController::Undo() {
    return zc_undo_in_tool();
}

void ZcDrawController::OnDrawForeground(gdi_dc* dc) {
    // The view was painted: the feedback stands again over it.
    if (dc) {
        zc_xor_feedback pen(*dc);
        DrawFeedback(dc);
    }
}

void ZcDrawController::OnSetCursor(gdi_point*, gdi_dc*) {
    ZvViewManager::GetInstance()->SetCursor(zv_cursor::cross);
}

void ZcDrawController::OnCancelDrawing() {
    Reset();
    ZcControllerManager::GetInstance()->SetNeutral();
}

void ZcDrawController::DrawFeedbackXor(gdi_dc* dc) {
    std::unique_ptr<gdi_dc> client;
    if (!dc) {
        ZvViewWindow* view = ZvViewManager::GetInstance()->GetActiveView();
        if (!view) return;
        client = view->ClientDC();
        dc = client.get();
        if (!dc) return;
    }
    zc_xor_feedback pen(*dc);
    DrawFeedback(dc);
}

zc_xor_feedback::zc_xor_feedback(gdi_dc& dc) : dc_(dc) {
    gdi_pen dotted;
    dotted.style = GDI_PS_DOT;
    dotted.width = 0;
    dotted.color = kFeedbackGrey;
    gdi_brush none;
    none.style = GDI_BS_NULL;
    pen_ = dc_.select_pen(dotted);
    brush_ = dc_.select_brush(none);
    rop_ = dc_.set_rop2(GDI_R2_XORPEN);
    bk_ = dc_.set_bk_mode(GDI_TRANSPARENT);
}

zc_xor_feedback::~zc_xor_feedback() {
    dc_.set_bk_mode(bk_);
    dc_.set_rop2(rop_);
    dc_.select_brush(brush_);
    dc_.select_pen(pen_);
}

// ---- captions ----

std::string zc_length_caption(gdi_point a, gdi_point b) {
    const double cm = ZpMath::Distance(a.x, a.y, b.x, b.y) / 1000.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.1fcm", cm);
    return text;
}

void DrawLengthCaption(gdi_dc* dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    DrawXorText(dc, zc_length_caption({x1, y1}, {x2, y2}), int32_t((int64_t(x1) + x2) / 2),
                int32_t((int64_t(y1) + y2) / 2));
}

void DrawXorText(gdi_dc* dc, const std::string& text, int32_t x, int32_t y) {
    if (!dc || text.empty()) return;
    gdi_point at{x, y};
    dc->lp_to_dp(std::span<gdi_point>(&at, 1));
    const int saved = dc->save_dc();
    // Device units as they stand: the text mapping keeps the origins, and
    // a scrolled view's origin would move the caption a second time.
    dc->set_map_mode(GDI_MM_TEXT);
    dc->set_window_org(0, 0);
    dc->set_viewport_org(0, 0);
    gdi_font font;
    font.face = "ＭＳ Ｐ明朝";
    font.height = -16;
    font.weight = 400;
    font.charset = GDI_SHIFTJIS_CHARSET;
    const std::u16string wide = utf8_to_ucs2(text).value_or(u"");
    dc->select_font(font);
    const gdi_size size = dc->text_extent(wide);
    if (size.cx > 0 && size.cy > 0) {
        // Yellow on black, inverted onto the device: twice restores it.
        gdi_bitmap image(size.cx, size.cy, 0xFF000000u);
        if (std::unique_ptr<gdi_dc> memory = dc->create_compatible_dc(image)) {
            memory->select_font(font);
            memory->set_text_color(0x00FFFF);
            memory->set_bk_mode(GDI_TRANSPARENT);
            memory->text_out(0, 0, wide);
        }
        dc->bit_blt(at.x, at.y, size.cx, size.cy, image, 0, 0, GDI_SRCINVERT);
    }
    dc->restore_dc(saved);
}
