// The library's one entry point: a formula control as a hidden child of
// the host's widget, wrapped in the boundary's record. Nothing unwinds out
// of the library: every call is guarded.
#include <QWidget>
#include <memory>

#include "editors/control/boundary/zentrel_boundary.h"
#include "editors/control/boundary/zentrel_calls.h"
#include "editors/control/ui/zentrel_ctrl.h"
#include "editors/figure/figure_store.h"
#include "editors/formula/formula_store.h"

namespace {

// Loading the library registers the classes its archives create by name:
// the formula's parts and constructs and the figure model's core.
[[maybe_unused]] const bool classes_registered = [] {
    (void)formula_registry();
    zm_register_core_classes();
    return true;
}();

struct control_record {
    zentrel_control c{};
    CZentrelCtrl* ctrl = nullptr;
};

CZentrelCtrl* ctrl_of(zentrel_control* self) {
    return self ? static_cast<control_record*>(self->impl)->ctrl : nullptr;
}

int32_t invoke(zentrel_control* self, int32_t dispid, const zentrel_value* args, int32_t count,
               zentrel_value* result) {
    return zentrel_guard([&] {
        CZentrelCtrl* ctrl = ctrl_of(self);
        return ctrl ? ctrl->Invoke(dispid, args, count, result) : int32_t(ZENTREL_FAILED);
    });
}

void set_event_sink(zentrel_control* self, zentrel_event_sink sink, void* context) {
    zentrel_guard([&] {
        if (CZentrelCtrl* ctrl = ctrl_of(self))
            ctrl->SetEventSink(sink, context);
        return int32_t(ZENTREL_OK);
    });
}

void* widget(zentrel_control* self) {
    return static_cast<QWidget*>(ctrl_of(self));
}

void destroy(zentrel_control* self) {
    zentrel_guard([&] {
        if (!self)
            return int32_t(ZENTREL_OK);
        auto* record = static_cast<control_record*>(self->impl);
        delete record->ctrl;
        delete record;
        return int32_t(ZENTREL_OK);
    });
}

}  // namespace

extern "C" __attribute__((visibility("default"))) zentrel_control* zentrel_create(void* parent_widget,
                                                                                   uint32_t boundary_version) {
    if (boundary_version != ZENTREL_BOUNDARY_VERSION || !parent_widget)
        return nullptr;
    control_record* record = nullptr;
    const int32_t status = zentrel_guard([&] {
        auto r = std::make_unique<control_record>();
        r->ctrl = new CZentrelCtrl(static_cast<QWidget*>(parent_widget));
        if (!r->ctrl->Usable()) {
            delete r->ctrl;
            return int32_t(ZENTREL_FAILED);
        }
        r->ctrl->hide();
        r->c.version = ZENTREL_BOUNDARY_VERSION;
        r->c.size = sizeof(zentrel_control);
        r->c.impl = r.get();
        r->c.invoke = &invoke;
        r->c.set_event_sink = &set_event_sink;
        r->c.widget = &widget;
        r->c.destroy = &destroy;
        record = r.release();
        return int32_t(ZENTREL_OK);
    });
    return status == ZENTREL_OK ? &record->c : nullptr;
}
