/*
 * Fixes how edit texts turn into numbers at two levels. The plain readers take the leading number
 * and read anything else as zero, while the parsers and the exchange refuse a text that is not
 * wholly a number. An exchange also keeps the first failure as a field number and a message.
 */
#include "editors/plexa/data_exchange.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(DataExchange, PlainReadsTakeWhatTheyCanAndReadTheRestAsZero) {
    struct row {
        const char* text;
        int i;
        double d;
    } rows[] = {
        {"12", 12, 12},        {"  -7x", -7, -7},      {"abc", 0, 0},   {"", 0, 0},
        {"1.5", 1, 1.5},       {"+3", 3, 3},           {"- 3", 0, 0},   {"99999999999", 2147483647, 99999999999.0},
        {"-99999999999", -2147483647 - 1, -99999999999.0}, {".25mm", 0, 0.25}, {"1e3", 1, 1000},
    };
    // An int out of range is held at the nearest limit, while the double keeps the value. "1e3"
    // reads as 1 for the int, which stops at the letter, and as 1000 for the double.
    for (const row& r : rows) {
        EXPECT_EQ(zv_atoi(r.text), r.i) << r.text;
        EXPECT_DOUBLE_EQ(zv_atof(r.text), r.d) << r.text;
    }
}

TEST(DataExchange, AFieldReadAsANumberMustHoldOneWhateverTheLocale) {
    // A decimal comma locale must not change what "1.5" means.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string the query returned.
    std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    struct row {
        const char* text;
        bool is_int, is_real;
        double value;
    } rows[] = {
        {"42", true, true, 42},   {" 42 \t", true, true, 42}, {"-5", true, true, -5}, {"", false, false, 0},
        {"1.5", false, true, 1.5}, {"4a", false, false, 0},   {"-", false, false, 0}, {"2147483648", false, true, 2147483648.0},
        {"1,5", false, false, 0},
    };
    for (const row& r : rows) {
        int i = -1;
        double d = -1;
        EXPECT_EQ(zv_parse_int(r.text, i), r.is_int) << r.text;
        if (r.is_int) {
            // "2147483648" is one past the largest int, so only the real parse accepts it.
            EXPECT_EQ(i, int(r.value));
        }
        EXPECT_EQ(zv_parse_double(r.text, d), r.is_real) << r.text;
        if (r.is_real) {
            EXPECT_DOUBLE_EQ(d, r.value);
        }
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(DataExchange, ReadingStopsAtTheFirstBadFieldWithItsMessage) {
    zv_data_exchange ddx;
    int a = 0, b = 0, c = 0;
    double x = 0;
    EXPECT_TRUE(ddx.Int(1, "3", a));
    EXPECT_FALSE(ddx.Int(2, "x", b));
    // "9" is a good integer, but field 2 has already failed, so it is refused and c stays 0.
    EXPECT_FALSE(ddx.Int(3, "9", c));
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(ddx.field, 2);
    EXPECT_EQ(ddx.message, "整数を入力してください。");

    zv_data_exchange real;
    EXPECT_FALSE(real.Double(7, "1.2.3", x));
    EXPECT_EQ(real.message, "数字を入力してください。");

    zv_data_exchange range;
    EXPECT_TRUE(range.IntRange(1, 5, 1, 10));
    EXPECT_FALSE(range.DoubleRange(2, 0.05, 0.1, 100));
    EXPECT_EQ(range.message, "0.1 から 100 までの数字を入力してください。");
    EXPECT_EQ(zv_range_message(1, 1000), "1 から 1000 までの数字を入力してください。");
}
