/*
 * Carries out the formatting commands for character styles, borders, alignment, fonts and
 * paragraph steps as edits of the stored document. A command translates the selection into
 * editCtx, where owner_frame, moji_id and a side name each end, gets a new text from the engine,
 * the border functions or the paragraph record, and passes it to commit. editCtx is rebuilt by
 * each command and means nothing across commands. Except for the steps, the wanted values are read
 * from env_.format, so the caller must set them before the call. A command returns 1 only when its
 * text was committed.
 */
#include "main/format/text_border_state.h"

#include <algorithm>
#include <cstdio>

#include "main/commands/edit_commands.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/document/edit_blocks.h"
#include "main/editengine/border_box.h"
#include "main/editengine/font_update.h"
#include "main/editengine/marking.h"
#include "main/editengine/wide_text.h"
#include "main/format/paragraph_steps.h"
#include "main/view/caret_format.h"
#include "main/view/caret_model.h"

namespace {

// Two places treat this character apart: the search for the first paragraph of a box stops in
// front of it, and the font command does not double its reference size.
constexpr int32_t kParaEnd = 0x21B2;
constexpr int kAskBaseAlignment = 370;
constexpr int kLeadingFormula = 184;

// Used by take_end when it walks back to a segment on which a style can end.
bool text_border_state_selectable(int32_t kind) {
    return kind == FSEG_CHAR || kind == FSEG_IMAGE || kind == FSEG_BOX || kind == FSEG_TABLE ||
           kind == FSEG_FORMULA || kind == FSEG_FIGURE || kind == FSEG_JIDORI;
}

// The lowest byte is written first, so 0x0000FF gives "255,0,0".
std::string colour_text(int32_t colour) {
    return std::to_string(colour & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) + "," +
           std::to_string((colour >> 16) & 0xFF);
}

// The "after" and "shown" reference characters of a font command.
int next_char(const fcmini_ctx& s, int from) {
    // 0 means that no character was found, and for that reason the callers accept only indices
    // above 0.
    for (int i = from; i < s.seg_count; ++i)
        if (s.segs[std::size_t(i)].kind == FSEG_CHAR) return i;
    return 0;
}

}  // namespace

int char_style_failure_message(int code) {
    switch (code) {
        case 0: return 104;
        case 1: return 105;
        case 2: return 106;
        case 3: return 107;
        case 4: return 108;
        case 11: return 193;
        default: return 0;
    }
}

// Codes 5 to 8 map onto messages 109 to 112; any other code gives 0.
int align_failure_message(int code) {
    return code >= 5 && code <= 8 ? 109 + (code - 5) : 0;
}

int font_failure_message(int kind) {
    switch (kind) {
        case 1: return 101;
        case 2: return 102;
        case 3: return 103;
        case 4: return 192;
        default: return 0;
    }
}

// Each command owns two neighbouring numbers, the increase first. Command 2 with direction 2 gives
// 210 + 4 + 1 = 215.
int step_failure_message(int command, int direction) {
    if (command < 0 || command > 2 || (direction != 1 && direction != 2)) return 0;
    return 210 + command * 2 + (direction - 1);
}

// The pairs are compared character for character, so an underline pair is removed only when its
// start tag has exactly one of the listed frame values.
void RemoveEmptyStylePairs(std::string& text) {
    static const char* const pairs[] = {
        "<bold-s /><bold-e />", "<italic-s /><italic-e />", "<superscript-s /><superscript-e />",
        "<subscript-s /><subscript-e />", "<ul-s frame=\"thin\" /><ul-e />", "<ul-s frame=\"double\" /><ul-e />",
        "<ul-s frame=\"dotted\" /><ul-e />", "<ul-s frame=\"dashed\" /><ul-e />",
        "<ul-s frame=\"wavedash\" /><ul-e />"};
    // Removing one pair can bring another together ("<bold-s /><i…/><bold-e />"
    // is not one, but a nested empty pair is): repeat until none is left.
    for (bool again = true; again;) {
        // In "<bold-s /><italic-s /><italic-e /><bold-e />" the first round finds only the italic
        // pair, because bold was looked for before the two bold tags met. The second round removes
        // them, and a third finds nothing and ends the loop.
        again = false;
        for (const char* p : pairs) {
            const std::string_view pair(p);
            // After an erase the search goes on at the same position, where the text behind the
            // pair now begins.
            for (std::size_t at = text.find(pair); at != std::string::npos; at = text.find(pair, at)) {
                text.erase(at, pair.size());
                again = true;
            }
        }
    }
}

// Narrows a range that starts on a formula or a figure to that one object: both ends get its ids,
// with side 1 at the start and side 2 at the end. It overwrites the end fields, so it has to run
// after they are filled. An index outside the list or another kind of segment changes nothing.
void SnapEditContextToObject(fcmini_edit_ctx& edit, const fcmini_ctx& segs, int first) {
    if (first < 0 || first >= segs.seg_count) return;
    const fseg& s = segs.segs[std::size_t(first)];
    if (s.kind != FSEG_FORMULA && s.kind != FSEG_FIGURE) return;
    edit.start_frame = edit.end_frame = s.owner_frame;
    edit.start_moji = edit.end_moji = s.moji_id;
    edit.start_side = 1;
    edit.end_side = 2;
}

// Null when there is no commands object or no document, and the context itself may be null as
// well. The commands therefore test the result before they use it.
fcmini_ctx* TextBorderState::segments() const {
    if (!env_.commands || !env_.commands->env().doc) return nullptr;
    return env_.commands->env().doc->env.ctx;
}

// Runs the font engine with editCtx on the stored text. The new text goes to `out`, and a result
// other than 0 means that it must not be committed.
int TextBorderState::run_engine(std::string& out) {
    CEditCommands& cmds = *env_.commands;
    CPrintDoc& doc = *cmds.env().doc;
    worksheet_view_state own;
    // The engine's environment is built from a view reference, so a default view stands in when
    // the commands have none.
    worksheet_view_state& view = cmds.env().view ? *cmds.env().view : own;
    const edit_env env = DocumentEditEnv(doc, view, cmds.env().style);
    return fcmini_update_font(cmds.env().dumps.mid, doc.m_internalXml, out, editCtx, cmds.env().dumps.fin, lastError,
                              env);
}

// The edit-command frame: store, file for undo, recompose, redraw; or the
// message and the worksheet as it was.
int TextBorderState::commit(std::string& text, int fail_message) {
    if (env_.format) env_.format->document_changed = 1;
    StripRangeMarkers(text);
    return env_.commands->ApplyEdit(text, fail_message);
}

// Fills the end fields from segment `last`, which must be a valid index. Some segments cannot
// serve as an end themselves, and then another one is taken first. An end_frame of -2 tells the
// caller that there is none and that the command has to stop.
void TextBorderState::take_end(int last, int last_side, bool in_nested) {
    const fcmini_ctx& s = *segments();
    const auto seg = [&](int i) -> const fseg& { return s.segs[std::size_t(i)]; };
    int end = last;
    // Inside a nested frame an end without an id is moved back to the nearest selectable segment
    // that has one. If there is none, `end` becomes -1.
    if (in_nested && seg(end).moji_id == 0) {
        int found = -1;
        for (int i = end; i >= 0 && found < 0; --i)
            if (text_border_state_selectable(seg(i).kind) && seg(i).moji_id > 0) found = i;
        end = found;
    } else if (seg(end).kind == FSEG_BOX && seg(end).moji_id == 0 && end + 1 < s.seg_count) {
        // A box without an id of its own is replaced by the segment right behind it.
        end = end + 1;
    } else if (seg(end).kind == FSEG_CHAR && last_side == 2 && seg(end).anchor > 0 &&
               seg(end).anchor < s.seg_count && seg(seg(end).anchor).kind == FSEG_NEST) {
        // The character is tied to a nested block and the range ends behind it. The end moves to
        // the last character with an id before the block's FSEG_END, so that the nested text is
        // included; without such a character it stays where it was.
        int found = end;
        for (int i = seg(end).anchor; i < s.seg_count && seg(i).kind != FSEG_END; ++i)
            if (seg(i).kind == FSEG_CHAR && seg(i).moji_id > 0) found = i;
        end = found;
    }
    if (end < 0) {
        editCtx.end_frame = -2;  // no end that a style can take
        return;
    }
    editCtx.end_frame = seg(end).owner_frame;
    editCtx.end_moji = seg(end).moji_id;
    editCtx.end_side = last_side;
}

// Codes 0 to 4 need a selection and go through the engine, while 11 is the border with its own
// path. The states in env_.format are the ones wanted after the toggle, not the ones the text has
// now.
int TextBorderState::ToggleCharStyle(int code, int value) {
    fcmini_ctx* sp = segments();
    if (!sp || !env_.format) return 0;
    if (code == 11) return toggle_border();
    if (code < 0 || code > 4 || !caret_has_selection(*sp)) return 0;
    fcmini_ctx& s = *sp;
    TypingFormat& f = *env_.format;
    const auto seg = [&](int i) -> const fseg& { return s.segs[std::size_t(i)]; };
    const selection_range r = NormalizeSelection(s.anchor_rec, s.caret_rec, s);
    if (r.first_index < 0 || r.last_index < 0 || r.last_index < r.first_index) return 0;

    editCtx = fcmini_edit_ctx{};
    int first = r.first_index;
    // A range can begin on a segment that takes no caret. The start then moves to the next segment
    // that does and that has an id; if none follows, it stays.
    if (seg(first).no_caret)
        for (int i = first + 1; i < s.seg_count; ++i)
            if (!seg(i).no_caret && seg(i).moji_id > 0) {
                first = i;
                break;
            }
    // A segment with id 0 is addressed through the one before it, while the side still comes from
    // the selection.
    const fseg& start = seg(first).moji_id == 0 && first > 0 ? seg(first - 1) : seg(first);
    editCtx.start_frame = start.owner_frame;
    editCtx.start_moji = start.moji_id;
    editCtx.start_side = r.first_side;
    CaretInfo info;
    CaretContextFlags flags;
    // Called here for flags.in_nested, which decides how take_end looks for the end.
    GetCaretInfo(s, s.caret_rec, s.anchor_rec, info, flags);
    take_end(r.last_index, r.last_side, flags.in_nested == 1);
    if (editCtx.end_frame == -2) return 0;

    editCtx.bold_state = f.bold;
    editCtx.underline_state = f.underline;
    editCtx.italic_state = f.italic;
    editCtx.superscript_state = f.superscript;
    editCtx.subscript_state = f.subscript;
    editCtx.format_request = code;
    editCtx.format_value = value;

    int found = 0;
    // Fills `info` again, this time from the selection's format; the script test below relies on
    // its vertical value.
    if (GetSelectionFormatState(s, s.caret_rec, s.anchor_rec, 0, 0, info, found, flags) != 0) return 0;
    bool release = false;
    // Superscript is wanted where the vertical state is 2. Both script states go to 0 and request
    // 4 replaces `code`; the branch below does the same for subscript on state 1 with request 3.
    // `release` keeps this in mind for the buttons after the commit.
    if (f.superscript && info.vertical == 2) {
        editCtx.superscript_state = editCtx.subscript_state = 0;
        editCtx.format_request = 4;
        release = true;
    } else if (f.subscript && info.vertical == 1) {
        editCtx.superscript_state = editCtx.subscript_state = 0;
        editCtx.format_request = 3;
        release = true;
    }
    editCtx.font_request = 0;
    editCtx.select_all = env_.commands->env().flags ? env_.commands->env().flags->select_all : 0;
    f.current_format_command = code;

    std::string out;
    if (run_engine(out) != 0) return 0;
    RemoveEmptyStylePairs(out);
    if (commit(out, char_style_failure_message(code)) != 1) return 0;
    // Recorded only after the commit, so a refused edit leaves the previous script_state in place.
    f.script_state = f.superscript ? 1 : f.subscript ? 2 : 0;
    // Only the case that cleared both script states releases the two buttons; after an ordinary
    // toggle they stay as they are.
    if (release && env_.release_button) {
        env_.release_button(32956);
        env_.release_button(32957);
    }
    f.current_format_command = -1;
    return 1;
}

// The border toggle: on, the range (or the first paragraph of the box at
// the caret) is boxed in the default kind; off, the box that encloses the
// range goes with its leading jidori run. A box that closed before the
// range is not this range's box: then nothing changes.
int TextBorderState::toggle_border() {
    fcmini_ctx& s = *segments();
    TypingFormat& f = *env_.format;
    const auto seg = [&](int i) -> const fseg& { return s.segs[std::size_t(i)]; };
    const bool selection = caret_has_selection(s);
    // Without a selection an empty position takes the place of the anchor, so the range comes from
    // the caret alone.
    const selection_range r = selection ? NormalizeSelection(s.anchor_rec, s.caret_rec, s)
                                        : NormalizeSelection(caret_pos{}, s.caret_rec, s);
    // Without a selection `last` stays -1, which the code below reads as "no end given".
    int first = r.first_index, last = selection ? r.last_index : -1;
    if (first < 0 || first >= s.seg_count) return 0;
    int last_side = r.last_side;
    // Off needs only a place inside the box: the enclosing box is found
    // from the marked document.
    if (last < 0 && f.border) {
        // Switching on with only a caret: go back to the frame segment the caret belongs to. A
        // FSEG_NEST directly before it shows a nested frame, and one followed at once by FSEG_END
        // is empty and gives no range.
        int frame = first;
        while (frame > 0 && seg(frame).kind != FSEG_FRAME)
            --frame;
        if (frame > 0 && seg(frame - 1).kind == FSEG_NEST && frame + 1 < s.seg_count && seg(frame + 1).kind != FSEG_END) {
            int a = frame + 1;
            // Passes over segments that have neither an owner frame nor an id, since they could
            // not be named as a start.
            while (a < s.seg_count && seg(a).owner_frame <= 0 && seg(a).moji_id <= 0)
                ++a;
            int b = a;
            // Stretches the range up to the segment before the paragraph's end character or the
            // frame's FSEG_END, so that only the first paragraph is boxed.
            while (b + 1 < s.seg_count && seg(b + 1).kind != FSEG_END &&
                   !(seg(b + 1).kind == FSEG_CHAR && seg(b + 1).chr.codes[0] == kParaEnd))
                ++b;
            if (a < s.seg_count) {
                first = a;
                last = b;
                last_side = 2;
            }
        }
    }
    editCtx = fcmini_edit_ctx{};
    const fseg& start = seg(first).moji_id == 0 && first > 0 ? seg(first - 1) : seg(first);
    editCtx.start_frame = start.owner_frame;
    editCtx.start_moji = start.moji_id;
    editCtx.start_side = r.first_side;
    if (last >= 0) {
        // The nested case of take_end is switched off here; its other two cases still apply.
        take_end(last, last_side, false);
        if (editCtx.end_frame == -2) return 0;
    }
    // The question is asked once, at the first formula with a non-zero formula_attr_a, however
    // many there are. A missing callback counts as yes, and a no returns before the document is
    // touched.
    if (first > 0 && last > 0) {
        for (int i = first; i <= last; ++i)
            if (seg(i).kind == FSEG_FORMULA && seg(i).formula.formula_attr_a != 0) {
                if (env_.ask && !env_.ask(kAskBaseAlignment)) return 0;
                break;
            }
    }
    editCtx.bold_state = f.bold;
    editCtx.underline_state = f.underline;
    editCtx.italic_state = f.italic;
    editCtx.superscript_state = f.superscript;
    editCtx.subscript_state = f.subscript;
    editCtx.format_request = 11;

    CPrintDoc& doc = *env_.commands->env().doc;
    std::string marked, out;
    // Marks the document here instead of calling run_engine, because both branches below work on
    // the marked text.
    if (mark_and_restore(&editCtx, &s, doc.m_internalXml, marked, lastError) != 0) return 0;
    if (f.border) {
        std::string name;
        if (env_.border_kinds) GetDefaultBorderKind(*env_.border_kinds, name);
        // No default kind and the kind "none" both become "thin", so that a border switched on
        // gets a line kind.
        if (name.empty() || name == "none") name = "thin";
        // Cuts a longer name to its first 11 characters; "thin" passes unchanged.
        editCtx.kakomi_frame = name.substr(0, 11);
        if (updKakomi(editCtx, marked, out, lastError) != 0) return 0;
    } else {
        std::u16string without, box;
        // Any result but 1 means that no box was found around the range, and the command ends
        // without a change.
        if (FindEnclosingBorderBox(without, marked, box) != 1) return 0;
        out = to_utf8(without);
    }
    f.current_format_command = -1;
    RemoveEmptyStylePairs(out);
    return commit(out, char_style_failure_message(11)) == 1 ? 1 : 0;
}

// `code` only chooses the failure message. The alignment itself is taken from env_.format->align,
// and a caret without a selection is enough.
int TextBorderState::AlignParagraph(int code) {
    fcmini_ctx* sp = segments();
    if (!sp || !env_.format) return 0;
    fcmini_ctx& s = *sp;
    const auto seg = [&](int i) -> const fseg& { return s.segs[std::size_t(i)]; };
    const bool selection = caret_has_selection(s);
    const selection_range r = selection ? NormalizeSelection(s.anchor_rec, s.caret_rec, s)
                                        : NormalizeSelection(caret_pos{}, s.caret_rec, s);
    if (r.first_index < 0 || r.first_index >= s.seg_count) return 0;
    editCtx = fcmini_edit_ctx{};
    editCtx.start_frame = seg(r.first_index).owner_frame;
    editCtx.start_moji = seg(r.first_index).moji_id;
    editCtx.start_side = r.first_side;
    if (selection && r.last_index >= 0 && r.last_index < s.seg_count) {
        editCtx.end_frame = seg(r.last_index).owner_frame;
        editCtx.end_moji = seg(r.last_index).moji_id;
        editCtx.end_side = r.last_side;
    }
    // The paragraph element at the range start: `para` paragraphs take
    // their alignment in their own start tag.
    {
        // A trial marking on a copy without an end, which lets the record look at the start alone.
        // It has its own message text, so that lastError is left to the real run, and if it fails
        // start_in_para keeps its default.
        fcmini_edit_ctx start_only = editCtx;
        start_only.end_frame = start_only.end_moji = start_only.end_side = 0;
        std::string marked, msg;
        if (mark_and_restore(&start_only, &s, env_.commands->env().doc->m_internalXml, marked, msg) == 0) {
            CParagraphAttr at;
            at.ParseSelectionUtf8(marked);
            editCtx.start_in_para = at.elementName == u"para" ? 1 : 0;
        }
    }
    editCtx.format_request = 5;
    editCtx.font_request = 0;
    editCtx.paragraph_align = env_.format->align;
    editCtx.select_all = env_.commands->env().flags ? env_.commands->env().flags->select_all : 0;
    env_.format->current_format_command = -1;
    std::string out;
    const int result = run_engine(out);
    // -2 is the one engine result that brings its own message; any other failure returns without
    // one from here.
    if (result == -2) {
        env_.commands->ShowMessage(kLeadingFormula);
        return 0;
    }
    if (result != 0) return 0;
    return commit(out, align_failure_message(code)) == 1 ? 1 : 0;
}

// Kinds 1 and 2 set the two font names, 3 the size and 4 the colour. Besides the new value the
// engine receives the attributes of two reference characters, one behind the range and one at its
// beginning. The engine, the document's defaults and the formulas all take part, so a failure has
// to put the defaults back.
int TextBorderState::ApplyFontAttribute(int kind) {
    fcmini_ctx* sp = segments();
    if (!sp || !env_.format || kind < 1 || kind > 4) return 0;
    fcmini_ctx& s = *sp;
    TypingFormat& f = *env_.format;
    const auto seg = [&](int i) -> const fseg& { return s.segs[std::size_t(i)]; };
    if (!caret_has_selection(s)) return 0;
    CEditCommands& cmds = *env_.commands;
    const int32_t select_all = cmds.env().flags ? cmds.env().flags->select_all : 0;
    // Under Select All the selection is made again first, so that the positions read below belong
    // to it.
    if (select_all == 1) cmds.SelectAll();
    if (env_.cancel_formula_edit) env_.cancel_formula_edit();

    CaretInfo info;
    CaretContextFlags flags;
    int found = 0;
    if (GetSelectionFormatState(s, s.caret_rec, s.anchor_rec, 0, 0, info, found, flags) != 0) return 0;
    const selection_range r = NormalizeSelection(s.anchor_rec, s.caret_rec, s);
    if (r.first_index < 0 || r.first_index >= s.seg_count) return 0;
    editCtx = fcmini_edit_ctx{};
    editCtx.start_frame = seg(r.first_index).owner_frame;
    editCtx.start_moji = seg(r.first_index).moji_id;
    editCtx.start_side = r.first_side;
    int end = r.last_index;
    if (end >= 0 && end < s.seg_count) {
        // Under Select All the end moves on to the last segment with an id. The walk stops at a
        // following frame of type 20 or 4; a frame at `end` itself does not stop it.
        if (select_all == 1) {
            int last_char = end;
            for (int i = end; i < s.seg_count; ++i) {
                const fseg& g = seg(i);
                if ((g.kind == FSEG_FRAME || g.kind == 102) && i > end &&
                    (g.frame.frame_type == 20 || g.frame.frame_type == 4))
                    break;
                if (g.moji_id > 0) last_char = i;
            }
            end = last_char;
        }
        editCtx.end_frame = seg(end).owner_frame;
        editCtx.end_moji = seg(end).moji_id;
        editCtx.end_side = r.last_side;
    }
    // Has to follow the end fields, which it overwrites when the range starts on a formula or a
    // figure.
    SnapEditContextToObject(editCtx, s, r.first_index);

    // The reference characters: the one after the range, the one the range
    // shows first.
    const int hi = std::max(s.anchor_rec.seg, s.caret_rec.seg), lo = std::min(s.anchor_rec.seg, s.caret_rec.seg);
    // The type of the frame at the later end of the selection decides below which default size
    // gives way. 0 means that no frame was found.
    int frame_type = 0;
    if (hi >= 0 && hi < s.seg_count) {
        const int fs = owner_frame_segment(s, seg(hi).owner_frame);
        if (fs >= 0) frame_type = seg(fs).frame.frame_type;
    }
    int after = hi >= 0 ? next_char(s, hi + 1) : 0;
    int ref = 0;
    // With both positions on side 2 the first segment lies outside the range: 12 and 15 give 13.
    // When both are on the same segment, that segment is taken.
    if (s.anchor_rec.side == 2 && s.caret_rec.side == 2) ref = lo != hi ? lo + 1 : std::max(hi, 0);
    else ref = editCtx.start_side == 1 ? lo : lo + 1;
    // Needed when lo + 1 runs past the last segment or when `lo` is negative.
    ref = std::clamp(ref, 0, std::max(0, s.seg_count - 1));
    int shown = 0;
    // Characters that stand directly before a line segment or one of kind 107 are passed over. If
    // none remains, `shown` stays 0, which the helpers below read as no character.
    for (int i = ref; i + 1 < s.seg_count; ++i) {
        const fseg& g = seg(i);
        const int32_t nk = seg(i + 1).kind;
        if (g.kind == FSEG_CHAR && !g.no_caret && nk != FSEG_LINE && nk != 107) {
            shown = i;
            break;
        }
    }
    // Gives an empty name for index 0, for a segment that is not a character and for a font number
    // outside the table.
    const auto font_of = [&](int i) -> std::string {
        if (i <= 0 || seg(i).kind != FSEG_CHAR) return {};
        const std::size_t fi = std::size_t(seg(i).chr.font);
        return fi < s.fonts.size() ? s.fonts[fi].face : std::string();
    };
    const std::string after_font = font_of(after);
    if (kind == 1) {
        editCtx.jfont_name = f.jfont;
        editCtx.jfont_name_after = after_font;
    } else if (kind == 2) {
        editCtx.lfont_name = f.lfont;
        editCtx.lfont_name_after = after_font;
    } else {
        // Size and colour commands must name both fonts too. The names in the lists come first,
        // and an empty list falls back to the font of the shown character.
        const std::string lj = env_.listed_jfont ? env_.listed_jfont() : std::string();
        const std::string ll = env_.listed_lfont ? env_.listed_lfont() : std::string();
        editCtx.jfont_name = lj.empty() ? font_of(shown) : lj;
        editCtx.lfont_name = ll.empty() ? font_of(shown) : ll;
        editCtx.jfont_name_after = editCtx.lfont_name_after = after_font;
    }

    // The document's defaults give way to the fonts of the text; a failed
    // command puts them back.
    document_font_defaults saved;
    if (env_.defaults) {
        // Saved as a whole before anything is cleared, so that restore does not need to know which
        // members this kind has changed.
        saved = *env_.defaults;
        document_font_defaults& d = *env_.defaults;
        if (kind == 1) d.question_jfont.clear(), d.answer_jfont.clear();
        if (kind == 2) d.question_lfont.clear(), d.answer_lfont.clear();
        // The default sizes give way for every kind, but only the one that fits the frame type, or
        // both under Select All.
        if (select_all == 1 || frame_type == FRAME_MONDAI) d.question_size = 0.0f;
        if (select_all == 1 || frame_type == FRAME_KAITO) d.answer_size = 0.0f;
    }
    const auto restore = [&] {
        if (env_.defaults) *env_.defaults = saved;
    };

    // Stored sizes are hundredths, so 1050 becomes 10.5; index 0 gives 0.
    const auto size_of = [&](int i) { return i > 0 ? float(seg(i).chr.font_size) / 100.0f : 0.0f; };
    // The wanted size counts only when it is above 0; otherwise the shown character's size is
    // passed on.
    editCtx.font_size = f.size > 0.0f ? f.size : size_of(shown);
    editCtx.font_size_after = size_of(after);
    // A character with a vertical shift counts with twice its stored size: 525 becomes 5.25 and
    // then 10.5.
    if (after > 0 && seg(after).chr.shift_y != 0 && seg(after).chr.codes[0] != kParaEnd)
        editCtx.font_size_after *= 2.0f;
    // Select All takes the following colour from the later end of the selection itself and not
    // from a character behind it.
    const int colour_after = select_all == 1 ? hi : after;
    // Only kind 4 uses the red, green and blue of env_.format. The other kinds hand over the shown
    // character's colour, or "0,0,0" when there is none.
    editCtx.font_color = kind == 4 ? std::to_string(f.red) + "," + std::to_string(f.green) + "," + std::to_string(f.blue)
                                   : colour_text(shown > 0 ? seg(shown).chr.colour : 0);
    editCtx.font_color_after =
        colour_text(colour_after > 0 && seg(colour_after).kind == FSEG_CHAR ? seg(colour_after).chr.colour : 0);

    f.font_changed = 1;
    editCtx.font_request = 1;
    editCtx.format_request = kind;
    editCtx.select_all = select_all;
    f.current_format_command = -1;
    std::string out;
    // This failure and the one at the commit both have to call restore, or the cleared defaults
    // would stay behind with a text that did not change.
    if (run_engine(out) != 0) {
        restore();
        return 0;
    }
    // The formulas of the selection take the size or colour too, their new
    // sizes going into the same text, so that one undo step holds both.
    if ((kind == 3 || kind == 4) && env_.restyle_formulas) env_.restyle_formulas(kind, out);
    if (commit(out, font_failure_message(kind)) != 1) {
        restore();
        return 0;
    }
    return 1;
}

// Moves the left indent (0), the space before (1) or the space after (2) by one step. It marks the
// document, lets the step functions build the text and commits that; unlike the other commands it
// does not need env_.format.
int TextBorderState::step(int which, int direction) {
    fcmini_ctx* sp = segments();
    if (!sp) return 0;
    fcmini_ctx& s = *sp;
    const auto seg = [&](int i) -> const fseg& { return s.segs[std::size_t(i)]; };
    const bool selection = caret_has_selection(s);
    const selection_range r = selection ? NormalizeSelection(s.anchor_rec, s.caret_rec, s)
                                        : NormalizeSelection(caret_pos{}, s.caret_rec, s);
    if (r.first_index < 0 || r.first_index >= s.seg_count) return 0;
    editCtx = fcmini_edit_ctx{};
    int first = r.first_index;
    // The indent step looks for a start with an id: it goes back to the nearest segment that has
    // one, or to index 0.
    if (which == 0 && seg(first).moji_id == 0) {
        int i = first;
        while (i > 0 && seg(i).moji_id == 0)
            --i;
        first = i;
    }
    editCtx.start_frame = seg(first).owner_frame;
    editCtx.start_moji = seg(first).moji_id;
    editCtx.start_side = r.first_side;
    // The range starts at a table segment whose start has no id. When the caret is not in a cell,
    // the segment before the table gives the start, with the side taken from the range's end;
    // inside a cell the start stays as it is.
    if (seg(r.first_index).kind == FSEG_TABLE && editCtx.start_moji == 0 && r.first_index > 0) {
        CaretInfo info;
        CaretContextFlags flags;
        GetCaretInfo(s, s.caret_rec, s.anchor_rec, info, flags);
        if (flags.in_cell == 0) {
            editCtx.start_frame = seg(r.first_index - 1).owner_frame;
            editCtx.start_moji = seg(r.first_index - 1).moji_id;
            editCtx.start_side = r.last_side;
        }
    }
    if (selection && r.last_index >= 0 && r.last_index < s.seg_count) {
        editCtx.end_frame = seg(r.last_index).owner_frame;
        editCtx.end_moji = seg(r.last_index).moji_id;
        editCtx.end_side = r.last_side;
    }
    editCtx.format_request = 5;

    CEditCommands& cmds = *env_.commands;
    CPrintDoc& doc = *cmds.env().doc;
    std::string marked;
    if (mark_and_restore(&editCtx, &s, doc.m_internalXml, marked, lastError) != 0) return 0;
    const worksheet_view_state* view = cmds.env().view;
    // `paragraph` is a member that lives on between steps, so its context is set anew from the
    // current document each time.
    paragraph.context = paragraph_context_of(s, cmds.env().style,
                                             view && view->work_mode == WORK_MODE_ANSWER_SHEET ? 1 : 0);
    std::u16string result;
    const std::u16string wide = to_wide(marked);
    const int stepped = which == 0 ? StepLeftIndentText(paragraph, wide, direction, result)
                                   : StepSpaceText(paragraph, wide, direction, which == 1, result);
    // A limit that was reached or a range without a paragraph ends the command quietly, with
    // nothing stored.
    if (stepped != 0) return 0;
    std::string text = to_utf8(result);
    return commit(text, step_failure_message(which, direction)) == 1 ? 1 : 0;
}

int TextBorderState::StepLeftIndent(int direction) {
    return step(0, direction);
}
int TextBorderState::StepSpaceBefore(int direction) {
    return step(1, direction);
}
int TextBorderState::StepSpaceAfter(int direction) {
    return step(2, direction);
}
