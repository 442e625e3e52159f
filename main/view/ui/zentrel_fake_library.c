/* A library in the formula control's place that fails the way the loader's
 * tests ask for, chosen when it is compiled: FAKE_null_object returns no
 * control, FAKE_other_version a control of a later boundary, FAKE_no_entry
 * has no entry point at all. */
#include <stddef.h>

#include "editors/control/boundary/zentrel_boundary.h"

#if defined(FAKE_no_entry)
int zentrel_fake_marker(void) {
    return 1;
}
#else
static zentrel_control fake;

static int32_t fake_invoke(zentrel_control* self, int32_t dispid, const zentrel_value* args, int32_t count,
                           zentrel_value* result) {
    (void)self, (void)dispid, (void)args, (void)count, (void)result;
    return ZENTREL_OK;
}
static void fake_set_sink(zentrel_control* self, zentrel_event_sink sink, void* context) {
    (void)self, (void)sink, (void)context;
}
static void* fake_widget(zentrel_control* self) {
    (void)self;
    return NULL;
}
static void fake_destroy(zentrel_control* self) {
    self->impl = NULL;
}

zentrel_control* zentrel_create(void* parent_widget, uint32_t boundary_version) {
    (void)parent_widget;
#if defined(FAKE_null_object)
    (void)boundary_version;
    return NULL;
#else
    fake.version = boundary_version + 1u;
    fake.size = sizeof fake;
    fake.impl = &fake;
    fake.invoke = fake_invoke;
    fake.set_event_sink = fake_set_sink;
    fake.widget = fake_widget;
    fake.destroy = fake_destroy;
    return &fake;
#endif
}
#endif
