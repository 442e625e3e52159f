/*
 * Turns a figure object into archive bytes and reads such bytes back into an empty object.
 * zm_load_object takes a zm_formula_state first, opens the archive and hands it to zm_read_tree;
 * when the answer is false it restores that state, while a successful read keeps whatever the
 * formulas set.
 */
#include "editors/figure/figure_transfer.h"

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_object.h"
#include "editors/formula/formula_character.h"
#include "editors/formula/formula_root.h"

zm_formula_state::zm_formula_state()
    : school(GetCurrentSchoolType()),
      side(GetSideSpace()),
      margin(GetLinesMargin()),
      attributes(CECharacterAttributeManager::GetInstance().Registered()),
      pair{CEReturnChar::shared_pair[0], CEReturnChar::shared_pair[1]} {}

void zm_formula_state::restore() const {
    CEReturnChar::shared_pair[0] = pair[0];
    CEReturnChar::shared_pair[1] = pair[1];
    SetCurrentSchoolType(school);
    SetSideSpace(side);
    SetLinesMargin(margin);
    CECharacterAttributeManager::GetInstance().RestoreRegistered(attributes);
}

std::vector<uint8_t> zm_store_object(ZmObject& object, const zm_store_context& ctx) {
    // The archive's context pointer is not const, so it gets a copy and the caller's context stays
    // as it was.
    zm_store_context c = ctx;
    std::vector<uint8_t> out;
    arc_archive ar(&out, zm_registry());
    ar.context = static_cast<formula_store_context*>(&c);
    object.Serialize(ar);
    return out;
}

bool zm_read_tree(arc_archive& ar, ZmObject& target, const zm_store_context& ctx) {
    ZmObjectDatabase::quiet_scope quiet;
    try {
        target.Serialize(ar);
    } catch (...) {
        // The archive deleted what it made; the target only lets go.
        target.release_owned();
        throw;
    }
    // From here the objects made are this function's to delete, no longer the archive's.
    std::vector<arc_object*> made = ar.take_created(), unreached;
    if (!arc_check_tree(&target, made, unreached) || !target.AfterLoad(ctx)) {
        // Letting go comes before deleting, or the target's destructor would delete the same
        // objects a second time.
        target.release_owned();
        arc_delete_objects(made);
        return false;
    }
    // Objects that nothing in the tree owns would otherwise leak.
    arc_delete_objects(unreached);
    return true;
}

bool zm_load_object(ZmObject& target, std::span<const uint8_t> bytes, const zm_store_context& ctx,
                    std::string* why) {
    zm_store_context c = ctx;
    zm_formula_state state;
    try {
        arc_archive ar(bytes, zm_registry());
        ar.context = static_cast<formula_store_context*>(&c);
        if (zm_read_tree(ar, target, c)) return true;
        if (why) *why = "Objects of the archive are not a figure tree";
    } catch (const arc_error& e) {
        if (why) *why = e.what();
    }
    // Reached both after a rejected tree and after an arc_error.
    state.restore();
    return false;
}

zm_store_context zm_document_transfer_context() {
    zm_store_context c;
    c.document = true;
    return c;
}

zm_store_context zm_bare_transfer_context() {
    return zm_store_context{};
}
