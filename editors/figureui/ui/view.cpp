#include "editors/figureui/ui/view.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

#include "main/app/ui/common/qt_keys.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/text/encoding.h"

ZvView::ZvView(ZvViewManager& manager, ZvViewModel* model, QWidget* parent)
    : ZvScaleView(parent), manager_(manager), model_(model) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setMouseTracking(true);
    SetScaledScrollSizes(GDI_MM_HIMETRIC, kPageWidth, kPageHeight);
    SetViewScale(kZvControlZoom);
    manager_.SetActiveView(this);
}

ZvView::~ZvView() {
    if (manager_.GetActiveView() == this) manager_.SetActiveView(nullptr);
}

void ZvView::SetModel(ZvViewModel* model) {
    model_ = model;
    viewport()->update();
}

gdi_point ZvView::ToLogical(QPoint device) const {
    const zv_scale_sizes& z = Sizes();
    auto to = [](int64_t d, int32_t logical, int32_t total) {
        return int32_t(std::llround(double(d) * logical / std::max(1, total)));
    };
    return {to(int64_t(device.x()) + horizontalScrollBar()->value(), z.logical_total.cx, z.total.cx),
            to(int64_t(device.y()) + verticalScrollBar()->value(), z.logical_total.cy, z.total.cy)};
}

gdi_point ZvView::Translate(QPoint device) const {
    return zv_clamp_to_page(ToLogical(device), kPageWidth, kPageHeight, manager_.IsControl());
}

uint32_t ZvView::FlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) const {
    uint32_t f = 0;
    if (buttons & Qt::LeftButton) f |= ZV_MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= ZV_MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= ZV_MK_MBUTTON;
    if (mods & Qt::ShiftModifier) f |= ZV_MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= ZV_MK_CONTROL;
    return f;
}

void ZvView::OnDraw(gdi_dc& dc) {
    manager_.FireDrawBackground(&dc);
    if (manager_.IsControl()) {
        dc.fill_rect({0, 0, kPageWidth, kPageHeight}, {GDI_BS_SOLID, kPageAreaColour, 0, {}});
        dc.fill_rect({0, 0, kPaperSize.cx, kPaperSize.cy}, {GDI_BS_SOLID, 0xFFFFFF, 0, {}});
    } else {
        dc.fill_rect({0, 0, kPageWidth, kPageHeight}, {GDI_BS_SOLID, 0xFFFFFF, 0, {}});
    }
    manager_.FireDrawBeforeGrid(&dc);
    if (model_) model_->Draw(&dc, kZvDrawScreen);
    manager_.FireDrawForeground(&dc);
    manager_.FireDrawLast(&dc);
}

void ZvView::mousePressEvent(QMouseEvent* e) {
    const gdi_point p = Translate(e->position().toPoint());
    const uint32_t flags = FlagsOf(e->buttons(), e->modifiers());
    if (e->button() == Qt::RightButton) {
        manager_.FireRButtonDown(p.x, p.y, flags, nullptr);
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    const QPoint d = e->position().toPoint();
    zv_fire_steps(manager_, zv_press_down(press_, {d.x(), d.y()}), p, p, flags, nullptr);
}

void ZvView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint d = e->position().toPoint();
    const gdi_point p = Translate(d);
    const gdi_point at_press = Translate({press_.press.x, press_.press.y});
    const int threshold = manager_.IsControl() ? kZvControlDragThreshold : kZvFigureDragThreshold;
    zv_steps steps = zv_press_move(press_, {d.x(), d.y()}, threshold);
    if (steps.restart_hover_timer) hover_.stop();
    zv_fire_steps(manager_, steps, p, at_press, FlagsOf(e->buttons(), e->modifiers()), nullptr);
    if (steps.restart_hover_timer) {
        hover_point_ = p;
        hover_.start(kZvHoverMilliseconds, this);
    }
}

void ZvView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const gdi_point p = Translate(e->position().toPoint());
    const gdi_point at_press = Translate({press_.press.x, press_.press.y});
    zv_fire_steps(manager_, zv_press_up(press_), p, at_press, FlagsOf(e->buttons(), e->modifiers()), nullptr);
}

void ZvView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const gdi_point p = Translate(e->position().toPoint());
    zv_fire_steps(manager_, zv_press_double_click(press_), p, p, FlagsOf(e->buttons(), e->modifiers()), nullptr);
}

void ZvView::timerEvent(QTimerEvent* e) {
    if (e->timerId() != hover_.timerId()) {
        ZvScaleView::timerEvent(e);
        return;
    }
    hover_.stop();
    manager_.FireHoverTimer(hover_point_.x, hover_point_.y, 0, nullptr);
}

void ZvView::keyPressEvent(QKeyEvent* e) {
    const int vk = vk_of_qt_key(e->key());
    const Qt::KeyboardModifiers m = e->modifiers();
    shift_held = m & Qt::ShiftModifier;
    ctrl_held = m & Qt::ControlModifier;
    if (pre_translate_key && vk &&
        pre_translate_key(vk, m & Qt::ShiftModifier, m & Qt::ControlModifier, m & Qt::AltModifier))
        return;
    if (vk) manager_.FireKeyDown(uint32_t(vk), uint32_t(e->isAutoRepeat() ? 2 : 1), 0, nullptr);
    if (!e->text().isEmpty() && !(m & Qt::ControlModifier)) FireChars(e->text());
}

void ZvView::keyReleaseEvent(QKeyEvent* e) {
    const int vk = vk_of_qt_key(e->key());
    shift_held = e->modifiers() & Qt::ShiftModifier;
    ctrl_held = e->modifiers() & Qt::ControlModifier;
    if (vk) manager_.FireKeyUp(uint32_t(vk), 1, 0, nullptr);
}

void ZvView::inputMethodEvent(QInputMethodEvent* e) {
    if (!e->commitString().isEmpty()) FireChars(e->commitString());
    e->accept();
}

void ZvView::FireChars(const QString& text) {
    // One character at a time, so a character without a code page 932 code
    // drops alone.
    const std::u32string chars = text.toStdU32String();
    for (char32_t c : chars) {
        if (c < 0x20 && c != u'\t' && c != u'\r') continue;
        std::optional<std::string> bytes = utf8_to_sjis(QString::fromUcs4(&c, 1).toStdString());
        if (!bytes || bytes->empty()) continue;
        for (unsigned char b : *bytes)
            manager_.FireChar(b, 1, 0, nullptr);
    }
}
