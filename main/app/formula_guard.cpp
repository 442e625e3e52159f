#include "main/app/formula_guard.h"

bool FormulaEditGuard(const formula_edit_hooks& hooks) {
    const int state = hooks.state ? hooks.state() : 0;
    if (state == 2) return false;
    if (state == 1 && hooks.end_with_saving) hooks.end_with_saving();
    return true;
}
