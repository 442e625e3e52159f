// Character widths: the width tables of the used fonts, loaded on first use
// from the font files or, for the publisher's fonts, from the built-in texts.
// Every edit recomposes the worksheet, so the tables read once are kept for
// the program's run.
#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>
#include <system_error>
#include <tuple>

#include "main/compose/fonts.h"
#include "main/fontfile/font_ptbl.h"

namespace {

// Room the composer gives a font file's proportional glyph table: every code
// of the 16-bit range, since Latin fonts with more than 4,000 proportional
// characters (DejaVu Sans has over 5,000) are common here and would otherwise
// not be measured at all.
constexpr int kWidthTableCapacity = 65536;

// The advance of a code, or -1 when the table lacks it. Tables ascend by code.
int find_width(const std::vector<width_entry>& table, uint32_t code) {
    if (code > 0xFFFF) return -1;
    auto it = std::lower_bound(table.begin(), table.end(), code,
                               [](const width_entry& e, uint32_t c) { return e.code < c; });
    return it != table.end() && it->code == code ? it->advance : -1;
}

bool next_int(std::string_view& text, int& value) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (!text.empty() && text.front() == ',') text.remove_prefix(1);
    return true;
}

bool is_icon_key(std::string_view key) {
    return key == "_font9" || key == "_font10" || key == "_font11";
}

// The size and modification time of a font file, by which a file replaced
// during the run is noticed; unknown for a file that cannot be examined.
struct file_stamp {
    bool known = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
    bool operator==(const file_stamp&) const = default;
};

file_stamp stamp_of(const std::string& path) {
    file_stamp s;
    std::error_code ec;
    s.size = std::filesystem::file_size(path, ec);
    if (ec) return {};
    s.time = std::filesystem::last_write_time(path, ec);
    if (ec) return {};
    s.known = true;
    return s;
}

// The width tables read in this run, by font key, collection index and
// direction. The composer runs on the GUI thread; the lock keeps the cache
// whole should another thread measure text too.
struct width_cache {
    std::mutex lock;
    std::map<std::tuple<std::string, int32_t, int>, std::pair<file_stamp, std::shared_ptr<const width_table>>>
        tables;
};

width_cache& run_cache() {
    static width_cache cache;
    return cache;
}

// The width table of a font in one direction (kPtblHorizontal or
// kPtblVertical): the one read before while the file is unchanged, else read
// now and kept. Null with the reader's message when it cannot be read.
std::shared_ptr<const width_table> load_widths(const std::string& key, int32_t index, int direction,
                                               std::string& msg) {
    const bool builtin = direction == kPtblHorizontal && key.starts_with("_");
    const file_stamp stamp = builtin ? file_stamp{} : stamp_of(key);
    width_cache& cache = run_cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    auto id = std::make_tuple(key, index, direction);
    auto it = cache.tables.find(id);
    if (it != cache.tables.end() && it->second.first == stamp) return it->second.second;
    auto table = std::make_shared<width_table>();
    int upem = 0;
    int n = builtin ? makePseudoPitchTable(key, table->entries, upem, msg)
                    : read_font_widths(table->entries, kWidthTableCapacity, direction, key, index, upem, msg);
    if (n < 0) return nullptr;
    table->units_per_em = upem;
    if (builtin || stamp.known) cache.tables[id] = {stamp, table};
    return table;
}

}  // namespace

int makePseudoPitchTable(std::string_view key, std::vector<width_entry>& table, int& units_per_em,
                         std::string& msg) {
    const pseudo_pitch_text* found = nullptr;
    for (const auto& t : pseudo_pitch_texts)
        if (t.key == key) found = &t;
    if (!found) {
        msg = "\"" + std::string(key) + "\"は未定義のフォント名です";
        return -1;
    }
    std::string_view text = found->text;
    int n = 0, upem = 0;
    next_int(text, n);
    next_int(text, upem);
    table.clear();
    table.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        int code = 0, metric = 0, advance = 0;
        if (!next_int(text, code) || !next_int(text, metric) || !next_int(text, advance)) break;
        width_entry& e = table.emplace_back();
        e.code = static_cast<uint16_t>(code);
        e.metric2 = static_cast<int16_t>(metric);
        e.advance = static_cast<int16_t>(advance);
    }
    units_per_em = upem;
    return static_cast<int>(table.size());
}

int get_char_width(std::vector<used_font>& table, uint32_t code, int direction, uint32_t class_flags,
                   int index, int size, int& glyph_width, std::string& msg) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) {
        msg = "Font index " + std::to_string(index) + " is out of the used-font table";
        return -1;
    }
    used_font& f = table[static_cast<std::size_t>(index)];
    const bool japanese = is_jfont_char(code, 0, 0, 0, 0) == 1;
    int width = -1;
    bool found_table = false;
    if (japanese && direction == kWritingVertical && !f.v_failed) {
        if (!f.v_loaded) {
            std::string ignored;
            f.v_widths = load_widths(f.key, f.index, kPtblVertical, ignored);
            if (!f.v_widths || f.v_widths->units_per_em <= 0) {
                f.v_widths.reset();
                f.v_failed = true;
            } else {
                f.v_loaded = true;
                f.units_per_em = f.v_widths->units_per_em;
            }
        }
        if (f.v_loaded) {
            found_table = true;
            width = find_width(f.v_widths->entries, code);
            if (width < 0) width = f.units_per_em;
        }
    }
    if (!found_table) {
        if (!f.h_loaded) {
            std::shared_ptr<const width_table> t = load_widths(f.key, f.index, kPtblHorizontal, msg);
            if (!t) return -1;
            // A font that claims no units per em cannot be measured.
            if (t->units_per_em <= 0) {
                msg = "Invalid unitsPerEm (" + std::to_string(t->units_per_em) + ") in \"" + f.key + "\"";
                return -1;
            }
            f.h_widths = std::move(t);
            f.units_per_em = f.h_widths->units_per_em;
            f.h_loaded = true;
        }
        width = find_width(f.h_widths->entries, code);
        if (width < 0) {
            if (is_icon_key(f.key)) {
                glyph_width = 0;
                return 0;
            }
            width = f.units_per_em;
        }
    }
    glyph_width = static_cast<int>(static_cast<int64_t>(size) * width / f.units_per_em);
    if (japanese && !is_kana(code) && (class_flags & (0x0080 | 0x0100 | 0x2000 | 0x4000)) != 0)
        return size / 2;
    return glyph_width;
}
