// The formula edit controllers: the tools that are current while a formula
// is edited. ZcEditController, the base, owns the caret and the undo list
// of the edit, moves the caret by the keys and the mouse, deletes, inserts
// parts and lists of parts, and takes edits back. Every change ends with
// the common tail: the formula laid out again on the view's device, the
// caret placed and the composition window moved with it, the formula
// redrawn and the model told.
//
// Undo reaches back only to the start of the current edit: the list is
// emptied whenever the tool becomes current or stops being current, and
// there is no redo.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editors/figure/figure_clipboard.h"
#include "editors/figure/figure_numeric_string.h"
#include "editors/figureui/view_receivers.h"
#include "editors/formula/formula_attribute.h"
#include "editors/formula/formula_caret.h"
#include "editors/formula/formula_char_table.h"
#include "editors/formula/formula_undo.h"
#include "editors/tools/core/general_controller.h"

class CEUndoContainer;
class CENumericalFormula;

class ZcEditController : public ZcGeneralController,
                         public ZvViewEventReceiver,
                         public ZvMouseEventReceiver,
                         public ZvKeyEventReceiver {
  public:
    ZcEditController();
    ~ZcEditController() override;

    // ---- the tool ----
    void Initialise(int) override;
    void Finalise(int) override;
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override;
    int HandlesRightButton() override { return 1; }
    int EditsText() override { return 1; }

    // ---- the edit operations ----
    int CanCopy() override { return HasSelection(); }
    int CanCut() override { return HasSelection(); }
    int CanPaste() override;
    int CanUndo() override { return undo_.Count() > 0 ? 1 : 0; }
    int CanDelete() override;
    int Undo() override;
    int Delete() override { return DeleteForward(); }
    int Copy() override;
    int Cut() override;
    int Paste() override;

    // ---- editing ----
    // One new part at the caret with its undo record (in the group, or the
    // list when none); then the caret moves left that many times. 1, or 0
    // when the part may not go there (the caller deletes it).
    int InsertPart(CEPart* part, int left_moves, CEUndoContainer* group);
    // The part for a text inserted at the caret; 1 or 0.
    int InsertText(const std::string& text, const CEAttributeRef& attribute, const formula_char* entry);
    // Every part of a list at the caret, in order, as one undo step; 1 or 0
    // (the caller deletes refused parts).
    int InsertPartList(std::vector<CEPart*>& list);
    int DeleteBackward();
    int DeleteForward();
    // The navigation keys; plain ignores the modifiers (the caret commands
    // of the palettes). The flags are the key's own modifiers.
    void MoveCaretByKey(int vk, gdi_dc* dc, bool plain, uint32_t flags = 0);
    // The size for new characters (tenths of a point).
    int GetCurrentSize() const;
    int HasSelection() const { return caret_ && caret_->HasSelection() ? 1 : 0; }
    // The selected parts in order (none without a selection).
    std::vector<CEPart*> SelectedParts() const;

    CECaretManager* Caret() const { return caret_.get(); }
    ZmNumericString* Edited() const { return object_; }
    CENumericalFormula* Root() const { return root_; }
    int UndoCount() const { return undo_.Count(); }
    CZpUndoManager& UndoList() { return undo_; }
    // The clipboard format of the formula parts.
    static constexpr const char* kClipboardFormat = kZpEditFormat;

    // ---- the receivers ----
    void OnDrawForeground(gdi_dc* dc) override;
    void OnActivateView(int activate, ZvViewWindow* activated, ZvViewWindow* deactivated, gdi_dc* dc) override;
    void OnSetCursor(gdi_point* point, gdi_dc* dc) override;
    void OnMouseMove(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnLButtonDown(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnLButtonUp(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags, gdi_dc* dc) override;

  protected:
    // The drop tests of one part and of a list; the base lets every part in.
    virtual bool CanDrop(CEPart* part) {
        (void)part;
        return true;
    }
    virtual bool CanDropList(const std::vector<CEPart*>& list) {
        (void)list;
        return true;
    }
    // The part a text makes at the caret, or none (refused).
    virtual CEPart* CreatePartForText(const std::string& text, const CEAttributeRef& attribute,
                                      const formula_char* entry);
    // The input method's font at the caret; the base leaves it unset.
    virtual void GetImeFont(gdi_font& font) { (void)font; }
    // The object the tool edits when it becomes current.
    virtual ZmNumericString* ObjectToEdit();
    // Registers and removes the receivers of the tool.
    virtual void AddReceivers();
    virtual void RemoveReceivers();

    // The view edited in and a device of its client area.
    ZvViewWindow* View() const;
    std::unique_ptr<gdi_dc> ViewDC() const;
    // The end of every change: layout (unless only the caret moved), the
    // input-method font, the caret and the composition window, the update.
    void CommonTail(gdi_dc* dc, bool layout = true);
    // The formula laid out again on the view's device.
    void Relayout();
    void ClearUndo();

    std::unique_ptr<CECaretManager> caret_;
    ZmNumericString* object_ = nullptr;
    CENumericalFormula* root_ = nullptr;
    float zoom_ = 1.0f;
    // The figures stay selected when the tool is left (the figure editor's
    // function formulas, edited inside the graph dialog).
    bool keep_selection_ = false;
    int drag_ = 0;
    CZpUndoManager undo_;
};

// True when the part is a space: a space part, or a character of the
// full-width space (0x8140).
bool zc_is_space_part(const CEPart* part);
// The nearest arrow frame above a part, up to its question container.
bool zc_inside_arrow_frame(const CEPart* part);
