// The page cache and the paint of the worksheet view.
#include <QComboBox>
#include <QInputMethod>
#include <QPainter>
#include <QToolButton>
#include <cstdlib>

#include "main/app/command_ids.h"
#include "main/app/main_menu.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/compose/layout_access.h"
#include "main/view/doc_area_draw.h"
#include "main/view/page_draw.h"
#include "main/view/print_paths.h"
#include "main/view/recompose_utils.h"
#include "main/view/ui/doc_space.h"
#include "main/view/ui/dummy_view.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/text/encoding.h"

page_view DummyView::make_page_view(int n) const {
    page_view view;
    view.paths.work_mode = work_mode;
    view.paths.problems = &m_problems;
    view.editing = m_bEditEnabled;
    view.hide_explanations = m_bExplanationsHidden;
    view.hide_answers = m_bAnswersHidden;
    view.display_state = display_state();
    view.edit_marks = m_host.settings ? m_host.settings->EditStringDisplayFlg : 0;
    view.display_shift = m_nPageTopOffset;
    view.page_top = page_column_top(n, m_pageHeight);
    view.column_count = std::max(1, int(m_shownKind == 3 ? m_answerStyle.dansu : m_style.dansu));
    // The heads' parts lie in folders of their print's id.
    SetPrintPaths(view.paths, m_host.prints, view.column_count, selected_print_id());
    view.problems_output = m_style.show_mondai != 0;
    view.zoom = m_ctx.zoom;
    return view;
}

int DummyView::page_start(int n, page_view& view) const {
    // The page starts of the view's own last composition, while they are
    // those of the segments.
    if (m_pageStartsSerial != m_ctx.composition_serial) return FCAccess(&m_ctx).GetPageStartIndex(n);
    view.page_count = int32_t(m_pageStarts.size());
    return n >= 1 && n <= int(m_pageStarts.size()) ? m_pageStarts[size_t(n - 1)] : -1;
}

std::pair<int, int> DummyView::page_segments(int n) const {
    if (m_pageStartsSerial != m_ctx.composition_serial || n < 1 || n > int(m_pageStarts.size())) return {1, -1};
    return {m_pageStarts[size_t(n - 1)], n < int(m_pageStarts.size()) ? m_pageStarts[size_t(n)] : m_ctx.seg_count};
}

void DummyView::draw_page(int n, gdi_bitmap& bitmap, bool white, page_band_recorder* bands) {
    page_view view = make_page_view(n);
    view.bands = bands;
    FCAccess access(&m_ctx, &view.paths);
    const int first = page_start(n, view);
    if (first < 0) return;
    gdi_qt_dc dc(bitmap, &m_fonts);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), white ? 0xFFFFFFFFu : 0xFFE6E6E6u);
    dc.set_viewport_org(0, m_nPageTopOffset);
    DrawPage(dc, access, view, first, {0, 0}, 0, 0, n, 0, 0, 0);
    note_placed(n);
    ++pages_drawn;
}

void DummyView::draw_held_page(int n) {
    const int w = pt100_to_pixel(m_pageWidth, m_ctx.zoom), h = pt100_to_pixel(m_pageHeight, m_ctx.zoom);
    gdi_bitmap& b = m_PageBitmaps[size_t(n - 1)];
    if (b.width != std::max(w, 1) || b.height != std::max(h, 1)) b = gdi_bitmap(std::max(w, 1), std::max(h, 1));
    page_band_recorder bands;
    draw_page(n, b, true, &bands);
    m_pageBands[size_t(n - 1)] = std::move(bands.bands);
    m_pageRedraw[size_t(n - 1)] = {};
    m_pageRedrawLeft[size_t(n - 1)].clear();
    m_PageStates.set_cached(n, true);
}

namespace {

gdi_rect common_part(const gdi_rect& r, const gdi_rect& s) {
    const gdi_rect in{std::max(r.left, s.left), std::max(r.top, s.top), std::min(r.right, s.right),
                      std::min(r.bottom, s.bottom)};
    return in.empty() ? gdi_rect{} : in;
}

// What of a part r to draw again lies outside the part shown s, added to
// out in up to four rectangles (the bands above and below s across r, and
// beside it); nothing when s covers r.
void add_outside(const gdi_rect& r, const gdi_rect& s, std::vector<gdi_rect>& out) {
    const gdi_rect in = common_part(r, s);
    std::vector<gdi_rect> pieces;
    if (in.empty())
        pieces.push_back(r);
    else
        pieces = {{r.left, r.top, r.right, in.top},
                  {r.left, in.bottom, r.right, r.bottom},
                  {r.left, in.top, in.left, in.bottom},
                  {in.right, in.top, r.right, in.bottom}};
    auto within = [](const gdi_rect& a, const gdi_rect& b) {
        return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
    };
    for (const gdi_rect& p : pieces) {
        if (p.empty() || std::any_of(out.begin(), out.end(), [&](const gdi_rect& o) { return within(p, o); }))
            continue;
        std::erase_if(out, [&](const gdi_rect& o) { return within(o, p); });
        out.push_back(p);
    }
    // A few rectangles at most: more are held as the one that holds them.
    if (out.size() > 8) {
        gdi_rect all{};
        for (const gdi_rect& o : out) all = union_rect(all, o);
        out = {all};
    }
}

}  // namespace

void DummyView::draw_page_region(int n, const gdi_rect* shown) {
    gdi_rect& pending = m_pageRedraw[size_t(n - 1)];
    std::vector<gdi_rect>& left = m_pageRedrawLeft[size_t(n - 1)];
    // A changed part counts once, when it is first drawn, whole or in part.
    if (!shown) {
        // Each part on its own: what lies between them is drawn already.
        const bool counted = !pending.empty();
        std::vector<gdi_rect> parts = std::move(left);
        left.clear();
        if (counted) parts.push_back(pending);
        pending = {};
        for (const gdi_rect& r : parts) draw_region_of(n, r);
        regions_drawn += counted;
        return;
    }
    // What a paint left before, where it is shown now.
    std::vector<gdi_rect> still;
    for (const gdi_rect& r : left) {
        const gdi_rect now = common_part(r, *shown);
        if (now.empty()) {
            still.push_back(r);
            continue;
        }
        draw_region_of(n, now);
        add_outside(r, *shown, still);
    }
    left = std::move(still);
    const gdi_rect now = common_part(pending, *shown);
    if (now.empty()) return;  // none of it shown: it stays pending
    draw_region_of(n, now);
    add_outside(pending, *shown, left);
    pending = {};
    ++regions_drawn;
}

gdi_rect DummyView::redraw_left(int n) const {
    gdi_rect all{};
    if (n >= 1 && n <= int(m_pageRedrawLeft.size()))
        for (const gdi_rect& r : m_pageRedrawLeft[size_t(n - 1)]) all = union_rect(all, r);
    return all;
}

std::vector<gdi_rect> DummyView::page_parts_to_draw(int n) const {
    std::vector<gdi_rect> parts;
    if (!pending_redraw(n).empty()) parts.push_back(pending_redraw(n));
    if (n >= 1 && n <= int(m_pageRedrawLeft.size()))
        parts.insert(parts.end(), m_pageRedrawLeft[size_t(n - 1)].begin(), m_pageRedrawLeft[size_t(n - 1)].end());
    return parts;
}

void DummyView::draw_region_of(int n, const gdi_rect& area) {
    page_view view = make_page_view(n);
    view.redraw_clip = &area;
    FCAccess access(&m_ctx, &view.paths);
    const int first = page_start(n, view);
    if (first < 0) return;
    // The paper of the changed part, then everything that can leave ink in
    // it, drawn in the page's order with the part as the clip.
    gdi_qt_dc dc(m_PageBitmaps[size_t(n - 1)], &m_fonts);
    dc.set_viewport_org(0, m_nPageTopOffset);
    dc.intersect_clip_rect(area.left, area.top, area.right, area.bottom);
    dc.fill_rect(area, {GDI_BS_SOLID, 0xFFFFFF, 0, {}});
    DrawPage(dc, access, view, first, {0, 0}, 0, 0, n, 0, 0, 0);
}

gdi_rect DummyView::pending_redraw(int n) const {
    return n >= 1 && n <= int(m_pageRedraw.size()) ? m_pageRedraw[size_t(n - 1)] : gdi_rect{};
}

int DummyView::frames_composed(int state) const {
    int n = 0;
    for (const frame_info_entry& e : m_ctx.frames) n += e.kind < BLOCK_CBREAK && e.state == state;
    return n;
}

void DummyView::place_page(int n, page_band_recorder* bands) {
    page_view view = make_page_view(n);
    view.bands = bands;
    FCAccess access(&m_ctx, &view.paths);
    const int first = page_start(n, view);
    if (first < 0) return;
    PlacePage(access, view, first, {0, 0}, n);
    note_placed(n);
    ++pages_placed;
}

namespace {

// The segments of an entry are those of the composition before, moved with
// the array, with the places the view gave them.
bool kept(const frame_info_entry& e) {
    return e.state == 2 || e.same_as_before;
}

}  // namespace

void DummyView::note_composition() {
    // The page starts: those of a copied entry are where the entry stood
    // before, moved with it; a composed entry's are looked for.
    FCAccess access(&m_ctx);
    const bool aligned = m_entryRanges.size() == m_ctx.frames.size();
    std::vector<int> starts;
    std::vector<std::pair<int, int>> ranges(m_ctx.frames.size(), {0, -1});
    bool copied = false;
    for (std::size_t k = 0; k < m_ctx.frames.size(); ++k) {
        const frame_info_entry& e = m_ctx.frames[k];
        if (e.first_seg <= 0 || e.last_seg < e.first_seg) continue;
        ranges[k] = {e.first_seg, e.last_seg};
        const std::pair<int, int> was = aligned ? m_entryRanges[k] : std::pair<int, int>{0, -1};
        if (kept(e) && was.second - was.first == e.last_seg - e.first_seg) {
            copied = true;
            const int delta = e.first_seg - was.first;
            for (auto at = std::lower_bound(m_pageStarts.begin(), m_pageStarts.end(), was.first);
                 at != m_pageStarts.end() && *at <= was.second; ++at)
                starts.push_back(*at + delta);
        } else {
            // Read at the frame parts the composition listed, not at every
            // segment of the entry.
            access.AppendPageStartsAmongFrames(e.first_seg, e.last_seg + 1, starts);
        }
    }
    // The page of a segment: the last page that starts at or before it.
    auto page_of = [&](int i) {
        const auto at = std::upper_bound(starts.begin(), starts.end(), i);
        return std::max(1, int(at - starts.begin()));
    };
    std::vector<std::pair<int, int>> pages(m_ctx.frames.size());
    for (std::size_t k = 0; k < ranges.size(); ++k)
        if (ranges[k].second >= ranges[k].first && !starts.empty())
            pages[k] = {page_of(ranges[k].first), page_of(ranges[k].second)};
    // The pages where an entry was composed, now and before: the others hold
    // only copied segments, which kept their places.
    m_recomposed = {};
    if (copied && pages.size() == m_entryPages.size() && m_ctx.keep_view_places) {
        // 1 where only frames placed again as they were composed moved
        // (those behind a frame that grew or shrank), 2 where a frame was
        // composed.
        std::vector<uint8_t> changed(starts.size() + 1, 0);
        auto mark = [&](std::pair<int, int> range, uint8_t how) {
            if (range.first <= 0) return;
            for (int p = range.first; p <= range.second && p < int(changed.size()); ++p)
                changed[size_t(p)] = std::max(changed[size_t(p)], how);
        };
        for (std::size_t k = 0; k < pages.size(); ++k) {
            if (kept(m_ctx.frames[k])) continue;
            const uint8_t how = m_ctx.frames[k].state == 3 ? 1 : 2;
            mark(pages[k], how);
            mark(m_entryPages[k], how);
        }
        m_recomposed.serial = m_ctx.composition_serial;
        for (int p = 1; p < int(changed.size()); ++p)
            if (changed[size_t(p)]) {
                m_recomposed.pages.push_back(p);
                m_recomposed.composed.push_back(changed[size_t(p)] == 2);
            }
    }
    m_entryPages = std::move(pages);
    m_entryRanges = std::move(ranges);
    m_pageStarts = std::move(starts);
    m_pageStartsSerial = m_ctx.composition_serial;
}

bool DummyView::render_changed_pages() {
    const recomposed_pages changed = std::move(m_recomposed);
    m_recomposed = {};
    m_lastRenderRecounted = false;
    if (changed.serial == 0 || changed.serial != m_ctx.composition_serial || m_pageStartsSerial != changed.serial)
        return false;
    FCAccess access(&m_ctx);
    int32_t w = 0, h = 0;
    access.GetPageSize(w, h);
    const int pages = m_ctx.seg_count > 0 ? std::min(int(m_pageStarts.size()), kMaxRenderedPages) : 0;
    if (w != m_pageWidth || h != m_pageHeight || pages <= 0 || m_PageStates.count() <= 0 ||
        m_nPageTopOffset != page_display_shift(display_state(), m_ctx.zoom) ||
        m_pageBands.size() != m_PageBitmaps.size() || m_PageBitmaps.size() < size_t(kMaxRenderedPages))
        return false;
    // Pages added at the end (a frame that grew pushed the last lines onto
    // a new page) or taken away: the new ones hold frames placed again and
    // are drawn when they are shown; the pictures of those gone go.
    m_lastRenderRecounted = pages != m_PageStates.count();
    for (int n = pages + 1; n <= m_PageStates.count(); ++n) {
        m_PageBitmaps[size_t(n - 1)] = gdi_bitmap();
        m_pageBands[size_t(n - 1)].clear();
        m_pageRedraw[size_t(n - 1)] = {};
        m_pageRedrawLeft[size_t(n - 1)].clear();
    }
    m_PageStates.resize(pages);
    // The pages shown, and the caret's and the anchor's, are placed now.
    // A page behind a frame that grew or shrank holds only frames moved
    // down or up, every line of it in another place: it waits to be placed
    // until it is drawn, or until something reads its places (a click, a
    // key that moves the caret, a command, the quiet spell after typing),
    // so a keystroke that wraps a line costs what the pages shown cost, not
    // what the pages behind the caret cost.
    std::vector<uint8_t> shown(size_t(pages) + 1, 0);
    for (const visible_page& vp : ListVisiblePages(m_area))
        if (vp.page >= 1 && vp.page <= pages) shown[size_t(vp.page)] = 1;
    for (const caret_pos* c : {&m_ctx.caret_rec, &m_ctx.anchor_rec}) {
        const int p = c->seg > 0 ? page_of_segment(c->seg) : 0;
        if (p >= 1 && p <= pages) shown[size_t(p)] = 1;
    }
    m_placesWaiting.resize(size_t(pages) + 1, 0);
    for (std::size_t k = 0; k < changed.pages.size(); ++k) {
        const int n = changed.pages[k];
        if (n > pages) continue;
        if (!changed.composed[k] && !shown[size_t(n)]) {
            wait_for_places(n);
            continue;
        }
        page_band_recorder bands;
        place_page(n, &bands);
        if (!m_PageStates.current(n)) continue;  // drawn whole when it is used
        std::vector<page_band>& held = m_pageBands[size_t(n - 1)];
        gdi_rect& pending = m_pageRedraw[size_t(n - 1)];
        pending = union_rect(pending, changed_band_area(held, bands.bands));
        held = std::move(bands.bands);
    }
    return true;
}

int DummyView::page_of_segment(int i) const {
    if (m_pageStartsSerial != m_ctx.composition_serial || m_pageStarts.empty()) return 0;
    const auto at = std::upper_bound(m_pageStarts.begin(), m_pageStarts.end(), i);
    return std::max(1, int(at - m_pageStarts.begin()));
}

void DummyView::wait_for_places(int n) {
    if (size_t(n) >= m_placesWaiting.size()) m_placesWaiting.resize(size_t(n) + 1, 0);
    if (!m_placesWaiting[size_t(n)]) ++m_nPlacesWaiting;
    m_placesWaiting[size_t(n)] = 1;
    // Its picture is drawn whole when it is used (which places it).
    if (m_PageStates.cached(n)) m_PageStates.set_stale(n);
    if (size_t(n - 1) < m_pageBands.size()) m_pageBands[size_t(n - 1)].clear();
    if (size_t(n - 1) < m_pageRedraw.size()) {
        m_pageRedraw[size_t(n - 1)] = {};
        m_pageRedrawLeft[size_t(n - 1)].clear();
    }
}

void DummyView::note_placed(int n) {
    if (n < 1 || size_t(n) >= m_placesWaiting.size() || !m_placesWaiting[size_t(n)]) return;
    m_placesWaiting[size_t(n)] = 0;
    --m_nPlacesWaiting;
}

void DummyView::place_caret_pages() {
    if (m_nPlacesWaiting == 0) return;
    bool waiting = false;
    for (const caret_pos* c : {&m_ctx.caret_rec, &m_ctx.anchor_rec}) {
        const int p = c->seg > 0 ? page_of_segment(c->seg) : 0;
        waiting = waiting || (p >= 1 && size_t(p) < m_placesWaiting.size() && m_placesWaiting[size_t(p)]);
    }
    if (!waiting) return;
    PlaceWaitingPages();
    for (caret_pos* c : {&m_ctx.caret_rec, &m_ctx.anchor_rec})
        if (c->seg > 0 && c->seg < m_ctx.seg_count) put_caret_on(*c, m_ctx, c->seg, c->side);
}

void DummyView::clear_waiting_places() {
    m_placesWaiting.clear();
    m_nPlacesWaiting = 0;
}

void DummyView::PlaceWaitingPages() {
    if (m_nPlacesWaiting == 0) return;
    for (int n = 1; n < int(m_placesWaiting.size()) && m_nPlacesWaiting > 0; ++n)
        if (m_placesWaiting[size_t(n)]) {
            if (n <= m_PageStates.count()) place_page(n);
            note_placed(n);
        }
    clear_waiting_places();
}

void DummyView::PlacePages() {
    clear_waiting_places();
    // The page starts and the page count in one walk over the segments.
    const std::vector<int> starts = FCAccess(&m_ctx).PageStartIndices();
    for (int n = 1; n <= std::min(m_PageStates.count(), int(starts.size())); ++n) {
        page_view view = make_page_view(n);
        view.page_count = int32_t(starts.size());
        FCAccess paths_access(&m_ctx, &view.paths);
        PlacePage(paths_access, view, starts[size_t(n - 1)], {0, 0}, n);
        ++pages_placed;
    }
}

namespace {

// The quiet spell after a render before the held pages are drawn: longer
// than the gap between two keystrokes of a teacher typing on.
constexpr int kIdleDrawDelayMs = 150;

}  // namespace

int DummyView::held_pages_to_draw() const {
    int n = 0;
    for (int p = 1; p <= m_PageStates.count(); ++p)
        n += m_PageStates.cached(p) &&
             (!m_PageStates.current(p) || !pending_redraw(p).empty() || !redraw_left(p).empty());
    return n;
}

void DummyView::on_idle_draw() {
    // Not while a rebuild waits (the next paint composes again) or the view
    // is hidden.
    if (!isVisible() || busy || m_bRebuildNeeded) {
        m_idleDrawTimer.stop();
        return;
    }
    // The places the last keystrokes left waiting, before any picture.
    if (m_nPlacesWaiting > 0) {
        const int placed = pages_placed;
        PlaceWaitingPages();
        pages_placed = placed;
        m_idleDrawTimer.start(0, this);
        return;
    }
    // The held page to draw nearest the first page shown: the pages the
    // teacher scrolls to next are drawn first.
    const std::vector<visible_page> shown = ListVisiblePages(m_area);
    const int centre = shown.empty() ? 1 : shown.front().page;
    int best = 0;
    for (int p = 1; p <= m_PageStates.count(); ++p) {
        if (!m_PageStates.cached(p) ||
            (m_PageStates.current(p) && pending_redraw(p).empty() && redraw_left(p).empty()))
            continue;
        if (best == 0 || std::abs(p - centre) < std::abs(best - centre)) best = p;
    }
    if (best == 0) {
        m_idleDrawTimer.stop();
        return;
    }
    const int drawn = pages_drawn, regions = regions_drawn;
    if (m_PageStates.current(best)) draw_page_region(best);
    else draw_held_page(best);
    pages_drawn = drawn;
    regions_drawn = regions;
    ++pages_drawn_idle;
    // The next page in the next turn of the event loop, after the input
    // that came meanwhile.
    m_idleDrawTimer.start(0, this);
}

int DummyView::RenderPageBitmaps() {
    m_pageBands.resize(m_PageBitmaps.size());
    m_pageRedraw.resize(m_PageBitmaps.size());
    m_pageRedrawLeft.resize(m_PageBitmaps.size());
    m_idleDrawTimer.start(kIdleDrawDelayMs, this);
    // After an edit the view recomposed: only the pages it changed.
    m_lastRenderPartial = render_changed_pages();
    if (m_lastRenderPartial) return m_PageStates.count();
    FCAccess access(&m_ctx);
    access.GetPageSize(m_pageWidth, m_pageHeight);
    m_nPageTopOffset = page_display_shift(display_state(), m_ctx.zoom);
    const int pages = m_ctx.seg_count > 0 ? std::min(access.CountPages(), kMaxRenderedPages) : 0;
    m_PageStates.reset(pages);
    const int limit = page_cache_limit(m_ctx.zoom);
    if (m_host.step_progress) m_host.step_progress(1);
    // The places of every page now (the hit tests, the caret, the selection
    // and the input method read them on any page); the pictures of the held
    // pages when they are shown or asked for. Bitmaps of the right size are
    // kept for drawing over.
    PlacePages();
    for (int n = 1; n <= kMaxRenderedPages; ++n) {
        m_pageRedraw[size_t(n - 1)] = {};
        m_pageRedrawLeft[size_t(n - 1)].clear();
        if (n <= std::min(pages, limit)) {
            m_PageStates.set_stale(n);
        } else {
            m_PageBitmaps[size_t(n - 1)] = gdi_bitmap();
            m_pageBands[size_t(n - 1)].clear();
        }
    }
    return pages;
}

const gdi_bitmap* DummyView::page_bitmap(int n) {
    if (!m_PageStates.cached(n)) return nullptr;
    if (!m_PageStates.current(n)) draw_held_page(n);
    else draw_page_region(n);
    return &m_PageBitmaps[size_t(n - 1)];
}

const gdi_bitmap* DummyView::shown_page_bitmap(int n, const gdi_rect& shown) {
    if (!m_PageStates.current(n)) return EnsurePageBitmap(n) ? page_bitmap(n) : nullptr;
    // The pending parts are kept in the page's own coordinates, above the
    // bitmap's by the display shift.
    const gdi_rect part{shown.left, shown.top - m_nPageTopOffset, shown.right, shown.bottom - m_nPageTopOffset};
    draw_page_region(n, &part);
    return m_PageStates.cached(n) ? &m_PageBitmaps[size_t(n - 1)] : nullptr;
}

int DummyView::EnsurePageBitmap(int n) {
    if (m_PageStates.current(n)) {
        draw_page_region(n);
        return 1;
    }
    if (n < 1 || n > m_PageStates.count()) return 0;
    if (m_PageStates.cached(n)) draw_held_page(n);
    else RenderPageOnDemand(n);
    return m_PageStates.current(n) ? 1 : 0;
}

void DummyView::RenderPageOnDemand(int n) {
    FCAccess access(&m_ctx);
    access.GetPageSize(m_pageWidth, m_pageHeight);
    m_nPageTopOffset = page_display_shift(display_state(), m_ctx.zoom);
    const page_demand_plan plan = m_PageStates.plan_on_demand(n);
    for (int p : plan.drop) {
        m_PageBitmaps[size_t(p - 1)] = gdi_bitmap();
        m_pageBands[size_t(p - 1)].clear();
        m_pageRedraw[size_t(p - 1)] = {};
        m_pageRedrawLeft[size_t(p - 1)].clear();
        m_PageStates.set_cached(p, false);
    }
    m_PageStates.set_cached(n, false);
    for (int k = plan.first; k <= plan.last; ++k) draw_held_page(k);
}

void DummyView::UpdateDisplay() {
    m_nPageCount = std::max(0, RenderPageBitmaps());
    // The view's state the restoration reads; it clears the key flags.
    restore_state.editing = m_bEditEnabled;
    restore_state.search_link = search_link_state;
    restore_state.explanations_hidden = m_bExplanationsHidden;
    restore_state.answers_hidden = m_bAnswersHidden;
    restore_state.backspace = m_bBackspace;
    restore_state.forward_delete = m_bForwardDelete;
    restore_state.selecting = m_bSelecting;
    caret_restore_hooks hooks;
    hooks.can_edit_in_print = [this] { return CanEditInPrint(); };
    hooks.place_in_block = m_host.place_in_block;
    const int r = RestoreCaretAfterRedraw(m_ctx, restore_state, hooks);
    place_caret_pages();
    m_bBackspace = restore_state.backspace;
    m_bForwardDelete = restore_state.forward_delete;
    m_bSelecting = restore_state.selecting;
    if (r & RESTORE_RERENDER) m_nPageCount = std::max(0, RenderPageBitmaps());
    // A caret put home (print editing entered, a worksheet shown) shows its
    // format on the bars, as a click there does.
    if ((r & RESTORE_SYNC_TOOLBAR) && m_host.sync_format_toolbar) m_host.sync_format_toolbar();
}

void DummyView::RefreshView() {
    UpdateDisplay();
    // Another page count moves the scroll range: the whole view is painted
    // again (from the pages' pictures, drawn again where they changed).
    if (m_lastRenderPartial && !m_lastRenderRecounted) update(changed_region());
    else update();
}

bool DummyView::block_display_shown() const {
    return m_host.settings && m_host.settings->BlockViewFlg == 1 &&
           (m_bEditEnabled || (search_link_state == 5 && display_state() == 2));
}

void DummyView::note_painted_blocks(int n, uint64_t signature) {
    if (n < 1) return;
    if (m_paintedBlocks.size() <= size_t(n)) m_paintedBlocks.resize(size_t(n) + 1, 0);
    m_paintedBlocks[size_t(n)] = signature;
}

bool DummyView::blocks_unchanged() const {
    for (const visible_page& vp : ListVisiblePages(m_area)) {
        if (vp.page < 1 || size_t(vp.page) >= m_paintedBlocks.size() || m_paintedBlocks[size_t(vp.page)] == 0)
            return false;
        page_view view = make_page_view(vp.page);
        const auto [first, end] = page_segments(vp.page);
        if (BlockFramesSignature(m_ctx, view, vp.page, work_mode == WORK_MODE_ANSWER_SHEET, first, end) !=
            m_paintedBlocks[size_t(vp.page)])
            return false;
    }
    return true;
}

QRegion DummyView::changed_region() const {
    // The input method's text or block frames that moved are drawn over the
    // pages at every paint: the whole view. The selection and the object
    // markers: where they were painted and where they stand now.
    const bool overlays = m_bPaintedOverlays || !m_preedit.isEmpty() || (block_display_shown() && !blocks_unchanged());
    if (overlays || !m_space) return QRegion(rect());
    QRegion region = m_paintedSelection + m_space->overlay_region();
    const page_area_geometry& g = m_area;
    for (const visible_page& vp : ListVisiblePages(g))
        for (const gdi_rect& r : page_parts_to_draw(vp.page)) {
            const int origin_x = vp.dst_left - vp.src_left, origin_y = vp.dst_top - vp.src_top;
            region += QRect(origin_x + r.left, origin_y + r.top + m_nPageTopOffset, r.width(), r.height()) &
                      QRect(QPoint(vp.dst_left, vp.dst_top), QPoint(vp.dst_right - 1, vp.dst_bottom - 1));
        }
    // The caret where it was painted and where it stands now.
    region += m_rcCaret.adjusted(-1, -1, 1, 1);
    const caret_pos& c = m_ctx.caret_rec;
    if (c.height > 0) {
        const int x = g.page_left - g.scroll_x + pt100_to_pixel(c.x, g.zoom);
        const int y = g.page_top - g.scroll_y + pt100_to_pixel(c.y, g.zoom) + m_nPageTopOffset;
        region += QRect(x - 1, y - 1, 4, std::max(2, pt100_to_pixel(c.height, g.zoom)) + 2);
    }
    return region;
}

void DummyView::RenderPagesAndRepaint() {
    m_nPageCount = std::max(0, RenderPageBitmaps());
    update();
}

void DummyView::RebuildPageBitmaps() {
    RenderPagesAndRepaint();
}

void DummyView::RebuildPageBitmapsNoRedraw() {
    m_nPageCount = std::max(0, RenderPageBitmaps());
}

void DummyView::apply_work_mode_menus() {
    if (!m_host.enable_top_menu) return;
    const VarnoSettings& s = *m_host.settings;
    const bool editing = work_mode == WORK_MODE_PRINT_EDIT || (work_mode == WORK_MODE_MYDB && display_state() == 2);
    const bool sheet = work_mode == WORK_MODE_ANSWER_SHEET;
    auto bars = [&](bool on, bool settings_bar) {
        if (!m_host.show_bar) return;
        m_host.show_bar(193, on && s.ToolFontViewFlg == 1);
        m_host.show_bar(225, on && s.ToolLayoutViewFlg == 1);
        m_host.show_bar(631, on && s.ToolAnswerViewFlg == 1);
        m_host.show_bar(646, settings_bar && s.ToolAnswercolumn == 1);
        m_host.show_bar(649, on && s.ToolTableViewFlg == 1);
        m_host.show_bar(703, on && s.ToolStandardViewFlg == 1);
        m_host.show_bar(705, on && s.ToolInsertViewFlg == 1);
    };
    const bool in_cell = caret_flags.in_cell != 0;
    if (editing) {
        bars(true, false);
        const bool searching = search_link_state == 5;
        for (int m : {MENU_EDIT, MENU_INSERT, MENU_FORMAT, MENU_FORMULA, MENU_ANSWER, MENU_BLOCK})
            m_host.enable_top_menu(m, !searching);
        m_host.enable_top_menu(MENU_TABLE, !searching && in_cell);
    } else if (sheet) {
        bars(true, true);
        for (int m : {MENU_EDIT, MENU_INSERT, MENU_FORMAT, MENU_FORMULA, MENU_ANSWER}) m_host.enable_top_menu(m, true);
        m_host.enable_top_menu(MENU_BLOCK, false);
        m_host.enable_top_menu(MENU_TABLE, in_cell);
    } else {
        bars(false, false);
        for (int m : {MENU_EDIT, MENU_INSERT, MENU_FORMAT, MENU_TABLE, MENU_FORMULA, MENU_ANSWER, MENU_BLOCK})
            m_host.enable_top_menu(m, false);
    }
}

void DummyView::LoadStartStyle() {
    if (!m_bFirstPaint) return;
    m_optionsMissingCreate = 0;
    std::error_code ec;
    if (!std::filesystem::exists(m_host.program_style_folder / "options.lst", ec)) m_optionsMissingPaint = 1;
    const std::string name = m_host.settings->SetName;
    if (name.empty() || name == "高校" || name == "中学" || name == "大学入試") LoadSchoolDefaultStyle();
    else LoadNamedStyle(utf8_to_ucs2(name).value_or(u""));
    m_bFirstPaint = 0;
}

void DummyView::rebuild_if_needed() {
    if (work_mode == WORK_MODE_PRINT_SETTINGS) {
        if (m_bRebuildNeeded || compare_varno_style(m_editedStyle, m_savedStyle) != 0)
            RebuildPrint("", "", display_state(), m_editedStyle);
        m_bRebuildNeeded = 0;
        std::string msg;
        copy_varno_style(m_savedStyle, m_editedStyle, msg);
        m_printName->hide();
        return;
    }
    if (work_mode == WORK_MODE_ANSWER_SHEET) {
        if (m_bRebuildNeeded) RebuildPrint("", "", 3, m_answerStyle);
        m_bRebuildNeeded = 0;
        return;
    }
    const int state = display_state();
    if (state == 1) {
        if (m_bRebuildNeeded || zoom_changed) RebuildPrint("", "", 1, m_style);
    } else if (state == 2) {
        bool changed = m_bRebuildNeeded != 0;
        for (Mondai& m : m_problems.entries) {
            if (m.print_position != m.doc_value_a) changed = true;
            m.doc_value_a = m.print_position;
        }
        if (changed) RebuildPrint("", "", 2, m_style);
    }
    m_bRebuildNeeded = 0;
    zoom_changed = 0;
}

void DummyView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (busy) return;
    // A selection is painted wherever its segments lie.
    if (caret_has_selection(m_ctx)) PlaceWaitingPages();
    // What lies at the caret, for the menus and the bars.
    caret_info = CaretInfo();
    caret_flags = CaretContextFlags();
    if (m_ctx.seg_count > 0) GetCaretInfo(m_ctx, m_ctx.caret_rec, m_ctx.anchor_rec, caret_info, caret_flags);
    apply_work_mode_menus();
    LoadStartStyle();
    if (display_state() == 0) m_host.settings->CurrentView = 1;
    if (QWidget* b = button(CMD_VIEW_SHOW_PROBLEM)) b->setEnabled(work_mode != WORK_MODE_PRINT_SETTINGS);
    rebuild_if_needed();
    const QRect caret_before = m_rcCaret;
    m_space->Layout(p, rect());
    m_bPaintedOverlays = !m_preedit.isEmpty();
    m_paintedSelection = m_space->painted_overlays;
    m_nPaintedState = display_state();
    // The input method's candidate window follows the caret.
    if (m_rcCaret != caret_before) caret_moved();
    emit painted();
}
