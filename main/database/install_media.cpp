#include "main/database/install_media.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/files/file_io.h"

namespace fs = std::filesystem;

namespace {

// A mount table field with its octal escapes ("\040" for a blank) undone.
std::string unescape(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view o = field.substr(i + 1, 3);
            if (std::all_of(o.begin(), o.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += char((o[0] - '0') * 64 + (o[1] - '0') * 8 + (o[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> f;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        const std::size_t end = line.find_first_of(" \t");
        f.push_back(line.substr(0, end));
        if (end == std::string_view::npos) break;
        line.remove_prefix(end);
    }
    return f;
}

}  // namespace

fs::path first_disc_mount(std::string_view mounts) {
    while (!mounts.empty()) {
        const std::size_t nl = mounts.find('\n');
        const std::vector<std::string_view> f = fields_of(mounts.substr(0, nl));
        if (f.size() >= 3 && (f[2] == "iso9660" || f[2] == "udf")) return unescape(f[1]);
        if (nl == std::string_view::npos) break;
        mounts.remove_prefix(nl + 1);
    }
    return {};
}

fs::path FindFirstCdromDrive() {
    std::string text, msg;
    if (read_file_nofollow("/proc/self/mounts", text, msg) != 0) return {};
    return first_disc_mount(text);
}

fs::path FindSubfolderByName(const fs::path& folder, std::string_view name) {
    std::error_code ec;
    std::vector<fs::path> subs;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (path_kind_nofollow(it->path()) == PATH_FOLDER) subs.push_back(it->path());
    std::sort(subs.begin(), subs.end());
    for (const fs::path& sub : subs) {
        if (sub.filename() == name) return sub;
        fs::path found = FindSubfolderByName(sub, name);
        if (!found.empty()) return found;
    }
    return {};
}

std::vector<fs::path> default_volume_roots() {
    std::vector<fs::path> roots;
    if (const char* user = std::getenv("USER"); user && *user && std::string_view(user).find('/') == std::string_view::npos) {
        roots.push_back(fs::path("/media") / user);
        roots.push_back(fs::path("/run/media") / user);
    }
    roots.emplace_back("/mnt");
    return roots;
}

std::vector<fs::path> mounted_volumes(const std::vector<fs::path>& roots) {
    std::vector<fs::path> out;
    for (const fs::path& root : roots) {
        std::vector<fs::path> here;
        std::error_code ec;
        for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec)) here.push_back(it->path());
        std::sort(here.begin(), here.end());
        out.insert(out.end(), here.begin(), here.end());
    }
    return out;
}
