#include "main/editengine/marked_text.h"

#include <algorithm>
#include <cstring>

std::size_t find_at(std::string_view text, std::string_view what, std::size_t from) {
    if (from > text.size() || what.size() > text.size() - from) return npos;
    if (what.empty()) return from;
    // The markup holds a "<" every few bytes, which makes a first-byte scan
    // slow; the library's two-way search does not mind.
    const void* hit = memmem(text.data() + from, text.size() - from, what.data(), what.size());
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : npos;
}

std::size_t find_last_before(std::string_view text, std::size_t position, std::string_view what) {
    if (position == 0 || what.empty() || what.size() > text.size()) return npos;
    const std::size_t last = position == npos || position > text.size() ? text.size() : position;
    // Backwards by the searched text's second byte (its first is nearly
    // always "<", which every tag begins with), found with memrchr: the
    // library's rfind compares at every position.
    const std::size_t key = what.size() > 1 ? 1 : 0;
    std::size_t starts = std::min(last - 1, text.size() - what.size()) + 1;  // candidate starts 0 .. starts - 1
    const char* base = text.data();
    while (starts > 0) {
        const void* hit = memrchr(base + key, what[key], starts);
        if (!hit) return npos;
        const std::size_t at = std::size_t(static_cast<const char*>(hit) - base) - key;
        if (std::memcmp(base + at, what.data(), what.size()) == 0) return at;
        starts = at;
    }
    return npos;
}

int ReverseFindBefore(std::string_view text, int position, std::string_view substring) {
    if (position <= 0) return -1;
    const std::size_t hit = find_last_before(text, static_cast<std::size_t>(position), substring);
    return hit == npos ? -1 : static_cast<int>(hit);
}

namespace {

template <typename View>
int count_overlapping(View text, View substring) {
    if (substring.empty()) return 0;
    int n = 0;
    for (std::size_t at = text.find(substring); at != View::npos; at = text.find(substring, at + 1))
        ++n;
    return n;
}

}  // namespace

int CountSubstring(std::string_view text, std::string_view substring) {
    return count_overlapping(text, substring);
}

int CountSubstring(std::u16string_view text, std::u16string_view substring) {
    return count_overlapping(text, substring);
}

int replace_every(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return 0;
    std::size_t at = find_at(text, from);
    if (at == npos) return 0;
    std::string out;
    out.reserve(text.size() + (to.size() > from.size() ? 64 * (to.size() - from.size()) : 0));
    std::size_t done = 0;
    int n = 0;
    for (; at != npos; at = find_at(text, from, done)) {
        out.append(text, done, at - done);
        out.append(to);
        done = at + from.size();
        ++n;
    }
    out.append(text, done, npos);
    text = std::move(out);
    return n;
}

int remove_every(std::string& text, std::string_view what) {
    return replace_every(text, what, {});
}

void move_marker(std::string& text, std::size_t marker_at, std::string_view marker, std::size_t target) {
    if (marker_at == npos || target == npos || marker_at == target) return;
    if (target > marker_at) {
        // The stretch between moves forward over the marker's place.
        const std::size_t end = marker_at + marker.size();
        if (target < end) return;
        std::rotate(text.begin() + static_cast<long>(marker_at), text.begin() + static_cast<long>(end),
                    text.begin() + static_cast<long>(target));
    } else {
        std::rotate(text.begin() + static_cast<long>(target), text.begin() + static_cast<long>(marker_at),
                    text.begin() + static_cast<long>(marker_at + marker.size()));
    }
}

std::size_t utf8_length(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::string_view first_char(std::string_view text) {
    if (text.empty()) return text;
    return text.substr(0, std::min(text.size(), utf8_length(static_cast<unsigned char>(text[0]))));
}

int remove_each(std::string& text, std::initializer_list<std::string_view> marks) {
    int n = 0;
    std::size_t write = 0, read = 0;
    const std::size_t size = text.size();
    char* data = text.data();
    while (read < size) {
        const void* hit = std::memchr(data + read, '<', size - read);
        const std::size_t lt = hit ? std::size_t(static_cast<const char*>(hit) - data) : size;
        if (write != read) std::memmove(data + write, data + read, lt - read);
        write += lt - read;
        read = lt;
        if (lt == size) break;
        std::size_t skip = 0;
        for (std::string_view m : marks)
            if (size - lt >= m.size() && std::memcmp(data + lt, m.data(), m.size()) == 0) {
                skip = m.size();
                break;
            }
        if (skip) {
            read += skip;
            ++n;
        } else {
            data[write++] = data[read++];
        }
    }
    text.resize(write);
    return n;
}
