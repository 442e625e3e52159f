/*
 * Turns the function dialog's codes and typed keys into insertions and constructs in the formula
 * being edited. Codes enter through OnFunctionInputCode and keys through OnChar; both lead to
 * OnFunctionCommand, OnPaletteCommand or InsertFormulaCharacter, and keys not taken here go on to
 * the numeric string tool. Activate registers this tool's input_ and sets the shared base font
 * size, which Deactivate puts back to 105.
 */
#include "editors/formula/input/function_controller.h"

#include "editors/figure/graphs/function_string.h"
#include "editors/figureui/view_manager.h"
#include "editors/formula/formula_fraction.h"
#include "editors/formula/formula_function.h"
#include "editors/formula/formula_root.h"
#include "editors/tools/core/controller_manager.h"

namespace {

ZvViewManager& function_controller_views() {
    return *ZvViewManager::GetInstance();
}

constexpr uint32_t kCmdEndFunctionEdit = 32957;

}  // namespace

// The body reads variant_, since the parameter has already been moved from.
ZcEditFunctionController::ZcEditFunctionController(zc_edit_variant variant)
    : ZcEditNumericStringController(std::move(variant)) {
    // The graph dialog keeps the axis selected while its formulas are typed.
    keep_selection_ = variant_.figure_editor;
}

// The selection's current string wins, so the target can change between the dialog's formula
// boxes; object_ is the fallback when the selection has none.
ZmNumericString* ZcEditFunctionController::ObjectToEdit() {
    ZmNumericString* s = ZcControllerManager::GetInstance()->GetSelection()->GetCurrentNumericString();
    return s ? s : object_;
}

// Calls ZcEditController directly, passing over the numeric string tool's version, so this tool
// registers for function dialog events instead of numeric string events. RemoveReceivers must
// mirror this.
void ZcEditFunctionController::AddReceivers() {
    ZcEditController::AddReceivers();
    function_controller_views().AddFunctionDlgReceiver(this);
}

void ZcEditFunctionController::RemoveReceivers() {
    ZcEditController::RemoveReceivers();
    function_controller_views().RemoveFunctionDlgReceiver(this);
}

void ZcEditFunctionController::Activate() {
    set_formula_input(&input_);
    // Letters of function formulas keep the italic of their font slot.
    science_ = 0;
    // The numeric string tool's Activate is bypassed: it would set science_ anew and take the size
    // from the edited string.
    ZcEditController::Activate();
    CECharacterAttributeManager::SetBaseFontSize(font_size_);
}

void ZcEditFunctionController::Deactivate() {
    // The base size is static and outlives this tool's turn, so it is reset here; font_size_ keeps
    // its value for the next Activate.
    CECharacterAttributeManager::SetBaseFontSize(105);
    ZcEditController::Deactivate();
}

int ZcEditFunctionController::OnCommand(uint32_t id) {
    if (id == kCmdEndFunctionEdit) {
        ZcControllerManager::GetInstance()->SetNeutral();
        return 1;
    }
    return ZcEditNumericStringController::OnCommand(id);
}

int ZcEditFunctionController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    if (id == kCmdEndFunctionEdit) {
        // A null ui still gets the answer 1, that the command is handled here.
        if (ui) {
            ui->Enable(true);
            ui->SetCheck(1);
        }
        return 1;
    }
    return ZcEditNumericStringController::OnUpdateCommand(id, ui);
}

// The first handler that returns nonzero ends the search. With a base of 3000, code 3018 becomes
// command 18 and makes the log form; 3005 becomes 5, which has no case in OnFunctionCommand and
// goes on to the palette, then to OnCommand.
void ZcEditFunctionController::OnFunctionInputCode(int code) {
    const int command = code - variant_.function_code_base;
    if (OnFunctionCommand(command)) return;
    if (!OnPaletteCommand(command)) OnCommand(uint32_t(command));
}

void ZcEditFunctionController::OnFunctionListSelection(int value) {
    display_option_ = value;
    // The figure editor's range list sets the kind of range the string
    // shows; the control's strings have no range to show and are only drawn
    // again.
    if (variant_.figure_editor)
        if (auto* range = dynamic_cast<ZmFunctionNumericString*>(object_)) {
            // The mode is set before the layout is updated, so that the layout reflects the new
            // range.
            range->SetDomainMode(value);
            range->UpdateLayout();
        }
    if (caret_ && object_) caret_->SetCurrentPart(object_->GetInsertionPart());
    std::unique_ptr<gdi_dc> dc = ViewDC();
    CommonTail(dc.get());
}

int ZcEditFunctionController::OnFunctionCommand(int command) {
    switch (command) {
        case 0: return InsertFormulaCharacter(Variable());
        case 1:
            // Each step works at the caret position left by the one before, so the order counts:
            // 1000 is the superscript code that the ^ key also sends, and 152 is typed after it.
            InsertFormulaCharacter(Variable());
            OnPaletteCommand(1000);
            InsertFormulaCharacter(152);
            OnPaletteCommand(193);
            return 1;
        case 2:
            OnPaletteCommand(1204);
            InsertFormulaCharacter(Variable());
            OnPaletteCommand(190);
            InsertFormulaCharacter(151);
            OnPaletteCommand(193);
            return 1;
        case 9: return WrapConstruct(CNfRoot2::klass);
        case 17:
        case 18: {
            CNfSin* form = command == 17 ? new CNfSin3 : new CNfSin;
            // A form that fails to initialise has not been handed to the formula yet, so it is
            // deleted here.
            if (form->InitWithName(command == 17 ? "e" : "log", CurrentLevel()) != 1) {
                delete form;
                return 0;
            }
            return WrapWith([&](CENumericalFormula& w) { return w.WrapPart(form); });
        }
        case 19:
            OnPaletteCommand(1203);
            OnPaletteCommand(192);
            InsertFormulaCharacter(151);
            InsertFormulaCharacter(150);
            OnPaletteCommand(193);
            return 1;
        default: return 0;
    }
}

// Brackets and operators are handled first, whatever the modifiers, and so do not pass through the
// base class's symbol conversion.
void ZcEditFunctionController::OnChar(uint32_t code, uint32_t repeat, uint32_t flags, gdi_dc* dc) {
    const bool ctrl = flags & ZV_KEY_CTRL, shift = flags & ZV_KEY_SHIFT;
    switch (code) {
        case '(': OnPaletteCommand(1208); return;
        case '{': OnPaletteCommand(1209); return;
        case ')':
        case ']':
        case '[':
        case '}': return;
        case '+': InsertFormulaCharacter(180); return;
        case '-': InsertFormulaCharacter(181); return;
        case '*': InsertFormulaCharacter(182); return;
        case '/': InsertFormulaCharacter(183); return;
        case '^': OnPaletteCommand(1000); return;
        default: break;
    }
    if (ctrl) {
        // With Ctrl a letter arrives as its place in the alphabet: S, the 19th, is 0x13.
        switch (code) {
            case 0x13: OnPaletteCommand(shift ? 1301 : 1300); return;  // S
            case 0x03: OnPaletteCommand(shift ? 1303 : 1302); return;  // C
            case 0x14: OnPaletteCommand(shift ? 1305 : 1304); return;  // T
            case 0x06: OnPaletteCommand(1204); return;                 // F
            case 0x12:                                                 // R
                if (shift)
                    OnPaletteCommand(1205);
                else
                    WrapConstruct(CNfRoot2::klass);
                return;
            case 0x0C: OnFunctionCommand(shift ? 19 : 18); return;  // L
            case 0x18: OnFunctionCommand(shift ? 2 : 1); return;    // X
            default: break;
        }
        // These five have no Shift form; with Shift held they go on to the base class.
        if (!shift) switch (code) {
                case 0x0F: OnPaletteCommand(1203); return;       // O
                case 0x01: OnPaletteCommand(1206); return;       // A
                case 0x10: InsertFormulaCharacter(100); return;  // P
                case 0x04: InsertFormulaCharacter(106); return;  // D
                case 0x05: OnFunctionCommand(17); return;        // E
                default: break;
            }
    }
    ZcEditNumericStringController::OnChar(code, repeat, flags, dc);
}
