// `CZentrel`, the worksheet view's formula control: the library
// libZentrel.so loaded from the program folder by its absolute path (never a
// search path), its control created as a hidden child window of the view,
// the control's FocusLost handed on, and the filter that sends every key
// aimed at the view or the control to the control's ShortcutProc while a
// formula edit is open. varno never links the library.
#pragma once

#include <QObject>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <string>

#include "editors/control/boundary/zentrel_boundary.h"
#include "main/view/formula_host.h"

class QWidget;

// The child identifier and the window text the control is created with.
constexpr int kFormulaControlId = 9000;

class CZentrel : public QObject {
    Q_OBJECT
  public:
    explicit CZentrel(QWidget* view);
    ~CZentrel() override;
    CZentrel(const CZentrel&) = delete;
    CZentrel& operator=(const CZentrel&) = delete;

    // Loads the library of the folder and creates the control as a hidden
    // child of the view. True when the control exists afterwards; otherwise
    // nothing stays loaded and failure() says why (for the developer; the
    // teacher sees the view's message).
    bool Create(const std::filesystem::path& program_folder);
    bool exists() const { return control_ != nullptr; }
    zentrel_control* control() const { return control_; }
    QWidget* window() const { return widget_; }
    const std::string& failure() const { return failure_; }

    // The control's FocusLost, run after the control's own call returned,
    // so that the view never calls into the control from inside it.
    std::function<void(bool need_save, int direction)> focus_lost;
    // While on, every key press aimed at the view or the control (and
    // their children) goes to forward_key and is consumed, and no shortcut
    // of the main window takes it. forward_key returns 1 when it took the
    // key.
    void ForwardKeys(bool on);
    bool forwarding_keys() const { return filtering_; }
    std::function<int(int32_t key_code, int32_t modifiers, const std::string& text)> forward_key;

    // The wrapper's own fields.
    zentrel_host_state state;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static void event_sink(void* context, int32_t event, const zentrel_value* args, int32_t count);
    void release();

    QWidget* view_;
    void* library_ = nullptr;
    zentrel_control* control_ = nullptr;
    QPointer<QWidget> widget_;
    std::string failure_;
    bool filtering_ = false;
    bool forwarding_ = false;  // inside forward_key
};

// The boundary's modifier bits of a key event's modifiers, and the
// virtual-key code of a Qt key with the modifier keys themselves (0 for a
// key without one: its text says what it is).
int32_t zentrel_modifiers(Qt::KeyboardModifiers modifiers);
int32_t zentrel_key_code(int qt_key);
