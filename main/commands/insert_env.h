// What the insert commands (a text file, a picture, a table, a formula or
// figure object) take from the program around them, and the two steps they
// share: the edit context filled from the view's selection, and the view's
// answers the insert bodies of the edit engine read.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "main/commands/clipboard_parts.h"
#include "main/document/records/view_state.h"
#include "main/editengine/edit_context.h"
#include "main/editengine/view_answers.h"
#include "main/settings/settings_messages.h"

class CEditCommands;
class CPrintDoc;
struct CaretContextFlags;
struct CaretInfo;

struct insert_command_env {
    CEditCommands* commands = nullptr;  // the worksheet, its composition, history and view state
    // The character bar's Japanese-font, Latin-font and size boxes: the
    // selected entry's text (UTF-8), empty when none is selected.
    std::function<std::string()> jfont_box, lfont_box, size_box;
    // The paragraph bar's alignment (0 none, 1 left … 4 justify) and the
    // cells' vertical alignment (5 top, 6 centre, 7 bottom, 0 none).
    int32_t text_align = 0, valign = 0;
    // `CheckCaretFrameForInsert` of the caret's frame (1 refuses).
    int32_t caret_frame_check = 0;
    // The view is rebuilding the worksheet: the commands do nothing.
    bool busy = false;
    // Shift held as the command ends: the new object stays selected.
    bool shift = false;
    // The part folders of the worksheet as the view shows it.
    part_folder_place parts;
    settings_ui ui;
};

// The worksheet an insert command works on: its editing commands, document
// and composition. None while the view rebuilds the worksheet, without a
// document or before its first composition.
struct insert_target {
    CEditCommands& commands;
    CPrintDoc& doc;
    fcmini_ctx& segs;
};
std::optional<insert_target> InsertCommandTarget(const insert_command_env& env);

// The selection as the insert commands name it: the start at the first
// selected segment (at a table box outside a cell, whose own character id
// is 0, the segment before it, with the last side); the end at the last
// one, a character holding a nested run taking the run's last character.
// No end without a selection.
fcmini_edit_ctx InsertSelectionContext(const fcmini_ctx& segs, const CaretContextFlags& flags);

// The view's answers for the insert bodies.
edit_view_answers InsertViewAnswers(const fcmini_ctx& segs, const CaretInfo& caret, const insert_command_env& env);

// The view's state as the insert bodies read it: the editing commands'
// view state with the caret's place (at a table, in a cell) as the caret
// query found it.
worksheet_view_state InsertViewState(const CEditCommands& commands, const CaretContextFlags& flags);

// The selection collapses behind the new object after a successful insert
// (or, with Shift, keeps its anchor, set to the caret when unset).
void SettleSelectionAfterInsert(fcmini_ctx& segs, bool shift);
