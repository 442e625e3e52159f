// The classes of the graph figures, registered by name for reading and by
// type id for the factory, with the core's and the shapes'; and the hooks
// through which the core's document and database reach them.
#include "editors/figure/figure_store.h"
#include "editors/figure/graphs/axis.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_point.h"
#include "editors/figure/graphs/function_string.h"
#include "editors/figure/graphs/number_line.h"
#include "editors/formula/formula_expression.h"
#include "editors/formula/formula_function_resolution.h"

namespace {

template <class T>
void add(int type_id) {
    zm_register_class(T::klass);
    zm_register_type(type_id, []() -> ZmObject* { return new T; });
}

void graphs_register_classes() {
    add<ZmAxis>(ZmAxis::kTypeId);
    add<ZmFunction>(ZmFunction::kTypeId);
    add<ZmFunctionNumericString>(ZmFunctionNumericString::kTypeId);
    add<ZmFunctionGroup>(ZmFunctionGroup::kTypeId);
    add<ZmNumberLine>(ZmNumberLine::kTypeId);
    add<ZmFunctionPoint>(ZmFunctionPoint::kFactoryId);
    // The formula parts and the expression that only figure documents hold.
    zm_register_class(CNfFunctionResolution::klass);
    zm_register_class(zex_stored_class());
    zm_class_hooks& hooks = zm_hooks();
    hooks.set_function_kind_default = [](int kind, int form) { ZmFunctionNumericString::SetDefaultForm(kind, form); };
    hooks.set_number_line_default = [](int v) { ZmNumberLine::SetDefaultOriginCharacter(v); };
    hooks.old_axis_fixup = [](ZmObject* o) {
        if (auto* axis = dynamic_cast<ZmAxis*>(o)) axis->UpdateFunctionGroups();
    };
}

}  // namespace

void figure_register_all() {
    zm_register_core_classes();
    shapes_register_classes();
    graphs_register_classes();
}
