/*
 * Marks the selected paragraphs in the stored document, turns their attributes into the values of
 * a dialog and writes the edited values back through the editing commands. OpenParagraphProperties
 * fills a ParagraphDialogState and hands it to a callback, ShowParagraphValues turns the state
 * into box texts, and ApplyParagraphValues reads such texts back. They share the state's record,
 * which is parsed when the dialog opens, so the state must come from that command before it is
 * shown or applied. A negative mark stands for a value that differs between paragraphs; it shows
 * as an empty text, and an empty box leaves the paragraphs' own values in place.
 */
#include "main/format/paragraph_properties.h"

#include <cmath>
#include <cstdio>

#include "main/commands/edit_commands.h"
#include "main/compose/caret_stops.h"
#include "main/editengine/marking.h"
#include "main/editengine/wide_text.h"
#include "main/text/units.h"
#include "main/view/caret_model.h"

namespace {

// Message numbers for ui.show. The first is sent with the box's name and its range as arguments,
// the second without any.
constexpr int kOutOfRange = 225, kFirstLineNeeded = 333;
// Divides the width of a line's segment to give the number of characters that bounds the indents.
constexpr int32_t kParagraphPropertiesCharWidth = 1050;

std::u16string paragraph_properties_wide(const std::string& s) {
    return to_wide(s);
}

// Two decimals and the unit, the form in which the indents are written: 1.5 gives "1.50em".
std::u16string em(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%0.2fem", value);
    return paragraph_properties_wide(text);
}

double number_of(const std::u16string& text) {
    return c_strtod(to_utf8(text));
}

// Each search starts again at the front, so an occurrence formed when the text closes up around a
// removed one goes too. `what` must not be empty, since an empty text is found every time and the
// loop would not end.
void paragraph_properties_remove_all(std::u16string& text, std::u16string_view what) {
    for (std::size_t at; (at = text.find(what)) != std::u16string::npos;)
        text.erase(at, what.size());
}

// Drops the fraction. The ranges hold whole numbers, so -2.0 simply reads "-2" in the message.
std::string whole(double v) {
    return std::to_string(int(v));
}

}  // namespace

// A mixed alignment (-1) becomes the empty text, which an Apply reads as no change. Code 2 and
// every code without a case of its own show as left-aligned.
std::u16string ParagraphAlignmentText(int32_t code) {
    switch (code) {
        case -1: return u"";
        case 1: return u"両端揃え";
        case 3: return u"右揃え";
        case 4: return u"中央揃え";
        default: return u"左揃え";
    }
}

// Not an exact inverse of ParagraphAlignmentText: the empty text of a mixed alignment gives 5, so
// ApplyParagraphValues tests for an empty text before it asks here.
int32_t ParagraphAlignmentChoice(std::u16string_view text) {
    if (text == u"両端揃え") return 1;
    if (text == u"左揃え") return 2;
    if (text == u"右揃え") return 3;
    if (text == u"中央揃え") return 4;
    return 5;
}

std::u16string FirstLineKindText(int32_t kind) {
    switch (kind) {
        case 0: return u"なし";
        case 1: return u"字下げ";
        case 2: return u"ぶら下げ";
        default: return u"";
    }
}

// Here -1 covers both the empty text of a mixed kind and a text that is none of the three.
int32_t FirstLineKindChoice(std::u16string_view text) {
    if (text == u"なし") return 0;
    if (text == u"字下げ") return 1;
    if (text == u"ぶら下げ") return 2;
    return -1;
}

// The kind is not stored but follows from which indent is larger: 1.5 against 0 is an indent (1),
// 0 against 1.5 is hanging (2), and equal values are none (0).
int32_t FirstLineKindOf(const _TParagraph& p) {
    const double indent = leading_number(p.values[PA_INDENT]), indent2 = leading_number(p.values[PA_INDENT2]);
    return indent > indent2 ? 1 : indent < indent2 ? 2 : 0;
}

int OpenParagraphProperties(const paragraph_command_env& env) {
    if (!env.commands || !env.commands->env().doc || !env.commands->env().doc->env.ctx) return 0;
    CEditCommands& commands = *env.commands;
    CPrintDoc& doc = *commands.env().doc;
    const fcmini_ctx& s = *doc.env.ctx;
    const selection_range r = NormalizeSelection(s.anchor_rec, s.caret_rec, s);
    if (r.first_index < 0 || r.first_index >= s.seg_count) return 0;
    const fseg& first = s.segs[std::size_t(r.first_index)];
    ParagraphDialogState state;
    fcmini_edit_ctx& ctx = state.ctx;
    ctx.start_frame = first.owner_frame;
    ctx.start_moji = first.moji_id;
    ctx.start_side = r.first_side;
    // Without a selection the end fields keep their defaults and only the start is given.
    if (caret_has_selection(s) && r.last_index >= 0 && r.last_index < s.seg_count) {
        ctx.end_frame = s.segs[std::size_t(r.last_index)].owner_frame;
        ctx.end_moji = s.segs[std::size_t(r.last_index)].moji_id;
        ctx.end_side = r.last_side;
    }
    ctx.start_in_para = first.nest_depth != 0 ? 1 : 0;
    ctx.format_request = 5;
    ctx.paragraph_align = env.text_align;
    ctx.select_all = env.select_all;
    // Markers left in the stored form do not reach the dialog.
    std::u16string internal = paragraph_properties_wide(doc.m_internalXml);
    paragraph_properties_remove_all(internal, u"<rep-s />");
    paragraph_properties_remove_all(internal, u"<rep-e />");
    std::string marked, msg;
    // A failed marking returns before the callback runs, so no dialog opens on a state that is
    // only partly filled.
    if (mark_and_restore(&ctx, &s, to_utf8(internal), marked, msg) != 0) return 0;
    const worksheet_view_state* view = commands.env().view;
    // The context is put in place before the record parses the text and before LoadParagraphValues
    // asks it for values. Without a view the last argument is 0.
    state.record.context =
        paragraph_context_of(s, commands.env().style, view && view->work_mode == WORK_MODE_ANSWER_SHEET ? 1 : 0);
    state.record.ParseSelectionUtf8(marked);
    LoadParagraphValues(state);
    // The indent ranges follow the width of the line that holds the first
    // selected segment.
    const int line = first.line_index;
    // line_index is the position of the line's own segment in segs. A width of 42000 gives 42000 /
    // 1050 - 1 = 39 characters; an index outside the list falls back to 5.
    const int32_t n = line >= 0 && line < s.seg_count ? s.segs[std::size_t(line)].width / kParagraphPropertiesCharWidth - 1 : 5;
    if (n > 0) {
        state.indent_min = -2;
        state.indent_max = n;
        state.width_min = 0;
        state.width_max = n;
    } else {
        // Reached when the line is narrower than two characters. Only the indent range is
        // narrowed; the width keeps its default range of 0 to 5.
        state.indent_min = 0;
        state.indent_max = 1;
    }
    // The state is a local of this function, so a callback that needs it after returning must copy
    // it.
    if (env.open_dialog) env.open_dialog(state);
    return 1;
}

// Starts from the record's getters and the first paragraph, then goes through the others and
// replaces a member by its mixed mark where a paragraph disagrees. The mark is -3 for the left
// indent, whose real values may be negative, and -1 for the rest. A later paragraph that lacks a
// margin, spacing, gap or alignment does not count as different.
void LoadParagraphValues(ParagraphDialogState& st) {
    CParagraphAttr& r = st.record;
    st.space_before = r.GetSpaceBefore();
    st.space_after = r.GetSpaceAfter();
    st.line_gap = r.GetLineGap();
    st.alignment = r.GetAlignment();
    if (r.BuildParagraphList() != 0 || r.paragraphs.empty()) return;
    // Normalised on a copy, so the record keeps the paragraphs as it read them.
    _TParagraph p = r.paragraphs.front();
    NormalizeParagraphIndents(p);
    st.first_line_kind = FirstLineKindOf(p);
    st.first_line_width = std::fabs(leading_number(p.values[PA_INDENT]) - leading_number(p.values[PA_INDENT2]));
    st.left_indent = leading_number(p.values[PA_MARGIN_LEFT]);
    for (std::size_t k = 1; k < r.paragraphs.size(); ++k) {
        _TParagraph q = r.paragraphs[k];
        NormalizeParagraphIndents(q);
        const std::u16string& margin = q.values[PA_MARGIN_LEFT];
        // Margins of 1.00em and 2.00em end here as -3, which lies below the lowest indent the
        // dialog accepts and so cannot pass for a typed one.
        if (!margin.empty() && leading_number(margin) != st.left_indent) st.left_indent = -3;
        const std::u16string& before = q.values[PA_SPACE_BEFORE];
        if (!before.empty() && leading_number(before) != st.space_before) st.space_before = -1;
        const std::u16string& after = q.values[PA_SPACE_AFTER];
        if (!after.empty() && leading_number(after) != st.space_after) st.space_after = -1;
        const std::u16string& gap = q.values[PA_GYOKAN];
        if (!gap.empty() && leading_number(gap) != st.line_gap) st.line_gap = -1;
        const int32_t align = ParagraphAlignCode(q.values[PA_TEXT_ALIGN]);
        // Tested before the next statement can turn st.alignment into -1, which would hide that
        // the first paragraph was right-aligned or centred.
        if (align == 3 || align == 4 || st.alignment == 3 || st.alignment == 4) st.indent_lock = 1;
        if (!q.values[PA_TEXT_ALIGN].empty() && align != st.alignment) st.alignment = -1;
        if (FirstLineKindOf(q) != st.first_line_kind) {
            // The width goes with the kind, since one number cannot describe an indent in one
            // paragraph and a hanging line in another.
            st.first_line_kind = -1;
            st.first_line_width = -1;
        }
        const double width = std::fabs(leading_number(q.values[PA_INDENT]) - leading_number(q.values[PA_INDENT2]));
        // A width is never negative, so once the member is -1 each later paragraph differs from it
        // and the mark stays.
        if (width != st.first_line_width) st.first_line_width = -1;
    }
}

// Changes the state as well: a mixed number leaves its box empty and is then replaced by a real
// value, so that Apply's range checks pass for a box left empty. A second call on the same state
// would therefore show those numbers. The alignment and the first-line kind keep their -1.
paragraph_shown_values ShowParagraphValues(ParagraphDialogState& st) {
    const auto one = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", v);
        return paragraph_properties_wide(text);
    };
    paragraph_shown_values shown;
    shown.alignment = ParagraphAlignmentText(st.alignment);
    // Indents down to -2 are real values, so the test cannot be against 0 as it is for the other
    // members.
    if (st.left_indent < -2) st.left_indent = st.record.GetMarginLeft();
    else shown.left_indent = one(st.left_indent);
    if (st.space_after < 0) st.space_after = st.record.GetSpaceAfter();
    else shown.space_after = one(st.space_after);
    if (st.space_before < 0) st.space_before = st.record.GetSpaceBefore();
    else shown.space_before = one(st.space_before);
    if (st.line_gap < 0) st.line_gap = st.record.GetLineGap();
    else shown.line_gap = one(st.line_gap);
    shown.first_line = FirstLineKindText(st.first_line_kind);
    if (st.first_line_width < 0) st.first_line_width = 0;
    else shown.first_line_width = one(st.first_line_width);
    return shown;
}

// Checks every number first, then writes the filled boxes into the record's valueText, and last
// rebuilds the text and commits it. The first check that fails shows its message and returns while
// the record is still untouched.
int ApplyParagraphValues(ParagraphDialogState& st, const paragraph_apply_values& v, CEditCommands& commands,
                         const settings_ui& ui) {
    // The boxes' numbers (an empty box keeps the value loaded), checked
    // against their ranges in the dialog's order.
    const auto read = [](const std::u16string& text, double held) { return text.empty() ? held : number_of(text); };
    const double indent = read(v.left_indent, st.left_indent), after = read(v.space_after, st.space_after);
    const double before = read(v.space_before, st.space_before), gap = read(v.line_gap, st.line_gap);
    const double width = read(v.first_line_width, st.first_line_width);
    struct check {
        double value, low, high;
        const char* name;
        std::string range;
    };
    const check checks[] = {
        {indent, st.indent_min, st.indent_max, "左インデント", whole(st.indent_min) + "以上" + whole(st.indent_max)},
        {after, 0, 5, "段落後間隔", "0以上5以下"},
        {before, 0, 5, "段落前間隔", "0以上5以下"},
        {gap, 0, 100, "行間", "0以上100以下"},
        {width, st.width_min, st.width_max, "幅", "0以上" + whole(st.width_max)},
    };
    for (const check& c : checks) {
        // A mixed value that stays mixed (its box left empty) is not checked.
        if (c.value < c.low || c.value > c.high) {
            ui.show(kOutOfRange, {c.name, c.range});
            return 0;
        }
    }
    const int32_t kind = FirstLineKindChoice(v.first_line);
    // Unlike `width` above, an empty box counts as 0 here and not as the loaded value, so the test
    // below sees only what was typed.
    const double line_width = v.first_line_width.empty() ? 0.0 : number_of(v.first_line_width);
    // A width needs a kind to decide which of the two indents takes it. An unchosen kind with an
    // empty or zero width passes and leaves both indents alone.
    if (kind == -1 && line_width != 0.0) {
        ui.show(kFirstLineNeeded);
        return 0;
    }
    CParagraphAttr& r = st.record;
    // Taken before the first write below; a later copy would already hold the new values.
    const std::u16string kept_text = r.text;
    const auto kept_values = r.valueText;
    if (!v.alignment.empty()) r.SetAlignment(ParagraphAlignmentChoice(v.alignment));
    if (!v.left_indent.empty()) r.valueText[PA_MARGIN_LEFT] = em(indent);
    if (kind != -1 || line_width != 0.0) {
        // Both indents are written together, so that a change of kind leaves no old value behind.
        // Kind 1 with 1.5 writes 1.50em and 0.00em, kind 2 the reverse, and kind 0 writes 0.00em
        // twice.
        r.valueText[PA_INDENT] = em(kind == 1 ? line_width : 0.0);
        r.valueText[PA_INDENT2] = em(kind == 2 ? line_width : 0.0);
    }
    // The two spacings are written as bare numbers, while the gap carries "pt" and the indents
    // "em".
    if (!v.space_before.empty()) r.valueText[PA_SPACE_BEFORE] = format_hundredths(before);
    if (!v.space_after.empty()) r.valueText[PA_SPACE_AFTER] = format_hundredths(after);
    if (!v.line_gap.empty()) r.valueText[PA_GYOKAN] = format_hundredths(gap) + u"pt";
    // Switched on for this one call only, so that later uses of the record find it at 0 again.
    r.perParagraph = 1;
    r.ApplyToSelection();
    r.perParagraph = 0;
    std::string text = to_utf8(r.GetResultText(true));
    StripRangeMarkers(text);
    // The worksheet goes back when the new text does not compose, and the
    // record with it.
    if (commands.ApplyEdit(text, 0) != 1) {
        r.text = kept_text;
        r.valueText = kept_values;
        return 0;
    }
    return 1;
}
