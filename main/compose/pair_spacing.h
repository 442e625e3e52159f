// The typesetting tables of line composition, in the manner of JIS X 4051:
// the class of every character that the rules treat specially, and the
// spacing, stretching, shrinking and breaking between two neighbouring
// records by their classes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// A character the class table lists: its flag bits, class 1 to 22 and
// category (1 opening bracket, 2 closing bracket, 3 comma-like punctuation,
// 4 small kana, 5 other punctuation and symbols, 9 digit, 10 other).
struct char_class_entry {
    uint32_t code = 0;
    uint16_t flags = 0;
    int16_t char_class = 0;
    int16_t category = 0;
};

// Flag bits of the class table.
constexpr uint16_t kNoBreakBefore = 0x0200;
constexpr uint16_t kNoBreakAfter = 0x0800;

// The class that Japanese-font characters the table does not list (ordinary
// kana and kanji) take: the pair table's ideographic text, which takes a
// quarter em beside digits and Latin text, stretches between its characters
// and may break anywhere between them.
constexpr int16_t kIdeographicClass = 11;
constexpr int16_t kIdeographicCategory = 10;

// The entry of a listed code, or null.
const char_class_entry* find_char_class(uint32_t code);
// The number of listed codes (188).
int char_class_count();

// One cell of the pair table: which record's size governs (1 the earlier, 3
// the later), the space in thousandths of that size, the stretch priority and
// limit, the shrink priority and limit (limits in thousandths of the size),
// and whether a line may break between the two (1 yes).
struct pair_entry {
    int16_t governs = 1;
    int16_t space = 0;
    int16_t stretch_prio = 99;
    int16_t stretch_limit = 0;
    int16_t shrink_prio = 99;
    int16_t shrink_limit = 0;
    int16_t break_ok = 1;
};

constexpr int kPairClasses = 22;

// The cell for an earlier record of class row (0 to 21; 0 is the line-start
// record) and a later record of class col (1 to 22). Classes outside the
// table give the common cell.
const pair_entry& pair_spacing(int row, int col);

// JIS X 4051 sets a number as one unit: no line breaks inside it and no
// space of justification goes into it. Whether the neighbouring characters
// a and b both belong to one number. A number is its leading sign (a plus or
// minus that follows no digit, Latin letter or closing bracket), its digits
// (half or full width), its decimal point between digits and the separators
// of its digit groups (a comma between a digit and exactly three digits).
// `before` is the character in front of a, `after` the characters behind b;
// 0 stands for a record that is no character.
bool inside_number(uint32_t before, uint32_t a, uint32_t b, const std::array<uint32_t, 4>& after);

// Builds both tables on the first call in the program's life; later calls
// return at once. Returns 0, or -1 with "Insufficient memory to process".
int init_line_tables(std::string& msg);
