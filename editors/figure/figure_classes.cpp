// The classes of the figure model's core, registered by name for reading
// and by type id for the factory.
#include "editors/figure/figure_group.h"
#include "editors/figure/figure_invisible_rect.h"
#include "editors/figure/figure_numeric_string.h"
#include "editors/figure/figure_ole_object.h"
#include "editors/figure/figure_store.h"

void zm_register_core_classes() {
    static const bool done = [] {
        for (const arc_class* c : {&ZmGroup::klass, &ZmBaseString::klass, &ZmNumericString::klass,
                                   &ZmOleObject::klass, &ZmUIInvisibleRect::klass, &zm_client_item_class})
            zm_register_class(*c);
        zm_register_type(ZmNumericString::kTypeId, []() -> ZmObject* { return new ZmNumericString; });
        zm_register_type(ZmOleObject::kTypeId, []() -> ZmObject* { return new ZmOleObject; });
        zm_register_type(ZmUIInvisibleRect::kTypeId, []() -> ZmObject* { return new ZmUIInvisibleRect; });
        return true;
    }();
    (void)done;
}
