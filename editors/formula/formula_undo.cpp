/*
 * Carries out the undo records and keeps the lists that hold them. A container owns its entries
 * through raw pointers and each entry links back through parent_, so deleting an entry also takes
 * it out of its list. Undoing pops an entry first, which cuts that link, then runs it and deletes
 * it. Records hold bare part pointers, so they have to be undone in the reverse of the order in
 * which the edits were made.
 */
#include "editors/formula/formula_undo.h"

#include <algorithm>

#include "editors/formula/formula_caret.h"
#include "editors/formula/formula_container.h"

CZpUndoPart::~CZpUndoPart() {
    if (parent_) parent_->Remove(this);
}

void CZpUndoPart::CopyParentTo(CZpUndoPart* other) {
    other->parent_ = parent_;
}

void CZpUndoPart::DeleteSelf() {
    delete this;
}

int CZpUndoPart::Undo(int) {
    return 1;
}

CZpUndoContainer::~CZpUndoContainer() {
    // DeleteSelf ends in ~CZpUndoPart, which takes the entry off the list; without that this loop
    // would not end.
    while (!entries_.empty())
        entries_.front()->DeleteSelf();
}

void CZpUndoContainer::Remove(CZpUndoPart* entry) {
    auto it = std::find(entries_.begin(), entries_.end(), entry);
    // CopyParentTo sets a parent without listing the entry, so an entry may be missing here.
    if (it != entries_.end()) entries_.erase(it);
    entry->parent_ = nullptr;
}

void CZpUndoContainer::AddHead(CZpUndoPart* entry) {
    entries_.push_front(entry);
    entry->parent_ = this;
}

void CZpUndoContainer::AddTail(CZpUndoPart* entry) {
    entries_.push_back(entry);
    entry->parent_ = this;
}

void CZpUndoContainer::InsertBefore(CZpUndoPart* reference, CZpUndoPart* entry) {
    auto it = std::find(entries_.begin(), entries_.end(), reference);
    // An unknown reference gives end(), so the entry goes to the tail.
    entries_.insert(it, entry);
    entry->parent_ = this;
}

void CZpUndoContainer::InsertAfter(CZpUndoPart* reference, CZpUndoPart* entry) {
    auto it = std::find(entries_.begin(), entries_.end(), reference);
    if (it != entries_.end()) ++it;
    entries_.insert(it, entry);
    entry->parent_ = this;
}

void CZpUndoContainer::Push(CZpUndoPart* entry) {
    AddTail(entry);
    // Limit 0 means no limit, as CEUndoContainer uses it.
    if (limit_ != 0 && int(entries_.size()) > limit_) entries_.front()->DeleteSelf();
}

CZpUndoPart* CZpUndoContainer::Pop() {
    if (entries_.empty()) return nullptr;
    CZpUndoPart* e = entries_.back();
    entries_.pop_back();
    e->parent_ = nullptr;
    return e;
}

int CZpUndoContainer::Undo(int argument) {
    while (CZpUndoPart* e = Pop()) {
        e->Undo(argument);
        e->DeleteSelf();
    }
    return 1;
}

int CZpUndoManager::Undo(int argument) {
    CZpUndoPart* e = Pop();
    if (!e) return 0;
    int r = e->Undo(argument);
    e->DeleteSelf();
    return r;
}

int CEUndoContainer::Undo(int) {
    for (int n = Count(); n > 0; --n) {
        CZpUndoPart* e = Pop();
        if (!e) break;
        e->Undo(0);
        e->DeleteSelf();
    }
    return 1;
}

int CEUndoAddPart::Undo(int) {
    for (CEPart* p : parts_) {
        // The caret has to move before Delete, or it would point at a destroyed part. With no stop
        // after p it goes to the last child of p's parent.
        if (caret_ && caret_->CurrentPart() && p->FindPart(caret_->CurrentPart())) {
            CEPart* to = formula_stop_at_or_after(p->GetNext());
            if (!to && p->GetParent()) to = p->GetParent()->LastChild();
            caret_->SetCurrentPart(to);
        }
        p->Delete();
    }
    parts_.clear();
    return 1;
}

CEUndoDeletePart::~CEUndoDeletePart() {
    for (CEPart* p : parts_)
        if (!p->GetParent()) delete p;
}

int CEUndoDeletePart::Undo(int) {
    for (CEPart* p : parts_)
        container_->InsertBefore(following_, p);
    // The tree owns the parts again; with the list empty the destructor frees none.
    parts_.clear();
    return 1;
}

CEUndoChangePart::CEUndoChangePart(CEPart* part, CECaretManager* caret) : CEUndoPart(part, caret) {
    look_ = part->CloneLook();
}

CEUndoChangePart::~CEUndoChangePart() {
    delete look_;
}

int CEUndoChangePart::Undo(int) {
    if (look_ && !parts_.empty()) parts_.front()->CopyLook(look_);
    parts_.clear();
    return 1;
}
