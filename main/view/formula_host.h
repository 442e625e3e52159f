// The worksheet view's side of the formula control: a formula of the
// worksheet is a part document ("frm%03d.zqe" in a part folder of the work
// folder) that the view edits in place by showing the control over the page
// and handing it the part, the school type and the caret place; the control
// ends the edit with FocusLost, and the view then asks whether the formula
// changed, lets the control write the part's picture and re-imports it into
// the worksheet (or asks to edit again when it no longer fits its block).
//
// This is the order of the calls into the control, the state of the open
// edit and the control's placement over the view, as plain functions over
// the records below. The window (`CZentrel` and `DummyView` in
// main/view/ui) supplies the control object and the window operations; the
// main window supplies the re-import and the deletion of a formula.
// Every function does nothing while there is no control.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "editors/control/boundary/zentrel_boundary.h"
#include "main/compose/part_paths.h"
#include "main/view/caret_format.h"

// `FormulaEditState`: the open formula edit. (The enabling rule of the
// formula edit mode command has the same name: the headers that the
// command code includes name this record with `struct`.)
struct FormulaEditState {
    int32_t editing = 0;            // from the end of BeginFormulaEdit until HideFormulaControl
    int32_t replace = 0;            // 1: the formula replaces an object of the document
    int32_t placement_settled = 1;  // 0: the last re-import did not fit and the teacher edits again
    int32_t problem_id = 0;         // whose part folder holds the part
    int32_t part_number = 0;        // 0-based; the file number is one higher
    int32_t selection_position = 0; // the formula's segment, restored before it is deleted
    int32_t caret_side = 0;         // kept by "数式を編集" across the edit
    int32_t part_location = 0;      // PART_LOCATION_*
    int32_t head_number = 0;        // the print head (answer print) of kinds 1 and 2
    int32_t saved_input_hints = 0;  // the view's input-method hints as the edit began
};

// What the view's wrapper of the control (`CZentrel`) carries beside it.
struct zentrel_host_state {
    int32_t entry_side = 0;   // the entry side of the last BeginFormulaEdit (1 or 2)
    int32_t bars_placed = 0;  // 1 after the first edit placed the bars
    std::string document_name;  // "frm%03d.zqe" of the part being edited
    std::string picture_name;   // "frm%03d.emf"
    std::filesystem::path part_folder;
    // After the main window was minimised the next size change does not
    // hide the control.
    int32_t layout_skip = 0;
};

struct formula_rect {
    int32_t x = 0, y = 0, cx = 0, cy = 0;
};
struct formula_point {
    int32_t x = 0, y = 0;
};

// Where `PlaceFormulaControl` puts the control and its two bars, for a view
// client rectangle (pixels): the control a quarter in from the left and the
// top, half the size but at least 400 by 300; the property bar 176 pixels
// in from the right and 33 down; the format toolbar 52 pixels above the
// control. All in client coordinates.
struct formula_placement {
    formula_rect control;
    formula_point property_bar, toolbar;
};
formula_placement FormulaControlPlacement(const formula_rect& client);

// The edited part handed to the re-import.
struct formula_reimport_request {
    std::filesystem::path picture;  // the part folder and the picture name
    std::string part_name;          // "frm%03d"
    std::string part_file;          // "frm%03d.emf"
    int32_t kind = 11;
    int32_t replace = 0;
};

// What the host reaches of the view window and the worksheet. A call left
// empty does nothing.
struct formula_view_ops {
    // The view's client rectangle for the placement (in answer-sheet editing
    // widened by the answer-field settings bar while it shows).
    std::function<formula_rect()> client_rect;
    std::function<formula_point(formula_point client)> to_screen;
    std::function<void(const formula_rect& rect, bool show)> move_control;
    std::function<void(bool shown)> show_control;
    std::function<void()> focus_control;
    std::function<void()> focus_view;
    std::function<int32_t()> input_hints;
    std::function<void(int32_t hints)> set_input_hints;
    // The view's input method switched to alphanumeric and closed.
    std::function<void()> alphanumeric_input;
    // The view's caret hidden while the control edits.
    std::function<void()> hide_caret;
    // `RebuildPageBitmaps` and a redraw; `UpdateDisplay` and an invalidation.
    std::function<void()> rebuild_pages;
    std::function<void()> update_display;
    // `ReimportEditedObject`: the placement-settled flag afterwards (1 the
    // formula went in or was deleted on request, 0 it did not fit and the
    // teacher edits again).
    std::function<int32_t(const formula_reimport_request& request)> reimport;
    // M0269, Yes true; the formula at the segment deleted.
    std::function<bool()> ask_edit_again;
    std::function<void(int32_t selection_position)> delete_formula;
    // The keys of the view and the control go to ShortcutProc while on.
    std::function<void(bool on)> forward_keys;
    // The worksheet caret settled back (false) or forward (true).
    std::function<void(bool forward)> settle_caret;
};

struct formula_host_env {
    zentrel_control* control = nullptr;  // null: no control
    zentrel_host_state* host = nullptr;
    struct FormulaEditState* state = nullptr;
    // The composition context of the part folders.
    const fcmini_ctx* ctx = nullptr;
    part_path_view parts;
    // The view's editing-enabled flag and search-link state.
    int32_t* edit_enabled = nullptr;
    int32_t search_link_state = 0;
    int32_t work_mode = 1;
    int32_t display_state = 2;
    // The application's school level (1, 2 or 3); the control works with it
    // minus 1.
    int32_t* school_level = nullptr;
    formula_view_ops ops;
};

// The control was just created: hidden, told the program folder, the
// wrapper's flag and names cleared.
void InitializeFormulaControl(const formula_host_env& env, const std::string& program_folder);
// `DummyView::BeginFormulaEdit`: entry side 1 or 2, caret place 0 (the
// formula's start) or 1 (its end), the caret information's problem id, part
// number, part-location kind and head number.
void BeginFormulaEdit(const formula_host_env& env, int32_t entry_side, int32_t caret_place, const CaretInfo& info);
void PlaceFormulaControl(const formula_host_env& env, bool show);
void HideFormulaControl(const formula_host_env& env);
// The open edit ends and keeps its result, or drops it.
void EndFormulaEdit(const formula_host_env& env);
void EndFormulaEditWithoutSaving(const formula_host_env& env);
// `CancelFormulaEdit`: for callers outside the view; no re-import.
void CancelFormulaEdit(const formula_host_env& env);
// `DummyView::OnFocusLost`: the control's event. Direction 0 left, 1 right,
// 9 Enter or the context menu.
void OnFocusLost(const formula_host_env& env, bool need_save, int32_t direction);
// A key of the view or the control while an edit is open: handed to
// ShortcutProc with its modifiers (ZENTREL_SHIFT …) and its text. 1 when it
// went to the control (the caller consumes it), 0 otherwise.
int ForwardFormulaKey(const formula_host_env& env, int32_t key_code, int32_t modifiers, const std::string& text);
// The batch jobs on one part file through the hidden control: the size in
// points goes as tenths, truncated; the colour as 0x00BBGGRR.
void SetFormulaPartFontSize(const formula_host_env& env, const std::filesystem::path& part, float points);
void SetFormulaPartColor(const formula_host_env& env, const std::filesystem::path& part, uint32_t colour);
// The view is going away.
void FinalizeFormulaControl(const formula_host_env& env);

// The part-location kind of the part of segment n by the frame that owns
// it: a print title's frame gives 1 (the print head's parts), an
// all-answers frame 2, any other frame 0 (the problem's parts).
int32_t FormulaPartLocation(const fcmini_ctx& ctx, int n);

// `DummyView::FindFormulaAtCaret`: 1 when the caret stands on a formula
// segment (the one after it for side 2), with found set to that segment
// (its position, index, side 1 and a copy); 0 otherwise.
int FindFormulaAtCaret(const fcmini_ctx& ctx, caret_pos& found);
