#include "editors/plexa/palette_pages.h"

#include <algorithm>
#include <cstdio>

#include "platform/profile/profile.h"

namespace {

constexpr const char* kShortcut = "Shortcut";

std::string key_of(const char* name, int i) {
    char key[32];
    std::snprintf(key, sizeof key, "%s_%03d", name, i);
    return key;
}

}  // namespace

const std::vector<zv_tool_page_def>& zv_select_bar_tool_pages() {
    static const std::vector<zv_tool_page_def> pages = {
        {32868, {{32775, 211}, {32792, 212}, {32827, 213}, {32858, 423}, {32828, 214}, {32857, 403}, {32848, 521}}},
        {32869, {{32779, 215}, {32771, 216}, {32983, 562}, {32996, 561}, {33000, 580}}},
        {61459, {{32789, 244}, {32788, 245}, {32990, 564}, {32991, 565}, {32992, 567}}},
        {32872, {{32797, 217}, {32801, 218}, {33006, 588}, {32996, 561}, {33000, 580}}},
        {32870, {{32773, 219}, {32780, 220}, {32781, 221}, {32782, 222}, {32783, 223}, {32784, 224}}},
        {32873, {{32785, 225}, {32786, 226}, {32787, 227}}},
        {32874, {{32859, 427}, {32984, 570}, {32985, 572}, {32986, 575}}},
        {32875, {{32840, 231}}},
        {32876, {{32842, 232}, {32844, 233}, {32843, 234}, {32993, 586}, {32845, 235}, {32846, 236}, {33032, 578}}},
        {32877, {{32794, 237}, {32795, 238}, {32796, 239}}},
        {32878, {{32830, 509}, {32831, 510}, {32832, 242}, {32839, 240}}},
        {32871, {{32860, 429}, {32778, 247}, {32776, 248}}},
        {32879, {{32861, 428}, {32833, 254}, {32834, 250}, {32835, 251}, {32836, 252}, {32837, 253}, {32838, 249}}},
        {32880, {{32824, 255}, {32825, 256}, {33000, 580}}},
        {32881, {{32863, 459}, {32864, 460}, {32865, 461}, {32866, 462}, {33060, 600}}},
        {61460, {{32999, 566}, {33001, 568}}},
        {33033, {{33035, 593}, {33043, 594}, {33044, 595}, {33045, 596}, {33046, 597}}},
        {33034, {}},
    };
    return pages;
}

bool zv_add_favourite(std::vector<zv_palette_entry>& favourites, zv_palette_entry pair) {
    if (int(favourites.size()) >= kZvMaxFavourites) return false;
    if (std::find(favourites.begin(), favourites.end(), pair) != favourites.end()) return false;
    favourites.push_back(pair);
    return true;
}

bool zv_remove_favourite(std::vector<zv_palette_entry>& favourites, zv_palette_entry pair) {
    auto it = std::find(favourites.begin(), favourites.end(), pair);
    if (it == favourites.end()) return false;
    favourites.erase(it);
    return true;
}

std::vector<zv_palette_entry> ReadFavourites(const std::filesystem::path& ini) {
    std::vector<zv_palette_entry> out;
    if (ini.empty()) return out;
    profile_file file(ini);
    const int count = file.get_int(kShortcut, "Count", 0);
    // However large the count, no more keys are read than can be kept:
    // pairs past the fourth distinct one are ignored anyway, and a count
    // of millions must not make a million reads.
    for (int i = 0; i < count && int(out.size()) < kZvMaxFavourites && i < 1000; ++i)
        zv_add_favourite(out, {file.get_int(kShortcut, key_of("CommandID", i), 0),
                               file.get_int(kShortcut, key_of("IconID", i), 0)});
    return out;
}

int WriteFavourites(const std::filesystem::path& ini, const std::vector<zv_palette_entry>& favourites,
                    std::string& msg) {
    profile_file file(ini);
    file.set(kShortcut, "Count", std::to_string(favourites.size()));
    for (size_t i = 0; i < favourites.size(); ++i) {
        file.set(kShortcut, key_of("CommandID", int(i)), std::to_string(favourites[i].command));
        file.set(kShortcut, key_of("IconID", int(i)), std::to_string(favourites[i].icon));
    }
    return file.save(msg);
}
