// For the tests of the key callers: the rows of the built-in shortcut list
// and the key event a US or a Japanese keyboard layout gives for each (the
// list stores a key of a Japanese keyboard with the Shift state that
// keyboard types it with; a US layout types the same character with the
// Shift state of its own).
#pragma once

#include <QKeyEvent>
#include <Qt>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/vk_keys.h"

struct shortcut_list_row {
    std::string table;  // formula or figure
    int command = 0;
    int key = 0, shift = 0, alt = 0, ctrl = 0;
};

// The list's rows that have a key.
inline std::vector<shortcut_list_row> shortcut_list_rows() {
    std::vector<shortcut_list_row> rows;
    std::ifstream in(std::filesystem::path(VARNO_SOURCE_DIR) / "resources" / "editors" / "shortcut_keys.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            f.push_back(cell);
        if (f.size() < 8 || f[0] == "reserved") continue;
        shortcut_list_row r{f[0], std::stoi(f[1]), std::stoi(f[3], nullptr, 16),
                            std::stoi(f[4]),   std::stoi(f[5]), std::stoi(f[6])};
        if (r.key) rows.push_back(r);
    }
    return rows;
}

// The character a punctuation or digit key of a Japanese keyboard types,
// with or without Shift; 0 for the other keys.
inline char japanese_layout_character(int vk, bool shift) {
    static constexpr struct {
        int vk;
        char plain, shifted;
    } kKeys[] = {{0xBA, ':', '*'}, {0xBB, ';', '+'}, {0xBC, ',', '<'},  {0xBD, '-', '='},  {0xBE, '.', '>'},
                 {0xBF, '/', '?'}, {0xC0, '@', '`'}, {0xDB, '[', '{'},  {0xDC, '\\', '|'}, {0xDD, ']', '}'},
                 {0xDE, '^', '~'}, {'1', '1', '!'},  {'2', '2', '"'},   {'3', '3', '#'},   {'4', '4', '$'},
                 {'5', '5', '%'},  {'6', '6', '&'},  {'7', '7', '\''},  {'8', '8', '('},   {'9', '9', ')'}};
    for (const auto& k : kKeys)
        if (k.vk == vk) return shift ? k.shifted : k.plain;
    return 0;
}

struct layout_key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// The key event of a row's combination typed on a US layout (us) or a
// Japanese one: the key of the character, with the Shift state the layout
// needs for it.
inline layout_key key_typed_for(const shortcut_list_row& r, bool us) {
    Qt::KeyboardModifiers m;
    if (r.ctrl) m |= Qt::ControlModifier;
    if (r.alt) m |= Qt::AltModifier;
    const char c = japanese_layout_character(r.key, r.shift != 0);
    if (!c) {
        if (r.shift) m |= Qt::ShiftModifier;
        return {qt_key_of_vk(r.key), m};
    }
    const bool shift = us ? std::string_view("~!@#$%^&*()_+{}|:\"<>?").find(c) != std::string_view::npos : r.shift != 0;
    if (shift) m |= Qt::ShiftModifier;
    return {Qt::Key(c), m};
}

// Each row of the list typed on a US and on a Japanese layout: the key
// press that layout gives, handed with its row and layout to check.
template <class Check>
void for_each_layout_key_press(const std::vector<shortcut_list_row>& rows, Check check) {
    for (const shortcut_list_row& r : rows)
        for (bool us : {true, false}) {
            const layout_key k = key_typed_for(r, us);
            QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
            check(r, us, press);
        }
}
