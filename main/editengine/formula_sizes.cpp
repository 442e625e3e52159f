/*
 * Writes re-rendered formula part sizes into the object elements of a text, matching element and
 * table entry by the part name built from problem id and frame number. The text is cut into
 * stretches that each begin at an object, so a replacement by first occurrence stays within one
 * object's stretch.
 */
#include "main/editengine/formula_sizes.h"

#include <cstdio>

#include "main/editengine/marked_text.h"
#include "main/editengine/wide_text.h"

namespace {

std::string part_name(const formula_size_entry& e) {
    // Problem 42, frame 3 gives 00000042_frm003. Two full-length negative numbers need 26
    // characters, so the buffer suffices.
    char name[32];
    std::snprintf(name, sizeof name, "%08d_frm%03d", e.problem_id, e.frame_no);
    return name;
}

// The value between the two quotes behind the first occurrence of the name;
// false when they are missing.
bool quoted_after(std::string_view text, std::string_view name, std::size_t& open, std::size_t& close) {
    const std::size_t at = find_at(text, name);
    if (at == npos) return false;
    // open and close are the positions of the quotes themselves, so the value starts at open + 1;
    // on false, open may already have been overwritten.
    open = text.find('"', at + name.size());
    if (open == npos) return false;
    close = text.find('"', open + 1);
    return close != npos;
}

}  // namespace

void SetAttributeValue(std::string_view name, std::string& text, std::string_view value) {
    std::size_t open = 0, close = 0;
    if (quoted_after(text, name, open, close)) text.replace(open + 1, close - open - 1, value);
}

void UpdateFormulaObjectSizes(std::string& text, const formula_size_table& table) {
    std::size_t start = find_at(text, "<mobj");
    if (start == npos) return;
    std::vector<std::string> names;
    names.reserve(table.entries.size());
    for (const formula_size_entry& e : table.entries)
        names.push_back(part_name(e));
    std::string out = text.substr(0, start);
    while (start != npos) {
        // The last stretch runs to the end of the text, so whatever follows the final object is
        // kept.
        const std::size_t next = find_at(text, "<mobj", start + 5);
        std::string piece = text.substr(start, next == npos ? npos : next - start);
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (!holds(piece, names[k])) continue;
            SetAttributeValue("fw", piece, std::to_string(table.entries[k].width));
            SetAttributeValue("fh", piece, std::to_string(table.entries[k].height));
            std::size_t open = 0, close = 0;
            if (quoted_after(piece, "cr-size", open, close)) {
                const std::string old = piece.substr(open + 1, close - open - 1);
                // The old size must be saved before cr-size is overwritten: 10.5 moves to
                // bef-size, then 12.0 takes its place.
                SetAttributeValue("bef-size", piece, old);
                SetAttributeValue("cr-size", piece, fixed_str(table.new_size, 1));
            }
            break;
        }
        out += piece;
        start = next;
    }
    text = std::move(out);
}

int ParsePartFileNumber(std::u16string_view name) {
    if (name.size() <= 8) return -1;
    int value = 0;
    std::size_t k = 3;
    // The bound stops reading once nine significant digits are in, so value stays at or below
    // 999,999,999 and cannot overflow.
    for (; k < name.size() && name[k] >= u'0' && name[k] <= u'9' && value < 100000000; ++k)
        value = value * 10 + (name[k] - u'0');
    return k == 3 ? -1 : value - 1;
}
