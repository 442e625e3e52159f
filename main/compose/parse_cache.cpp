// The composer's parse kept between compositions: after an edit the text
// differs from the one parsed before in one stretch, and only the root's
// children in that stretch are parsed again, as a document of their own,
// and put in place of the old ones.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "main/compose/common_bytes.h"
#include "main/compose/compose_driver.h"

namespace {

constexpr std::string_view kTextOpen = "<fctext>", kTextClose = "</fctext>";

// Each child parsed gets a stamp no other child of any parse had, so that
// what a reader found in a child can be kept for as long as the child is.
void stamp_children(std::vector<xml_outline::child>::iterator first, std::vector<xml_outline::child>::iterator last) {
    static std::atomic<uint64_t> next{0};
    for (; first != last; ++first) first->stamp = ++next;
}

// The text parsed is held for the next comparison, or, when its maker
// names it by a serial, only its size and serial are.
void note_text(document_parse& cache, std::string_view document, uint64_t serial) {
    cache.serial = serial;
    cache.text_size = document.size();
    if (serial) cache.text.clear();
    else cache.text.assign(document);
}

int parse_whole(document_parse& cache, std::string_view document, std::string& msg, uint64_t serial) {
    cache.valid = false;
    cache.text.clear();
    cache.serial = 0;
    cache.outline = xml_outline{};
    int encoding = XML_ENC_UNKNOWN;
    if (compose_parse_document(cache.parsed, document, msg, &encoding, &cache.outline) < 0) {
        cache.parsed.release();
        return -1;
    }
    stamp_children(cache.outline.children.begin(), cache.outline.children.end());
    note_text(cache, document, serial);
    cache.encoding = encoding;
    cache.valid = true;
    return 0;
}

// The text as the parser reads it: up to its first zero byte.
std::string_view parsed_part(std::string_view text) {
    const std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// Parses again the root's children of the kept parse that the change from
// its text to now touches: now begins with the kept text's first head
// bytes and ends with its last tail bytes. False when the stretch cannot be
// parsed alone (the whole text is parsed then).
bool reparse_stretch(document_parse& cache, std::string_view now, std::size_t head, std::size_t tail,
                     uint64_t serial) {
    const std::size_t was_size = cache.text_size;
    const xml_outline& o = cache.outline;
    if (head + tail == was_size && was_size == now.size()) {
        // The same text: a held one is kept as it is.
        if (serial) note_text(cache, now, serial);
        return true;
    }
    const std::size_t changed_end = was_size - tail;  // in the kept text
    // Only a change inside the root's content, under the same encoding.
    if (head < o.content_begin || changed_end > o.content_end) return false;
    if (detect_encoding(now) != cache.encoding) return false;

    // The children kept before the stretch: those ending before the first
    // changed byte (a text run ends at the tag after it, which the change
    // may move), and those kept after it, from the first element that
    // begins in the unchanged end.
    const std::vector<xml_outline::child>& kids = o.children;
    std::size_t first = 0;
    while (first < kids.size() && (kids[first].end < head || (kids[first].end == head && kids[first].element))) ++first;
    std::size_t last = first;  // the first child kept after the stretch
    while (last < kids.size() && !(kids[last].start >= changed_end && kids[last].element)) ++last;
    for (std::size_t k = last; k < kids.size(); ++k)
        if (kids[k].start < changed_end) return false;
    const std::size_t from = first > 0 ? kids[first - 1].end : o.content_begin;
    const std::size_t to_was = last < kids.size() ? kids[last].start : o.content_end;
    const std::ptrdiff_t shift = std::ptrdiff_t(now.size()) - std::ptrdiff_t(was_size);
    const std::size_t to_now = std::size_t(std::ptrdiff_t(to_was) + shift);
    if (to_now < from || to_now > now.size()) return false;

    // The root's children before and in the stretch, found along the links
    // (the outline lists them in the same order).
    parsed_document& parsed = cache.parsed;
    xml_element* root = parsed.doc.root;
    if (!root) return false;
    xml_element* before = nullptr;  // the last child kept before the stretch
    xml_element* at = root->first_child;
    for (std::size_t k = 0; k < first; ++k) {
        if (!at) return false;
        before = at;
        at = at->next_sibling;
    }
    // The old ones in the stretch go back to the pools first, so that the
    // stretch parses within the pools' capacity as the whole text would.
    for (std::size_t k = first; k < last; ++k) {
        if (!at) return false;
        xml_element* next = at->next_sibling;
        at->next_sibling = nullptr;
        free_element_tree(at, parsed.epool, parsed.apool);
        at = next;
    }
    xml_element* after = at;  // the first child kept after the stretch
    if (!after != (last == kids.size())) return false;
    std::string piece;
    piece.reserve(kTextOpen.size() + (to_now - from) + kTextClose.size());
    piece.append(kTextOpen).append(now.substr(from, to_now - from)).append(kTextClose);
    xml_document part;
    xml_outline part_outline;
    int encoding = cache.encoding;
    std::string msg;
    const bool read = loadDocument(part, parsed.epool, parsed.apool, piece, encoding, msg, &part_outline) == 0 &&
                      part_outline.content_end == piece.size() - kTextClose.size();
    const std::size_t count = kids.size() - (last - first) + part_outline.children.size();
    if (!read || count > std::size_t(kMaxChildren)) {
        // The kept tree is broken now: the caller parses the whole text.
        if (part.root) free_element_tree(part.root, parsed.epool, parsed.apool);
        return false;
    }

    // The new children linked between the kept ones, as the reader links
    // them (the parent set on the first child alone).
    xml_element* tip = before;
    const auto link = [&](xml_element* c) {
        c->parent = tip ? nullptr : root;
        c->prev_sibling = tip;
        if (tip) tip->next_sibling = c;
        else root->first_child = c;
        tip = c;
    };
    for (xml_element* c = part.root->first_child; c;) {
        xml_element* next = c->next_sibling;
        link(c);
        c = next;
    }
    part.root->first_child = nullptr;
    free_element(parsed.epool, part.root);
    if (after) link(after);
    else if (tip) tip->next_sibling = nullptr;
    else root->first_child = nullptr;
    parsed.doc.newline = detect_newline(now);

    // Where the children lie now: the stretch's in place of the old ones,
    // those after it moved by the change of length.
    std::vector<xml_outline::child>& out = cache.outline.children;
    const auto placed = out.erase(out.begin() + std::ptrdiff_t(first), out.begin() + std::ptrdiff_t(last));
    const auto moved = out.insert(placed, part_outline.children.begin(), part_outline.children.end());
    for (auto c = moved; c != moved + std::ptrdiff_t(part_outline.children.size()); ++c) {
        c->start = c->start - kTextOpen.size() + from;
        c->end = c->end - kTextOpen.size() + from;
    }
    stamp_children(moved, moved + std::ptrdiff_t(part_outline.children.size()));
    for (auto c = moved + std::ptrdiff_t(part_outline.children.size()); c != out.end(); ++c) {
        c->start = std::size_t(std::ptrdiff_t(c->start) + shift);
        c->end = std::size_t(std::ptrdiff_t(c->end) + shift);
    }
    cache.outline.content_end = std::size_t(std::ptrdiff_t(o.content_end) + shift);
    note_text(cache, now, serial);
    return true;
}

// The stretch the change from the kept text to now touches, from the
// change its maker told when it follows the text parsed last, else by
// comparing with the text held. False when neither knows.
bool find_stretch(const document_parse& cache, std::string_view now, const text_change* change,
                  std::size_t& head, std::size_t& tail) {
    if (change && cache.serial != 0 && change->follows(cache.serial, cache.text_size)) {
        head = change->head;
        tail = change->tail;
        return head <= std::min(cache.text_size, now.size()) && tail <= std::min(cache.text_size, now.size()) - head;
    }
    if (cache.serial != 0) return false;
    const std::string_view was = cache.text;
    const std::size_t limit = std::min(was.size(), now.size());
    head = common_head(was, now, limit);
    tail = head == limit && was.size() == now.size() ? 0 : common_tail(was, now, limit - head);
    return true;
}

}  // namespace

int compose_parse_document(document_parse& cache, std::string_view document, std::string& msg,
                           const text_change* change) {
    const uint64_t serial = change ? change->serial : 0;
    // A text with a serial holds no zero byte: it is read whole.
    const std::string_view now = serial ? document : parsed_part(document);
    std::size_t head = 0, tail = 0;
    if (cache.valid && cache.parsed.doc.root && find_stretch(cache, now, change, head, tail) &&
        reparse_stretch(cache, now, head, tail, serial))
        return 0;
    return parse_whole(cache, now, msg, serial);
}
