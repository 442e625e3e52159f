#include "main/commands/copy_cut.h"

#include <cstdint>
#include <cstdio>

#include "main/commands/core/clipboard_block.h"
#include "main/commands/command_selection.h"
#include "main/commands/range_delete.h"
#include "main/editengine/copy_cut.h"
#include "main/editengine/marking.h"
#include "main/editengine/markup_tags.h"
#include "main/text/messages.h"

namespace {

// The context of a copy or cut over the selection: 0, or the message that
// refuses it (-1: nothing to do).
// A range that ends on the character carrying a nested block (an enclosed
// character, outside that block) ends on the block's last character: the
// fragment then closes the block. Copy moves the end only from behind the
// character and not for that one character alone; cut always. True when
// the end moved.
bool end_in_nested_block(const fcmini_ctx& segs, const command_selection& sel, bool cut, int first, int first_side,
                         int last, int last_side, fcmini_edit_ctx& ctx) {
    if (sel.flags.in_nested || last < 0 || last >= segs.seg_count) return false;
    if (!cut && (last_side != 2 || (first == last && first_side > 0 && last_side > 0 && first_side != last_side)))
        return false;
    const int found = LastCharOfCarriedNest(segs, last);
    if (found < 0) return false;
    ctx.end_frame = segs.segs[size_t(found)].owner_frame;
    ctx.end_moji = segs.segs[size_t(found)].moji_id;
    return true;
}

int fill_context(const clipboard_command_env& env, const command_selection& sel, fcmini_edit_ctx& ctx, bool cut,
                 bool& enc) {
    enc = false;
    const fcmini_ctx& segs = *env.segs;
    int first = sel.range.first_index, first_side = sel.range.first_side;
    int last = sel.range.last_index, last_side = sel.range.last_side;
    if (!sel.has_selection) {
        // Without a selection the object the last click chose, alone.
        first = last = env.selected_object;
        first_side = 1;
        last_side = 2;
    }
    if (first < 0 || first >= segs.seg_count || last >= segs.seg_count) return -1;
    const fseg& a = segs.segs[size_t(first)];
    ctx.start_frame = a.owner_frame;
    ctx.start_moji = a.moji_id;
    ctx.start_side = first_side;
    if (last >= 0) {
        // In a nested block a selection ending on a segment of no character
        // ends on the one before.
        if (sel.flags.in_nested && sel.has_selection && segs.segs[size_t(last)].moji_id == 0 && last > 0)
            --last;
        const fseg& b = segs.segs[size_t(last)];
        ctx.end_frame = b.owner_frame;
        ctx.end_moji = b.moji_id;
        ctx.end_side = last_side;
        enc = end_in_nested_block(segs, sel, cut, first, first_side, last, last_side, ctx);
    } else {
        ctx.end_frame = a.owner_frame;
        ctx.end_moji = a.moji_id;
        ctx.end_side = first_side == 1 ? 2 : 1;
    }
    if (ctx.start_moji == 0 || ctx.end_moji == 0) return 88;
    const auto is_table = [&](int i) { return i >= 0 && segs.segs[size_t(i)].kind == FSEG_TABLE; };
    ctx.range_at_table = is_table(first) || (sel.has_selection && is_table(last)) ? 1 : 0;
    if (ctx.start_frame == ctx.end_frame && ctx.start_moji == ctx.end_moji && ctx.start_side == ctx.end_side)
        ctx.end_side = ctx.end_side == 2 ? 1 : 2;
    return 0;
}

edit_env make_edit_env(const clipboard_command_env& env) {
    edit_env e{*env.segs, *env.view, nullptr, env.style};
    e.block_segment = env.block_segment;
    return e;
}

std::string internal_of(const clipboard_command_env& env) {
    return std::string(env.doc->internal_text ? env.doc->internal_text() : std::string_view{});
}

// Select All chose a whole section: the delete command cuts or copies it,
// its fragment goes onto the clipboard. 1 whatever it achieved.
int section_to_clipboard(clipboard_command_env& env, int mode) {
    std::string fragment;
    env.selected_section(mode, fragment);
    if (!fragment.empty()) SetClipboardFragment(env, 0, INT32_MAX, fragment);
    return 1;
}

int first_index(const clipboard_command_env& env, const command_selection& sel) {
    return sel.has_selection ? sel.range.first_index : env.selected_object;
}

// A range whose ends lie in different frames, cut or copied as the delete
// command deletes it across frames: the document without the range (cut)
// in out and the range's fragment. 0, -1 when the range cannot be cut (an
// end inside a table), or 1 when the marking failed.
int range_across_frames(const clipboard_command_env& env, const fcmini_edit_ctx& ctx, int mode, std::string& out,
                        std::string& fragment) {
    std::string internal = internal_of(env);
    for (std::string_view m : {kMarkRepS, kMarkRepE})
        for (std::size_t at = internal.find(m); at != std::string::npos; at = internal.find(m, at))
            internal.erase(at, m.size());
    std::string marked, msg;
    if (mark_and_restore(&ctx, env.segs, internal, marked, msg) != 0) return 1;
    if (PrepareRangeAcrossFrames(marked, env.segs) != 0) return -1;
    range_break_flags breaks;
    out = CutRangeAcrossFrames(marked, mode, env.view->runs, breaks, fragment);
    return 0;
}

}  // namespace

std::string FragmentFontElement(const std::string& name, float size, const std::string* colour) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", double(size));
    std::string e = "<font name=\"" + name + "\" size=\"" + buf;
    if (colour) return e + "pt\" color=\"" + *colour + "\" />";
    return e + "pt\" />";
}

std::string RemoveBreaks(std::string fragment) {
    for (std::string_view mark : {std::string_view("<cbreak />"), std::string_view("<pgbreak />")}) {
        for (std::size_t at = fragment.find(mark); at != std::string::npos; at = fragment.find(mark, at)) {
            // The "</p>" before the break and the paragraph start behind it.
            const std::size_t from = at >= 4 && fragment.compare(at - 4, 4, "</p>") == 0 ? at - 4 : at;
            const std::size_t gt = fragment.find('>', at + mark.size());
            const std::size_t to = gt == std::string::npos ? at + mark.size() : gt + 1;
            fragment.erase(from, to - from);
            at = from;
        }
    }
    return fragment;
}

int SetClipboardFragment(clipboard_command_env& env, int32_t start_frame, int32_t end_frame,
                         std::string_view fragment) {
    if (!env.segs || !env.clipboard) return -1;
    const part_folder_place place = env.folder_place();
    if (fragment.size() >= kClipboardTextCapacity) {
        env.show(171);
        return -1;
    }
    GetCaretPartsFolder(place);  // made for the paste that may follow
    const std::string source = MakeProcessFolderPath(*env.segs, place.paths).string();
    const std::string lists = CollectImageParts(fragment, start_frame, end_frame, place) +
                              CollectFormulaParts(fragment, place) + CollectFigureParts(fragment, place);
    std::string block, msg;
    if (BuildClipboardBlock(fragment, source, lists, block, msg) != 0) {
        env.show_text(msg);
        return -1;
    }
    // The block stays open to a paste of its size only.
    if (block.size() > kClipboardTextCapacity) {
        env.show(171);
        return -1;
    }
    env.clipboard->put_block(block, std::string(BlockPlainText(block)));
    return 0;
}

int Copy(clipboard_command_env& env) {
    if (!env.doc || !env.segs || !env.view) return 0;
    if (env.select_all == 1 && env.selected_section) return section_to_clipboard(env, 3);
    const command_selection sel = ReadSelection(*env.segs);
    fcmini_edit_ctx ctx;
    bool enc = false;
    if (const int refused = fill_context(env, sel, ctx, false, enc)) {
        if (refused > 0) env.show(refused);
        return 0;
    }
    std::string out, msg, fragment;
    // Across frames the fragment is the range deletion's; a range that
    // cannot be cut there is copied by the copy entry.
    if (ctx.start_frame == ctx.end_frame || range_across_frames(env, ctx, RANGE_COPY, out, fragment) != 0) {
        if (fcmini_update_text_copy(internal_of(env), ctx, out, msg, make_edit_env(env)) != 0) {
            env.show(171);
            return 0;
        }
        // The selection does not hold its object properly: nothing copied.
        if (ctx.markers_reversed) {
            env.show(173);
            return 0;
        }
        fragment = ctx.copied_fragment;
    }
    if (fragment.find("<font") == std::string::npos) {
        character_font font;
        if (FindCharacterFont(*env.segs, first_index(env, sel), font))
            fragment =
                FragmentFontElement(font.name, font.size > 0 ? font.size : 10.5f, &font.colour) + fragment;
    }
    if (enc) fragment = CloseOpenEnc(fragment);
    fragment = RemoveBreaks(std::move(fragment));
    SetClipboardFragment(env, std::min(ctx.start_frame, ctx.end_frame),
                         std::max(ctx.start_frame, ctx.end_frame), fragment);
    return 1;
}

int Cut(clipboard_command_env& env) {
    if (!env.doc || !env.segs || !env.view) return 0;
    if (env.select_all == 1 && env.selected_section) return section_to_clipboard(env, 2);
    fcmini_ctx& segs = *env.segs;
    const command_selection sel = ReadSelection(segs);
    fcmini_edit_ctx ctx;
    bool enc = false;
    if (const int refused = fill_context(env, sel, ctx, true, enc)) {
        if (refused > 0) env.show(refused);
        return 0;
    }
    // A range from a table cell to outside it is not cut.
    if (sel.has_selection && RangeCutsTableCell(segs, sel.range.first_index, sel.range.last_index)) {
        env.show(88);
        return 0;
    }
    character_font font;
    const bool has_font = FindCharacterFont(segs, segs.caret_rec.seg + 1, font);
    if (has_font) {
        ctx.caret_font_name = font.name.substr(0, 127);
        ctx.caret_font_size = font.size;
    }
    const std::string before(env.doc->xml_text ? env.doc->xml_text() : std::string_view{});
    std::string out, msg, fragment;
    if (ctx.start_frame != ctx.end_frame) {
        // Across frames: the range deletion, its fragment to the clipboard.
        const int r = range_across_frames(env, ctx, RANGE_DELETE, out, fragment);
        if (r != 0) {
            env.show(r < 0 ? 88 : 93);
            return 0;
        }
    } else {
        if (fcmini_update_text_cut_range({}, internal_of(env), out, ctx, {}, msg, make_edit_env(env)) != 0) {
            env.show(93);
            return 0;
        }
        if (ctx.markers_reversed) {
            env.show(173);
            return 0;
        }
        fragment = ctx.copied_fragment;
    }
    if (fragment.find("<font") == std::string::npos) {
        character_font first;
        if (FindCharacterFont(segs, first_index(env, sel), first))
            fragment = FragmentFontElement(first.name, first.size, nullptr) + fragment;
    }
    if (enc) fragment = CloseOpenEnc(fragment);
    // The clipboard refuses a fragment too large before anything changes.
    if (SetClipboardFragment(env, std::min(ctx.start_frame, ctx.end_frame),
                             std::max(ctx.start_frame, ctx.end_frame), fragment) != 0)
        return 0;
    if (env.modified) *env.modified = 1;
    // Escape, store, compose, then file the text as stored.
    EscapeUnknownTags(out);
    if (!env.doc->set_xml_text || env.doc->set_xml_text(out) != 1) return 0;
    if (!env.doc->recompose || env.doc->recompose() != 0) {
        env.doc->set_xml_text(before);
        if (env.doc->recompose) env.doc->recompose();
        // Nothing was cut: the teacher is told so.
        env.show(297);
        return 0;
    }
    if (env.doc->undo && env.doc->undo->PushUndo(out, msg) != 0) env.show_text(msg);
    // The selection collapses to its start.
    caret_pos& a = segs.anchor_rec;
    caret_pos& c = segs.caret_rec;
    const bool anchor_first = a.y < c.y || (a.y == c.y && a.x <= c.x);
    if (anchor_first)
        c = a;
    else
        a = c;
    return 1;
}
