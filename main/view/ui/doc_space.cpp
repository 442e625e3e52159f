#include "main/view/ui/doc_space.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "main/app/command_ids.h"
#include "main/app/control_rules.h"
#include "main/app/ui/common/small_dialogs.h"
#include "main/view/doc_area_draw.h"
#include "main/view/ui/dummy_view.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/text/encoding.h"

namespace {

// A separator of the info bar: a black line and a grey one beside it.
void separator(QPainter& p, int x, int y0) {
    p.setPen(Qt::black);
    p.drawLine(x, y0 + 6, x, y0 + 26);
    p.setPen(QColor(102, 102, 102));
    p.drawLine(x + 1, y0 + 6, x + 1, y0 + 26);
}

}  // namespace

void CDocSpace::Layout(QPainter& p, const QRect& space) {
    if (space.width() <= 0) return;
    const int L = space.left(), T = space.top(), R = space.right() + 1, B = space.bottom() + 1;
    const int N = view_.m_host.settings && view_.m_host.settings->RulerViewFlg != 0 ? 12 : 0;
    const int V = view_.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int H = V;
    info_bar = QRect(L, T, R - L, 32);
    view_.m_vScroll->setGeometry(R - V, T + N + 32, V, std::max(0, B - T - H - N - 32));
    view_.m_hScroll->setGeometry(L + N, B - H, std::max(0, R - L - V - N), H);
    page_area = QRect(QPoint(L + N, T + N + 32), QPoint(L + N + (R - L - V - N) - 1, B - H - 1));
    // Nothing of the pages, the caret or the input method's text reaches
    // the rulers, the info bar or the scroll bars.
    p.save();
    p.setClipRect(page_area);
    paint_area(p);
    p.restore();
    paint_info_bar(p);
    hruler = QRect(QPoint(L + N, T + 32), QPoint(R - 1, T + 32 + N - 1));
    vruler = QRect(QPoint(L, T + N + 32), QPoint(L + N - 1, B - 1));
    paint_ruler(p, hruler, true);
    paint_ruler(p, vruler, false);
    p.fillRect(QRect(L, T + 32, N, N), QColor(240, 240, 240));
    p.fillRect(QRect(R - V, B - H, V, H), QColor(240, 240, 240));
}

void CDocSpace::paint_area(QPainter& p) {
    DummyView& v = view_;
    page_area_geometry& g = v.m_area;
    g.area_left = page_area.left();
    g.area_top = page_area.top();
    g.area_right = page_area.right() + 1;
    g.area_bottom = page_area.bottom() + 1;
    g.page_width = v.m_pageWidth;
    g.page_height = v.m_pageHeight;
    g.page_count = v.m_nPageCount;
    g.zoom = v.m_ctx.zoom;
    g.display_state = v.display_state();
    g.scroll_x = v.m_ptScroll.x();
    g.scroll_y = v.m_ptScroll.y();
    layout_page_area(g);
    v.m_ptScroll = QPoint(g.scroll_x, g.scroll_y);
    p.fillRect(page_area, qcolor(kPageSurround));
    painted_overlays = QRegion();
    const bool blocks = v.block_display_shown();
    for (const visible_page& vp : ListVisiblePages(g)) {
        // Of a changed part, what lies outside the part shown is drawn later.
        const gdi_bitmap* bmp = v.shown_page_bitmap(vp.page, {vp.src_left, vp.src_top, vp.src_right, vp.src_bottom});
        if (!bmp || bmp->width <= 0) continue;
        // The page bitmaps are opaque: copied as they are, only where the
        // paint's region asks for them.
        const QImage image(reinterpret_cast<const uchar*>(bmp->pixels.data()), bmp->width, bmp->height,
                           bmp->width * 4, QImage::Format_RGB32);
        const QRect dst(QPoint(vp.dst_left, vp.dst_top), QPoint(vp.dst_right - 1, vp.dst_bottom - 1));
        const QRect src(QPoint(vp.src_left, vp.src_top), QPoint(vp.src_right - 1, vp.src_bottom - 1));
        p.drawImage(dst, image, src);
        // The page's own origin on the screen, for what is drawn over it.
        const int origin_x = vp.dst_left - vp.src_left, origin_y = vp.dst_top - vp.src_top;
        p.save();
        p.setClipRect(dst, Qt::IntersectClip);
        if (blocks) {
            gdi_device_caps caps;
            gdi_qt_dc dc(p, caps);
            dc.set_viewport_org(origin_x, origin_y + v.m_nPageTopOffset);
            page_view view = v.make_page_view(vp.page);
            const auto [first, end] = v.page_segments(vp.page);
            const int sheet = v.work_mode == WORK_MODE_ANSWER_SHEET;
            DrawBlockFrames(v.m_ctx, view, dc, vp.page, sheet, first, end);
            v.note_painted_blocks(vp.page, BlockFramesSignature(v.m_ctx, view, vp.page, sheet, first, end));
        }
        std::vector<overlay_rect> selection, markers;
        page_overlays(vp, selection, markers);
        // The selection: the paper takes the colour, the text stays dark.
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        for (const overlay_rect& r : selection) p.fillRect(r.at, qcolor(r.colour));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (const overlay_rect& r : markers) p.fillRect(r.at, qcolor(r.colour));
        p.restore();
        for (const overlay_rect& r : selection) painted_overlays += r.at & dst;
        for (const overlay_rect& r : markers) painted_overlays += r.at & dst;
    }
    // The caret: an overlay over the pages.
    if (v.m_bEditEnabled && v.m_ctx.caret_rec.height > 0 && !v.m_bSelecting) {
        const caret_pos& c = v.m_ctx.caret_rec;
        const int x = g.page_left - g.scroll_x + pt100_to_pixel(c.x, g.zoom);
        const int y = g.page_top - g.scroll_y + pt100_to_pixel(c.y, g.zoom) + v.m_nPageTopOffset;
        const int h = std::max(2, pt100_to_pixel(c.height, g.zoom));
        v.m_rcCaret = QRect(x, y, 2, h);
        if (page_area.contains(QPoint(x, y))) p.fillRect(v.m_rcCaret, Qt::black);
    }
    // The width guide of an own problem's edit: where a line of the guide
    // box's layout would end.
    if (v.IsMyDbEditState() && v.m_pComboPair->guide_position() > 0) {
        const int32_t guide = v.m_pComboPair->guide()->currentData().toInt();
        const int x = width_guide_x(g.page_left, guide, g.zoom, g.scroll_x);
        if (x >= 0) p.fillRect(QRect(x, page_area.top(), 1, page_area.height()), QColor(255, 204, 0));
    }
    // The input method's text being converted, inline at the caret.
    if (v.m_bEditEnabled) v.paint_preedit(p);
    v.m_vScroll->setRange(0, std::max(0, g.column_height - page_area.height()));
    v.m_vScroll->setPageStep(page_area.height());
    v.m_vScroll->setValue(g.scroll_y);
    v.m_hScroll->setRange(0, std::max(0, g.column_width - page_area.width()));
    v.m_hScroll->setPageStep(page_area.width());
    v.m_hScroll->setValue(g.scroll_x);
}

void CDocSpace::page_overlays(const visible_page& vp, std::vector<overlay_rect>& selection,
                              std::vector<overlay_rect>& markers) const {
    const DummyView& v = view_;
    const page_area_geometry& g = v.m_area;
    const int origin_x = vp.dst_left - vp.src_left, origin_y = vp.dst_top - vp.src_top;
    const int32_t top = page_column_top(vp.page, v.m_pageHeight);
    auto to_screen = [&](const area_rect& r) {
        return QRect(QPoint(origin_x + pt100_to_pixel(r.left, g.zoom),
                            origin_y + pt100_to_pixel(r.top - top, g.zoom) + v.m_nPageTopOffset),
                     QPoint(origin_x + pt100_to_pixel(r.right, g.zoom) - 1,
                            origin_y + pt100_to_pixel(r.bottom - top, g.zoom) + v.m_nPageTopOffset - 1));
    };
    for (const area_rect& r : SelectionHighlightRects(v.m_ctx, vp.page)) selection.push_back({to_screen(r), r.colour});
    for (const area_rect& r : ObjectMarkerRects(v.m_ctx, vp.page)) {
        const QRect m = to_screen(r);
        markers.push_back({QRect(m.left(), m.bottom() + 2, m.width(), 2), r.colour});
    }
}

QRegion CDocSpace::overlay_region() const {
    QRegion region;
    std::vector<overlay_rect> selection, markers;
    for (const visible_page& vp : ListVisiblePages(view_.m_area)) {
        selection.clear();
        markers.clear();
        page_overlays(vp, selection, markers);
        const QRect dst(QPoint(vp.dst_left, vp.dst_top), QPoint(vp.dst_right - 1, vp.dst_bottom - 1));
        for (const overlay_rect& r : selection) region += r.at & dst;
        for (const overlay_rect& r : markers) region += r.at & dst;
    }
    return region;
}

void CDocSpace::paint_info_bar(QPainter& p) {
    DummyView& v = view_;
    p.fillRect(info_bar, qcolor(kInfoBarBackground));
    const int x0 = info_bar.left(), y0 = info_bar.top();
    // The controls of this layout are placed; the others hidden afterwards.
    // A control that stays is neither hidden nor moved, so that a press on
    // it survives the paints between the press and the release.
    std::vector<QWidget*> placed;
    struct finish {
        DummyView& v;
        std::vector<QWidget*>& placed;
        ~finish() {
            auto keep = [&](QWidget* w) { return std::find(placed.begin(), placed.end(), w) != placed.end(); };
            for (int i = 0; i < v.m_buttonCount; ++i)
                if (!keep(v.m_buttons[i])) v.m_buttons[i]->hide();
            if (!keep(v.m_styleCombo)) v.m_styleCombo->hide();
            if (!keep(v.m_printName)) v.m_printName->hide();
            for (QComboBox* b : {v.m_pComboPair->line_width(), v.m_pComboPair->guide()})
                if (!keep(b)) b->hide();
        }
    } hide_rest{v, placed};
    auto put = [&](QWidget* w, const QRect& r) {
        if (w->geometry() != r) w->setGeometry(r);
        if (!w->isVisible()) w->show();
        placed.push_back(w);
    };
    auto place = [&](int id, int x, int width = 20) {
        if (QToolButton* b = v.button(id)) put(b, QRect(x, y0 + 6, width, 20));
    };
    const int state = v.display_state();
    const bool full = v.full_width != 0;
    if (v.work_mode == WORK_MODE_ANSWER_SHEET) {
        put(v.m_printName, QRect(5, 5, 150, 22));
        place(CMD_VIEW_CLEAR_ANSWER_SHEET, 165);
        p.setPen(Qt::white);
        p.drawLine(160, 4, 160, 26);
        return;
    }
    if (v.work_mode == WORK_MODE_MYDB) {
        if (state == 1) {
            place(CMD_VIEW_MYDB_EDIT_PROBLEM, x0 + 10, 87);
            return;
        }
        // The edit: 編集 ends it, the line width and the guide, 登録 and
        // キャンセル at the right.
        place(CMD_VIEW_MYDB_EDIT, x0 + 10, 87);
        separator(p, x0 + 102, y0);
        put(v.m_pComboPair->line_width(), QRect(x0 + 170, y0 + 6, 150, 20));
        put(v.m_pComboPair->guide(), QRect(x0 + 400, y0 + 6, 150, 20));
        p.setPen(qcolor(kInfoBarText));
        QFont f = p.font();
        f.setPointSize(10);
        p.setFont(f);
        p.drawText(QRect(x0 + 120, y0 + 6, 50, 20), Qt::AlignVCenter | Qt::AlignLeft, "  行幅 ： ");
        p.drawText(QRect(x0 + 353, y0 + 6, 47, 20), Qt::AlignVCenter | Qt::AlignLeft, "ガイド ： ");
        int x = info_bar.right() + 1 - 200;
        if (x < x0 + 600) x = 600;
        place(CMD_VIEW_MYDB_REGISTER, x, 87);
        place(CMD_VIEW_MYDB_CANCEL, x + 100, 87);
        return;
    }
    if (v.search_link_state == 5 && state == 2) {
        place(CMD_VIEW_SHOW_PROBLEM_IN_SEARCH, x0 + 10, 174);
        return;
    }
    if (v.search_link_state == 5 && state == 1) {
        place(CMD_VIEW_SHOW_EDIT_IN_SEARCH, x0 + 10, 174);
        return;
    }
    if (state == 1) {
        place(CMD_VIEW_SHOW_PRINT, x0 + 10, 174);
        separator(p, x0 + 189, y0);
        place(full ? CMD_VIEW_FULL_WIDTH_ON : CMD_VIEW_FULL_WIDTH_OFF, x0 + 196);
        return;
    }
    const bool blocks = v.m_host.settings && v.m_host.settings->BlockViewFlg == 1;
    if (state == 2 && v.work_mode == WORK_MODE_PRINT_EDIT) {
        separator(p, x0 + 36, y0);
        place(blocks ? CMD_VIEW_BLOCKS_ON : CMD_VIEW_BLOCKS_OFF, x0 + 10);
        place(v.m_bAnswersHidden ? CMD_VIEW_ANSWERS_HIDDEN : CMD_VIEW_ANSWERS_SHOWN, x0 + 43);
        place(v.m_bExplanationsHidden ? CMD_VIEW_EXPLANATIONS_HIDDEN : CMD_VIEW_EXPLANATIONS_SHOWN, x0 + 66);
        return;
    }
    place(CMD_VIEW_SHOW_PROBLEM, x0 + 10, 174);
    separator(p, x0 + 189, y0);
    separator(p, x0 + 221, y0);
    place(full ? CMD_VIEW_FULL_WIDTH_ON : CMD_VIEW_FULL_WIDTH_OFF, x0 + 196);
    place(v.m_bAnswersHidden ? CMD_VIEW_ANSWERS_HIDDEN : CMD_VIEW_ANSWERS_SHOWN, x0 + 228);
    place(v.m_bExplanationsHidden ? CMD_VIEW_EXPLANATIONS_HIDDEN : CMD_VIEW_EXPLANATIONS_SHOWN, x0 + 251);
    if (v.work_mode != WORK_MODE_PRINT_SETTINGS) {
        int x = info_bar.right() - 200;
        if (x < x0 + 280) x = 300;
        p.setPen(qcolor(kInfoBarText));
        QFont f = p.font();
        f.setPointSize(10);
        p.setFont(f);
        p.drawText(QRect(x, y0 + 6, 80, 20), Qt::AlignVCenter | Qt::AlignLeft, "プリント設定");
        put(v.m_styleCombo, QRect(x + 80, y0 + 6, 90, 20));
    }
}

void CDocSpace::paint_ruler(QPainter& p, const QRect& r, bool horizontal) {
    if (r.width() <= 0 || r.height() <= 0) return;
    p.fillRect(r, QColor(240, 240, 240));
    const page_area_geometry& g = view_.m_area;
    p.setPen(Qt::black);
    auto draw = [&](int origin, int start, int end) {
        for (const ruler_tick& t : ruler_ticks(origin, start, end, g.zoom)) {
            // From the ruler's inner edge towards the page.
            if (horizontal) p.drawLine(t.pos, r.bottom(), t.pos, r.bottom() - t.length + 1);
            else p.drawLine(r.right(), t.pos, r.right() - t.length + 1, t.pos);
        }
    };
    const int start = horizontal ? r.left() : r.top(), end = horizontal ? r.right() : r.bottom();
    if (g.page_width <= 0 || g.page_count <= 0) {
        draw(start, start, end);
        return;
    }
    // The ticks measure the paper: across the page column, and down each
    // page shown from its own top edge, never over the grey around them.
    if (horizontal) {
        const int left = g.page_left - g.scroll_x;
        draw(left, start, std::min(end, left + pt100_to_pixel(g.page_width, g.zoom) - 1));
        return;
    }
    const int page_h = pt100_to_pixel(g.page_height, g.zoom);
    for (const visible_page& vp : ListVisiblePages(g)) {
        const int top = vp.dst_top - vp.src_top;
        draw(top, std::max(start, top), std::min(end, top + page_h - 1));
    }
}
