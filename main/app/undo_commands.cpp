#include "main/app/undo_commands.h"

namespace {

bool ready(edit_menu_host& host) {
    if (!host.commands || (host.busy && *host.busy)) return false;
    if (host.sync) host.sync();
    // The view composes the restored state as an edit: the frames that
    // differ from the state shown are composed, the others copied.
    return true;
}

}  // namespace

void OnEditUndo(edit_menu_host& host) {
    if (ready(host) && host.commands->Undo() == 1 && host.show_print_name) host.show_print_name();
}

void OnEditRedo(edit_menu_host& host) {
    if (!ready(host) || host.commands->Redo() != 1) return;
    if (host.redraw) host.redraw();
    if (host.show_print_name) host.show_print_name();
}

bool OnUpdateEditUndo(const edit_menu_host& host) {
    return host.commands && host.commands->CanUndo();
}

bool OnUpdateEditRedo(const edit_menu_host& host) {
    return host.commands && host.commands->CanRedo();
}
