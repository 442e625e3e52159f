/*
 * Draws the page into a back buffer, copies that to the screen, and turns mouse, key, focus, timer
 * and input method events into calls on the view manager. Handlers pass the manager a device
 * context from ClientDC, which draws straight into the buffer. dirty_ marks the parts of the
 * buffer that are stale, apart from the screen areas Qt has been asked to repaint; the caret and
 * the text being converted touch only the screen and never enter the buffer. open_client_dcs_ and
 * open_painter_ track the contexts in use, so that nested handlers share one painter and a paint
 * in between leaves the buffer alone.
 */
#include "editors/figureui/ui/view.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "editors/figureui/ui/editor_icons.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_strings.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/keys/vk_keys.h"
#include "platform/text/encoding.h"

namespace {

QColor qt_colour(gdi_color c) {
    return QColor(gdi_red(c), gdi_green(c), gdi_blue(c));
}

constexpr gdi_color kOutsidePage = 0xC8C8C8;

// A device context over the view's back buffer outside a paint; the view
// shows what was drawn when it goes. A second one asked for while the first
// is open (the tool's own, inside the view's handler) draws through the
// first one's painter.
struct client_dc : gdi_qt_dc {
    QWidget* viewport;
    int* open;
    QPainter** shared;
    // Set only in the context that made the painter. A nested context leaves it null and must go
    // before the one whose painter it borrows.
    std::unique_ptr<QPainter> own;
    client_dc(QPainter& painter, std::unique_ptr<QPainter> owned, const gdi_device_caps& caps,
              gdi_qt_font_engine* fonts, QWidget* vp, int* count, QPainter** open_painter)
        : gdi_qt_dc(painter, caps, fonts), viewport(vp), open(count), shared(open_painter), own(std::move(owned)) {
        ++*open;
        // Publishes the painter, so that the next ClientDC call borrows it instead of opening a
        // second painter on the same image.
        if (own) *shared = own.get();
    }
    ~client_dc() override {
        --*open;
        if (own) {
            own->end();
            *shared = nullptr;
        }
        viewport->update();
    }
};

}  // namespace

ZvView::ZvView(ZvViewManager& manager, ZvViewModel* model, QWidget* parent)
    : ZvScaleView(parent), manager_(manager), model_(model) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Moves without a button held must arrive too, as the cursor and the hover timer depend on
    // them.
    viewport()->setMouseTracking(true);
    // paintEvent covers each exposed pixel from the buffer, so Qt need not erase first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The page size comes before the zoom, which is applied to the sizes set here.
    SetScaledScrollSizes(GDI_MM_HIMETRIC, page_width_, kPageHeight);
    SetViewScale(IsControl() ? kZvControlZoom : kFigureZoom);
    manager_.TakeViewHooks(
        this, [this](zv_cursor c) { SetCursorShape(c); },
        [this](int id) { viewport()->setCursor(zv_load_cursor(id)); });
    if (model_) model_->SetListener(this);
}

ZvView::~ZvView() {
    // The callback runs first, while the model and the manager's hooks are still attached.
    if (on_destroy) on_destroy(*this);
    if (model_) model_->SetListener(nullptr);
    manager_.ReleaseViewHooks(this);
}

void ZvView::SetModel(ZvViewModel* model) {
    // The old model lets go of the view before the new one takes it, so only the model on show
    // reports changes here. A null model is allowed and leaves the page without figures.
    if (model_) model_->SetListener(nullptr);
    model_ = model;
    if (model_) model_->SetListener(this);
    InvalidateAll();
}

void ZvView::OnInitialUpdate() {
    if (on_initial_update) on_initial_update(*this);
    InvalidateAll();
}

void ZvView::SetPageWidth(int32_t width) {
    page_width_ = width;
    SetScaledScrollSizes(GDI_MM_HIMETRIC, page_width_, kPageHeight);
    InvalidateAll();
}

void ZvView::SetBackgroundPicture(const std::filesystem::path& path) {
    const QImage image = path.empty() ? QImage() : QImage(QString::fromStdString(path.string()));
    // Cleared first, so an empty path or a picture that cannot be read leaves no background.
    background_ = gdi_bitmap();
    if (!image.isNull()) {
        // The picture's pixels once, in the device context's raster.
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        background_ = gdi_bitmap(rgb.width(), rgb.height());
        // Copied row by row, four bytes to a pixel, so the two images need not space their rows
        // alike.
        for (int y = 0; y < rgb.height(); ++y)
            std::memcpy(&background_.at(0, y), rgb.constScanLine(y), size_t(rgb.width()) * 4);
    }
    InvalidateAll();
}

// ---- coordinates ----

gdi_point ZvView::ToLogical(QPoint device) const {
    // Adds the scroll position and scales by logical over zoomed size: with 20000 logical units
    // shown on 1000 pixels, pixel 100 scrolled by 50 gives 150 * 20000 / 1000 = 3000. The result
    // is not limited to the page.
    const zv_scale_sizes& z = Sizes();
    auto to = [](int64_t d, int32_t logical, int32_t total) {
        return int32_t(std::llround(double(d) * logical / std::max(1, total)));
    };
    return {to(int64_t(device.x()) + horizontalScrollBar()->value(), z.logical_total.cx, z.total.cx),
            to(int64_t(device.y()) + verticalScrollBar()->value(), z.logical_total.cy, z.total.cy)};
}

// The press, move, release and double click handlers take their points from here, limited by
// zv_clamp_to_page; FireSetCursor uses the raw ToLogical point.
gdi_point ZvView::Translate(QPoint device) const {
    return zv_clamp_to_page(ToLogical(device), page_width_, kPageHeight, IsControl());
}

bool ZvView::IsOutsidePage(const gdi_rect& b) const {
    // Judges by the top left corner alone: a rectangle that starts on the page and runs over its
    // right or bottom edge is not outside, nor is one that starts exactly on the edge.
    return b.left < 0 || b.top < 0 || b.left > page_width_ || b.top > kPageHeight;
}

uint32_t ZvView::FlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) const {
    uint32_t f = 0;
    if (buttons & Qt::LeftButton) f |= ZV_MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= ZV_MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= ZV_MK_MBUTTON;
    if (mods & Qt::ShiftModifier) f |= ZV_MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= ZV_MK_CONTROL;
    return f;
}

// ---- the back buffer ----

void ZvView::EnsureBackBuffer() {
    const QSize size = viewport()->size();
    // A buffer a handler still draws on is kept until the handler is done.
    if (back_.size() == size || (open_client_dcs_ > 0 && !back_.isNull())) return;
    // Every resize makes a new buffer of the client size.
    back_ = QImage(size.expandedTo({1, 1}), QImage::Format_RGB32);
    back_.fill(qt_colour(kOutsidePage));
    // The new buffer holds nothing but grey, so the next paint has to draw all of it.
    dirty_ = QRegion(back_.rect());
}

std::unique_ptr<gdi_dc> ZvView::ClientDC() {
    // Must come before a painter is opened, since it may replace the image the painter would draw
    // on.
    EnsureBackBuffer();
    gdi_device_caps caps = DeviceCaps(*viewport());
    // The buffer's size counts here, not the viewport's: the two differ while an old buffer is
    // kept for an open context.
    caps.width_px = back_.width();
    caps.height_px = back_.height();
    std::unique_ptr<QPainter> own;
    QPainter* painter = open_painter_;
    if (!painter) {
        own = std::make_unique<QPainter>(&back_);
        painter = own.get();
    }
    // Moving own hands over the painter without relocating it, so the painter pointer stays valid.
    auto dc = std::make_unique<client_dc>(*painter, std::move(own), caps, FontEngine(), viewport(),
                                          &open_client_dcs_, &open_painter_);
    PrepareDC(*dc);
    return dc;
}

void ZvView::InvalidateAll() {
    // Both steps are needed: without dirty_ the paint would only copy the old drawing again, and
    // without the update no paint would come.
    dirty_ = QRegion(QRect(QPoint(0, 0), viewport()->size()));
    viewport()->update();
}

// The reverse of ToLogical. The clamp to a million pixels either way keeps far-off figures within
// 32 bits, with room for the scroll position to be subtracted.
QPoint ZvView::ToDevice(gdi_point logical) const {
    const zv_scale_sizes& z = Sizes();
    auto to = [](int64_t l, int32_t total, int32_t logical_total) {
        return int32_t(
            std::clamp<int64_t>(std::llround(double(l) * total / std::max(1, logical_total)), -1000000, 1000000));
    };
    return {to(logical.x, z.total.cx, z.logical_total.cx) - horizontalScrollBar()->value(),
            to(logical.y, z.total.cy, z.logical_total.cy) - verticalScrollBar()->value()};
}

void ZvView::InvalidateModelRect(const gdi_rect& r) {
    if (r.empty()) return;
    const QPoint a = ToDevice({r.left, r.top}), b = ToDevice({r.right, r.bottom});
    InvalidateDeviceRect(zv_update_area({a.x(), a.y(), b.x(), b.y()}));
}

void ZvView::InvalidateDeviceRect(const gdi_rect& a) {
    // QRect's corners are inclusive while gdi_rect's right and bottom are not, hence the - 1: {0,
    // 0, 10, 10} covers pixels 0 to 9. The part outside the viewport is cut off.
    const QRect q =
        QRect(QPoint(a.left, a.top), QPoint(a.right - 1, a.bottom - 1)) & QRect(QPoint(0, 0), viewport()->size());
    if (q.isEmpty()) return;
    dirty_ += q;
    viewport()->update(q);
}

void ZvView::UpdateNow() {
    // repaint, unlike update, runs paintEvent before it returns.
    viewport()->repaint();
}

void ZvView::OnAreasChanged(const gdi_rect& previous, const gdi_rect& current) {
    // The old place is redrawn to remove the figure and the new one to show it.
    InvalidateModelRect(previous);
    InvalidateModelRect(current);
}

void ZvView::OnDraw(gdi_dc& dc) {
    // Draws from back to front, so the order of the steps decides what covers what: the page, the
    // picture, the background hooks, the figures, the handles and then the foreground hooks.
    if (IsControl()) {
        dc.fill_rect({0, 0, kPageWidth, kPageHeight}, {GDI_BS_SOLID, kPageAreaColour, 0, {}});
        dc.fill_rect({0, 0, kPaperSize.cx, kPaperSize.cy}, {GDI_BS_SOLID, 0xFFFFFF, 0, {}});
    } else {
        dc.fill_rect({0, 0, page_width_, kPageHeight}, {GDI_BS_SOLID, 0xFFFFFF, 0, {}});
        if (background_.width > 0) {
            // The picture at the page's origin at its size in 0.01 mm.
            const int32_t w = int32_t(int64_t(background_.width) * 2540 / std::max(1, viewport()->logicalDpiX()));
            // 960 pixels at 96 dots per inch give 960 * 2540 / 96 = 25400, that is 254 mm. The
            // product is formed in 64 bits so that it cannot overflow.
            const int32_t h = int32_t(int64_t(background_.height) * 2540 / std::max(1, viewport()->logicalDpiY()));
            dc.stretch_blt(0, 0, w, h, background_, 0, 0, background_.width, background_.height, GDI_SRCCOPY);
        }
    }
    manager_.FireDrawBackground(&dc);
    manager_.FireDrawBeforeGrid(&dc);
    if (model_) model_->Draw(&dc, kZvDrawScreen);
    // The selection handles stand over the figures (the drawing's view
    // only, not a formula box's).
    if (!IsChildView())
        if (ZvTrackerManager* trackers = manager_.GetTrackerManager()) trackers->Draw(&dc);
    manager_.FireDrawForeground(&dc);
    manager_.FireDrawLast(&dc);
}

void ZvView::paintEvent(QPaintEvent* e) {
    // Works in two stages: the stale areas are drawn into the buffer, then the exposed part is
    // copied to the screen and the caret or the converted text goes on top.
    EnsureBackBuffer();
    // While a handler still draws on the back buffer (a menu or dialog it
    // opened runs its own loop), the paint draws on a copy and the changed
    // areas stay to be drawn into the buffer later.
    const bool busy = open_client_dcs_ > 0;
    QImage copy;
    QImage& target = busy ? (copy = back_.copy()) : back_;
    if (!dirty_.isEmpty()) {
        std::vector<gdi_rect> rects;
        // QRect::right and bottom name the last pixel inside, gdi_rect's the first one beyond,
        // hence the + 1 on each.
        for (const QRect& r : dirty_)
            rects.push_back({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        const gdi_region clip = gdi_region::from_rects(rects);
        // Cleared before the drawing starts, so an area that OnDraw itself invalidates stays
        // marked for the next paint.
        if (!busy) dirty_ = QRegion();
        QPainter painter(&target);
        gdi_device_caps caps = DeviceCaps(*viewport());
        caps.width_px = back_.width();
        caps.height_px = back_.height();
        gdi_qt_dc dc(painter, caps, FontEngine());
        // The clip confines the grey fill and all of OnDraw to the stale areas; the rest of the
        // buffer keeps its pixels.
        dc.select_clip_region(&clip);
        // Outside the page the view shows its grey background.
        const gdi_rect box = clip.bounding_box();
        // This has to precede PrepareDC: the box is in device pixels, and afterwards coordinates
        // are read as logical units.
        dc.fill_rect(box, {GDI_BS_SOLID, kOutsidePage, 0, {}});
        PrepareDC(dc);
        OnDraw(dc);
    }
    QPainter screen(viewport());
    // Only the exposed part is copied, which also wipes any caret or converted text painted there
    // earlier.
    screen.drawImage(e->rect().topLeft(), target, e->rect());
    if (!preedit_.isEmpty()) {
        // The text being converted stands at the caret, in place of it.
        PaintPreedit(screen);
        return;
    }
    if (CaretShown() && blink_on_) {
        // The caret's bitmap, its colour, inverts what it covers.
        screen.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        screen.fillRect(caret_rect_, qt_colour(caret_colour_));
    }
}

void ZvView::resizeEvent(QResizeEvent* event) {
    ZvScaleView::resizeEvent(event);
    EnsureBackBuffer();
}

void ZvView::scrollContentsBy(int, int) {
    // The buffer holds the drawing at one scroll position, so scrolling redraws all of it instead
    // of shifting pixels.
    InvalidateAll();
}

// The back buffer holds the drawing at the old zoom.
void ZvView::OnViewScaleChanged() {
    InvalidateAll();
}

void ZvView::invalidate(bool) {
    InvalidateAll();
}

// ---- the caret's window ----

bool ZvView::create_caret(int32_t width, int32_t height, gdi_color colour) {
    // Repaints the area at its old size before the rectangle changes, or the old caret would stay
    // on the screen.
    if (caret_made_) UpdateCaretArea(caret_rect_);
    caret_size_ = QSize(std::max(1, width), std::max(1, height));
    caret_colour_ = colour;
    caret_rect_ = QRect(caret_rect_.topLeft(), caret_size_);
    caret_made_ = true;
    // A new caret starts hidden.
    caret_shown_ = 0;
    return true;
}

void ZvView::destroy_caret() {
    if (caret_made_) UpdateCaretArea(caret_rect_);
    caret_made_ = false;
    caret_shown_ = 0;
    blink_.stop();
}

void ZvView::show_caret() {
    // Showing does not count up: after two calls, a single hide_caret hides the caret.
    if (!caret_made_ || caret_shown_ > 0) return;
    caret_shown_ = 1;
    blink_on_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers one full cycle of on and off, so 1000 ms toggles the caret every 500
    // ms. With a time of zero or less no timer runs and the caret stays lit.
    if (flash > 0) blink_.start(flash / 2, this);
    UpdateCaretArea(caret_rect_);
}

void ZvView::hide_caret() {
    if (caret_shown_ <= 0) return;
    caret_shown_ = 0;
    blink_.stop();
    UpdateCaretArea(caret_rect_);
}

void ZvView::set_caret_pos(gdi_point device) {
    // The area is refreshed before and after the move, to wipe the caret at the old place and draw
    // it at the new one. The position is stored even without a caret, and create_caret keeps it.
    if (caret_made_) UpdateCaretArea(caret_rect_);
    caret_rect_ = QRect(QPoint(device.x, device.y), caret_size_);
    // Starts lit after a move, so the caret does not vanish while the user types.
    blink_on_ = true;
    if (caret_made_) UpdateCaretArea(caret_rect_);
}

void ZvView::UpdateCaretArea(const QRect& r) {
    if (!r.isEmpty()) viewport()->update(r);
}

gdi_rect ZvView::client_rect() {
    const QSize s = viewport()->size();
    return {0, 0, s.width(), s.height()};
}

gdi_size ZvView::line_scroll_size() {
    // The same minimum of 1 as the scroll bars' single step, so a caller can divide by it or step
    // with it.
    return {std::max(1, Sizes().line.cx), std::max(1, Sizes().line.cy)};
}

// The scroll bar limits the position to its range; a change of value reaches scrollContentsBy,
// which redraws the view.
void ZvView::scroll(bool horizontal, int32_t position) {
    (horizontal ? horizontalScrollBar() : verticalScrollBar())->setValue(position);
}

void ZvView::set_composition_window(gdi_point device, const gdi_font& font) {
    composition_point_ = QPoint(device.x, device.y);
    composition_font_ = font;
    composition_set_ = true;
    // The input method queries the widget that has the focus, so an update is of use only while
    // this view has it.
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImFont);
}

QRect ZvView::CompositionRect() const {
    // A font height may be negative, so its size counts; a height of zero falls back on the
    // caret's height.
    const int h = composition_font_.height ? std::abs(composition_font_.height) : caret_size_.height();
    return QRect(composition_point_, QSize(std::max(1, caret_size_.width()), std::max(1, h)));
}

QVariant ZvView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImEnabled: return true;
        case Qt::ImCursorRectangle:
            // The composition window stands at the caret, in the view's
            // coordinates (the viewport lies inside the frame).
            return composition_set_ ? QRectF(CompositionRect().translated(viewport()->pos())) : QRectF();
        case Qt::ImFont: {
            QFont f(QString::fromStdString(composition_font_.face));
            if (composition_font_.height) f.setPixelSize(std::abs(composition_font_.height));
            return f;
        }
        default: return ZvScaleView::inputMethodQuery(query);
    }
}

void ZvView::focus_lost(bool need_save, int direction) {
    if (control) control->FireFocusLost(need_save, direction);
}

// ---- activation ----

void ZvView::SetFocus() {
    QWidget* own = window();
    QWidget* active = QApplication::activeWindow();
    // setFocus alone does not activate another window. If no window of this program is active,
    // nothing is activated, so the view does not pull the user out of another program.
    if (own && active && active != own) own->activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void ZvView::focusInEvent(QFocusEvent* e) {
    ZvScaleView::focusInEvent(e);
    // Set before the activation is fired, so a handler that asks the manager already finds this
    // view active.
    manager_.SetActiveView(this);
    std::unique_ptr<gdi_dc> dc = ClientDC();
    manager_.FireActivateView(1, this, nullptr, dc.get());
}

void ZvView::focusOutEvent(QFocusEvent* e) {
    ZvScaleView::focusOutEvent(e);
    std::unique_ptr<gdi_dc> dc = ClientDC();
    // A message box, a menu or another program taking the window's focus
    // leaves the view as it was: a tool half-way through a figure keeps its
    // steps (a tool's own message would otherwise start it over).
    const bool window_only = e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
    if (!window_only) manager_.FireDeactivateView(dc.get());
    // Sent for every loss of focus, including those that skip the deactivation above.
    manager_.FireActivateView(0, nullptr, this, dc.get());
}

void ZvView::timerEvent(QTimerEvent* e) {
    // Two timers arrive here, the caret's blink and the hover delay; others go to the base class.
    if (e->timerId() == blink_.timerId()) {
        blink_on_ = !blink_on_;
        UpdateCaretArea(caret_rect_);
        return;
    }
    if (e->timerId() != hover_.timerId()) {
        ZvScaleView::timerEvent(e);
        return;
    }
    // Stopping it makes the hover fire once for each rest of the pointer; a later move starts it
    // again.
    hover_.stop();
    // The pointer's place now, limited to the page, and the buttons and
    // keys as they are.
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    // If the pointer has left the viewport, the place of the last move that started the timer
    // stands in.
    const gdi_point p = viewport()->rect().contains(at) ? Translate(at) : hover_point_;
    std::unique_ptr<gdi_dc> dc = ClientDC();
    manager_.FireHoverTimer(p.x, p.y, FlagsOf(QGuiApplication::mouseButtons(), QGuiApplication::queryKeyboardModifiers()),
                            dc.get());
}

// ---- the mouse ----

void ZvView::SetCursorShape(zv_cursor c) {
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (c) {
        case zv_cursor::arrow: shape = Qt::ArrowCursor; break;
        case zv_cursor::ibeam: shape = Qt::IBeamCursor; break;
        case zv_cursor::cross: shape = Qt::CrossCursor; break;
        case zv_cursor::wait: shape = Qt::WaitCursor; break;
        case zv_cursor::size_nwse: shape = Qt::SizeFDiagCursor; break;
        case zv_cursor::size_nesw: shape = Qt::SizeBDiagCursor; break;
        case zv_cursor::size_ns: shape = Qt::SizeVerCursor; break;
        case zv_cursor::size_we: shape = Qt::SizeHorCursor; break;
        case zv_cursor::size_all: shape = Qt::SizeAllCursor; break;
    }
    viewport()->setCursor(shape);
}

void ZvView::FireSetCursor(QPoint device) {
    // The control shows the idle prompt while the pointer is over the view.
    if (IsControl() && status_prompt) status_prompt(kZvIdlePrompt);
    // The arrow is set first as the default; a handler fired below may then choose another shape.
    SetCursorShape(zv_cursor::arrow);
    // Not limited to the page, so a handler can tell when the pointer is beyond its edge.
    gdi_point p = ToLogical(device);
    std::unique_ptr<gdi_dc> dc = ClientDC();
    manager_.FireSetCursor(&p, dc.get());
}

bool ZvView::viewportEvent(QEvent* e) {
    // Sets the cursor as soon as the pointer comes in, without waiting for its first move.
    if (e->type() == QEvent::Enter) FireSetCursor(viewport()->mapFromGlobal(QCursor::pos()));
    return ZvScaleView::viewportEvent(e);
}

void ZvView::RightPress(QMouseEvent* e, gdi_point p, uint32_t flags, gdi_dc* dc) {
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    ZcController* current = tools->GetCurrentController();
    // In the control the press always goes to the handlers; in the figure editor only when the
    // current tool wants the right button.
    if (IsControl() || (current && current->HandlesRightButton())) {
        manager_.FireRButtonDown(p.x, p.y, flags, dc);
        return;
    }
    // The context menu, unless the left button is held or the tool last
    // switched to is a guided tool past its first step.
    ZcController* incoming = tools->GetIncomingController();
    if (flags & ZV_MK_LBUTTON) return;
    if (incoming && incoming->CurrentGuidanceStep() > 1) return;
    if (context_menu) context_menu(e->globalPosition().toPoint());
}

void ZvView::mousePressEvent(QMouseEvent* e) {
    const gdi_point p = Translate(e->position().toPoint());
    // On a press, buttons() already includes the button just pressed; on a release it no longer
    // includes the one let go.
    const uint32_t flags = FlagsOf(e->buttons(), e->modifiers());
    std::unique_ptr<gdi_dc> dc = ClientDC();
    if (e->button() == Qt::RightButton) {
        RightPress(e, p, flags, dc.get());
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    const QPoint d = e->position().toPoint();
    // The press is tracked in device pixels, so the drag threshold means the same distance on the
    // screen at any zoom. The handlers get the logical point.
    zv_fire_steps(manager_, zv_press_down(press_, {d.x(), d.y()}), p, p, flags, dc.get());
}

void ZvView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint d = e->position().toPoint();
    FireSetCursor(d);
    const gdi_point p = Translate(d);
    // Worked out before press_ is handed on, so the steps receive the place where the press began
    // whatever that call does to the state.
    const gdi_point at_press = Translate({press_.press.x, press_.press.y});
    const int threshold = IsControl() ? kZvControlDragThreshold : kZvFigureDragThreshold;
    zv_steps steps = zv_press_move(press_, {d.x(), d.y()}, threshold);
    // The timer is stopped before the handlers run and started after them, so the hover delay
    // counts from the end of their work and cannot run out during it.
    if (steps.restart_hover_timer) hover_.stop();
    std::unique_ptr<gdi_dc> dc = ClientDC();
    zv_fire_steps(manager_, steps, p, at_press, FlagsOf(e->buttons(), e->modifiers()), dc.get());
    if (steps.restart_hover_timer) {
        hover_point_ = p;
        hover_.start(kZvHoverMilliseconds, this);
    }
}

void ZvView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const gdi_point p = Translate(e->position().toPoint());
    const gdi_point at_press = Translate({press_.press.x, press_.press.y});
    std::unique_ptr<gdi_dc> dc = ClientDC();
    zv_fire_steps(manager_, zv_press_up(press_), p, at_press, FlagsOf(e->buttons(), e->modifiers()), dc.get());
}

// Qt sends this in place of the second press, so a double click arrives as press, release, double
// click, release.
void ZvView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const gdi_point p = Translate(e->position().toPoint());
    std::unique_ptr<gdi_dc> dc = ClientDC();
    zv_fire_steps(manager_, zv_press_double_click(press_), p, p, FlagsOf(e->buttons(), e->modifiers()), dc.get());
}

// ---- keys ----

namespace {

uint32_t key_flags_of(Qt::KeyboardModifiers m) {
    uint32_t f = 0;
    if (m & Qt::ShiftModifier) f |= ZV_KEY_SHIFT;
    if (m & Qt::ControlModifier) f |= ZV_KEY_CTRL;
    if (m & Qt::AltModifier) f |= ZV_KEY_ALT;
    return f;
}

}  // namespace

void ZvView::keyPressEvent(QKeyEvent* e) {
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    const int vk = vk_of_qt_key(e->key(), keypad);
    const Qt::KeyboardModifiers m = e->modifiers();
    // The shortcut list reads a punctuation key with the Shift state of its
    // character on a Japanese keyboard, whatever the layout needed.
    if (pre_translate_key && vk &&
        pre_translate_key(vk, vk_shift_of_qt_key(e->key(), keypad, m & Qt::ShiftModifier), m & Qt::ControlModifier,
                          m & Qt::AltModifier))
        return;
    // A key the shortcut list has taken returned above, so the handlers below see neither its key
    // down nor its character.
    const uint32_t flags = key_flags_of(m);
    std::unique_ptr<gdi_dc> dc = ClientDC();
    // The count tells a first press, 1, from an automatic repeat, 2.
    if (vk) manager_.FireKeyDown(uint32_t(vk), uint32_t(e->isAutoRepeat() ? 2 : 1), flags, dc.get());
    // Ctrl+C sends 'C' - 'A' + 1 = 3. The return keeps the key's own text from being sent as a
    // second character.
    if ((m & Qt::ControlModifier) && vk >= 'A' && vk <= 'Z') {
        // A letter with Ctrl is its control character.
        manager_.FireChar(uint32_t(vk - 'A' + 1), 1, flags, dc.get());
        return;
    }
    // Other keys pressed with Ctrl send no character, just the key down above.
    if (!e->text().isEmpty() && !(m & Qt::ControlModifier)) FireChars(e->text(), flags);
}

void ZvView::keyReleaseEvent(QKeyEvent* e) {
    const int vk = vk_of_qt_key(e->key(), e->modifiers() & Qt::KeypadModifier);
    std::unique_ptr<gdi_dc> dc = ClientDC();
    if (vk) manager_.FireKeyUp(uint32_t(vk), 1, key_flags_of(e->modifiers()), dc.get());
}

gdi_point ZvView::ToScreen(gdi_point logical) {
    // ToDevice gives viewport coordinates, so the viewport, not the view, maps them to the screen.
    const QPoint g = viewport()->mapToGlobal(ToDevice(logical));
    return {g.x(), g.y()};
}

void ZvView::inputMethodEvent(QInputMethodEvent* e) {
    // Taken before the text changes: if the new text is shorter, the old, wider area still has to
    // be repainted.
    const QRect before = PreeditRect();
    if (!e->commitString().isEmpty()) FireChars(e->commitString(), 0);
    // The text being converted, its cursor and the clause being converted
    // (the input method marks it with a background or a heavier weight).
    preedit_ = e->preeditString();
    // Without a cursor attribute the cursor stands at the end of the text.
    preedit_cursor_ = int(preedit_.size());
    clause_start_ = clause_length_ = 0;
    for (const QInputMethodEvent::Attribute& a : e->attributes()) {
        if (a.type == QInputMethodEvent::Cursor) preedit_cursor_ = std::clamp(a.start, 0, int(preedit_.size()));
        if (a.type != QInputMethodEvent::TextFormat || a.length <= 0) continue;
        const QTextCharFormat f = qvariant_cast<QTextFormat>(a.value).toCharFormat();
        if (f.background().style() != Qt::NoBrush || f.fontWeight() > QFont::Normal) {
            clause_start_ = std::clamp(a.start, 0, int(preedit_.size()));
            // Limits the clause to the text: in 5 characters, a start of 3 and a length of 4 leave
            // a length of 2. If several attributes qualify, the last one stands.
            clause_length_ = std::clamp(a.length, 0, int(preedit_.size()) - clause_start_);
        }
    }
    e->accept();
    viewport()->update(before.united(PreeditRect()));
}

QFont ZvView::PreeditFont() const {
    // The composition window's face at the caret's height.
    QFont f(QString::fromStdString(composition_font_.face));
    const int h = composition_font_.height ? std::abs(composition_font_.height) : caret_size_.height();
    // At least 8 pixels, so the text stays readable and the size is never zero, which Qt does not
    // accept.
    f.setPixelSize(std::max(8, h));
    return f;
}

QRect ZvView::PreeditRect() const {
    if (preedit_.isEmpty()) return {};
    const QFontMetrics fm(PreeditFont());
    const QPoint at = composition_set_ ? composition_point_ : caret_rect_.topLeft();
    // The 2 extra pixels of width leave room for the cursor line after the last character.
    return QRect(at, QSize(fm.horizontalAdvance(preedit_) + 2, std::max(fm.height(), caret_size_.height()) + 1));
}

void ZvView::PaintPreedit(QPainter& p) const {
    const QRect box = PreeditRect();
    if (box.isEmpty()) return;
    const QFont f = PreeditFont();
    const QFontMetrics fm(f);
    // Takes back the extra row that PreeditRect added to the height.
    const int x = box.left(), top = box.top(), h = box.height() - 1;
    const auto span = [&](int from, int length) {
        // Measures the text before the span to find its left edge, so it works with proportional
        // fonts.
        return QRect(x + fm.horizontalAdvance(preedit_.left(from)), top,
                     fm.horizontalAdvance(preedit_.mid(from, length)), h);
    };
    p.save();
    p.fillRect(box, Qt::white);
    // The clause's tint goes down before the text, which would otherwise be covered.
    if (clause_length_ > 0) p.fillRect(span(clause_start_, clause_length_), QColor(200, 220, 255));
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(x, top, box.width(), h), Qt::AlignLeft | Qt::AlignVCenter, preedit_);
    // Underlined as the input method's text, heavier under the clause, with
    // its cursor.
    p.fillRect(QRect(x, top + h - 1, box.width() - 2, 1), Qt::black);
    if (clause_length_ > 0) {
        const QRect c = span(clause_start_, clause_length_);
        p.fillRect(QRect(c.left(), top + h - 2, c.width(), 2), Qt::black);
    }
    p.fillRect(QRect(x + fm.horizontalAdvance(preedit_.left(preedit_cursor_)), top, 1, h), Qt::black);
    p.restore();
}

void ZvView::FireChars(const QString& text, uint32_t flags) {
    // One character at a time, so a character without a code page 932 code
    // drops alone.
    std::unique_ptr<gdi_dc> dc = ClientDC();
    // Whole code points, so a character that takes two UTF-16 units is converted as one.
    const std::u32string chars = text.toStdU32String();
    for (char32_t c : chars) {
        // Control characters other than tab and carriage return are dropped: Backspace, for one,
        // has already arrived as a key down.
        if (c < 0x20 && c != u'\t' && c != u'\r') continue;
        std::optional<std::string> bytes = utf8_to_sjis(QString::fromUcs4(&c, 1).toStdString());
        if (!bytes || bytes->empty()) continue;
        // A two-byte character goes out as two calls, lead byte first: the hiragana "a" sends 0x82
        // and then 0xA0, and the receiver has to join them.
        for (unsigned char b : *bytes)
            manager_.FireChar(b, 1, flags, dc.get());
    }
}
