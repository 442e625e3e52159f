/*
 * Turns the characters at the selection into an enclosed character, changes an existing one or
 * takes its enclosure away. EditEnclosedChar picks one of three modes and stores in enclosed the
 * sizes, colour, target text and a copy of the worksheet text with rep-s and rep-e markers at the
 * place to edit. ApplyEnclosedChar needs that source: it puts the output of BuildEnclosedMarkup
 * there and commits a copy without the markers. The source keeps them, so Apply can run again on
 * the same place. ReselectAfterEnclosedApply then sets the selection.
 */
#include "main/format/enclosed_char.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>

#include "main/commands/edit_commands.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/editengine/marking.h"
#include "main/editengine/wide_text.h"
#include "main/format/char_units.h"
#include "main/format/text_border_state.h"
#include "main/view/caret_model.h"

namespace {

constexpr int kTooManyChars = 327;
constexpr int kEnclosedFailed = 328;
constexpr int kEmptyTarget = 331;
constexpr int kSecondLine = 367;
constexpr std::u16string_view kRepS = u"<rep-s />", kRepE = u"<rep-e />", kCaret = u"<caret />";

bool starts_with(std::u16string_view text, std::u16string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The half-width face takes the characters that are single bytes in code
// page 932, except the half-width kana.
bool in_half_font(char16_t c) {
    return char_width_units(c) == 1 && !is_halfwidth_kana(c);
}

std::string size_text(float points) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fpt", double(points));
    return text;
}

// Writes the target as runs of one face: neighbours of the same class share a font tag, so two
// digits and a kanji give two runs. The font and fscale elements are empty and stand in front of
// their text; fscale is written only for an enclosure.
void append_runs(TiXmlElement& into, const EnclosedCharState& st) {
    const bool enclosed = st.style != ENCLOSED_STYLE_NONE;
    const bool black = enclosed && enclosed_shape_position(st.shape) >= 2;
    const std::string colour = black ? "255,255,255" : FormatColor(st.colour);
    // In the frame-size style st.size is the size of the enclosure, so the characters are 1.4
    // times smaller: 14.0 pt gives 10.0 pt. In the other styles it already is their own size.
    const float size = st.style == ENCLOSED_STYLE_FRAME_SIZE ? float(double(st.size) / 1.4) : st.size;
    TiXmlText* run = nullptr;
    int run_class = -1;
    for (char16_t c : st.target) {
        const int cls = in_half_font(c) ? 1 : 0;
        const std::string utf8 = to_utf8(std::u16string_view(&c, 1));
        if (run && cls == run_class) {
            run->SetValue(std::string(run->Value()) + utf8);
            continue;
        }
        TiXmlElement font("font");
        font.SetAttribute("name", to_utf8(cls == 1 ? st.half_font : st.enclosure_font));
        font.SetAttribute("size", size_text(size));
        font.SetAttribute("color", colour);
        into.InsertEndChild(font);
        if (enclosed) {
            TiXmlElement scale("fscale");
            scale.SetAttribute("x", std::to_string(st.width));
            scale.SetAttribute("y", "100");
            into.InsertEndChild(scale);
        }
        TiXmlText text(utf8);
        // InsertEndChild stores a clone, so the run to extend is the returned node and not the
        // local text.
        run = into.InsertEndChild(text)->ToText();
        run_class = cls;
    }
}

void remove_all(std::u16string& text, std::u16string_view what) {
    for (std::size_t at; (at = text.find(what)) != std::u16string::npos;)
        text.erase(at, what.size());
}

// The tag that ends at position end (exclusive), or npos.
std::size_t tag_start_before(std::u16string_view text, std::size_t end) {
    if (end == 0 || text[end - 1] != u'>') return std::u16string::npos;
    const std::size_t lt = text.rfind(u'<', end - 1);
    return lt;
}

}  // namespace

// 0 stands both for the first shape and for a text that is unknown or not exactly one UTF-16 unit
// long, so it does not prove that the shape is listed.
int enclosed_shape_position(std::u16string_view shape) {
    if (shape.size() != 1) return 0;
    const std::size_t at = kEnclosureShapes.find(shape[0]);
    return at == std::u16string_view::npos ? 0 : int(at);
}

int32_t enclosed_width_clamp(int32_t width) {
    return std::clamp(width, kEnclosedWidthMin, kEnclosedWidthMax);
}

std::u16string LimitToThreeHalfWidths(std::u16string_view text) {
    return prefix_within_units(text, kEnclosedUnits);
}

bool IsInlineTag(std::u16string_view tag) {
    // Names are matched by their beginning. The entry for p carries its space, so that longer
    // names starting with p are not taken for it.
    static const std::u16string_view blocks[] = {u"<p ",      u"<fctext", u"<frame",   u"<pbreak", u"<ptbreak",
                                                 u"<cbreak",  u"<para",   u"<table",   u"<tgroup", u"<colspec",
                                                 u"<thead",   u"<tfoot",  u"<tbody",   u"<row",    u"<entry"};
    for (std::u16string_view b : blocks)
        if (starts_with(tag, b)) return false;
    return true;
}

bool HasStyleStartTag(std::u16string_view text) {
    for (std::u16string_view t : {u"<bold-s />", u"<italic-s />", u"<superscript-s />", u"<subscript-s />"})
        if (text.find(t) != std::u16string_view::npos) return true;
    return text.find(u"<ul-s frame=") != std::u16string_view::npos;
}

// Together with the division in append_runs this keeps enclosure and characters at the ratio 1.4,
// whichever of the two the size describes. A base of 10.5 gives 14.7pt in the character-size style
// and 10.5pt in the frame-size style; without an enclosure the result is 0.0pt.
std::string FormatEnclosureSize(int32_t style, float base) {
    if (style == ENCLOSED_STYLE_FRAME_SIZE) return size_text(base);
    if (style == ENCLOSED_STYLE_CHAR_SIZE) return size_text(float(double(base) * 1.4));
    return size_text(0.0f);
}

// Red is the lowest byte, as EditEnclosedChar packs it: 0x0000FF gives 255,0,0.
std::string FormatColor(int32_t colour) {
    return std::to_string(colour & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) + "," +
           std::to_string((colour >> 16) & 0xFF);
}

// Returns -1 and leaves out untouched when the fragment does not parse or has no rep element. In
// the enclosed mode the fragment carries the present markup, which is edited in place so that
// attributes not set here survive; in the other modes rep gets new content.
int BuildEnclosedMarkup(const EnclosedCharState& st, std::u16string_view fragment, std::u16string& out) {
    // Otherwise TinyXML would shrink runs of spaces in the text. The setting is static, so it also
    // holds for later parses in the process.
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument doc;
    const std::string text = to_utf8(fragment);
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    TiXmlElement* rep = doc.FirstChildElement("rep");
    if (doc.Error() || !rep) return -1;
    const bool enclosed = st.style != ENCLOSED_STYLE_NONE;
    if (st.mode != ENCLOSED_MODE_ENCLOSED) {
        if (enclosed) {
            TiXmlElement font("font");
            font.SetAttribute("name", to_utf8(st.enclosure_font));
            font.SetAttribute("size", FormatEnclosureSize(st.style, st.size));
            font.SetAttribute("color", FormatColor(st.colour));
            rep->InsertEndChild(font);
            TiXmlElement scale("fscale");
            scale.SetAttribute("x", std::to_string(st.width));
            scale.SetAttribute("y", "100");
            rep->InsertEndChild(scale);
            rep->InsertEndChild(TiXmlText(to_utf8(st.shape)));
            // enc follows the text of the shape and takes the target's runs; append_runs has to
            // fill the clone in the tree, which InsertEndChild returns.
            TiXmlNode* enc = rep->InsertEndChild(TiXmlElement("enc"));
            append_runs(*enc->ToElement(), st);
        } else {
            append_runs(*rep, st);
        }
    } else {
        bool had_enc = false;
        for (TiXmlNode* child = rep->FirstChild(); child;) {
            // Read before the branches below, because RemoveChild deletes the node.
            TiXmlNode* next = child->NextSibling();
            TiXmlElement* e = child->ToElement();
            const std::string name = e ? e->ValueStr() : std::string();
            if (e && name == "enc") {
                had_enc = true;
                if (!enclosed) {
                    rep->RemoveChild(child);
                } else {
                    e->Clear();
                    append_runs(*e, st);
                }
            } else if (e && name == "font") {
                if (!enclosed) {
                    rep->RemoveChild(child);
                } else {
                    e->SetAttribute("size", FormatEnclosureSize(st.style, st.size));
                    if (enclosed_shape_position(st.shape) > 1) e->SetAttribute("color", FormatColor(st.colour));
                }
            } else if (e && name == "fscale") {
                if (!enclosed) rep->RemoveChild(child);
                else e->SetAttribute("x", std::to_string(st.width));
            } else if (child->ToText()) {
                if (!enclosed) rep->RemoveChild(child);
                else child->SetValue(to_utf8(st.shape));
            }
            child = next;
        }
        // Without an enclosure the text stays as plain runs.
        if (!had_enc || !enclosed) append_runs(*rep, st);
    }
    TiXmlPrinter printer;
    // The printer's default indents and line breaks would end up as text in the worksheet.
    printer.SetIndent("");
    printer.SetLineBreak("");
    rep->Accept(&printer);
    std::string printed = printer.Str();
    // The wrapper becomes the two empty marker tags of the source text, so the next Apply can find
    // the place again. Angle brackets typed as target text are already entities here and cannot
    // match.
    replace_all(printed, "<rep />", "<rep-s /><rep-e />");
    replace_all(printed, "<rep>", "<rep-s />");
    replace_all(printed, "</rep>", "<rep-e />");
    out = to_wide(printed);
    return 0;
}

// Finds the last frame tag that starts at or before position and leaves it with exactly one
// update-flg, set to 1. Without such a tag the text stays unchanged. The tag may change its
// length, so positions behind it no longer hold afterwards.
void MarkFrameUpdated(std::u16string& text, std::size_t position) {
    std::size_t frame = std::u16string::npos;
    for (std::size_t at = text.find(u"<frame"); at != std::u16string::npos && at <= position;
         at = text.find(u"<frame", at + 1))
        if (at + 6 < text.size() && (text[at + 6] == u' ' || text[at + 6] == u'>')) frame = at;
    if (frame == std::u16string::npos) return;
    const std::size_t gt = text.find(u'>', frame);
    if (gt == std::u16string::npos) return;
    std::u16string tag = text.substr(frame, gt - frame);
    for (std::size_t at; (at = tag.find(u" update-flg=\"")) != std::u16string::npos;) {
        // 13 is the length of the attribute up to and including its opening quote, so the search
        // finds the closing one.
        const std::size_t close = tag.find(u'"', at + 13);
        tag.erase(at, close == std::u16string::npos ? std::u16string::npos : close + 1 - at);
    }
    const bool empty_element = !tag.empty() && tag.back() == u'/';
    if (empty_element) tag.pop_back();
    while (!tag.empty() && tag.back() == u' ') tag.pop_back();
    tag += u" update-flg=\"1\"";
    if (empty_element) tag += u" /";
    text.replace(frame, gt - frame, tag);
}

// Returns 1 when the range starts at a paragraph end mark or an object, or when it mixes
// characters that have a nested block with other content. Without that the result is 0, as it is
// for unusable positions.
int SelectionBlocksEnclosedCharacters(const fcmini_ctx& s, int lower, int lower_side, int higher, int higher_side) {
    if (lower < 0 || higher < 0 || lower_side <= 0 || higher_side <= 0) return 0;
    int a = lower + (lower_side == 2 ? 1 : 0), b = higher + (higher_side == 2 ? 1 : 0);
    if (a > b) std::swap(a, b);
    if (a >= s.seg_count || b > s.seg_count) return 0;
    const fseg& first = s.segs[std::size_t(a)];
    if ((first.kind == FSEG_CHAR && first.chr.codes[0] == kParaEndMark) || first.kind == FSEG_IMAGE ||
        first.kind == FSEG_BOX || first.kind == FSEG_TABLE || first.kind == FSEG_CELL || first.kind == FSEG_FORMULA ||
        first.kind == FSEG_FIGURE)
        return 1;
    if (b - a <= 1) return 0;
    bool nested = false, other = false;
    for (int i = a; i < b; ++i) {
        const fseg& g = s.segs[std::size_t(i)];
        if (g.kind == FSEG_CHAR && g.anchor > 0 && g.anchor < s.seg_count &&
            s.segs[std::size_t(g.anchor)].kind == FSEG_NEST) {
            nested = true;
            continue;
        }
        // Paragraph end marks, pens, lines, frames and end segments are structure and do not count
        // as other content.
        const bool mark = g.kind == FSEG_CHAR && g.chr.codes[0] == kParaEndMark;
        if (!mark && g.kind != FSEG_PEN && g.kind != FSEG_LINE && g.kind != FSEG_FRAME && g.kind != FSEG_END &&
            g.kind != FSEG_ARRAY_END)
            other = true;
    }
    return nested && other ? 1 : 0;
}

// --- The command.

namespace {

const fseg& at(const fcmini_ctx& s, int i) {
    return s.segs[std::size_t(i)];
}

bool in_segments(const fcmini_ctx& s, int i) {
    return i >= 0 && i < s.seg_count;
}

// An enclosing character's anchor leads to a nest segment of kind 1; the inner characters lie
// behind that segment, up to the next end segment.
bool is_enclosure(const fcmini_ctx& s, int i) {
    if (!in_segments(s, i) || at(s, i).kind != FSEG_CHAR) return false;
    const int nest = at(s, i).anchor;
    return in_segments(s, nest) && at(s, nest).kind == FSEG_NEST && at(s, nest).nest.nest_kind == 1;
}

// `FrameTextSize`: the print style's character size of the segment's
// frame side (points); -1 for other frames.
float frame_text_size(const fcmini_ctx& s, int i, const varno_style* style) {
    if (!in_segments(s, i) || !style) return -1.0f;
    const int frame = owner_frame_segment(s, at(s, i).owner_frame);
    if (frame < 0) return -1.0f;
    const int32_t t = at(s, frame).frame.frame_type;
    // The ranges rest on the order of the frame type values: a type inserted between two bounds
    // takes the size of that side.
    if (t == FRAME_MONDAI || (t >= FRAME_B_QU_HEADER && t <= FRAME_S_QU_FOOTER) || t == FRAME_TEXT)
        return style->mondai_size;
    if (t == FRAME_KAITO || (t >= FRAME_B_AN_HEADER && t <= FRAME_S_KO_FOOTER)) return style->kaito_size;
    return -1.0f;
}

// `FindSameSizePlainChar`.
int same_size_plain_char(const fcmini_ctx& s, int i) {
    // Looks backwards, without segment 0, for a character outside any nested block that has the
    // size of i. If there is none, the first character in i's own block is returned, whose size
    // may differ, so the caller compares sizes again.
    for (int k = i - 1; k >= 1; --k) {
        const fseg& g = at(s, k);
        if (g.kind == FSEG_CHAR && g.anchor <= 0 && g.chr.font_size == at(s, i).chr.font_size) return k;
    }
    const int nest = at(s, i).anchor;
    for (int k = nest + 1; in_segments(s, nest) && in_segments(s, k) && at(s, k).kind != FSEG_END; ++k)
        if (at(s, k).kind == FSEG_CHAR) return k;
    return -1;
}

// The first character of a character's nested block, or the character.
char16_t first_char_of(const fcmini_ctx& s, int i) {
    const int nest = at(s, i).anchor;
    if (in_segments(s, nest) && at(s, nest).kind == FSEG_NEST)
        for (int k = nest + 1; in_segments(s, k) && at(s, k).kind != FSEG_END; ++k)
            if (at(s, k).kind == FSEG_CHAR && at(s, k).moji_id > 0) return char16_t(at(s, k).chr.codes[0]);
    return char16_t(at(s, i).chr.codes[0]);
}

}  // namespace

// Returns 1 once the dialog state is ready, or 0 with enclosed left as it was: st is filled
// locally and copied over just before the dialog callback. enclosedCtx, in contrast, is reset
// early.
int TextBorderState::EditEnclosedChar() {
    fcmini_ctx* sp = segments();
    if (!sp || sp->seg_count <= 0 || !env_.commands) return 0;
    fcmini_ctx& s = *sp;
    const varno_style* style = env_.commands->env().style;
    EnclosedCharState st;
    const selection_range r = NormalizeSelection(s.anchor_rec, s.caret_rec, s);
    int first = r.first_index, first_side = r.first_side, last = r.last_index, last_side = r.last_side;
    if (!in_segments(s, first)) return 0;
    fcmini_edit_ctx& ctx = enclosedCtx;
    ctx = fcmini_edit_ctx{};
    bool end_set = false;

    // The line object: an object at the start of the first segment's line
    // (its character id, and its tag name when it is one).
    int32_t line_object_id = -1;
    std::u16string line_object_tag;
    // Looks at the segment directly behind the line segment. The id is taken for any kind found
    // there, the tag name only for the four kinds below.
    const auto find_line_object = [&](int from) {
        if (at(s, from).line_obj_attr <= 0) return;
        int line = from;
        while (line > 0 && at(s, line).kind != FSEG_LINE) --line;
        if (!in_segments(s, line + 1)) return;
        const fseg& o = at(s, line + 1);
        line_object_id = o.moji_id;
        if (o.kind == FSEG_FORMULA) line_object_tag = u"<mobj ";
        else if (o.kind == FSEG_FIGURE) line_object_tag = u"<dobj ";
        else if (o.kind == FSEG_IMAGE) line_object_tag = u"<figure ";
        else if (o.kind == FSEG_TABLE) line_object_tag = u"<table ";
    };
    const auto set_end = [&](int i, int side) {
        ctx.end_frame = at(s, i).owner_frame;
        ctx.end_moji = at(s, i).moji_id;
        ctx.end_side = side;
        end_set = true;
    };

    if (!caret_has_selection(s)) {
        st.mode = ENCLOSED_MODE_CARET;
        const float listed = env_.listed_size ? env_.listed_size() : 0.0f;
        const float framed = frame_text_size(s, first, style);
        // The listed size comes first, then the print style's size for the frame, then 10.5; 0 or
        // -1 means unknown.
        st.size = listed > 0.0f ? listed : framed > 0.0f ? framed : 10.5f;
        if (env_.format) st.colour = env_.format->red | (env_.format->green << 8) | (env_.format->blue << 16);
    } else if (is_enclosure(s, first)) {
        st.mode = ENCLOSED_MODE_ENCLOSED;
        if (first_side == 1 && last_side == 1) last_side = 2;
        const fseg& shape = at(s, first);
        st.shape = std::u16string(1, char16_t(shape.chr.codes[0]));
        st.colour = shape.chr.colour;
        const int32_t enclosure_size = shape.chr.font_size;
        int32_t target_size = enclosure_size;
        find_line_object(first);
        // The last inner character leaves its size in target_size and becomes the end of the
        // range, unless a paragraph end mark follows it and the range ends on side 2; then the
        // enclosure itself is the end.
        for (int k = shape.anchor; in_segments(s, k) && at(s, k).kind != FSEG_END; ++k) {
            const fseg& g = at(s, k);
            if (g.kind == FSEG_FRAME && g.frame.scale > 0) st.width = g.frame.scale;
            if (g.kind != FSEG_CHAR || g.moji_id <= 0) continue;
            st.target += char16_t(g.chr.codes[0]);
            target_size = g.chr.font_size;
            set_end(k, last_side);
            if (in_segments(s, k + 1) && at(s, k + 1).kind == FSEG_CHAR && at(s, k + 1).chr.codes[0] == kParaEndMark &&
                last_side == 2)
                set_end(first, 2);
        }
        // The ids show that the line object sits between the enclosed character and the next
        // segment; the caret then goes behind that object instead of the new character.
        if (line_object_id >= 0 && in_segments(s, first + 1) && line_object_id > shape.moji_id &&
            line_object_id < at(s, first + 1).moji_id)
            st.caret_flag = 1;
        // Decides which of the two sizes follows the surrounding text. An enclosure of 1050 with
        // an earlier plain character of 1050 means the frame-size style at 10.5 pt. For an
        // enclosure of 1470 around characters of 1050, with no plain 1470 before it, the inner
        // character is returned, its size equals target_size, and the style is the character size
        // at 10.5 pt.
        const int plain = same_size_plain_char(s, first);
        const int32_t plain_size = plain >= 0 ? at(s, plain).chr.font_size : -1;
        if (plain >= 0 && plain_size == enclosure_size) {
            st.style = ENCLOSED_STYLE_FRAME_SIZE;
            st.size = float(enclosure_size) / 100.0f;
        } else if (plain >= 0 && plain_size == target_size) {
            st.style = ENCLOSED_STYLE_CHAR_SIZE;
            st.size = float(target_size) / 100.0f;
        } else {
            // The characters gave no answer, so the frame's print size decides. An unknown frame
            // gives -100 and leads to the size of the inner characters; a size that matches
            // neither leaves 10.5 pt.
            const int32_t framed = int32_t(frame_text_size(s, first, style) * 100.0f);
            st.style = ENCLOSED_STYLE_CHAR_SIZE;
            st.size = 10.5f;
            if (framed <= 0 || framed == target_size) st.size = float(target_size) / 100.0f;
            else if (framed == enclosure_size) {
                st.style = ENCLOSED_STYLE_FRAME_SIZE;
                st.size = float(enclosure_size) / 100.0f;
            }
        }
    } else {
        st.mode = ENCLOSED_MODE_PLAIN;
        // Makes the range run from before first to behind last: 5 and 8 both on side 1 become 5 to
        // 7, both on side 2 become 6 to 8.
        if (first_side == last_side) {
            if (first_side == 1 && last > first) {
                --last;
                last_side = 2;
            } else if (first_side == 2 && first < last) {
                ++first;
                first_side = 1;
            }
        }
        find_line_object(first);
        int units = 0;
        bool taken = false;
        for (int i = first; i <= last && in_segments(s, i); ++i) {
            const fseg& g = at(s, i);
            const bool mark = g.kind == FSEG_CHAR && g.chr.codes[0] == kParaEndMark;
            if (g.kind == FSEG_CHAR && !mark && (line_object_id < 0 || g.moji_id < line_object_id)) {
                const char16_t c = first_char_of(s, i);
                const int u = char_width_units(c);
                // The characters collected so far are kept, and after the message the command goes
                // on with the shortened target.
                if (units + u > kEnclosedUnits) {
                    env_.ui.show(kTooManyChars);
                    break;
                }
                units += u;
                st.target += c;
                if (!taken) {
                    st.size = float(g.chr.font_size) / 100.0f;
                    st.colour = g.chr.colour;
                }
                taken = true;
                set_end(i, 2);
                continue;
            }
            // Anything else ends the range before it.
            if (line_object_id > 0 && i > 0 && line_object_id > at(s, i - 1).moji_id && line_object_id <= g.moji_id)
                st.caret_flag = 1;
            const int32_t k = g.kind;
            if (k == FSEG_IMAGE || k == FSEG_BOX || k == FSEG_PEN || k == FSEG_TABLE || k == FSEG_CELL ||
                k == FSEG_FORMULA || k == FSEG_FIGURE || k == FSEG_JIDORI) {
                env_.ui.show(kTooManyChars);
            } else if ((k == FSEG_LINE && i != last) ||
                       (mark && in_segments(s, i + 1) && at(s, i + 1).kind == FSEG_LINE)) {
                // Refusing ends the command before enclosed is changed; agreeing goes on with the
                // characters in front of the break.
                if (!env_.ui.ask(kSecondLine)) return 0;
            }
            break;
        }
        if (!taken) {
            // Nothing to enclose: the range is the place before the first
            // segment.
            set_end(first, 1);
            first_side = 1;
        }
    }

    ctx.start_frame = at(s, first).owner_frame;
    ctx.start_moji = at(s, first).moji_id;
    ctx.start_side = first_side;
    if (st.mode == ENCLOSED_MODE_CARET || !end_set) ctx.end_frame = ctx.end_moji = ctx.end_side = 0;
    CPrintDoc& doc = *env_.commands->env().doc;
    std::string marked;
    if (mark_and_restore(&ctx, &s, doc.m_internalXml, marked, lastError) != 0) return 0;
    std::u16string src = to_wide(marked);
    remove_all(src, kCaret);

    // The font tag written again after the markup, and the start marker
    // moved in front of a font tag it directly follows.
    const std::size_t rs = src.find(kRepS);
    if (rs == std::u16string::npos) return 0;
    std::size_t found = std::u16string::npos;
    // Walks back from the start marker over text and inline tags to the nearest font tag. Text is
    // skipped by jumping to the previous closing bracket, and a block tag ends the search without
    // a font.
    for (std::size_t pos = rs; pos > 0;) {
        const std::size_t tag = tag_start_before(src, pos);
        if (tag == std::u16string::npos) {
            const std::size_t gt = src.rfind(u'>', pos - 1);
            if (gt == std::u16string::npos) break;
            pos = gt + 1;
            continue;
        }
        const std::u16string_view t(src.data() + tag, pos - tag);
        if (!IsInlineTag(t)) break;
        if (starts_with(t, u"<font ")) {
            found = tag;
            break;
        }
        pos = tag;
    }
    const std::u16string found_tag =
        found == std::u16string::npos ? std::u16string() : src.substr(found, src.find(u'>', found) + 1 - found);
    const bool follows_font = rs > 0 && src[rs - 1] == u'>' && found != std::u16string::npos &&
                              found + found_tag.size() == rs;
    const auto move_start_before_found = [&] {
        src.erase(rs, kRepS.size());
        src.insert(found, kRepS);
    };
    if (st.mode == ENCLOSED_MODE_CARET) {
        // In this mode Apply replaces just the start marker. A font tag moved behind the marker
        // therefore follows the new character and serves the text after it; otherwise a copy of
        // the tag is written again, or that text would take the font of the new character.
        if (follows_font) move_start_before_found();
        else st.font_to_repeat = found_tag;
    } else if (st.mode == ENCLOSED_MODE_PLAIN) {
        const std::size_t re = src.find(kRepE, rs);
        // Looks through the tags directly behind the end marker. If a font tag is among them, the
        // following text sets its own font and nothing has to be repeated.
        std::size_t k = re == std::u16string::npos ? src.size() : re + kRepE.size();
        bool font_first = false;
        while (k < src.size() && src[k] == u'<') {
            const std::size_t gt = src.find(u'>', k);
            if (gt == std::u16string::npos) break;
            if (starts_with(std::u16string_view(src).substr(k), u"<font ")) {
                font_first = true;
                break;
            }
            k = gt + 1;
        }
        if (!font_first && k < src.size()) st.font_to_repeat = found_tag;
        if (follows_font) move_start_before_found();
    }
    if (st.caret_flag && !line_object_tag.empty()) {
        const std::size_t re = src.find(kRepE);
        const std::size_t tag = re == std::u16string::npos ? re : src.find(line_object_tag, re);
        const std::size_t gt = tag == std::u16string::npos ? tag : src.find(u'>', tag);
        // When the object's tag is not found the flag is cleared, so that Apply sets the caret
        // behind the new character.
        if (gt != std::u16string::npos) src.insert(gt + 1, kCaret);
        else st.caret_flag = 0;
    }
    if (src.empty()) return 0;
    st.source = std::move(src);
    st.target_length = int32_t(st.target.size());
    st.start_shape = st.shape;
    st.start_style = st.style;
    enclosed = st;
    if (env_.open_enclosed_dialog) env_.open_enclosed_dialog();
    return 1;
}

// Returns 1 after a commit, -1 for an empty box and 0 for other failures. A failure after the
// source has been touched restores it from kept.
int TextBorderState::ApplyEnclosedChar(const std::u16string& target_box) {
    fcmini_ctx* sp = segments();
    if (!sp || !env_.commands) return 0;
    fcmini_ctx& s = *sp;
    EnclosedCharState& st = enclosed;
    // The selection records in document order, the later end first.
    const selection_range r = NormalizeSelection(s.anchor_rec, s.caret_rec, s);
    if (r.first_index > 0 && r.last_index > 0 && r.first_side > 0 && r.last_side > 0) {
        const bool later_first = r.last_index > r.first_index;
        caret_place(s.anchor_rec, s, later_first ? r.last_index : r.first_index, later_first ? r.last_side : r.first_side);
        caret_place(s.caret_rec, s, later_first ? r.first_index : r.last_index, later_first ? r.first_side : r.last_side);
    }
    if (target_box.empty()) {
        env_.ui.show(kEmptyTarget);
        return -1;
    }
    st.target = LimitToThreeHalfWidths(target_box);
    // A failed Apply leaves the source as it was, so that the next one does
    // not write a second character.
    const std::u16string kept = st.source;
    std::u16string& src = st.source;
    // An earlier Apply left its caret tag in the source, and a second Apply would add another.
    // With the flag set, the tag behind the line object has to stay.
    if (!st.caret_flag)
        if (const std::size_t c = src.find(kCaret); c != std::u16string::npos) src.erase(c, kCaret.size());
    // `MoveStartBeforeFont`.
    std::size_t start = src.find(kRepS);
    const std::size_t re = start == std::u16string::npos ? start : src.find(kRepE, start);
    if (start != std::u16string::npos && re != std::u16string::npos) {
        // When style start tags stand before the first font tag in the range, the marker moves to
        // that font tag, so the style tags stay outside the part that is replaced. range points
        // into src and must not be read after the erase; font counts from behind the old marker,
        // so start + font fits once the marker is gone.
        const std::u16string_view range(src.data() + start + kRepS.size(), re - start - kRepS.size());
        const std::size_t font = range.find(u"<font ");
        if (HasStyleStartTag(range) && font != std::u16string_view::npos && font > 0) {
            src.erase(start, kRepS.size());
            src.insert(start + font, kRepS);
        }
    }
    start = src.find(kRepS);
    if (start == std::u16string::npos) {
        src = kept;
        env_.ui.show(kEnclosedFailed);
        return 0;
    }
    std::size_t span_end = start + kRepS.size();
    std::u16string fragment = u"<rep></rep>";
    if (st.mode != ENCLOSED_MODE_CARET) {
        const std::size_t e = src.find(kRepE);
        if (e == std::u16string::npos || e < start) {
            src = kept;
            env_.ui.show(kEnclosedFailed);
            return 0;
        }
        span_end = e + kRepE.size();
        // An existing enclosure hands over its content for editing; a plain range is dropped and
        // written anew from the target.
        if (st.mode == ENCLOSED_MODE_ENCLOSED)
            fragment = u"<rep>" + src.substr(start + kRepS.size(), e - start - kRepS.size()) + u"</rep>";
    }
    std::u16string markup;
    if (BuildEnclosedMarkup(st, fragment, markup) != 0) {
        src = kept;
        env_.ui.show(kEnclosedFailed);
        return 0;
    }
    if (!st.caret_flag) markup += kCaret;
    // After the first Apply the repeated font tag is already in the source behind the markers, so
    // the enclosed mode does not add it again.
    if (st.mode != ENCLOSED_MODE_ENCLOSED) markup += st.font_to_repeat;
    // start still holds for MarkFrameUpdated because the replacement begins there; that call may
    // shift the text, so start is not used after it.
    src.replace(start, span_end - start, markup);
    MarkFrameUpdated(src, start);
    st.not_applied = 0;

    // `CEncPropertyDlg::CommitText`.
    std::u16string text = src;
    // The markers go only from this copy; src keeps them for the next Apply.
    remove_all(text, kRepS);
    remove_all(text, kRepE);
    std::string utf8 = to_utf8(text);
    if (commit(utf8, kEnclosedFailed) != 1) {
        src = kept;
        return 0;
    }
    // With an enclosure in place, the next Apply edits the markup between the markers instead of
    // adding a second character.
    st.mode = st.style != ENCLOSED_STYLE_NONE ? ENCLOSED_MODE_ENCLOSED : ENCLOSED_MODE_PLAIN;
    st.start_shape = st.shape;
    st.start_style = st.style;
    st.font_to_repeat.clear();
    st.target_length = int32_t(st.target.size());
    ReselectAfterEnclosedApply();
    return 1;
}

// With an enclosure, a selection or caret that the composition left usable is kept, and the
// remaining branches are fallbacks. Without one the plain target characters are selected.
void TextBorderState::ReselectAfterEnclosedApply() {
    fcmini_ctx* sp = segments();
    if (!sp) return;
    fcmini_ctx& s = *sp;
    caret_pos& a = s.anchor_rec;
    caret_pos& b = s.caret_rec;
    const auto inside = [&](const caret_pos& p) {
        return p.seg >= 0 && p.side > 0 && p.seg + (p.side == 2 ? 1 : 0) <= s.seg_count;
    };
    if (enclosed.style != ENCLOSED_STYLE_NONE) {
        if (inside(a) && inside(b)) return;
        // The composition put the caret where the worksheet marks it, behind
        // the new character: it stays there, so that what the teacher types
        // after 閉じる goes on behind the character.
        if (inside(b) && b.seg > 0 && (b.x > 0 || b.y > 0)) {
            a = caret_pos{};
            return;
        }
        int drawn = -1;
        for (int i = 1; i < s.seg_count && drawn < 0; ++i)
            if (at(s, i).drawn_x > 0) drawn = i;
        if (drawn > 0) {
            caret_place(a, s, drawn, 1);
            caret_place(b, s, drawn - 1, 1);
        } else if (a.seg <= 0) {
            a = b;
            a.side = 2;
        } else {
            b = a;
            b.side = 2;
        }
        return;
    }
    // Counts one segment for each UTF-16 unit: with the caret at segment 12, the anchor before it
    // and two characters, the anchor goes before segment 10 and the caret before 12. The start is
    // placed only when it lies above segment 0.
    const int length = int(enclosed.target.size());
    if (b.seg < a.seg) {
        if (a.seg - length > 0) caret_place(b, s, a.seg - length, 1);
        caret_place(a, s, a.seg, 1);
    } else if (b.seg - length > 0) {
        caret_place(a, s, b.seg - length, 1);
        caret_place(b, s, b.seg, 1);
    }
}

// Acts only while not_applied is 0, the value ApplyEnclosedChar sets. Clearing the anchor drops
// the selection, and the caret record stays.
void TextBorderState::CloseEnclosedChar() {
    fcmini_ctx* sp = segments();
    if (sp && enclosed.not_applied == 0) sp->anchor_rec = caret_pos{};
    if (sp && enclosed.not_applied == 0 && env_.commands && env_.commands->env().repaint)
        env_.commands->env().repaint();
}
