#include "main/document/records/scrambler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "tests/support/fixtures.h"

namespace {

namespace fs = std::filesystem;

using folder = test_folder;

std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ScrambleTable, IsAPermutationOfThePrintableCodes) {
    std::set<int32_t> codes(std::begin(scramble_table), std::end(scramble_table));
    EXPECT_EQ(codes.size(), 94u);
    EXPECT_EQ(*codes.begin(), 32);
    EXPECT_EQ(*codes.rbegin(), 125);
    for (int x = 32; x <= 125; ++x) {
        std::size_t a = 17, b = 17;
        EXPECT_EQ(unscramble_char(scramble_char(x, a), b), x);
        EXPECT_EQ(a, 18u);
    }
}

TEST(ScrambledText, RoundTripAndSizes) {
    folder f("scrambler");
    const fs::path p = f.root / "t.vnsty";
    const std::string text = "paper-size:A4;\r\nmaintitle-text:小テスト~第1回;\t";
    ASSERT_EQ(write_scrambled_text(text, p), 0);
    std::string back;
    ASSERT_EQ(read_scrambled_text(p, back), 0);
    EXPECT_EQ(back, text);
    // One byte per printable character, four per CR, LF, TAB, "~" and
    // Japanese character; every byte lies in 1 to 95.
    std::string raw = bytes_of(p);
    EXPECT_EQ(raw.size(), 14u + 2 * 4u + 15u + 4 * 4u + 4u + (4u + 1u + 4u) + 1u + 4u);
    for (char c : raw) {
        EXPECT_GE(static_cast<unsigned char>(c), 1);
        EXPECT_LE(static_cast<unsigned char>(c), 95);
    }
    // The same character at two places gives two different bytes.
    ASSERT_EQ(write_scrambled_text("aa", p), 0);
    raw = bytes_of(p);
    EXPECT_NE(raw[0], raw[1]);
    EXPECT_FALSE(fs::exists(p.string() + ".tmp"));
}

TEST(ScrambledText, ReaderRefusals) {
    folder f("scrambler_bad");
    std::string text = "kept";
    EXPECT_EQ(read_scrambled_text(f.root / "missing", text), -1);
    ASSERT_EQ(write_scrambled_text("", f.root / "empty"), 0);
    EXPECT_EQ(fs::file_size(f.root / "empty"), 0u);
    EXPECT_EQ(read_scrambled_text(f.root / "empty", text), -1);
    std::ofstream(f.root / "zero", std::ios::binary) << std::string("a\0b", 3);
    EXPECT_EQ(read_scrambled_text(f.root / "zero", text), -1);
    EXPECT_EQ(text, "kept");
    // An escape cut short ends the text; bytes outside the written range
    // still read as some character.
    std::ofstream(f.root / "cut", std::ios::binary) << std::string("\x10\x5F\x01", 3);
    EXPECT_EQ(read_scrambled_text(f.root / "cut", text), 0);
    EXPECT_EQ(text.size(), 1u);
    std::ofstream(f.root / "wild", std::ios::binary) << std::string("\xF0\xFF\x80", 3);
    EXPECT_EQ(read_scrambled_text(f.root / "wild", text), 0);
    EXPECT_EQ(write_scrambled_text("x", f.root / "no" / "such" / "dir"), -1);
    EXPECT_EQ(write_scrambled_text("\xF0\x9F\x98\x80", f.root / "ucs4"), -1);
}

}  // namespace
