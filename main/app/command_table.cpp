#include "main/app/command_table.h"

#include <algorithm>

void command_table::add(int id, command_route route, command_handler handler, command_updater updater,
                        const std::string& owner) {
    std::vector<entry>& list = entries_[id];
    const std::string key = route == ROUTE_VIEW ? owner : std::string();
    for (entry& e : list) {
        if (e.route == route && e.owner == key) {
            e.handler = std::move(handler);
            e.updater = std::move(updater);
            return;
        }
    }
    list.push_back({route, key, std::move(handler), std::move(updater)});
}

void command_table::add_range(int first, int last, command_route route, command_handler handler,
                              command_updater updater, const std::string& owner) {
    for (int id = first; id <= last; ++id) add(id, route, handler, updater, owner);
}

void command_table::remove_owner(const std::string& owner) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const entry& e) { return e.route == ROUTE_VIEW && e.owner == owner; }),
                   list.end());
        it = list.empty() ? entries_.erase(it) : std::next(it);
    }
}

std::vector<const command_table::entry*> command_table::route_of(int id) const {
    std::vector<const entry*> out;
    const auto it = entries_.find(id);
    if (it == entries_.end()) return out;
    for (int level = ROUTE_VIEW; level <= ROUTE_APP; ++level)
        for (const entry& e : it->second)
            if (e.route == level && (level != ROUTE_VIEW || e.owner == active_view_)) out.push_back(&e);
    return out;
}

command_state command_table::query(int id) const {
    command_state state;
    const auto route = route_of(id);
    for (const entry* e : route) {
        if (e->updater) {
            e->updater(id, state);
            return state;
        }
    }
    state.enabled = std::any_of(route.begin(), route.end(), [](const entry* e) { return bool(e->handler); });
    return state;
}

bool command_table::execute(int id) {
    if (!query(id).enabled) return false;
    for (const entry* e : route_of(id)) {
        if (e->handler) {
            if (before_run) before_run();
            // The handler may change the table: run a copy.
            const command_handler h = e->handler;
            h(id);
            return true;
        }
    }
    return false;
}

bool command_table::handles(int id) const {
    for (const entry* e : route_of(id))
        if (e->handler) return true;
    return false;
}

std::vector<int> command_table::ids() const {
    std::vector<int> out;
    for (const auto& [id, list] : entries_) out.push_back(id);
    return out;
}
