#include "main/editengine/markup_tags.h"

#include <algorithm>
#include <cstdint>

const std::array<std::u16string_view, 97> g_MarkupTagNames = {
    u"?xml", u"align-center", u"align-left", u"align-right", u"body", u"bold-e", u"bold-s", u"book", u"br",
    u"caret", u"cbreak", u"chapter", u"colspec", u"conclusion", u"cpos", u"csize", u"del-e", u"del-s",
    u"diag-a", u"diag-c", u"diag-d", u"dobj", u"drill-item", u"dspc", u"enc", u"entry", u"fctext", u"figure",
    u"float-box", u"float-win", u"font", u"frame", u"fscale", u"ins", u"ins-f-k", u"ins-k", u"italic-e",
    u"italic-s", u"jidori", u"kakomi", u"keys", u"major", u"mclass", u"minor", u"mlevel", u"mlevel-supp",
    u"mlg", u"mname", u"mnumber", u"mobj", u"mondai", u"mpage", u"mset", u"msource", u"mviewpoint",
    u"number-e", u"number-s", u"osb", u"ost", u"overstrike", u"p", u"para", u"pbreak", u"pend", u"pgbreak",
    u"problem", u"process", u"ptbreak", u"rb", u"rep-e", u"rep-e-k", u"rep-s", u"rep-s-k", u"rindent", u"row",
    u"rt", u"ruby", u"section", u"source-e", u"source-s", u"span", u"subitem", u"subitems", u"subscript-e",
    u"subscript-s", u"subsection", u"superscript-e", u"superscript-s", u"tab", u"table", u"taginfo", u"tbody",
    u"tfoot", u"tgroup", u"thead", u"ul-e", u"ul-s",
};

namespace {

template <class Char>
bool is_blank(Char c) {
    return c == Char(' ') || c == Char('\t') || c == Char('\r') || c == Char('\n') || c == Char('\v') ||
           c == Char('\f');
}

template <class Char>
int is_markup_tag(std::basic_string_view<Char> text) {
    if (text.empty() || text.front() != Char('<')) return 0;
    text.remove_prefix(1);
    if (!text.empty() && text.front() == Char('/')) text.remove_prefix(1);
    if (text.size() > 1 && text.find(Char('>'), 1) != text.npos) text.remove_suffix(1);
    // An empty element written without a blank before its "/>".
    if (text.size() > 1 && text.back() == Char('/')) text.remove_suffix(1);
    if (text.size() > 1 && text.find(Char(' '), 1) != text.npos) {
        while (!text.empty() && is_blank(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && is_blank(text.back()))
            text.remove_suffix(1);
    }
    // The table is sorted, so a binary search gives what a scan that stops at
    // the first greater name gives; its names are ASCII, so a UTF-8 name
    // compares unit for unit.
    auto less = [](auto a, auto b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](auto x, auto y) {
            return static_cast<uint32_t>(x) < static_cast<uint32_t>(y);
        });
    };
    auto it = std::lower_bound(g_MarkupTagNames.begin(), g_MarkupTagNames.end(), text,
                               [&](std::u16string_view name, std::basic_string_view<Char> t) { return less(name, t); });
    return it != g_MarkupTagNames.end() && !less(text, *it) ? 1 : 0;
}

// Escapes into out the "<" that start in [begin, stop) of the text (the
// lookahead reads on beyond stop); the text itself is not changed. out, the
// whole text with those escapes, is written only when something was
// escaped. Each "<" is judged by the text from it to the next "<" alone, so
// a range gives for its "<" what the whole scan gives for them.
template <class Char>
int escape_unknown_tags(std::basic_string_view<Char> text, std::basic_string<Char>& out_text, std::size_t begin = 0,
                        std::size_t stop = std::basic_string_view<Char>::npos) {
    using string = std::basic_string<Char>;
    using view = std::basic_string_view<Char>;
    constexpr std::size_t npos = string::npos;
    auto lit = [](const char* ascii) {
        string out;
        for (; *ascii; ++ascii)
            out += static_cast<Char>(*ascii);
        return out;
    };
    static const string kLt = lit("&lt;"), kGt = lit("&gt;"), kBlank = lit(" ");
    string out;
    int escapes = 0;
    std::size_t copied = 0;  // text before this is in out (when escapes > 0)
    // The next ">" and blank at or after the scan position, found once and
    // reused while the scan stays before them, so that runs of stray "<"
    // before a far ">" cost no rescans.
    std::size_t gt = 0, blank = 0;
    bool gt_known = false, blank_known = false;
    auto next_of = [&](Char c, std::size_t from, std::size_t& cached, bool& known) {
        if (!known || (cached != npos && cached < from)) {
            cached = text.find(c, from);
            known = true;
        }
        return cached;
    };
    auto emit = [&](std::size_t upto, view replacement) {
        if (escapes == 0) out.reserve(text.size() + 64);
        out.append(text.substr(copied, upto - copied));
        out.append(replacement);
        ++escapes;
    };
    std::size_t p = text.find(Char('<'), begin);
    while (p != npos && p < stop) {
        const std::size_t n = text.find(Char('<'), p + 1);
        if (n == npos) break;
        const std::size_t g = next_of(Char('>'), p, gt, gt_known);
        if (g != npos && g < n) {
            const std::size_t b = next_of(Char(' '), p + 1, blank, blank_known);
            const std::size_t end = b != npos && b < g ? b : g;
            const view name(text.data() + p, end - p);
            if (is_markup_tag(name)) {
                p = n;
                continue;
            }
            string replacement = kLt;
            replacement.append(name.substr(1));
            replacement.append(end == g ? kGt : kBlank);
            emit(p, replacement);
            copied = end + 1;
            p = text.find(Char('<'), end + 1);
        } else {
            emit(p, kLt);
            copied = p + 1;
            p = n;
        }
    }
    if (escapes > 0) {
        out.append(text.substr(copied));
        out_text = std::move(out);
    }
    return escapes;
}

}  // namespace

int IsMarkupTag(std::u16string_view text) {
    return is_markup_tag(text);
}

int IsMarkupTag(std::string_view text) {
    return is_markup_tag(text);
}

int EscapeUnknownTags(std::u16string& text) {
    std::u16string out;
    const int n = escape_unknown_tags(std::u16string_view(text), out);
    if (n > 0) text = std::move(out);
    return n;
}

int EscapeUnknownTags(std::string& text) {
    std::string out;
    const int n = escape_unknown_tags(std::string_view(text), out);
    if (n > 0) text = std::move(out);
    return n;
}

int EscapeUnknownTags(std::string_view text, std::string& escaped) {
    return escape_unknown_tags(text, escaped);
}

int EscapeUnknownTagsIn(std::string& text, std::size_t from, std::size_t to) {
    // The "<" before the range reaches into it: its judgement may change.
    if (from > text.size()) from = text.size();
    if (from > 0) {
        const std::size_t before = text.rfind('<', from - 1);
        from = before == std::string::npos ? 0 : before;
    }
    std::string out;
    const int n = escape_unknown_tags(std::string_view(text), out, from, to);
    if (n > 0) text = std::move(out);
    return n;
}

bool EscapesNothingBeforeATag(std::string_view text) {
    std::string followed(text);
    followed += '<';
    std::string unused;
    return escape_unknown_tags(std::string_view(followed), unused) == 0;
}
