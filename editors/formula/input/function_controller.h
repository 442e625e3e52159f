// The editing tool of function formulas (code 76): the formula editing
// tool of the function dialogs' formula boxes. It edits the numeric string
// the selection currently points at, answers the function dialog's codes
// (the variable x, or t for the kinds 3 to 5; squares, reciprocals, roots,
// e, log) and types the common constructs by keys: brackets, the four
// operations, ^ for a superscript, Ctrl with S, C, T, F, R, L, O, A, X, P,
// D and E.
#pragma once

#include "editors/formula/input/numeric_string_controller.h"

class ZcEditFunctionController : public ZcEditNumericStringController, public ZvFunctionDlgEventReceiver {
  public:
    explicit ZcEditFunctionController(zc_edit_variant variant = {});
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    void OnChar(uint32_t code, uint32_t repeat, uint32_t flags, gdi_dc* dc) override;

    void OnFunctionInputCode(int code) override;
    void OnFunctionKindSelected(int kind) override { kind_ = kind; }
    void OnFunctionListSelection(int value) override;

    // The function dialog's own commands (its button id less the variant's
    // base); 0 for others.
    int OnFunctionCommand(int command);
    int Kind() const { return kind_; }
    int DisplayOption() const { return display_option_; }

  protected:
    ZmNumericString* ObjectToEdit() override;
    void AddReceivers() override;
    void RemoveReceivers() override;

  private:
    int Variable() const { return kind_ >= 3 && kind_ <= 5 ? 519 : 523; }
    int kind_ = 0;
    int display_option_ = 0;
};
