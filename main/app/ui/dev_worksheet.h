// A developer's way to try the editing commands while worksheets cannot yet
// be opened from the window: when the environment variable
// VARNO_DEV_WORKSHEET names a worksheet document (UTF-8 `fctext` text), the
// view shows it in print editing after its first paint.
#pragma once

class CMainFrame;

void LoadDeveloperWorksheet(CMainFrame& frame);
