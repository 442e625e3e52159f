#include "main/fontfile/font_dir.h"

#include <algorithm>
#include <system_error>

#include "main/fontfile/font_file.h"
#include "platform/text/encoding.h"

namespace {

// Cuts UTF-8 text to at most max bytes without splitting a character.
void cut_utf8(std::string& s, std::size_t max) {
    if (s.size() <= max) return;
    std::size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    s.resize(n);
}

std::string utf16be_to_utf8(const std::string& bytes) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                              static_cast<unsigned char>(bytes[i + 1])));
    return ucs2_to_utf8(units);
}

bool has_font_extension(const std::string& name) {
    std::size_t dot = name.rfind('.');
    std::size_t slash = name.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == "ttf" || ext == "ttc" || ext == "otf";
}

// Every regular file below a folder, in name order; false when the folder
// cannot be listed.
bool list_folder(const std::filesystem::path& folder, std::vector<std::string>& files) {
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(
        folder, std::filesystem::directory_options::skip_permission_denied, ec);
    if (ec) return false;
    for (; it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code fec;
        if (it->is_regular_file(fec)) files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return true;
}

// The two lists differ in their entry records, name limits, messages and the
// PDF list's cmap check; the walk is the same.
template <class Entry>
struct scan_flavour;

template <>
struct scan_flavour<font_dir_entry> {
    static constexpr std::size_t name_bytes = 100;  // taken from a name record
    static constexpr std::size_t name_limit = 103;  // UTF-8 bytes kept
    static constexpr bool pdf = false;
    static int read_dir(font_file& f, uint32_t off, table_dir& d, std::string& msg) {
        return read_table_dir(f, off, d, msg);
    }
    static std::string missing(std::string_view tag) { return missing_table_message(tag); }
    static std::string convert_name(const name_record& r) {
        return r.platform_id == 3 ? utf16be_to_utf8(r.bytes) : sjis_to_utf8(r.bytes);
    }
};

template <>
struct scan_flavour<pdf_font_entry> {
    static constexpr std::size_t name_bytes = 128;
    static constexpr std::size_t name_limit = 131;
    static constexpr bool pdf = true;
    static int read_dir(font_file& f, uint32_t off, table_dir& d, std::string& msg) {
        return read_table_dir_pdf(f, off, d, msg);
    }
    static std::string missing(std::string_view tag) {
        // The PDF list names only its own missing cmap; the other tables use
        // the composer's wording, as both lists share their readers.
        if (tag == "cmap") return "\"cmap\" doesn't exist";
        return missing_table_message(tag);
    }
    static std::string convert_name(const name_record& r) {
        // Names of other platforms are in the system's code page, which is
        // code page 932 here; the result keeps at most 127 bytes.
        if (r.platform_id == 0 || r.platform_id == 3) return utf16be_to_utf8(r.bytes);
        std::string s = sjis_to_utf8(r.bytes);
        cut_utf8(s, 127);
        return s;
    }
};

void set_outline(font_dir_entry& e, const table_dir& d) {
    e.outline_kind = static_cast<int16_t>(d.outline_kind());
}
void set_outline(pdf_font_entry& e, const table_dir& d) {
    e.cff = d.cff;
}
void set_symbol(font_dir_entry&, int) {}
void set_symbol(pdf_font_entry& e, int symbol) {
    e.symbol = symbol;
}

// Adds the entries of one font of a file; false when the font is skipped.
template <class Entry>
bool scan_font(std::vector<Entry>& entries, font_file& file, uint32_t offset, int32_t index, int capacity,
               std::string& msg) {
    using F = scan_flavour<Entry>;
    table_dir dir;
    if (F::read_dir(file, offset, dir, msg) != 0) return false;
    int name_at = find_table(dir, "name");
    if (name_at < 0) {
        msg = F::missing("name");
        return false;
    }
    std::vector<name_record> names;
    if (read_name(file, dir.entries[name_at], names, F::name_bytes, msg) != 0) return false;
    int head_at = find_table(dir, "head");
    if (head_at < 0) {
        msg = F::missing("head");
        return false;
    }
    head_table head;
    if (read_head(file, dir.entries[head_at], head, !F::pdf, msg) != 0) return false;
    if (entries.size() + names.size() >= static_cast<std::size_t>(capacity)) {
        msg = "フォント名の数が最大値(" + std::to_string(capacity) + ")を超えました!";
        return false;
    }
    std::vector<Entry> found;
    for (const name_record& r : names) {
        if (r.name_id != 4) continue;
        Entry& e = found.emplace_back();
        e.name = F::convert_name(r);
        cut_utf8(e.name, F::name_limit);
        e.language = r.language_id;
        e.encoding = r.encoding_id;
        e.units_per_em = head.units_per_em;
    }
    int os2_at = find_table(dir, "OS/2");
    if (os2_at < 0) {
        msg = F::missing("OS/2");
        return false;
    }
    os2_table os2;
    if (read_os2(file, dir.entries[os2_at], os2, msg) != 0) return false;
    int symbol = 0;
    if constexpr (F::pdf) {
        int cmap_at = find_table(dir, "cmap");
        if (cmap_at < 0) {
            msg = F::missing("cmap");
            return false;
        }
        cmap_table cmap;
        if (read_cmap(file, dir.entries[cmap_at], cmap, msg) != 0) return false;
        symbol = cmap.find_encoding({0}) >= 0 ? 1 : 0;
    }
    for (Entry& e : found) {
        e.path = file.path();
        e.index = index;
        e.fs_selection = os2.fs_selection;
        set_outline(e, dir);
        set_symbol(e, symbol);
        entries.push_back(std::move(e));
    }
    return true;
}

template <class Entry>
int scan_files(std::vector<Entry>& entries, const std::vector<std::string>& files, int capacity,
               std::string& msg) {
    using F = scan_flavour<Entry>;
    for (const std::string& path : files) {
        if (!has_font_extension(path)) continue;
        font_file file;
        if (!file.open(path)) {
            msg = "Can't open \"" + path + "\" as input!\n";
            return -1;
        }
        // Every face of a collection is listed, however many it holds: the
        // system's folders hold collections of many faces, and a face of one
        // that no worksheet uses must not stop the others.
        std::vector<uint32_t> offsets;
        int fonts = read_collection_header(file, offsets);
        for (std::size_t i = 0; i < offsets.size() && i < static_cast<std::size_t>(fonts); ++i)
            scan_font(entries, file, offsets[i], static_cast<int32_t>(i), capacity, msg);
    }
    return static_cast<int>(entries.size());
}

template <class Entry>
int scan_dir(std::vector<Entry>& entries, const std::filesystem::path& folder, int capacity,
             std::string& msg) {
    std::vector<std::string> files;
    if (!list_folder(folder, files)) return static_cast<int>(entries.size());
    return scan_files(entries, files, capacity, msg);
}

}  // namespace

int scan_font_files(std::vector<font_dir_entry>& entries, const std::vector<std::string>& files, int capacity,
                    std::string& msg) {
    msg.clear();
    return scan_files(entries, files, capacity, msg);
}

int scan_font_files_pdf(std::vector<pdf_font_entry>& entries, const std::vector<std::string>& files,
                        int capacity, std::string& msg) {
    msg.clear();
    return scan_files(entries, files, capacity, msg);
}

int scan_font_dir(std::vector<font_dir_entry>& entries, const std::filesystem::path& folder, int capacity,
                  std::string& msg) {
    msg.clear();
    return scan_dir(entries, folder, capacity, msg);
}

int scan_font_dir_pdf(std::vector<pdf_font_entry>& entries, const std::filesystem::path& folder, int capacity,
                      std::string& msg) {
    msg.clear();
    return scan_dir(entries, folder, capacity, msg);
}
