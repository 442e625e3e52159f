// The recent-files list of the File menu: ten entries of the settings record
// (section [HistoryFile]), most recent first, and the submenu built from them
// ("最近使用したファイル", commands 35001 … 35010). A file is known by its name
// alone: a second file of the same name in another folder takes over the
// first one's entry.
#pragma once

#include <string>
#include <vector>

#include "main/settings/varno_settings.h"

// `CMainFrame::AddRecentFile`: puts the worksheet at the top of the list.
// The last entry with the same name (exact, case counts) is taken out and
// the ones above it move down; without one, the tenth entry drops out. Path
// and name are cut to their fields (1,023 bytes at a character boundary).
void AddRecentFile(VarnoSettings& settings, const std::string& path, const std::string& name);

// One item of the submenu.
struct recent_menu_item {
    int command = 0;   // 35000 + k
    std::string name;  // shown
    std::string path;  // shown as the item's tip
};

// The items of the entries in use, in list order; empty when no entry is in
// use (the menu then shows the greyed plain item instead of the submenu).
std::vector<recent_menu_item> recent_menu_items(const VarnoSettings& settings);

// The full path of entry k = command - 35000 (the menu tip), or empty for any
// other command and for an empty entry.
std::string recent_file_tip(const VarnoSettings& settings, int command);

// The entry of a recent-files command: 1 … 10, or 0 for any other command.
int recent_file_index(int command);

// The file name part of a path (after its last "/"), as the list shows it.
std::string recent_file_name(const std::string& path);
