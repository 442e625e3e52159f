#include "main/editengine/kept_text.h"

#include "main/editengine/edit_context.h"

namespace {

constexpr std::string_view kEditMark = " edit-flg=\"1\"";

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Drops the trailing zeros of the decimal just written at the end of out
// (the number in front of a "pt\"" that follows), and its point when
// nothing is left behind it.
void drop_trailing_zeros(std::string& out) {
    std::size_t digits = out.size();
    while (digits > 0 && (is_digit(out[digits - 1]) || out[digits - 1] == '.'))
        --digits;
    if (out.find('.', digits) == std::string::npos) return;
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.') out.pop_back();
}

}  // namespace

std::string KeptWorksheetText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') continue;
        if (c == ' ' && (text.compare(i, 3, " />") == 0 || text.compare(i, 2, " >") == 0)) continue;
        if (c == ' ' && text.compare(i, kEditMark.size(), kEditMark) == 0) {
            i += kEditMark.size() - 1;
            continue;
        }
        if (c == '<' && text.compare(i, kMarkCaret.size(), kMarkCaret) == 0) {
            i += kMarkCaret.size() - 1;
            continue;
        }
        if (c == '<' && text.compare(i, 8, "<caret/>") == 0) {
            i += 7;
            continue;
        }
        if (c == 'p' && text.compare(i, 3, "pt\"") == 0) drop_trailing_zeros(out);
        out += c;
    }
    return out;
}

bool KeptTextsAlike(std::string_view a, std::string_view b) {
    return a == b || KeptWorksheetText(a) == KeptWorksheetText(b);
}
