// The keyboard back to the main window when a dialog or message box closes.
// Without a window manager the X server hands the focus to the root window
// when a dialog goes, and the main window's shortcuts (Ctrl+W, Ctrl+S …)
// would reach nothing until the teacher clicked it; with one, nothing
// changes, as the manager has activated the main window already.
#pragma once

class QWidget;

// Watches every dialog of the program for as long as `main_window` lives.
void ReturnFocusAfterDialogs(QWidget* main_window);
