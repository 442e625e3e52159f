/*
 * Answers the figure model and the tools from one ZvView, turning its device pixels into a
 * caller's logical units where asked. Install points both global registrations at this object, and
 * later calls go straight to the view, so the view has to live as long as they can arrive. The
 * measuring device is made once and kept, while pushed wait cursors and the repeat timer last
 * until switched off or until destruction.
 */
#include "editors/figureui/ui/view_services.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/qt/qt_dc.h"

zv_view_services::zv_view_services(ZvView& view) : view_(view) {}

zv_view_services::~zv_view_services() {
    stop_repeating();
    Uninstall();
    // The override cursor stack belongs to the whole application, so entries left on it would
    // outlast this object.
    while (waits_ > 0)
        wait_cursor(false);
}

void zv_view_services::Install() {
    zm_set_view(this);
    zc_set_window(this);
}

void zv_view_services::Uninstall() {
    // Each slot is checked by itself: if a second view's services were installed since, they stay.
    if (&zm_view() == this) zm_set_view(nullptr);
    if (&zc_window() == this) zc_set_window(nullptr);
}

gdi_dc& zv_view_services::device() {
    // A device of the view's screen and fonts, measuring as the view draws.
    if (!device_) {
        // Screen capabilities and font engine are read at the first call only, so the view's font
        // engine has to be set before it.
        gdi_device_caps caps = ZvScaleView::DeviceCaps(*view_.viewport());
        device_ = std::make_unique<gdi_qt_dc>(device_bitmap_, caps, view_.FontEngine());
    }
    return *device_;
}

gdi_size zv_view_services::client_size() {
    const QSize s = view_.viewport()->size();
    return {s.width(), s.height()};
}

void zv_view_services::invalidate(const gdi_rect* device_rect, bool) {
    if (!device_rect) {
        view_.InvalidateAll();
        return;
    }
    view_.InvalidateDeviceRect(*device_rect);
}

bool zv_view_services::alt_down() {
    // Asks for the keys' present state, not that of the last event handled.
    return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

bool zv_view_services::scroll_geometry(gdi_dc& dc, gdi_rect& client, gdi_size& line, gdi_size& line_device) {
    const gdi_rect d = view_.client_rect();
    line_device = view_.line_scroll_size();
    gdi_point corners[2] = {{d.left, d.top}, {d.right, d.bottom}};
    dc.dp_to_lp(corners);
    // Sorted, because the context's mapping may flip an axis.
    client = {std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
              std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    gdi_point step[2] = {{0, 0}, {std::max(1, line_device.cx), std::max(1, line_device.cy)}};
    dc.dp_to_lp(step);
    // A difference of two mapped points cancels the scroll offset: 0 and 20 pixels mapping to 300
    // and 500 give 200.
    line = {std::max(1, std::abs(step[1].x - step[0].x)), std::max(1, std::abs(step[1].y - step[0].y))};
    return true;
}

bool zv_view_services::set_page_width(int32_t width) {
    view_.SetPageWidth(width);
    return true;
}

bool zv_view_services::bar_visible(int bar) {
    auto it = bars_.find(bar);
    // The QPointer turns null once its bar is deleted, which then counts as hidden.
    return it != bars_.end() && it->second && it->second->isVisible();
}

void zv_view_services::toggle_bar(int bar) {
    auto it = bars_.find(bar);
    if (it == bars_.end() || !it->second) return;
    it->second->setVisible(!it->second->isVisible());
}

void zv_view_services::wait_cursor(bool on) {
    if (on) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        ++waits_;
    } else if (waits_ > 0) {
        QGuiApplication::restoreOverrideCursor();
        --waits_;
    }
}

bool zv_view_services::start_repeating(int period_ms, std::function<void()> tick) {
    // One timer at a time; the new tick first runs after a full period.
    stop_repeating();
    repeat_ = std::make_unique<QTimer>();
    QObject::connect(repeat_.get(), &QTimer::timeout, [tick = std::move(tick)] { tick(); });
    repeat_->start(period_ms);
    return true;
}

void zv_view_services::stop_repeating() {
    if (repeat_) repeat_->stop();
    repeat_.reset();
}

bool zv_view_services::pointer_in_view() {
    QWidget* area = view_.viewport();
    return area && area->isVisible() && area->rect().contains(area->mapFromGlobal(QCursor::pos()));
}
