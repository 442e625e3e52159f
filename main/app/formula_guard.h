// The guard of an open formula edit against the main window's commands: a
// new formula whose placement is not settled yet swallows every command
// (and closing the window) until its edit ends; an edit of an existing
// formula is ended with saving and the command goes on. The formula
// editor's host supplies the two calls.
#pragma once

#include <functional>

struct formula_edit_hooks {
    // 0 no edit open, 1 an edit open, 2 a new object not placed yet.
    std::function<int()> state;
    std::function<void()> end_with_saving;
};

// True when the command may run.
bool FormulaEditGuard(const formula_edit_hooks& hooks);
