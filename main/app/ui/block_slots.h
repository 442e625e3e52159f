// The block commands of the main window wired to the worksheet view:
// 出題順序を繰り上げる (32881) and 繰り下げる (32882) with their update
// handlers (and the text-block wording of their items), and
// 問題用紙のヘッドを複製する (33340) of the print head's context menu.
#pragma once

struct block_command_host;
class CMainFrame;

// Registers the commands in the frame's command table.
void RegisterBlockCommands(CMainFrame& frame);

// The host of a block command over the frame's view, document and
// problems, for the commands and the tests.
block_command_host BlockCommandHost(CMainFrame& frame);
