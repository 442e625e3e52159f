// The main window's side of the worksheet view's formula control: the
// control created on entering an editable state, the command guard's two
// calls, the re-import of an edited formula, the deletion of a formula that
// no longer fits, "数式を編集" and the formatting commands' end of an open
// edit.
#pragma once

#include "main/app/formula_guard.h"

class CMainFrame;
class QWidget;

void AttachFormulaHost(CMainFrame& frame);

// Moving or resizing the window ends an open formula edit with saving (the
// control would otherwise stand away from its formula).
void EndFormulaEditOnMoveOrResize(QWidget& window, const formula_edit_hooks& hooks);
