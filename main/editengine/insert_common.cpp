/*
 * Cuts a marked document at its insertion range and supplies the pieces an insert body joins
 * again: head, selection and rest, the font and paragraph start in force, and the object element.
 * run_insert_entry wraps the body in the edit entry and first tries to extend the range end over a
 * table, telling the body through range_at_table in the edit context. The body then runs
 * prepare_insert, or its own steps and split_for_insert. The range marks carry the position
 * between the steps, so whatever moves a mark has to run before the split.
 */
#include "main/editengine/insert_common.h"

#include <cstdio>

#include "main/compose/layout_access.h"
#include "main/editengine/insert_ranges.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/markup_split.h"
#include "main/editengine/range_extenders.h"
#include "main/editengine/style_context.h"
#include "main/editengine/view_answers.h"

// Only a mark right at the end tag matches; one further inside the enclosed character stays. Left
// in place, it would put the end tag into rest while its start tag lies in the selection.
void settle_range_end_at_enc(std::string& marked) {
    replace_every(marked, "<rep-e /></enc>", "</enc><rep-e />");
    replace_every(marked, "<rep-e /><bold-e /></enc>", "<bold-e /></enc><rep-e />");
}

bool split_for_insert(std::string& marked, insert_split& out) {
    // Carets go first so that none can stand between a mark and the tag the later tests expect
    // beside it. had_end is read from the whole text before the cut; callers reopen the
    // selection's runs only when it is set.
    remove_every(marked, kMarkCaret);
    out.had_end = holds(marked, kMarkRepE);
    range_split pieces;
    if (!split_at_range(marked, pieces)) return false;
    out.head = std::move(pieces.before);
    out.sel = std::move(pieces.range);
    out.rest = std::move(pieces.after);
    // The runs of the frame that takes the insertion are read and closed
    // and opened again around it in the engine's own form of their markers,
    // whatever form a worksheet of an earlier version wrote them in.
    const std::size_t frame = find_last(out.head, "<frame");
    NormaliseStyleMarkers(out.head, frame == npos ? 0 : frame);
    NormaliseStyleMarkers(out.sel);
    NormaliseStyleMarkers(out.rest, 0, find_at(out.rest, "</frame>"));
    if (std::string_view(out.sel).ends_with(kMarkPend) &&
        (out.rest.starts_with("</p><p ") || out.rest.starts_with("</p><p>"))) {
        // Position 6 lies behind the 4 bytes of the paragraph end tag and the 2 of "<p", so the
        // ">" found closes the next start tag. A rest of '</p><p indent="1em">ab' becomes 'ab'.
        const std::size_t gt = out.rest.find('>', 6);
        if (gt != npos) out.rest.erase(0, gt + 1);
    }
    return true;
}

void flag_insertion_frame(std::string& head) {
    const std::size_t frame = find_last(head, "<frame ");
    if (frame == npos) return;
    const std::size_t gt = find_at(head, ">", frame);
    if (gt == npos) return;
    const std::string_view tag = std::string_view(head).substr(frame, gt - frame);
    const std::size_t flag = tag.find(" update-flg=\"");
    if (flag != npos) {
        // 13 is the length of ' update-flg="' with its leading space, so value is the first byte
        // between the quotes; the test against gt keeps the replacement inside this tag.
        const std::size_t value = frame + flag + 13;
        const std::size_t close = find_at(head, "\"", value);
        if (close != npos && close < gt) head.replace(value, close - value, "1");
        return;
    }
    std::size_t at = tag.find("space-before=\"");
    if (at == npos) at = tag.find("space-after=\"");
    // 7 is the length of "<frame ". The inserted text ends in a space, which keeps it apart from
    // the attribute that follows at each of the three places.
    if (at == npos) at = 7;
    head.insert(frame + at, "update-flg=\"1\" ");
}

std::string last_font_element(std::string_view text) {
    const std::size_t at = find_last(text, "<font name");
    if (at == npos) return {};
    const std::size_t gt = find_at(text, ">", at);
    if (gt == npos) return {};
    const std::string_view tag = text.substr(at, gt + 1 - at);
    if (holds(tag, "color")) return std::string(tag);
    std::string_view kept = tag.substr(0, tag.size() - 1);
    const std::size_t size = kept.find(" size=\"");
    const std::size_t close = size == npos ? npos : kept.find('"', size + 7);
    // With a size, the tag is kept up to that value's closing quote and the colour follows it;
    // without one, only the trailing slash and spaces are cut so the element can be closed again.
    if (close != npos) {
        kept = kept.substr(0, close + 1);
    } else {
        while (!kept.empty() && (kept.back() == '/' || kept.back() == ' '))
            kept.remove_suffix(1);
    }
    return std::string(kept) + " color=\"0,0,0\" />";
}

std::string paragraph_start_of(std::string_view text) {
    const std::string split = make_split_tags(text, "p");
    // The first 4 bytes are the paragraph end tag in front of the start tag; a result no longer
    // than that has no start tag to give.
    return split.size() > 4 ? split.substr(4) : std::string("<p >");
}

bool is_part_id(std::string_view id) {
    const std::size_t us = id.find('_');
    if (us == npos || us == 0 || us + 1 == id.size()) return false;
    for (std::size_t k = 0; k < id.size(); ++k) {
        const char c = id[k];
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // The first "_" is the divider, so a second one fails as neither digit nor letter:
        // "12_ab3" passes, "12_", "_ab" and "1_a_b" do not.
        if (k < us ? !digit : k > us && !digit && !letter) return false;
    }
    return is_bare_file_name(id.substr(us + 1));
}

std::string_view object_element_name(int32_t kind) {
    return kind == 11 ? "mobj" : kind == 14 ? "dobj" : "";
}

std::string make_object_element(int32_t kind, std::string_view id, int width, int height, float cr_size,
                                float bef_size) {
    const std::string_view name = object_element_name(kind);
    if (name.empty()) return {};
    char sizes[96];
    // The text begins with the quote that closes ph. Width and height are widened before the
    // multiplication, so a large int does not overflow; a width of 12 gives fw="1200".
    std::snprintf(sizes, sizeof sizes, "\" fw=\"%lld\" fh=\"%lld\" cr-size=\"%.1f\" bef-size=\"%.1f\" />",
                  static_cast<long long>(width) * 100, static_cast<long long>(height) * 100, double(cr_size),
                  double(bef_size));
    std::string e = "<";
    e += name;
    e += " id=\"";
    e += id;
    e += "\" pw=\"825\" ph=\"1125";
    e += sizes;
    return e;
}

float object_caret_size(const edit_env& env) {
    const float x = env.answers ? env.answers->caret_font_size : 0.0f;
    return x > 0.0f ? x : 10.5f;
}

int run_insert_entry(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                     fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg, const edit_env& env,
                     const edit_body& body) {
    return run_edit_entry({}, internal, out, ctx, fin, msg, env,
                          [&](std::string& marked, std::string& text, std::size_t capacity, fcmini_edit_ctx& c,
                              const edit_env& e, std::string& m) {
                              // Only a range end moved behind a whole table is
                              // kept of the extension.
                              std::string extended = marked;
                              // The extension works on a copy, so a result other than 0 leaves the
                              // marked text as it came.
                              if (ExtendRepRangeOverTable(extended, &e.segs) == 0) {
                                  marked = std::move(extended);
                                  c.range_at_table = 1;
                              }
                              // The dump is written here and not by run_edit_entry, which gets an
                              // empty path, so that it shows the range after the extension. A
                              // failed dump ends the edit before the body runs.
                              if (!mid.empty() && write_edit_dump(mid, marked, m) != 0) return -1;
                              return body(marked, text, capacity, c, e, m);
                          });
}

bool prepare_insert(std::string& m, insert_split& parts, bool& start_moved, std::string& out) {
    settle_range_end_at_enc(m);
    start_moved = MoveRangeStartBehindTable(m) == 1;
    if (split_for_insert(m, parts)) return true;
    // The split has already taken the carets out, so these two kinds of marker are what is left to
    // remove.
    remove_each(m, {kMarkPend, kMarkIns});
    out = std::move(m);
    return false;
}
