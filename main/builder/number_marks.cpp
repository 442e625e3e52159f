/*
 * Builds problem number marks as frame-text markup from a style code, two font names and a size.
 * read_style_code picks the shape, make_fonts writes the font elements, and assemble strings them
 * together with the number text. make_mondai_number settles which number a problem shows and hands
 * it to make_problem_number_mark, which also applies the number run; make_number_mark_xml takes a
 * ready text and applies none. The result replaces whatever the caller's out string held.
 */
#include "main/builder/number_marks.h"

#include "main/editengine/number_runs.h"
#include "main/editengine/wide_text.h"
#include "main/search/records/mondai.h"

namespace {

enum shape { BRACKET, DOUBLE_BOX, ENCLOSED };

struct mark_style_code {
    // Keeps the code as it was read, even when the shape falls back to that of code 1; a negative
    // code has to stay visible here because the callers write no mark for it.
    int code = 1;
    shape form = BRACKET;
    std::u16string_view text;  // bracket marks: "1" stands for the number; enclosed: the symbol
};

mark_style_code read_style_code(std::u16string_view code_text) {
    // Codes 1 to 11; 0 and every other code are written as code 1.
    static constexpr struct {
        shape form;
        std::u16string_view text;
    } kCodes[] = {{BRACKET, u"【1】"}, {BRACKET, u"【1】"}, {BRACKET, u"［1］"}, {BRACKET, u"（1）"},
                  {BRACKET, u"〔1〕"}, {BRACKET, u"《1》"}, {BRACKET, u"(1)"},   {BRACKET, u"[1]"},
                  {ENCLOSED, u"□"},    {ENCLOSED, u"■"},    {DOUBLE_BOX, u""},   {ENCLOSED, u"○"}};
    mark_style_code s;
    s.code = leading_int(code_text);
    // Code 15 takes row 1 while s.code stays 15, so the later tests for codes 6, 7 and 9 do not
    // match it. The table needs a row for each index from 0 to 11.
    const auto& entry = s.code >= 1 && s.code <= 11 ? kCodes[s.code] : kCodes[1];
    s.form = entry.form;
    s.text = entry.text;
    return s;
}

bool brackets_in_digit_font(int code) {
    return code == 6 || code == 7;
}

// The four font elements of a mark: bracket, digit, white digit, symbol.
struct mark_fonts {
    std::u16string fb, fd, fw, fs;
};

// The two attribute orders differ in colour as well: size-first names black explicitly, name-first
// leaves the colour out unless it is white.
std::u16string sized_font(std::u16string_view size, std::u16string_view name, bool white, bool name_first) {
    std::u16string out;
    if (name_first) {
        out = u"<font name=\"";
        out += name;
        out += u"\" size=\"";
        out += size;
        out += white ? u"pt\" color=\"255,255,255\" />" : u"pt\" />";
    } else {
        out = u"<font size=\"";
        out += size;
        out += u"pt\" name=\"";
        out += name;
        out += white ? u"\" color=\"255,255,255\" />" : u"\" color=\"0,0,0\" />";
    }
    return out;
}

mark_fonts make_fonts(int code, std::u16string_view bracket_font, std::u16string_view digit_font, float size,
                      bool name_first) {
    const std::u16string s1 = fixed_wstr(size, 1);
    // The symbol around a number is 1.6 times the digit size and is written with two decimals:
    // size 10.5 gives 10.5pt digits and a 16.80pt symbol.
    const float large = size * 1.6f;
    const std::u16string s2 = fixed_wstr(large, 2);
    mark_fonts f;
    f.fb = sized_font(s1, brackets_in_digit_font(code) ? digit_font : bracket_font, false, name_first);
    f.fd = sized_font(s1, digit_font, false, name_first);
    f.fw = sized_font(s1, digit_font, true, name_first);
    f.fs = sized_font(s2, bracket_font, false, name_first);
    return f;
}

// Widens byte by byte, which is right only for ASCII; the number texts passed here hold digits, a
// hyphen and blanks.
std::u16string ascii(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// The mark for the number text n; with the run form (make_problem_number_mark)
// the double box and the enclosed shapes end with the digit font again, the
// asterisk and a blank.
std::u16string assemble(const mark_style_code& style, const mark_fonts& f, std::u16string_view n,
                        bool asterisk, bool run_form) {
    std::u16string m;
    // Has to stay equal to the length of m: append_wide cuts the buffer at count, so text added to
    // m in another way would be lost at the next call.
    int count = 0;
    switch (style.form) {
        case BRACKET:
            // Style text （1） with number 12 gives bracket font, （, digit font, 12, bracket font,
            // ）. An asterisk then follows in the font of the closing bracket.
            for (char16_t c : style.text) {
                if (c == u'1') {
                    append_wide(count, f.fd, m);
                    append_wide(count, n, m);
                } else {
                    append_wide(count, f.fb, m);
                    append_wide(count, std::u16string_view(&c, 1), m);
                }
            }
            if (asterisk) append_wide(count, u"*", m);
            break;
        case DOUBLE_BOX:
            append_wide(count, u"<kakomi frame=\"double\"><jidori width=\"1em\">", m);
            append_wide(count, f.fd, m);
            append_wide(count, n, m);
            append_wide(count, u"</jidori></kakomi>", m);
            break;
        case ENCLOSED:
            append_wide(count, f.fs, m);
            append_wide(count, style.text, m);
            append_wide(count, u"<enc>", m);
            append_wide(count, style.code == 9 ? f.fw : f.fd, m);
            append_wide(count, n, m);
            append_wide(count, u"</enc>", m);
            break;
    }
    if (style.form != BRACKET && run_form) {
        append_wide(count, f.fd, m);
        if (asterisk) append_wide(count, u"*", m);
        append_wide(count, u" ", m);
    }
    return m;
}

}  // namespace

// Whatever the buffer holds from index count on is dropped: "abcd" with count 2 and text "x"
// becomes "abx" and count 3. A buffer shorter than count is first filled up with null characters.
// The count must not be negative.
int append_wide(int& count, std::u16string_view text, std::u16string& buffer) {
    if (buffer.size() < static_cast<std::size_t>(count)) buffer.resize(static_cast<std::size_t>(count));
    buffer.replace(static_cast<std::size_t>(count), std::u16string::npos, text);
    count += static_cast<int>(text.size());
    return count;
}

std::string& make_problem_number_mark(std::string_view asterisk, std::u16string_view style_code,
                                      std::string& out, int32_t number, std::u16string_view bracket_font,
                                      std::u16string_view digit_font, float size, const run_flags& flags) {
    // Cleared before asterisk and the font names are read, so none of these views may point into
    // out.
    out.clear();
    const mark_style_code style = read_style_code(style_code);
    if (style.code >= 0) {
        const mark_fonts fonts = make_fonts(style.code, bracket_font, digit_font, size, false);
        const bool in_range = number >= 1 && number <= 999;
        std::string n = in_range ? std::to_string(number) : "-";
        // A single character is padded with blanks on both sides in the double box: 7 gives " 7 ",
        // 12 stays "12", and a number out of range gives " - ".
        if (style.form == DOUBLE_BOX) n = in_range && number <= 9 ? " " + n + " " : in_range ? n : " - ";
        out = to_utf8(assemble(style, fonts, ascii(n), !asterisk.empty(), true));
    }
    // Runs for a negative code too, with an empty mark. The asterisk is passed again because the
    // start tag of the run records it separately from the "*" in the mark.
    WrapNumberRun(flags.numbers_as_text, asterisk, out);
    return out;
}

std::string& make_mondai_number(Mondai& problem, std::string& out, int32_t running, std::string_view asterisk,
                                std::u16string_view style_code, std::u16string_view bracket_font,
                                std::u16string_view digit_font, float size, int32_t use_source_number,
                                const run_flags& flags) {
    problem.number_blank = flags.numbers_as_text == 1 ? 1 : 0;
    int32_t number = use_source_number == 1 ? problem.source_number : running;
    // 1000 lies just outside the range 1 to 999, so make_problem_number_mark shows the hyphen.
    // This comes after the choice of number and so overrides the source number as well.
    if (problem.number_blank == 1) number = 1000;
    return make_problem_number_mark(asterisk, style_code, out, number, bracket_font, digit_font, size, flags);
}

std::string& make_number_mark_xml(std::u16string_view style_code, std::u16string_view bracket_font,
                                  std::string& out, std::string_view number_text,
                                  std::u16string_view digit_font, float size) {
    out.clear();
    const mark_style_code style = read_style_code(style_code);
    if (style.code < 0) return out;
    std::u16string text = to_wide(number_text);
    // Escaping comes before the length limit, so the added characters count towards it. The limit
    // is in UTF-8 bytes: a text of three-byte characters is cut to 170 of them, 510 bytes.
    wreplace_all(text, u"<", u"&lt;");
    wreplace_all(text, u">", u"&gt;");
    // Number texts are short; an escaped text is held to 511 bytes.
    while (to_utf8(text).size() > 511)
        text.pop_back();
    const mark_fonts fonts = make_fonts(style.code, bracket_font, digit_font, size, true);
    // With no text, a box or enclosure is replaced by a blank in the bracket font; a bracket style
    // still writes its empty pair of brackets.
    if (style.form != BRACKET && text.empty())
        out = to_utf8(fonts.fb + u" ");
    else
        out = to_utf8(assemble(style, fonts, text, false, false));
    return out;
}

std::string& format_number_mark(std::u16string_view style_code, std::u16string_view bracket_font,
                                std::string& out, std::string_view number_text,
                                std::u16string_view digit_font, float size) {
    // make_number_mark_xml clears out before it reads the number text, so a text that views out
    // itself would be lost without this copy.
    const std::string copy(number_text);
    return make_number_mark_xml(style_code, bracket_font, out, copy, digit_font, size);
}
