#include "main/view/ui/editor_front.h"

#include <QEvent>
#include <QGuiApplication>

#include <algorithm>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define VARNO_EDITOR_FRONT_X11 1
#endif

namespace {

int forward_requests = 0;

#ifdef VARNO_EDITOR_FRONT_X11

xcb_connection_t* x11_connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::char_traits<char>::length(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

xcb_window_t root_of(xcb_connection_t* c) {
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The 32-bit values of a window's property of a type.
std::vector<uint32_t> property_values(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    std::vector<uint32_t> values;
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 16384), nullptr);
    if (r && r->format == 32) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
        values.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    return values;
}

// The top-level windows the window manager lists (the root's children
// when no window manager runs).
std::vector<uint32_t> client_windows(xcb_connection_t* c, xcb_window_t root) {
    std::vector<uint32_t> list = property_values(c, root, atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    if (!list.empty()) return list;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        list.assign(children, children + xcb_query_tree_children_length(tree));
    }
    free(tree);
    return list;
}

#endif

}  // namespace

editor_front_keeper::editor_front_keeper(QWidget* waiting_window, pid_t editor)
    : window_(waiting_window ? waiting_window->window() : nullptr), editor_(editor) {
    // The clicks on the window go to its disabled children, hence a filter
    // over the whole application.
    if (window_) qApp->installEventFilter(this);
    // The editor's window comes up some time after its start, and may
    // open more (its dialogs are transient for it already).
    scan_.setInterval(150);
    connect(&scan_, &QTimer::timeout, this, [this] { adopt_new_windows(); });
#ifdef VARNO_EDITOR_FRONT_X11
    if (x11_connection() && window_) scan_.start();
#endif
}

editor_front_keeper::~editor_front_keeper() {
    if (qApp) qApp->removeEventFilter(this);
}

void editor_front_keeper::adopt_new_windows() {
#ifdef VARNO_EDITOR_FRONT_X11
    xcb_connection_t* c = x11_connection();
    if (!c || !window_ || editor_ <= 0) return;
    const xcb_window_t own = xcb_window_t(window_->winId());
    const xcb_atom_t pid_atom = atom(c, "_NET_WM_PID");
    bool adopted = false;
    for (const uint32_t w : client_windows(c, root_of(c))) {
        if (w == own || std::find(kept_.begin(), kept_.end(), w) != kept_.end()) continue;
        const std::vector<uint32_t> pid = property_values(c, w, pid_atom, XCB_ATOM_CARDINAL);
        if (pid.empty() || pid_t(pid.front()) != editor_) continue;
        // Only the editor's main windows: its dialogs stand on them already.
        if (!property_values(c, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).empty()) continue;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &own);
        kept_.push_back(w);
        adopted = true;
    }
    if (adopted) bring_forward();
    xcb_flush(c);
#endif
}

void editor_front_keeper::bring_forward() {
#ifdef VARNO_EDITOR_FRONT_X11
    xcb_connection_t* c = x11_connection();
    if (c && window_) {
        const xcb_window_t root = root_of(c);
        const xcb_atom_t active = atom(c, "_NET_ACTIVE_WINDOW");
        for (const uint32_t w : kept_) {
            const uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            // Source 2: a request on the teacher's behalf, which window
            // managers obey without their focus-stealing rules.
            xcb_client_message_event_t m{};
            m.response_type = XCB_CLIENT_MESSAGE;
            m.format = 32;
            m.window = w;
            m.type = active;
            m.data.data32[0] = 2;
            m.data.data32[1] = XCB_CURRENT_TIME;
            m.data.data32[2] = uint32_t(window_->winId());
            xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&m));
        }
        xcb_flush(c);
    }
#endif
    ++forward_requests;
}

int editor_front_keeper::requests() {
    return forward_requests;
}

bool editor_front_keeper::eventFilter(QObject* watched, QEvent* event) {
    // A click anywhere on the waiting window, or the window manager giving
    // it the focus, puts the editor in front again.
    const QEvent::Type type = event->type();
    if (type != QEvent::WindowActivate && type != QEvent::MouseButtonPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && window_ && widget->window() == window_ && (type == QEvent::MouseButtonPress || widget == window_))
        QTimer::singleShot(0, this, [this] { bring_forward(); });
    return QObject::eventFilter(watched, event);
}
