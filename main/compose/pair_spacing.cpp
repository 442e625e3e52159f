#include "main/compose/pair_spacing.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace {

// Codes of one class, category and flag value.
struct class_group {
    int16_t char_class, category;
    uint16_t flags;
    std::initializer_list<uint32_t> codes;
};

// The publisher's symbol-font positions (U+4501 to U+46D7 and the other
// CJK-range codes) are classified as the marks they show.
const class_group kClassGroups[] = {
    {1, 1, 0x0D00, {0x2018, 0x201C, 0x21E6, 0x21E9, 0x2486, 0x3008, 0x300C, 0x300E, 0x3010,
                    0x3014, 0x3016, 0x301D, 0x4514, 0x4518, 0x451A, 0x451C, 0x451E, 0x4520,
                    0x4522, 0x458C, 0x467A, 0x4686, 0x46D6, 0xFF08, 0xFF3B, 0xFF5B}},
    {2, 2, 0x0700, {0x2019, 0x201D, 0x21E7, 0x21E8, 0x2487, 0x3009, 0x300D, 0x300F, 0x3011,
                    0x3015, 0x3017, 0x301E, 0x4515, 0x4519, 0x451B, 0x451D, 0x451F, 0x4521,
                    0x4523, 0x458D, 0x467B, 0x4687, 0x46D7, 0xFF09, 0xFF3D, 0xFF5D}},
    {2, 2, 0x2700, {0xFF0E}},
    {2, 3, 0x2700, {0x3001, 0xFF0C}},
    {3, 5, 0x0400, {0xFF1E}},
    {3, 5, 0x0600, {0x0429, 0x042A, 0x0449, 0x044A, 0x044D, 0x044E, 0x2010, 0x203A, 0x2485, 0x3005,
                    0x309D, 0x309E, 0x30FB, 0x30FC, 0x30FD, 0x30FE, 0x452D, 0x452F, 0x4535, 0x4537,
                    0x4539, 0x453B, 0x45DA, 0x4681, 0x4683, 0x4685, 0x5A5E, 0x5B4A, 0x5BB2, 0x5C1F,
                    0x70EC, 0x717A, 0x7198, 0x72BA, 0x74AC, 0x74B1, 0x74B9, 0x74C0, 0x7818, 0x783C,
                    0x7CE3, 0x7CEA, 0x809F, 0x80B7, 0xFF0F, 0xFF1A, 0xFF1B}},
    {3, 5, 0x0680, {0x3035}},
    {4, 5, 0x0800, {0xFF1C}},
    {4, 5, 0x0C00, {0x2020, 0x2021, 0x2032, 0x2033, 0x2039, 0x2234, 0x2484, 0x4516, 0x4517,
                    0x452C, 0x452E, 0x4534, 0x4536, 0x4538, 0x453A, 0x4680, 0x4682, 0x4684,
                    0x6DC2, 0x7278, 0xFF03, 0xFF20, 0xFFE0, 0xFFE1, 0xFFE5}},
    {4, 5, 0x4C00, {0x3033, 0x3034}},
    {6, 5, 0x0600, {0xFF01, 0xFF1F}},
    {8, 3, 0x2700, {0x3002}},
    {9, 5, 0x8400, {0x2015}},
    {12, 4, 0x1400, {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087,
                     0x308E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5,
                     0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x4501, 0x4502, 0x450B, 0x450C, 0x450D}},
    {12, 5, 0x0400, {0x301C}},
    {12, 5, 0x8400, {0xFF5C}},
    {17, 9, 0x0400, {0xFF10, 0xFF11, 0xFF12, 0xFF13, 0xFF14, 0xFF15, 0xFF16, 0xFF17, 0xFF18, 0xFF19}},
    {19, 10, 0x0200, {')', ',', '.', ':', ';', '>', '?', ']', '}'}},
    {19, 10, 0x0800, {'(', '<', '[', '{'}},
};

// A set of classes 0 to 22 as bits.
using class_set = uint32_t;
constexpr class_set range(int a, int b) {
    class_set s = 0;
    for (int i = a; i <= b; ++i)
        s |= class_set(1) << i;
    return s;
}
constexpr class_set one(int a) {
    return range(a, a);
}

// The cells that differ from the common cell, one field change at a time.
enum field_kind { NO_BREAK, LATER_GOVERNS, SPACE, STRETCH, SHRINK };
struct pair_rule {
    field_kind field;
    int16_t a, b;  // space; or priority and limit
    class_set rows, cols;
};

constexpr class_set kNoBreakCommon = one(2) | one(3) | one(6) | one(8) | one(21);

const pair_rule kPairRules[] = {
    {NO_BREAK, 0, 0, one(1), range(1, 21)},
    {NO_BREAK, 0, 0, range(2, 3) | range(5, 8) | range(10, 18) | one(21), kNoBreakCommon},
    {NO_BREAK, 0, 0, one(4), range(1, 4) | range(6, 21)},
    {NO_BREAK, 0, 0, one(9), kNoBreakCommon | one(9)},
    {NO_BREAK, 0, 0, one(19), kNoBreakCommon | one(18)},
    {NO_BREAK, 0, 0, one(20), one(1) | one(3) | one(6) | one(8) | range(11, 13) | range(15, 20)},

    {LATER_GOVERNS, 0, 0, one(0), range(1, 22)},
    {LATER_GOVERNS, 0, 0, one(1), one(1) | one(4) | one(20)},
    {LATER_GOVERNS, 0, 0, one(2), one(1)},
    {LATER_GOVERNS, 0, 0, range(3, 7) | range(10, 21), one(1) | one(4)},

    {SPACE, 500, 0, one(2), one(1) | range(3, 6) | one(9) | range(11, 21)},
    {SPACE, 500, 0, one(3) | one(5) | one(6) | range(9, 20), one(1)},
    {SPACE, 500, 0, one(8), one(1) | range(4, 6) | one(9) | range(11, 22)},
    {SPACE, 500, 0, one(21), one(1) | range(3, 6) | range(9, 19)},
    {SPACE, 250, 0, one(3) | one(5) | one(6) | range(15, 16) | one(20), one(19)},
    {SPACE, 250, 0, range(11, 13), one(17) | one(19)},
    {SPACE, 250, 0, one(17), range(11, 13)},
    {SPACE, 250, 0, one(18), range(11, 13) | range(15, 21)},
    {SPACE, 250, 0, one(19), range(11, 13) | range(15, 16) | range(20, 21)},

    {STRETCH, 20, 2000, one(3), range(15, 16)},
    {STRETCH, 20, 2000, one(4), range(11, 13) | range(15, 16)},
    {STRETCH, 20, 2000, one(7), one(7) | range(11, 12)},
    {STRETCH, 20, 2000, one(10), range(10, 14)},
    {STRETCH, 20, 2000, range(11, 12), one(4) | one(7) | range(10, 17) | one(19)},
    {STRETCH, 20, 2000, one(13), one(4) | range(10, 17) | one(19)},
    {STRETCH, 20, 2000, range(15, 19), range(11, 13) | range(15, 16)},
    {STRETCH, 20, 0, one(14), range(13, 14)},
    {STRETCH, 7, 500, range(3, 4) | range(15, 16), one(17)},
    {STRETCH, 5, 1000, one(3) | range(15, 16), one(19)},
    {STRETCH, 6, 167, one(18), range(18, 19)},
    {STRETCH, 99, 1, one(2), one(22)},

    {SHRINK, 1, 500, one(2), one(1) | range(3, 6) | one(9) | range(11, 21)},
    {SHRINK, 1, 500, one(3) | one(5) | one(6) | range(10, 20), one(1)},
    {SHRINK, 1, 500, one(7), one(7)},
    {SHRINK, 1, 500, one(21), one(1) | range(3, 6) | range(9, 19)},
    {SHRINK, 1, 250, range(0, 6) | range(8, 19) | one(21), one(7)},
    {SHRINK, 1, 250, one(7), range(1, 6) | range(8, 14) | range(17, 20) | one(22)},
    {SHRINK, 1, 250, one(8), range(17, 18)},
    {SHRINK, 1, 0, one(2), one(10) | one(22)},
    {SHRINK, 2, 208, one(3) | one(5) | one(6) | range(11, 13) | range(15, 16), one(19)},
    {SHRINK, 2, 208, one(18), range(17, 21)},
    {SHRINK, 2, 208, one(19), one(17) | range(20, 21)},
    {SHRINK, 3, 500, one(9), one(1)},
};

struct line_tables {
    std::vector<char_class_entry> classes;  // sorted by code
    std::array<pair_entry, kPairClasses * kPairClasses> pairs{};
};

line_tables build_tables() {
    line_tables t;
    for (const auto& g : kClassGroups)
        for (uint32_t code : g.codes)
            t.classes.push_back({code, g.flags, g.char_class, g.category});
    std::sort(t.classes.begin(), t.classes.end(),
              [](const auto& x, const auto& y) { return x.code < y.code; });
    for (const pair_rule& r : kPairRules)
        for (int row = 0; row < kPairClasses; ++row) {
            if (!(r.rows & one(row))) continue;
            for (int col = 1; col <= kPairClasses; ++col) {
                if (!(r.cols & one(col))) continue;
                pair_entry& e = t.pairs[static_cast<std::size_t>(row * kPairClasses + col - 1)];
                switch (r.field) {
                    case NO_BREAK:
                        e.break_ok = 0;
                        break;
                    case LATER_GOVERNS:
                        e.governs = 3;
                        break;
                    case SPACE:
                        e.space = r.a;
                        break;
                    case STRETCH:
                        e.stretch_prio = r.a;
                        e.stretch_limit = r.b;
                        break;
                    case SHRINK:
                        e.shrink_prio = r.a;
                        e.shrink_limit = r.b;
                        break;
                }
            }
        }
    return t;
}

// Built once, on first use, and kept for the program's life.
const line_tables& tables() {
    static const line_tables t = build_tables();
    return t;
}

const pair_entry kCommonPair{};

}  // namespace

const char_class_entry* find_char_class(uint32_t code) {
    const auto& c = tables().classes;
    auto it = std::lower_bound(c.begin(), c.end(), code,
                               [](const char_class_entry& e, uint32_t v) { return e.code < v; });
    return it != c.end() && it->code == code ? &*it : nullptr;
}

int char_class_count() {
    return static_cast<int>(tables().classes.size());
}

const pair_entry& pair_spacing(int row, int col) {
    if (row < 0 || row >= kPairClasses || col < 1 || col > kPairClasses) return kCommonPair;
    return tables().pairs[static_cast<std::size_t>(row * kPairClasses + col - 1)];
}

namespace {

bool number_digit(uint32_t c) {
    return (c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19);
}

// Plus, minus (hyphen-minus, full-width hyphen-minus, the minus sign) and
// the plus-minus signs.
bool number_sign(uint32_t c) {
    return c == '+' || c == '-' || c == 0xFF0B || c == 0xFF0D || c == 0x2212 || c == 0x00B1 || c == 0x2213;
}

bool decimal_point(uint32_t c) {
    return c == '.' || c == 0xFF0E;
}

bool group_separator(uint32_t c) {
    return c == ',' || c == 0xFF0C;
}

// What a binary plus or minus follows: a digit, a Latin letter or a closing
// bracket ("3−2", "x＋1", "(a)−1"); a sign after anything else leads its
// number.
bool ends_operand(uint32_t c) {
    return number_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A) || c == ')' || c == ']' || c == '}' ||
           c == 0xFF09 || c == 0xFF3D || c == 0xFF5D;
}

}  // namespace

bool inside_number(uint32_t before, uint32_t a, uint32_t b, const std::array<uint32_t, 4>& after) {
    if (number_digit(a)) {
        if (number_digit(b)) return true;
        if (decimal_point(b)) return number_digit(after[0]);
        // "1，000": three digits and no fourth behind the comma.
        return group_separator(b) && number_digit(after[0]) && number_digit(after[1]) &&
               number_digit(after[2]) && !number_digit(after[3]);
    }
    if (!number_digit(b)) return false;
    if (number_sign(a)) return !ends_operand(before);
    if (!number_digit(before)) return false;
    if (decimal_point(a)) return true;
    return group_separator(a) && number_digit(after[0]) && number_digit(after[1]) && !number_digit(after[2]);
}

int init_line_tables(std::string& msg) {
    try {
        tables();
    } catch (const std::bad_alloc&) {
        msg = "Insufficient memory to process";
        return -1;
    }
    return 0;
}
