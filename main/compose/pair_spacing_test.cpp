#include "main/compose/pair_spacing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string trim(std::string s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '|'))
        s.erase(s.begin());
    while (!s.empty() && (s.back() == ' ' || s.back() == '|'))
        s.pop_back();
    return s;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string piece;
    while (std::getline(in, piece, sep))
        out.push_back(trim(piece));
    return out;
}

// "3, 5, 6, 11-13" as the classes it names.
std::vector<int> classes(const std::string& list) {
    std::vector<int> out;
    for (const std::string& part : split(list, ',')) {
        std::size_t dash = part.find('-');
        int a = std::stoi(part.substr(0, dash));
        int b = dash == std::string::npos ? a : std::stoi(part.substr(dash + 1));
        for (int i = a; i <= b; ++i)
            out.push_back(i);
    }
    return out;
}

// The table rebuilt from the difference matrix as it is printed: a value
// and the cells it applies to, "row: columns; row: columns".
TEST(PairSpacing, EveryCellFollowsTheDifferenceMatrix) {
    std::ifstream in(std::string(VARNO_SOURCE_DIR) + "/tests/fixtures/pair_spacing_matrix.txt");
    ASSERT_TRUE(in);
    pair_entry expected[kPairClasses][kPairClasses + 1];
    std::string line;
    int rules = 0;
    while (std::getline(in, line)) {
        if (line.rfind("| value", 0) == 0 || line.rfind("|---", 0) == 0) continue;
        std::size_t bar = line.find('|', 1);
        ASSERT_NE(bar, std::string::npos) << line;
        const std::string value = trim(line.substr(0, bar));
        const std::string cells = trim(line.substr(bar));
        ++rules;
        for (const std::string& cell : split(cells, ';')) {
            std::size_t colon = cell.find(':');
            ASSERT_NE(colon, std::string::npos) << cell;
            for (int row : classes(cell.substr(0, colon)))
                for (int col : classes(cell.substr(colon + 1))) {
                    ASSERT_TRUE(row >= 0 && row < kPairClasses && col >= 1 && col <= kPairClasses) << cell;
                    pair_entry& e = expected[row][col];
                    int a = 0, b = 0;
                    if (value == "break not allowed")
                        e.break_ok = 0;
                    else if (value == "later record governs")
                        e.governs = 3;
                    else if (std::sscanf(value.c_str(), "space %d", &a) == 1)
                        e.space = static_cast<int16_t>(a);
                    else if (std::sscanf(value.c_str(), "stretch %d / %d", &a, &b) == 2) {
                        e.stretch_prio = static_cast<int16_t>(a);
                        e.stretch_limit = static_cast<int16_t>(b);
                    } else if (std::sscanf(value.c_str(), "shrink %d / %d", &a, &b) == 2) {
                        e.shrink_prio = static_cast<int16_t>(a);
                        e.shrink_limit = static_cast<int16_t>(b);
                    } else
                        FAIL() << "unknown value " << value;
                }
        }
    }
    EXPECT_EQ(rules, 15);
    std::string msg;
    ASSERT_EQ(init_line_tables(msg), 0);
    for (int row = 0; row < kPairClasses; ++row)
        for (int col = 1; col <= kPairClasses; ++col) {
            const pair_entry& got = pair_spacing(row, col);
            const pair_entry& want = expected[row][col];
            SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(col));
            EXPECT_EQ(got.governs, want.governs);
            EXPECT_EQ(got.space, want.space);
            EXPECT_EQ(got.stretch_prio, want.stretch_prio);
            EXPECT_EQ(got.stretch_limit, want.stretch_limit);
            EXPECT_EQ(got.shrink_prio, want.shrink_prio);
            EXPECT_EQ(got.shrink_limit, want.shrink_limit);
            EXPECT_EQ(got.break_ok, want.break_ok);
        }
}

TEST(CharClass, TheListedCodes) {
    EXPECT_EQ(char_class_count(), 188);
    const struct {
        uint32_t code;
        int16_t cls, cat;
        uint16_t flags;
    } cases[] = {
        {0xFF08, 1, 1, 0x0D00}, {0x300D, 2, 2, 0x0700},  {0x3001, 2, 3, 0x2700},  {0x3002, 8, 3, 0x2700},
        {0x30FC, 3, 5, 0x0600}, {0x3063, 12, 4, 0x1400}, {0xFF15, 17, 9, 0x0400}, {')', 19, 10, 0x0200},
        {'(', 19, 10, 0x0800},  {0x3035, 3, 5, 0x0680},  {0x3033, 4, 5, 0x4C00},
    };
    for (const auto& c : cases) {
        const char_class_entry* e = find_char_class(c.code);
        ASSERT_NE(e, nullptr) << std::hex << c.code;
        EXPECT_EQ(e->char_class, c.cls) << std::hex << c.code;
        EXPECT_EQ(e->category, c.cat) << std::hex << c.code;
        EXPECT_EQ(e->flags, c.flags) << std::hex << c.code;
    }
    EXPECT_EQ(find_char_class(0x3042), nullptr);  // ordinary kana take the ideographic class
    EXPECT_EQ(find_char_class('A'), nullptr);
}

}  // namespace

// The pairs inside a number, where no line may break and justification
// puts no space, and pairs beside one.
TEST(PairSpacing, InsideANumber) {
    const struct {
        uint32_t before, a, b;
        std::array<uint32_t, 4> after;
        bool inside;
    } cases[] = {
        {0, '1', '2', {}, true},
        {0, 0xFF11, 0xFF12, {}, true},
        {0, 0xFF0B, '0', {}, true},                  // ＋0
        {0, 0x2212, '1', {}, true},                  // −1
        {0, 0xFF0D, 0xFF12, {}, true},               // －２
        {'0', 0xFF0E, '3', {}, true},                // 0．3
        {'3', '.', '1', {'4'}, true},                // 3.14
        {'2', 0xFF0C, '3', {'4', '5', 0}, true},     // 12，345
        {'2', ',', '3', {'4', '5', 0x3068}, true},   // 12,345と
        {'1', 0xFF0C, '2', {0xFF0C, '3'}, false},    // 1，2，3: a list
        {'1', ',', '2', {'3', '4', '5'}, false},     // 1,2345: no group of three
        {0x3068, 0xFF0E, '3', {}, false},            // a full stop before a digit
        {0, '1', 0x3068, {}, false},                 // 1と
        {0, 0x3068, '1', {}, false},                 // と1
        {0, 0xFF08, 0xFF0B, {}, false},              // （＋: no digit yet
        {0, 'x', '2', {}, false},
        // The digit before a decimal point or a group separator.
        {0, '3', '.', {'1'}, true},                    // 3.1
        {0, 0xFF10, 0xFF0E, {0xFF13}, true},           // ０．３
        {0, '2', 0xFF0C, {'3', '4', '5', 0}, true},    // 12，345
        {0, '2', ',', {'3', '4', '5', 0x3068}, true},  // 12,345と
        {0, '3', 0xFF0E, {0x3068}, false},             // 3．と: a full stop
        {0, '1', 0xFF0C, {'2', 0xFF0C, '3'}, false},   // 1，2，3: a list
        {0, '1', ',', {'2', '3', '4', '5'}, false},    // 1,2345
        // A sign leads its number unless it follows an operand.
        {0xFF08, 0xFF0B, '4', {}, true},      // （＋4
        {0x3068, 0x2212, '0', {}, true},      // と−0
        {'=', '-', '1', {}, true},            // =-1
        {'3', 0x2212, '2', {}, false},        // 3−2
        {'x', '+', '1', {}, false},           // x+1
        {0xFF58, 0xFF0B, 0xFF11, {}, false},  // ｘ＋１
        {')', '-', '1', {}, false},           // (a)-1
        {0xFF09, 0xFF0D, 0xFF12, {}, false},  // ）－２
    };
    for (const auto& c : cases)
        EXPECT_EQ(inside_number(c.before, c.a, c.b, c.after), c.inside) << std::hex << c.a << " " << c.b;
}
