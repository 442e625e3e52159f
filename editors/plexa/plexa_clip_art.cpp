#include "editors/plexa/plexa_clip_art.h"

#include "platform/profile/profile.h"
#include "platform/text/encoding.h"

namespace {

constexpr size_t kValueBuffer = 1024;
// Pages and items are numbered without gaps; a file claiming more is
// damaged.
constexpr int kMaxPages = 256;
constexpr int kMaxItems = 1024;

std::string value(const profile_file& ini, const std::string& section, const std::string& key) {
    return ini.get_string(section, key, "", kValueBuffer);
}

}  // namespace

std::filesystem::path ClipArtPath(const std::filesystem::path& folder, const std::string& name) {
    if (name.empty()) return {};
    std::string slashed = name;
    for (char& c : slashed)
        if (c == '\\') c = '/';
    const std::filesystem::path rel(slashed);
    if (rel.is_absolute() || rel.has_root_path() || slashed.front() == '/') return {};
    if (slashed.size() > 1 && slashed[1] == ':') return {};  // a drive
    for (const std::filesystem::path& part : rel)
        if (part == "..") return {};
    return folder / rel;
}

std::vector<plexa_clip_page> ReadClipArtPages(const std::filesystem::path& science_int, int app_mode, int school,
                                              std::vector<std::string>& refused) {
    std::vector<plexa_clip_page> pages;
    const profile_file ini(science_int);
    const std::filesystem::path folder = science_int.parent_path();
    for (int n = 0; n < kMaxPages; ++n) {
        const std::string section = "Page" + std::to_string(n);
        const std::string name = value(ini, section, "PageName");
        if (name.empty()) break;
        const std::string mode = sjis_to_utf8(value(ini, section, "Mode"));
        const std::string kind = sjis_to_utf8(value(ini, section, "School"));
        const bool mode_ok = (mode == "理科" && app_mode == 2) || (mode == "数学" && app_mode == 1);
        const bool school_ok = (kind == "高校" && school == 3) || (kind == "中学" && school == 2);
        if (!mode_ok || !school_ok) continue;
        plexa_clip_page page;
        page.name = sjis_to_utf8(name);
        for (int k = 0; k < kMaxItems; ++k) {
            const std::string caption = value(ini, section, "String" + std::to_string(k));
            const std::string bitmap = value(ini, section, "Bitmap" + std::to_string(k));
            const std::string file = value(ini, section, "FileName" + std::to_string(k));
            if (caption.empty() || bitmap.empty() || file.empty()) break;
            plexa_clip_item item{sjis_to_utf8(caption), ClipArtPath(folder, bitmap), ClipArtPath(folder, file)};
            if (item.bitmap.empty() || item.file.empty()) {
                refused.push_back(sjis_to_utf8(item.bitmap.empty() ? bitmap : file));
                continue;
            }
            page.items.push_back(std::move(item));
        }
        pages.push_back(std::move(page));
    }
    return pages;
}
