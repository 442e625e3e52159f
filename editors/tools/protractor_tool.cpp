#include "editors/tools/protractor_tool.h"

#include <cmath>
#include <cstdio>

#include "editors/figure/shapes/shapes_line.h"
#include "editors/tools/core/controller_table.h"
#include "editors/tools/core/window_port.h"
#include "platform/text/encoding.h"

int zc_protractor_degrees(double a1, double a2, bool shift) {
    int g = int(std::trunc(a1 > a2 ? 360.0 - a1 + a2 : a2 - a1));
    if (g == 360) g = 359;
    if (shift)
        for (int m = 45; m <= 315; m += 45)
            if (g >= m - 1 && g <= m + 1) return m;
    return g;
}

int zc_protractor_angle(gdi_point s0, gdi_point e0, gdi_point s, gdi_point e, bool shift) {
    return zc_protractor_degrees(ZpMath::AngleDegrees(s0.x, s0.y, e0.x, e0.y), ZpMath::AngleDegrees(s.x, s.y, e.x, e.y),
                                 shift);
}

std::string zc_protractor_label(int degrees) {
    char text[32];
    std::snprintf(text, sizeof text, "%3d", degrees);
    // The degree sign is the half-width semi-voiced mark, byte 0xDF of
    // code page 932.
    return std::string(text) + "ﾟ";
}

ZcDrawProtractorController::ZcDrawProtractorController() : zc_figure_tool(32858, 32943, 3, ZmLine::kTypeId) {}

void ZcDrawProtractorController::Activate() {
    zc_figure_tool::Activate();
    arm_drawn_ = false;
}

void ZcDrawProtractorController::DrawFeedback(gdi_dc* dc) {
    if (!dc || !(dragging_ || arm_drawn_) || zc_is_zero(s_)) return;
    dc->move_to(s_.x, s_.y);
    dc->line_to(e_.x, e_.y);
}

void ZcDrawProtractorController::Reset() {
    EndProgress();
    Xor(nullptr);
    // The label is not XOR: the repaint of its part of the view removes it.
    if (!(label_box_.left == label_box_.right && label_box_.top == label_box_.bottom)) zc_window().invalidate_view();
    s_ = e_ = s0_ = e0_ = {};
    arm_drawn_ = false;
    dragging_ = false;
    Guidance();
}

void ZcDrawProtractorController::OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    Reset();
    s_ = e_ = {x, y};
    dragging_ = true;
    Xor(dc);
    SetStep(2);
}

void ZcDrawProtractorController::OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (!dragging_ || zc_is_zero(s_)) return;
    Xor(dc);
    AutoScroll({x, y}, dc);
    e_ = zc_snap8(s_, {x, y}, flags);
    Xor(dc);
}

void ZcDrawProtractorController::OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (!dragging_ || zc_is_zero(s_)) return;
    SetStep(3);
    Xor(dc);
    dragging_ = false;
    e_ = zc_snap8(s_, {x, y}, flags);
    CommitSegment();
    s0_ = s_;
    e0_ = e_;
    label_box_ = {s_.x, s_.y + 200, s_.x + 1000, s_.y + 800};
    arm_drawn_ = true;
    Xor(dc);
    BeginProgress();
}

void ZcDrawProtractorController::OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (!arm_drawn_) return;
    // The band stands again after every repaint, so it is always erased
    // before it moves.
    Xor(dc);
    e_ = zc_snap8(s_, {x, y}, flags);
    Xor(dc);
    DrawAngleLabel(dc, flags);
}

void ZcDrawProtractorController::OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (!arm_drawn_) return;
    Xor(dc);
    e_ = zc_snap8(s_, {x, y}, flags);
    CommitSegment();
    Xor(dc);
}

void ZcDrawProtractorController::CommitSegment() {
    Pending<ZmLine>()->SetLine(s_.x, s_.y, e_.x, e_.y);
    CommitPending();
}

void ZcDrawProtractorController::DrawAngleLabel(gdi_dc* dc, uint32_t flags) {
    label_ = zc_protractor_label(zc_protractor_angle(s0_, e0_, s_, e_, (flags & ZV_MK_SHIFT) != 0));
    if (!dc) return;
    const std::u16string text = utf8_to_ucs2(label_).value_or(u"");
    // The box is measured in the device's own font, then the label font
    // draws into it.
    const gdi_size size = dc->text_extent(text);
    label_box_.right = label_box_.left + size.cx;
    label_box_.bottom = label_box_.top + size.cy;
    gdi_font font;
    font.face = "ＭＳ ゴシック";
    font.height = kLabelFontHeight;
    font.charset = GDI_SHIFTJIS_CHARSET;
    const gdi_font previous = dc->select_font(font);
    dc->ext_text_out(label_box_.left, label_box_.top, GDI_ETO_OPAQUE, &label_box_, text);
    dc->select_font(previous);
}

void zc_register_protractor_tool(ZcControllerTable& table) {
    table.RegisterTool(ZcDrawProtractorController::kCode,
                       [](int) -> ZcController* { return new ZcDrawProtractorController; });
}
