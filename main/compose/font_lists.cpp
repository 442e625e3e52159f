// The installed-font lists that the main program builds once at start-up.
#include <algorithm>

#include "main/compose/fonts.h"
#include "platform/fonts/font_aliases.h"
#include "platform/fonts/font_config.h"

namespace {

constexpr int kJapaneseListCapacity = 1000;
constexpr int kLatinListCapacity = 4000;

bool is_japanese_language(uint16_t language) {
    return language == 1041 || language == 11;
}

// Adds the aliases of one list for which an installed font stands; a real
// font of the same name keeps its place.
int add_face_aliases(std::vector<installed_font>& list, int capacity,
                     const std::vector<font_dir_entry>& records, bool japanese, std::string& msg) {
    for (const face_alias& a : face_aliases()) {
        if (a.list != (japanese ? alias_list::japanese : alias_list::latin) || has_face(list, a.face))
            continue;
        const font_dir_entry* target = nullptr;
        // Targets are tried in their given order and the first one installed wins. The search
        // looks at the name alone, not at language or style, so a Latin alias may stand for a font
        // recorded as Japanese.
        for (std::string_view name : a.targets) {
            auto it = std::find_if(records.begin(), records.end(),
                                   [&](const font_dir_entry& r) { return !name.empty() && r.name == name; });
            if (it != records.end()) {
                // The pointer stays valid because records is not changed while the aliases are
                // added.
                target = &*it;
                break;
            }
        }
        if (!target) continue;
        if (list.size() >= static_cast<std::size_t>(capacity)) {
            msg = "Too short font name array(output_font_list)";
            return -1;
        }
        list.push_back({target->path, std::string(a.face), target->index, 0});
    }
    return static_cast<int>(list.size());
}

}  // namespace

// Leaves one record per face name, sorted by name. When the scan fails, records keeps its former
// content.
int list_installed_fonts(std::vector<font_dir_entry>& records, std::string& msg) {
    std::vector<font_dir_entry> all;
    if (scan_font_files(all, fc_list_font_files(), kFontListCapacity, msg) < 0) return -1;
    // Sorting brings equal names together, which the comparison with records.back() below relies
    // on. Being stable, it keeps the scan order among them, so the first one found wins within a
    // language.
    std::stable_sort(all.begin(), all.end(),
                     [](const font_dir_entry& a, const font_dir_entry& b) { return a.name < b.name; });
    records.clear();
    for (font_dir_entry& r : all) {
        if (!is_japanese_language(r.language) && r.language != 1033) continue;
        if (!records.empty() && records.back().name == r.name) {
            // A Japanese record displaces a 1033 record of the same name, but not the reverse:
            // 1033 then 1041 leaves 1041, and 1041 then 1033 leaves 1041 too.
            if (records.back().language == 1033 && is_japanese_language(r.language))
                records.back() = std::move(r);
            continue;
        }
        records.push_back(std::move(r));
    }
    return static_cast<int>(records.size());
}

int output_font_list(std::vector<installed_font>& list, int capacity,
                     const std::vector<font_dir_entry>& records, bool japanese, std::string& msg) {
    for (const font_dir_entry& r : records) {
        bool language_ok = japanese ? is_japanese_language(r.language) : r.language == 1033;
        // A record with bit 0x01 or 0x20 of fs_selection set is left out. The value 0x40 has
        // neither and passes, while 0x21 has both.
        if (!language_ok || r.encoding != 1 || (r.fs_selection & 0x21) != 0) continue;
        // The list may fill up to capacity exactly; one more face is an error, and those already
        // added stay in it.
        if (list.size() >= static_cast<std::size_t>(capacity)) {
            msg = "Too short font name array(output_font_list)";
            return -1;
        }
        list.push_back({r.path, r.name, r.index, 0});
    }
    return static_cast<int>(list.size());
}

int build_font_lists(std::vector<installed_font>& jfonts, std::vector<installed_font>& lfonts,
                     std::string& msg) {
    msg.clear();
    std::vector<font_dir_entry> records;
    if (list_installed_fonts(records, msg) < 0) return -1;
    jfonts.clear();
    lfonts.clear();
    // Each list takes its real fonts before its aliases, so that has_face can see them and drop an
    // alias of the same name. The first step to fail ends the chain.
    if (output_font_list(jfonts, kJapaneseListCapacity, records, true, msg) < 0 ||
        add_face_aliases(jfonts, kJapaneseListCapacity, records, true, msg) < 0 ||
        output_font_list(lfonts, kLatinListCapacity, records, false, msg) < 0 ||
        add_face_aliases(lfonts, kLatinListCapacity, records, false, msg) < 0)
        return -1;
    // A publisher font that fails does not fail the build: the result is still 0 and msg names the
    // paths.
    std::string failed;
    install_publisher_fonts(lfonts, failed);
    if (!failed.empty()) msg = failed;
    return 0;
}
