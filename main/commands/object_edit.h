// Handing a formula or figure object to its editor and taking the edited
// part back: "数式を編集" (the formula at the caret reopened in the formula
// control), the formula edit mode (a new formula at the selection),
// "関数・図形エディタで開く" (the figure at the caret run through the figure
// editor and re-imported until it fits its block), and the re-import itself
// (`ReimportEditedObject`): the part's picture measured, its object element
// inserted or brought up to date, the worksheet committed, the part's files
// copied for a teacher's own problem, and the question when the object no
// longer fits.
//
// The formula control and the figure editor are reached through a host and
// a runner the window layer hands in: the control's begin-edit and its
// dispatch calls; a runner that edits a figure job's part and answers its
// exit code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "main/commands/clipboard_parts.h"
#include "main/settings/settings_messages.h"

class CEditCommands;
struct CaretInfo;

// `ObjectEditState`: one object edit loop.
struct ObjectEditState {
    int32_t replaceExisting = 0;  // the object is in the worksheet already
    int32_t fits = 1;             // the last re-import composed (or the object went on request)
    int32_t ownerId = 0;          // mondai-id of the object's frame
    int32_t partNumber = 0;       // zero-based
    int32_t objectSegment = -1;
};

// Kinds of the re-imported objects (the composed segments' kinds).
enum : int32_t { OBJECT_KIND_FORMULA = 11, OBJECT_KIND_FIGURE = 14 };

// The formula control as the worksheet view hosts it.
struct formula_edit_host {
    std::function<bool()> has_control;
    // `DummyView::BeginFormulaEdit` (caret position, caret information).
    std::function<void(int caret_position, const CaretInfo& info)> begin_edit;
    // A dispatch call with one integer argument: 6 `SetFontSize` (tenths
    // of a point), 10 `SetSchoolType`, 17 `SetFontColorEx`.
    std::function<void(int dispid, int64_t value)> invoke;
};

// `FigureEditJob`: one run of the figure editor on one part.
class FigureEditJob {
  public:
    // The existing figure of the caret information.
    FigureEditJob(const part_folder_place& place, const CaretInfo& info);
    // A new part for an owner in a frame of a head kind (0 a problem, 1 a
    // print title, 2 an all-answers heading) of a print.
    static FigureEditJob InitNewPart(const part_folder_place& place, int32_t owner_id, int32_t head_kind,
                                     int32_t print_id);
    // The next part number free in the part folder.
    void AssignPartNumber();
    std::filesystem::path GetPartsFolder() const;
    // Makes the part folder with its missing levels: 0, or -1.
    int MakePartsFolder() const;
    // The part's figure document ("frm%03d.zqd") and its picture (the
    // document path's last four characters made ".emf").
    std::filesystem::path GetPartPath() const;
    std::filesystem::path GetMetafilePath() const;
    // Runs the editor: true when it ended with exit code 0 and left a
    // picture that loads.
    bool Run(const std::function<int(const FigureEditJob&)>& runner) const;
    // A new part: its number (the next free one of the part folder), its
    // folder made, then the run; false when no folder could be made (the
    // editor is not started) or the run failed.
    bool RunNewPart(const std::function<int(const FigureEditJob&)>& runner);

    int32_t ownerId = 0, headKind = 0, printId = 0, partNumber = 0;

  private:
    FigureEditJob() = default;
    part_folder_place place_;
};

struct object_edit_env {
    CEditCommands* commands = nullptr;
    ObjectEditState* state = nullptr;
    part_folder_place parts;
    // The view's select-all flag, its selected-object segment and the object
    // kind the re-import records for the format commands.
    int32_t select_all = 0;
    int32_t* selected_object = nullptr;
    int32_t* recorded_kind = nullptr;
    // The school type of the composition context (1 or 2).
    int32_t school_type = 1;
    settings_ui ui;
};

// The object id "%08d_frm%03d" of an owner and a zero-based part number.
std::string ObjectPartId(int32_t owner_id, int32_t part_number);
// The owner id the caret's frame gives its objects: its mondai-id, or for a
// print title 92,100,000 and for an all-answers heading 92,200,000 plus the
// print id at the caret.
int32_t CaretObjectOwner(const fcmini_ctx& segs, int32_t caret_print_id, int32_t& head_kind);

// `ReimportEditedObject`: fits set as the re-import went; 1 when the
// worksheet took the object, 0 otherwise (M0145, M0085 or the fit
// question answered).
int ReimportEditedObject(const object_edit_env& env, const std::filesystem::path& metafile,
                         const std::string& part_name, const std::string& part_file, int32_t kind, int32_t replace);

// "数式を編集": 1 when the control was asked to edit the formula.
int EditFormulaObject(const object_edit_env& env, const formula_edit_host& host);
// The formula edit mode: 1 when the control was asked for a new formula.
int StartFormulaEditMode(const object_edit_env& env, const formula_edit_host& host);
// "関数・図形エディタで開く": 1 when the figure was taken back (or removed
// on request), 0 when nothing ran.
int OpenFigureInEditor(const object_edit_env& env, const std::function<int(const FigureEditJob&)>& runner);

// "関数・図形エディタを起動": a new figure part of the caret's block run
// through the figure editor and placed at the caret, edited again until it
// fits or let go; 1 when the worksheet took it (or the teacher let it go),
// 0 when nothing changed. The enabling rule is `FormulaEditState`'s.
int StartNewFigure(const object_edit_env& env, const std::function<int(const FigureEditJob&)>& runner);
