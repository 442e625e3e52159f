#include "main/builder/problem_tidy.h"

#include <algorithm>
#include <new>
#include <vector>

#include "main/document/records/print_style.h"
#include "main/editengine/tag_attributes.h"
#include "main/editengine/wide_text.h"

namespace {

using u16 = std::u16string;
using u16v = std::u16string_view;

// A conversion that runs past this many rounds (or tables, or explanation
// frames) is taken to be caught in damaged text.
constexpr int kRoundLimit = 2000;
constexpr std::size_t kProblemTextLimit = 1000000;
constexpr std::size_t kDocumentTextLimit = 8388608;

constexpr u16v kAnchoredFigure = u"anchored-fig";
constexpr u16v kAnchoredFormula = u"anchored-mobj";
constexpr u16v kHeaderType = u"type=\"header\"";
constexpr u16v kTableStart = u"<table";
constexpr u16v kExplanationHeading = u"<p><ul-s />解　説<ul-e /></p>";
constexpr u16v kExplanationMark = u"<p><font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />B</p>";
constexpr u16v kKaitoFrameStart = u"<frame type=\"kaito\"";
constexpr float kFloatMarginPoints = 10.5f;

struct marker_kind {
    u16v start, end;
};
constexpr marker_kind kMarkerKinds[] = {
    {u"<bold-s />", u"<bold-e />"},
    {u"<italic-s />", u"<italic-e />"},
    {u"<superscript-s />", u"<superscript-e />"},
    {u"<subscript-s />", u"<subscript-e />"},
};

bool is_white(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

u16 widen(std::string_view ascii) {
    return u16(ascii.begin(), ascii.end());
}

// An attribute value taken over from older markup: the characters that
// would end the value or open markup are written as references.
u16 escape_value(u16v value) {
    u16 out;
    out.reserve(value.size());
    for (char16_t c : value) {
        if (c == u'"')
            out += u"&quot;";
        else if (c == u'<')
            out += u"&lt;";
        else if (c == u'>')
            out += u"&gt;";
        else
            out += c;
    }
    return out;
}

// A length given in points: digits with at most one decimal point.
bool is_decimal(u16v text) {
    bool digit = false, point = false;
    for (char16_t c : text) {
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

bool is_ascii_alnum(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The id of a formula part: the decimal object number, the letter "m" with at
// least three characters after it, and "_frm" with the decimal part number,
// in letters, digits and "_" only.
bool is_formula_part_id(u16v id) {
    if (id.empty() || id[0] < u'0' || id[0] > u'9') return false;
    for (char16_t c : id)
        if (!is_ascii_alnum(c) && c != u'_') return false;
    const std::size_t m = id.find(u'm');
    if (m == u16::npos || id.size() - m - 1 < 3) return false;
    const std::size_t us = id.find(u'_');
    if (us == u16::npos || id.substr(us + 1, 3) != u"frm") return false;
    const u16v number = id.substr(us + 4);
    return !number.empty() &&
           std::all_of(number.begin(), number.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// An anchored attribute at the head of a tail: the value between "=\"" and
// the first "pt\"", the rest of its start tag up to the first "<", and the
// content from there; the value splits into its first field and two lengths.
struct anchored_attribute {
    u16 first, width, height;
    u16 rest_of_tag, content;
};

bool parse_anchored(u16v tail, anchored_attribute& a) {
    const std::size_t eq = tail.find(u'=');
    const std::size_t end = tail.find(u"pt\"");
    if (eq == u16::npos || end == u16::npos || end < eq + 2) return false;
    const std::size_t behind = end + 3;
    const std::size_t lt = tail.find(u'<');
    if (lt == u16::npos || lt < behind) return false;
    const u16v value = tail.substr(eq + 2, end - eq - 2);
    a.rest_of_tag = u16(tail.substr(behind, lt - behind));
    a.content = u16(tail.substr(lt));

    const std::size_t comma = value.find(u',');
    if (comma == u16::npos) return false;
    const u16v lengths = value.substr(comma + 1);
    const std::size_t pt = lengths.find(u"pt,");
    if (pt == u16::npos) return false;
    a.first = u16(value.substr(0, comma));
    a.width = u16(lengths.substr(0, pt));
    a.height = u16(lengths.substr(pt + 3));
    return !a.first.empty() && !a.width.empty() && !a.height.empty() && is_decimal(a.width) &&
           is_decimal(a.height);
}

u16 float_margin() {
    return u" margin=\"0mm,0mm,0mm," + FormatPointsAsMillimetres(kFloatMarginPoints) + u"mm\" />";
}

// The paragraph with the object at the start of its content (placement 0) or
// before its end tag (1).
int place_object(u16& tail, const anchored_attribute& a, u16v object, int placement) {
    if (placement == 1) {
        const std::size_t end = a.content.find(u"</p>");
        if (end == u16::npos) return -1;
        tail = a.rest_of_tag + a.content.substr(0, end) + u16(object) + a.content.substr(end);
    } else {
        tail = a.rest_of_tag + u16(object) + a.content;
    }
    return 0;
}

// The end of the part of the text from `at` on that converting an anchored
// attribute there reads: through the first "</p>" behind the start tag.
std::size_t anchored_piece_end(u16v text, std::size_t at) {
    const std::size_t lt = text.find(u'<', at);
    if (lt == u16::npos) return text.size();
    const std::size_t end = text.find(u"</p>", lt);
    return end == u16::npos ? text.size() : end + 4;
}

// The end of the part that converting a header frame at `at` reads: through
// the start tag of the frame behind its "</frame>".
std::size_t header_piece_end(u16v text, std::size_t at) {
    const std::size_t close = text.find(u"</frame>", at);
    if (close == u16::npos) return std::min(text.size(), at + kHeaderType.size());
    std::size_t next = close + 8;
    while (next < text.size() && is_white(text[next]))
        ++next;
    if (text.substr(next, 6) != u"<frame") return close + 8;
    const std::size_t gt = text.find(u'>', next);
    return gt == u16::npos ? close + 8 : gt + 1;
}

// A search position that stays at or before the first occurrence of a
// pattern of that length once the text from `changed` on was rewritten.
void lower_bound_after_change(std::size_t& from, std::size_t changed, std::size_t pattern_length) {
    const std::size_t straddle = changed >= pattern_length - 1 ? changed - (pattern_length - 1) : 0;
    from = std::min(from, straddle);
}

// One round of phase 1 on the construct at `at`: the text from `begin`
// (the blank before it, and for header frames the white space before that)
// to the end of its piece is replaced by the converted tail.
template <typename Convert>
bool convert_construct(u16& text, std::size_t begin, std::size_t at, std::size_t piece_end, Convert convert) {
    u16 tail = text.substr(at, piece_end - at);
    if (convert(tail) != 0) return false;
    text.replace(begin, piece_end - begin, tail);
    return true;
}

// Phase 1: anchored figures, anchored formula parts and header frames, one
// of each per round, positions found anew in every round.
bool convert_attribute_constructs(u16& text, int placement) {
    std::size_t figure_from = 0, formula_from = 0, header_from = 0;
    auto changed_at = [&](std::size_t begin) {
        lower_bound_after_change(figure_from, begin, kAnchoredFigure.size());
        lower_bound_after_change(formula_from, begin, kAnchoredFormula.size());
        lower_bound_after_change(header_from, begin, kHeaderType.size());
    };
    // The next occurrence from a bound, which then moves up to it (or to the
    // end when there is none).
    auto next = [&](u16v pattern, std::size_t& from) {
        const std::size_t at = text.find(pattern, from);
        from = at == u16::npos ? text.size() : at;
        return at;
    };
    // An anchored attribute drops the blank before it.
    auto convert_anchored = [&](u16v pattern, std::size_t& from, int (*convert)(u16&, int)) {
        const std::size_t at = next(pattern, from);
        if (at == u16::npos) return true;
        const std::size_t begin = at > 0 ? at - 1 : 0;
        if (!convert_construct(text, begin, at, anchored_piece_end(text, at),
                               [&](u16& t) { return convert(t, placement); }))
            return false;
        changed_at(begin);
        return true;
    };
    for (int round = 0;; ++round) {
        const bool any = next(kAnchoredFigure, figure_from) != u16::npos ||
                         next(kAnchoredFormula, formula_from) != u16::npos ||
                         next(kHeaderType, header_from) != u16::npos;
        if (!any) return true;
        if (round > kRoundLimit) return false;

        if (!convert_anchored(kAnchoredFigure, figure_from, ConvertAnchoredFigure) ||
            !convert_anchored(kAnchoredFormula, formula_from, ConvertAnchoredFormula))
            return false;
        const std::size_t at = next(kHeaderType, header_from);
        if (at != u16::npos) {
            std::size_t begin = at > 0 ? at - 1 : 0;
            while (begin > 0 && is_white(text[begin - 1]))
                --begin;
            if (!convert_construct(text, begin, at, header_piece_end(text, at), ConvertHeaderFrame))
                return false;
            changed_at(begin);
        }
    }
}

// Phase 2: a margin for every table whose start tag names none.
bool add_table_margins(u16& text) {
    u16 out;
    std::size_t copied = 0;
    int count = 0;
    for (std::size_t at = text.find(kTableStart); at != u16::npos; at = text.find(kTableStart, copied)) {
        if (count > kRoundLimit) return false;
        const std::size_t group = text.find(u"<tgroup", at);
        if (group == u16::npos) return false;
        std::size_t end = group;
        while (end > at && is_white(text[end - 1]))
            --end;
        u16 tag = text.substr(at, end - at);
        if (tag.find(u"margin") == u16::npos) {
            // Anything but the start tag before the group would be cut.
            if (tag.back() != u'>') return false;
            AddTableMargin(tag);
        }
        out.append(text, copied, at - copied);
        out += tag;
        copied = end;
        ++count;
    }
    out.append(text, copied, u16::npos);
    text.swap(out);
    return true;
}

// Phase 3: the explanation heading that opens a kaito frame becomes the
// explanation mark.
bool replace_explanation_headings(u16& text) {
    u16 out;
    std::size_t copied = 0;
    int count = 0;
    for (std::size_t at = text.find(kKaitoFrameStart); at != u16::npos; ++count) {
        if (count > kRoundLimit) return false;
        const std::size_t child = text.find(u'<', at + 1);
        if (child == u16::npos) break;
        std::size_t behind = child + 1;
        if (u16v(text).substr(child, kExplanationHeading.size()) == kExplanationHeading) {
            u16 paragraph(kExplanationHeading);
            ReplaceExplanationHeading(paragraph);
            out.append(text, copied, child - copied);
            out += paragraph;
            copied = behind = child + kExplanationHeading.size();
        }
        at = text.find(kKaitoFrameStart, behind);
    }
    out.append(text, copied, u16::npos);
    text.swap(out);
    return true;
}

// The markers of one kind in text order: position and whether it starts.
struct marker {
    std::size_t at;
    bool start;
    bool kept = true;
};

std::vector<marker> find_markers(u16v text, const marker_kind& kind) {
    std::vector<marker> found;
    for (std::size_t at = text.find(kind.start); at != u16::npos; at = text.find(kind.start, at + 1))
        found.push_back({at, true});
    for (std::size_t at = text.find(kind.end); at != u16::npos; at = text.find(kind.end, at + 1))
        found.push_back({at, false});
    std::sort(found.begin(), found.end(), [](const marker& a, const marker& b) { return a.at < b.at; });
    return found;
}

void remove_unpaired_of_kind(u16& text, const marker_kind& kind) {
    std::vector<marker> markers = find_markers(text, kind);
    if (markers.empty()) return;
    // End markers: kept when the nearest kept marker before is a start.
    bool after_start = false;
    for (marker& m : markers) {
        if (m.start) {
            after_start = true;
        } else {
            m.kept = after_start;
            if (m.kept) after_start = false;
        }
    }
    // Start markers: kept when the nearest remaining marker after is an end.
    bool before_end = false;
    for (auto it = markers.rbegin(); it != markers.rend(); ++it) {
        if (!it->kept) continue;
        if (it->start) {
            it->kept = before_end;
            if (it->kept) before_end = false;
        } else {
            before_end = true;
        }
    }
    u16 out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (const marker& m : markers) {
        if (m.kept) continue;
        out.append(text, copied, m.at - copied);
        copied = m.at + (m.start ? kind.start.size() : kind.end.size());
    }
    out.append(text, copied, u16::npos);
    text.swap(out);
}

// The end of the empty font tag that begins at `at` ("<font" and a blank,
// "/" or ">", through the first "/>"), or u16::npos when none begins there or the
// stretch holds further markup and so is not one tag.
std::size_t font_tag_end(u16v text, std::size_t at) {
    const std::size_t behind = at + 5;
    if (behind >= text.size()) return u16::npos;
    const char16_t c = text[behind];
    if (c != u' ' && c != u'/' && c != u'>') return u16::npos;
    const std::size_t close = text.find(u"/>", behind);
    if (close == u16::npos) return u16::npos;
    if (text.substr(at + 1, close - at - 1).find(u'<') != u16::npos) return u16::npos;
    return close + 2;
}

bool directly_behind(u16v text, std::size_t at, u16v what) {
    return at >= what.size() && text.substr(at - what.size(), what.size()) == what;
}

}  // namespace

int RemoveUnpairedStyleMarkers(std::u16string& text) {
    try {
        u16 work = text;
        for (const marker_kind& kind : kMarkerKinds)
            remove_unpaired_of_kind(work, kind);
        text.swap(work);
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int CompleteFontTags(std::u16string& text) {
    try {
        u16 out;
        u16 name, size;
        bool replaced = false;
        std::size_t copied = 0;
        for (std::size_t at = text.find(u"<font"); at != u16::npos; at = text.find(u"<font", at + 1)) {
            const std::size_t end = font_tag_end(text, at);
            if (end == u16::npos) continue;
            const bool boxed = directly_behind(text, at, u"<kakomi>") || directly_behind(text, at, u"<enc>");
            CAttribute tag;
            tag.SetTag(u16v(text).substr(at, end - at));
            u16 value;
            const bool has_name = tag.Lookup(u"name", value);
            if (has_name) name = value;
            if (!boxed && tag.Lookup(u"size", value)) {
                size = value;
                if (has_name) {
                    at = end - 1;
                    continue;
                }
            }
            u16 written = u"<font name=\"" + escape_value(name) + u"\" size=\"" + escape_value(size) + u"\"";
            if (tag.Lookup(u"color", value)) written += u" color=\"" + escape_value(value) + u"\"";
            written += u" />";
            out.append(text, copied, at - copied);
            out += written;
            copied = end;
            replaced = true;
            at = end - 1;
        }
        if (replaced) {
            out.append(text, copied, u16::npos);
            text.swap(out);
        }
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int ConvertAnchoredFigure(std::u16string& tail, int placement) {
    anchored_attribute a;
    if (!parse_anchored(tail, a)) return -1;
    const u16 figure = u"<figure src=\"" + escape_value(a.first) + u"\" width=\"" + a.width +
                       u"pt\" height=\"" + a.height + u"pt\" float=\"right\"" + float_margin();
    return place_object(tail, a, figure, placement);
}

int ConvertAnchoredFormula(std::u16string& tail, int placement) {
    anchored_attribute a;
    if (!parse_anchored(tail, a) || !is_formula_part_id(a.first)) return -1;
    const std::string w = std::to_string(static_cast<int>(leading_double(a.width) * 100));
    const std::string h = std::to_string(static_cast<int>(leading_double(a.height) * 100));
    const u16 formula =
        u"<mobj id=\"" + a.first +
        widen("\" pw=\"" + w + "\" ph=\"" + h + "\" fw=\"" + w + "\" fh=\"" + h + "\" float=\"right\"") +
        float_margin();
    return place_object(tail, a, formula, placement);
}

int ConvertHeaderFrame(std::u16string& tail) {
    constexpr u16v kType = u"type=\"";
    constexpr u16v kSecondEnd = u"type=\"header\">";
    if (u16v(tail).substr(0, kHeaderType.size()) != kHeaderType) return -1;
    u16 rest = tail.substr(kType.size());
    // A second header frame right behind the first is joined into it.
    const std::size_t close = rest.find(u"</frame>");
    if (close != u16::npos && rest.find(kHeaderType) != u16::npos) {
        std::size_t next = close + 8;
        while (next < rest.size() && is_white(rest[next]))
            ++next;
        const std::size_t gt = rest.find(u'>', next);
        if (u16v(rest).substr(next, 7) == u"<frame " && gt != u16::npos && gt + 1 >= kSecondEnd.size() &&
            u16v(rest).substr(gt + 1 - kSecondEnd.size(), kSecondEnd.size()) == kSecondEnd)
            rest = rest.substr(0, close) + rest.substr(gt + 1);
    }
    tail = u" " + u16(kType) + u"pt" + rest;
    return 0;
}

int AddTableMargin(std::u16string& tag) {
    const bool wrapped_right =
        tag.find(u"align=\"right\"") != u16::npos && tag.find(u"text-wrap=\"true\"") != u16::npos;
    const u16 suffix =
        wrapped_right ? u" margin=\"0mm,0mm,0mm," + FormatPointsAsMillimetres(kFloatMarginPoints) + u"mm\">"
                      : u16(u" margin=\"0mm,0mm,0mm,0mm\">");
    if (!tag.empty()) tag.pop_back();
    while (!tag.empty() && is_white(tag.back()))
        tag.pop_back();
    tag += suffix;
    return 0;
}

int ReplaceExplanationHeading(std::u16string& paragraph) {
    paragraph = kExplanationMark;
    return 0;
}

std::u16string FormatPointsAsMillimetres(float points) {
    const float mm = static_cast<float>((points / 2.835 * 100 + 0.05) / 100);
    return fixed_wstr(mm, 2);
}

int ReverseFindString(std::u16string_view text, std::u16string_view sub) {
    if (sub.empty()) return -1;
    const std::size_t hit = text.rfind(sub);
    return hit == u16::npos ? -1 : static_cast<int>(hit);
}

int PrepareProblemXml(std::u16string& text, int placement, int32_t order) {
    try {
        if (!convert_attribute_constructs(text, placement)) return 0;
        if (!add_table_margins(text)) return 0;
        if (order == ALTERNATE && text.find(kExplanationHeading) != u16::npos &&
            !replace_explanation_headings(text))
            return 0;
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

namespace {

enum class tidy_caller { problem, worksheet };

int tidy_text(std::string& text, int32_t order, tidy_caller caller, std::string& msg) {
    try {
        bool ok = false;
        u16 wide = to_wide(text, &ok);
        if (!ok) {
            msg = kConversionFailed;
            return -1;
        }
        RemoveUnpairedStyleMarkers(wide);
        CompleteFontTags(wide);
        const bool worksheet = caller == tidy_caller::worksheet;
        if (worksheet) wreplace_all(wide, u"<caret />", u"");
        bool older = wide.find(kAnchoredFigure) != u16::npos || wide.find(kAnchoredFormula) != u16::npos ||
                     wide.find(kTableStart) != u16::npos;
        if (worksheet) older = older || wide.find(kHeaderType) != u16::npos || order == ALTERNATE;
        if (older && PrepareProblemXml(wide, worksheet ? 1 : 0, order) != 1) {
            msg = kConversionFailed;
            return -1;
        }
        std::string tidied = to_utf8(wide);
        if (tidied.size() > (worksheet ? kDocumentTextLimit : kProblemTextLimit)) {
            msg = kConversionFailed;
            return -1;
        }
        text.swap(tidied);
        return 0;
    } catch (const std::bad_alloc&) {
        msg = kConversionFailed;
        return -1;
    }
}

}  // namespace

int TidyProblemText(std::string& text, int32_t order, std::string& msg) {
    return tidy_text(text, order, tidy_caller::problem, msg);
}

int TidyWorksheetText(std::string& text, int32_t order, std::string& msg) {
    return tidy_text(text, order, tidy_caller::worksheet, msg);
}
