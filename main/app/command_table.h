// The one command table of the main window: every menu item, accelerator and
// tool-bar button produces a command id (command_ids.h) that reaches exactly
// one handler through it. Handlers register at one of three routing levels,
// asked in order: the active view (the splitter pane last activated: the
// worksheet view or the search window), the main frame, the application.
// The first level with a handler for the id runs it; the first level with an
// update function decides its state.
//
// State: an update function sets enabled and the check mark; a command with
// a handler and no update function is enabled and keeps the check mark its
// command last set; a command nobody handles is greyed. A command whose state
// is disabled is not executed. Later subsystems register their commands here:
//
//   table.add(CMD_EDIT_UNDO, ROUTE_FRAME, [&](int) { undo(); },
//             [&](int, command_state& s) { s.enabled = can_undo(); });
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

enum command_route : int { ROUTE_VIEW = 0, ROUTE_FRAME = 1, ROUTE_APP = 2 };

struct command_state {
    bool enabled = true;
    int check = -1;  // -1 leave the check mark as it is, 0 clear it, 1 set it
};

using command_handler = std::function<void(int id)>;
using command_updater = std::function<void(int id, command_state& state)>;

class command_table {
  public:
    // Registers the handler (and the update function, which may be empty)
    // of the id at a level; for ROUTE_VIEW, owner names the view whose
    // commands these are. A second registration of the same id, level and
    // owner replaces the first. Either function may be empty: an update
    // function alone decides the state of a command another level handles.
    void add(int id, command_route route, command_handler handler, command_updater updater = {},
             const std::string& owner = {});
    // The same for the ids first … last.
    void add_range(int first, int last, command_route route, command_handler handler,
                   command_updater updater = {}, const std::string& owner = {});
    // Removes every registration of the owner (a view being destroyed).
    void remove_owner(const std::string& owner);

    // The view whose ROUTE_VIEW entries take part in the routing.
    void set_active_view(const std::string& owner) { active_view_ = owner; }
    const std::string& active_view() const { return active_view_; }

    // The state of the command as menus and bars show it.
    command_state query(int id) const;
    // Runs the command when it is enabled; true when a handler ran.
    bool execute(int id);
    // What runs before any handler runs (the view's places that wait).
    std::function<void()> before_run;
    // True when some level has a handler for the id.
    bool handles(int id) const;
    // Every id with a registration, ascending.
    std::vector<int> ids() const;

  private:
    struct entry {
        command_route route;
        std::string owner;
        command_handler handler;
        command_updater updater;
    };
    // The entries of the id that take part, in routing order.
    std::vector<const entry*> route_of(int id) const;

    std::map<int, std::vector<entry>> entries_;
    std::string active_view_;
};
