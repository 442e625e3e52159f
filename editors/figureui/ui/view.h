// The drawing view: one page of the drawing at a zoom, every mouse, key,
// focus and input-method event handed to the view manager, which gives it
// to the active tool. The view draws the page and the drawing through the
// model interface and knows no tool and no figure class.
//
// It keeps a back buffer of its client area. A paint redraws only the
// areas that changed (a figure's old and new areas grown by 8 pixels) into
// it and shows it; what the tools draw outside a paint (the inverted
// selection, feedback drawn twice to erase) goes into the back buffer
// through the client device the receivers get, and the caret is an overlay
// drawn over it, inverted, blinking.
//
// The formula control's view (the view manager of the control's kind): a
// page of 21,000 × 29,700 units at zoom 2, a light-grey page area with a
// white 20,160 × 29,106 rectangle on it, points not limited to the page, a
// drag after more than 1 pixel, every right press to the mouse receivers,
// the idle prompt in the status bar. It is the caret's window
// (formula_caret_view): the caret, the composition window of the input
// method at the caret, and the caret leaving the formula reported to the
// control it sits in. Input-method commits reach the key receivers' OnChar
// as code page 932 bytes, lead byte then trail byte; characters without a
// code go nowhere.
//
// The figure editor's view (its page width, zoom 1.5, a white page) takes
// its background picture, grid profile and context menu through hooks.
#pragma once

#include <QBasicTimer>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <filesystem>
#include <functional>
#include <memory>

#include "editors/figureui/ui/scale_view.h"
#include "editors/figureui/view_manager.h"
#include "editors/figureui/view_model.h"
#include "editors/figureui/view_press.h"
#include "editors/formula/formula_caret.h"
#include "platform/gdi/gdi_types.h"

class ZvView : public ZvScaleView, public ZvViewWindow, public formula_caret_view, public zv_model_listener {
  public:
    ZvView(ZvViewManager& manager, ZvViewModel* model, QWidget* parent = nullptr);
    ~ZvView() override;

    void SetModel(ZvViewModel* model);
    ZvViewModel* Model() const { return model_; }
    ZvViewManager& Manager() const { return manager_; }
    bool IsControl() const { return manager_.IsControl(); }
    // The initial update: the figure editor's hook (grid keys, background
    // picture) runs; the page repaints.
    void OnInitialUpdate();
    // A device point of the view as a logical point (not limited), and back.
    gdi_point ToLogical(QPoint device) const;
    QPoint ToDevice(gdi_point logical) const;
    // The keyboard to the view: its window is made active again when
    // another window of the program has it (a palette of a window of its
    // own that was clicked).
    void SetFocus() override;
    formula_caret_view* CaretWindow() override { return this; }
    float ZoomFactor() const override { return GetViewScale(); }
    bool CtrlHeld() const override { return ctrl_held; }
    bool ShiftHeld() const override { return shift_held; }
    ZvControlSite* ControlSite() const override { return control; }
    std::filesystem::path ApplicationFolder() const override { return application_folder; }
    gdi_point ToScreen(gdi_point logical) override;
    void InvalidateModelArea(const gdi_rect& area) override { InvalidateModelRect(area); }

    // A device context of the client area (the back buffer), prepared for
    // the zoom and scroll position; what is drawn on it shows at the next
    // paint, which follows at once.
    std::unique_ptr<gdi_dc> ClientDC() override;
    // Repaints a model rectangle grown by 8 pixels, or the whole view.
    void InvalidateModelRect(const gdi_rect& r);
    void InvalidateDeviceRect(const gdi_rect& r);
    void InvalidateAll();
    // Whether a figure's top-left corner lies off the page.
    bool IsOutsidePage(const gdi_rect& bounds) const;
    int32_t PageWidth() const override { return page_width_; }
    void UpdateNow() override;
    void SetPageWidth(int32_t width);

    // Written by the control: the control it sits in, the application
    // folder and whether it holds Ctrl and Shift down for the keys it sends
    // (the keys' own modifiers come with each key).
    ZvControlSite* control = nullptr;
    std::filesystem::path application_folder;
    bool ctrl_held = false;
    bool shift_held = false;
    // The shortcut lookup the formula editing fills in: true when the key
    // (virtual-key code and modifiers) was a shortcut and is done with.
    std::function<bool(int vk, bool shift, bool ctrl, bool alt)> pre_translate_key;
    // The frame's status bar: the prompt of a string id.
    std::function<void(int string_id)> status_prompt;
    // The figure editor's hooks: at the initial update and when the view
    // goes (the grid's profile keys), and the context menu at a screen point.
    std::function<void(ZvView&)> on_initial_update;
    std::function<void(ZvView&)> on_destroy;
    std::function<void(QPoint global)> context_menu;
    // The background picture, drawn at the page's origin at its size.
    void SetBackgroundPicture(const std::filesystem::path& path);

    static constexpr int32_t kPageWidth = 21000;
    static constexpr int32_t kPageHeight = 29700;
    static constexpr gdi_color kPageAreaColour = 0xC8C8C8;
    static constexpr gdi_size kPaperSize{20160, 29106};
    static constexpr float kFigureZoom = 1.5f;

    // ---- the caret's window ----
    bool create_caret(int32_t width, int32_t height, gdi_color colour) override;
    void destroy_caret() override;
    void show_caret() override;
    void hide_caret() override;
    void set_caret_pos(gdi_point device) override;
    void invalidate(bool erase) override;
    gdi_rect client_rect() override;
    gdi_size line_scroll_size() override;
    void scroll(bool horizontal, int32_t position) override;
    void prepare_dc(gdi_dc& dc) override { PrepareDC(dc); }
    void open_input_context() override {}
    void release_input_context() override {}
    void set_composition_window(gdi_point device, const gdi_font& font) override;
    void focus_lost(bool need_save, int direction) override;
    // What the caret shows now (for the tests): its device rectangle, and
    // whether it is shown and in its visible blink phase.
    QRect CaretRect() const { return caret_rect_; }
    bool CaretShown() const { return caret_shown_ > 0 && caret_made_; }
    QRect CompositionRect() const;
    const QImage& BackBuffer() const { return back_; }
    // The input method's text being converted, drawn at the caret until it
    // is committed, and where it stands (device pixels; empty without one).
    const QString& Preedit() const { return preedit_; }
    QRect PreeditRect() const;
    // The input method's questions: the composition window's place and font.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // ---- the drawing's changes ----
    void OnAreasChanged(const gdi_rect& previous, const gdi_rect& current) override;

  protected:
    void OnDraw(gdi_dc& dc) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void OnViewScaleChanged() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    gdi_point Translate(QPoint device) const;
    uint32_t FlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) const;
    void FireChars(const QString& text, uint32_t flags);
    void SetCursorShape(zv_cursor c);
    void FireSetCursor(QPoint device);
    void RightPress(QMouseEvent* e, gdi_point p, uint32_t flags, gdi_dc* dc);
    void EnsureBackBuffer();
    void UpdateCaretArea(const QRect& r);
    QFont PreeditFont() const;
    void PaintPreedit(QPainter& p) const;

    ZvViewManager& manager_;
    ZvViewModel* model_;
    int32_t page_width_ = kPageWidth;
    zv_press_state press_;
    QBasicTimer hover_;
    gdi_point hover_point_{};
    QImage back_;
    QRegion dirty_;
    int open_client_dcs_ = 0;
    QPainter* open_painter_ = nullptr;
    gdi_bitmap background_;
    // The caret: its size and colour, its place, shown count, blink phase.
    QSize caret_size_;
    gdi_color caret_colour_ = 0xFFFFFF;
    QRect caret_rect_;
    bool caret_made_ = false;
    int caret_shown_ = 0;
    bool blink_on_ = true;
    QBasicTimer blink_;
    QPoint composition_point_;
    gdi_font composition_font_;
    bool composition_set_ = false;
    QString preedit_;
    int preedit_cursor_ = 0, clause_start_ = 0, clause_length_ = 0;
};
