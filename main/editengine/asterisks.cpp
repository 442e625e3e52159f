/*
 * Shows or hides the "*" of problem numbers by rewriting marked text. The commands restore the
 * document's internal text with a caret marker in it, change the number runs and hand the result
 * to ApplyWorkBuffer. ToggleAsteriskInRun does the work for one run, the one found from the caret
 * marker. The toggle for the whole worksheet reuses it by planting a caret in each frame that
 * needs a change, so the user's own caret is kept under another marker meanwhile.
 */
#include "main/editengine/asterisks.h"

#include "main/compose/caret_stops.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/number_menu.h"
#include "main/editengine/number_source_runs.h"
#include "platform/text/encoding.h"

namespace {

// The start marker carries attributes, so it is matched only up to its blank; the end marker is
// matched whole.
constexpr std::string_view kRunStart8 = "<number-s ";
constexpr std::string_view kRunEnd8 = "<number-e />";

bool boxed_style(int style) {
    return style >= 8 && style <= 11;
}

// Without print settings the style is 0, which puts the asterisk in without a blank.
int style_of(const edit_env& env, const apply_options& options) {
    return env.style ? number_style_value(*env.style, options.style_slot) : 0;
}

}  // namespace

// The end is searched from the run's start and not from the caret, so a caret behind the run still
// finds it: with a start at 10, an end at 40 and the caret at 60 the result is 10 and 40. start
// and end are written only when both markers are found.
int FindRunAroundCaret(std::string_view text, std::size_t& start, std::size_t caret, std::size_t& end) {
    const std::size_t s = find_last_before(text, caret, kRunStart8);
    if (s == npos) return 0;
    const std::size_t e = find_at(text, kRunEnd8, s);
    if (e == npos) return 0;
    start = s;
    end = e;
    return 1;
}

// A <tab /> beyond the run's end does not count, and the search then starts over for a plain tab
// character. Note the order of the arguments: end comes before start.
int FindTabInRun(std::string_view text, std::size_t end, std::size_t start, std::size_t& tab) {
    std::size_t t = find_at(text, "<tab />", start);
    if (t == npos || t >= end) t = find_at(text, "\t", start);
    if (t == npos || t >= end) return 0;
    tab = t;
    return 1;
}

// With a blank at 20 and the end marker at 21, styles 8 to 11 get position 20 and the others 21.
int FindAsteriskPositionAtEnd(std::string_view text, std::size_t& position, std::size_t caret, int style) {
    const std::size_t e = find_at(text, kRunEnd8, caret + 1);
    if (e == npos) return 0;
    position = boxed_style(style) && e > 0 && text[e - 1] == ' ' ? e - 1 : e;
    return 1;
}

int FindAsteriskPosition(std::string_view text, std::size_t& position, int style, std::size_t caret) {
    std::size_t s = 0, e = 0, tab = 0;
    if (FindRunAroundCaret(text, s, caret, e) == 0) return 0;
    if (FindTabInRun(text, e, s, tab) == 1 && tab > 0 && text[tab - 1] == '>') {
        position = tab;
        return 1;
    }
    return FindAsteriskPositionAtEnd(text, position, caret, style);
}

// Works in two steps: first the aster attribute in the start marker, then the "*" in the run. text
// is not read again once v is built, which is why out may be the same string.
int ToggleAsteriskInRun(std::string& out, std::string_view text, int style, int show) {
    const std::size_t c = find_at(text, kMarkCaret);
    if (c == npos || !holds(text, kRunStart8) || !holds(text, kRunEnd8)) return 0;
    const std::size_t j = find_last_before(text, c, kRunStart8);
    const std::size_t rc = j == npos ? npos : find_at(text, ">", j);
    if (rc == npos) return 0;
    std::string g(text.substr(j, rc + 1 - j));
    if (show == 1)
        replace_every(g, "aster=\"false\"", "aster=\"true\"");
    else
        replace_every(g, "aster=\"true\"", "aster=\"false\"");
    std::string v = std::string(text.substr(0, j)) + g + std::string(text.substr(rc + 1));
    // The positions are looked up again in v, since changing "false" to "true" shortens the start
    // marker by one byte and moves everything behind it.
    const std::size_t p = find_at(v, kMarkCaret);
    const std::size_t s = find_last_before(v, p, kRunStart8);
    const std::size_t u = s == npos ? npos : find_at(v, kRunEnd8, s);
    // The last "*" before the end marker counts only when it lies behind the run's start;
    // otherwise it belongs to earlier text.
    const std::size_t x = u == npos ? npos : find_last_before(v, u, "*");
    const bool has = x != npos && s < x && x < u;
    if (show == 1 && !has) {
        std::size_t q = 0;
        // With the caret ahead of the digit, a boxed "1" becomes "1* ". In "1" with two blanks the
        // position found is the second blank, so the star goes before the first one and no further
        // blank is added.
        if (FindAsteriskPosition(v, q, style, p) == 1) {
            if (!boxed_style(style))
                v.insert(q, "*");
            else if (q > 0 && v[q - 1] == ' ')
                v.insert(q - 1, "*");
            else
                v.insert(q, "* ");
        }
    } else if (show != 1 && has) {
        // Only the star is removed; a blank that came in with it stays.
        v.erase(x, 1);
    }
    MoveCaretAfterRun(v, out);
    return 0;
}

int ToggleAsterisksInFrames(std::string& out, std::string_view text, int style, int show) {
    std::string t(text);
    frame_span f;
    for (std::size_t from = 0; next_frame(t, from, f); from = f.content_end) {
        std::string tag = t.substr(f.tag, f.tag_end - f.tag);
        if (!is_answer_or_problem_frame(tag)) continue;
        std::string x = t.substr(f.tag_end, f.content_end - f.tag_end);
        // Only the frame's first run is handled: the caret planted before this end marker makes
        // ToggleAsteriskInRun pick that run.
        const std::size_t e = find_at(x, kRunEnd8);
        if (!holds(x, kRunStart8) || e == npos) continue;
        const bool has = HasAsteriskedNumber(utf8_to_ucs2(x).value_or(std::u16string())) == 1;
        // A frame that already shows the wanted state is skipped, so its flags stay as they are.
        if (has == (show == 1)) continue;
        x.insert(e, kMarkCaret);
        ToggleAsteriskInRun(x, x, style, show);
        remove_every(x, kMarkCaret);
        set_tag_flag(tag, "update-flg");
        set_tag_flag(tag, "edit-flg");
        const std::size_t old = f.content_end - f.tag;
        t.replace(f.tag, old, tag + x);
        // Moves the end to the new length so that the search goes on behind this frame. With the
        // frame at 100, a tag grown from 40 to 55 bytes and content from 60 to 61, it goes from
        // 200 to 216.
        f.content_end = f.tag + tag.size() + x.size();
    }
    out = std::move(t);
    return 1;
}

int ToggleAsteriskAtCaret(std::string& work, const edit_env& env, const apply_options& options,
                          std::string_view internal, int show) {
    if (internal.empty()) return 0;
    fcmini_edit_ctx ctx;
    std::string t, msg;
    if (RestoreWithCaret(t, internal, ctx, env, msg) != 1) return 0;
    ToggleAsteriskInRun(t, t, style_of(env, options), show);
    const std::size_t e = find_at(t, kMarkCaret);
    if (e != npos) {
        SetFrameFlag(t, t, "update-flg", e, false);
        // The caret is searched again because the first flag may have lengthened the tag ahead of
        // it.
        SetFrameFlag(t, t, "edit-flg", find_at(t, kMarkCaret), false);
    }
    work = std::move(t);
    return 1;
}

int ToggleAllAsterisks(const edit_env& env, const apply_options& options, std::string_view internal,
                       std::string& work, int show) {
    if (internal.empty()) return 0;
    fcmini_edit_ctx ctx;
    std::string t, msg;
    if (RestoreWithCaret(t, internal, ctx, env, msg) != 1) return 0;
    // The frame toggle plants and then removes every <caret />, so the user's caret would be lost
    // without the other name.
    replace_every(t, kMarkCaret, kMarkCaretTmp);
    ToggleAsterisksInFrames(t, t, style_of(env, options), show);
    replace_every(t, kMarkCaretTmp, kMarkCaret);
    MoveCaretAfterRun(t, t);
    work = std::move(t);
    return 1;
}

int ToggleAsteriskCommand(int caret_index, const edit_env& env, edit_document_access& doc, int show) {
    if (caret_index < 1 || caret_index >= env.segs.seg_count) return 1;
    apply_options options;
    // A block frame with a sequence number above 0 takes its number style from slot 1 of the print
    // settings; otherwise the default slot of the options stays.
    const int frame = find_block_frame(env.segs, caret_index);
    if (frame > 0 && frame < env.segs.seg_count && env.segs.segs[std::size_t(frame)].frame.seq > 0)
        options.style_slot = 1;
    std::string work;
    if (ToggleAsteriskAtCaret(work, env, options, doc.internal_text(), show) != 1) return 0;
    return ApplyWorkBuffer(options, work, doc);
}

int ToggleAllAsterisksCommand(const edit_env& env, edit_document_access& doc) {
    // Without a number state in the document a local one is used, and the toggle is forgotten on
    // return.
    number_command_state none;
    number_command_state& state = doc.numbers ? *doc.numbers : none;
    // Any value but 1 counts as hidden, so 1 - s below gives only 0 or 1.
    if (state.all_asterisks_state != 1) state.all_asterisks_state = 0;
    const int s = state.all_asterisks_state;
    const apply_options options;
    std::string work;
    if (ToggleAllAsterisks(env, options, doc.internal_text(), work, s == 0 ? 1 : 0) != 1) return 0;
    if (ApplyWorkBuffer(options, work, doc) != 1) return 0;
    state.all_asterisks_state = 1 - s;
    // The new snapshot keeps the state it shows, for undo and redo.
    if (doc.undo) doc.undo->MarkCurrentSnapshot(doc.xml_text(), {0, state.all_asterisks_state});
    return 1;
}
