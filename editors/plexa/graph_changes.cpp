/*
 * Runs the list dialog on a function group until its input can be drawn or the dialog is not
 * confirmed, and places formula and point name strings in the drawing. Each pass takes an undo
 * snapshot and copies of the formulas before the dialog can change them. A refused input puts the
 * copies back, and only an accepted change records the snapshot.
 */
#include "editors/plexa/graph_changes.h"

#include <memory>
#include <vector>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_factory.h"
#include "editors/figure/figure_group.h"
#include "editors/figure/graphs/axis.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_string.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/graph_tools.h"

namespace {

// Copies of the group's formula strings by position, for putting back.
std::vector<ZmObject*> backup(ZmFunctionGroup* g) {
    // Other members get a null entry, so that index i in the copies still matches member i of the
    // group.
    std::vector<ZmObject*> out;
    for (ZmObject* m : g->GetMembers())
        out.push_back(dynamic_cast<ZmFunctionNumericString*>(m) ? zm_factory().CloneObject(m) : nullptr);
    return out;
}

void release(std::vector<ZmObject*>& copies) {
    for (ZmObject*& c : copies)
        if (c) zm_factory().ReleaseObject(c);
    copies.clear();
}

ZmObject* place(ZmNumericString* s, ZmAxis* axis) {
    // The group may have no string to give, in which case nothing is added to the database.
    if (!s) return nullptr;
    if (axis) {
        const gdi_point o = axis->GetOrigin();
        s->Move(o.x, o.y);
    }
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    db->AddObject(s, 1);
    db->BringToFront(s);
    s->Update();
    return s;
}

}  // namespace

int plexa_change_graph(ZmFunctionGroup* group, ZmAxis* axis) {
    auto* list = dynamic_cast<ZcGraphListGraphController*>(
        ZcControllerManager::GetInstance()->GetControllerTable()->GetController(kZcGraphListTool));
    // Leaves before any snapshot or copy is taken, so there is nothing to clean up.
    if (!group || !list) return 0;
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    for (;;) {
        // The drawing as it was, kept as the undo step of the change.
        std::unique_ptr<ZmGroup> before = db->TakeUndoSnapshot();
        std::vector<ZmObject*> copies = backup(group);
        const bool ok = list->ShowListDialog(group, 0) == 1;
        // Without an axis there is nothing to draw against, so a confirmed input is accepted as it
        // is.
        if (ok && axis && group->UpdateFunction(axis) != 1) {
            // The input cannot be drawn: the formulas as they were, and the
            // dialog again.
            std::vector<ZmObject*> members = group->GetMembers();
            // The loop runs over its own copy of the member list, so replacing members does not
            // disturb it.
            for (size_t i = 0; i < copies.size() && i < members.size(); ++i) {
                if (!copies[i]) continue;
                group->ReplaceMember(members[i], copies[i]);
                // The refused string is released only after the group has let go of it. The entry
                // in copies is then cleared, because the group now uses that object.
                zm_factory().ReleaseObject(members[i]);
                copies[i] = nullptr;
            }
            // Rebuilds the graph from the restored formulas before the dialog opens again.
            group->UpdateFunction(axis);
            // This pass leaves no undo step; the next one takes a new snapshot.
            if (before) before->DeleteAll();
            continue;
        }
        release(copies);
        if (ok) {
            // The snapshot is handed over here, so before must not be used afterwards.
            db->RecordUndoSnapshot(std::move(before));
            if (axis) axis->Update();
        } else if (before) {
            before->DeleteAll();
        }
        return ok ? 1 : 0;
    }
}

ZmObject* plexa_place_graph_formula(ZmFunctionGroup* group, int kind, ZmAxis* axis) {
    return group ? place(group->CombineNumericStrings(kind), axis) : nullptr;
}

ZmObject* plexa_place_point_name(ZmFunctionGroup* group, ZmAxis* axis) {
    return group ? place(group->GetPointName(), axis) : nullptr;
}
