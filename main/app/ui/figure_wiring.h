// The main window's side of the figure editor: "関数・図形エディタを起動"
// (the menu item and the bar button) runs the editor on a new figure part
// of the caret's block and places what it leaves at the caret. The editor
// is waited for with the window disabled and painting (`MathDialog`).
// "関数・図形エディタで開く" (the figure context menu) and a double click on
// a figure run it on the figure the mouse chose and take the edited part
// back. Each of these runs after the event that asked for it has returned.
#pragma once

#include <functional>

class CMainFrame;
class FigureEditJob;

// The runner the figure commands hand their jobs to: the editor started on
// the job's document with the area at the caret, the part's zoom and the
// school level, then waited for; its exit code, or -1 when it did not run
// (M0232 shown) or the wait failed.
std::function<int(const FigureEditJob&)> FigureEditorRunner(CMainFrame& frame);

void RegisterFigureCommands(CMainFrame& frame);

// True while a figure command is asked for and has not ended yet (it runs
// after the event that asked for it).
bool FigureEditPending(CMainFrame& frame);
