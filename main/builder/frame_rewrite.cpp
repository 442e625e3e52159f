/*
 * Changes single attributes, the spacing and the problem number in the markup of one frame. The
 * attribute and spacing setters build the result apart and assign out last, so on -1 out is as it
 * was. seq and show share one helper that works on the text by pattern. update_frame_number
 * instead opens the frame and its first paragraph with two cursors, edits the inner content and
 * writes it back through the outer one; it shares the state in view.runs with the number run
 * functions it calls.
 */
#include "main/builder/frame_rewrite.h"

#include "main/document/records/view_state.h"
#include "main/document/records/print_style.h"
#include "main/editengine/markup_cursor.h"
#include "main/editengine/number_runs.h"
#include "main/editengine/source_runs.h"
#include "main/editengine/tag_attributes.h"
#include "main/editengine/wide_text.h"
#include "main/text/text_helpers.h"

namespace {

// Problem ids are taken as exactly eight characters, like 00000001, so the closing quote is found
// by offset and not by search.
constexpr std::size_t kIdDigits = 8;

// The start of the first of the patterns, with the pattern that matched.
std::size_t find_first_of_patterns(std::string_view text, std::initializer_list<std::string_view> patterns,
                                   std::string_view& matched) {
    // The order of the list decides, not the position in the text: an earlier pattern wins even if
    // a later one occurs further forward. matched is set only on a hit.
    for (std::string_view p : patterns) {
        std::size_t at = text.find(p);
        if (at != std::string_view::npos) {
            matched = p;
            return at;
        }
    }
    return std::string_view::npos;
}

// Replaces the value behind the first `name` (name ends in "=\"") at or after
// from up to its closing quote.
bool replace_value(std::string& text, std::string_view name, std::size_t from, std::string_view value) {
    // name includes the opening quote, so begin is the first character of the value. With name
    // seq=" and value 12, seq="3" becomes seq="12"; an empty value is filled the same way.
    std::size_t at = text.find(name, from);
    if (at == std::string::npos) return false;
    std::size_t begin = at + name.size();
    std::size_t end = text.find('"', begin);
    if (end == std::string::npos) return false;
    text.replace(begin, end - begin, value);
    return true;
}

// Sets attribute `name` (e.g. "seq") of a frame written by the program.
int set_frame_attribute(std::string_view name, int value, std::string_view frame, std::string& out,
                        int question, bool bare_fallbacks) {
    const std::string key = std::string(name) + "=\"";
    // Starts with a quote because it takes the place of the id's closing quote:
    // mondai-id="00000001" becomes mondai-id="00000001" seq="3".
    const std::string inserted = "\" " + key + std::to_string(value) + "\"";
    std::string text(frame);
    std::string_view matched;
    std::size_t start;
    // A question must match one of the patterns even when it already has the attribute; an
    // explanation that has it is updated without looking at its start tag.
    if (question) {
        if (bare_fallbacks)
            start = find_first_of_patterns(
                text, {"<frame mondai-id=\"", "<frame type=\"mondai\" mondai-id=\"", "mondai-id=\""},
                matched);
        else
            start = find_first_of_patterns(
                text, {"<frame mondai-id=\"", "<frame type=\"mondai\" mondai-id=\""}, matched);
        if (start == std::string::npos) return -1;
        // The output begins at the frame's start tag (a bare id keeps the
        // text whole).
        if (matched.starts_with("<frame")) {
            // Text ahead of the start tag is dropped from the output, and start moves to 0 to stay
            // valid for the search below.
            text.erase(0, start);
            start = 0;
        }
        if (text.find(key, start) != std::string::npos) {
            if (!replace_value(text, key, start, std::to_string(value))) return -1;
            out = text;
            return 0;
        }
    } else {
        if (text.find(key) != std::string::npos) {
            if (!replace_value(text, key, 0, std::to_string(value))) return -1;
            out = text;
            return 0;
        }
        // Without the attribute, only a kaito frame can take it here; other types end in -1. This
        // branch keeps any text ahead of the match.
        if (bare_fallbacks)
            start = find_first_of_patterns(
                text, {"<frame type=\"kaito\" mondai-id=\"", "type=\"kaito\" mondai-id=\""}, matched);
        else
            start = find_first_of_patterns(text, {"<frame type=\"kaito\" mondai-id=\""}, matched);
        if (start == std::string::npos) return -1;
    }
    // The closing quote of the id is written again behind the new attribute.
    const std::size_t id = start + matched.size();
    // There must be a character at the quote's place, or the replace below would have nothing to
    // overwrite.
    if (id + kIdDigits >= text.size()) return -1;
    text.replace(id + kIdDigits, 1, inserted);
    out = text;
    return 0;
}

}  // namespace

int remove_mode_new(std::string_view frame, std::string& out) {
    constexpr std::string_view marker = "mode=\"new\"";
    std::size_t at = frame.find(marker);
    out = frame;
    // Takes the character behind the marker too, normally the blank before the next attribute, so
    // that no double blank is left.
    if (at != std::string_view::npos) out.erase(at, std::min(marker.size() + 1, out.size() - at));
    return 0;
}

int set_frame_seq(int seq, std::string_view frame, std::string& out, int question) {
    // No bare fallback for seq: the start tag must begin in one of the known forms. set_frame_show
    // also accepts an id found on its own.
    return set_frame_attribute("seq", seq, frame, out, question, false);
}

int set_frame_show(int show, std::string_view frame, std::string& out, int question) {
    return set_frame_attribute("show", show, frame, out, question, true);
}

int set_seq_attribute(std::string& out, std::string_view frame, int seq) {
    bool ok = true;
    std::u16string text = to_wide(frame, &ok);
    if (!ok) return -1;
    const std::u16string number = to_wide(std::to_string(seq));
    int at = wfind(text, u"seq=\"");
    if (at >= 0) {
        // 5 is the length of seq=" and leads to the first digit of the old number.
        int begin = at + 5;
        int end = wfind(text, u'"', begin);
        if (end < 0) return -1;
        text.replace(begin, end - begin, number);
    } else {
        int id = wfind(text, u"mondai-id=\"");
        // 20 is the length of mondai-id=" (11), the eight digits and the closing quote, so the new
        // attribute goes right behind the id, whatever the frame's type or attribute order.
        if (id < 0 || static_cast<std::size_t>(id) + 20 > text.size()) return -1;
        text.insert(id + 20, u" seq=\"" + number + u"\"");
    }
    out = to_utf8(text);
    return 0;
}

void switch_frame_show(std::string& out, std::string_view frame, int direction) {
    // Replaces every occurrence in the frame. Any direction other than 1 switches from 1 to 0.
    out = direction == 1 ? replace_str_all(frame, "show=\"0\"", "show=\"1\"")
                         : replace_str_all(frame, "show=\"1\"", "show=\"0\"");
}

int set_frame_space(std::string_view frame, const varno_style& style, std::string& out, int type) {
    std::size_t at = frame.find("space-before");
    // space-after is looked at only when the frame has no space-before anywhere.
    if (at == std::string_view::npos) at = frame.find("space-after");
    if (at == std::string_view::npos) return -1;
    std::size_t quote = frame.find('"', at);
    if (quote == std::string_view::npos) return -1;
    std::size_t unit = frame.find("pt\"", quote + 1);
    if (unit == std::string_view::npos) return -1;
    const float pitch = style.gyokan + style.size;
    // Stays in force for every type without a case of its own below.
    float factor = 0.5f;
    switch (type) {
        case SPACE_NONE:
            factor = 0;
            break;
        case SPACE_DAIMON:
            factor = style.daimon_gap2;
            break;
        case SPACE_SHOMON:
            factor = style.shomon_gap;
            break;
        case SPACE_AFTER_SUB:
        case SPACE_FIRST_SUB:
            factor = style.daimon_gap1;
            break;
        default:
            break;
    }
    const float value = pitch * factor;
    // Keeps the text up to the opening quote and from the unit on, so only the number changes.
    // With size 10, gyokan 5 and factor 0.5, space-before="1pt" becomes space-before="7.50pt".
    out = std::string(frame.substr(0, quote + 1)) + fixed_str(value, 2) + std::string(frame.substr(unit));
    return 0;
}

int update_frame_number(worksheet_view_state& view, std::string_view frame, const std::string* source,
                        std::string& out, std::string_view mark) {
    int32_t& numbers_as_text = view.runs.numbers_as_text;
    // Any value other than 0 or 1 is reset to 0 in the view itself, before the run functions below
    // read it, and even if the frame then turns out to need no change.
    if (numbers_as_text != 0 && numbers_as_text != 1) numbers_as_text = 0;
    // Set first so that each early return below hands back the frame unchanged; the return value
    // is 0 in every case.
    out = frame;

    CMarkupCursor outer;
    bool frame_ok = true, mark_ok = true;
    outer.text = to_wide(frame, &frame_ok);
    const std::u16string wide_mark = to_wide(mark, &mark_ok);
    if (!frame_ok || !mark_ok) return 0;
    outer.Rewind();
    std::u16string tag, content;
    if (!outer.FindElement("frame", 0, tag, content)) return 0;
    CAttribute attributes;
    attributes.SetTag(tag);
    const std::u16string type = attributes.Get(u"type");
    if (type != u"mondai" && type != u"kaito" && type != u"kotae") return 0;

    CMarkupCursor inner;
    inner.text = content;
    inner.Rewind();
    std::u16string ptag, pcontent;
    if (!inner.FindElement("p", 0, ptag, pcontent)) return 0;
    // An empty paragraph ahead of the text (after the line end behind the
    // frame's start tag) gives the mark to the next paragraph.
    const bool only_blanks_before =
        trim_white(std::u16string_view(content).substr(0, inner.TagBegin())).empty();
    // Only a bare first paragraph is skipped, one without attributes that holds nothing but the
    // pend element. If no other paragraph follows, the return leaves out with the empty one still
    // in it, since inner is a copy.
    if (only_blanks_before && (ptag == u"<p>" || ptag == u"<p >") && pcontent == u"<pend />") {
        inner.RemoveElement();
        if (!inner.FindElement("p", 0, ptag, pcontent)) return 0;
    }

    const int run_start = wfind(inner.text, kNumberStart);
    const int run_end = run_start < 0 ? -1 : wfind(inner.text, kNumberEnd, run_start);
    const bool has_run = run_start >= 0 && run_end >= 0;
    // Cutting the text at run_end keeps an asterisk behind the number run from counting.
    const bool asterisked = has_run && wfind(inner.text.substr(0, run_end), u'*', run_start) >= 0;

    // A new frame without a number run gets the mark as plain text ahead of its first paragraph,
    // whether or not numbers are live; its source run is not touched.
    if (!has_run && attributes.Get(u"mode") == u"new") {
        inner.ReplaceContent(wide_mark + pcontent);
    } else {
        if (numbers_live(view.runs)) {
            if (!has_run) {
                ConvertPlainNumberToRun(view.runs, inner, pcontent, wide_mark, source ? *source : "");
                // If the conversion left no number run in the text, one is inserted according to
                // the frame's tag and type.
                if (wfind(inner.text, kNumberStart) < 0)
                    InsertNumberRunIntoAnswer(view.runs, inner.text, tag, wide_mark, type);
            } else {
                ReplaceNumberRun(view.runs, asterisked ? 1 : 0, inner.text, wide_mark);
            }
        }
        // Runs even when numbers are not live; a null source leaves the source run as it is.
        if (source) UpdateSourceRun(view.runs, inner.text, *source);
    }

    std::u16string new_tag = tag;
    // new_tag only receives the looked-up value here, so it is set back to the tag when edit-flg
    // exists, and the value already there is kept. Otherwise the tag is rebuilt with edit-flg 1.
    if (!attributes.Lookup(u"edit-flg", new_tag)) {
        attributes.SetAt(u"edit-flg", u"1");
        attributes.BuildTag(new_tag);
    } else {
        new_tag = tag;
    }
    outer.ReplaceContent(inner.text);
    outer.ReplaceStartTag(new_tag);
    out = to_utf8(outer.text);
    return 0;
}

std::string format_em_value(float value) {
    // One decimal is written even for whole numbers: 2 gives 2.0em.
    return fixed_str(value, 1) + "em";
}

std::u16string char_to_wstring(char16_t unit) {
    // Holds one UTF-16 unit; a character outside the basic plane needs two and cannot be passed
    // through here.
    return std::u16string(1, unit);
}
