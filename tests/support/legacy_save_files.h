// Save texts of older versions of the program, written here from their
// layouts, since no file of those versions exists: the legacy save file
// (a bare save text that versions 1.001 and 1.002 saved instead of a
// package) and save texts of the current layout carrying an older version
// line. Every line ends with CR LF; the files are stored scrambled.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "main/document/records/scrambler.h"

// One tree-record line of a legacy save file: the problem id (unpadded ids
// are read as "%08s" with zeros), sub-number, check state, descendant count
// and the item's name.
struct legacy_tree_line {
    std::string id;
    int sub = 0, state = 0, descendants = 0;
    std::string name;
};

// The legacy layout: version line ("VNXS:1.001" or "VNXS:1.002"), style,
// name list, the counter set from 1.002 on, the record count and the
// records.
inline std::string legacy_save_text(int minor, std::string_view style, const std::vector<std::string>& names,
                                    const std::vector<std::pair<int, int>>& counters,
                                    const std::vector<legacy_tree_line>& records) {
    std::string t = "VNXS:1.00" + std::to_string(minor) + "\r\n" + std::string(style) + "\r\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        t += (i ? "," : "") + names[i];
    t += "\r\n";
    if (minor >= 2) {
        t += std::to_string(counters.size());
        for (const auto& [id, count] : counters)
            t += "," + std::to_string(id) + "," + std::to_string(count);
        t += "\r\n";
    }
    t += std::to_string(records.size()) + "\r\n";
    for (const legacy_tree_line& r : records)
        t += r.id + "\t" + std::to_string(r.sub) + "\t" + std::to_string(r.state) + "\t" +
             std::to_string(r.descendants) + "\t" + r.name + "\r\n";
    return t;
}

// A save text of the current layout with an older version line: style,
// book category, book titles, counter set, tree count and tree lines
// ("folder,id,print").
inline std::string old_save_text(std::string_view version_line, std::string_view style, int category,
                                 std::string_view titles, const std::vector<std::string>& tree_lines) {
    std::string t = std::string(version_line) + "\r\n" + std::string(style) + "\r\n" + std::to_string(category) +
                    "\r\n" + std::string(titles) + "\r\n0\r\n" + std::to_string(tree_lines.size()) + "\r\n";
    for (const std::string& line : tree_lines)
        t += line + "\r\n";
    return t + "\r\n";
}

inline void write_scrambled_file(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    write_scrambled_text(text, path);
}
