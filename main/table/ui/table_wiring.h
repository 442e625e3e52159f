// The table editor wired into the main window: the table commands of the
// "表(&T)" menu, the table context menu and the table bar registered in the
// command table with their enable rules, the split-cell and property
// dialogs they open, the bar's cell-border line menu, and the worksheet
// view's border drag.
#pragma once

#include <functional>
#include <QPoint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "main/table/table_commands.h"

class CBorderlineListMenu;
class CEditCommands;
class DummyView;
class QToolButton;
class command_table;

struct table_wiring_env {
    CEditCommands* commands = nullptr;
    DummyView* view = nullptr;
    TypingFormat* format = nullptr;
    std::function<void()> sync;
    // The selected items' texts of the formatting bar's boxes (empty when
    // none is selected).
    std::function<std::string()> japanese_box, latin_box, size_box;
    // The option list "table_line_type" and its default index.
    std::vector<std::string> line_styles;
    int default_line_style = 0;
    // The preset the bar's border button applies when no border menu is
    // attached (a window without the table bar).
    std::function<int()> border_preset;
};

class table_wiring {
  public:
    explicit table_wiring(const table_wiring_env& env);
    ~table_wiring();
    void attach(command_table& table);
    // The table menu's "挿入" and "削除" popups as the item rules leave
    // them in the menu's order: the insert and delete rules may grey them,
    // then the split rule enables both without a range and greys both with
    // one. False when the caret stands in no table (they keep their state).
    bool popup_states(bool& insert_enabled, bool& delete_enabled) const;
    // The Edit menu's cut (1) or copy (2) of whole table cells, the cells'
    // fragment put on the clipboard through env: 1 done.
    int CellsToClipboard(int which, struct clipboard_command_env& env);

    // `CMainFrame::BuildBorderLineMenu` on the table bar's cell-border
    // button: the menu filled from the option list "border_line_style"
    // (each entry "code|name"; the list's default entry marked), its items'
    // icons read from the pictures folder ("icon_N.png"), the button given
    // the drop-down. A chosen item is marked and its preset applied at once
    // (run is the main window's command of the button). The number of
    // items, or -1 when the list cannot be read (the button keeps no menu).
    int BuildBorderLineMenu(QToolButton* button, const std::filesystem::path& options_file,
                            const std::filesystem::path& pictures, std::function<void()> run);
    CBorderlineListMenu* border_menu() const { return border_menu_; }
    // `CMainFrame::OnCellBorderButton`: the button shows the icon of the
    // marked item and the marked item's preset (the item count when none is
    // marked, which changes no side) goes to the cells at the selection.
    void OnCellBorderButton();

    TableCommands& frame_commands() { return frame_; }
    TableCommands& view_commands() { return view_; }
    // The dialog runs (null: the dialog is shown to the teacher modally).
    // Tests answer it through these.
    std::function<void(class CTablePropertyDialog&)> run_properties;
    std::function<bool(class CSplitCell&)> run_split;

  private:
    table_commands_env commands_env();
    void properties(const table_property_request& request, int preset);

    table_wiring_env env_;
    table_cell_settings cells_;
    TableCommands frame_, view_;
    QPoint press_;
    CBorderlineListMenu* border_menu_ = nullptr;
    QToolButton* border_button_ = nullptr;
};
