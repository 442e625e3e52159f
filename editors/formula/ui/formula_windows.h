// The formula editor's windows as the editing tools ask for them: the
// colour dialog, the file dialogs of part-list files and templates, the
// various settings and blank-frame dialogs, the formula's context menu
// (menu 545, its items' states from the frame and its chosen command sent
// through the frame), the palette buttons' menu (shortcut registration),
// documents opened with the desktop's viewer; and the view's shortcut keys
// looked up before a key is handled.
#pragma once

#include <functional>

#include <QMenu>

#include "editors/formula/input/edit_windows.h"

class ZvView;

class ZvFormulaWindows : public zs_edit_windows {
  public:
    bool ChooseColour(gdi_color initial, gdi_color& chosen) override;
    std::filesystem::path ChooseFile(zs_file_dialog kind) override;
    bool VariousSettings(int& font_type, int& school_type, int& lines_margin, int side_space) override;
    bool BlankFrameFormat(zs_blank_frame_format& format) override;
    void FormulaContextMenu(gdi_point screen) override;
    void PaletteButtonMenu(void* button) override;
    bool OpenDocument(const std::filesystem::path& path) override;
    // Tests answer the palette buttons' menu themselves (the menu as built).
    std::function<QAction*(QMenu&)> menu_choice;
};

// The items of the formula's context menu for a school type; each action
// carries its command id, a submenu's title its text.
void zs_build_formula_menu(QMenu& menu, int school_type);
// The formula sets of a school type's "公式集" (menus 568 junior high, 567
// high school, 569 science).
void zs_build_formula_collection_menu(QMenu& menu, int school_type);
// Every item's state from the frame's answers (an unanswered one greyed).
void zs_update_menu_states(QMenu& menu);

// Makes the formula editor's windows the tools' for the program's life and
// looks every key the view gets up in the shortcut table first.
void zs_install_formula_windows(ZvView& view);
