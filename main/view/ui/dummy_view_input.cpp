// The worksheet view's input: the mouse (the press that places the caret,
// Shift selection, the drag selection with its automatic scroll, the table
// column drag, the double click on a part, the right button), the keys
// (the gate every key passes, the arrows over the composed lines, Enter,
// Backspace and Delete), the typed characters collected in the pending
// buffer and applied in one edit per flush, and the input method: its
// pre-edit text drawn inline at the caret over the page images, its commit
// typed as characters are.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextCharFormat>

#include "main/app/message_box.h"
#include "main/app/ui/common/qt_keys.h"
#include "main/compose/caret_line_keys.h"
#include "main/compose/caret_nav.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/compose/hit_testing.h"
#include "main/view/cell_tab.h"
#include "main/view/page_cache.h"
#include "main/view/ui/doc_space.h"
#include "main/view/ui/dummy_view.h"
#include "platform/fonts/font_aliases.h"
#include "platform/text/encoding.h"

namespace {

// The info bar's strip along the top, where no mouse handler acts.
constexpr int kTopStrip = 31;
// The typing timer's interval (ms).
constexpr int kTypingInterval = 100;
// One drag-scroll step and the band along the page area's edges (pixels).
constexpr int kDragScrollStep = 28;
constexpr int kDragScrollBand = 100;
// The Tab key's code.
constexpr int KEY_TAB = 9;
// A column boundary stays this far (1/100 pt) from its neighbours.
constexpr int32_t kColumnMinimum = 1050;

bool same_place(const caret_pos& a, const caret_pos& b) {
    return a.seg == b.seg && a.side == b.side && a.x == b.x && a.y == b.y;
}

QString face_of(std::string_view face) {
    const face_alias* alias = find_face_alias(face);
    if (alias && !alias->targets[0].empty())
        return QString::fromUtf8(alias->targets[0].data(), qsizetype(alias->targets[0].size()));
    return QString::fromUtf8(face.data(), qsizetype(face.size()));
}

}  // namespace

// --- BaseView's questions.

const fcmini_ctx* DummyView::composed() const {
    return m_ctx.seg_count > 0 ? &m_ctx : nullptr;
}

bool DummyView::client_to_page(QPoint p, int32_t& px, int32_t& py) const {
    if (p.y() < kTopStrip && p.x() < m_space->info_bar.right()) return false;
    if (!m_space->page_area.contains(p)) return false;
    return screen_to_column(m_area, p.x(), p.y() - m_nPageTopOffset, px, py);
}

int32_t DummyView::page_x_at(QPoint client) const {
    int32_t px = 0, py = 0;
    return client_to_page(client, px, py) ? px : 0;
}

int32_t DummyView::pixels_to_units(int pixels) const {
    return pixel_to_pt100(pixels, m_ctx.zoom);
}

// --- Mouse.

// A selection from a problem into a print head or an all-answers heading
// is taken back; a caret alone crosses nothing.
bool DummyView::crosses_fixed_frame() const {
    return !caret_anchor_empty(m_ctx.anchor_rec) && sel_crosses_fixed_frame(m_ctx, m_ctx.anchor_rec, m_ctx.caret_rec);
}

void DummyView::mousePressEvent(QMouseEvent* event) {
    if (busy) return;
    const QPoint at = event->pos();
    if (at.y() < kTopStrip && at.x() < m_space->info_bar.right()) return;
    // What was typed just before goes in where it was typed, before the
    // click moves the caret.
    FlushTypedText();
    PlaceWaitingPages();
    int32_t px = 0, py = 0;
    const bool on_page = client_to_page(at, px, py);
    HitResult picture;
    anchored_image_click = on_page && m_ctx.seg_count > 0 && HitTestObject(px, py, picture) &&
                                   fseg_base_kind(picture.hit_segment.kind) == FSEG_IMAGE &&
                                   picture.hit_segment.float_side > 0
                               ? picture.hit_index + 1
                               : 0;
    if (event->button() == Qt::RightButton) {
        setFocus();
        // The menu's preparation keeps or moves the caret by what lies
        // under the pointer.
        if (context_menu_requested) context_menu_requested(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    if (m_formulaEdit.editing) EndFormulaEdit();
    m_nDragScroll = 0;
    const caret_pos saved = m_ctx.caret_rec;
    if (search_link_state == 5) {
        ShowMessage(245);
        setFocus();
        return;
    }
    if (!m_bEditEnabled || !on_page || m_ctx.seg_count < 1) {
        setFocus();
        return;
    }
    HitResult h;
    if (HitTestObject(px, py, h) && h.hit_segment.kind == FSEG_TABLE) {
        HitResult cell = h;
        if (HitTestColumnBoundary(cell, px, py)) {
            m_nDragTable = h.hit_index;
            m_nDragCell = cell.hit_index;
            m_ptDragStart = m_ptDragLast = at;
            m_nDragGuideX = at.x();
            m_bColumnDrag = 1;
            update();
            setFocus();
            return;
        }
    }
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    if (shift) {
        if (!caret_has_selection(m_ctx)) m_ctx.anchor_rec = m_ctx.caret_rec;
    } else {
        m_ctx.anchor_rec = caret_pos();
    }
    caret_pos r = m_ctx.caret_rec;
    if (hit_test_caret(r, px, py, m_ctx)) m_ctx.caret_rec = r;
    if (crosses_fixed_frame()) m_ctx.caret_rec = saved;
    select_table_cells(m_ctx);
    if (m_host.sync_format_toolbar) m_host.sync_format_toolbar();
    m_bSelecting = 1;
    m_nMoveCount = 0;
    if (display_state() != 3 && print_name_at_caret) UpdateStatusBar(print_name_at_caret());
    caret_moved();
    update();
    setFocus();
}

void DummyView::drag_select_at(QPoint at) {
    const QRect area = page_area();
    int32_t px = 0, py = 0;
    if (!area.contains(at) || !client_to_page(at, px, py)) return;
    const caret_pos saved = m_ctx.caret_rec;
    if (caret_anchor_empty(m_ctx.anchor_rec)) m_ctx.anchor_rec = m_ctx.caret_rec;
    caret_pos r = m_ctx.caret_rec;
    if (hit_test_caret(r, px, py, m_ctx)) m_ctx.caret_rec = r;
    if (crosses_fixed_frame()) m_ctx.caret_rec = saved;
    select_table_cells(m_ctx);
    if (!caret_has_selection(m_ctx)) return;
    ScrollCaretIntoView();
    // Near the page area's lower or upper edge the pages scroll a line.
    bool down = false;
    if (at.y() >= area.bottom() - kDragScrollBand) {
        on_scroll(1, QAbstractSlider::SliderSingleStepAdd);
        m_nDragScroll += kDragScrollStep;
        down = true;
    }
    if (at.y() <= area.top() + kDragScrollBand) {
        on_scroll(1, QAbstractSlider::SliderSingleStepSub);
        if (down) on_scroll(1, QAbstractSlider::SliderSingleStepSub);
        m_nDragScroll -= down ? 2 * kDragScrollStep : kDragScrollStep;
    }
    update(area);
}

void DummyView::mouseMoveEvent(QMouseEvent* event) {
    m_bInMouseMove = 1;
    const QPoint at = event->pos();
    m_bTracking = 1;
    mouse_cursor_at(at);
    if (m_bColumnDrag && (event->buttons() & Qt::LeftButton)) {
        m_ptDragLast = at;
        if (at.x() != m_nDragGuideX) {
            int guide = std::abs(at.x() - m_ptDragStart.x()) <= 5 ? m_ptDragStart.x() : at.x();
            // The neighbouring boundaries of the dragged column's row.
            int32_t px = 0, py = 0;
            HitResult table;
            if (client_to_page(m_ptDragStart, px, py) && HitTestObject(px, py, table) &&
                HitTestColumnBoundary(table, px, py)) {
                const seg_rect cell = table.hit_rect;
                const bool left_edge = std::abs(px - cell.x) < std::abs(px - (cell.x + cell.w));
                const seg_rect t = SegmentRect(m_nDragTable);
                int32_t lo = left_edge ? t.x : cell.x, hi = left_edge ? cell.x + cell.w : t.x + t.w;
                // The next boundary is the right edge of the cell that
                // starts where the dragged one ends.
                for (int k = m_ctx.segs[std::size_t(m_nDragTable)].table.first_cell; k > 0 && k < m_ctx.seg_count;
                     k = m_ctx.segs[std::size_t(k)].cell.next_cell) {
                    if (m_ctx.segs[std::size_t(k)].kind != FSEG_CELL) break;
                    const seg_rect c = SegmentRect(k);
                    if (k == table.hit_index || c.y > py || c.y + c.h < py) continue;
                    if (!left_edge && c.x >= cell.x + cell.w) hi = std::min(hi, c.x + c.w);
                }
                // The border moves by the guide's distance from the press
                // point (which may lie a few pixels beside the border): the
                // limits are distances from the border, in whole pixels
                // towards it (the conversion truncates towards zero).
                const int32_t border = left_edge ? cell.x : cell.x + cell.w;
                const int min_x = m_ptDragStart.x() + pt100_to_pixel(lo + kColumnMinimum - border, m_ctx.zoom);
                const int max_x = m_ptDragStart.x() + pt100_to_pixel(hi - kColumnMinimum - border, m_ctx.zoom);
                if (guide != m_ptDragStart.x() && min_x <= max_x) guide = std::clamp(guide, min_x, max_x);
            }
            m_nDragGuideX = guide;
            update(page_area());
        }
    } else if (m_bSelecting && (event->buttons() & Qt::LeftButton)) {
        if (++m_nMoveCount % 5 == 0) drag_select_at(at);
    }
    m_bInMouseMove = 0;
}

void DummyView::DragScrollStep() {
    if (!m_bSelecting || m_bInMouseMove) return;
    const QPoint at = mapFromGlobal(QCursor::pos());
    if (!page_area().contains(at)) return;
    drag_select_at(at);
    update();
}

void DummyView::mouseReleaseEvent(QMouseEvent*) {
    if (!m_bEditEnabled) return;
    if (caret_has_selection(m_ctx) && m_host.sync_format_toolbar) m_host.sync_format_toolbar();
    if (m_bColumnDrag) {
        m_bColumnDrag = 0;
        // The table editor moves the pressed cell's border.
        if (column_width_changed) column_width_changed(m_nDragCell, m_ptDragStart, QPoint(m_nDragGuideX, m_ptDragLast.y()));
        update();
    }
    m_bSelecting = 0;
    update();
}

void DummyView::leaveEvent(QEvent* event) {
    m_bTracking = 0;
    m_bSelecting = 0;
    QWidget::leaveEvent(event);
}

void DummyView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->pos();
    int32_t px = 0, py = 0;
    if (busy || !client_to_page(at, px, py)) return;
    PlaceWaitingPages();
    // An open edit ends first: its re-import may compose the pages anew.
    if (m_formulaEdit.editing) EndFormulaEdit();
    HitResult h;
    HitTestObject(px, py, h);
    const int index = hit_object_index;
    if (!h.hit || (h.hit_segment.kind != FSEG_FORMULA && h.hit_segment.kind != FSEG_FIGURE)) return;
    if (!m_bEditEnabled) return;
    caret_pos r = m_ctx.caret_rec;
    if (hit_test_caret(r, px, py, m_ctx)) m_ctx.caret_rec = r;
    CaretInfo info;
    CaretContextFlags flags;
    if (GetCaretInfo(m_ctx, m_ctx.caret_rec, m_ctx.anchor_rec, info, flags) < 0) return;
    if (display_state() == 2 && (work_mode == WORK_MODE_PROBLEM_SELECTION || work_mode == WORK_MODE_PRINT_SETTINGS))
        return;
    if (h.hit_segment.kind == FSEG_FORMULA) {
        if (caret_anchor_empty(m_ctx.anchor_rec)) m_ctx.anchor_rec = m_ctx.caret_rec;
        // Entered from the right when the caret already stands at or after
        // the formula, or the formula opens its line.
        const caret_pos& c = m_ctx.caret_rec;
        const bool opens_line = index < 1 || !caret_stop_at(m_ctx, index - 1);
        const int32_t side = (c.seg > index || (c.seg == index && c.side == 2) || opens_line) ? 2 : 1;
        OpenFormulaAt(index, info, side, 0);
        return;
    }
    if (open_part) open_part(h.hit_segment.kind, index, info);
}

// --- Keyboard.

bool DummyView::CanEditInPrint() const {
    const int q = m_style.show_mondai != 0, a = m_style.show_kotae != 0, e = m_style.show_kaisetsu != 0;
    const int shown_a = !m_bAnswersHidden, shown_e = !m_bExplanationsHidden;
    if (!q && !a && !e) return false;
    if (!q && !a && e && !shown_e) return false;
    if (!q && a && !e && !shown_a) return false;
    if (!q && a && e && !shown_a && !shown_e) return false;
    return true;
}

bool DummyView::InputGate() const {
    if (busy || !m_bEditEnabled || m_bFlushing) return false;                       // G1
    if (m_ctx.seg_count < 1 || (m_ctx.caret_rec.x <= 0 && m_ctx.caret_rec.y <= 0)) return false;  // G2
    if (work_mode != WORK_MODE_ANSWER_SHEET) {                                             // G3
        bool any = false;
        for (const Mondai& m : m_problems.entries)
            any = any || (!m.id.empty() && m.shown == 1 && m.print_position >= 0);
        if (!any) return false;
    }
    if (!CanEditInPrint()) return false;  // G4
    // G5: print heads, all-answers headings and table cells are always
    // open to typing; elsewhere the block operations decide.
    int frame = -1;
    for (int i = std::min(m_ctx.caret_rec.seg, m_ctx.seg_count - 1); i >= 0 && frame < 0; --i)
        if (m_ctx.segs[std::size_t(i)].kind == FSEG_FRAME && m_ctx.segs[std::size_t(i)].nest_depth == 0) frame = i;
    const int32_t type = frame >= 0 ? m_ctx.segs[std::size_t(frame)].frame.frame_type : 0;
    if (type == FRAME_PTHEADER || type == FRAME_ZENKAITO || caret_flags.in_cell) return true;
    return !(block_edit_refused && block_edit_refused() == 1);
}

void DummyView::AppendTyped(const std::u16string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        const std::size_t units = (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) ? 2 : 1;
        if (c == u'\r' || c <= 28) {
            i += units;
            continue;
        }
        const std::u16string piece = c == u'<' ? u"&lt;" : c == u'>' ? u"&gt;" : text.substr(i, units);
        // A character goes in whole or not at all.
        if (m_pending.size() + piece.size() <= kPendingLimit) m_pending += piece;
        i += units;
    }
}

void DummyView::OnChar(char16_t c) {
    if (!InputGate()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AppendTyped(std::u16string(1, c));
    QApplication::restoreOverrideCursor();
}

void DummyView::FlushTypedText() {
    if (m_bFlushing) return;
    DragScrollStep();
    // While a long rebuild pumps messages the text waits for the next
    // flush: the edit would refuse it and it would be lost.
    if (m_pending.empty() || busy) return;
    m_bFlushing = 1;
    std::string text = ucs2_to_utf8(m_pending);
    m_pending.clear();
    std::erase_if(text, [](char c) { return c == '\x08' || c == '\x7f'; });
    if (apply_typed_text && !text.empty()) {
        // Typing writes no formula part: the composition takes the parts'
        // placements as the last one read them.
        m_ctx.placements_unchanged = 1;
        apply_typed_text(text);
        m_ctx.placements_unchanged = 0;
    }
    m_bFlushing = 0;
    caret_moved();
}

void DummyView::ScrollCaretIntoView() {
    const caret_pos& c = m_ctx.caret_rec;
    if (c.height <= 0 || !m_space) return;
    const QRect area = page_area();
    const int top = pt100_to_pixel(c.y, m_ctx.zoom) + m_nPageTopOffset;
    const int bottom = top + pt100_to_pixel(c.height, m_ctx.zoom);
    // The caret's x in the page column, from the area's left at no scroll.
    const int x = pt100_to_pixel(c.x, m_ctx.zoom) + (m_area.page_left - m_area.area_left);
    QPoint s = m_ptScroll;
    if (top < s.y()) s.setY(top);
    else if (bottom + 42 > s.y() + area.height()) s.setY(bottom + 42 - area.height());
    if (x < s.x()) s.setX(std::max(0, x - 10));
    else if (x > s.x() + area.width() - 10) s.setX(x - area.width() + 10);
    if (s != m_ptScroll) set_scroll(s);
}

void DummyView::FollowCaret() {
    if (m_bFollowCaret) return;
    m_bFollowCaret = true;
    // Posted: it runs when the event that edited has returned, ahead of the
    // repaint the edit asked for (a repaint waits behind the ordinary
    // events), so that the pages are painted once, where the caret is.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bFollowCaret = false;
            // An open formula edit stands where its caret stood.
            if (busy || m_formulaEdit.editing) return;
            ScrollCaretIntoView();
        },
        Qt::QueuedConnection);
}

void DummyView::caret_moved() {
    if (QInputMethod* im = QGuiApplication::inputMethod())
        if (hasFocus()) im->update(Qt::ImEnabled | Qt::ImCursorRectangle | Qt::ImFont);
}

void DummyView::arrow_key(int vk, bool shift) {
    PlaceWaitingPages();
    const caret_pos before = m_ctx.caret_rec, anchor = m_ctx.anchor_rec;
    current_key = vk;
    // Home and End move along the caret's line.
    if (vk == KEY_HOME || vk == KEY_END)
        caret_line_edge_key(m_ctx, vk, shift ? 1 : 0);
    else
        caret_arrow_key(m_ctx, vk, shift ? 1 : 0);
    current_key = 0;
    // A step onto a formula opens it: Left at its end, Right at its start.
    caret_pos formula;
    if ((vk == KEY_LEFT || vk == KEY_RIGHT) && !same_place(before, m_ctx.caret_rec) &&
        FindFormulaAtCaret(formula) && HasFormulaControl()) {
        CaretInfo info;
        CaretContextFlags flags;
        if (GetCaretInfo(m_ctx, m_ctx.caret_rec, m_ctx.anchor_rec, info, flags) >= 0) {
            ScrollCaretIntoView();
            update();
            OpenFormulaAt(formula.seg, info, 2, vk == KEY_LEFT ? 1 : 0);
            if (m_host.sync_format_toolbar) m_host.sync_format_toolbar();
            return;
        }
    }
    if ((vk == KEY_UP || vk == KEY_DOWN) && print_name_at_caret) UpdateStatusBar(print_name_at_caret());
    if (!same_place(before, m_ctx.caret_rec) || !same_place(anchor, m_ctx.anchor_rec)) {
        ScrollCaretIntoView();
        if (m_host.sync_format_toolbar) m_host.sync_format_toolbar();
        update();
    }
}

void DummyView::backspace_key() {
    m_bBackspace = 1;
    // What was typed just before goes in first, so that the deletion takes
    // the character before the caret as the teacher sees it.
    FlushTypedText();
    PlaceWaitingPages();
    if (!caret_has_selection(m_ctx) && caret_anchor_empty(m_ctx.caret_rec)) return;
    m_ctx.placements_unchanged = 1;
    const int removed = delete_key ? delete_key(true) : 0;
    m_ctx.placements_unchanged = 0;
    if (!removed) update();
}

void DummyView::delete_forward_key() {
    PlaceWaitingPages();
    m_ctx.placements_unchanged = 1;
    const int removed = delete_key ? delete_key(false) : 0;
    m_ctx.placements_unchanged = 0;
    (void)removed;
}

void DummyView::tab_key(bool back) {
    // What was typed goes into the cell it was typed in first.
    FlushTypedText();
    PlaceWaitingPages();
    if (caret_tab_cell(m_ctx, back) != CELL_TAB_MOVED) return;
    ScrollCaretIntoView();
    if (m_host.sync_format_toolbar) m_host.sync_format_toolbar();
    update();
}

void DummyView::OnKeyDown(int vk, bool shift) {
    if (!InputGate()) return;
    m_bAfterOverlay = 0;
    caret_flags.box_content_selected = 0;
    caret_flags.touches_object = 0;
    switch (vk) {
    case KEY_BACKSPACE: backspace_key(); break;
    case 13:
        // Enter splits the paragraph wherever the caret stands: before or
        // behind a formula, a figure or a table as between two characters.
        // Inside a text box the box keeps its one paragraph.
        if (!caret_flags.in_nested && m_pending.size() < kPendingLimit) m_pending += u'\n';
        break;
    case KEY_LEFT:
    case KEY_UP:
    case KEY_RIGHT:
    case KEY_DOWN:
    case KEY_HOME:
    case KEY_END:
        FlushTypedText();
        arrow_key(vk, shift);
        break;
    case 46: delete_forward_key(); break;
    case KEY_TAB: tab_key(shift); break;
    default: break;
    }
    select_table_cells(m_ctx);
    if (vk != KEY_BACKSPACE) FlushTypedText();
    if (!caret_has_selection(m_ctx)) caret_flags.in_character_box = 0;
    m_bForwardDelete = 0;
    caret_moved();
}

namespace {

// A key that only adds typed text (or a line) where it is typed: in the
// view, no drawn place beyond the caret's page is read.
bool typing_key(const QKeyEvent& key, bool in_view) {
    if ((key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::NoModifier) return false;
    // Enter adds a line in the view; elsewhere it may run what a box or a
    // dialog does with it.
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) return in_view;
    const QString text = key.text();
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

}  // namespace

bool DummyView::eventFilter(QObject* watched, QEvent* event) {
    if (m_nPlacesWaiting > 0) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
        case QEvent::Shortcut:
            PlaceWaitingPages();
            break;
        // Every key asks first whether it is a shortcut (of the window the
        // view lies in); typed text reads no places, here or in a box.
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            if (!typing_key(*static_cast<QKeyEvent*>(event), hasFocus())) PlaceWaitingPages();
            break;
        default: break;
        }
    }
    return BaseView::eventFilter(watched, event);
}

void DummyView::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier) {
        // The main window's accelerators.
        QWidget::keyPressEvent(event);
        return;
    }
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    const int key = event->key();
    // Shift+Tab comes as a key of its own.
    const int vk = key == Qt::Key_Enter ? 13 : key == Qt::Key_Backtab ? KEY_TAB : vk_of_qt_key(key);
    OnKeyDown(vk, shift || key == Qt::Key_Backtab);
    const QString text = event->text();
    if (vk != 13 && vk != KEY_BACKSPACE && vk != 46 && vk != KEY_TAB)
        for (QChar c : text) OnChar(char16_t(c.unicode()));
    event->accept();
}

bool DummyView::focusNextPrevChild(bool) {
    // The key then reaches keyPressEvent: in a table cell it moves the
    // caret to the next cell, elsewhere nothing takes it and the character
    // typing drops it.
    return false;
}

void DummyView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_typingTimer.timerId()) FlushTypedText();
    else if (event->timerId() == m_idleDrawTimer.timerId()) on_idle_draw();
    else QWidget::timerEvent(event);
}

// --- Input method.

void DummyView::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    const bool had_preedit = !m_preedit.isEmpty();
    if (!commit.isEmpty() && InputGate()) {
        AppendTyped(commit.toStdU16String());
        FlushTypedText();
    }
    m_preedit = InputGate() ? event->preeditString() : QString();
    m_preeditCursor = int(m_preedit.size());
    m_preeditClauseStart = m_preeditClauseLength = 0;
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        if (a.type == QInputMethodEvent::Cursor) m_preeditCursor = a.start;
        if (a.type == QInputMethodEvent::TextFormat && a.length > 0) {
            const QTextCharFormat f = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            if (f.background().style() != Qt::NoBrush || f.fontWeight() > QFont::Normal) {
                m_preeditClauseStart = a.start;
                m_preeditClauseLength = a.length;
            }
        }
    }
    event->accept();
    // The text being converted is drawn over the pages: where it was or is,
    // the page area is painted again. A commit alone repaints what its edit
    // changed (the refresh after the edit asked for that), not the whole
    // view with its bars and rulers.
    if (had_preedit || !m_preedit.isEmpty()) update(m_space ? page_area() : rect());
}

QVariant DummyView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled: {
        // As the composition window is placed: no flush running, a placed
        // caret inside the page area.
        const QPoint c = m_rcCaret.topLeft();
        return !m_bFlushing && c.x() >= 1 && c.y() >= 1 && page_area().contains(c) && m_bEditEnabled;
    }
    case Qt::ImCursorRectangle: return QRect(m_rcCaret);
    case Qt::ImAnchorRectangle: return QRect(m_rcCaret);
    case Qt::ImFont: {
        QFont f(face_of("ＭＳ 明朝"));
        const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
        const int points = (500 - int(m_ctx.zoom * -1050.0f)) / 100;
        f.setPixelSize(std::max(1, points * 96 / dpi));
        return f;
    }
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: return 0;
    case Qt::ImSurroundingText: return QString();
    default: return QWidget::inputMethodQuery(query);
    }
}

QRect DummyView::caret_line_tail() const {
    const caret_pos& c = m_ctx.caret_rec;
    if (c.seg < 0 || c.seg >= m_ctx.seg_count) return {};
    int line = c.seg;
    while (line >= 0 && fseg_base_kind(m_ctx.segs[std::size_t(line)].kind) != FSEG_LINE) --line;
    if (line < 0) return {};
    const fseg& l = m_ctx.segs[std::size_t(line)];
    if (l.drawn_w <= 0 || l.drawn_h <= 0) return {};
    const page_area_geometry& g = m_area;
    const int top = g.page_top - g.scroll_y + pt100_to_pixel(l.drawn_y, g.zoom) + m_nPageTopOffset;
    const int bottom = top + std::max(1, pt100_to_pixel(l.drawn_h, g.zoom));
    const int right = g.page_left - g.scroll_x + pt100_to_pixel(l.drawn_x + l.drawn_w, g.zoom);
    const int left = m_rcCaret.left();
    if (right <= left || m_rcCaret.top() < top - 1 || m_rcCaret.top() >= bottom) return {};
    // A pixel inside the line at its top and bottom: the block frames drawn
    // over the pages run along there.
    return QRect(QPoint(left, std::min(top + 1, m_rcCaret.top())),
                 QPoint(right - 1, std::max(bottom - 1, m_rcCaret.bottom() + 1) - 1));
}

void DummyView::push_line_tail(QPainter& p, const QRect& tail, int by) {
    if (tail.isEmpty() || by <= 0 || by >= tail.width()) return;
    for (const visible_page& vp : ListVisiblePages(m_area)) {
        const QRect dst(QPoint(vp.dst_left, vp.dst_top), QPoint(vp.dst_right - 1, vp.dst_bottom - 1));
        if (!dst.contains(tail.topLeft())) continue;
        const gdi_bitmap* bmp = page_bitmap(vp.page);
        if (!bmp || bmp->width <= 0) return;
        const QImage image(reinterpret_cast<const uchar*>(bmp->pixels.data()), bmp->width, bmp->height,
                           bmp->width * 4, QImage::Format_RGB32);
        const int origin_x = vp.dst_left - vp.src_left, origin_y = vp.dst_top - vp.src_top;
        const QRect moved(tail.left() + by, tail.top(), tail.width() - by, tail.height());
        p.save();
        p.setClipRect(dst & page_area(), Qt::IntersectClip);
        p.drawImage(moved, image, moved.translated(-by - origin_x, -origin_y));
        p.restore();
        return;
    }
}

void DummyView::paint_preedit(QPainter& p) {
    if (m_preedit.isEmpty() || m_rcCaret.isNull()) return;
    // The caret's line is read from its drawn place.
    PlaceWaitingPages();
    // The pre-edit at the size of the text it becomes: the largest font
    // whose line fits the caret's height.
    QFont f(face_of("ＭＳ 明朝"));
    int size = std::max(8, m_rcCaret.height());
    for (f.setPixelSize(size); size > 8 && QFontMetrics(f).height() > m_rcCaret.height(); f.setPixelSize(--size)) {}
    p.save();
    p.setFont(f);
    const QFontMetrics fm(f);
    const int x = m_rcCaret.left(), top = m_rcCaret.top(), h = std::max(m_rcCaret.height(), fm.height());
    const QRect box(x, top, fm.horizontalAdvance(m_preedit) + 2, h);
    // What follows the caret on its line moves aside by the pre-edit's
    // width, as the committed text will push it; what passes the line's end
    // goes to the next line on the commit and is not drawn meanwhile.
    const QRect tail = caret_line_tail();
    push_line_tail(p, tail, box.width());
    p.fillRect(box, Qt::white);
    if (!tail.isEmpty()) p.fillRect(QRect(x, tail.top(), std::min(box.width(), tail.width()), tail.height()), Qt::white);
    if (m_preeditClauseLength > 0) {
        const int cx = x + fm.horizontalAdvance(m_preedit.left(m_preeditClauseStart));
        const int cw = fm.horizontalAdvance(m_preedit.mid(m_preeditClauseStart, m_preeditClauseLength));
        p.fillRect(QRect(cx, top, cw, h), QColor(200, 220, 255));
    }
    p.setPen(Qt::black);
    p.drawText(QRect(x, top, box.width(), h), Qt::AlignLeft | Qt::AlignVCenter, m_preedit);
    // The underline of the text being converted, heavier under the clause.
    p.fillRect(QRect(x, top + h - 2, box.width() - 2, 1), Qt::black);
    if (m_preeditClauseLength > 0) {
        const int cx = x + fm.horizontalAdvance(m_preedit.left(m_preeditClauseStart));
        const int cw = fm.horizontalAdvance(m_preedit.mid(m_preeditClauseStart, m_preeditClauseLength));
        p.fillRect(QRect(cx, top + h - 3, cw, 2), Qt::black);
    }
    const int cursor_x = x + fm.horizontalAdvance(m_preedit.left(m_preeditCursor));
    p.fillRect(QRect(cursor_x, top, 1, h), Qt::black);
    p.restore();
}
