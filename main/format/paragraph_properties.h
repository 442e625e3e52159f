// "段落プロパティ": the command that marks the selected paragraphs and loads
// their attributes for the paragraph properties dialog
// (`OpenParagraphProperties`), and the dialog's logic without its window:
// the values it shows (empty where the paragraphs differ), the range checks
// of an Apply and the rewrite of every selected paragraph's start tag,
// committed through the editing commands' frame (`ApplyParagraphValues`).
//
// Units: indents in characters (em), spacing in lines of the frame's line
// height, the line gap in points.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "main/editengine/edit_context.h"
#include "main/format/paragraph_attr.h"
#include "main/settings/settings_messages.h"

class CEditCommands;

// Alignment codes of the dialog: 1 justify, 2 left, 3 right, 4 centre, 0 a
// name that is none of them, -1 mixed; 5 on Apply for a text that is none.
// First-line kinds: 0 none, 1 indent, 2 hanging, -1 mixed or not chosen.
struct ParagraphDialogState {
    CParagraphAttr record;
    fcmini_edit_ctx ctx;
    int32_t alignment = 0;
    double left_indent = 0, space_before = 0, space_after = 0, line_gap = 0;
    int32_t indent_lock = 0;
    int32_t first_line_kind = 0;
    double first_line_width = 0;
    // The spin ranges: the left indent's and the first-line width's as the
    // command set them, the spacing's and the line gap's fixed.
    double indent_min = 0, indent_max = 5, width_min = 0, width_max = 5;
};

// What an Apply reads of the dialog: each box's text (empty: the
// paragraphs keep their own values) and the two combo boxes' choices.
struct paragraph_apply_values {
    std::u16string alignment;  // the alignment combo's text
    std::u16string first_line; // the first-line combo's text
    std::u16string left_indent, first_line_width, space_before, space_after, line_gap;
};

// What the dialog shows when it opens (its boxes' texts "%.1f", empty where
// the paragraphs differ) is the apply record of an Apply without changes.
using paragraph_shown_values = paragraph_apply_values;

struct paragraph_command_env {
    CEditCommands* commands = nullptr;
    int32_t text_align = 0;   // the paragraph bar's alignment
    int32_t select_all = 0;   // the selection was made by Select All
    std::function<void(ParagraphDialogState&)> open_dialog;
    settings_ui ui;
};

// `SelectAlignment` / `GetAlignmentChoice` and the first-line pair, over the
// combo texts.
std::u16string ParagraphAlignmentText(int32_t code);
int32_t ParagraphAlignmentChoice(std::u16string_view text);
std::u16string FirstLineKindText(int32_t kind);
int32_t FirstLineKindChoice(std::u16string_view text);
int32_t FirstLineKindOf(const _TParagraph& p);

// The command (`CEditCommands::ParagraphProperties`): 1 when the dialog was
// opened, 0 without a selection start or when the marking failed.
int OpenParagraphProperties(const paragraph_command_env& env);
// `CParagraphPropertyDlg::LoadFromRecord`.
void LoadParagraphValues(ParagraphDialogState& state);
// `OnInitDialog`'s values: a mixed value shows empty and its member takes
// the range start paragraph's own.
paragraph_shown_values ShowParagraphValues(ParagraphDialogState& state);
// One Apply: 1 committed; 0 refused (M0225, M0333) or failed (the
// worksheet as before).
int ApplyParagraphValues(ParagraphDialogState& state, const paragraph_apply_values& values,
                         CEditCommands& commands, const settings_ui& ui);
