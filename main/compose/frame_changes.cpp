#include "main/compose/frame_changes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "main/compose/common_bytes.h"

namespace {

constexpr std::string_view kOpen = "<frame", kClose = "</frame>";
constexpr std::string_view kEditFlag = "edit-flg=\"1\"";

// By the C library's search, which is much faster over markup than a
// search for the first byte.
std::size_t find_text(std::string_view in, std::string_view what, std::size_t pos) {
    if (pos > in.size()) return std::string_view::npos;
    const void* hit = memmem(in.data() + pos, in.size() - pos, what.data(), what.size());
    return hit ? std::size_t(static_cast<const char*>(hit) - in.data()) : std::string_view::npos;
}

// The start tag without its edit flags and the blanks beside them.
std::string tag_without_flags(std::string_view tag) {
    std::string out;
    std::size_t copied = 0;
    for (std::size_t e = tag.find(kEditFlag); e != std::string_view::npos; e = tag.find(kEditFlag, copied)) {
        std::size_t left = e, right = e + kEditFlag.size();
        while (left > copied && tag[left - 1] == ' ') --left;
        while (right < tag.size() && tag[right] == ' ') ++right;
        out.append(tag.substr(copied, left - copied));
        if (right < tag.size()) out += ' ';
        copied = right;
    }
    out.append(tag.substr(copied));
    // A flag written last leaves no blank behind it.
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool same_frame(std::string_view a, std::string_view b) {
    const std::size_t ga = a.find('>'), gb = b.find('>');
    if (ga == std::string_view::npos || gb == std::string_view::npos) return a == b;
    // The contents first: the edits change them far more often than the tags.
    if (a.substr(ga) != b.substr(gb)) return false;
    const std::string_view ta = a.substr(0, ga), tb = b.substr(0, gb);
    if (ta == tb) return true;
    return tag_without_flags(ta) == tag_without_flags(tb);
}

// The frame types written in a text ("type=" attributes).
std::size_t count_types(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t at = find_text(text, "type=", 0); at != std::string_view::npos; at = find_text(text, "type=", at + 5)) ++n;
    return n;
}


// The internal form's own frame walk, one frame at a time from pos: a frame
// ends at the first "</frame>" after its start tag. False when no frame
// follows (the walk ends there).
bool next_frame(std::string_view text, std::size_t& pos, frame_range& f) {
    const std::size_t start = find_text(text, kOpen, pos);
    if (start == std::string_view::npos) return false;
    const std::size_t gt = text.find('>', start);
    if (gt == std::string_view::npos) return false;
    const std::size_t end = find_text(text, kClose, gt);
    if (end == std::string_view::npos) return false;
    f = {start, end + kClose.size()};
    pos = f.end;
    return true;
}


// The two texts and what they have alike: the bytes they begin with, and
// the bytes they end with (after those), so that spans lying there are
// known alike without reading them.
struct text_pair {
    std::string_view was, now;
    std::size_t head = 0, tail = 0;
    std::ptrdiff_t shift = 0;  // now's length less was's
    std::size_t was_tail() const { return was.size() - tail; }
    std::size_t now_tail() const { return now.size() - tail; }
    bool same(std::size_t w0, std::size_t w1, std::size_t n0, std::size_t n1) const {
        if (w1 - w0 != n1 - n0) return false;
        if (w0 == n0 && w1 <= head) return true;
        // Both begin alike up to head and differ at it.
        if (w0 == n0 && w0 <= head && head < std::min(was.size(), now.size())) return false;
        if (std::ptrdiff_t(n0) - std::ptrdiff_t(w0) == shift && w0 >= was_tail()) return true;
        return was.substr(w0, w1 - w0) == now.substr(n0, n1 - n0);
    }
};

}  // namespace

std::vector<frame_range> frame_ranges(std::string_view text) {
    std::vector<frame_range> out;
    frame_range f;
    for (std::size_t pos = 0; next_frame(text, pos, f);) out.push_back(f);
    return out;
}

std::vector<std::string_view> document_frames(std::string_view text) {
    std::vector<std::string_view> frames;
    for (const frame_range& f : frame_ranges(text)) frames.push_back(text.substr(f.start, f.end - f.start));
    return frames;
}

bool mark_changed_frames(std::string_view previous, std::string_view text, std::vector<uint8_t>& changed,
                         const std::vector<frame_range>* previous_spans, frame_scan* scan, std::size_t known_head,
                         std::size_t known_tail) {
    // An edit changes one stretch of the text: the bytes before it and
    // after it are the same in both texts, and so are the frames lying
    // there, which are neither walked again nor compared.
    text_pair t;
    t.was = previous;
    t.now = text;
    const std::size_t limit = std::min(previous.size(), text.size());
    // The bytes known alike are taken as they are, and the compare goes on
    // from them.
    known_head = std::min(known_head, limit);
    t.head = known_head + common_head(previous.substr(known_head), text.substr(known_head), limit - known_head);
    known_tail = std::min(known_tail, limit - t.head);
    t.tail = known_tail + common_tail(previous.substr(0, previous.size() - known_tail),
                                      text.substr(0, text.size() - known_tail), limit - t.head - known_tail);
    t.shift = std::ptrdiff_t(text.size()) - std::ptrdiff_t(previous.size());

    std::vector<frame_range> walked;
    if (!previous_spans) walked = frame_ranges(previous);
    const std::vector<frame_range>& before = previous_spans ? *previous_spans : walked;
    // The frames of text: those of previous that end before the stretch,
    // then the walk from there on until it stands where the walk over
    // previous stood in the bytes both end with; from there on the frames
    // are those of previous, moved by the change of length.
    std::size_t alike = 0;  // frames of previous ending before the stretch
    while (alike < before.size() && before[alike].end <= t.head) ++alike;
    std::vector<frame_range> now(before.begin(), before.begin() + std::ptrdiff_t(alike));
    // The first frame of now taken over from previous after the stretch,
    // and the frame of previous it is.
    std::size_t moved_from = std::size_t(-1), moved_source = 0;
    std::size_t pos = alike > 0 ? before[alike - 1].end : 0;
    for (frame_range f;;) {
        if (pos >= t.now_tail()) {
            // The walk over previous stood here when it was at 0 or at the
            // end of one of its frames.
            const std::ptrdiff_t at = std::ptrdiff_t(pos) - t.shift;
            std::size_t next = before.size() + 1;
            if (at == 0) {
                next = 0;
            } else if (at > 0) {
                const auto e = std::lower_bound(before.begin(), before.end(), std::size_t(at),
                                                [](const frame_range& s, std::size_t v) { return s.end < v; });
                if (e != before.end() && e->end == std::size_t(at)) next = std::size_t(e - before.begin()) + 1;
            }
            if (next <= before.size()) {
                moved_from = now.size();
                moved_source = next;
                for (std::size_t k = next; k < before.size(); ++k)
                    now.push_back({std::size_t(std::ptrdiff_t(before[k].start) + t.shift),
                                   std::size_t(std::ptrdiff_t(before[k].end) + t.shift)});
                break;
            }
        }
        if (!next_frame(text, pos, f)) break;
        now.push_back(f);
    }

    changed.assign(now.size() + 1, 0);
    bool contents_only = before.size() == now.size();
    std::size_t at_before = 0, at_now = 0;  // the ends of the last frames compared
    for (std::size_t k = 0; k < now.size(); ++k) {
        bool differs = k >= before.size();
        if (!differs && k >= alike) {
            // A frame taken over from previous is the same bytes as the
            // frame of previous it was; compared with the frame of the same
            // number otherwise.
            const bool same_bytes = k >= moved_from && moved_source + (k - moved_from) == k;
            if (!same_bytes)
                differs = !same_frame(previous.substr(before[k].start, before[k].end - before[k].start),
                                      text.substr(now[k].start, now[k].end - now[k].start));
        }
        changed[k + 1] = differs ? 1 : 0;
        if (!contents_only || !differs) continue;
        const frame_range& a = before[k];
        const frame_range& b = now[k];
        const std::size_t ga = previous.find('>', a.start), gb = text.find('>', b.start);
        contents_only = ga < a.end && gb < b.end && t.same(a.start, ga, b.start, gb) &&
                        count_types(previous.substr(ga, a.end - ga)) == count_types(text.substr(gb, b.end - gb)) &&
                        t.same(at_before, a.start, at_now, b.start);
        at_before = a.end;
        at_now = b.end;
    }
    const bool only = contents_only && t.same(at_before, previous.size(), at_now, text.size());
    if (scan) {
        scan->head = t.head;
        scan->tail = t.tail;
        scan->spans = std::move(now);
    }
    return only;
}
