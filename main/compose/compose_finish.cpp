// The driver's finishing steps: the end of the array, the tables the readers
// need, and the links from headers, footers and answers to their frames.
#include <algorithm>
#include <tuple>
#include <utility>

#include "main/compose/compose_driver.h"
#include "main/compose/frame_types.h"

int end_segment_array(fcmini_ctx& ctx, page_style& ps, int n, int capacity, int32_t content_height,
                      std::string& msg, int32_t known_run_flags) {
    fseg* end = n < capacity ? fseg_slot(ctx.segs, n, capacity) : nullptr;
    if (!end) {
        msg = "Final segments capacity over(2)";
        return -1;
    }
    if (ctx.doc_mode == 1) {
        // The single-problem view is one page as tall as its content.
        int32_t height = std::max<int32_t>(content_height + 8000, 119081);
        ps.height = height;
        ctx.page_height = height;
        ctx.segs[0].height = height;
    }
    init_fseg(&ctx.segs[static_cast<std::size_t>(n)], FSEG_ARRAY_END, 0, 0, 0, 0, 0);
    ctx.seg_count = n + 1;
    if (known_run_flags >= 0) {
        ctx.has_number_runs = (known_run_flags & 1) != 0;
        ctx.has_source_runs = (known_run_flags & 2) != 0;
        return 0;
    }
    ctx.has_number_runs = ctx.has_source_runs = false;
    for (int i = 0; i < n && !(ctx.has_number_runs && ctx.has_source_runs); ++i) {
        const int32_t f = ctx.segs[static_cast<std::size_t>(i)].run_flag;
        ctx.has_number_runs = ctx.has_number_runs || f == 1;
        ctx.has_source_runs = ctx.has_source_runs || f == 2;
    }
    return 0;
}

void copy_tables_to_context(fcmini_ctx& ctx, const compose_state& state, int key_copy_capacity,
                            int font_copy_capacity) {
    ctx.style_keys.clear();
    if (key_copy_capacity >= 1) {
        int n = std::min<int>(static_cast<int>(state.keys.size()), key_copy_capacity - 1);
        for (int i = 0; i < n; ++i)
            ctx.style_keys.push_back({n, state.keys[static_cast<std::size_t>(i)].text});
        ctx.style_keys.push_back({0, std::string()});
    }
    ctx.fonts.clear();
    if (font_copy_capacity >= 1) {
        int n = std::min<int>(static_cast<int>(state.fonts.size()), font_copy_capacity - 1);
        for (int i = 0; i < n; ++i) {
            const used_font& f = state.fonts[static_cast<std::size_t>(i)];
            ctx.fonts.push_back({n, f.used_horizontal || f.used_vertical ? f.face : std::string()});
        }
        ctx.fonts.push_back({0, std::string()});
    }
    ctx.objects.clear();
    for (const used_font& f : state.fonts)
        ctx.objects.push_back({f.key, f.face, f.index});
    ctx.object_count = static_cast<int32_t>(ctx.objects.size());
}

namespace {

// The frames a header, footer or answer can belong to.
struct body_frames {
    int32_t big_mondai = 0, small_mondai = 0, big_kaito = 0, small_kaito = 0, big_kotae = 0, small_kotae = 0;
};

bool takes_part(const fseg& s) {
    return fseg_base_kind(s.kind) == FSEG_FRAME && s.frame.mondai_id > 0;
}

// The body frames: a big frame (seq 0) belongs to the big question (the big
// question itself to nothing), a small frame to the big frame of its kind.
constexpr struct {
    int type;
    int32_t body_frames::*big;
    int32_t body_frames::*small;
    int32_t body_frames::*big_owner;
} kBodyKinds[] = {
    {FRAME_MONDAI, &body_frames::big_mondai, &body_frames::small_mondai, nullptr},
    {FRAME_KAITO, &body_frames::big_kaito, &body_frames::small_kaito, &body_frames::big_mondai},
    {FRAME_KOTAE, &body_frames::big_kotae, &body_frames::small_kotae, &body_frames::big_mondai},
};

// Remembers the body frame f when it is one; returns the frame it belongs
// to for a body frame, or -1 when f is not one.
int32_t remember_body(body_frames& b, const fseg& f) {
    for (const auto& k : kBodyKinds) {
        if (k.type != f.frame.frame_type) continue;
        if (f.frame.seq == 0) {
            b.*k.big = f.frame.frame_no;
            return k.big_owner ? b.*k.big_owner : 0;
        }
        b.*k.small = f.frame.frame_no;
        return b.*k.big;
    }
    return -1;
}

// Headers get the body frame that follows them, footers (and the teacher's
// text blocks) the one before them.
constexpr struct {
    int type;
    bool header;
    int32_t body_frames::*frame;
} kHeadersAndFooters[] = {
    {FRAME_B_QU_HEADER, true, &body_frames::big_mondai},
    {FRAME_S_QU_HEADER, true, &body_frames::small_mondai},
    {FRAME_B_AN_HEADER, true, &body_frames::big_kaito},
    {FRAME_S_AN_HEADER, true, &body_frames::small_kaito},
    {FRAME_B_KO_HEADER, true, &body_frames::big_kotae},
    {FRAME_S_KO_HEADER, true, &body_frames::small_kotae},
    {FRAME_B_QU_FOOTER, false, &body_frames::big_mondai},
    {FRAME_TEXT, false, &body_frames::big_mondai},
    {FRAME_S_QU_FOOTER, false, &body_frames::small_mondai},
    {FRAME_B_AN_FOOTER, false, &body_frames::big_kaito},
    {FRAME_S_AN_FOOTER, false, &body_frames::small_kaito},
    {FRAME_B_KO_FOOTER, false, &body_frames::big_kotae},
    {FRAME_S_KO_FOOTER, false, &body_frames::small_kotae},
};

// The body frame a header and a footer of each frame type takes, looked up
// by type (the last of the list's entries for a type, as a walk of the list
// that writes every one it meets leaves it).
constexpr int kLinkedTypes = 32;
struct type_links {
    int32_t body_frames::*header[kLinkedTypes] = {};
    int32_t body_frames::*footer[kLinkedTypes] = {};
};

constexpr type_links make_type_links() {
    type_links t;
    for (const auto& link : kHeadersAndFooters)
        if (link.type >= 0 && link.type < kLinkedTypes) (link.header ? t.header : t.footer)[link.type] = link.frame;
    return t;
}

constexpr type_links kTypeLinks = make_type_links();

// Links a header (header true) or footer frame to its body frame.
void link_to_body(fseg& f, const body_frames& b, bool header) {
    const int32_t type = f.frame.frame_type;
    if (type < 0 || type >= kLinkedTypes) return;
    if (int32_t body_frames::*frame = (header ? kTypeLinks.header : kTypeLinks.footer)[type])
        f.frame.body_frame = b.*frame;
}

}  // namespace

namespace {

// How many frame segments ahead of the one read the next are asked for.
constexpr std::size_t kFrameLookAhead = 8;

// Asks for the cache lines of a segment's head (its kind and the frame's
// fields the links read) ahead of their reading.
void prefetch_segment(const std::vector<fseg>& segs, int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= segs.size()) return;
    const char* at = reinterpret_cast<const char*>(&segs[static_cast<std::size_t>(i)]);
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
}

void append_frame_segments(const std::vector<fseg>& segs, int from, int to, std::vector<int32_t>& out) {
    for (int i = from; i < to; ++i)
        if (fseg_base_kind(segs[static_cast<std::size_t>(i)].kind) == FSEG_FRAME) out.push_back(i);
}

}  // namespace

std::vector<int32_t> frame_segment_index(const std::vector<fseg>& segs, int count,
                                         const std::vector<frame_info_entry>& table,
                                         const std::vector<int32_t>& previous, std::vector<int32_t>* from,
                                         bool kept_in_place, const std::vector<fcmini_ctx::kept_entry_run>* runs) {
    count = std::min<int>(count, static_cast<int>(segs.size()));
    std::vector<int32_t> out;
    out.reserve(previous.size() + 64);
    if (from) {
        from->clear();
        from->reserve(previous.size() + 64);
    }
    // The places of the segments read rather than found in previous.
    const auto read_since = [&] {
        if (from) from->resize(out.size(), -1);
    };
    // The entries cover the array from index 1 on, one after another (each
    // with the spare slots behind it), up to the end segment.
    int expect = 1;
    bool covered = true;
    // The entries copied come in the order of the indices they were copied
    // from: each search begins where the one before it ended, while all
    // that lies before that place is still below the index looked for.
    auto searched = previous.begin();
    // An entry whose segments this run kept where they stood (a run in
    // place writes none of them), and the like entries right behind it.
    const auto kept_where_it_stood = [&](const frame_info_entry& q) {
        return kept_in_place && q.state == 2 && q.copied_from > 0 && q.copied_from == q.first_seg;
    };
    std::size_t run = 0;  // the next run of entries taken at once
    for (std::size_t t = 0; t < table.size(); ++t) {
        const frame_info_entry& e = table[t];
        if (e.last_seg < e.first_seg) continue;
        if (e.first_seg != expect || e.last_seg >= count || e.room_end <= e.last_seg) {
            covered = false;
            break;
        }
        if (kept_where_it_stood(e)) {
            // The run of them lies as it lay, with the spare slots between
            // them (which hold no frame segment): its frame segments are
            // those previous lists between its ends, taken at once.
            int end_seg = e.last_seg + 1;
            expect = e.room_end;
            for (std::size_t u = t + 1; u < table.size(); ++u) {
                while (runs && run < runs->size() && std::size_t((*runs)[run].end) <= u) ++run;
                if (runs && run < runs->size() && std::size_t((*runs)[run].first) <= u) {
                    // A run the composition took at once: its entries
                    // stand one behind another as they stood.
                    const frame_info_entry& z = table[std::size_t((*runs)[run].end) - 1];
                    end_seg = z.last_seg + 1;
                    expect = z.room_end;
                    t = u = std::size_t((*runs)[run].end) - 1;
                    continue;
                }
                const frame_info_entry& q = table[u];
                if (q.last_seg < q.first_seg) {
                    t = u;
                    continue;
                }
                if (!kept_where_it_stood(q) || q.first_seg != expect || q.last_seg >= count ||
                    q.room_end <= q.last_seg)
                    break;
                end_seg = q.last_seg + 1;
                expect = q.room_end;
                t = u;
            }
            if (searched != previous.begin() && *(searched - 1) >= e.first_seg) searched = previous.begin();
            const auto at = std::lower_bound(searched, previous.end(), e.first_seg);
            const auto end = std::lower_bound(at, previous.end(), end_seg);
            const std::size_t was = out.size();
            out.insert(out.end(), at, end);
            if (from) {
                from->resize(out.size());
                const int32_t first = int32_t(at - previous.begin());
                for (std::size_t k = was; k < out.size(); ++k) (*from)[k] = first + int32_t(k - was);
            }
            searched = end;
            continue;
        }
        const int n = e.last_seg - e.first_seg + 1;
        if (e.state == 2 && e.copied_from > 0) {
            const int delta = e.first_seg - e.copied_from;
            if (searched != previous.begin() && *(searched - 1) >= e.copied_from) searched = previous.begin();
            const auto at = std::lower_bound(searched, previous.end(), e.copied_from);
            auto end = at;
            while (end != previous.end() && *end < e.copied_from + n) ++end;
            // Each still a frame segment where it moved to.
            for (auto k = at; k != end; ++k) {
                if (end - k > std::ptrdiff_t(kFrameLookAhead)) prefetch_segment(segs, k[kFrameLookAhead] + delta);
                if (fseg_base_kind(segs[static_cast<std::size_t>(*k + delta)].kind) != FSEG_FRAME) {
                    covered = false;
                    break;
                }
            }
            if (!covered) break;
            const std::size_t was = out.size();
            out.resize(was + std::size_t(end - at));
            std::transform(at, end, out.begin() + std::ptrdiff_t(was), [delta](int32_t i) { return i + delta; });
            if (from) {
                from->resize(out.size());
                for (std::size_t k = was; k < out.size(); ++k) (*from)[k] = int32_t(at - previous.begin()) + int32_t(k - was);
            }
            searched = end;
        } else if (e.state != 2 && e.laid_end > e.first_seg && e.laid_end <= e.last_seg + 1) {
            // Laid in one part as its kept composition lies: its frame
            // segments as that composition listed them, then what the
            // placement wrote behind it.
            out.insert(out.end(), e.laid_frames.begin(), e.laid_frames.end());
            append_frame_segments(segs, e.laid_end, e.last_seg + 1, out);
            read_since();
        } else {
            append_frame_segments(segs, e.first_seg, e.last_seg + 1, out);
            read_since();
        }
        expect = e.room_end;
    }
    if (covered && expect < count && segs[static_cast<std::size_t>(expect)].kind == FSEG_END) {
        append_frame_segments(segs, expect, count, out);
        read_since();
        return out;
    }
    out.clear();
    append_frame_segments(segs, 0, count, out);
    if (from) from->assign(out.size(), -1);
    return out;
}

void link_body_frames(std::vector<fseg>& segs, int count) {
    std::vector<int32_t> frames;
    append_frame_segments(segs, 0, std::min<int>(count, static_cast<int>(segs.size())), frames);
    link_body_frames(segs, frames);
}

void link_body_frames(std::vector<fseg>& segs, const std::vector<int32_t>& frame_segs) {
    std::vector<int> frames;
    frames.reserve(frame_segs.size());
    bool any_body = false;
    const std::size_t count = frame_segs.size();
    for (std::size_t j = 0; j < count; ++j) {
        // The frame segments lie a frame's length apart: each is asked for
        // ahead of its turn.
        if (j + kFrameLookAhead < count) prefetch_segment(segs, frame_segs[j + kFrameLookAhead]);
        const fseg& s = segs[static_cast<std::size_t>(frame_segs[j])];
        const int32_t i = frame_segs[j];
        int t = s.frame.frame_type;
        if (t == FRAME_MONDAI || t == FRAME_KAITO || t == FRAME_KOTAE || t == FRAME_TEXT) any_body = true;
        if (takes_part(s)) frames.push_back(i);
    }
    if (!any_body) return;

    // Forward: body frames and footers, which close the frame before them.
    body_frames b;
    int32_t id = 0;
    for (int i : frames) {
        fseg& f = segs[static_cast<std::size_t>(i)];
        if (f.frame.mondai_id != id) b = body_frames{};
        id = f.frame.mondai_id;
        int32_t owner = remember_body(b, f);
        if (owner >= 0) {
            f.frame.body_frame = owner;
            continue;
        }
        link_to_body(f, b, false);
    }

    // Backward: headers, which open the frame after them.
    b = body_frames{};
    id = 0;
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        fseg& f = segs[static_cast<std::size_t>(*it)];
        if (f.frame.mondai_id != id) b = body_frames{};
        id = f.frame.mondai_id;
        if (remember_body(b, f) >= 0) continue;
        link_to_body(f, b, true);
    }

    // Answers: the nearest earlier question of the same problem and seq.
    // The questions are sorted by problem, seq and their place among the
    // frames; an answer takes the last of its problem and seq before it.
    struct question {
        int32_t mondai_id, seq;
        std::size_t at;
        int32_t frame_no;
    };
    std::vector<question> questions;
    for (std::size_t j = 0; j < frames.size(); ++j) {
        const fseg& f = segs[static_cast<std::size_t>(frames[j])];
        if (f.frame.frame_type == FRAME_MONDAI) questions.push_back({f.frame.mondai_id, f.frame.seq, j, f.frame.frame_no});
    }
    if (questions.empty()) return;
    const auto before = [](const question& a, const question& b) {
        return std::tie(a.mondai_id, a.seq, a.at) < std::tie(b.mondai_id, b.seq, b.at);
    };
    std::sort(questions.begin(), questions.end(), before);
    for (std::size_t j = 0; j < frames.size(); ++j) {
        fseg& f = segs[static_cast<std::size_t>(frames[j])];
        if (f.frame.frame_type != FRAME_KAITO && f.frame.frame_type != FRAME_KOTAE) continue;
        const question key{f.frame.mondai_id, f.frame.seq, j, 0};
        const auto after = std::upper_bound(questions.begin(), questions.end(), key, before);
        if (after == questions.begin()) continue;
        const question& q = *(after - 1);
        if (q.mondai_id == key.mondai_id && q.seq == key.seq) f.frame.body_frame = q.frame_no;
    }
}

namespace {

frame_link_record link_reading(const fseg& s) {
    return {s.kind, s.frame.frame_type, s.frame.mondai_id, s.frame.seq, s.frame.frame_no, s.frame.body_frame};
}

bool is_body_type(int32_t type) {
    return type == FRAME_MONDAI || type == FRAME_KAITO || type == FRAME_KOTAE || type == FRAME_TEXT;
}

// Whether the linking writes the link of a frame segment that reads so,
// when the frames hold a body frame: a body frame, a header or a footer
// of a problem.
bool written_by_linking(const frame_link_record& f) {
    if (fseg_base_kind(f.kind) != FSEG_FRAME || f.mondai_id <= 0) return false;
    const int32_t t = f.frame_type;
    if (t == FRAME_MONDAI || t == FRAME_KAITO || t == FRAME_KOTAE) return true;
    return t >= 0 && t < kLinkedTypes && (kTypeLinks.header[t] || kTypeLinks.footer[t]);
}

}  // namespace

void relink_body_frames(std::vector<fseg>& segs, const std::vector<int32_t>& frame_segs,
                        const std::vector<int32_t>& from, std::vector<frame_link_record>& links) {
    const std::size_t n = frame_segs.size();
    bool same = links.size() == n && from.size() == n;
    // The frame segments written anew lie between lo and hi.
    std::size_t lo = n, hi = 0;
    for (std::size_t j = 0; same && j < n; ++j) {
        if (from[j] >= 0) {
            // Moved with its frame from the same place in the list: it
            // reads as it did, with the link the last linking left it.
            same = std::size_t(from[j]) == j;
        } else {
            const std::size_t i = static_cast<std::size_t>(frame_segs[j]);
            same = i < segs.size() && link_reading(segs[i]).same_reading(links[j]);
            lo = std::min(lo, j);
            hi = j + 1;
        }
    }
    if (same) {
        // The frames read as the last linking read them: each link it
        // wrote is the one it writes now.
        const bool any_body =
            std::any_of(links.begin(), links.end(), [](const frame_link_record& f) { return is_body_type(f.frame_type); });
        for (std::size_t j = lo; j < hi; ++j) {
            if (from[j] >= 0) continue;
            fseg& s = segs[static_cast<std::size_t>(frame_segs[j])];
            if (any_body && written_by_linking(links[j])) s.frame.body_frame = links[j].body_frame;
            links[j].body_frame = s.frame.body_frame;
        }
        return;
    }
    link_body_frames(segs, frame_segs);
    links.resize(n);
    for (std::size_t j = 0; j < n; ++j) links[j] = link_reading(segs[static_cast<std::size_t>(frame_segs[j])]);
}
