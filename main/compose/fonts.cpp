// The used-font table of one composition, the publisher's face keys and the
// Japanese-or-Latin decision.
#include "main/compose/fonts.h"

#include <cstdio>
#include <cstring>
#include <memory>

// Each row holds the face name, the key and the file name. The leading underscore of a key tells
// the width code to use a built-in table for horizontal text instead of opening a file.
// Installation follows the order of the rows.
const publisher_face publisher_faces[11] = {
    {"Kelda Kigou1", "_font1", "font1.ttf"},     {"Kelda Kigou1 New", "_font2", "font2.ttf"},
    {"Kelda Kigou2", "_font3", "font3.ttf"},     {"Kelda Kigou2 New", "_font4", "font4.ttf"},
    {"Kelda Roman Bold", "_font5", "font5.ttf"}, {"Kelda Roman Italic", "_font6", "font6.ttf"},
    {"Kelda Roman", "_font7", "font7.ttf"},      {"Kelda-J Roman Italic", "_font8", "font8.ttf"},
    {"Kelda icon", "_font9", "font9.ttf"},       {"Ombrel icon", "_font10", "font10.ttf"},
    {"Ombrel Kigou", "_font11", "font11.ttf"},
};

int publisher_font_key(std::string& key, std::string_view face) {
    for (const auto& p : publisher_faces) {
        if (p.face == face) {
            key = p.key;
            return 0;
        }
    }
    return -1;
}

namespace {

// A face name resolved to the key of the used-font table.
struct resolved_face {
    // Either a publisher key such as "_font7" or the path of an installed font file.
    std::string key;
    std::string face;
    int32_t index = 0;
};

bool resolve_face(const std::vector<installed_font>& list, std::string_view name, resolved_face& out) {
    // These two prefixes are reserved for the publisher's faces. Such a name is never looked up in
    // the list, so an unknown one fails even if a font of that name is listed.
    if (name.starts_with("Kelda") || name.starts_with("Ombrel")) {
        if (publisher_font_key(out.key, name) != 0) return false;
        out.face = name;
        out.index = 0;
        return true;
    }
    for (const auto& f : list) {
        if (f.face == name) {
            out.key = f.path;
            out.face = f.face;
            out.index = f.index;
            return true;
        }
    }
    return false;
}

}  // namespace

bool has_face(const std::vector<installed_font>& list, std::string_view face) {
    for (const auto& f : list)
        if (f.face == face) return true;
    return false;
}

// Takes face names separated by commas and registers the first that resolves, or returns -1 if
// none does.
int register_font(const std::vector<installed_font>& list, std::string_view names,
                  std::vector<used_font>& table) {
    resolved_face found;
    bool ok = false;
    std::size_t pos = 0;
    while (!ok) {
        std::size_t comma = names.find(',', pos);
        // For "Foo,Kelda Roman" the first comma is at 3, so the second pass starts at 4. Blanks
        // are not trimmed: a space after the comma becomes part of the name.
        std::string_view name = names.substr(pos, comma == std::string_view::npos ? names.npos : comma - pos);
        ok = resolve_face(list, name, found);
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    if (!ok) return -1;
    return use_font_entry(table, found.key, found.face, found.index, false);
}

int use_font_entry(std::vector<used_font>& table, std::string_view key, std::string_view face, int32_t index,
                   bool vertical_too) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        used_font& u = table[i];
        // The face and the index first: the keys are font paths, long and
        // alike at their start.
        if (u.index == index && u.face == face && u.key == key) {
            ++u.use_count;
            return static_cast<int>(i);
        }
    }
    // A full table is not an error: the caller gets entry 0, whose count rises, and the text is
    // set in that font.
    if (table.size() >= static_cast<std::size_t>(kMaxUsedFonts)) {
        ++table[0].use_count;
        return 0;
    }
    used_font& u = table.emplace_back();
    u.use_count = 1;
    u.key = key;
    u.face = face;
    u.index = index;
    u.used_horizontal = true;
    u.used_vertical = vertical_too;
    return static_cast<int>(table.size() - 1);
}

// Returns 1 for a character set in the Japanese font and 0 for one set in the Latin font. The
// exceptions must come before the general rule for 0x2000 and above: 0x2013 gives 0, while 0x3042
// gives 1.
int is_jfont_char(uint32_t c, int mode, int option_a, int option_b, int option_c) {
    // When option_b is 1, option_c is not looked at.
    if (option_b == 1) {
        if ((c >= 0xAC00 && c <= 0xD7FF) || (c >= 0x3130 && c <= 0x318F)) return 0;
    } else if (option_c == 1) {
        if (c == 0x201C || c == 0x201D) return 0;
    }
    if (c == 0x2010 || c == 0x2013) return 0;
    if (option_a == 1 && c == 0x201C) return 0;
    if (c == 0x201E || (c >= 0x25B4 && c <= 0x25BB) || (c >= 0x25BE && c <= 0x25C5)) return 0;
    if (c >= 0x2000) return 1;
    // Greek letters depend on the mode: 0x03B1 gives 1 in mode 2 and 0 otherwise.
    if (mode == 2 && c >= 0x0370 && c <= 0x03FF) return 1;
    if (c >= 0x0600 && c <= 0x1DFF) return 1;
    if (c == 0x00D7) return 1;
    return 0;
}

// The ranges leave out the middle dot 0x30FB but take in the long vowel mark 0x30FC.
// get_char_width never halves the characters accepted here.
int is_kana(uint32_t c) {
    return (c >= 0x3041 && c <= 0x3094) || (c >= 0x309B && c <= 0x309E) || (c >= 0x30A1 && c <= 0x30FA) ||
                   (c >= 0x30FC && c <= 0x30FE)
               ? 1
               : 0;
}

namespace {

std::filesystem::path& fonts_folder() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

void set_fonts_folder(const std::filesystem::path& folder) {
    fonts_folder() = folder;
}

// Returns a reference to the shared setting, so a later set_fonts_folder also changes what a
// holder of it sees.
const std::filesystem::path& get_fonts_folder() {
    return fonts_folder();
}
