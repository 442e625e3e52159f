// The main window's title: the worksheet's file name with the modified mark
// beside the program's title.
#pragma once

class CMainFrame;

// Sets the title from the worksheet's package and its modified state (cheap:
// the idle update calls it).
void UpdateWindowTitle(CMainFrame& frame);
