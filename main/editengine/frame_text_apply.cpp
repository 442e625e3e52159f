/*
 * Turns the composed text back into document text with a caret marker, adjusts that caret and the
 * frame flags, and commits the result. Both commit paths store the text, push an undo entry,
 * recompose and redraw, and call Undo when recomposing fails. The number and source path prepares
 * its own text first and also rebuilds, while the other takes a finished buffer and reports
 * failures by message. The text helpers work on copies, so input and output may be the same
 * string.
 */
#include "main/editengine/frame_text_apply.h"

#include <algorithm>
#include <utility>

#include "main/editengine/marked_text.h"
#include "main/editengine/marking.h"
#include "main/editengine/run_selection.h"
#include "main/editengine/tag_values.h"

namespace {

constexpr int kMessageNoMemory = 8;
constexpr int kMessageComposeFailed = 129;

// Moves the caret behind the first end marker of the content span.
bool caret_behind(std::string& t, const frame_span& f, std::string_view end_marker) {
    // The marker is looked for before anything changes, so false leaves the text alone and the
    // caller can try another marker. It is searched again after the old caret is removed, because
    // that removal can shift it.
    const std::string_view content = std::string_view(t).substr(f.tag_end, f.content_end - f.tag_end);
    const std::size_t end = find_at(content, end_marker);
    if (end == npos) return false;
    std::string inner(content);
    remove_every(inner, kMarkCaret);
    const std::size_t e = find_at(inner, end_marker);
    inner.insert(e + end_marker.size(), kMarkCaret);
    t.replace(f.tag_end, f.content_end - f.tag_end, inner);
    return true;
}

}  // namespace

// A frame without an end tag extends to the end of the text. Callers continue from content_end,
// which is past the current start tag, so the walk moves forward.
bool next_frame(std::string_view text, std::size_t from, frame_span& f) {
    const std::size_t tag = find_at(text, "<frame ", from);
    if (tag == npos) return false;
    const std::size_t gt = find_at(text, ">", tag);
    if (gt == npos) return false;
    const std::size_t end = find_at(text, "</frame>", gt);
    f.tag = tag;
    f.tag_end = gt + 1;
    f.content_end = end == npos ? text.size() : end;
    return true;
}

bool is_answer_or_problem_frame(std::string_view tag) {
    std::string type;
    tag_value(tag, "type", type);
    return type == "mondai" || type == "kaito" || type == "kotae";
}

// Expects a whole start tag ending in its closing bracket. Returns true only when the tag changed,
// so a flag already at 1 gives false. The blank in the key keeps a longer attribute name with the
// same ending from matching.
bool set_tag_flag(std::string& tag, std::string_view name) {
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = find_at(tag, key);
    if (at == npos) {
        std::size_t close = tag.size() - 1;
        while (close > 0 && tag[close - 1] == ' ')
            --close;
        tag.insert(close, key + "1\"");
        return true;
    }
    const std::size_t from = at + key.size();
    const std::size_t q = find_at(tag, "\"", from);
    if (q == npos || std::string_view(tag).substr(from, q - from) == "1") return false;
    tag.replace(from, q - from, "1");
    return true;
}

void FillContextFromSelection(fcmini_edit_ctx& ctx, const fcmini_ctx& segs) {
    const int n = std::min(segs.seg_count, int(segs.segs.size()));
    int a = 0, b = 0;
    // With no selection both ends become the caret's segment. The clamps keep stale indexes inside
    // the segment list, and an empty list leaves the context as it was.
    if (GetSelectionSegmentRange(segs, a, b) == 0) a = b = segs.caret_rec.seg;
    a = std::clamp(a, 0, std::max(n - 1, 0));
    b = std::clamp(b, 0, std::max(n - 1, 0));
    if (n == 0) return;
    const fseg& first = segs.segs[std::size_t(a)];
    const fseg& last = segs.segs[std::size_t(b)];
    ctx.start_frame = first.owner_frame;
    ctx.start_moji = first.moji_id;
    ctx.start_side = 1;
    ctx.end_frame = last.owner_frame;
    ctx.end_moji = last.moji_id;
    ctx.end_side = 1;
}

int RestoreWithCaret(std::string& out, std::string_view internal, fcmini_edit_ctx& ctx, const edit_env& env,
                     std::string& msg) {
    FillContextFromSelection(ctx, env.segs);
    std::string t;
    if (mark_and_restore(&ctx, &env.segs, internal, t, msg) != 0) return 0;
    const bool rs = holds(t, kMarkRepS), re = holds(t, kMarkRepE);
    // Replacement markers take precedence over the caret marker. With both present the caret lands
    // at the end of the replaced stretch; with one, at that marker.
    if (rs || re) {
        remove_every(t, kMarkCaret);
        if (rs && re) {
            t.erase(find_at(t, kMarkRepS), kMarkRepS.size());
            replace_every(t, kMarkRepE, kMarkCaret);
        } else if (rs) {
            replace_every(t, kMarkRepS, kMarkCaret);
        } else {
            replace_every(t, kMarkRepE, kMarkCaret);
        }
        const std::size_t c = find_at(t, kMarkCaret);
        const std::size_t h = c == npos ? npos : find_last_before(t, c, "<enc>");
        const std::size_t e = h == npos ? npos : find_at(t, "</enc>", h);
        // A caret inside an enc element is moved behind its end tag, whose length is the 6 added
        // below. The end tag is searched again because removing the caret shifted it.
        if (h != npos && e != npos && h < c && c < e) {
            remove_every(t, kMarkCaret);
            const std::size_t e2 = find_at(t, "</enc>", h);
            t.insert(e2 + 6, kMarkCaret);
        }
    }
    remove_each(t, {kMarkPend, kMarkIns, kMarkRepS, kMarkRepE});
    out = std::move(t);
    return 1;
}

int MoveCaretAfterRun(std::string_view text, std::string& out) {
    const std::size_t c = find_at(text, kMarkCaret);
    if (c == npos) return 0;
    std::string t(text);
    frame_span f;
    // The offset c stays valid because the text changes only just before the loop is left. The
    // source end marker is tried first, then the number end marker; with neither the caret stays
    // where it was, and the result is still 1.
    for (std::size_t from = 0; next_frame(t, from, f); from = f.content_end) {
        if (f.tag < c && c < f.content_end) {
            if (!caret_behind(t, f, "<source-e />")) caret_behind(t, f, "<number-e />");
            break;
        }
        if (f.content_end > c) break;
    }
    out = std::move(t);
    return 1;
}

int SetFrameFlag(std::string& out, std::string_view text, std::string_view name, std::size_t position, bool all) {
    std::string t(text);
    bool changed = false;
    frame_span f;
    for (std::size_t from = 0; next_frame(t, from, f); from = f.content_end) {
        std::string tag = t.substr(f.tag, f.tag_end - f.tag);
        if (!is_answer_or_problem_frame(tag)) continue;
        if (!all && !(f.tag < position && position < f.content_end)) continue;
        if (!set_tag_flag(tag, name)) continue;
        // Adding edit-flg grows the tag by 13 characters, and content_end and position must follow
        // or the next frame test would use old offsets. If a longer value shrinks to 1, the
        // unsigned difference wraps and the additions still come out right.
        const std::size_t grown = tag.size() - (f.tag_end - f.tag);
        t.replace(f.tag, f.tag_end - f.tag, tag);
        f.content_end += grown;
        position += position > f.tag ? grown : 0;
        changed = true;
    }
    out = std::move(t);
    return changed ? 1 : 0;
}

int ApplyWorkBuffer(const apply_options& options, const std::string& work, edit_document_access& doc) {
    // Stored first: a failed store leaves no undo entry for a document that
    // never was.
    if (doc.set_xml_text(work) != 1) {
        doc.show_message(kMessageNoMemory);
        return 0;
    }
    std::string text(work), msg;
    if (doc.undo && doc.undo->PushUndo(text, msg) != 0) {
        doc.show_message(kMessageNoMemory);
        return 0;
    }
    // The undo entry has to exist by now, since a failed recomposition is answered with Undo.
    if (doc.recompose() != 0) {
        doc.show_message(kMessageComposeFailed);
        if (doc.undo) doc.undo->Undo(msg);
        return 0;
    }
    if (options.store == 1 && doc.undo) {
        undo_snapshot_marks marks;
        marks.all_asterisks_state = doc.numbers ? doc.numbers->all_asterisks_state : 0;
        // The snapshot is marked with the text read back from the document after recomposing, not
        // with the work buffer.
        doc.undo->MarkCurrentSnapshot(doc.xml_text(), marks);
    }
    if (doc.redraw) doc.redraw();
    return 1;
}

int ApplyNumberSourceChange(edit_document_access& doc, const edit_env& env) {
    fcmini_edit_ctx ctx;
    std::string work, msg;
    if (RestoreWithCaret(work, doc.internal_text(), ctx, env, msg) != 1) return 0;
    MoveCaretAfterRun(work, work);
    // With all set to true the position 0 is ignored, and each mondai, kaito and kotae frame gets
    // both flags.
    SetFrameFlag(work, work, "update-flg", 0, true);
    SetFrameFlag(work, work, "edit-flg", 0, true);
    if (doc.set_xml_text(work) != 1) return 0;
    if (doc.undo && doc.undo->PushUndo(work, msg) != 0) return 0;
    if (doc.recompose() != 0) {
        if (doc.undo) doc.undo->Undo(msg);
        return 0;
    }
    if (doc.rebuild(msg) != 0) {
        if (doc.undo) doc.undo->Undo(msg);
        return 0;
    }
    if (doc.undo) {
        // The entry pushed above serves the two failure exits; once the rebuild has succeeded the
        // undo history is cleared and the current text marked as the snapshot.
        doc.undo->ClearUndo();
        undo_snapshot_marks marks;
        marks.flag_word = 1;
        marks.all_asterisks_state = doc.numbers ? doc.numbers->all_asterisks_state : 0;
        doc.undo->MarkCurrentSnapshot(doc.xml_text(), marks);
    }
    if (doc.redraw) doc.redraw();
    return 1;
}
