#include "main/editengine/marker_normalise.h"

#include <algorithm>
#include <vector>

#include "main/compose/caret_stops.h"
#include "main/compose/selection_order.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/number_source_runs.h"
#include "main/editengine/segment_fields.h"
#include "main/editengine/segment_lookups.h"
#include "main/editengine/wide_text.h"

namespace {

constexpr std::string_view kEnclosureMarks[] = {"○", "□", "●", "■"};

bool group_char_at(const fcmini_ctx& segs, int i) {
    const fseg* s = caret_seg(segs, i);
    return s && s->kind == FSEG_CHAR && seg_group(*s) >= 1;
}

// The character of a segment as the marked document writes it.
std::string marked_char(char16_t c) {
    if (c == u'<') return "&lt;";
    if (c == u'>') return "&gt;";
    if (c == u'&') return "&amp;";
    return to_utf8(std::u16string_view(&c, 1));
}

// Step 2.1 of the enclosed-character pass: a marker between the font tag and
// the "<enc>" of an enclosed character moves in front of the font tag.
void marker_before_enc_font(std::string& doc, std::string_view marker) {
    const std::size_t m = find_at(doc, marker);
    if (m == npos) return;
    const std::size_t enc = find_at(doc, "<enc>", m);
    if (enc == npos) return;
    const std::size_t font = find_last_before(doc, enc, "<font ");
    if (font != npos && font < m) move_marker(doc, m, marker, font);
}

// Step 2.2: a marker directly before "<enc>" (or before <caret /> and
// "<enc>") moves behind the enclosed character's "</enc>".
void marker_behind_enc(std::string& doc, std::string_view marker) {
    const std::size_t m = find_at(doc, marker);
    if (m == npos) return;
    const std::size_t behind = m + marker.size();
    if (!text_at(doc, behind, "<enc>") && !text_at(doc, behind, "<caret /><enc>")) return;
    const std::size_t close = find_at(doc, "</enc>", behind);
    if (close != npos) move_marker(doc, m, marker, close + 6);
}

// The frame around a position: from the last "<frame " before it to behind
// the first "</frame>" after it (the text's ends when either is missing).
struct window {
    std::size_t begin = 0, end = 0;
};

window frame_window(std::string_view doc, std::size_t at) {
    window w;
    const std::size_t f = find_last_before(doc, at + 1, "<frame ");
    w.begin = f == npos ? 0 : f;
    const std::size_t e = find_at(doc, "</frame>", at);
    w.end = e == npos ? doc.size() : e + 8;
    return w;
}

std::size_t utf16_units(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) n += c >= 0xF0 ? 2 : 1;
    return n;
}

std::size_t utf8_bytes(std::u16string_view wide) {
    std::size_t n = 0;
    for (char16_t c : wide)
        n += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    return n;
}

// The run of these markers that the marker at `at` stands strictly inside,
// found by the run operations on the marker's frame: true with the byte
// positions of the run's start and end markers.
bool marker_in_run(std::string_view doc, std::size_t at, std::u16string_view start_marker,
                   std::u16string_view end_marker, std::size_t& run_start, std::size_t& run_end) {
    if (at == npos) return false;
    const window w = frame_window(doc, at);
    const std::string_view text = doc.substr(w.begin, w.end - w.begin);
    bool ok = true;
    const std::u16string wide = to_wide(text, &ok);
    if (!ok) return false;
    const int position = int(utf16_units(text.substr(0, at - w.begin)));
    int s = 0, e = 0;
    if (!IsInsideRun(position, wide, start_marker, end_marker, s, e)) return false;
    run_start = w.begin + utf8_bytes(std::u16string_view(wide).substr(0, std::size_t(s)));
    run_end = w.begin + utf8_bytes(std::u16string_view(wide).substr(0, std::size_t(e)));
    return true;
}

bool table_box_at(const fcmini_ctx& segs, int i) {
    return caret_kind_is(segs, i, FSEG_TABLE);
}

bool jidori_char_at(const fcmini_ctx& segs, int i) {
    const fseg* s = caret_seg(segs, i);
    if (!s || s->kind != FSEG_CHAR) return false;
    if (seg_object_link(*s) > 0) return true;
    const fseg* prev = caret_seg(segs, i - 1);
    return seg_is_para_end(*s) && prev && prev->kind == FSEG_CHAR && seg_object_link(*prev) > 0;
}

void set_frame_flag(std::string& doc, std::size_t tag_at, std::string_view name, std::string_view insert_at,
                    std::string_view added) {
    const std::size_t gt = find_at(doc, ">", tag_at);
    if (gt == npos) return;
    const std::string_view tag = std::string_view(doc).substr(tag_at, gt - tag_at);
    std::string pattern = " ";
    pattern += name;
    pattern += "=\"";
    const std::size_t has = tag.find(pattern);
    if (has != std::string_view::npos) {
        const std::size_t value = tag_at + has + pattern.size();
        const std::size_t close = find_at(doc, "\"", value);
        if (close != npos && close < gt) doc.replace(value, close - value, "1");
        return;
    }
    const std::size_t at = insert_at.empty() ? gt - tag_at : tag.find(insert_at);
    if (at == std::string_view::npos) return;
    doc.insert(tag_at + at, added);
}

}  // namespace

marked_positions find_marked_positions(const fcmini_edit_ctx& ctx, const fcmini_ctx& segs) {
    marked_positions at;
    at.start = FindSegmentByCharId(segs, ctx.start_frame, ctx.start_moji, ctx.start_side);
    at.end = FindSegmentByCharId(segs, ctx.end_frame, ctx.end_moji, ctx.end_side);
    return at;
}

void normalise_markers(const fcmini_edit_ctx* ctx, const fcmini_ctx* segs, std::string& doc) {
    std::size_t s = npos, e = npos;
    if (find_marker_pair(doc, kMarkRepS, kMarkRepE, s, e) == 0) return;
    // Every unit the passes know lies inside one frame: they work on the
    // frames from the first marker's to the last marker's, not the whole
    // document.
    const std::size_t first = std::min(s, e), last = s == npos ? e : e == npos ? s : std::max(s, e);
    const std::size_t frame = find_last_before(doc, first + 1, "<frame ");
    const std::size_t begin = frame == npos ? 0 : frame;
    const std::size_t frame_end = find_at(doc, "</frame>", last);
    const std::size_t end = frame_end == npos ? doc.size() : frame_end + 8;
    std::string part = doc.substr(begin, end - begin);
    marked_positions at;
    if (ctx && segs) at = find_marked_positions(*ctx, *segs);
    if (ctx && segs) normalise_enc_markers(*ctx, *segs, at, part);
    normalise_jidori_markers(segs, part);
    if (ctx && segs) normalise_table_markers(*segs, at, part);
    normalise_number_markers(part);
    normalise_source_markers(part, at);
    flag_edited_frames(part);
    doc.replace(begin, end - begin, part);
}

void normalise_enc_markers(const fcmini_edit_ctx& ctx, const fcmini_ctx& segs, const marked_positions& at,
                           std::string& doc) {
    const int d = at.start, h = at.end;
    if (d == 0 && h == 0) return;
    if (d > 1 && (h < 1 || (d == h && ctx.end_side == ctx.start_side))) {
        for (std::string_view mark : kEnclosureMarks) {
            std::string pattern(kMarkRepS);
            pattern += mark;
            pattern += "<enc>";
            const std::size_t p = find_at(doc, pattern);
            if (p == npos) continue;
            const std::size_t font = find_last_before(doc, p, "<font ");
            if (font != npos) move_marker(doc, p, kMarkRepS, font);
            break;
        }
    }
    if (d < h) {
        if (group_char_at(segs, d)) marker_before_enc_font(doc, kMarkRepS);
        if (group_char_at(segs, h - 1)) {
            marker_behind_enc(doc, kMarkRepE);
        } else if (group_char_at(segs, h)) {
            const std::size_t e = find_at(doc, kMarkRepE);
            const std::string c = marked_char(char16_t(seg_char(segs.segs[size_t(h)])));
            const std::size_t p = e == npos ? npos : find_at(doc, c, e + kMarkRepE.size());
            const std::size_t font = p == npos ? npos : find_last_before(doc, p, "<font ");
            if (font != npos && font < e) move_marker(doc, e, kMarkRepE, font);
        }
    } else if (h < d) {
        if (group_char_at(segs, h)) marker_before_enc_font(doc, kMarkRepE);
        if (group_char_at(segs, d - 1)) marker_behind_enc(doc, kMarkRepS);
    }
}

void normalise_jidori_markers(const fcmini_ctx* segs, std::string& doc) {
    std::size_t s = npos, e = npos;
    const int found = find_marker_pair(doc, kMarkRepS, kMarkRepE, s, e);
    if (found == 3 && segs) {
        int first = 0, last = 0;
        if (selection_segment_range(*segs, first, last) && jidori_char_at(*segs, first) &&
            jidori_char_at(*segs, last)) {
            const std::size_t j = find_last_before(doc, s, "<jidori ");
            const std::size_t close = j == npos ? npos : find_at(doc, "</jidori>", j);
            if (j != npos && e > j && close != npos && e < close) {
                // A selection within one run stays, unless a run of one
                // character is among its segments.
                bool single = false;
                for (int k = first; k < caret_seg_count(*segs); ++k) {
                    const fseg& g = segs->segs[size_t(k)];
                    if (g.kind != FSEG_CHAR) break;
                    if (seg_object_link(g) > 0 && seg_object_before(g) > 0 && seg_object_after(g) > 0) {
                        single = true;
                        break;
                    }
                }
                if (!single) return;
            }
        }
    }
    if (found == 3 && e < s) {
        doc.replace(e, kMarkRepS.size(), kMarkRepS);
        doc.replace(s, kMarkRepE.size(), kMarkRepE);
    }
    if (is_marker_inside(doc, "<jidori ", "</jidori>", kMarkRepS))
        move_marker_before(doc, "<jidori ", kMarkRepS);
    if (is_marker_inside(doc, "<jidori ", "</jidori>", kMarkRepE))
        move_marker_after(doc, "</jidori>", kMarkRepE);
}

void normalise_table_markers(const fcmini_ctx& segs, const marked_positions& at, std::string& doc) {
    int first = 0, last = 0;
    if (!selection_segment_range(segs, first, last)) return;
    const int g = at.start, o = at.end;
    if (g < 1 || o < 1) return;
    auto inside = [&](std::string_view marker) { return is_marker_inside(doc, "<table ", "</table>", marker); };
    if (g < o || g == o) {
        if (table_box_at(segs, g) && inside(kMarkRepS)) move_marker_before(doc, "<table ", kMarkRepS);
        if (table_box_at(segs, o - 1) && inside(kMarkRepE)) move_marker_after(doc, "</table>", kMarkRepE);
    } else {
        if (table_box_at(segs, o) && inside(kMarkRepE)) move_marker_before(doc, "<table ", kMarkRepE);
        if (table_box_at(segs, g - 1) && inside(kMarkRepS)) move_marker_after(doc, "</table>", kMarkRepS);
    }
}

void normalise_number_markers(std::string& doc) {
    std::size_t s = npos, e = npos;
    if (find_marker_pair(doc, kMarkRepS, kMarkRepE, s, e) != 3) return;
    std::size_t run_start = 0, run_end = 0;
    if (marker_in_run(doc, s, kNumberStart, kNumberEnd, run_start, run_end))
        move_marker(doc, s, kMarkRepS, run_start);
    e = find_at(doc, kMarkRepE);
    if (marker_in_run(doc, e, kNumberStart, kNumberEnd, run_start, run_end))
        move_marker(doc, e, kMarkRepE, run_end + kNumberEnd.size());
}

void normalise_source_markers(std::string& doc, const marked_positions& at) {
    std::size_t s = npos, e = npos;
    const int found = find_marker_pair(doc, kMarkRepS, kMarkRepE, s, e);
    if (found == 0 || !holds(doc, "<source-s />")) return;
    std::size_t ss = 0, se = 0, es = 0, ee = 0;
    const bool s_in = marker_in_run(doc, s, kSourceStart, kSourceEnd, ss, se);
    const bool e_in = marker_in_run(doc, e, kSourceStart, kSourceEnd, es, ee);
    const std::size_t end_length = kSourceEnd.size();
    if (found != 3) {
        if (found == 1 && s_in) move_marker(doc, s, kMarkRepS, ss);
        if (found == 2 && e_in) move_marker(doc, e, kMarkRepE, es);
        return;
    }
    if (s_in && e_in) {
        move_marker(doc, s, kMarkRepS, ss);
        e = find_at(doc, kMarkRepE);
        const std::size_t before = find_last_before(doc, e, "<source-s />");
        if (before != npos) move_marker(doc, e, kMarkRepE, before);
        return;
    }
    const int eh = at.start, hh = at.end;
    if (s_in) {
        if (eh < hh) move_marker(doc, s, kMarkRepS, se + end_length);
        else if (hh < eh) move_marker(doc, s, kMarkRepS, ss);
    } else if (e_in) {
        if (eh < hh) move_marker(doc, e, kMarkRepE, es);
        else if (hh < eh) move_marker(doc, e, kMarkRepE, ee + end_length);
    }
}

void flag_edited_frames(std::string& doc) {
    std::size_t s = npos, e = npos;
    const int found = find_marker_pair(doc, kMarkRepS, kMarkRepE, s, e);
    if (found == 0) return;
    const std::size_t fs = s == npos ? npos : find_last_before(doc, s, "<frame ");
    const std::size_t fe = e == npos ? npos : find_last_before(doc, e, "<frame ");
    auto flag = [&](std::size_t tag) {
        if (tag != npos) set_frame_flag(doc, tag, "edit-flg", {}, " edit-flg=\"1\" ");
    };
    if (found != 3 || fs == fe || fs == npos || fe == npos) {
        flag(fs != npos ? fs : fe);
        return;
    }
    // Every frame start tag from the earlier marker's frame to the later's,
    // the last first so that the earlier positions stay.
    const std::size_t from = std::min(fs, fe), to = std::max(fs, fe);
    std::vector<std::size_t> tags;
    for (std::size_t t = from; t != npos && t <= to; t = find_at(doc, "<frame ", t + 1))
        tags.push_back(t);
    for (auto it = tags.rbegin(); it != tags.rend(); ++it)
        flag(*it);
}

int find_marker_pair(std::string_view doc, std::string_view start, std::string_view end, std::size_t& s,
                     std::size_t& e) {
    s = find_at(doc, start);
    e = find_at(doc, end);
    return (s != npos ? 1 : 0) + (e != npos ? 2 : 0);
}

int selection_segment_range(const fcmini_ctx& segs, int& first, int& last) {
    first = last = -1;
    const caret_pos& a = segs.anchor_rec;
    const caret_pos& c = segs.caret_rec;
    if (a.seg < 1 || c.seg < 1 || a.side < 1 || c.side < 1 || caret_same_place(a, c)) return 0;
    int f = 0, l = 0;
    order_selection_ends(a.seg, a.side, c.seg, c.side, f, l);
    if (f == l) return 0;
    first = f;
    last = l;
    return 1;
}

int selection_ends_in_table(const fcmini_ctx& segs) {
    int first = 0, last = 0;
    if (!selection_segment_range(segs, first, last)) return 0;
    const int n = caret_seg_count(segs);
    if (first >= n || last > n) return 0;
    for (int k = last - 1; k >= first; --k) {
        const int32_t kind = segs.segs[size_t(k)].kind;
        if (kind == FSEG_TABLE) return k > 0 ? 1 : 0;
        if (is_text_stop_kind(kind)) return 0;
    }
    return 0;
}

int is_marker_inside(std::string_view doc, std::string_view unit_start, std::string_view unit_end,
                     std::string_view marker) {
    const std::size_t m = find_at(doc, marker);
    if (m == npos) return 0;
    const std::size_t s = find_last_before(doc, m, unit_start);
    if (s == npos) return 0;
    const std::size_t e = find_at(doc, unit_end, s);
    return e != npos && m < e ? 1 : 0;
}

void move_marker_before(std::string& doc, std::string_view unit_start, std::string_view marker) {
    const std::size_t m = find_at(doc, marker);
    if (m == npos) return;
    move_marker(doc, m, marker, find_last_before(doc, m, unit_start));
}

void move_marker_after(std::string& doc, std::string_view unit_end, std::string_view marker) {
    const std::size_t m = find_at(doc, marker);
    if (m == npos) return;
    const std::size_t e = find_at(doc, unit_end, m);
    if (e != npos) move_marker(doc, m, marker, e + unit_end.size());
}

int remove_seq_attribute(std::string& out, std::string_view tag) {
    const std::size_t at = tag.find(" seq=\"");
    if (at == std::string_view::npos) return -1;
    const std::size_t close = tag.find('"', at + 6);
    if (close == std::string_view::npos) return -1;
    std::string result(tag.substr(0, at));
    result += tag.substr(close + 1);
    out = std::move(result);
    return 0;
}

void DropCposMarkersNearCaret(std::string& dest, std::string_view source, int mode) {
    std::string text(source);
    remove_every(text, kMarkPend);
    auto remove_marker = [](std::string& t, std::size_t c) {
        const std::size_t end = find_at(t, " />", c);
        t.erase(c, end == npos ? npos : end + 3 - c);
    };
    if (mode == 1) {
        const std::size_t frame = find_last(text, "<frame ");
        const std::size_t from = frame == npos ? 0 : frame;
        for (;;) {
            const std::string_view last_frame = std::string_view(text).substr(from);
            const std::size_t c = find_last(last_frame, "<cpos ");
            const std::size_t p = find_last(last_frame, "<p");
            if (c == npos || (p != npos && c < p)) break;
            remove_marker(text, from + c);
        }
        dest = std::move(text);
        return;
    }
    const std::size_t frame_end = find_at(text, "</frame>");
    std::string part = text.substr(0, frame_end);
    const std::string rest = frame_end == npos ? std::string() : text.substr(frame_end);
    std::size_t c = find_at(part, "<cpos ");
    std::size_t p = find_at(part, "<p");
    // A marker of a later paragraph is not the caret's.
    const bool stop = c == npos || (p != npos && p <= c && find_at(part, "<p", p + 1) <= c);
    while (!stop) {
        remove_marker(part, c);
        const std::size_t from = p == npos ? 0 : p + 1;
        c = find_at(part, "<cpos ", from);
        p = find_at(part, "<p", from);
        if (c == npos) break;
        if (c < p) continue;
        const std::size_t q = p == npos ? npos : find_at(part, "<p", p + 1);
        if (p < c && c < q) continue;
        break;
    }
    dest = part + rest;
}

void MarkLastFrameUpdated(std::string_view text, std::string& dest) {
    std::string out(text);
    mark_last_frame_updated(out);
    dest = std::move(out);
}

void mark_last_frame_updated(std::string& text) {
    const std::size_t frame = find_last(text, "<frame ");
    if (frame != npos) flag_frame_updated(text, frame);
}

void flag_frame_updated(std::string& text, std::size_t tag_at) {
    set_frame_flag(text, tag_at, "update-flg", "space-before=\"", "update-flg=\"1\" ");
}

void flag_frames_updated(std::string& text) {
    std::vector<std::size_t> tags;
    for (std::size_t t = find_at(text, "<frame "); t != npos; t = find_at(text, "<frame ", t + 1))
        tags.push_back(t);
    for (auto it = tags.rbegin(); it != tags.rend(); ++it)
        flag_frame_updated(text, *it);
}
