#include "main/view/ui/base_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>

#include "main/compose/frame_types.h"

namespace {

// The program's own cursor pictures, 32 x 32, drawn black with a white
// outline so that they show on the page and on the grey around it.
QCursor drawn_cursor(int kind) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    int hx = 16, hy = 16;
    switch (kind) {
    case VIEW_CURSOR_PICTURE:  // a framed picture with a hill
        path.addRect(6, 8, 20, 16);
        path.moveTo(8, 22);
        path.lineTo(14, 14);
        path.lineTo(18, 19);
        path.lineTo(21, 16);
        path.lineTo(24, 22);
        break;
    case VIEW_CURSOR_FORMULA:  // a root sign
        path.moveTo(5, 18);
        path.lineTo(9, 15);
        path.lineTo(13, 25);
        path.lineTo(18, 7);
        path.lineTo(28, 7);
        break;
    case VIEW_CURSOR_FRAME_BORDER:  // arrows in four directions
        path.moveTo(16, 3);
        path.lineTo(16, 29);
        path.moveTo(3, 16);
        path.lineTo(29, 16);
        for (auto [x, y, dx, dy] : {std::array{16, 3, 1, 1}, {16, 29, 1, -1}, {3, 16, 1, 1}, {29, 16, -1, 1}}) {
            const bool vertical = x == 16;
            path.moveTo(x - (vertical ? 4 : -4 * dx), y + (vertical ? 4 * dy : -4));
            path.lineTo(x, y);
            path.lineTo(x + (vertical ? 4 : 4 * dx), y + (vertical ? 4 * dy : 4));
        }
        break;
    case VIEW_CURSOR_FIGURE:  // a triangle and a circle
        path.moveTo(4, 26);
        path.lineTo(14, 8);
        path.lineTo(24, 26);
        path.closeSubpath();
        path.addEllipse(18, 4, 10, 10);
        break;
    default:  // VIEW_CURSOR_COLUMN: a bar with arrows to both sides
        path.moveTo(14, 4);
        path.lineTo(14, 28);
        path.moveTo(18, 4);
        path.lineTo(18, 28);
        path.moveTo(3, 16);
        path.lineTo(11, 16);
        path.moveTo(21, 16);
        path.lineTo(29, 16);
        path.moveTo(7, 12);
        path.lineTo(3, 16);
        path.lineTo(7, 20);
        path.moveTo(25, 12);
        path.lineTo(29, 16);
        path.lineTo(25, 20);
        break;
    }
    if (kind == VIEW_CURSOR_FORMULA) hx = 5, hy = 18;
    p.strokePath(path, QPen(Qt::white, 4));
    p.strokePath(path, QPen(Qt::black, 1.6));
    return QCursor(pm, hx, hy);
}

bool object_kind(int32_t kind) {
    return kind == FSEG_IMAGE || kind == FSEG_BOX || kind == FSEG_TABLE || kind == FSEG_FORMULA ||
           kind == FSEG_FIGURE || kind == FSEG_JIDORI;
}

}  // namespace

BaseView::BaseView(QWidget* parent) : QWidget(parent) {
    cursors_[0] = QCursor(Qt::IBeamCursor);
    cursors_[1] = drawn_cursor(VIEW_CURSOR_PICTURE);
    cursors_[2] = drawn_cursor(VIEW_CURSOR_FORMULA);
    cursors_[3] = drawn_cursor(VIEW_CURSOR_FRAME_BORDER);
    cursors_[4] = drawn_cursor(VIEW_CURSOR_FIGURE);
    cursors_[5] = drawn_cursor(VIEW_CURSOR_COLUMN);
    cursors_[6] = QCursor(Qt::ForbiddenCursor);
}

const QCursor& BaseView::cursor_for(int kind) const {
    switch (kind) {
    case VIEW_CURSOR_PICTURE: return cursors_[1];
    case VIEW_CURSOR_FORMULA: return cursors_[2];
    case VIEW_CURSOR_FRAME_BORDER: return cursors_[3];
    case VIEW_CURSOR_FIGURE: return cursors_[4];
    case VIEW_CURSOR_COLUMN: return cursors_[5];
    case VIEW_CURSOR_NO: return cursors_[6];
    default: return cursors_[0];
    }
}

seg_rect BaseView::SegmentRect(int index) const {
    const fcmini_ctx* c = composed();
    if (!c || index < 0 || index >= c->seg_count) return {};
    const fseg& s = seg(index);
    if (s.kind == FSEG_TABLE || s.kind == FSEG_BOX) return {s.drawn_x, s.drawn_y, s.width, s.height};
    if (s.kind == FSEG_CELL) {
        const int t = s.cell.table_index;
        if (t <= 0 || t >= c->seg_count) return {};
        const fseg& table = seg(t);
        return {table.drawn_x + s.x, table.drawn_y + s.y, s.width, s.height};
    }
    return {s.drawn_x, s.drawn_y, s.drawn_w, s.drawn_h};
}

bool BaseView::HitTestObject(int32_t px, int32_t py, HitResult& out) const {
    out = HitResult();
    const fcmini_ctx* c = composed();
    if (!c || c->seg_count < 1) return false;
    int frame = -1, nest = 0, last = -1;
    for (int i = 0; i < c->seg_count; ++i) {
        const fseg& s = seg(i);
        if (s.kind == FSEG_ARRAY_END) break;
        if (s.kind == FSEG_PAPER) {
            out.paper_segment = s;
            out.paper_rect = {s.drawn_x, s.drawn_y, s.width, s.height};
            continue;
        }
        if (s.kind == FSEG_NEST) ++nest;
        if (s.kind == FSEG_END && nest > 0) --nest;
        if (s.kind == FSEG_FRAME) {
            if (s.frame.hidden == 1) {
                // Skip the hidden frame's content.
                int k = i + 1;
                while (k < c->seg_count && seg(k).kind != FSEG_FRAME && seg(k).kind != FSEG_CELL &&
                       seg(k).kind != FSEG_NEST && seg(k).kind != FSEG_END && seg(k).kind != FSEG_ARRAY_END)
                    ++k;
                i = k - 1;
                continue;
            }
            frame = i;
            continue;
        }
        const bool tested = object_kind(s.kind) ||
                            (s.kind == FSEG_CHAR && nest > 0 && s.chr.codes[0] != 0x21B2);
        if (!tested) continue;
        last = i;
        if (!SegmentRect(i).contains(px, py)) continue;
        if (frame >= 0) {
            const int32_t type = seg(frame).frame.frame_type;
            if ((!explanations_shown() && type == FRAME_KAITO) ||
                (!answers_shown() && type == FRAME_KOTAE)) {
                hit_object_index = i;
                return false;
            }
            out.frame_segment = seg(frame);
            out.frame_rect = SegmentRect(frame);
        }
        out.hit = 1;
        out.hit_index = i;
        out.hit_segment = s;
        out.hit_rect = SegmentRect(i);
        hit_object_index = i;
        return true;
    }
    hit_object_index = last;
    return false;
}

bool BaseView::HitTestFrameBorder(int32_t px, int32_t py, int kind_filter, int& frame_type, int& frame_index) const {
    const fcmini_ctx* c = composed();
    if (!c) return false;
    const int32_t tol = pixels_to_units(2);
    int nest = 0;
    for (int i = 1; i < c->seg_count; ++i) {
        const fseg& s = seg(i);
        if (s.kind == FSEG_NEST || s.kind == FSEG_CELL) ++nest;
        if (s.kind == FSEG_END && nest > 0) --nest;
        if (s.kind != FSEG_FRAME || nest > 0) continue;
        const int32_t type = s.frame.frame_type;
        if (kind_filter == 1 && (type == FRAME_PTHEADER || type == FRAME_ZENKAITO)) continue;
        const seg_rect r = SegmentRect(i);
        if (r.empty()) continue;
        const bool in_x = px >= r.x - tol && px <= r.x + r.w + tol;
        const bool in_y = py >= r.y - tol && py <= r.y + r.h + tol;
        const bool horizontal = in_x && (std::abs(py - r.y) <= tol || std::abs(py - (r.y + r.h)) <= tol);
        const bool vertical = in_y && (std::abs(px - r.x) <= tol || std::abs(px - (r.x + r.w)) <= tol);
        if (horizontal || vertical) {
            frame_type = type;
            frame_index = i;
            return true;
        }
    }
    return false;
}

bool BaseView::HitTestFrame(HitResult& out, int32_t px, int32_t py) const {
    const fcmini_ctx* c = composed();
    if (!c) return false;
    for (int i = 1; i < c->seg_count; ++i) {
        if (seg(i).kind != FSEG_FRAME || seg(i).frame.hidden == 1) continue;
        const seg_rect r = SegmentRect(i);
        if (!r.contains(px, py)) continue;
        out.hit = 1;
        out.frame_segment = seg(i);
        out.frame_rect = r;
        return true;
    }
    return false;
}

bool BaseView::HitTestColumnBoundary(HitResult& t, int32_t px, int32_t py) const {
    const fcmini_ctx* c = composed();
    if (!c || t.hit_index < 0 || t.hit_index >= c->seg_count || seg(t.hit_index).kind != FSEG_TABLE) return false;
    const int32_t left_tol = pixels_to_units(2), right_tol = pixels_to_units(4);
    const int mode = seg(t.hit_index).line_obj_attr;
    int steps = 0;
    for (int k = seg(t.hit_index).table.first_cell; k > 0 && k < c->seg_count && steps++ < c->seg_count;
         k = seg(k).cell.next_cell) {
        const fseg& cell = seg(k);
        if (cell.kind != FSEG_CELL) break;
        const seg_rect r = SegmentRect(k);
        if (py < r.y || py > r.y + r.h) continue;
        const bool first_column = cell.cell.col_no <= 1;
        const bool last_column = cell.cell.col_no + std::max(1, cell.cell.col_span) - 1 >= seg(t.hit_index).table.col_count;
        bool on = first_column && std::abs(px - r.x) <= left_tol;
        if (!on && std::abs(px - (r.x + r.w)) <= right_tol) on = !(mode == 3 && last_column);
        if ((mode == 1 || mode == 2) && !first_column && std::abs(px - r.x) <= left_tol) on = false;
        if (!on) continue;
        t.hit_index = k;
        t.hit_segment = cell;
        t.hit_rect = r;
        return true;
    }
    return false;
}

int BaseView::CursorAt(QPoint client) const {
    const fcmini_ctx* c = composed();
    int32_t px = 0, py = 0;
    if (!c || c->seg_count < 1 || client.x() < 0 || client.y() < 0 || !client_to_page(client, px, py))
        return VIEW_CURSOR_DEFAULT;
    HitResult h;
    if (HitTestObject(px, py, h)) {
        switch (h.hit_segment.kind) {
        case FSEG_IMAGE: return VIEW_CURSOR_PICTURE;
        case FSEG_TABLE: {
            HitResult cell = h;
            return HitTestColumnBoundary(cell, px, py) ? VIEW_CURSOR_COLUMN : VIEW_CURSOR_IBEAM;
        }
        case FSEG_FORMULA: return VIEW_CURSOR_FORMULA;
        case FSEG_FIGURE: return VIEW_CURSOR_FIGURE;
        default:
            return h.hit_segment.no_caret == 1 && h.hit_segment.run_flag == 0 ? VIEW_CURSOR_NO : VIEW_CURSOR_IBEAM;
        }
    }
    int type = 0, index = 0;
    if (HitTestFrameBorder(px, py, 0, type, index))
        return view_display_state() == 3 && type != FRAME_PTHEADER ? VIEW_CURSOR_IBEAM : VIEW_CURSOR_FRAME_BORDER;
    HitResult f;
    if (HitTestFrame(f, px, py)) return VIEW_CURSOR_IBEAM;
    return VIEW_CURSOR_DEFAULT;
}

void BaseView::mouse_cursor_at(QPoint client) {
    const int kind = CursorAt(client);
    if (kind == VIEW_CURSOR_DEFAULT) unsetCursor();
    else setCursor(cursor_for(kind));
}

void BaseView::HitFacts(QPoint client, int& segment, int32_t& border_type, bool& inside_frame, fseg* frame,
                        int* border_frame) const {
    segment = -1;
    border_type = 0;
    inside_frame = false;
    if (border_frame) *border_frame = -1;
    int32_t px = 0, py = 0;
    if (!composed() || !client_to_page(client, px, py)) return;
    HitResult h;
    if (HitTestObject(px, py, h)) segment = h.hit_index;
    int type = 0, index = 0;
    if (HitTestFrameBorder(px, py, 0, type, index)) {
        border_type = type;
        if (border_frame) *border_frame = index;
    }
    HitResult f;
    inside_frame = HitTestFrame(f, px, py);
    if (frame && inside_frame) *frame = f.frame_segment;
}
