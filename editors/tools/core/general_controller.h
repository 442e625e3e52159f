// The base of every tool: the commands that mean the same whatever tool is
// current (delete, undo, the clipboard, zoom, the drawing area, the grid,
// the school type, the bars, leaving without saving) and the command
// bindings made when a tool becomes current. What such a command does to
// the drawing is the tool's answer through two interfaces every tool
// carries: ZcEditOperation (what to copy, cut, paste, delete, undo,
// select) and ZcViewController (bars, zoom, drawing area).
//
// The figure editor's tools bind every tool command of its tool table on
// activation; the formula control's bind the formula (32826, tool 71) and
// the embedded object (32849, tool 70) and handle the control's commands
// (its zoom ids, the formula collection's registration).
#pragma once

#include <filesystem>
#include <vector>

#include "editors/figure/figure_clipboard.h"
#include "editors/tools/core/controller.h"
#include "platform/gdi/gdi_types.h"

class ZmObject;
class gdi_dc;

class ZcEditOperation {
  public:
    virtual ~ZcEditOperation() = default;
    virtual int CanCopy() = 0;
    virtual int CanCut() = 0;
    virtual int CanPaste() = 0;
    virtual int CanUndo() = 0;
    virtual int CanDelete() = 0;
    virtual int CanOpen() = 0;
    virtual int CanCopyToFile() = 0;
    virtual int CanPasteFromFile() = 0;
    virtual int CanPasteClipArt() = 0;
    virtual int CanSelectAll() = 0;
    virtual int CanSwitchMode() = 0;
    virtual int CollectForCopy(std::vector<ZmObject*>& list) = 0;
    virtual int InsertPasted(std::vector<ZmObject*>& list) = 0;
    virtual int Undo() = 0;
    virtual int Delete() = 0;
    virtual int Open() = 0;
    virtual int CollectForFile(std::vector<ZmObject*>& list) = 0;
    virtual int InsertFromFile(std::vector<ZmObject*>& list) = 0;
    virtual int InsertClipArt(std::vector<ZmObject*>& list) = 0;
    virtual int SelectAll() = 0;
    virtual int SwitchMode(uint32_t command) = 0;
};

// The view commands, one implementation for every tool: the windows carry
// them out through the window port.
class ZcViewController {
  public:
    virtual ~ZcViewController() = default;
    void ToggleBar(int bar);
    // The drawing view's zoom, then every object updated.
    virtual void SetZoom(float factor);
    void ReapplyZoom();
    // The page of the drawing area w by 297 mm, then every object updated;
    // false when the view could not take it.
    virtual int SetDrawingAreaWidth(int32_t width);
};

class ZcGeneralController : public ZcController, public ZcEditOperation, public ZcViewController {
  public:
    void Activate() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;

    // ---- the edit operations, as every tool answers them unless it knows
    // better ----
    int CanCopy() override;
    int CanCut() override { return CanCopy(); }
    int CanPaste() override;
    int CanUndo() override { return 0; }
    int CanDelete() override { return 0; }
    int CanOpen() override { return 0; }
    int CanCopyToFile() override { return CanCopy(); }
    int CanPasteFromFile() override { return 1; }
    int CanPasteClipArt() override { return 1; }
    int CanSelectAll() override { return 0; }
    int CanSwitchMode() override { return 0; }
    int CollectForCopy(std::vector<ZmObject*>&) override { return 1; }
    int InsertPasted(std::vector<ZmObject*>&) override { return 1; }
    int Undo() override { return 1; }
    int Delete() override { return 1; }
    int Open() override { return 1; }
    int CollectForFile(std::vector<ZmObject*>& list) override;
    int InsertFromFile(std::vector<ZmObject*>& list) override { return InsertFigures(list); }
    int InsertClipArt(std::vector<ZmObject*>& list) override { return InsertFigures(list); }
    int SelectAll() override { return 0; }
    int SwitchMode(uint32_t) override { return 0; }
    int SetDrawingAreaWidth(int32_t width) override;

    // ---- the commands ----
    virtual int Copy();
    virtual int Cut();
    virtual int Paste();
    // Registering the formula in the teacher's formula collection (the
    // control's formula editing tool answers).
    virtual int CanRegisterFormula() { return 0; }
    virtual int RegisterFormula() { return 0; }
    virtual int BeforePaste(std::vector<ZmObject*>&) { return 1; }
    virtual int AfterPaste(std::vector<ZmObject*>&) { return 1; }
    virtual int BeforeInsert(std::vector<ZmObject*>& list);
    virtual int AfterInsert(std::vector<ZmObject*>& list);
    virtual int ToggleGrid();
    virtual int ShowGridDialog();
    virtual void SetSchoolType(uint32_t command);
    virtual int QuitWithoutSaving();
    // The parts-file commands: the figures collected for a file written to
    // the file the teacher chooses, and a chosen parts file's or clip art's
    // figures inserted (a damaged file shows its message and inserts
    // nothing). 1 when something was written or inserted.
    int CopyToPartsFile();
    int PasteFromPartsFile();
    int PasteClipArt();
    int PastePartsFile(const std::filesystem::path& path, bool clip_art);
    // The figures of the list added to the drawing with one undo step for
    // them all, and selected; 0 when the list holds no figure first.
    int InsertFigures(std::vector<ZmObject*>& list);

    // ---- the pointer ----
    // The hover highlight: the figure under a resting pointer lights up
    // (called with a device when the pointer rests, without one when it
    // left the view).
    virtual void OnHover(gdi_point point, uint32_t flags, gdi_dc* dc);
    virtual void Highlight(ZmObject* figure, gdi_point point, gdi_dc* dc);
    virtual void DrawFeedback(gdi_dc*) {}
    // A drag past the view's edge scrolls the drawing five lines beyond
    // the point; when it scrolled, the device is prepared again for the
    // new position and the answer is true. Drawing tools call it from
    // their drag handlers before they draw their new feedback.
    bool AutoScroll(gdi_point point, gdi_dc* dc);
    // The program-wide highlighted object forgotten (its document went).
    static void ForgetHighlight();
    static ZmObject* Highlighted();

  protected:
    ZpClipboard& Clipboard() { return clipboard_; }

  private:
    int OnFigureEditorCommand(uint32_t id, bool& handled);
    int OnControlCommand(uint32_t id, bool& handled);
    bool UpdateFigureEditorCommand(uint32_t id, ZcCmdUI* ui, int& answer);
    bool UpdateControlCommand(uint32_t id, ZcCmdUI* ui, int& answer);

    ZpClipboard clipboard_;
};

// The zoom command of a factor (the view's zoom counts as one of the
// factors 0.3, 0.5, 1, 1.5, 2, 3, 4 and 5 when it lies strictly within
// 0.005 of it), 0 for none: the figure editor's ids (32815, 33011 to 33017)
// and the control's (32817 to 32823).
uint32_t zc_zoom_command_of(float zoom, bool control);
// The factor of a zoom command, 0 for another id.
float zc_zoom_of_command(uint32_t id, bool control);
// The drawing-area command that a page width checks (A4 single column for
// any width not among the four).
uint32_t zc_area_command_of(int32_t width);
