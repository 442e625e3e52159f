// The driver's finishing steps: the end of the array, the tables the readers
// need, and the links from headers, footers and answers to their frames.
#include <algorithm>
#include <map>
#include <utility>

#include "main/compose/compose_driver.h"
#include "main/compose/frame_types.h"

int end_segment_array(fcmini_ctx& ctx, page_style& ps, int n, int capacity, int32_t content_height,
                      std::string& msg) {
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

// Remembers the body frame f when it is one; returns the frame it belongs
// to for a body frame, or -1 when f is not one.
int32_t remember_body(body_frames& b, const fseg& f) {
    const int32_t no = f.frame.frame_no;
    const bool big = f.frame.seq == 0;
    switch (f.frame.frame_type) {
        case FRAME_MONDAI:
            if (big) {
                b.big_mondai = no;
                return 0;
            }
            b.small_mondai = no;
            return b.big_mondai;
        case FRAME_KAITO:
            if (big) {
                b.big_kaito = no;
                return b.big_mondai;
            }
            b.small_kaito = no;
            return b.big_kaito;
        case FRAME_KOTAE:
            if (big) {
                b.big_kotae = no;
                return b.big_mondai;
            }
            b.small_kotae = no;
            return b.big_kotae;
        default:
            return -1;
    }
}

}  // namespace

void link_body_frames(std::vector<fseg>& segs, int count) {
    count = std::min<int>(count, static_cast<int>(segs.size()));
    std::vector<int> frames;
    bool any_body = false;
    for (int i = 0; i < count; ++i) {
        const fseg& s = segs[static_cast<std::size_t>(i)];
        if (fseg_base_kind(s.kind) != FSEG_FRAME) continue;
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
        switch (f.frame.frame_type) {
            case FRAME_B_QU_FOOTER:
            case FRAME_TEXT:
                f.frame.body_frame = b.big_mondai;
                break;
            case FRAME_S_QU_FOOTER:
                f.frame.body_frame = b.small_mondai;
                break;
            case FRAME_B_AN_FOOTER:
                f.frame.body_frame = b.big_kaito;
                break;
            case FRAME_S_AN_FOOTER:
                f.frame.body_frame = b.small_kaito;
                break;
            case FRAME_B_KO_FOOTER:
                f.frame.body_frame = b.big_kotae;
                break;
            case FRAME_S_KO_FOOTER:
                f.frame.body_frame = b.small_kotae;
                break;
            default:
                break;
        }
    }

    // Backward: headers, which open the frame after them.
    b = body_frames{};
    id = 0;
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        fseg& f = segs[static_cast<std::size_t>(*it)];
        if (f.frame.mondai_id != id) b = body_frames{};
        id = f.frame.mondai_id;
        if (remember_body(b, f) >= 0) continue;
        switch (f.frame.frame_type) {
            case FRAME_B_QU_HEADER:
                f.frame.body_frame = b.big_mondai;
                break;
            case FRAME_S_QU_HEADER:
                f.frame.body_frame = b.small_mondai;
                break;
            case FRAME_B_AN_HEADER:
                f.frame.body_frame = b.big_kaito;
                break;
            case FRAME_S_AN_HEADER:
                f.frame.body_frame = b.small_kaito;
                break;
            case FRAME_B_KO_HEADER:
                f.frame.body_frame = b.big_kotae;
                break;
            case FRAME_S_KO_HEADER:
                f.frame.body_frame = b.small_kotae;
                break;
            default:
                break;
        }
    }

    // Answers: the nearest earlier question of the same problem and seq.
    std::map<std::pair<int32_t, int32_t>, int32_t> questions;
    for (int i : frames) {
        fseg& f = segs[static_cast<std::size_t>(i)];
        std::pair<int32_t, int32_t> key{f.frame.mondai_id, f.frame.seq};
        if (f.frame.frame_type == FRAME_MONDAI) {
            questions[key] = f.frame.frame_no;
        } else if (f.frame.frame_type == FRAME_KAITO || f.frame.frame_type == FRAME_KOTAE) {
            auto q = questions.find(key);
            if (q != questions.end()) f.frame.body_frame = q->second;
        }
    }
}
