#include "editors/figureui/ui/view_services.h"

#include <QCursor>
#include <QGuiApplication>

#include "platform/gdi/qt/qt_dc.h"

zv_view_services::zv_view_services(ZvView& view) : view_(view) {}

zv_view_services::~zv_view_services() {
    stop_repeating();
    Uninstall();
    while (waits_ > 0)
        wait_cursor(false);
}

void zv_view_services::Install() {
    zm_set_view(this);
    zc_set_window(this);
}

void zv_view_services::Uninstall() {
    if (&zm_view() == this) zm_set_view(nullptr);
    if (&zc_window() == this) zc_set_window(nullptr);
}

gdi_dc& zv_view_services::device() {
    // A device of the view's screen and fonts, measuring as the view draws.
    if (!device_) {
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
    return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

bool zv_view_services::set_page_width(int32_t width) {
    view_.SetPageWidth(width);
    return true;
}

bool zv_view_services::bar_visible(int bar) {
    auto it = bars_.find(bar);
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
