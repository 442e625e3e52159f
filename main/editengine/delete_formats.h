// The documents a deletion writes: the text before the range (B), pieces
// that survive, <caret /> and the text behind the range (T), in the few
// arrangements the general rule and the table rules use. The hanging
// paragraphs (negative first-line indent, margin 2 em) take the problem
// first-line indent less 2 where the rule says so.
#pragma once

#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"
#include "main/editengine/wide_text.h"

namespace delete_format {

inline std::string join(std::initializer_list<std::string_view> pieces) {
    std::size_t n = 0;
    for (std::string_view p : pieces)
        n += p.size();
    std::string out;
    out.reserve(n);
    for (std::string_view p : pieces)
        out += p;
    return out;
}

inline std::string hanging(float indent) {
    return "<p indent=\"" + fixed_str(indent, 1) + "em\" indent2=\"-1em\" margin-left=\"2em\">";
}

constexpr std::string_view kHangingFixed = "<p indent=\"-2.0em\" indent2=\"-1em\" margin-left=\"2em\">";

// F1 B<caret />T
inline std::string caret_between(std::string_view b, std::string_view t) {
    return join({b, kMarkCaret, t});
}
// F2 B kept <caret /> T
inline std::string kept_then_caret(std::string_view b, std::string_view kept, std::string_view t) {
    return join({b, kept, kMarkCaret, t});
}
// F3 B<caret /></p>T
inline std::string caret_closing(std::string_view b, std::string_view t) {
    return join({b, kMarkCaret, "</p>", t});
}
// F4 B</p><caret />T
inline std::string closed_then_caret(std::string_view b, std::string_view t) {
    return join({b, "</p>", kMarkCaret, t});
}
// F5 B<caret /><p>T
inline std::string caret_opening(std::string_view b, std::string_view t) {
    return join({b, kMarkCaret, "<p>", t});
}
// F6 B<p text-align="right"><caret /></p>T
inline std::string caret_paragraph(std::string_view b, std::string_view t) {
    return join({b, "<p text-align=\"right\">", kMarkCaret, "</p>", t});
}
// F7 B<caret /><p hanging>T
inline std::string caret_hanging(std::string_view b, float indent, std::string_view t) {
    return join({b, kMarkCaret, hanging(indent), t});
}
// F8 B<caret /><p hanging></p>T
inline std::string caret_empty_hanging(std::string_view b, float indent, std::string_view t) {
    return join({b, kMarkCaret, hanging(indent), "</p>", t});
}
// F9 B<caret /></p><p hanging></p>T
inline std::string caret_closed_empty_hanging(std::string_view b, float indent, std::string_view t) {
    return join({b, kMarkCaret, "</p>", hanging(indent), "</p>", t});
}
// F10 B</p><p hanging -2em><caret />T
inline std::string closed_hanging_caret(std::string_view b, std::string_view t) {
    return join({b, "</p>", kHangingFixed, kMarkCaret, t});
}
// F11 B<p hanging -2em><caret />T
inline std::string hanging_caret(std::string_view b, std::string_view t) {
    return join({b, kHangingFixed, kMarkCaret, t});
}

}  // namespace delete_format
