// `BaseView`, the worksheet view's base window between QWidget and
// `DummyView`: the object hit tests over the drawn pages (what lies under
// the mouse: a picture, a box, a table and its column boundaries, a formula
// or figure part, a frame's border) and the seven mouse cursors the view
// shows over them. The right button's menus are the derived view's: it
// places the caret, then calls `context_menu_requested`.
//
// All geometry is in 1/100 pt of the page column (pages stacked 300 apart),
// as the page drawing wrote the segments' drawn rectangles.
#pragma once

#include <QCursor>
#include <QWidget>
#include <functional>

#include "main/compose/segments.h"

// A rectangle in page-column units.
struct seg_rect {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return x == 0 && y == 0 && w == 0 && h == 0; }
    bool contains(int32_t px, int32_t py) const { return !empty() && x <= px && px <= x + w && y <= py && py <= y + h; }
};

// What a hit test found.
struct HitResult {
    int hit = 0;
    int32_t origin_x = 0, origin_y = 0;  // the negated scroll position, page units
    fseg paper_segment;
    seg_rect paper_rect;
    int hit_index = -1;
    fseg hit_segment;
    seg_rect hit_rect;
    fseg frame_segment;
    seg_rect frame_rect;
};

// The cursors by their program resource numbers (the I-beam and "no" are
// the system's).
enum view_cursor : int {
    VIEW_CURSOR_IBEAM = 0,
    VIEW_CURSOR_PICTURE = 533,
    VIEW_CURSOR_FORMULA = 534,
    VIEW_CURSOR_FRAME_BORDER = 607,
    VIEW_CURSOR_FIGURE = 608,
    VIEW_CURSOR_COLUMN = 663,
    VIEW_CURSOR_NO = -1,
    VIEW_CURSOR_DEFAULT = -2,  // the window's own (outside every frame)
};

class BaseView : public QWidget {
    Q_OBJECT
  public:
    explicit BaseView(QWidget* parent = nullptr);

    // The right button, after the caret and the selection were placed: the
    // context menu of what lies under the pointer (screen position).
    std::function<void(const QPoint& global_pos)> context_menu_requested;

    // The object (picture, box, table, formula, figure, jidori run, or a
    // character of a nested layout) under a page point; sets the hit-object
    // index (the last tested index when nothing was hit).
    bool HitTestObject(int32_t px, int32_t py, HitResult& out) const;
    // A frame whose border passes within 2 pixels of the point; kind filter
    // 1 leaves out print heads (type 20) and all-answers headings (type 4).
    bool HitTestFrameBorder(int32_t px, int32_t py, int kind_filter, int& frame_type, int& frame_index) const;
    // The frame whose rectangle holds the point.
    bool HitTestFrame(HitResult& out, int32_t px, int32_t py) const;
    // For a table hit: the point on one of its column boundaries; the cell
    // becomes the hit segment.
    bool HitTestColumnBoundary(HitResult& table_hit, int32_t px, int32_t py) const;
    // A segment's rectangle: tables and boxes by their drawn place and
    // composed size, cells inside their table, others as drawn.
    seg_rect SegmentRect(int index) const;

    // What lies under a client point for the context menus: the object's
    // segment (-1 none), the type of a frame whose border passes there (0
    // none; when asked, that frame part's segment, else -1), and whether
    // the point lies inside a frame (and, when asked, that frame's segment).
    void HitFacts(QPoint client, int& segment, int32_t& border_type, bool& inside_frame,
                  fseg* frame = nullptr, int* border_frame = nullptr) const;
    // The cursor the view shows at a client point (`OnSetCursor`).
    int CursorAt(QPoint client) const;
    const QCursor& cursor_for(int kind) const;
    // The hit-object index of the last object test (the double click and
    // the context menus read it).
    mutable int hit_object_index = -1;

  protected:
    // The derived view's composed segments (null when none) and its point
    // conversion; false outside the pages or in the top strip.
    virtual const fcmini_ctx* composed() const = 0;
    virtual bool client_to_page(QPoint client, int32_t& px, int32_t& py) const = 0;
    virtual bool explanations_shown() const = 0;
    virtual bool answers_shown() const = 0;
    virtual int view_display_state() const = 0;
    // Pixels in page units at the view's zoom.
    virtual int32_t pixels_to_units(int pixels) const = 0;
    void mouse_cursor_at(QPoint client);

  private:
    const fseg& seg(int i) const { return composed()->segs[std::size_t(i)]; }
    QCursor cursors_[7];
};
