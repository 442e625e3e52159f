// The formula format command ("数式の書式設定", and "図の書式設定" for a
// figure object): how a formula (`mobj`) or figure (`dobj`) object sits in
// its line. The command finds the object's start tag in the internal form
// of the worksheet, keeps the text before it and after its "moji-id=", and
// edits the tag's head (`float`, `valign`, `margin`, and for figures `fw`
// and `fh` by the display zoom); each Apply of the layout dialog puts the
// text together again with the caret marker in front of the object and
// commits it through the editing commands' frame. The re-import of an
// edited formula or figure uses the same locate-and-store pair.
//
// Margins are millimetres ("%.2fmm" four times: top, right, bottom, left);
// widths 1/100 pt, 283.5 to the millimetre. A figure's display zoom lives
// in the "zoom=" line of its part's text file ("frm%03d.txt").
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "main/settings/settings_messages.h"

class CEditCommands;
struct CaretInfo;

// Float codes (0 none, 2 left, 3 right) and vertical alignment codes (2 top,
// 3 bottom, 4 centre) of the object tags.
enum : int32_t { OBJECT_FLOAT_NONE = 0, OBJECT_FLOAT_LEFT = 2, OBJECT_FLOAT_RIGHT = 3 };
enum : int32_t { OBJECT_VALIGN_TOP = 2, OBJECT_VALIGN_BOTTOM = 3, OBJECT_VALIGN_CENTER = 4 };
// Modes: 1 formula, 2 figure, 0 the kind the last re-import recorded.
enum : int32_t { FORMAT_MODE_REIMPORT = 0, FORMAT_MODE_FORMULA = 1, FORMAT_MODE_FIGURE = 2 };

// What the command hands its dialog (template 711 for formulas, 710 with
// the zoom for figures).
struct formula_layout_request {
    int32_t mode = FORMAT_MODE_FORMULA;
    int32_t float_type = OBJECT_FLOAT_NONE;
    int32_t valign = OBJECT_VALIGN_CENTER;
    double top = 0, right = 0, bottom = 0, left = 0;  // mm
    int32_t zoom = 100;
    int32_t placement = 0;              // 1: the wrap choice is not offered
    std::filesystem::path zoom_file;    // figures: the part's text file
};

// The dialog's values at an Apply: the wrap button, the alignment button,
// the four margins and the zoom as read.
struct formula_layout_values {
    int32_t float_type = OBJECT_FLOAT_NONE;
    int32_t valign = OBJECT_VALIGN_CENTER;
    double top = 0, right = 0, bottom = 0, left = 0;
    int32_t zoom = 100;
};

struct formula_format_env {
    CEditCommands* commands = nullptr;  // the worksheet, its composition and its history
    // The object segment the view last chose with the mouse (-1 none).
    std::function<int()> selected_object;
    // The object kind the last re-import recorded (11 formula, 14 figure).
    std::function<int()> reimport_kind;
    // The folder of an object segment's part files (`GetObjectPartFolder`).
    std::function<std::filesystem::path(int object_segment)> part_folder;
    // The layout dialog, run modally over the block.
    std::function<void(const formula_layout_request&)> open_dialog;
    settings_ui ui;
};

// "%.2fmm,%.2fmm,%.2fmm,%.2fmm" of top, right, bottom, left.
std::u16string format_object_margin(double top, double right, double bottom, double left);
// The margin text split at "," into top, right, bottom, left (a piece is
// read as a number up to its unit; missing pieces give 0).
void parse_object_margin(const std::u16string& text, double& top, double& right, double& bottom, double& left);

// The text of frame number n (1-based: the n-th "<frame " of the document)
// up to its "</frame>", with its position; empty when there is none.
std::u16string_view NthFrameText(std::u16string_view text, int32_t n, std::size_t& position);
// The frame key `mondai-id="%08d"` of a problem id.
std::u16string ProblemFrameKey(int32_t problem_id);

// `CFormulaLayoutDlg::ValidateWidth` over a tag head: refused (M0143, 0)
// when an object that fits the column on its own no longer does with the
// horizontal margins; 1 otherwise.
int ValidateObjectWidth(const std::u16string& head, double left, double right, int32_t column_width,
                        const settings_ui& ui);

class CFormulaFormatCmd {
  public:
    void attach(const formula_format_env& env) { env_ = env; }
    const formula_format_env& env() const { return env_; }

    // The command: locates the object the view selected, asks whether the
    // wrap choice may be offered and opens the dialog; M0228 when the
    // object or its layout cannot be read.
    void Run(int mode);
    // 1 located and read, 0 not.
    int LocateObjectAtCaret();
    int LocateObject(const CaretInfo& info);
    // The object of an owner id and a part number anywhere in the
    // worksheet (the re-import), by the kind the mode or the re-import
    // names; 1 located.
    int LocateObject(int32_t owner_id, int32_t part_number);
    // The character position of the object's start tag in the internal form
    // of frame number frame_number (1-based), with its head; -1.
    int FindObjectTag(int32_t frame_number, int32_t problem_id, const std::u16string& object_id,
                      std::u16string& head);
    int ReadFloat();
    int ReadVerticalAlign();
    int ReadMargin();
    // 1 when the head changed; 0 when nothing is located or a code lies
    // outside its table.
    int ApplyLayout(int32_t float_type, int32_t valign, const std::u16string& margin, int32_t zoom);
    int SetFloat(int32_t code);
    int SetVerticalAlign(int32_t code);
    void SetMargin(const std::u16string& margin);
    void ScaleToZoom(int32_t zoom);
    // Puts the worksheet together with the caret in front of the object and
    // the current head, and commits it: 1 when it was stored and composed
    // (or there was nothing to store), 0 when the marking, the store or the
    // composition failed (the worksheet as before).
    int StoreObjectTag();
    // The same with the caret behind the object (the re-import).
    int PutCaretAtObject();

    // One Apply of the dialog: the values checked (M0230, M0390), the head
    // rewritten (M0229), the width checked (M0143) and the worksheet
    // committed (M0136 / M0403 on a failure). A figure's zoom is written to
    // its text file only after a store that composed. 1 committed.
    int ApplyDialogValues(const formula_layout_values& values, int32_t saving_mode,
                          const std::filesystem::path& zoom_file);

    // The block's members.
    std::u16string tagHead, textBefore, textAfter;
    int32_t tagPosition = -1;
    int32_t floatType = OBJECT_FLOAT_NONE;
    int32_t verticalAlign = OBJECT_VALIGN_CENTER;
    std::u16string marginText;
    int32_t mode = FORMAT_MODE_REIMPORT;
    int32_t previousZoom = 0;

  private:
    int locate(int32_t frame_number, int32_t problem_id, int32_t part_number);
    int commit(bool caret_behind);
    int tag_kind() const;

    formula_format_env env_;
    int32_t object_segment_ = -1;
};
