// The Delete command (32853 "削除(&D)") of the Edit menu and the view's
// context menus, and the worksheet view's Delete and Backspace keys, which
// end in it: the Select All section, or the selection's range (within one
// frame or across frames), or, without a selection, the table or image next
// to the caret, else the character there.
#pragma once

#include "main/app/undo_commands.h"

// The command: 1 when something was deleted (the view is redrawn), else 0.
int OnEditDelete(edit_menu_host& host);

// The keys without the main window's accelerators: Backspace (backspace
// true) deletes before the caret, Delete at it. 1 when the document changed.
int OnDeleteKey(edit_menu_host& host, bool backspace);
