#include "main/editengine/markup_tags.h"

#include <algorithm>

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

bool is_blank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

}  // namespace

int IsMarkupTag(std::u16string_view text) {
    if (text.empty() || text.front() != u'<') return 0;
    text.remove_prefix(1);
    if (!text.empty() && text.front() == u'/') text.remove_prefix(1);
    if (text.size() > 1 && text.find(u'>', 1) != std::u16string_view::npos) text.remove_suffix(1);
    if (text.size() > 1 && text.find(u' ', 1) != std::u16string_view::npos) {
        while (!text.empty() && is_blank(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && is_blank(text.back()))
            text.remove_suffix(1);
    }
    // The table is sorted, so a binary search gives what a scan that stops at
    // the first greater name gives.
    return std::binary_search(g_MarkupTagNames.begin(), g_MarkupTagNames.end(), text) ? 1 : 0;
}

int EscapeUnknownTags(std::u16string& text) {
    constexpr std::size_t npos = std::u16string::npos;
    std::u16string out;
    int escapes = 0;
    std::size_t copied = 0;  // text before this is in out (when escapes > 0)
    // The next ">" and blank at or after the scan position, found once and
    // reused while the scan stays before them, so that runs of stray "<"
    // before a far ">" cost no rescans.
    std::size_t gt = 0, blank = 0;
    bool gt_known = false, blank_known = false;
    auto next_of = [&](char16_t c, std::size_t from, std::size_t& cached, bool& known) {
        if (!known || (cached != npos && cached < from)) {
            cached = text.find(c, from);
            known = true;
        }
        return cached;
    };
    auto emit = [&](std::size_t upto, std::u16string_view replacement) {
        if (escapes == 0) out.reserve(text.size() + 64);
        out.append(text, copied, upto - copied);
        out.append(replacement);
        ++escapes;
    };
    std::size_t p = text.find(u'<');
    while (p != npos) {
        const std::size_t n = text.find(u'<', p + 1);
        if (n == npos) break;
        const std::size_t g = next_of(u'>', p, gt, gt_known);
        if (g != npos && g < n) {
            const std::size_t b = next_of(u' ', p + 1, blank, blank_known);
            const std::size_t end = b != npos && b < g ? b : g;
            const std::u16string_view name(text.data() + p, end - p);
            if (IsMarkupTag(name)) {
                p = n;
                continue;
            }
            std::u16string replacement = u"&lt;";
            replacement.append(name.substr(1));
            replacement.append(end == g ? u"&gt;" : u" ");
            emit(p, replacement);
            copied = end + 1;
            p = text.find(u'<', end + 1);
        } else {
            emit(p, u"&lt;");
            copied = p + 1;
            p = n;
        }
    }
    if (escapes > 0) {
        out.append(text, copied, npos);
        text = std::move(out);
    }
    return escapes;
}
