// The drawing view: one page of the drawing at a zoom, every mouse, key and
// input-method event handed to the view manager, which gives it to the
// active tool. The view draws the page and the drawing through the model
// interface and knows no tool and no figure class.
//
// The formula control's view (the view manager of the control's kind): a
// page of 21,000 × 29,700 units at zoom 2, a light-grey page area with a
// white 20,160 × 29,106 rectangle on it, points not limited to the page, a
// drag after more than 1 pixel, every right press to the mouse receivers.
// Input-method commits reach the key receivers' OnChar as code page 932
// bytes, lead byte then trail byte; characters without a code go nowhere.
#pragma once

#include <QBasicTimer>
#include <filesystem>
#include <functional>

#include "editors/figureui/ui/scale_view.h"
#include "editors/figureui/view_manager.h"
#include "editors/figureui/view_model.h"
#include "editors/figureui/view_press.h"

class ZvView : public ZvScaleView, public ZvViewWindow {
  public:
    ZvView(ZvViewManager& manager, ZvViewModel* model, QWidget* parent = nullptr);
    ~ZvView() override;

    void SetModel(ZvViewModel* model);
    ZvViewModel* Model() const { return model_; }
    // A device point of the view as a logical point (not limited).
    gdi_point ToLogical(QPoint device) const;
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }

    // Written by the control: its back-pointer, the application folder and
    // whether Ctrl and Shift are held.
    void* control = nullptr;
    std::filesystem::path application_folder;
    bool ctrl_held = false;
    bool shift_held = false;
    // The shortcut lookup the formula editing fills in: true when the key
    // (virtual-key code and modifiers) was a shortcut and is done with.
    std::function<bool(int vk, bool shift, bool ctrl, bool alt)> pre_translate_key;

    static constexpr int32_t kPageWidth = 21000;
    static constexpr int32_t kPageHeight = 29700;
    static constexpr gdi_color kPageAreaColour = 0xC8C8C8;
    static constexpr gdi_size kPaperSize{20160, 29106};

  protected:
    void OnDraw(gdi_dc& dc) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    gdi_point Translate(QPoint device) const;
    uint32_t FlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) const;
    void FireChars(const QString& text);

    ZvViewManager& manager_;
    ZvViewModel* model_;
    zv_press_state press_;
    QBasicTimer hover_;
    gdi_point hover_point_{};
};
