/*
 * Pins down the length, number, paper and float conversions with tables of texts and exact
 * results, weighted towards the borders: the last value that fits in 32 bits, cut fractions, empty
 * texts and malformed ones. The short-decimal route of text_to_float is compared with from_chars
 * bit by bit over fixed and generated texts. One test changes the process-wide numeric locale and
 * puts it back before it ends, since the setting would outlive the test.
 */
#include "main/text/units.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <string>

#include "main/compose/char_array.h"

namespace {

struct LengthCase {
    const char* text;
    int32_t font_size;
    const char* default_unit;
    int32_t expected;
};

TEST(ParseLength, UnitsAndForms) {
    // Fractions are cut twice, to thousandths and then to hundredths: 1.23456pt is 1234 and then
    // 123. Em counts as points at font size 0, so 2em is 200, but it is 2100 at 1050.
    const LengthCase cases[] = {
        {"10.5pt", 0, "pt", 1050},   {"10.5pc", 0, "pt", 12600}, {"10.5in", 0, "pt", 75600},
        {"10.5px", 0, "pt", 787},    {"7.5mm", 0, "pt", 2125},   {"1mm", 0, "pt", 283},
        {"1cm", 0, "pt", 2834},      {"1q", 0, "pt", 70},        {"-7.5mm", 0, "pt", -2125},
        {"12", 0, "pt", 1200},       {"12", 0, "mm", 3400},      {"10PT", 0, "pt", 1000},
        {"1.23456pt", 0, "pt", 123}, {".5pt", 0, "pt", 50},      {"pt", 0, "pt", 0},
        {"2em", 0, "pt", 200},       {"2em", 1050, "pt", 2100},  {"1en", 1050, "pt", 525},
        {"2zw", 1050, "pt", 2100},   {"1hw", 1050, "pt", 525},   {"", 0, "pt", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_length(c.text, c.font_size, c.default_unit), c.expected) << c.text;
}

TEST(ParseLength, MalformedTextsFail) {
    for (const char* text : {"1.2.3pt", "10 pt", "3ex", "--1pt", "1e3pt", "12", "abc"}) {
        // "12" is a good number, so it gets an unknown default unit to make it fail. The others
        // break in the text: "10 pt" has the unit " pt" with its blank, "1e3pt" the unit "e3pt",
        // and "--1pt" keeps a minus after one is removed.
        const char* unit = std::string_view(text) == "12" ? "furlong" : "pt";
        EXPECT_EQ(parse_length(text, 0, unit), -1) << text;
    }
}

TEST(ParseLength, ValuesOutside32BitsFail) {
    // Long numbers overflow 32-bit intermediates; they must fail, not wrap.
    EXPECT_EQ(parse_length("99999999pt", 0, "pt"), -1);
    EXPECT_EQ(parse_length("-99999999pt", 0, "pt"), -1);
    // Fails while the digits are read, before a unit is applied; the shorter values that fail here
    // do so at the final range test.
    EXPECT_EQ(parse_length("99999999999999999999999999pt", 0, "pt"), -1);
    // 2147483647 is the largest int32; one hundredth more must fail.
    EXPECT_EQ(parse_length("21474836.47pt", 0, "pt"), 2147483647);
    EXPECT_EQ(parse_length("21474836.48pt", 0, "pt"), -1);
    EXPECT_EQ(parse_length("1000000em", 2000000000, "pt"), -1);
    // Overflow depends on the value and not on the number of digits.
    EXPECT_EQ(parse_length("0000000000000000000000000001pt", 0, "pt"), 100);
}

TEST(ParseNumber, Thousandths) {
    int64_t v = -7;
    EXPECT_EQ(parse_number(v, "10.5"), 0);
    EXPECT_EQ(v, 10500);
    EXPECT_EQ(parse_number(v, "1.23456"), 0);
    EXPECT_EQ(v, 1234);
    // No digits at all is a valid 0, which lets a bare unit such as "pt" be a length.
    EXPECT_EQ(parse_number(v, ""), 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(parse_number(v, "1.2.3"), -1);
    EXPECT_EQ(parse_number(v, "-1"), -1);
}

TEST(ParseUnit, Codes) {
    EXPECT_EQ(parse_unit("px"), UNIT_PX);
    EXPECT_EQ(parse_unit("Q"), UNIT_Q);
    EXPECT_EQ(parse_unit("ZW"), UNIT_EM);
    EXPECT_EQ(parse_unit("hw"), UNIT_EN);
    EXPECT_EQ(parse_unit("ex"), -1);
    EXPECT_EQ(parse_unit(""), -1);
}

TEST(PageSize, StyleNames) {
    struct {
        const char* name;
        int orientation;
        int32_t w, h;
    } cases[] = {
        {"A4", 1, 59541, 84207},     {"A4", 2, 84207, 59541},      {"A3", 1, 84207, 119081},
        {"B6", 2, 51602, 36291},     {"800*600", 1, 60015, 45011}, {"800*600", 2, 45011, 60015},
        {"Letter", 1, 59500, 84200}, {"800*", 1, 60015, 0},        {"*600", 1, 0, 0},
        {"a4", 1, 59500, 84200},
    };
    for (const auto& c : cases) {
        // Starts at 1 x 1 so that the zeros expected for "800*" and "*600" show that the size is
        // reset and not left over.
        page_size s{1, 1};
        EXPECT_EQ(get_page_size(s, c.name, c.orientation), 0);
        EXPECT_EQ(s.width, c.w) << c.name;
        EXPECT_EQ(s.height, c.h) << c.name;
    }
}

TEST(PageSize, PaperNamesDefaultToA4) {
    page_size s;
    get_paper_size(s, "Letter", 1);
    EXPECT_EQ(s.width, 59541);
    EXPECT_EQ(s.height, 84207);
    get_paper_size(s, "B5", 2);
    EXPECT_EQ(s.width, 72866);
    EXPECT_EQ(s.height, 51602);
}

TEST(Floats, TextToFloat) {
    float v = 42;
    EXPECT_EQ(text_to_float(v, ""), 0);
    EXPECT_EQ(text_to_float(v, "1e3"), 0);
    EXPECT_EQ(text_to_float(v, "1,5"), 0);
    EXPECT_EQ(v, 42);
    EXPECT_EQ(text_to_float(v, "-10.25"), 1);
    EXPECT_FLOAT_EQ(v, -10.25f);
    EXPECT_EQ(text_to_float(v, "1-2"), 1);  // the leading number counts, as strtod reads it
    EXPECT_FLOAT_EQ(v, 1.0f);
}

// Every text of digits, points and minus signs reads as from_chars reads it
// into a double, then as a float: the short decimals the command texts and
// files write, and the other forms (no digit before or after the point,
// many digits, several points or signs).
TEST(Floats, TextToFloatReadsAsFromCharsDoes) {
    auto reference = [](std::string_view text) {
        double d = 0;
        std::from_chars(text.data(), text.data() + text.size(), d);
        return static_cast<float>(d);
    };
    // Fifteen digits are the limit of the short route: "123456789012345" and "99999999999999.9"
    // take it, "1234567890123456" does not. The last text has an "e" and must be refused.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "00",
                                      "-0.000",
                                      "1",
                                      "7.5",
                                      "10.25",
                                      "-10.25",
                                      "0.1",
                                      "0.3",
                                      "1.0001",
                                      ".5",
                                      "-.5",
                                      "5.",
                                      "-",
                                      ".",
                                      "-.",
                                      "1.2.3",
                                      "--1",
                                      "1-2",
                                      "12-.3",
                                      "123456789012345",
                                      "1234567890123456",
                                      "0.000000000000001",
                                      "0.0000000000000001",
                                      "99999999999999.9",
                                      "3.4028235e38"};
    // A fixed seed gives the same texts in each run, so a failure can be repeated.
    uint64_t s = 2024;
    auto next = [&](uint64_t n) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // The high bits are used because the low bits of such a generator repeat after short
        // periods.
        return (s >> 33) % n;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string t = next(3) == 0 ? "-" : "";
        for (uint64_t k = 1 + next(9); k-- > 0;)
            t += char('0' + next(10));
        if (next(4) != 0) {
            t += '.';
            // Up to 9 digits before the point and 8 after it make 17 at most, so both routes get
            // texts; none after it gives the form "5.".
            for (uint64_t k = next(9); k-- > 0;)
                t += char('0' + next(10));
        }
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        float v = 42;
        const bool plain = t.find_first_not_of("0123456789.-") == std::string::npos;
        ASSERT_EQ(text_to_float(v, t), plain ? 1 : 0) << t;
        if (!plain) continue;
        const float want = reference(t);
        // Compares bits because -0 and 0 are equal as floats, and the sign of "-0.000" has to
        // survive.
        EXPECT_EQ(std::bit_cast<uint32_t>(v), std::bit_cast<uint32_t>(want)) << t;
    }
}

TEST(Floats, FloatToStr) {
    EXPECT_EQ(float_to_str(10.5f), "10.5");
    EXPECT_EQ(float_to_str(12.0f), "12");
    EXPECT_EQ(float_to_str(0.125f), "0.125");
    EXPECT_EQ(float_to_str(3.0f), "3");
    EXPECT_EQ(float_to_str(0.5f), "0.5");
    EXPECT_EQ(float_to_str(-2.25f), "-2.25");
    EXPECT_EQ(float_to_str(0.00004f), "0");
}

TEST(Split, FloatsAndInts) {
    std::vector<float> f;
    EXPECT_EQ(split_floats(f, "1.5,2,,3", 10, ','), -1);
    EXPECT_EQ(split_floats(f, "1.5,2,3", 10, ','), 3);
    EXPECT_EQ(f, (std::vector<float>{1.5f, 2.0f, 3.0f}));
    EXPECT_EQ(split_floats(f, "1.5,2,3", 2, ','), -1);
    EXPECT_EQ(split_floats(f, "", 2, ','), -1);

    std::vector<int32_t> i;
    // The same text that fails for floats gives 4 integers: 1.5 stops at its point and the empty
    // piece is 0.
    EXPECT_EQ(split_ints(i, "1.5,2,,3", 10, ','), 4);
    EXPECT_EQ(i, (std::vector<int32_t>{1, 2, 0, 3}));
    EXPECT_EQ(split_ints(i, "5_-3_x", 3, '_'), 3);
    EXPECT_EQ(i, (std::vector<int32_t>{5, -3, 0}));
    EXPECT_EQ(split_ints(i, "1_2_3_4", 3, '_'), -1);
}

// The program runs in the teacher's locale, where the decimal separator may
// be a comma; numbers in documents and styles always use a point.
TEST(CLocaleReaders, IgnoreTheProgramsDecimalComma) {
    // Copied into a string, since later setlocale calls may overwrite the text the pointer refers
    // to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool comma = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8",
                             "es_ES.UTF-8", "it_IT.UTF-8", "nl_NL.UTF-8", "pt_BR.UTF-8", "de_DE", "fr_FR"}) {
        if (std::setlocale(LC_NUMERIC, name) && std::string(std::localeconv()->decimal_point) == ",") {
            comma = true;
            break;
        }
    }
    if (!comma) {
        // A locale without a comma may have been set during the search, so the old one returns
        // before the skip leaves the test.
        std::setlocale(LC_NUMERIC, saved.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    float f = 0;
    // A reader that followed this locale would stop at the point and give 10.
    EXPECT_EQ(c_strtod("10.5"), 10.5);
    EXPECT_EQ(c_strtod(" -0.25mm"), -0.25);
    EXPECT_EQ(c_atoi(" -12.5"), -12);
    EXPECT_EQ(parse_em_value("1.5em", "em"), 1.5f);
    EXPECT_EQ(parse_em_value("2.25pt", "pt"), 2.25f);
    EXPECT_EQ(text_to_float(f, "0.75"), 1);
    EXPECT_EQ(f, 0.75f);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
