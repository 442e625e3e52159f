// The figure editor's palettes as data: the select bar's eighteen tool
// pages (each {command, icon} entry a button; the key is also the string
// of the page's label) and the keys of its six edit pages, and the
// favourites palette: at most four distinct {command, icon} pairs in the
// order of addition, kept in Plexa.ini under "Shortcut".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct zv_palette_entry {
    int command;
    int icon;
    bool operator==(const zv_palette_entry&) const = default;
};

struct zv_tool_page_def {
    int key;
    std::vector<zv_palette_entry> entries;
};

// The tool pages in creation order (線 32868 first, the blank 33034 last).
const std::vector<zv_tool_page_def>& zv_select_bar_tool_pages();
// The edit pages' keys: 編集, 回転, 拡大縮小, 順序ほか, 対称移動, 頂点編集.
inline constexpr int kZvEditPageKeys[] = {32882, 32883, 32884, 32885, 32886, 32887};
inline constexpr int kZvFirstToolPage = 32868;

// ---- the favourites ----
inline constexpr int kZvMaxFavourites = 4;
inline constexpr int kZvCmdAddFavourite = 32980;
inline constexpr int kZvCmdRemoveFavourite = 32982;

// Appends the pair unless four are held or it is held already; whether it
// was added.
bool zv_add_favourite(std::vector<zv_palette_entry>& favourites, zv_palette_entry pair);
// Takes the pair out keeping the others' order; whether it was there.
bool zv_remove_favourite(std::vector<zv_palette_entry>& favourites, zv_palette_entry pair);
// "Count", then "CommandID_%03d" and "IconID_%03d" for each, every pair
// through zv_add_favourite (so a longer or repeating list gives the first
// four distinct pairs). A missing file gives none.
std::vector<zv_palette_entry> ReadFavourites(const std::filesystem::path& ini);
// Writes "Count" and the pairs (the keys of a former, longer list stay and
// are not read); 0, or -1 with a message.
int WriteFavourites(const std::filesystem::path& ini, const std::vector<zv_palette_entry>& favourites,
                    std::string& msg);
