#include "main/editengine/insert_ranges.h"

#include <array>
#include <new>

#include "main/editengine/edit_context.h"
#include "main/editengine/marked_text.h"

namespace {

// The marks of an enclosed character, in the order the patterns try them.
constexpr std::array<std::string_view, 4> kEncMarks = {"○", "□", "●", "■"};

// The three pattern groups: both marks around the mark character, the start
// before it, the end behind it.
enum : int { ENC_BOTH = 0, ENC_START = 1, ENC_END = 2 };

std::string enc_pattern(int group, std::string_view mark) {
    std::string p;
    if (group != ENC_END) p += kMarkRepS;
    p += mark;
    if (group != ENC_START) p += kMarkRepE;
    p += "<enc>";
    return p;
}

}  // namespace

int edit_kakomiXml(std::string_view source, std::string& result) {
    try {
        std::string t(source);
        const std::string box = std::string(kMarkRepS) + "<kakomi ";
        const std::size_t a = find_at(t, box);
        const std::size_t b = find_at(t, kMarkRepE);
        if (a != npos && a > 0 && b != npos && b > 0) {
            const std::size_t c = find_at(t, "</kakomi>", a + 1);
            if (c != npos && a < b && b < c) {
                t.insert(c + 9, kMarkRepE);
                t.erase(b, kMarkRepE.size());
            }
        }
        result = std::move(t);
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int FindEncMarkPattern(int& index, std::size_t& position, std::string_view text, bool ends_only) {
    for (int group = ends_only ? ENC_END : ENC_BOTH; group <= ENC_END; ++group) {
        for (std::size_t m = 0; m < kEncMarks.size(); ++m) {
            const std::size_t at = find_at(text, enc_pattern(group, kEncMarks[m]));
            if (at == npos) continue;
            index = group * 4 + int(m);
            position = at;
            return 0;
        }
    }
    return -1;
}

int ExtendRepRangeOverEncMarks(std::string& result, std::string_view source) {
    std::string t(source);
    bool start_done = false;
    int index = 0;
    std::size_t pos = 0;
    while (FindEncMarkPattern(index, pos, t, start_done) == 0) {
        const int group = index / 4;
        const std::size_t mark_at = group == ENC_END ? pos : pos + kMarkRepS.size();
        const std::size_t mark_len = kEncMarks[std::size_t(index % 4)].size();
        if (group == ENC_START) {
            // The start goes in front of the font tag of the mark, and the
            // adjustment runs again for an end that still cuts one.
            const std::size_t font = find_last_before(t, pos, "<font ");
            if (font != npos) move_marker(t, pos, kMarkRepS, font);
            start_done = true;
            continue;
        }
        // The end goes behind the enc element's end tag; without one it stays.
        const std::size_t end_mark = mark_at + mark_len;
        const std::size_t enc_end = find_at(t, "</enc>", end_mark);
        if (enc_end != npos) move_marker(t, end_mark, kMarkRepE, enc_end + 6);
        if (group == ENC_BOTH) {
            const std::size_t font = find_last_before(t, pos, "<font ");
            if (font != npos) move_marker(t, pos, kMarkRepS, font);
        }
        break;
    }
    result = std::move(t);
    return 0;
}

int MoveRangeStartBehindTable(std::string& marked) {
    const std::size_t d = find_at(marked, kMarkRepS);
    if (d == npos || !text_at(marked, d + kMarkRepS.size(), "<tgroup")) return 0;
    if (find_at(marked, "</table>", d) == npos) return 0;
    remove_every(marked, kMarkRepS);
    const std::size_t table_end = find_at(marked, "</table>", d);
    marked.insert(table_end + 8, kMarkRepS);
    return 1;
}
