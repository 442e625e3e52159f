/*
 * Finds the range markers by byte search, judges from the tags next to them whether a marker
 * stands where a cut would break an element, and then moves that marker or adds paragraph tags in
 * place. Every move or insertion shifts the bytes behind it, so a position found earlier must be
 * searched again or corrected before its next use. The two table entries share one body and differ
 * in whether paragraph tags may be written. The jidori extension asks IsInJidoriRun about each
 * marker and acts only when the answers differ.
 */
#include "main/editengine/range_extenders.h"

#include "main/editengine/edit_context.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/marker_normalise.h"

namespace {

// The table extension; with paragraph_tags false only its marker moves.
int extend_over_table(std::string& marked, const fcmini_ctx* segs, bool paragraph_tags) {
    // Becomes 0 only through the move out of a table's start. The later steps can change the text
    // and still return -1, so -1 does not mean an unchanged text.
    int result = -1;
    std::size_t e = find_at(marked, kMarkRepE);
    if (e != npos && text_at(marked, e + kMarkRepE.size(), "<tgroup ")) {
        const std::size_t table_end = find_at(marked, "</table>", e);
        if (table_end != npos) {
            // "</table>" is 8 bytes long, so table_end + 8 is the first byte behind the table,
            // counted while the marker still stands at its old place.
            move_marker(marked, e, kMarkRepE, table_end + 8);
            result = 0;
        }
    }
    std::size_t s = find_at(marked, kMarkRepS);
    // Searched again because the move above may have put the end marker further back in the text.
    e = find_at(marked, kMarkRepE);
    if (e == npos) return result;
    const std::size_t t = find_last_before(marked, e, "<table ");
    // Goes on only when the nearest table start before the end lies inside the range. With the
    // start at 40, the table at 60 and the end at 90 it does; with the start at 70 the range
    // begins behind the table's start tag and nothing more is done.
    if (s == npos || t == npos || !(s < t && t < e)) return result;
    // The paragraph the range begins in is closed before the range.
    const std::size_t p = paragraph_tags ? find_last_before(marked, s, "<p ") : npos;
    if (p != npos) {
        const std::size_t close = find_at(marked, "</p>", p);
        // A close behind s means the paragraph is still open where the range begins. One that
        // closed before s needs no second "</p>".
        if (close != npos && close > s) {
            marked.insert(s, "</p>");
            s += 4;
        }
    }
    // The inserted "</p>" shifted the end marker by four bytes.
    e = find_at(marked, kMarkRepE);
    if (segs && selection_ends_in_table(*segs)) {
        if (!holds(marked, std::string("</table>") + std::string(kMarkRepE))) {
            // The end goes back to the last table end before it, so whatever stood between that
            // table and the marker leaves the range.
            const std::size_t last_table = find_last_before(marked, e, "</table>");
            if (last_table != npos) move_marker(marked, e, kMarkRepE, last_table + 8);
        }
        return result;
    }
    if (!paragraph_tags) return result;
    // The paragraph the range ends in gets a start tag of its own behind it.
    const std::size_t behind = e + kMarkRepE.size();
    const std::size_t next_close = find_at(marked, "</p>", behind);
    const std::size_t next_open = find_at(marked, "<p ", behind);
    // A "</p>" that comes before any new "<p " shows that the end cut an open paragraph. In
    // "ab<rep-e />cd</p>" the text "cd" would be left without a start tag, so a copy of the last
    // "<p ...>" before the marker, attributes included, goes in front of it.
    if (next_close != npos && (next_open == npos || next_close < next_open)) {
        const std::size_t open = find_last_before(marked, e, "<p ");
        const std::size_t gt = open == npos ? npos : find_at(marked, ">", open);
        if (gt != npos) marked.insert(behind, marked.substr(open, gt + 1 - open));
    }
    return result;
}

}  // namespace

int ExtendRepRangeOverTable(std::string& marked, const fcmini_ctx* segs) {
    return extend_over_table(marked, segs, true);
}

int ExtendRepRangeEndOverTable(std::string& marked, const fcmini_ctx* segs) {
    return extend_over_table(marked, segs, false);
}

int ExtendRepRangeOverKakomi(std::string& marked) {
    const std::size_t e = find_at(marked, kMarkRepE);
    if (e == npos) return -1;
    const std::size_t lt = find_last_before(marked, e, "<");
    // The last "<" before the marker must open the box. Plain characters between the box's start
    // tag and the marker still match, while another tag there gives -1.
    if (lt == npos || !text_at(marked, lt, "<kakomi ")) return -1;
    const std::size_t close = find_at(marked, "</kakomi>", e);
    if (close == npos) return -1;
    move_marker(marked, e, kMarkRepE, close + 9);
    return 0;
}

int ExtendRepRangeOverAsterisk(std::string& marked) {
    const std::size_t e = find_at(marked, kMarkRepE);
    if (e == npos) return -1;
    const std::size_t lt = find_last_before(marked, e, "<");
    if (lt == npos || !text_at(marked, lt, "<font size=")) return -1;
    const std::size_t star = e + kMarkRepE.size();
    // The asterisk must touch the marker and the font tag must touch the asterisk. From "<rep-e
    // />*<font size=... /><tab />" the end goes behind the tab, or behind the font tag when no tab
    // follows it directly.
    if (!text_at(marked, star, "*") || !text_at(marked, star + 1, "<font size=")) return -1;
    const std::size_t tag_end = find_at(marked, "/>", star + 1);
    if (tag_end == npos) return -1;
    std::size_t target = tag_end + 2;
    if (text_at(marked, target, "<tab />")) target += 7;
    move_marker(marked, e, kMarkRepE, target);
    return 0;
}

// Takes the nearest start tag before the position and the first end tag behind that start. With
// tags at 10 and 50, position 30 is inside and position 50 is not. Read run_start and run_end only
// after a 1.
int IsInJidoriRun(std::string_view text, std::size_t position, std::size_t& run_start, std::size_t& run_end) {
    run_start = run_end = npos;
    run_start = find_last_before(text, position, "<jidori ");
    if (run_start == npos) return 0;
    run_end = find_at(text, "</jidori>", run_start);
    return run_end != npos && run_end > position ? 1 : 0;
}

// Both moves widen the range: the start goes in front of the run's start tag, the end behind its
// end tag. With both markers inside runs, or neither, nothing moves.
int ExtendRepRangeOverJidori(std::string& marked) {
    if (!holds(marked, "<jidori ") || !holds(marked, "</jidori>")) return 0;
    const std::size_t s = find_at(marked, kMarkRepS), e = find_at(marked, kMarkRepE);
    if (s == npos || e == npos) return 0;
    std::size_t ss = 0, se = 0, es = 0, ee = 0;
    const bool s_in = IsInJidoriRun(marked, s, ss, se) == 1;
    const bool e_in = IsInJidoriRun(marked, e, es, ee) == 1;
    if (s_in && !e_in) {
        move_marker(marked, s, kMarkRepS, ss);
        return 1;
    }
    if (!s_in && e_in) {
        const std::size_t close = find_at(marked, "</jidori>", es);
        move_marker(marked, e, kMarkRepE, close + 9);
        return 1;
    }
    return 0;
}

namespace {

// The length of the enclosing glyph ending at (before) position at, or 0.
std::size_t enc_glyph_before(std::string_view text, std::size_t at) {
    // The size test comes first because at - g.size() would wrap around near the start of the
    // text.
    for (std::string_view g : {"○", "□", "●", "■"})
        if (at >= g.size() && text.substr(at - g.size(), g.size()) == g) return g.size();
    return 0;
}

// Checks the "<enc>" behind the glyph as well. enc_glyph_before cannot, since a marker may stand
// between the two, so its callers test the text behind the marker themselves.
bool enc_glyph_at(std::string_view text, std::size_t at) {
    for (std::string_view g : {"○", "□", "●", "■"})
        if (text.substr(at).starts_with(g) && text.substr(at + g.size()).starts_with("<enc>")) return true;
    return false;
}

}  // namespace

int NormalizeEncMarkerRange(std::string& marked) {
    if (!holds(marked, "<enc>")) return 0;
    int moved = 0;
    std::size_t s = find_at(marked, kMarkRepS);
    if (s == npos) return 0;
    // The start behind a glyph, right before its character: in front of the glyph.
    const std::size_t behind_s = s + kMarkRepS.size();
    if (const std::size_t g = enc_glyph_before(marked, s);
        g > 0 && std::string_view(marked).substr(behind_s).starts_with("<enc>")) {
        move_marker(marked, s, kMarkRepS, s - g);
        // Keeps s on the moved marker, as the glyph test further down looks right behind it. A
        // start at 20 behind a three-byte glyph is now at 17.
        s -= g;
        moved = 1;
    }
    std::size_t e = find_at(marked, kMarkRepE);
    if (e == npos) return moved;
    // The character whose glyph the start stands before, or whose glyph
    // the end stands behind.
    std::size_t glyph = npos;
    if (enc_glyph_at(marked, s + kMarkRepS.size())) glyph = s + kMarkRepS.size();
    // When both markers touch a glyph, the one before the end wins, because it is the end that may
    // still have to move.
    if (const std::size_t g = enc_glyph_before(marked, e);
        g > 0 && std::string_view(marked).substr(e + kMarkRepE.size()).starts_with("<enc>"))
        glyph = e - g;
    if (glyph == npos) return moved;
    const std::size_t close = find_at(marked, "</enc>", glyph);
    // Only an end inside the character (or right behind its glyph) moves.
    if (close == npos || e < glyph || e > close) return moved;
    // "</enc>" is 6 bytes long, so the end lands right behind the character.
    move_marker(marked, e, kMarkRepE, close + 6);
    return 1;
}
