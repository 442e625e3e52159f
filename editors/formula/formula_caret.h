// The caret of one formula edit: the view it draws in, the root of the tree
// being edited, the part before which the caret stands and the selected run
// of siblings. It moves the caret by the arrow, Home and End keys and the
// mouse, extends and shrinks the selection, draws the caret as the view's
// system caret and the selection by inverting its region, keeps the caret
// in view and the composition window at it, and tells the view when the
// caret leaves the formula to the left or right (FocusLost).
#pragma once

#include "editors/formula/formula_part.h"
#include "platform/gdi/gdi_region.h"

class CENumericalFormula;

// What the caret needs of the window it is shown in. The formula control
// implements it; tests record it.
class formula_caret_view {
  public:
    virtual ~formula_caret_view() = default;
    // The system caret: a bitmap of that size in device pixels filled with
    // the colour, shown inverted over the view.
    virtual bool create_caret(int32_t width, int32_t height, gdi_color colour) = 0;
    virtual void destroy_caret() = 0;
    virtual void show_caret() = 0;
    virtual void hide_caret() = 0;
    virtual void set_caret_pos(gdi_point device) = 0;
    virtual void invalidate(bool erase) = 0;
    // The client area and the line scroll steps, in device units.
    virtual gdi_rect client_rect() = 0;
    virtual gdi_size line_scroll_size() = 0;
    // Scrolls to a thumb position in device units (the thumb-track scroll).
    virtual void scroll(bool horizontal, int32_t position) = 0;
    // Prepares a device context for drawing, as the view's paint does.
    virtual void prepare_dc(gdi_dc& dc) = 0;
    virtual void open_input_context() = 0;
    virtual void release_input_context() = 0;
    virtual void set_composition_window(gdi_point device, const gdi_font& font) = 0;
    // The control's event: the edit ends (need_save) and the caret leaves
    // the formula to the left (0) or the right (1).
    virtual void focus_lost(bool need_save, int direction) = 0;
};

class CECaretManager {
  public:
    CECaretManager() = default;

    bool AttachView(formula_caret_view* view, CEPart* root, CEPart* part, bool show, gdi_dc* dc);
    bool DetachView(gdi_dc* dc);
    bool ResetCaret(gdi_dc* dc);
    void RemoveCaret(gdi_dc* dc);

    // Each answers 1 when the selection changed, else 0.
    int MoveLeft(bool shift, bool ctrl, gdi_dc* dc);
    int MoveRight(bool shift, bool ctrl, gdi_dc* dc);
    int MoveUp(bool shift, bool ctrl, gdi_dc* dc);
    int MoveDown(bool shift, bool ctrl, gdi_dc* dc);
    int MoveHome(bool shift, bool ctrl, gdi_dc* dc);
    int MoveEnd(bool shift, bool ctrl, gdi_dc* dc);
    int ExtendSelectionTo(int32_t x, int32_t y, bool extend, gdi_dc* dc);
    void SetCurrentPart(CEPart* part);
    int MoveCaretForward(CEPart* part, bool extend);
    int MoveCaretBackward(CEPart* part, bool extend);

    void CalcCaretRect(gdi_dc* dc);
    bool UpdateCaret(gdi_dc* dc);
    bool CreateCaretBitmap(gdi_dc* dc);
    bool RecreateCaretIfChanged(gdi_dc* dc);
    bool DestroyCaretBitmap();
    int HideEditCaret();
    int ShowEditCaret();
    bool ScrollToCaret(gdi_dc* dc);
    void DrawSelection(gdi_dc* dc, bool redraw);
    void ClearSelection(gdi_dc* dc);
    void EraseSelection(gdi_dc* dc);

    CENumericalFormula* GetRootFormula() const;
    CENumericalFormula* FindActiveFormula() const;

    CEPart* CurrentPart() const { return current_; }
    CEPart* SelectionStart() const { return sel_start_; }
    CEPart* SelectionEnd() const { return sel_end_; }
    bool HasSelection() const { return sel_start_ != nullptr; }
    const gdi_rect& CaretRect() const { return caret_; }
    int InsertMode() const { return insert_mode_; }
    void SetInsertMode(int mode) { insert_mode_ = mode; }
    void SetCompositionFont(const gdi_font& f) { composition_font_ = f; }
    bool SelectionDrawn() const { return selection_drawn_; }

  private:
    int NoTarget(bool shift, int direction, gdi_dc* dc);
    CEPart* LineScan(CEContainerLine* line) const;
    formula_caret_view* view_ = nullptr;
    CEPart* current_ = nullptr;
    CEPart* sel_start_ = nullptr;
    CEPart* sel_end_ = nullptr;
    gdi_rect caret_{};
    gdi_rect last_caret_{};
    gdi_color last_colour_ = 0;
    bool selection_drawn_ = false;
    gdi_region selection_region_;
    bool has_bitmap_ = false;
    CEPart* root_ = nullptr;
    int insert_mode_ = 1;
    bool suspended_ = false;
    bool input_context_ = false;
    gdi_font composition_font_;
};
