#include "editors/tools/core/selection.h"

#include "editors/figure/figure_database.h"

namespace {

constexpr int kInvisibleRectType = 42;

bool selected_alone(const ZmObject* f) {
    return f && (f->GetTypeId() == kZmOleTypeId || f->GetTypeId() == kInvisibleRectType);
}

}  // namespace

ZcSelection::ZcSelection() : container_(zm_factory().CreateGroup(0)) {}

ZcSelection::~ZcSelection() {
    // The container owns none of the figures.
    container_->RemoveAll();
}

void ZcSelection::Selecting(ZmObject* f) {
    receivers_.Notify<ZcSelectionEventReceiver>([&](auto& r) { r.OnSelecting(f); });
}

void ZcSelection::Deselected(ZmObject* f) {
    receivers_.Notify<ZcSelectionEventReceiver>([&](auto& r) { r.OnDeselected(f); });
}

void ZcSelection::Changed() {
    receivers_.Notify<ZcSelectionEventReceiver>([&](auto& r) { r.OnSelectionChanged(container_.get()); });
}

void ZcSelection::Add(ZmObject* f) {
    just_drawn_ = nullptr;
    if (!f || selected_alone(f)) return;
    if (selected_alone(GetFirst())) return;
    Selecting(f);
    container_->Add(f);
    Refresh();
    Changed();
}

void ZcSelection::SelectOnly(ZmObject* f) {
    just_drawn_ = nullptr;
    for (ZmObject* g : GetFigures()) {
        Deselected(g);
        if (g != f) g->OnDeselected();
    }
    container_->RemoveAll();
    if (f) {
        Selecting(f);
        container_->Add(f);
    }
    Refresh();
    Changed();
}

void ZcSelection::Remove(ZmObject* f) {
    just_drawn_ = nullptr;
    Deselected(f);
    if (f) {
        container_->Remove(f);
        f->OnDeselected();
    }
    Refresh();
    Changed();
}

void ZcSelection::Clear() {
    just_drawn_ = nullptr;
    for (ZmObject* g : GetFigures()) {
        Deselected(g);
        g->OnDeselected();
    }
    container_->RemoveAll();
    Refresh();
    Changed();
}

void ZcSelection::Refresh() {
    const std::vector<ZmObject*>& figures = container_->Children();
    if (figures.empty()) return;
    int shared = figures.front()->GetTypeId();
    for (ZmObject* f : figures)
        if (f->GetTypeId() != shared) {
            shared = 0;
            break;
        }
    if (shared == container_->GetTypeId()) return;
    // A new container for the new kind of selection, the same figures in it.
    std::vector<ZmObject*> keep = figures;
    container_->RemoveAll();
    container_.reset(zm_factory().CreateGroup(shared));
    for (ZmObject* f : keep)
        container_->Add(f);
}

void ZcSelection::SelectPending(ZmObject* pending, ZmObject* drawn) {
    SelectOnly(pending);
    just_drawn_ = drawn != pending ? drawn : nullptr;
}

void ZcSelection::OnObjectRemoved(ZmObject* f) {
    if (f && f == just_drawn_) just_drawn_ = nullptr;
    if (f && Contains(f)) Remove(f);
}
