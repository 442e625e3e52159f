#include "main/editengine/paragraph_align.h"

#include "main/editengine/marked_text.h"
#include "main/editengine/tag_values.h"

namespace {

// What one code writes: the attribute, the value for a tag without it, the
// value put into an existing attribute, the value of the whole-block
// rewrite (none: the attribute is removed there), and whether tables follow.
struct align_code {
    std::string_view name, inserted, replaced, whole;
    bool remove_whole = false, tables = true;
};

align_code code_of(int code) {
    switch (code) {
        case 1:
            return {"text-align", "left", "left", "left"};
        case 2:
            return {"text-align", "center", "center", "center"};
        case 3:
            return {"text-align", "right", "right", "right"};
        case 4:
            return {"text-align", "justify", "justify", "justify"};
        case 5:
            return {"text-valign", "top", "top", "top", false, false};
        case 6:
            return {"text-valign", "center", "center", "center", false, false};
        case 7:
            return {"text-valign", "bottom", "bottom", "bottom", false, false};
        case 8:
            return {"text-align", "", "", "default"};
        case 9:
            return {"text-valign", "default", "", "default", false, false};
        default:
            return {"text-align", "", "", "", true};
    }
}

// The tag at the position with the attribute set as the selection rewrite
// sets it.
void set_alignment(std::string& text, std::size_t at, const align_code& code) {
    std::string tag(tag_text_at(text, at));
    const std::size_t old_size = tag.size();
    std::string value;
    set_tag_value(tag, code.name, tag_value(tag, code.name, value) ? code.replaced : code.inserted);
    text.replace(at, old_size, tag);
}

// The `align` of the table tag at the position follows the alignment.
void set_table_align(std::string& text, std::size_t at, const align_code& code) {
    if (!code.tables) return;
    std::string tag(tag_text_at(text, at));
    const std::size_t old_size = tag.size();
    std::string value;
    if (!tag_value(tag, "align", value) && code.replaced.empty()) return;
    set_tag_value(tag, "align", code.replaced);
    text.replace(at, old_size, tag);
}

void set_tables(std::string& text, std::size_t from, std::size_t to, const align_code& code) {
    for (std::size_t t = find_at(text, "<table", from); t != npos && t < to; t = find_at(text, "<table", t + 1))
        set_table_align(text, t, code);
}

bool paragraph_tag_at(std::string_view text, std::size_t at, std::string_view name) {
    if (!text_at(text, at, name)) return false;
    const std::size_t next = at + name.size();
    return next < text.size() && (text[next] == ' ' || text[next] == '>');
}

// The last paragraph start tag of the name before the position.
std::size_t last_paragraph_tag(std::string_view text, std::size_t before, std::string_view name) {
    for (std::size_t at = find_last_before(text, before, name); at != npos; at = find_last_before(text, at, name))
        if (paragraph_tag_at(text, at, name)) return at;
    return npos;
}

}  // namespace

int upd_TextAlign(std::string& before, std::string& range, std::string& result, std::string& after,
                  std::size_t, const fcmini_edit_ctx& ctx, std::string&) {
    const align_code code = code_of(ctx.paragraph_align);
    const std::string_view name = ctx.start_in_para ? "<para" : "<p";
    const std::string_view end_tag = ctx.start_in_para ? "</para>" : "</p>";
    auto unchanged = [&](int r) {
        result = before;
        result.append(kMarkCaret).append(range).append(after);
        return r;
    };
    // A range that ends at the start of a table body changes nothing.
    if (after.starts_with("<tgroup")) return unchanged(0);
    // The paragraph that holds the range start: a formula position in it
    // before the range refuses the alignment.
    const std::size_t own = last_paragraph_tag(before, npos, name);
    if (own != npos && holds(std::string_view(before).substr(own), "<cpos")) return unchanged(-2);

    // Behind the range: a table in the rest of its last paragraph.
    const std::size_t after_end = find_at(after, end_tag);
    set_tables(after, 0, after_end == npos ? after.size() : after_end, code);
    // The range: every paragraph start tag and every table.
    for (std::size_t at = find_at(range, name); at != npos; at = find_at(range, name, at + 1))
        if (paragraph_tag_at(range, at, name)) set_alignment(range, at, code);
    set_tables(range, 0, range.size(), code);
    // Before it: the paragraph of the range start and its tables.
    if (own != npos) {
        set_alignment(before, own, code);
        set_tables(before, own, before.size(), code);
    }
    return unchanged(0);
}

int upd_TextStyle_all(std::string& range, std::string& after, std::string& result, std::string& before,
                      std::size_t, const fcmini_edit_ctx& ctx, std::string&) {
    const align_code code = code_of(ctx.paragraph_align);
    // The block: from the frame the range starts in to the end of the frame
    // it ends in.
    std::size_t frame = find_last(before, "<frame");
    if (frame == npos) frame = 0;
    std::string block = before.substr(frame);
    before.resize(frame);
    const std::size_t caret_at = block.size() + range.size();
    block += range;
    std::size_t tail = after.size();
    const std::size_t close = find_at(after, "</frame>");
    const std::size_t next_frame = find_at(after, "<frame");
    if (close != npos && (next_frame == npos || close < next_frame)) tail = close + 8;
    block.insert(caret_at, kMarkCaret);
    block.append(after, 0, tail);

    for (std::size_t f = find_at(block, "<frame"); f != npos; f = find_at(block, "<frame", f + 1)) {
        const std::string_view start_tag = tag_text_at(block, f);
        std::size_t f_end = find_at(block, "</frame>", f);
        if (f_end == npos) f_end = block.size();
        if (holds(start_tag, "type=\"nombre\"") || holds(start_tag, "type=\"ptheader\"") ||
            holds(start_tag, "type=\"zenkaito\""))
            continue;
        for (std::size_t p = find_at(block, "<p", f); p != npos && p < f_end; p = find_at(block, "<p", p + 1)) {
            if (!paragraph_tag_at(block, p, "<p")) continue;
            std::string tag(tag_text_at(block, p));
            const std::size_t old_size = tag.size();
            if (code.remove_whole) {
                remove_tag_value(tag, code.name);
            } else {
                set_tag_value(tag, code.name, code.whole);
            }
            block.replace(p, old_size, tag);
            f_end = f_end + tag.size() - old_size;
        }
    }
    result = before;
    result.append(block).append(std::string_view(after).substr(tail));
    return 0;
}
