#include "main/builder/element_spans.h"

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// TinyXML takes "<" followed by a letter, "_" or any byte from 127 up for
// an element; anything else is other markup.
bool starts_name(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 127 || u == '_' || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Behind markup at `at` that is neither an element nor an end tag: a
// comment, a CDATA section, or anything else up to its ">".
std::size_t skip_other(std::string_view t, std::size_t at) {
    auto behind = [&](std::string_view close, std::size_t from) {
        const std::size_t e = t.find(close, from);
        return e == kNone ? kNone : e + close.size();
    };
    const std::string_view rest = t.substr(at);
    if (rest.starts_with("<!--")) return behind("-->", at + 4);
    if (rest.starts_with("<![CDATA[")) return behind("]]>", at + 9);
    return behind(">", at + 1);
}

// Behind the start tag at `at` (a ">" inside a quoted value does not end
// it); empty when the tag closes itself.
std::size_t behind_start_tag(std::string_view t, std::size_t at, bool& empty) {
    char quote = 0;
    for (std::size_t k = at + 1; k < t.size(); ++k) {
        const char c = t[k];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            empty = t[k - 1] == '/';
            return k + 1;
        }
    }
    return kNone;
}

std::string_view tag_name(std::string_view t, std::size_t at) {
    std::size_t k = at + 1;
    while (k < t.size() && !is_blank(t[k]) && t[k] != '/' && t[k] != '>')
        ++k;
    return t.substr(at + 1, k - at - 1);
}

// Behind the element whose start tag is at `at`; with spans, where its
// content and end tag are and its element children.
std::size_t scan_element(std::string_view t, std::size_t at, root_element_spans* spans) {
    bool empty = false;
    std::size_t p = behind_start_tag(t, at, empty);
    if (p == kNone) return kNone;
    if (spans) spans->content_begin = spans->end_tag_begin = p;
    if (empty) return p;
    int depth = 0;
    std::size_t child_begin = 0;
    std::string_view child_name;
    while ((p = t.find('<', p)) != kNone) {
        if (t.substr(p).starts_with("</")) {
            const std::size_t gt = t.find('>', p);
            if (gt == kNone) return kNone;
            if (depth == 0) {
                if (spans) spans->end_tag_begin = p;
                return gt + 1;
            }
            if (--depth == 0 && spans) spans->children.push_back({child_begin, gt + 1, child_name});
            p = gt + 1;
        } else if (p + 1 < t.size() && starts_name(t[p + 1])) {
            bool child_empty = false;
            const std::size_t e = behind_start_tag(t, p, child_empty);
            if (e == kNone) return kNone;
            if (depth == 0) {
                child_begin = p;
                child_name = tag_name(t, p);
                if (child_empty && spans) spans->children.push_back({p, e, child_name});
            }
            if (!child_empty) ++depth;
            p = e;
        } else {
            p = skip_other(t, p);
            if (p == kNone) return kNone;
        }
    }
    return kNone;
}

}  // namespace

bool find_root_element_spans(std::string_view text, std::string_view root_name, root_element_spans& out) {
    out = {};
    std::size_t p = 0;
    while ((p = text.find('<', p)) != kNone) {
        if (p + 1 < text.size() && starts_name(text[p + 1])) {
            const bool root = tag_name(text, p) == root_name;
            p = scan_element(text, p, root ? &out : nullptr);
            if (root) return p != kNone;
        } else {
            p = skip_other(text, p);
        }
        if (p == kNone) return false;
    }
    return false;
}
