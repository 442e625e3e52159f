#include "main/document/files/option_lists.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "main/document/records/scrambler.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// The lines of a text whose lines end in CR LF; a last line without one
// counts too, an empty remainder does not.
std::vector<std::string_view> crlf_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 2);
    }
    return lines;
}

bool all_digits(std::u16string_view s) {
    return std::all_of(s.begin(), s.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

int32_t digits_value(std::u16string_view s) {
    int64_t v = 0;
    for (char16_t c : s)
        v = std::min<int64_t>(v * 10 + (c - u'0'), INT32_MAX);
    return int32_t(v);
}

// The item with the full-width and dash forms folded and blanks dropped.
std::u16string normalised_item(std::u16string_view item) {
    std::u16string out;
    for (char16_t c : item) {
        if (c == u'\uFF0D' || c == u'\u30FC' || (c >= u'\u2010' && c <= u'\u2015'))
            out += u'-';
        else if (c >= u'\uFF10' && c <= u'\uFF19')
            out += char16_t(u'0' + (c - u'\uFF10'));
        else if (c != u' ' && c != u'\u3000')
            out += c;
    }
    return out;
}

constexpr std::string_view kSchoolLevels[] = {"中学", "高校", "大学入試"};

}  // namespace

int read_option_list(std::vector<option_entry>& entries, int capacity, int& default_index, const fs::path& path,
                     std::string_view name, std::string& msg) {
    std::string text;
    if (read_scrambled_text(path, text) != 0) {
        msg = "オプションリストの読み込みに失敗しました";
        return -1;
    }
    for (std::string_view line : crlf_lines(text)) {
        const std::vector<std::string_view> fields = split(line, '\t');
        if (fields.size() != 3) {
            msg = "Format error in the options def file \"" + path.string() + "\"";
            return -1;
        }
        if (fields[0] != name) continue;
        entries.clear();
        if (!fields[2].empty()) {
            for (std::string_view item : split(fields[2], ',')) {
                if (int(entries.size()) >= capacity) {
                    msg = "The option list of \"" + std::string(name) + "\" in file \"" + path.string() +
                          "\" is too long";
                    return -1;
                }
                entries.push_back({0, utf8_to_ucs2(item).value_or(std::u16string())});
            }
        }
        const int count = int(entries.size());
        const int index = std::atoi(std::string(fields[1]).c_str());
        default_index = index < 0 || index >= count ? 0 : index;
        return count;
    }
    msg = "No \"" + std::string(name) + "\" definition in the file \"" + path.string() + "\"";
    return -1;
}

int get_sty_flist(std::vector<style_list_entry>& entries, int capacity, const fs::path& folder,
                  std::string_view extension, std::string& msg) {
    const std::string dot_ext = "." + std::string(extension);
    std::vector<std::string> levels(std::size(kSchoolLevels)), others;
    std::error_code ec;
    bool any = false;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.size() <= dot_ext.size() || !it->is_regular_file(ec)) continue;
        std::string tail = file.substr(file.size() - dot_ext.size());
        std::transform(tail.begin(), tail.end(), tail.begin(), [](char c) { return char(std::tolower(c)); });
        if (tail != dot_ext) continue;
        any = true;
        const std::string stem = file.substr(0, file.size() - dot_ext.size());
        const auto* level = std::find(std::begin(kSchoolLevels), std::end(kSchoolLevels), stem);
        if (level != std::end(kSchoolLevels))
            levels[std::size_t(level - std::begin(kSchoolLevels))] = stem;
        else
            others.push_back(stem);
    }
    if (ec || !any) {
        msg = "FindFirstFile function failed(get_sty_flist)";
        return 0;
    }
    std::sort(others.begin(), others.end());
    int count = 0;
    auto add = [&](const std::string& stem) {
        if (stem.empty() || count >= capacity) return;
        entries.push_back({0, utf8_to_ucs2(stem).value_or(std::u16string())});
        ++count;
    };
    for (const std::string& stem : levels)
        add(stem);
    for (const std::string& stem : others)
        add(stem);
    return count;
}

int list_style_files(std::vector<style_list_entry>& entries, int capacity, const fs::path& program_folder,
                     const fs::path& user_folder, std::string& msg) {
    entries.clear();
    const int own = get_sty_flist(entries, capacity, program_folder, "vnsty", msg);
    const int user = get_sty_flist(entries, capacity - own, user_folder, "vnsty", msg);
    for (std::size_t i = std::size_t(own); i < entries.size(); ++i)
        entries[i].flag = 1;
    return own + user;
}

int parse_number_ranges(std::vector<number_range>& ranges, int capacity, std::u16string_view text) {
    ranges.clear();
    if (text.empty()) return 0;
    std::u16string_view rest = text;
    for (;;) {
        const std::size_t comma = rest.find_first_of(u",\uFF0C");
        const std::u16string item = normalised_item(rest.substr(0, comma));
        if (int(ranges.size()) >= capacity) return -1;
        const std::size_t dash = item.find(u'-');
        const std::u16string_view first = std::u16string_view(item).substr(0, dash);
        if (!all_digits(first)) return -1;
        number_range r;
        r.first = r.last = digits_value(first);
        if (dash != std::u16string::npos) {
            const std::u16string_view last = std::u16string_view(item).substr(dash + 1);
            if (!all_digits(last)) return -1;
            r.last = digits_value(last);
        }
        ranges.push_back(r);
        if (comma == std::u16string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return int(ranges.size());
}

int number_in_ranges(int32_t value, const std::vector<number_range>& ranges, int count) {
    if (count <= 0) return 1;
    for (int i = 0; i < count && i < int(ranges.size()); ++i)
        if (ranges[std::size_t(i)].first <= value && value <= ranges[std::size_t(i)].last) return 1;
    return 0;
}

int find_or_add_key4(const std::array<int32_t, 4>& key, std::vector<std::array<int32_t, 4>>& table, int& count,
                     int capacity) {
    for (int i = 0; i < count && i < int(table.size()); ++i)
        if (table[std::size_t(i)] == key) return i + 1;
    if (count >= capacity) return -1;
    if (int(table.size()) <= count) table.resize(std::size_t(count) + 1);
    table[std::size_t(count)] = key;
    return ++count;
}
