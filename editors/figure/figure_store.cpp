/*
 * Keeps one process-wide table of the classes an archive may name and of the creators by type id,
 * and supplies archive contexts and coordinate checks. Registrations fill the table, which starts
 * with the formula model's classes. Both lookups register the core's classes first, so these are
 * found even before any other call.
 */
#include "editors/figure/figure_store.h"

#include <array>

namespace {

struct class_table {
    arc_registry registry;
    std::array<ZmObject* (*)(), 43> types{};
    bool core = false;
};

class_table& table() {
    static class_table t = [] {
        class_table c;
        c.registry.add_all(formula_registry());
        return c;
    }();
    return t;
}

const zm_store_context kBareContext;

}  // namespace

const zm_store_context& zm_context(const arc_archive& ar) {
    // A set context must point to a formula_store_context; one that is not also a zm_store_context
    // gets the bare defaults.
    if (ar.context)
        if (auto* z = dynamic_cast<const zm_store_context*>(static_cast<const formula_store_context*>(ar.context)))
            return *z;
    return kBareContext;
}

void zm_coordinates(arc_archive& ar, int32_t* values, size_t count) {
    ar.i32_block(values, count);
    if (ar.is_loading())
        for (size_t i = 0; i < count; ++i)
            if (values[i] < -kZmMaxStoredCoordinate || values[i] > kZmMaxStoredCoordinate)
                ar.fail(arc_fault::bad_data, "Figure coordinate out of range");
}

void zm_register_class(const arc_class& c) {
    table().registry.add(c);
}

void zm_register_type(int type_id, ZmObject* (*create)()) {
    // Only ids 1 to 42 have a slot; others are ignored, and a later registration replaces an
    // earlier one.
    if (type_id > 0 && size_t(type_id) < table().types.size()) table().types[size_t(type_id)] = create;
}

const arc_registry& zm_registry() {
    zm_register_core_classes();
    return table().registry;
}

ZmObject* zm_create_type(int type_id) {
    zm_register_core_classes();
    if (type_id <= 0 || size_t(type_id) >= table().types.size()) return nullptr;
    auto create = table().types[size_t(type_id)];
    return create ? create() : nullptr;
}

zm_class_hooks& zm_hooks() {
    static zm_class_hooks hooks;
    return hooks;
}
