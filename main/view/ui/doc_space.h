// `CDocSpace`, the page-space object of the worksheet view: it divides the
// client area into the info bar along the top (32 pixels, the view's own
// buttons and selectors placed by work mode and display state), the two
// rulers (12 pixels when "ルーラー表示" is on), the page area and the scroll
// bars, and paints them. `CDocArea` paints the page area from the page
// cache with the selection, the object marker and the block frames over the
// pages; `CDocInfoBar` the info bar; `CDocRuler` a ruler with millimetre
// ticks from the page's edge.
#pragma once

#include <QRect>
#include <QRegion>
#include <vector>

class DummyView;
class QPainter;
struct visible_page;

class CDocSpace {
  public:
    explicit CDocSpace(DummyView& view) : view_(view) {}
    // Lays out and paints the whole client rectangle.
    void Layout(QPainter& p, const QRect& space);
    // The rectangles of the last layout.
    QRect info_bar, page_area, hruler, vruler;
    // Where the selection and the object markers lie over the pages shown
    // by the last layout.
    QRegion overlay_region() const;
    // Where the last layout painted them.
    QRegion painted_overlays;

  private:
    struct overlay_rect {
        QRect at;
        unsigned colour;
    };
    // The selection's rectangles and the object markers over a shown page.
    void page_overlays(const visible_page& vp, std::vector<overlay_rect>& selection,
                       std::vector<overlay_rect>& markers) const;
    void paint_area(QPainter& p);
    void paint_info_bar(QPainter& p);
    void paint_ruler(QPainter& p, const QRect& r, bool horizontal);
    DummyView& view_;
};
