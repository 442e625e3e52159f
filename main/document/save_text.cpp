#include "main/document/save_text.h"

#include <algorithm>
#include <ctime>
#include <new>

#include "main/document/records/scrambler.h"
#include "main/document/save_text_lines.h"
#include "main/text/units.h"
#include "platform/text/encoding.h"
#include "main/text/text_helpers.h"

namespace {

// The decimal value of the leading digits (after an optional sign) of a
// text, 0 without digits, as the C library's atoi reads it.
int32_t int_of(std::string_view text) {
    return c_atoi(text);
}

// Texts older than 1.2 (and 1.1): the settings their styles did not have.
void convert_old_style(varno_style& style, int32_t version) {
    if (version < 1200) {
        style.show_mondai = style.order == KAITOONLY ? 0 : 1;
        style.show_kotae = 0;
        style.show_kaisetsu = style.order == MONDAIONLY ? 0 : 1;
        style.src_number = 0;
        style.daimon_pagebreak = 0;
        // A label already read as a code stays that code.
        auto code = [](const std::u16string& value, int fallback) {
            if (value.size() == 1 && value[0] >= u'0' && value[0] <= u'9') return value;
            return number_style_code(value, fallback);
        };
        style.daimon_num = code(style.daimon_num, 1);
        style.shomon_num = code(style.shomon_num, 6);
    }
    if (version < 1100) style.mondai_findent = style.kaito_findent = 0.0f;
}

// The counter set from its line: the count, then id and counter pairs; the
// set ends early where the values end.
void read_counter_set(std::string_view line, id_set& ids) {
    ids = id_set();
    std::vector<std::string_view> values = split_text(line, ',');
    if (values.empty()) return;
    const int32_t count = std::clamp<int32_t>(int_of(values[0]), 0, kIdSetSlots);
    int32_t n = 0;
    for (std::size_t k = 1; n < count && k + 1 < values.size(); k += 2, ++n) {
        ids.keys[static_cast<std::size_t>(n)] = int_of(values[k]);
        ids.counts[static_cast<std::size_t>(n)] = int_of(values[k + 1]);
    }
    ids.size = n;
}

// "%08s": the text right-aligned in eight characters, padded with "0".
std::string pad8(std::string_view text) {
    if (text.size() >= 8) return std::string(text);
    return std::string(8 - text.size(), '0') + std::string(text);
}

}  // namespace

std::string save_text_version_line() {
    std::string_view v = kProgramVersion;
    const std::size_t dot = v.rfind('.');
    if (dot != std::string_view::npos) v = v.substr(0, dot);
    return "VNXS:" + std::string(v) + "00";
}

int32_t save_text_version(std::string_view first_line, bool legacy_only) {
    static constexpr std::string_view kAccepted[] = {"VNXS:1.0", "VNXS:1.1", "VNXS:1.2",
                                                     "VNXS:1.3", "VNXS:2.0", "VNXS:2.1"};
    const std::string_view prefix = first_line.substr(0, 8);
    const bool accepted = legacy_only ? prefix == kAccepted[0]
                                      : std::find(std::begin(kAccepted), std::end(kAccepted), prefix) !=
                                            std::end(kAccepted);
    if (!accepted) return -1;
    const int32_t major = first_line[5] - '0';
    const std::size_t dot = first_line.find('.');
    return major * 1000 + (dot == std::string_view::npos ? 0 : int_of(first_line.substr(dot + 1)));
}

std::string save_text_damaged(const std::filesystem::path& path) {
    std::string m(kSaveTextDamaged);
    return m.replace(m.find("%s"), 2, path.string());
}

int write_save_text(const std::filesystem::path& target, std::string_view style_string,
                    const std::vector<book_table_entry>& books, const id_set& ids, int32_t tree_count,
                    int32_t book_category, std::string_view tree_text, std::string& msg) {
    try {
        save_text_writer w;
        w.line(save_text_version_line());
        w.line(style_string);
        w.line(std::to_string(book_category));
        std::string titles;
        const std::size_t count = std::min(books.size(), kSaveTextBooks);
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) titles += ',';
            titles += cut_utf8(ucs2_to_utf8(books[i].title), kSaveTextTitleBytes);
        }
        w.line(titles);
        std::string set = std::to_string(std::clamp<int32_t>(ids.size, 0, kIdSetSlots));
        for (int32_t i = 0; i < ids.size && i < kIdSetSlots; ++i)
            set += "," + std::to_string(ids.keys[static_cast<std::size_t>(i)]) + "," +
                   std::to_string(ids.counts[static_cast<std::size_t>(i)]);
        w.line(set);
        w.line(std::to_string(tree_count));
        w.line(tree_text);
        return w.write(target, msg);
    } catch (const std::bad_alloc&) {
        msg = kSaveTextNoMemory;
        return 0;
    }
}

int read_save_text(const std::filesystem::path& path, varno_style& style, bool legacy, int32_t tree_count,
                   save_text_read& out, std::string& msg) {
    try {
        save_text_lines lines;
        if (!lines.load(path, msg)) return 0;
        std::string_view line;
        if (!lines.next(line)) return (msg = save_text_damaged(path), 0);
        out.version = save_text_version(line, legacy);
        if (out.version < 0) return (msg = kSaveTextNotVarno, 0);
        if (!lines.next(line)) return (msg = save_text_damaged(path), 0);
        if (!reda_varno_style_from_str(style, line, msg)) return 0;
        convert_old_style(style, out.version);
        // The worksheet prints the sheets its style's targets name.
        arrange_style_order(style);
        if (!legacy) return 1;

        // The legacy layout: the name list, the counter set, the count
        // line, the tree records.
        if (!lines.next(line)) return (msg = save_text_damaged(path), 0);
        out.names.clear();
        for (std::string_view name : split_text(line, ',')) {
            if (out.names.size() >= kSaveTextBooks) break;
            out.names.push_back(utf8_to_ucs2(name).value_or(u""));
        }
        out.ids = id_set();
        if (out.version >= 1002) {
            if (!lines.next(line)) return (msg = save_text_damaged(path), 0);
            read_counter_set(line, out.ids);
        }
        if (!lines.next(line)) return (msg = save_text_damaged(path), 0);
        out.tree.Allocate(std::max(tree_count, 0));
        for (int32_t i = 0; i < tree_count; ++i) {
            if (!lines.next(line)) return (msg = save_text_damaged(path), 0);
            std::vector<std::string_view> fields = split_text(line, '\t');
            fields.resize(std::min<std::size_t>(fields.size(), 5));
            fields.resize(5);
            TreeRecItem& r = out.tree.items[static_cast<std::size_t>(i)];
            r.problem_id = cut_utf8(pad8(fields[0]), kTreeRecIdBytes);
            r.sub_number = int_of(fields[1]);
            r.code = r.sub_number;
            r.check = int_of(fields[2]);
            r.descendants = int_of(fields[3]);
            r.text = utf8_to_ucs2(fields[4]).value_or(u"").substr(0, kTreeRecTextUnits);
        }
        return 1;
    } catch (const std::bad_alloc&) {
        msg = kSaveTextNoMemory;
        return 0;
    }
}

int read_save_text_record_count(const std::filesystem::path& path, int32_t& count, std::string& msg) {
    try {
        save_text_lines lines;
        if (!lines.load(path, msg)) return 0;
        std::string_view line;
        if (!lines.next(line)) return (msg = save_text_damaged(path), 0);
        const int32_t version = save_text_version(line, true);
        if (version < 0) return (msg = kSaveTextNotVarno, 0);
        const int skipped = version >= 1002 ? 3 : 2;
        for (int i = 0; i < skipped; ++i)
            if (!lines.next(line)) return (msg = save_text_damaged(path), 0);
        if (!lines.next(line)) return (msg = save_text_damaged(path), 0);
        count = int_of(line);
        return 1;
    } catch (const std::bad_alloc&) {
        msg = kSaveTextNoMemory;
        return 0;
    }
}

std::string save_text_date(int64_t time) {
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "00000000000000";
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &local);
    return buf;
}

int64_t save_text_parse_date(std::string_view d) {
    if (d.size() < 14) return 0;
    auto part = [&](std::size_t from, std::size_t length) { return int_of(d.substr(from, length)); };
    std::tm local{};
    local.tm_year = part(0, 4) - 1900;
    local.tm_mon = part(4, 2) - 1;
    local.tm_mday = part(6, 2);
    local.tm_hour = part(8, 2);
    local.tm_min = part(10, 2);
    local.tm_sec = part(12, 2);
    // The daylight-saving state of that day, so that a time written in
    // summer reads back as written.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    return t == static_cast<std::time_t>(-1) ? 0 : static_cast<int64_t>(t);
}
