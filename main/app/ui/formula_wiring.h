// The main window's side of the worksheet view's formula control: the
// control created on entering an editable state, the command guard's two
// calls, the re-import of an edited formula, the deletion of a formula that
// no longer fits, "数式を編集" and the formatting commands' end of an open
// edit.
#pragma once

class CMainFrame;

void AttachFormulaHost(CMainFrame& frame);
