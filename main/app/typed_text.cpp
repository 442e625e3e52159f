#include "main/app/typed_text.h"

#include <cstdio>

#include "main/commands/command_selection.h"
#include "main/commands/edit_commands.h"
#include "main/compose/caret_stops.h"
#include "main/document/edit_blocks.h"
#include "main/editengine/typing.h"
#include "main/editengine/typing_format.h"
#include "main/format/format_bars.h"
#include "main/format/format_sync.h"
#include "main/text/messages.h"
#include "main/view/caret_format.h"
#include "main/view/caret_model.h"

namespace {

// The message of a failed recomposition after typing.
constexpr int kTypingFailedMessage = 309;

bool utf8_continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the "&lt;" or "&gt;" that begins at i, else 0.
std::size_t bracket_entity_at(std::string_view t, std::size_t i) {
    const std::string_view rest = t.substr(i);
    return rest.starts_with("&lt;") || rest.starts_with("&gt;") ? 4 : 0;
}

std::string colour_text(int32_t r, int32_t g, int32_t b) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%d,%d,%d", int(r), int(g), int(b));
    return buf;
}

// The size box's value: its entry, else entry 5 of the list.
float toolbar_size(float chosen) {
    if (chosen > 0.0f) return chosen;
    const std::vector<std::string>& sizes = font_size_list();
    if (sizes.size() > 5) return std::strtof(sizes[5].c_str(), nullptr);
    return 10.5f;
}

}  // namespace

std::vector<std::string> split_typed_text(std::string_view text, std::size_t limit) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    if (limit == 0 || text.size() <= limit) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t cut = std::min(text.size(), from + limit);
        if (cut < text.size()) {
            while (cut > from && utf8_continuation(static_cast<unsigned char>(text[cut]))) --cut;
            // An entity the cut would split goes whole into the next piece.
            for (std::size_t k = cut > from + 3 ? cut - 3 : from; k < cut; ++k)
                if (bracket_entity_at(text, k) && k + 4 > cut) {
                    cut = k;
                    break;
                }
            if (cut == from) cut = std::min(text.size(), from + limit);  // a limit below one character
        }
        pieces.emplace_back(text.substr(from, cut - from));
        from = cut;
    }
    return pieces;
}

int UpdateTypedText(typed_text_env& env, int start, int start_side, int end, int end_side, const std::string& text) {
    if (!env.commands || !env.commands->env().doc || !env.commands->env().doc->env.ctx) return TYPED_UNCHANGED;
    CEditCommands& cmds = *env.commands;
    CPrintDoc& doc = *cmds.env().doc;
    fcmini_ctx& s = *doc.env.ctx;
    const auto valid = [&](int i) { return i >= 0 && i < s.seg_count; };
    const auto seg = [&](int i) -> const fseg& { return s.segs[std::size_t(i)]; };
    if (!valid(start) || (end >= 0 && !valid(end))) return TYPED_UNCHANGED;

    // Across frames, across table cells, and over a Select All section
    // nothing is typed.
    if (end >= 0 && seg(start).owner_frame != seg(end).owner_frame) return TYPED_UNCHANGED;
    CaretInfo info;
    CaretContextFlags flags;
    GetCaretInfo(s, s.caret_rec, s.anchor_rec, info, flags);
    if (env.select_all) return TYPED_UNCHANGED;
    if (flags.in_cell && end >= 0) {
        int cells = 0;
        for (int i = start; i <= end; ++i) cells += seg(i).kind == FSEG_CELL;
        if (seg(end).kind == FSEG_TABLE) ++cells;
        if (cells > 0) return TYPED_UNCHANGED;
    }

    fcmini_edit_ctx& e = cmds.editCtx;
    e = fcmini_edit_ctx{};
    e.start_frame = seg(start).owner_frame;
    e.start_moji = seg(start).moji_id;
    e.start_side = start_side;
    // The paragraphs of a table cell are para elements: Enter there closes
    // and reopens a para.
    e.start_in_para = flags.in_cell ? 1 : 0;

    if (end < 0) {
        // Backspace stopped at a problem number's marks: the typing goes
        // nowhere, the selection collapses.
        if (env.after_overlay && *env.after_overlay && start > 0 && IsOverlaySegment(start - 1, s)) {
            *env.after_overlay = 0;
            s.anchor_rec = caret_pos{};
            return TYPED_UNCHANGED;
        }
        // A caret alone: the start without an end.
    } else {
        int last = end;
        while (last > start && last > 0 && (IsOverlaySegment(last, s) || seg(last).moji_id == 0)) --last;
        // A range ending on an enclosed character ends behind its inner text.
        const int inner = flags.in_nested ? -1 : LastCharOfCarriedNest(s, last);
        e.end_frame = seg(inner >= 0 ? inner : last).owner_frame;
        e.end_moji = seg(inner >= 0 ? inner : last).moji_id;
        e.end_side = end_side;
    }
    // In a text box: the whole content selected is the box itself (the
    // character that carries it); text that empties the box's one item
    // takes the box away with it.
    if (flags.in_nested) {
        const nested_frame_span box = NestedFrameOf(s, start);
        if (end >= 0 && box.whole(start, end)) {
            if (box.carrier >= 0) {
                e.start_frame = e.end_frame = seg(box.carrier).owner_frame;
                e.start_moji = e.end_moji = seg(box.carrier).moji_id;
            }
            e.box_selected = 1;
        }
        e.box_unwrap = box.count == 1 && e.box_selected != 1 && text.empty() ? 1 : 0;
    }

    // A position without a character id types at the character before it
    // in the same frame.
    if (e.start_moji == 0) {
        int found = -1;
        for (int i = start - 1; i >= 1 && found < 0; --i)
            if (seg(i).moji_id != 0) found = i;
        if (found < 0 || seg(found).owner_frame != seg(start).owner_frame) return TYPED_UNCHANGED;
        e.start_moji = seg(found).moji_id;
        e.start_side = 2;
    }

    // A problem frame without its problem takes no insertion: the first
    // frame segment of the caret's frame (or of a frame in it) tells. The
    // composition's index of the frame segments holds them in the order of
    // the array, so that the first found there is the first of the array;
    // without the index (or when it names none) the array is walked.
    const auto of_caret_frame = [&](const fseg& f) {
        return f.kind == FSEG_FRAME && (f.owner_frame == e.start_frame || f.frame.frame_no == e.start_frame) &&
               f.frame.frame_type != 0;
    };
    const fseg* caret_frame = nullptr;
    for (const int32_t i : s.frame_segs) {
        if (!valid(i)) {
            caret_frame = nullptr;
            break;
        }
        if (of_caret_frame(seg(i))) {
            caret_frame = &seg(i);
            break;
        }
    }
    for (int i = 0; !caret_frame && i < s.seg_count; ++i)
        if (of_caret_frame(seg(i))) caret_frame = &seg(i);
    if (caret_frame && caret_frame->frame.mondai_id == 0 && caret_frame->frame.frame_type == 2 && end < 0)
        return TYPED_UNCHANGED;

    if (text.size() > kTypedTextLimit) {
        cmds.ShowMessage(365);
        return TYPED_UNCHANGED;
    }
    e.text = text;

    const TypingFormat none;
    const TypingFormat& f = env.format ? *env.format : none;
    e.bold_state = f.bold;
    e.italic_state = f.italic;
    e.underline_state = f.underline;
    e.superscript_state = f.superscript;
    e.subscript_state = f.subscript;
    e.format_value = f.underline_kind;

    // The typing format: the bar's fonts, size and colour; the character at
    // the caret gives the format of what follows.
    e.jfont_name = env.jfont.empty() ? std::string(kDefaultJapaneseFace) : env.jfont;
    e.lfont_name = env.lfont;
    e.font_size = toolbar_size(env.size);
    e.font_color = colour_text(f.red, f.green, f.blue);
    fcmini_edit_ctx after = e;
    after.jfont_name.clear();
    after.font_size = 0.0f;
    after.font_color.clear();
    std::string unused;
    fill_typing_format(unused, after, s, 0);
    e.jfont_name_after = after.jfont_name.empty() ? e.jfont_name : after.jfont_name;
    e.lfont_name_after = e.lfont_name.empty() ? e.jfont_name_after : e.lfont_name;
    if (e.lfont_name.empty()) e.lfont_name = e.lfont_name_after;
    e.font_size_after = after.font_size > 0.0f ? after.font_size : e.font_size;
    e.font_color_after = after.font_color.empty() ? e.font_color : after.font_color;
    e.caret_font_name = e.jfont_name_after;
    e.caret_font_size = e.font_size_after;
    e.caret_color = e.font_color_after;
    e.select_all = env.select_all;

    worksheet_view_state own;
    worksheet_view_state& view = cmds.env().view ? *cmds.env().view : own;
    edit_env ee = DocumentEditEnv(doc, view, cmds.env().style);
    // A keystroke restores only the frame it types into; the others come
    // from the document's restored frames, checked against its form.
    ee.restored = &doc.m_internalFrames.restored;
    // The form's change as the view's conversion told it, so that the
    // pieces the keystroke left are taken without comparing them.
    doc.m_internalFrames.restored.told = doc.internal_change();
    std::string out, msg;
    if (fcmini_update_text(cmds.env().dumps.mid, doc.m_internalXml, out, e, cmds.env().dumps.fin, msg, ee) != 0) {
        if (message_number(msg) == 365) cmds.ShowMessage(365);
        return TYPED_UNCHANGED;
    }
    s.anchor_rec = caret_pos{};
    // A keystroke typed over its frame alone says where it wrote; the text
    // around is plain when it holds no range marker.
    const typed_span typed = doc.m_internalFrames.restored.last_typed;
    if (!typed.plain) StripRangeMarkers(out);
    // The frame keeps the old document until the new one is stored, and
    // rolls back to it when the recomposition fails.
    return cmds.ApplyEdit(out, kTypingFailedMessage, typed) == 1 ? TYPED_STORED : TYPED_ROLLED_BACK;
}

int ApplyTypedText(typed_text_env& env, std::string_view text) {
    if (!env.commands || !env.commands->env().doc || !env.commands->env().doc->env.ctx) return TYPED_UNCHANGED;
    int result = TYPED_UNCHANGED;
    for (const std::string& piece : split_typed_text(text, kTypedTextLimit)) {
        fcmini_ctx& s = *env.commands->env().doc->env.ctx;
        const selection_range r = NormalizeTypedSelection(s.anchor_rec, s.caret_rec, 0, s);
        result = UpdateTypedText(env, r.first_index, r.first_side, r.last_index, r.last_side, piece);
        if (result != TYPED_STORED) return result;
    }
    return result;
}
