// The classes of the figure libraries up to the graphs: the core's, the
// shapes' and the graphs', registered by name for reading and by type id for
// the factory; and the hooks through which the core's document and database
// reach the graphs.
#include "editors/figure/figure_store.h"
#include "editors/figure/graphs/axis.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_point.h"
#include "editors/figure/graphs/function_string.h"
#include "editors/figure/graphs/grid_figure.h"
#include "editors/figure/graphs/number_line.h"
#include "editors/figure/shapes/shapes_classes.h"
#include "editors/formula/formula_expression.h"
#include "editors/formula/formula_function_resolution.h"

namespace {

template <class T>
void add(int type_id = T::kTypeId) {
    zm_register_class(T::klass);
    zm_register_type(type_id, []() -> ZmObject* { return new T; });
}

void add_function_graphs() {
    add<ZmAxis>();
    add<ZmFunction>();
    add<ZmFunctionNumericString>();
    add<ZmFunctionGroup>();
    add<ZmNumberLine>();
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

void zm_register_graph_classes() {
    zm_register_shape_classes();
    add<ZmGrid>();
    add_function_graphs();
}
