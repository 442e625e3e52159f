#include "platform/profile/profile.h"

#include <charconv>
#include <vector>

#include "platform/files/file_io.h"

namespace {

bool sjis_lead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (sjis_lead(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::vector<std::string> read_lines(const std::filesystem::path& file) {
    std::string bytes, msg;
    std::vector<std::string> lines;
    if (read_file_nofollow(file, bytes, msg) != 0 || bytes.size() > kProfileMaxFile) return lines;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

// The section named in a "[name]" line.
std::optional<std::string_view> section_of(std::string_view line) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trim(line.substr(1, close - 1));
}

// The key of a "key=value" line and its value.
bool key_of(std::string_view line, std::string_view& key, std::string_view& value) {
    if (trim(line).empty() || trim(line).front() == ';') return false;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = trim(line.substr(0, eq));
    value = trim(line.substr(eq + 1));
    return true;
}

struct place {
    bool section = false;
    size_t section_line = 0;  // the header's line
    size_t end = 0;           // one past the section's last non-blank line
    std::optional<size_t> key_line;
    std::string value;
};

place find(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
    place p;
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (auto name = section_of(lines[i])) {
            if (inside) break;
            if (same_name(*name, section)) {
                inside = p.section = true;
                p.section_line = i;
                p.end = i + 1;
            }
            continue;
        }
        if (!inside) continue;
        if (!trim(lines[i]).empty()) p.end = i + 1;
        std::string_view k, v;
        if (!p.key_line && key_of(lines[i], k, v) && same_name(k, key)) {
            p.key_line = i;
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            p.value = std::string(v);
        }
    }
    return p;
}

}  // namespace

profile_file::profile_file(std::filesystem::path file) : file_(std::move(file)), lines_(read_lines(file_)) {}

std::string profile_file::get_string(std::string_view section, std::string_view key, std::string_view fallback,
                                     size_t capacity) const {
    place p = find(lines_, section, key);
    std::string out = p.key_line ? p.value : std::string(fallback);
    if (capacity == 0) return {};
    if (out.size() > capacity - 1) {
        size_t cut = 0;
        for (size_t i = 0; i < capacity - 1;) {
            const size_t n = sjis_lead(static_cast<unsigned char>(out[i])) ? 2 : 1;
            if (i + n > capacity - 1) break;
            i += n;
            cut = i;
        }
        out.resize(cut);
    }
    return out;
}

int profile_file::get_int(std::string_view section, std::string_view key, int fallback) const {
    place p = find(lines_, section, key);
    if (!p.key_line) return fallback;
    std::string_view v = p.value;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    int out = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    return r.ec == std::errc() ? out : 0;
}

bool profile_file::has_key(std::string_view section, std::string_view key) const {
    return find(lines_, section, key).key_line.has_value();
}

void profile_file::set(std::string_view section, std::string_view key, std::optional<std::string_view> value) {
    place p = find(lines_, section, key);
    const std::string entry = value ? std::string(key) + "=" + std::string(*value) : std::string();
    if (p.key_line) {
        if (value)
            lines_[*p.key_line] = entry;
        else
            lines_.erase(lines_.begin() + std::ptrdiff_t(*p.key_line));
    } else if (value) {
        if (p.section) {
            lines_.insert(lines_.begin() + std::ptrdiff_t(p.end), entry);
        } else {
            lines_.push_back("[" + std::string(section) + "]");
            lines_.push_back(entry);
        }
    }
}

int profile_file::save(std::string& msg) const {
    std::string bytes;
    for (const std::string& l : lines_)
        bytes += l + "\r\n";
    return write_file_atomic(file_, bytes, msg);
}

std::string profile_get_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                               std::string_view fallback, size_t capacity) {
    return profile_file(file).get_string(section, key, fallback, capacity);
}

int profile_get_int(const std::filesystem::path& file, std::string_view section, std::string_view key, int fallback) {
    return profile_file(file).get_int(section, key, fallback);
}

int profile_write_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                         std::optional<std::string_view> value, std::string& msg) {
    profile_file f(file);
    const bool had = f.has_key(section, key);
    if (!value && !had) return 0;  // nothing to remove
    f.set(section, key, value);
    return f.save(msg);
}
