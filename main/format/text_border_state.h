// `TextBorderState`, the main window's block for the text formatting
// commands: the paragraph attribute record, the edit context the commands
// fill, and the command bodies. Every command makes one pass: the view's
// selection becomes the edit context, the edit engine (or the command's own
// tag edit) writes the new document, and the edit-command frame of the
// editing commands stores it, files it for undo, recomposes and redraws, or
// shows the command's message and goes back to the worksheet as it was. A
// failed edit shows nothing and files nothing.
//
// What the commands reach of their neighbours comes in one environment
// record: the editing commands (with their document, composed segments,
// view state, print style and dumps), the view's format state, the border
// kinds, the document's default fonts, the questions the teacher answers,
// and the calls of the formula control's host.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main/editengine/edit_context.h"
#include "main/format/border_dialog.h"
#include "main/format/border_kinds.h"
#include "main/format/char_justify.h"
#include "main/format/enclosed_char.h"
#include "main/format/paragraph_attr.h"
#include "main/format/typing_format.h"
#include "main/settings/settings_messages.h"

class CEditCommands;

struct text_border_env {
    CEditCommands* commands = nullptr;
    TypingFormat* format = nullptr;
    const std::vector<BorderKindEntry>* border_kinds = nullptr;
    document_font_defaults* defaults = nullptr;
    // A question of the message list by number: true for OK. Unset: OK.
    std::function<bool(int number)> ask;
    // The formula control's host: the formulas of the selection restyled to
    // the format state's size (3) or colour (4), their new sizes written
    // into the text about to be stored; a formula edit ended.
    std::function<void(int kind, std::string& text)> restyle_formulas;
    std::function<void()> cancel_formula_edit;
    // A button of the character bar released (the script buttons).
    std::function<void(int command)> release_button;
    // The names selected in the bar's two font lists (UTF-8, empty none).
    std::function<std::string()> listed_jfont, listed_lfont;
    // The size chosen in the bar's size list (points); 0 when its first
    // entry or none is chosen.
    std::function<float()> listed_size;
    // The border and enclosed-character dialogs, run modally over this
    // block (the commands prepare the block first).
    std::function<void()> open_border_dialog, open_enclosed_dialog;
    // The justification dialog, run modally over `justify`.
    std::function<void()> open_justify_dialog;
    // Messages with their fields and questions of the dialogs' checks.
    settings_ui ui;
};

// The messages of a failed recomposition by command.
int char_style_failure_message(int code);
int align_failure_message(int code);
int font_failure_message(int kind);
int step_failure_message(int command, int direction);  // command 0 indent, 1 before, 2 after

// Deletes every empty style pair of a new document.
void RemoveEmptyStylePairs(std::string& text);

// Moves the context's ends around a formula or figure object at the start.
void SnapEditContextToObject(fcmini_edit_ctx& edit, const fcmini_ctx& segs, int first);

class TextBorderState {
  public:
    void attach(const text_border_env& env) { env_ = env; }
    const text_border_env& env() const { return env_; }

    // Each command returns 1 when it changed and recomposed the document;
    // 0 when it changed nothing (or went back after its message).
    int ToggleCharStyle(int code, int value);
    int AlignParagraph(int code);
    int ApplyFontAttribute(int kind);
    int StepLeftIndent(int direction);
    int StepSpaceBefore(int direction);
    int StepSpaceAfter(int direction);

    // The border dialog (border_dialog.cpp): the command prepares `border`
    // and `borderSource` and opens the dialog (1), or does nothing without
    // a selection start (0); each Apply gives 1 when the document changed,
    // 0 when a check refused (its message shown) or the edit failed.
    int EditCharBorder();
    int ApplyCharBorder(const border_apply_values& values);
    BorderDialogState border;
    std::u16string borderSource;  // the marked document every Apply starts from

    // The justification dialog (char_justify.cpp): the command finds and
    // measures the run, fills `justify` and `justifyCtx` and opens the
    // dialog (1), or ends without it (0: no run, or nothing measured). The
    // apply step sets the run to the width (0 removes it): 1 when the
    // worksheet changed and the new run is selected; 0 when the edit failed
    // (nothing changed, no message) or the recomposition failed (M0396, the
    // worksheet as before).
    int EditCharJustify();
    int ApplyCharJustify(double width);
    CharJustifyState justify;
    fcmini_edit_ctx justifyCtx;  // apart from the other commands' context

    // The enclosed-character dialog (enclosed_char.cpp): the command fills
    // `enclosed` and `enclosedCtx` and opens the dialog (1), or ends without
    // it (0: no selection start, M0367 cancelled, the marking failed). Each
    // Apply takes the target box's text: 1 when the worksheet changed; 0
    // when the markup or the commit failed (M0328, the worksheet as
    // before); -1 for an empty target (M0331). Closing after an Apply
    // clears the selection.
    int EditEnclosedChar();
    int ApplyEnclosedChar(const std::u16string& target);
    void CloseEnclosedChar();
    EnclosedCharState enclosed;
    fcmini_edit_ctx enclosedCtx;

    CParagraphAttr paragraph;
    fcmini_edit_ctx editCtx;
    // The error text of the last failed edit (never shown).
    std::string lastError;

  private:
    fcmini_ctx* segments() const;
    int run_engine(std::string& out);
    int commit(std::string& text, int fail_message);
    int toggle_border();
    int step(int which, int direction);
    void take_end(int last, int last_side, bool in_nested);
    void ReselectAfterEnclosedApply();

    text_border_env env_;
};
