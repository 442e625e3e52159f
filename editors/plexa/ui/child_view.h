// The one-line formula boxes of the function and point dialogs: each box is
// a drawing view of its own showing one figure (a graph's formula, a
// point's name or coordinate), placed in a dialog in place of an edit
// field. Clicking a box makes it the view the function formula tool types
// into. Every box shows its figure at one zoom, the single-line scale,
// measured once per run so that a line of formula fills an edit field's
// height.
#pragma once

#include <functional>

#include "editors/figure/figure_events.h"
#include "editors/figureui/ui/view.h"

class ZmObject;

class ZvChildView : public ZvView, public ZmModelEventReceiver {
  public:
    // The page of a box (0.01 mm).
    static constexpr int32_t kBoxWidth = 18000;
    static constexpr int32_t kBoxHeight = 5000;

    explicit ZvChildView(QWidget* parent = nullptr);
    ~ZvChildView() override;

    // The figure shown (none: the box draws nothing); not owned.
    void SetObject(ZmObject* object);
    ZmObject* Object() const { return object_; }
    // The mode the figure renders in: 1 the screen, 8 the picture.
    int render_mode = kZvDrawScreen;
    // Tab and Enter move on to the next box of a page (none: they go to
    // the view as keys).
    std::function<void()> focus_next;

    bool IsChildView() const override { return true; }
    // Makes a box the one the function formula tool edits (only while that
    // tool is current) and gives it the keyboard focus.
    static void FocusBox(ZvChildView* box);

    void OnObjectChanged(ZmObject* o) override;
    void OnObjectRemoved(ZmObject* o) override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    ZvChildView(QWidget* parent, ZvViewManager::view_hooks previous);
    class model;
    std::unique_ptr<model> model_;
    ZmObject* object_ = nullptr;
    bool registered_ = false;
};

// Puts a box showing a figure in place of a dialog's control (the control
// is hidden; the box takes its rectangle) at the single-line scale. The
// caller owns the box.
ZvChildView* CreateFormulaBoxInPlace(QWidget* control, ZmObject* object);

// The single-line scale: measured on the first call of the run (a formula
// figure of one line against an edit field's height); later calls leave it.
void ComputeSingleLineScale();
float GetSingleLineScale();
// The graph list's scale: the single-line scale times 0.75.
float GetSingleLineListScale();
