/*
 * Keeps a page's logical and zoomed sizes in sizes_ and derives the scroll bars and the drawing
 * mapping from them. SetScaledScrollSizes and SetViewScale change the sizes and then call
 * UpdateBars; PrepareDC reads the same sizes and the bar positions at each paint. Printing goes
 * through the same OnDraw with a mapping that uses neither zoom nor scroll.
 */
#include "editors/figureui/ui/scale_view.h"

#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include "platform/gdi/qt/qt_dc.h"

gdi_device_caps ZvScaleView::DeviceCaps(const QPaintDevice& device) {
    gdi_device_caps caps;
    caps.dpi_x = device.logicalDpiX();
    caps.dpi_y = device.logicalDpiY();
    // The metric modes measure in the device's logical inch, as the
    // screen's fonts do.
    caps.mm_per_pixel_x = 25.4 / std::max(1, device.logicalDpiX());
    caps.mm_per_pixel_y = 25.4 / std::max(1, device.logicalDpiY());
    caps.width_px = device.width();
    caps.height_px = device.height();
    return caps;
}

ZvScaleView::ZvScaleView(QWidget* parent) : QAbstractScrollArea(parent) {}

void ZvScaleView::SetScaledScrollSizes(int mode, int32_t width, int32_t height, int32_t extra_width, gdi_size page,
                                       gdi_size line) {
    // The one pixel bitmap only backs the context; the resolution comes from this widget.
    gdi_bitmap one(1, 1);
    gdi_qt_dc screen(one, DeviceCaps(*this));
    zv_set_scaled_scroll_sizes(sizes_, screen, mode, width, height, extra_width, page, line);
    UpdateBars();
}

void ZvScaleView::SetViewScale(float factor) {
    const bool changed = zv_set_view_scale(sizes_, factor);
    UpdateBars();
    if (changed) OnViewScaleChanged();
}

void ZvScaleView::OnViewScaleChanged() {
    viewport()->update();
}

void ZvScaleView::UpdateBars() {
    const QSize client = viewport()->size();
    // The range is what does not fit: a total of 1000 in a client 600 wide scrolls from 0 to 400,
    // and a page smaller than the client gives 0 to 0.
    horizontalScrollBar()->setRange(0, std::max(0, sizes_.total.cx - client.width()));
    verticalScrollBar()->setRange(0, std::max(0, sizes_.total.cy - client.height()));
    horizontalScrollBar()->setPageStep(std::max(1, sizes_.page.cx));
    verticalScrollBar()->setPageStep(std::max(1, sizes_.page.cy));
    horizontalScrollBar()->setSingleStep(std::max(1, sizes_.line.cx));
    verticalScrollBar()->setSingleStep(std::max(1, sizes_.line.cy));
}

void ZvScaleView::PrepareDC(gdi_dc& dc) const {
    dc.set_map_mode(GDI_MM_ANISOTROPIC);
    // An extent of zero would leave the mapping without a ratio, hence at least 1.
    dc.set_window_ext(std::max(1, sizes_.logical_total.cx), std::max(1, sizes_.logical_total.cy));
    dc.set_viewport_ext(sizes_.total.cx, sizes_.total.cy);
    dc.set_window_org(0, 0);
    dc.set_viewport_org(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

void ZvScaleView::PrepareDCForPrint(gdi_dc& dc) {
    dc.set_map_mode(GDI_MM_HIMETRIC);
    // The extents must be read while the metric mode is set, as they carry the printer's true
    // scale. Negating the vertical one turns that mode's upward y axis downward.
    const gdi_size ext = dc.viewport_ext();
    dc.set_map_mode(GDI_MM_ANISOTROPIC);
    dc.set_viewport_ext(ext.cx, -ext.cy);
}

bool ZvScaleView::Print(QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    gdi_qt_dc dc(painter, DeviceCaps(printer), fonts_);
    PrepareDCForPrint(dc);
    OnDraw(dc);
    // Ending the painter can fail too, and that also returns false.
    return painter.end();
}

void ZvScaleView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    gdi_qt_dc dc(painter, DeviceCaps(*viewport()), fonts_);
    PrepareDC(dc);
    OnDraw(dc);
}

void ZvScaleView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A resize never refits the page: only the scroll bars follow.
    UpdateBars();
}

void ZvScaleView::scrollContentsBy(int, int) {
    viewport()->update();
}
