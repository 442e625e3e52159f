/*
 * Makes figure objects, copies them by a round trip through the archive, and holds released ones
 * in a set until idle time deletes them. ReleaseObject only fills the set and OnIdle empties it,
 * so a released pointer stays valid up to the next idle pass.
 */
#include "editors/figure/figure_factory.h"

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_services.h"
#include "editors/figure/figure_transfer.h"

ZmObjectFactory::~ZmObjectFactory() = default;

ZmObject* ZmObjectFactory::CreateFigure(int type_id) {
    return zm_create_type(type_id);
}

ZmGroup* ZmObjectFactory::CreateGroup(int) {
    return new ZmGroup;
}

ZmObject* ZmObjectFactory::CloneObject(ZmObject* object) {
    if (!object) return nullptr;
    ZmObject* target = object->GetKind() == kZmKindGroup ? CreateGroup(0) : CreateFigure(object->GetTypeId());
    if (!target) return nullptr;
    zm_wait_cursor cursor;
    // Storing and loading share one context, so both sides agree on the stored form.
    zm_store_context ctx = zm_bare_transfer_context();
    std::vector<uint8_t> bytes = zm_store_object(*object, ctx);
    bool ok = zm_load_object(*target, bytes, ctx);
    if (!ok) {
        delete target;
        return nullptr;
    }
    target->ComputeBoundingRect();
    // A copied paint's region, against the drawing it was copied in.
    if (ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase()) db->RefreshPaints(target);
    return target;
}

void ZmObjectFactory::ReleaseObject(ZmObject* object) {
    // insert reports false for an object already queued, which keeps OnReleased to one call.
    if (!object || !released_.insert(object).second) return;
    object->OnReleased();
}

void ZmObjectFactory::OnIdle() {
    std::set<ZmObject*> doomed;
    // The set is swapped out first, so an object released by a destructor during the loop waits
    // for the next idle pass instead of changing the set being walked.
    doomed.swap(released_);
    for (ZmObject* o : doomed)
        delete o;
}

ZmObjectFactory& zm_factory() {
    return *ZmModelManager::GetInstance()->GetFactory();
}
