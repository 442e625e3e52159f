#include "main/compose/frame_changes.h"

#include <cstring>
#include <string>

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

}  // namespace

std::vector<std::string_view> document_frames(std::string_view text) {
    // The internal form's own frame walk: a frame ends at the first
    // "</frame>" after its start tag.
    std::vector<std::string_view> frames;
    for (std::size_t pos = 0;;) {
        const std::size_t start = find_text(text, kOpen, pos);
        if (start == std::string_view::npos) break;
        const std::size_t gt = text.find('>', start);
        if (gt == std::string_view::npos) break;
        const std::size_t end = find_text(text, kClose, gt);
        if (end == std::string_view::npos) break;
        frames.push_back(text.substr(start, end + kClose.size() - start));
        pos = end + kClose.size();
    }
    return frames;
}

bool mark_changed_frames(std::string_view previous, std::string_view text, std::vector<uint8_t>& changed) {
    const std::vector<std::string_view> before = document_frames(previous), now = document_frames(text);
    changed.assign(now.size() + 1, 0);
    bool contents_only = before.size() == now.size();
    std::size_t at_before = 0, at_now = 0;  // the ends of the last frames compared
    for (std::size_t k = 0; k < now.size(); ++k) {
        changed[k + 1] = k >= before.size() || !same_frame(before[k], now[k]) ? 1 : 0;
        if (!contents_only || !changed[k + 1]) continue;
        const std::string_view a = before[k], b = now[k];
        const std::size_t ga = a.find('>'), gb = b.find('>');
        const std::size_t from_a = std::size_t(a.data() - previous.data()), from_b = std::size_t(b.data() - text.data());
        contents_only = ga != std::string_view::npos && gb != std::string_view::npos &&
                        a.substr(0, ga) == b.substr(0, gb) && count_types(a.substr(ga)) == count_types(b.substr(gb)) &&
                        previous.substr(at_before, from_a - at_before) == text.substr(at_now, from_b - at_now);
        at_before = from_a + a.size();
        at_now = from_b + b.size();
    }
    return contents_only && previous.substr(at_before) == text.substr(at_now);
}
