#include "main/table/ui/table_wiring.h"

#include <QApplication>
#include <QToolButton>

#include "main/app/command_ids.h"
#include "main/app/command_table.h"
#include "main/app/ui/common/owner_drawn.h"
#include "main/app/clipboard_commands.h"
#include "main/commands/copy_cut.h"
#include "main/commands/edit_commands.h"
#include "main/document/files/option_lists.h"
#include "main/table/ui/split_cell.h"
#include "main/table/ui/table_page_windows.h"
#include "main/table/ui/table_property_dialog.h"
#include "main/view/ui/dummy_view.h"
#include "platform/text/encoding.h"

table_wiring::table_wiring(const table_wiring_env& env) : env_(env) {
    frame_.attach(commands_env());
    view_.attach(commands_env());
    if (env_.view)
        env_.view->column_width_changed = [this](int cell, QPoint start, QPoint guide) {
            press_ = start;
            view_.FinishCellBorderDrag(cell, start.x(), start.y(), guide.x(), guide.y());
        };
}

table_wiring::~table_wiring() {
    if (env_.view) env_.view->column_width_changed = nullptr;
}

table_commands_env table_wiring::commands_env() {
    table_commands_env t;
    t.commands = env_.commands;
    t.cells = &cells_;
    t.format = env_.format;
    t.sync = env_.sync;
    t.japanese_box = env_.japanese_box;
    t.latin_box = env_.latin_box;
    t.size_box = env_.size_box;
    DummyView* view = env_.view;
    t.editing = [view] { return view && view->m_bEditEnabled != 0; };
    t.spans_cells = [this] {
        const CEditCommands* c = env_.commands;
        return c && c->env().doc && c->env().doc->env.ctx && SelectionSpansTableCells(*c->env().doc->env.ctx) == 1;
    };
    t.shift_held = [] { return (QApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0; };
    t.scroll_caret = [view] {
        if (view) view->ScrollCaretIntoView();
    };
    t.full_redraw = [view] {
        if (view) {
            view->UpdateDisplay();
            view->RefreshView();
        }
    };
    t.ask_split = [this](int& columns, int& rows) {
        CSplitCell d(env_.view);
        const bool ok = run_split ? run_split(d) : d.exec() == QDialog::Accepted;
        columns = d.columns();
        rows = d.rows();
        return ok;
    };
    t.properties = [this](const table_property_request& r, int preset) { properties(r, preset); };
    t.page_x = [this, view](int x) { return view ? view->page_x_at(QPoint(x, press_.y())) : 0; };
    return t;
}

void table_wiring::properties(const table_property_request& request, int preset) {
    table_page_env env;
    env.commands = env_.commands;
    env.segments = env_.commands && env_.commands->env().doc ? env_.commands->env().doc->env.ctx : nullptr;
    env.base_char_size = env_.format && env_.format->size > 0 ? env_.format->size : 10.5;
    CTablePropertyDialog d(env, env_.line_styles, env_.default_line_style, env_.view);
    d.Prepare(request);
    if (preset >= 0) {
        // The bar's preset goes to the cell page without the dialog.
        ApplyBorderPreset(d.pages().cell, preset, env);
        return;
    }
    if (run_properties)
        run_properties(d);
    else
        d.exec();
}

int table_wiring::CellsToClipboard(int which, clipboard_command_env& env) {
    const table_commands_env kept = frame_.env();
    table_commands_env t = kept;
    t.put_fragment = [&env](const fcmini_edit_ctx& edit, const std::string& fragment) {
        return SetClipboardFragment(env, edit.start_frame, edit.end_frame, fragment);
    };
    frame_.attach(t);
    const int done = which == 1 ? frame_.CutTableCells() : frame_.CopyTableCells();
    frame_.attach(kept);
    return done;
}

bool table_wiring::popup_states(bool& insert_enabled, bool& delete_enabled) const {
    if (env_.sync) env_.sync();
    const TableCommands& f = frame_;
    const TableCommands::menu_state split = f.OnUpdateSplitCell();
    if (!split.changed) return false;
    // The insert and delete rules come first in the menu, the split rule
    // last: its state is the one that stays.
    insert_enabled = delete_enabled = split.enabled;
    return true;
}

void table_wiring::attach(command_table& table) {
    struct command {
        int id;
        std::function<void()> run;
        TableCommands::menu_state (TableCommands::*rule)() const;
    };
    TableCommands& f = frame_;
    const command commands[] = {
        {CMD_TABLE_ROW_ABOVE, [&f] { f.InsertTableRowAbove(); }, &TableCommands::OnUpdateInsertRow},
        {CMD_TABLE_ROW_BELOW, [&f] { f.InsertTableRowBelow(); }, &TableCommands::OnUpdateInsertRow},
        {CMD_TABLE_COLUMN_LEFT, [&f] { f.InsertTableColumnLeft(); }, &TableCommands::OnUpdateInsertColumn},
        {CMD_TABLE_COLUMN_RIGHT, [&f] { f.InsertTableColumnRight(); }, &TableCommands::OnUpdateInsertColumn},
        {CMD_TABLE_DELETE_ROW, [&f] { f.DeleteTableRows(); }, &TableCommands::OnUpdateDeleteRowColumn},
        {CMD_TABLE_DELETE_COLUMN, [&f] { f.DeleteTableColumns(); }, &TableCommands::OnUpdateDeleteRowColumn},
        {CMD_TABLE_MERGE, [&f] { f.MergeTableCells(); }, &TableCommands::OnUpdateMergeCells},
        {CMD_BAR_MERGE, [&f] { f.MergeTableCells(); }, &TableCommands::OnUpdateMergeCells},
        {CMD_TABLE_UNMERGE, [&f] { f.UnmergeTableCells(); }, &TableCommands::OnUpdateUnmergeCells},
        {CMD_BAR_UNMERGE, [&f] { f.UnmergeTableCells(); }, &TableCommands::OnUpdateUnmergeCells},
        {CMD_TABLE_SPLIT, [&f] { f.SplitTableCell(); }, &TableCommands::OnUpdateSplitCell},
        {CMD_TABLE_PROPERTIES, [&f] { f.ShowTableProperties(-1); }, &TableCommands::OnUpdateTableProperties},
        {CMD_BAR_TABLE_PROPERTIES, [&f] { f.ShowTableProperties(-1); }, &TableCommands::OnUpdateTableProperties},
        {CMD_BAR_CELL_BORDER, [this] { OnCellBorderButton(); }, &TableCommands::OnUpdateTableProperties},
    };
    for (const command& c : commands) {
        auto rule = c.rule;
        table.add(c.id, ROUTE_FRAME, [run = c.run](int) { run(); },
                  [this, rule](int, command_state& s) {
                      if (env_.sync) env_.sync();
                      const TableCommands::menu_state m = (frame_.*rule)();
                      // A rule that leaves the state as it is keeps the
                      // command off outside a table.
                      s.enabled = m.changed ? m.enabled : false;
                  });
    }
}

namespace {

// The line kind of a "border_line_style" entry's option code: 1 thin (0),
// 2 thick (5), 3 double (1), any other none (-1).
int border_menu_line_kind(int code) {
    switch (code) {
        case 1: return 0;
        case 2: return 5;
        case 3: return 1;
        default: return -1;
    }
}

// The bar button's picture is its command's: the icon of the item at the
// position goes to the action the button shows.
void border_menu_show_icon(CBorderlineListMenu* menu, QToolButton* button, int position) {
    if (!menu || !button) return;
    const auto it = menu->icons.find(CBorderlineListMenu::icon_of_position(position));
    if (it == menu->icons.end()) return;
    if (QAction* a = button->defaultAction())
        a->setIcon(QIcon(it->second));
    else
        button->setIcon(QIcon(it->second));
}

}  // namespace

int table_wiring::BuildBorderLineMenu(QToolButton* button, const std::filesystem::path& options_file,
                                      const std::filesystem::path& pictures, std::function<void()> run) {
    if (!button) return -1;
    std::vector<option_entry> entries;
    int default_index = 0;
    std::string msg;
    const int n = read_option_list(entries, 15, default_index, options_file, "border_line_style", msg);
    if (n < 1) return -1;
    auto* menu = new CBorderlineListMenu(button);
    for (int i = 0; i < n; ++i) {
        const std::string entry = ucs2_to_utf8(entries[std::size_t(i)].text);
        const std::size_t bar = entry.find('|');
        const std::string code = entry.substr(0, bar);
        const std::string name = bar == std::string::npos ? std::string() : entry.substr(bar + 1);
        int value = 0;
        try {
            value = code.empty() ? 0 : std::stoi(code, nullptr, 16);
        } catch (const std::exception&) {
            value = 0;
        }
        const int icon = CBorderlineListMenu::icon_of_position(i);
        if (!menu->icons.count(icon)) {
            QPixmap picture;
            if (picture.load(QString::fromStdString((pictures / ("icon_" + std::to_string(icon) + ".png")).string())))
                menu->icons[icon] = picture;
        }
        menu->add_item({border_menu_line_kind(value), QString::fromStdString(name), i == default_index ? 1 : 0});
    }
    QObject::connect(menu, &QMenu::triggered, menu, [this, menu, run = std::move(run)](QAction* a) {
        const int position = int(menu->actions().indexOf(a));
        if (position < 0) return;
        menu->set_selected(position);
        if (run) run();
    });
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    border_menu_ = menu;
    border_button_ = button;
    // The button shows the marked item from the start.
    const int marked = menu->selected_position();
    border_menu_show_icon(menu, button, std::max(marked, 0));
    return n;
}


void table_wiring::OnCellBorderButton() {
    if (!env_.view || !env_.view->m_bEditEnabled) return;
    int preset = env_.border_preset ? env_.border_preset() : 4;
    if (border_menu_) {
        const int marked = border_menu_->selected_position();
        const int count = int(border_menu_->actions().size());
        preset = marked >= 0 ? marked : count;
        if (marked >= 0) border_menu_show_icon(border_menu_, border_button_, marked);
    }
    frame_.ShowTableProperties(preset);
}
