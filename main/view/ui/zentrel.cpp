#include "main/view/ui/zentrel.h"

#include <dlfcn.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QWidget>

#include "editors/control/boundary/zentrel_calls.h"
#include "main/app/ui/common/qt_keys.h"
#include "platform/keys/vk_keys.h"

CZentrel::CZentrel(QWidget* view) : QObject(view), view_(view) {}

CZentrel::~CZentrel() {
    ForwardKeys(false);
    release();
}

void CZentrel::release() {
    if (control_) {
        control_->set_event_sink(control_, nullptr, nullptr);
        control_->destroy(control_);
        control_ = nullptr;
    }
    widget_ = nullptr;
    if (library_) {
        dlclose(library_);
        library_ = nullptr;
    }
}

bool CZentrel::Create(const std::filesystem::path& program_folder) {
    if (control_) return true;
    failure_.clear();
    const std::filesystem::path path = program_folder / ZENTREL_LIBRARY_NAME;
    // Only the program's own copy: a relative name would make the loader
    // search its paths.
    if (!path.is_absolute()) {
        failure_ = "the program folder is not known";
        return false;
    }
    dlerror();
    // Kept mapped after closing: the control registers Qt types and fonts
    // with the host's application, which outlives it.
    library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library_) {
        const char* why = dlerror();
        failure_ = why ? why : "the library cannot be loaded";
        return false;
    }
    auto create = reinterpret_cast<zentrel_create_fn>(dlsym(library_, ZENTREL_ENTRY_POINT));
    zentrel_control* made = create ? create(view_, ZENTREL_BOUNDARY_VERSION) : nullptr;
    if (!made) {
        failure_ = create ? "the library made no control" : "the library has no entry point";
        release();
        return false;
    }
    if (!zentrel_usable(made)) {
        // An object of another boundary is destroyed only when its record
        // holds the member.
        if (made->size >= sizeof(zentrel_control) && made->destroy) made->destroy(made);
        failure_ = "the control is of another boundary version";
        release();
        return false;
    }
    control_ = made;
    widget_ = static_cast<QWidget*>(control_->widget(control_));
    if (!widget_) {
        failure_ = "the control has no window";
        release();
        return false;
    }
    widget_->setObjectName(QString::number(kFormulaControlId));
    widget_->setWindowTitle(QStringLiteral("Formula Editor"));
    widget_->setGeometry(0, 0, 0, 0);
    widget_->hide();
    control_->set_event_sink(control_, &CZentrel::event_sink, this);
    return true;
}

void CZentrel::event_sink(void* context, int32_t event, const zentrel_value* args, int32_t count) {
    // Nothing may unwind into the control.
    try {
        auto* self = static_cast<CZentrel*>(context);
        int64_t save = 0, direction = 0;
        if (!self || event != ZENTREL_FOCUS_LOST || !zentrel_arg_number(args, count, 0, save) ||
            !zentrel_arg_number(args, count, 1, direction))
            return;
        QPointer<CZentrel> guard(self);
        QMetaObject::invokeMethod(
            self,
            [guard, save, direction] {
                if (guard && guard->focus_lost) guard->focus_lost(save != 0, int(direction));
            },
            Qt::QueuedConnection);
    } catch (...) {
    }
}

void CZentrel::ForwardKeys(bool on) {
    if (on == filtering_) return;
    filtering_ = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool CZentrel::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || !view_ || (target != view_ && !view_->isAncestorOf(target))) return false;
    if (type == QEvent::ShortcutOverride) {
        // The key is the control's: no menu accelerator takes it.
        event->accept();
        return true;
    }
    // The keys the control passes back to the view from inside the call
    // reach the view itself.
    if (forwarding_ || !forward_key) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const std::string text = key->text().toStdString();
    forwarding_ = true;
    // A punctuation key counts with the Shift state the shortcut list reads
    // for its character, so that Ctrl+^ is one key on every layout.
    int32_t modifiers = zentrel_modifiers(key->modifiers()) & ~ZENTREL_SHIFT;
    if (vk_shift_of_qt_key(key->key(), key->modifiers() & Qt::KeypadModifier, key->modifiers() & Qt::ShiftModifier))
        modifiers |= ZENTREL_SHIFT;
    const int taken = forward_key(zentrel_key_code(key->key()), modifiers, text);
    forwarding_ = false;
    return taken == 1;
}

int32_t zentrel_modifiers(Qt::KeyboardModifiers modifiers) {
    int32_t m = 0;
    if (modifiers & Qt::ShiftModifier) m |= ZENTREL_SHIFT;
    if (modifiers & Qt::ControlModifier) m |= ZENTREL_CTRL;
    if (modifiers & Qt::AltModifier) m |= ZENTREL_ALT;
    return m;
}

int32_t zentrel_key_code(int qt_key) {
    switch (qt_key) {
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    default: return vk_of_qt_key(qt_key);
    }
}
