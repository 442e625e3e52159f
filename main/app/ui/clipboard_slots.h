// The Edit menu's Copy, Cut and Paste wired to the main window: the
// handlers and enablers of main/app/clipboard_commands.h over the worksheet
// view's document, segments and state, with the system clipboard.
#pragma once

#include <memory>

class CMainFrame;

// Registers the three commands (and their update handlers) in the frame's
// command table for the worksheet view.
void RegisterClipboardCommands(CMainFrame& frame);
