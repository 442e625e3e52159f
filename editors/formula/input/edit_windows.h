// What the formula editing tools ask of the control's windows, which fill
// these interfaces: the format toolbar's boxes and colour button and the
// status bar (the control's frame), the dialogs and menus (the formula
// editor's windows), and the dialogs of the formula collection and
// library, which the palettes' windows add later. Without windows the
// defaults answer: every dialog cancelled, every menu closed, and the
// commands whose dialog is not there are greyed.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "editors/formula/input/editor_settings.h"
#include "platform/gdi/gdi_types.h"

// The format toolbar (bar 543) and the frame's status bar.
class zs_format_bar {
  public:
    virtual ~zs_format_bar() = default;
    // The size box: the entry "%d.%d" of the size in tenths of a point.
    virtual void SelectFontSize(int tenths) { (void)tenths; }
    // The two-byte face box: entry type - 1.
    virtual void SelectFontType(int type) { (void)type; }
    // The school-type box: entry type - 2.
    virtual void SelectSchoolType(int type) { (void)type; }
    // The zoom box: "%d%%".
    virtual void SelectZoom(int percent) { (void)percent; }
    virtual void SetColorButton(gdi_color colour) { (void)colour; }
    virtual void SetStatusPrompt(int string_id) { (void)string_id; }
};

// The file dialogs of the part-list files and templates.
enum class zs_file_dialog { save_part_list, open_part_list, save_template };

class zs_edit_windows {
  public:
    virtual ~zs_edit_windows() = default;
    // The colour dialog on the formula's colour; false when cancelled.
    virtual bool ChooseColour(gdi_color initial, gdi_color& chosen) {
        (void)initial, (void)chosen;
        return false;
    }
    // A file dialog; an empty path when cancelled.
    virtual std::filesystem::path ChooseFile(zs_file_dialog kind) {
        (void)kind;
        return {};
    }
    // The various-settings dialog; false unless closed with OK.
    virtual bool VariousSettings(int& font_type, int& school_type, int& lines_margin, int side_space) {
        (void)font_type, (void)school_type, (void)lines_margin, (void)side_space;
        return false;
    }
    // The blank-frame format dialog; false unless closed with OK.
    virtual bool BlankFrameFormat(zs_blank_frame_format& format) {
        (void)format;
        return false;
    }
    // The formula's context menu at a screen point; the chosen command goes
    // through the frame.
    virtual void FormulaContextMenu(gdi_point screen) { (void)screen; }
    // A palette button's context menu, the shortcut dialog of a button.
    virtual void PaletteButtonMenu(void* button) { (void)button; }
    // Opens a document with the desktop's viewer; false when that failed.
    virtual bool OpenDocument(const std::filesystem::path& path) {
        (void)path;
        return false;
    }

    // The formula palettes' windows fill these (none: the commands grey):
    // the library dialog on an index file of a folder (the chosen
    // template), the collection dialog (the chosen entry's template), the
    // dialog that names a new collection entry (its title).
    std::function<std::filesystem::path(const std::filesystem::path& folder, const std::string& index)>
        formula_library;
    std::function<std::filesystem::path()> formula_collection;
    std::function<bool(std::string& title)> formula_setting;
    // The control's document fills these: the whole formula copied as an
    // object (its picture and its part file), and whether it is modified.
    std::function<int()> copy_formula_object;
    std::function<bool()> document_modified;
};

zs_format_bar& zs_bars();
void zs_set_bars(zs_format_bar* bars);
zs_edit_windows& zs_windows();
void zs_set_windows(zs_edit_windows* windows);
