/*
 * Pins down the conversions, the code page tables and the small string and pixel helpers. The
 * decoding table is compared with iconv code by code, and later tests build on it through round
 * trips and chosen edge cases. Expected Shift-JIS is given as raw bytes, so a mistake shared by
 * both directions cannot hide in a round trip. The tests share no state and can run in any order.
 */
#include "platform/text/encoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include "main/text/text_helpers.h"

namespace {

// Lists of numbers avoid the trap of string literals, where a hex escape also swallows any hex
// digits that follow it.
std::string bytes(std::initializer_list<unsigned> list) {
    std::string s;
    for (unsigned b : list)
        s.push_back(static_cast<char>(b));
    return s;
}

// Decodes a double-byte code with the C library's code page 932 converter.
bool iconv_decode(iconv_t cd, unsigned code, char16_t& out) {
    char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    unsigned char buf[8];
    char* ip = in;
    char* op = reinterpret_cast<char*>(buf);
    size_t il = 2, ol = sizeof buf;
    // A call without buffers puts the converter back into its initial state, so a code that failed
    // earlier cannot affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Besides an error, input left over or a result other than exactly one 16-bit unit counts as
    // undefined.
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0 || sizeof buf - ol != 2)
        return false;
    // The converter writes big-endian, so the unit is put together by hand and does not depend on
    // the machine's byte order.
    out = static_cast<char16_t>(buf[0] << 8 | buf[1]);
    return true;
}

TEST(Cp932Table, MatchesIconvForEveryDoubleByteCode) {
    iconv_t cd = iconv_open("UTF-16BE", "CP932");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int defined = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        // 0xA0 to 0xDF are not lead bytes, so no double-byte code begins with them.
        if (lead > 0x9F && lead < 0xE0) continue;
        for (unsigned trail = 0; trail <= 0xFF; ++trail) {
            unsigned code = lead << 8 | trail;
            char16_t u;
            // A zero trail byte is kept from iconv, because the table has its own filler for it.
            if (trail != 0 && iconv_decode(cd, code, u)) {
                ++defined;
                ASSERT_EQ(cp932_table[code], u) << std::hex << code;
            } else {
                ASSERT_EQ(cp932_table[code], trail == 0 ? 0x3013 : 0x30FB) << std::hex << code;
            }
        }
    }
    iconv_close(cd);
    // If iconv refused every code, the loop would compare nothing but fillers; this lower bound
    // shows that it really decoded.
    EXPECT_GT(defined, 7000);  // JIS X 0208, NEC row 13, the IBM extensions, the user area
}

TEST(Cp932Table, SingleBytesAndFillers) {
    EXPECT_EQ(cp932_table[0x41], u'A');
    EXPECT_EQ(cp932_table[0x5C], u'\\');
    EXPECT_EQ(cp932_table[0x7E], u'~');
    // The table gives 0x80 a value of its own, although sjis_to_ucs2_strict refuses that byte.
    EXPECT_EQ(cp932_table[0x80], 0x0080);
    EXPECT_EQ(cp932_table[0xA1], 0xFF61);
    EXPECT_EQ(cp932_table[0xDF], 0xFF9F);
    for (unsigned b : {0x00u, 0xA0u, 0xFDu, 0xFEu, 0xFFu, 0x81u, 0x9Fu, 0xE0u, 0xFCu})
        EXPECT_EQ(cp932_table[b], 0x3013) << std::hex << b;
    // A high byte that is no lead byte reads as that byte alone.
    EXPECT_EQ(cp932_table[0x4142], u'A');
    EXPECT_EQ(cp932_table[0xB1B2], 0xFF71);
    EXPECT_EQ(cp932_table[0xFD40], 0x3013);
    // NEC row 13 and the IBM extensions.
    EXPECT_EQ(cp932_table[0x8790], 0x2252);
    EXPECT_EQ(cp932_table[0xED40], 0x7E8A);
    EXPECT_EQ(cp932_table[0xFBFC], 0x9AD9);
}

TEST(Utf8ToUcs2, ConvertsAndRejects) {
    EXPECT_EQ(utf8_to_ucs2("a\xC3\xA9\xE3\x81\x82"), u"a\u00E9\u3042");
    EXPECT_EQ(utf8_to_ucs2(""), u"");
    // The explicit length carries the zero byte into the view; a plain literal would end before it
    // and test nothing.
    EXPECT_EQ(utf8_to_ucs2(std::string_view("ab\0c", 4)), u"ab");
    EXPECT_FALSE(utf8_to_ucs2("a\xF0\x9F\x98\x80"));  // beyond 16 bits
    EXPECT_FALSE(utf8_to_ucs2("a\x80z"));             // stray continuation byte
    EXPECT_FALSE(utf8_to_ucs2("\xFE"));
    EXPECT_FALSE(utf8_to_ucs2("\xFF"));
    // A sequence cut short by the end of the text is dropped.
    EXPECT_EQ(utf8_to_ucs2("ab\xE3\x81"), u"ab");
    EXPECT_EQ(utf8_to_ucs2("ab\xC3"), u"ab");
}

TEST(Ucs2ToUtf8, AlwaysValid) {
    EXPECT_EQ(ucs2_to_utf8(u"a\u00E9\u3042"), "a\xC3\xA9\xE3\x81\x82");
    EXPECT_EQ(ucs2_to_utf8(u"\U0001F600"), "\xF0\x9F\x98\x80");  // a pair is one character
    // The x must survive: a high half without its partner uses up only itself.
    EXPECT_EQ(ucs2_to_utf8(std::u16string{char16_t(0xD83D), u'x'}), "\xEF\xBF\xBDx");
    EXPECT_EQ(ucs2_to_utf8(std::u16string{u'x', char16_t(0xDE00)}), "x\xEF\xBF\xBD");
    // The two halves in the wrong order are no pair, so each gives its own U+FFFD.
    EXPECT_EQ(ucs2_to_utf8(std::u16string{char16_t(0xDE00), char16_t(0xD83D)}), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(ucs2_to_utf8(std::u16string_view(u"ab\0c", 4)), "ab");
}

TEST(Ucs2ToUtf8, RoundTripsTheBasicPlane) {
    std::u16string all;
    // Starts at 1 because a zero unit would end both conversions, and leaves out surrogates, which
    // become U+FFFD and could not come back. That leaves 63487 units.
    for (unsigned u = 1; u < 0x10000; ++u)
        if (u < 0xD800 || u > 0xDFFF) all.push_back(static_cast<char16_t>(u));
    auto back = utf8_to_ucs2(ucs2_to_utf8(all));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all);
}

TEST(SjisToUtf8, Cases) {
    EXPECT_EQ(sjis_to_utf8("\x82\xA0"), "\xE3\x81\x82");   // あ
    // 0x20 is below the lowest trail byte 0x40, so only 0x82 is replaced and the blank stays.
    EXPECT_EQ(sjis_to_utf8("\x82\x20"), "\xE3\x80\x93 ");  // broken pair: geta mark, blank
    EXPECT_EQ(sjis_to_utf8("\x5C"), "\\");
    EXPECT_EQ(sjis_to_utf8("\xA0\xFF"), "\xE3\x80\x93\xE3\x80\x93");
    EXPECT_EQ(sjis_to_utf8("\x85\x40"), "\xE3\x83\xBB");  // undefined: U+30FB
    EXPECT_EQ(sjis_to_utf8("\xB1"), "\xEF\xBD\xB1");      // half-width ア
}

TEST(Ucs2ToSjis, SpecialCasesAndReferences) {
    // The surrogate pair at the end becomes two references, 0xD83D being 55357 and 0xDE00 being
    // 56832, since ucs2_to_sjis works unit by unit.
    struct {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"\u00E9", "&#233;"},
        {u"\u7E8A", "&#32394;"},  // lowest code 0xED40: an IBM extension row
        {u"\u9AD9", bytes({0xFB, 0xFC})},
        {u"\u00A5", "\x5C"},
        {u"\u3013", bytes({0x81, 0xAC})},
        {u"\u30FB", bytes({0x81, 0x45})},
        {u"\u00A0", " "},
        {u"\u25CB", bytes({0x81, 0x9B})},
        {u"\u25EF", bytes({0x81, 0xFC})},
        {u"a\u3042", bytes({'a', 0x82, 0xA0})},
        {u"\uFF71", bytes({0xB1})},
        {u"\u2252", bytes({0x81, 0xE0})},  // also in NEC row 13 at 0x8790: the lowest code wins
        {u"\u2170", "&#8560;"},            // small roman numeral: only in the IBM rows
        {u"\U0001F600", "&#55357;&#56832;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ucs2_to_sjis(c.in), c.out) << std::hex << unsigned(c.in[0]);
}

TEST(Ucs2ToSjis, NeverExceedsCapacity) {
    // capacity counts the terminator; a character that does not fit whole ends the text.
    EXPECT_EQ(ucs2_to_sjis(u"abc", 3), "ab");
    EXPECT_EQ(ucs2_to_sjis(u"a\u3042", 3), "a");
    EXPECT_EQ(ucs2_to_sjis(u"a\u3042", 4), bytes({'a', 0x82, 0xA0}));
    // Capacity 7 leaves room for 6 bytes, and "a" with the six-byte reference needs 7. One more
    // byte of capacity lets it in whole.
    EXPECT_EQ(ucs2_to_sjis(u"a\u00E9", 7), "a");
    EXPECT_EQ(ucs2_to_sjis(u"a\u00E9", 8), "a&#233;");
    EXPECT_EQ(ucs2_to_sjis(u"abc", 1), "");
    EXPECT_EQ(ucs2_to_sjis(u"abc", 0), "");
    EXPECT_EQ(utf8_to_sjis("\xE3\x81\x82\xE3\x81\x84", 4), bytes({0x82, 0xA0}));
    // Four-byte UTF-8 gives none even though there is plenty of room.
    EXPECT_FALSE(utf8_to_sjis("\xF0\x9F\x98\x80", 260));
}

TEST(Ucs2ToSjis, RoundTripsEveryCharacterOutsideTheIbmRows) {
    // Every character whose lowest code lies outside the extension rows comes
    // back through sjis_to_utf8 unchanged.
    for (unsigned u = 0x80; u < 0x10000; ++u) {
        uint16_t code = cp932_lowest_code[u];
        // U+00A5 and U+00A0 are left out because they are written as 0x5C and 0x20, which come
        // back as a backslash and a blank.
        if (code == 0 || (code >= 0xED40 && code <= 0xFCFF) || u == 0xA5 || u == 0xA0) continue;
        std::u16string s(1, static_cast<char16_t>(u));
        auto back = utf8_to_ucs2(sjis_to_utf8(ucs2_to_sjis(s)));
        ASSERT_TRUE(back);
        ASSERT_EQ(*back, s) << std::hex << u;
    }
}

TEST(CodesToSjis, NarrowsAndSkipsOnes) {
    EXPECT_EQ(codes_to_sjis(u"\x8241\x0001\x0041"), bytes({0x82, 0x41, 0x41}));
    // The final 0x81 has no trail byte, so it returns as the two bytes of the geta mark and the
    // text grows by one byte.
    EXPECT_EQ(codes_to_sjis(sjis_to_codes("\x82\xA0z\x81")), bytes({0x82, 0xA0, 'z', 0x81, 0xAC}));
}

TEST(SjisToCodes, LeadAndTrailBytes) {
    EXPECT_EQ(sjis_to_codes("\x82\x41"), u"\x8241");
    // The line feed is no trail byte and is kept as a unit of its own after the mark.
    EXPECT_EQ(sjis_to_codes("\x82\x0A"), u"\x81AC\x000A");
    EXPECT_EQ(sjis_to_codes("\x82\x7F"), u"\x81AC\x007F");
    // 0xFE still takes a trail byte here, while 0xFF stands for itself.
    EXPECT_EQ(sjis_to_codes("a\xFE\x40\xFF"), u"a\xFE40\x00FF");
    EXPECT_EQ(sjis_to_codes("\x81"), u"\x81AC");  // lead byte at the end
    EXPECT_EQ(sjis_to_codes(std::string_view("ab\0cd", 5)), u"ab");
    EXPECT_EQ(sjis_to_codes("\xB1"), u"\x00B1");  // half-width katakana is one byte
}

TEST(Ucs2Strings, LenCpyCmp) {
    const char16_t a[] = u"abc";
    char16_t buf[8];
    EXPECT_EQ(ucs2_len(a), 3u);
    EXPECT_EQ(ucs2_len(u""), 0u);
    EXPECT_EQ(ucs2_cpy(buf, a), buf);
    EXPECT_EQ(ucs2_cmp(buf, a), 0);
    // The shorter string sorts first because its terminator 0 is compared with 'c'.
    EXPECT_EQ(ucs2_cmp(u"ab", u"abc"), -1);
    EXPECT_EQ(ucs2_cmp(u"abd", u"abc"), 1);
    // As a signed 16-bit number 0xFF00 would be negative and sort before 'a'.
    EXPECT_EQ(ucs2_cmp(u"\xFF00", u"a"), 1);  // unsigned comparison
}

TEST(AppendStr, Capacity) {
    std::string buf = "123456";
    // Filling the buffer to exactly 10 bytes is allowed; the 11 bytes tried below are refused.
    EXPECT_EQ(append_str(buf, 10, "abcd"), 10);
    EXPECT_EQ(buf, "123456abcd");
    buf = "123456";
    EXPECT_EQ(append_str(buf, 10, "abcde"), -1);
    EXPECT_EQ(buf, "123456");
}

TEST(Pixels, Conversions) {
    EXPECT_EQ(pt100_to_pixel(1050, 1.0f), 14);
    EXPECT_EQ(pixel_to_pt100(14, 1.0f), 1050);
    EXPECT_EQ(pt100_to_pixel(1050, 2.0f), 28);
    // -1049 * 4 / 300 is about -13.99; rounding to nearest or downward would give -14.
    EXPECT_EQ(pt100_to_pixel(-1049, 1.0f), -13);  // toward zero
    EXPECT_FLOAT_EQ(pt100_to_pixel_f(1050.0f, 1.5f), 21.0f);
    EXPECT_FLOAT_EQ(pixel_to_pt100_f(21.0f, 1.5f), 1050.0f);
}

}  // namespace

TEST(SjisStrict, RefusesWhatCodePage932DoesNotDefine) {
    using namespace std::string_view_literals;
    // The literal is split after \xA0 because the letter a is a hex digit and would be read into
    // the escape.
    EXPECT_EQ(sjis_to_ucs2_strict("\x82\xA0" "a\xB1"sv), std::optional<std::u16string>(u"あaｱ"));
    // These are the codes that define the two filler characters themselves, so they must be
    // accepted.
    EXPECT_EQ(sjis_to_ucs2_strict("\x81\x45\x81\xAC"sv), std::optional<std::u16string>(u"・〓"));
    // In order: a lead byte at the end, a trail byte out of range, three single bytes without a
    // character, and an undefined double-byte code.
    for (std::string_view bad : {"\x82"sv, "\x82\x20"sv, "\x80"sv, "\xA0"sv, "\xFD"sv, "\x85\x40"sv})
        EXPECT_FALSE(sjis_to_ucs2_strict(bad).has_value()) << int(uint8_t(bad[0]));
}
