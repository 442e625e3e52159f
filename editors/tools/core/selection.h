// The selected figures of the drawing. The selection holds figures the
// drawing owns, in the order they were selected, inside a container group
// it owns; it never makes or deletes figures. Its receivers (the selection
// handles, the property bar, the palettes) hear every change in a fixed
// order, over a copy of the list: a figure about to be added, a figure
// leaving, then the change with the container. Receivers must not keep the
// container between notifications: it is replaced when the selected
// figures' shared type changes.
//
// An embedded object (type 27) or the invisible rectangle (type 42) enters
// only alone, through SelectOnly; while one is selected nothing is added.
#pragma once

#include <memory>
#include <vector>

#include "editors/figure/figure_events.h"
#include "editors/figure/figure_group.h"

class ZmNumericString;

class ZcSelectionEventReceiver : public ZpEventReceiver {
  public:
    virtual void OnSelectionChanged(ZmGroup*) {}
    virtual void OnSelecting(ZmObject*) {}
    virtual void OnDeselected(ZmObject*) {}
};

class ZcSelection : public ZmModelEventReceiver {
  public:
    ZcSelection();
    ~ZcSelection() override;
    ZcSelection(const ZcSelection&) = delete;
    ZcSelection& operator=(const ZcSelection&) = delete;

    void Add(ZmObject* figure);
    void SelectOnly(ZmObject* figure);
    // The figure need not be selected: the notifications run all the same.
    void Remove(ZmObject* figure);
    // An empty selection still announces the change.
    void Clear();
    // A drawing tool's commit: its next pending figure selected alone, and
    // the figure it has just added to the drawing kept beside it. What the
    // teacher chooses on the property bar now is meant for the figure she
    // has just drawn: the pages give it to that figure too (the pending one
    // takes it for the next). Forgotten with the next change of the
    // selection, when the figure leaves the drawing and when the tool begins
    // its next figure.
    void SelectPending(ZmObject* pending, ZmObject* drawn);
    ZmObject* GetJustDrawn() const { return just_drawn_; }
    void ForgetJustDrawn() { just_drawn_ = nullptr; }

    int GetCount() const { return container_->GetChildCount(); }
    ZmObject* GetAt(int index) const { return container_->GetChildAt(index); }
    ZmObject* GetFirst() const { return GetCount() ? GetAt(0) : nullptr; }
    std::vector<ZmObject*> GetFigures() const { return container_->Children(); }
    bool Contains(const ZmObject* figure) const { return container_->Contains(figure) != 0; }
    ZmGroup* GetContainer() const { return container_.get(); }

    void AddReceiver(ZcSelectionEventReceiver* r) { receivers_.Add(r); }
    void RemoveReceiver(ZcSelectionEventReceiver* r) { receivers_.Remove(r); }

    // The numeric string the formula palettes type into while the function
    // editing tool is current (none at start).
    void SetCurrentNumericString(ZmNumericString* s) { current_string_ = s; }
    ZmNumericString* GetCurrentNumericString() const { return current_string_; }

    // A figure that leaves the drawing leaves the selection.
    void OnObjectRemoved(ZmObject* figure) override;
    // An undo replacing the whole drawing empties the selection.
    void OnDrawingReplacing() override { Clear(); }

  private:
    void Refresh();
    void Selecting(ZmObject* f);
    void Deselected(ZmObject* f);
    void Changed();

    std::unique_ptr<ZmGroup> container_;
    ZpEventReceiverList receivers_;
    ZmNumericString* current_string_ = nullptr;
    ZmObject* just_drawn_ = nullptr;
};
