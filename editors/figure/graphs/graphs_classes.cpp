// Every figure library's classes: the core's, the shapes' and the graphs'.
#include "editors/figure/figure_store.h"
#include "editors/figure/graphs/grid_figure.h"
#include "editors/figure/shapes/shapes_classes.h"

namespace {

template <class T>
void add() {
    zm_register_class(T::klass);
    zm_register_type(T::kTypeId, []() -> ZmObject* { return new T; });
}

}  // namespace

void figure_register_all() {
    zm_register_shape_classes();
    add<ZmGrid>();
}
