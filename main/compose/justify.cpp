// Spacing between neighbouring records, justification of a line's free
// space and leaders.
#include <algorithm>

#include "main/compose/fonts.h"
#include "main/compose/line_compose.h"
#include "main/compose/markup_helpers.h"

namespace {

bool shifted(const char_rec& r) {
    return r.shift_y != 0;
}

// Multiplies in 64 bits before dividing: size 1200 at 250 thousandths gives 300.
int32_t scaled(int32_t size, int32_t thousandths) {
    return static_cast<int32_t>(static_cast<int64_t>(size) * thousandths / 1000);
}

}  // namespace

// Sets the gap that follows a, from the table entry for the two character classes. The results go
// into a alone; b is only read, so each record carries the gap and the break permission towards
// its right neighbour.
void set_pair_spacing(char_rec& a, const char_rec& b, const char_style& style) {
    const pair_entry& e = pair_spacing(a.char_class, b.char_class);
    // The entry decides whose size scales the gap: 3 takes b, any other value takes a. The two can
    // differ in size, so the choice changes the width.
    const char_rec& gov = e.governs == 3 ? b : a;
    int32_t size;
    if (is_inline_object(gov.code))  // objects count in the style's size
        size = style.size;
    else if (!shifted(a) || !shifted(b))
        size = style.wdir == 1 ? gov.size_y : gov.size_x;
    else
        size = gov.size_y;
    const uint32_t ac = a.code, bc = b.code;
    const bool no_space = ac == '(' || ac == '<' || ac == '[' || ac == '{' || bc == ')' || bc == '>' ||
                          bc == ']' || bc == '}' || bc == ',' || bc == '.' ||
                          ((a.category == 2 || a.category == 10) && bc == '*');
    // Priority 99 with a limit of 0 fixes the gap: justify_line may reach level 99, but can give
    // nothing there.
    if (no_space) {
        a.space = 0;
        a.stretch_prio = 99;
        a.stretch_limit = 0;
        a.shrink_prio = 99;
        a.shrink_limit = 0;
    } else {
        a.space = scaled(size, e.space);
        a.stretch_prio = e.stretch_prio;
        a.stretch_limit = scaled(size, e.stretch_limit);
        a.shrink_prio = e.shrink_prio;
        a.shrink_limit = scaled(size, e.shrink_limit);
        // Next to a formula object the style's spacing is a minimum. The shrink limit goes to 0
        // with it, or the proportional shrinking in justify_line would take the minimum away
        // again.
        if ((ac == CODE_MOBJ || bc == CODE_MOBJ) && a.space < style.formula_spacing) {
            a.space = style.formula_spacing;
            a.shrink_limit = 0;
        }
        // Comes after the formula minimum and so overrides it too.
        if (a.char_class == 2 && a.category == 2) a.space = 0;
    }
    a.break_after = e.break_ok;
    // The flags can only forbid a break that the table allows; they never permit one.
    if ((a.char_flags & kNoBreakAfter) || (b.char_flags & kNoBreakBefore)) a.break_after = 0;
}

// Changes the spaces between records so that the line uses up free_space: positive widens,
// negative narrows. The space of record k is the gap after it. The last record's space is never
// touched, and the gap after record 0 can only change in the proportional shrinking.
void justify_line(char_rec* recs, int n, int32_t free_space) {
    if (n < 2) return;
    int64_t stretch_sum = 0, shrink_sum = 0;
    for (int k = 0; k < n - 1; ++k) {
        stretch_sum += recs[k].stretch_limit;
        shrink_sum += recs[k].shrink_limit;
    }
    // A record with tie 2 keeps to the one before it, so stretching leaves the gap in front of it
    // alone.
    auto next_tied = [&](int k) { return recs[k + 1].tie == 2; };
    int32_t d = free_space;
    if (d > 0 && stretch_sum > 0) {
        // Priority by priority, each gap up to its limit.
        int level = 0;
        while (d > 0) {
            // Finds the lowest priority above the level just served. The level rises with every
            // round, so the loop ends even when a round gives nothing.
            int p = 100;
            for (int k = 1; k < n - 1; ++k)
                if (!next_tied(k) && recs[k].stretch_prio > level && recs[k].stretch_prio < p)
                    p = recs[k].stretch_prio;
            int count = 0;
            if (p < 100)
                for (int k = 1; k < n - 1; ++k)
                    if (!next_tied(k) && recs[k].stretch_prio == p) ++count;
            if (count == 0) {
                // What the limits leave goes to the stretchable gaps one by one.
                int left = 0;
                for (int k = 1; k < n - 1; ++k)
                    if (recs[k].stretch_limit > 0 && !next_tied(k)) ++left;
                for (int k = 1; k < n - 1 && left > 0; ++k) {
                    if (recs[k].stretch_limit <= 0 || next_tied(k)) continue;
                    // Dividing what is left by the gaps still to come loses nothing to rounding:
                    // 500 over three gaps goes out as 166, 167 and 167.
                    const int32_t share = left == 1 ? d : d / left;
                    recs[k].space += share;
                    d -= share;
                    --left;
                }
                break;
            }
            // With 700 free, one gap of priority 5 and limit 100 takes 100; two gaps of priority
            // 20 then get 600 / 2 = 300 each.
            const int32_t each = d / count;
            for (int k = 1; k < n - 1; ++k)
                if (!next_tied(k) && recs[k].stretch_prio == p) {
                    const int32_t give = std::min(each, recs[k].stretch_limit);
                    recs[k].space += give;
                    d -= give;
                }
            level = p;
        }
        return;
    }
    if (d >= 0) return;
    // Too long: the shrinkable gaps give up their share first.
    int64_t e = -static_cast<int64_t>(d);
    int64_t r = shrink_sum;
    for (int k = 0; k < n - 1 && r > 0 && e > 0; ++k) {
        const int64_t lim = recs[k].shrink_limit;
        // Shares in proportion to the limits, rounded, with both e and r reduced as it goes so
        // that rounding errors pass on to later gaps. For e = 200 and limits 100, 200, 100 the
        // gaps give 50, 100 and 50.
        const int64_t give = std::min<int64_t>((r / 2 + lim * e) / r, lim);
        recs[k].space -= static_cast<int32_t>(give);
        e -= give;
        r -= lim;
    }
    if (e > 0) {
        int left = 0;
        for (int k = 1; k < n - 1; ++k)
            if (recs[k].stretch_limit > 0) ++left;
        for (int k = 1; k < n - 1 && e > 0 && left > 0; ++k) {
            if (recs[k].stretch_limit <= 0) continue;
            const int64_t give = std::min<int64_t>(e / left, recs[k].shrink_limit);
            if (give > 0) {
                recs[k].space -= static_cast<int32_t>(give);
                e -= give;
            }
            --left;
        }
    }
    if (e > 0 && n > 2) {
        // Then from the spaces there are, and at last from every gap alike:
        // characters may be set closer than their full width.
        int z = 0;
        int64_t t = 0;
        for (int k = 1; k < n - 1; ++k)
            if (recs[k].space > 0)
                t += recs[k].space;
            else
                ++z;
        // Taking from wide gaps first makes sense only when both kinds exist. Otherwise the even
        // division at the end takes the whole excess.
        if (z > 0 && t > 0) {
            // The positive spaces give up at most a quarter of their sum. Spaces 300 and 100 with
            // e = 150 give 75 and 25, and the other 50 comes from the gaps without space.
            const int64_t part = std::min<int64_t>(t / 4, e);
            int64_t taken = 0;
            int last = -1;
            for (int k = 1; k < n - 1; ++k)
                if (recs[k].space > 0) {
                    const int64_t give = part * recs[k].space / t;
                    recs[k].space -= static_cast<int32_t>(give);
                    taken += give;
                    last = k;
                }
            if (last >= 0) {
                // The shares were rounded down, so the last positive gap also gives the
                // difference; the total is then exactly part.
                recs[last].space -= static_cast<int32_t>(part - taken);
            }
            e -= part;
            const int64_t each = (e + z / 2) / z;
            for (int k = 1; k < n - 1 && e > 0; ++k)
                if (recs[k].space <= 0) {
                    const int64_t give = std::min(each, e);
                    recs[k].space -= static_cast<int32_t>(give);
                    e -= give;
                }
        }
        const int m = n - 2;
        if (e > 0 && m > 0) {
            // The first rest gaps give one unit more: 7 over three gaps is 3, 2 and 2, so nothing
            // of the excess remains.
            const int64_t q = e / m, rest = e % m;
            for (int k = 1; k < n - 1; ++k)
                recs[k].space -= static_cast<int32_t>(q + (k - 1 < rest ? 1 : 0));
        }
    }
}

// Fills the free space before the alignment object at index k with repeated leader characters.
// They are inserted in front of the object, and the last one carries the space that is too narrow
// for another. Returns 0, or -1 with msg set.
int fill_leader(line_buffer& lines, line_rec& line, int k, int32_t free_space, const char_style& style,
                const std::vector<fseg>& segs, std::string& msg) {
    const int n = line.rec_count;
    if (k < 1 || k > n - 1) {
        msg = "Index value of alignment position is out of range";
        return -1;
    }
    char_rec* recs = lines.line_records(line);
    // A copy, not a reference: the insertion below can move the records to other storage. For the
    // same reason recs is fetched again afterwards.
    const char_rec obj = recs[k];
    // The leader takes the size of the object's first character.
    int32_t s = style.size;
    if (obj.block_seg > 0) {
        const int count = static_cast<int>(segs.size());
        int c = first_char_seg(segs, count, obj.block_seg);
        if (c >= 0 && segs[static_cast<std::size_t>(c)].chr.font_size > 0)
            s = segs[static_cast<std::size_t>(c)].chr.font_size;
    }
    uint32_t code;
    int32_t leader_width;
    if (obj.obj_style == 1) {
        code = '.';
        // A third of the size, rounded up: 1000 gives 334. The two-dot and three-dot characters
        // take the full size.
        leader_width = (s + 2) / 3;
    } else if (obj.obj_style == 2) {
        code = 0x2025;
        leader_width = s;
    } else {
        code = 0x2026;
        leader_width = s;
    }
    // A line holds no more records than a level's array.
    int32_t m = leader_width > 0 && free_space > 0 ? free_space / leader_width : 0;
    m = std::min(m, std::max(kCharArrayCapacity - n, 0));
    // With no leader to insert, the gap before the object takes the free space as it is, a
    // negative one included. This is why k must be at least 1.
    if (m == 0) {
        recs[k - 1].space += free_space;
        return 0;
    }
    char_rec leader;
    init_char_rec(leader, REC_CHAR, obj.frame_tag, 0, obj.para_no, obj.para_sub, code, 12, 10);
    leader.font = is_jfont_char(code, 2, 0, 0, 0) ? style.jfont : style.lfont;
    leader.size = leader.size_x = leader.size_y = s;
    leader.full_width = s;
    leader.width = leader_width;
    leader.tie = 2;
    leader.stretch_prio = leader.shrink_prio = 99;
    leader.para = obj.para;
    // Red is in the lowest byte, then green, then blue: 255, 128, 0 gives 33023.
    leader.colour = static_cast<uint32_t>(style.red + style.green * 256 + style.blue * 65536);
    try {
        lines.recs.insert(lines.recs.begin() + line.first + k, static_cast<std::size_t>(m), leader);
    } catch (const std::bad_alloc&) {
        msg = "Insufficient memory to process(fill_leader)";
        return -1;
    }
    line.rec_count += m;
    recs = lines.line_records(line);
    // With 1000 free and a width of 334, two leaders fit and the second one gets 332.
    recs[k + m - 1].space = free_space - m * leader_width;
    return 0;
}
