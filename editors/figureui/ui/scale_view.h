// The zoomable scroll view both editors' drawing views derive from: a
// fixed logical page in a metric mapping, shown at a zoom factor with the
// scroll bars in step, printed at the page's true size whatever the zoom.
// It draws nothing itself; the derived view's OnDraw does.
#pragma once

#include <QAbstractScrollArea>

#include "editors/figureui/scale_view_sizes.h"
#include "platform/gdi/gdi_types.h"

class QPrinter;
class gdi_dc;
class gdi_qt_font_engine;

class ZvScaleView : public QAbstractScrollArea {
  public:
    explicit ZvScaleView(QWidget* parent = nullptr);

    void SetScaledScrollSizes(int mode, int32_t width, int32_t height, int32_t extra_width = 0, gdi_size page = {},
                              gdi_size line = {});
    void SetViewScale(float factor);
    float GetViewScale() const { return sizes_.scale; }
    const zv_scale_sizes& Sizes() const { return sizes_; }

    // The screen mapping: the logical page onto the zoomed device size,
    // shifted by the scroll position.
    void PrepareDC(gdi_dc& dc) const;
    // The printer mapping: the page's true metric size, y down.
    static void PrepareDCForPrint(gdi_dc& dc);
    // Prints the page on one sheet. False when the printer cannot start.
    bool Print(QPrinter& printer);
    // The fonts the drawing is measured and drawn with (the editor's face
    // resolution); none for the plain engine.
    void SetFontEngine(gdi_qt_font_engine* fonts) { fonts_ = fonts; }
    gdi_qt_font_engine* FontEngine() const { return fonts_; }
    // The device's resolution as the metric mappings read it (the logical
    // inch, as the screen's fonts are measured).
    static gdi_device_caps DeviceCaps(const QPaintDevice& device);

  protected:
    virtual void OnDraw(gdi_dc& dc) = 0;
    // The zoom changed: everything shown is drawn again.
    virtual void OnViewScaleChanged();
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void UpdateBars();

  private:
    zv_scale_sizes sizes_;
    gdi_qt_font_engine* fonts_ = nullptr;
};
