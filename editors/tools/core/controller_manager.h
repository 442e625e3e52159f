// The controller manager: the one current tool, the tool table, the
// selection and the receivers of tool changes. Every command of the menus,
// bars and accelerators goes first to the current tool through it.
//
// The figure editor's manager binds its tools by the figure editor's tool
// table and opens a double-clicked figure with the tool of its type; the
// formula control's binds the control's codes (71 the formula, 70 an
// embedded object). The kind is chosen when the manager is made.
#pragma once

#include <memory>

#include "editors/figure/figure_singleton.h"
#include "editors/tools/core/controller_table.h"
#include "editors/tools/core/selection.h"
#include "platform/gdi/gdi_types.h"

enum class zc_variant { figure_editor, control };

class ZcControllerManager {
  public:
    // The kind the next manager is made as (the control sets it before the
    // first use).
    static inline zc_variant next_variant = zc_variant::figure_editor;
    static ZcControllerManager* GetInstance() { return ZpSingleton<ZcControllerManager>::GetInstance(); }

    ZcControllerManager();
    ~ZcControllerManager();
    ZcControllerManager(const ZcControllerManager&) = delete;
    ZcControllerManager& operator=(const ZcControllerManager&) = delete;

    zc_variant Variant() const { return variant_; }
    bool IsControl() const { return variant_ == zc_variant::control; }

    ZcControllerTable* GetControllerTable() { return &table_; }
    ZcSelection* GetSelection() { return &selection_; }
    ZcController* GetCurrentController() const { return current_; }
    // The tool named by the latest switch that replaced a current tool.
    ZcController* GetIncomingController() const { return incoming_; }

    // The tool switch; it runs even for the current tool (deactivated and
    // activated again), with both receiver notifications.
    void SetController(ZcController* tool);
    void SetNeutral();
    // The neutral tool, then an empty selection (a document's contents go).
    void Reset();
    // The selection hears the drawing; the neutral tool becomes current.
    void Initialize();
    // No tool, an empty table; the selection stops hearing the drawing.
    void Finalize();
    // The document's content clearing: no tool, the tools deleted, the
    // selection emptied.
    void ClearControllers();

    int OnCommand(uint32_t id);
    int OnUpdateCmdUI(uint32_t id, ZcCmdUI* ui);

    // A double click on a figure of a type: the tool that edits it becomes
    // current (nothing for a type without one).
    void OpenFigure(int type, ZmObject* figure, gdi_point point);
    // After a document was read or saved: the selection emptied, then the
    // drawing's first object selected and its editing tool made current,
    // and the drawing view given the focus.
    void SelectFirstObject();
    // The drawing whose objects SelectFirstObject looks at: the object
    // database's unless a document holds its own.
    void SetDrawing(ZmGroup* drawing) { drawing_ = drawing; }
    ZmGroup* GetDrawing() const { return Drawing(); }

    void RenotifyController();
    void NotifyGuidanceChanged(ZcController* tool);
    void AddReceiver(ZcControllerEventReceiver* r) { receivers_.Add(r); }
    void RemoveReceiver(ZcControllerEventReceiver* r) { receivers_.Remove(r); }

  private:
    ZmGroup* Drawing() const;
    // The tool code that edits an object of a type, 0 for none.
    int EditorOfType(int type, ZmObject* figure) const;

    zc_variant variant_;
    ZcControllerTable table_;
    ZcSelection selection_;
    ZcController* current_ = nullptr;
    ZcController* incoming_ = nullptr;
    ZpEventReceiverList receivers_;
    ZmGroup* drawing_ = nullptr;
    bool selection_registered_ = false;
};
