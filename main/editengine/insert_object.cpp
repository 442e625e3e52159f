/*
 * Places a formula or figure element at the range start and drops the selected text, with the
 * caret directly behind the element. The entry checks kind and id, and run_insert_entry marks the
 * document and hands it to upd_xml_object. That body does the steps of prepare_insert itself,
 * because an old formula element has to be erased between finding the range start and splitting.
 */
#include "main/editengine/insert_object.h"

#include "main/compose/segments.h"
#include "main/editengine/edit_entry.h"
#include "main/editengine/insert_common.h"
#include "main/editengine/insert_ranges.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/object_replace.h"
#include "main/editengine/style_context.h"
#include "main/editengine/view_answers.h"
#include "main/editengine/wide_text.h"

namespace {

int upd_xml_object(const fcmini_edit_ctx& ctx, std::string& m, std::string& out, std::string& msg, int width,
                   int height, const edit_env& env) {
    msg.clear();
    settle_range_end_at_enc(m);
    MoveRangeStartBehindTable(m);
    // The carets go before the position is taken: one removed later would shift it, and one behind
    // the range start would hide the formula element from the comparison below.
    remove_every(m, kMarkCaret);
    const std::size_t s = find_at(m, kMarkRepS);
    if (s == npos) {
        remove_each(m, {kMarkPend, kMarkIns});
        out = std::move(m);
        return 0;
    }
    const bool had_end = holds(m, kMarkRepE);
    // A formula element of this id at the range start is the one replaced.
    std::size_t behind = s + kMarkRepS.size();
    // The closing quote belongs to the pattern, so id "12_a" does not match an element with id
    // "12_ab".
    const std::string same = "<mobj id=\"" + ctx.text + "\"";
    if (text_at(m, behind, same)) {
        const std::size_t end = find_at(m, "/>", behind);
        // The 2 takes in the "/>" itself. Without this removal, a formula left outside the
        // selected text would appear twice.
        if (end != npos) m.erase(behind, end + 2 - behind);
    }
    insert_split parts;
    // The result needs no test, since the range start was found above and nothing since has
    // removed it.
    split_for_insert(m, parts);
    std::string head = parts.head;
    flag_insertion_frame(head);
    if (had_end) head += CollectOpenStyleTagsUtf8(parts.sel);
    if (!env.answers) return -1;
    const float x = object_caret_size(env);
    // Both character sizes get the caret's size, so a new object starts with equal cr-size and
    // bef-size.
    const std::string element = make_object_element(ctx.object_kind, ctx.text, width, height, x, x);
    const edit_view_answers& a = *env.answers;
    const bool at_table_box = a.first_index > 0 && a.first_index < env.segs.seg_count &&
                              env.segs.segs[std::size_t(a.first_index)].kind == FSEG_TABLE;
    std::string result;
    if (ctx.range_at_table != 1 && at_table_box) {
        // A paragraph of the hanging indent the problem paragraphs have.
        const float indent = env.style ? env.style->mondai_findent - 2.0f : -2.0f;
        result = head + "<p indent=\"" + fixed_str(indent, 1) + "em\" indent2=\"-1em\" margin-left=\"2em\">" +
                 element + std::string(kMarkCaret) + parts.rest;
    } else {
        // Inline, the paragraph and its runs stay open across the element, so unlike the picture
        // it needs no closing and reopening.
        result = head + element + std::string(kMarkCaret) + parts.rest;
    }
    remove_every(result, kMarkPend);
    out = std::move(result);
    return 0;
}

}  // namespace

int fcmini_update_text_insert_object(const std::filesystem::path& mid, fcmini_edit_ctx& ctx, std::string& out,
                                     std::string_view internal, const std::filesystem::path& fin,
                                     std::string& msg, int width, int height, const edit_env& env) {
    // A refused kind or id returns before the document is marked, leaving out as it was.
    if (object_element_name(ctx.object_kind).empty() || !is_part_id(ctx.text)) {
        msg = kObjectRefused;
        return 1;
    }
    return run_insert_entry(mid, internal, out, ctx, fin, msg, env,
                            [&](std::string& marked, std::string& text, std::size_t, fcmini_edit_ctx& c,
                                const edit_env& e, std::string& m) {
                                return upd_xml_object(c, marked, text, m, width, height, e);
                            });
}
