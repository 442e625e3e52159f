#include "editors/plexa/plexa_settings.h"

#include "editors/figure/figure_grid.h"

#include "platform/files/user_folders.h"
#include "platform/profile/profile.h"

namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kWindow = "Window";
// The bar layout is a few hundred bytes; anything much larger is no layout.
constexpr size_t kMaxBarLayout = 64 * 1024;

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

plexa_app_mode ReadApplicationMode(const std::filesystem::path& science_int) {
    plexa_app_mode out;
    std::string mode = profile_get_string(science_int, "AppMode", "Mode", "", 1024);
    if (mode.empty()) return out;
    out.named = true;
    out.mode = mode == "KorrinMode" ? kPlexaModeMathematics : kPlexaModeScience;
    return out;
}

std::filesystem::path PlexaProfilePath() {
    std::filesystem::path folder = user_config_folder();
    return folder.empty() ? folder : folder / "Plexa.ini";
}

int ReadProfileSchoolType(const std::filesystem::path& ini) {
    int school = profile_get_int(ini, kSettings, "SchoolType", 3);
    return school == 2 ? 2 : 3;
}

int WriteProfileSchoolType(const std::filesystem::path& ini, int school, std::string& msg) {
    return profile_write_string(ini, kSettings, "SchoolType", std::to_string(school == 2 ? 2 : 3), msg);
}

void ReadGridSettings(const std::filesystem::path& ini, ZpBackGroundGrid& grid) {
    profile_file file(ini);
    grid.SetVisible(file.get_int("Grid", "IsShow", 0) == 1);
    grid.SetLineType(file.get_int("Grid", "GridLineType", 0));
    grid.SetSpacing(file.get_int("Grid", "GridSize", 10));
}

int WriteGridSettings(const std::filesystem::path& ini, const ZpBackGroundGrid& grid, std::string& msg) {
    if (profile_write_string(ini, "Grid", "IsShow", grid.IsVisible() ? "1" : "0", msg) != 0) return -1;
    if (profile_write_string(ini, "Grid", "GridLineType", std::to_string(grid.LineType()), msg) != 0) return -1;
    return profile_write_string(ini, "Grid", "GridSize", std::to_string(grid.Spacing()), msg);
}

int ScaleForDpi(int value, float scale) {
    return int(float(value) * scale + 0.5f);
}

gdi_rect DefaultWindowRect(float scale) {
    return {0, 0, ScaleForDpi(1024, scale), ScaleForDpi(768, scale)};
}

gdi_rect ReadWindowRect(const std::filesystem::path& ini, float scale, const gdi_rect& screen) {
    gdi_rect fallback = DefaultWindowRect(scale);
    profile_file file(ini);
    gdi_rect r{file.get_int(kWindow, "Left", 0), file.get_int(kWindow, "Top", 0),
               file.get_int(kWindow, "Right", fallback.right), file.get_int(kWindow, "Bottom", fallback.bottom)};
    bool inside = r.left >= screen.left && r.left < screen.right && r.top >= screen.top && r.top < screen.bottom;
    int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
    bool sized = w > 0 && h > 0 && w <= 16 * int64_t(std::max(screen.width(), 1)) &&
                 h <= 16 * int64_t(std::max(screen.height(), 1));
    return inside && sized ? r : fallback;
}

int WriteWindowRect(const std::filesystem::path& ini, const gdi_rect& r, std::string& msg) {
    profile_file file(ini);
    file.set(kWindow, "Right", std::to_string(r.right));
    file.set(kWindow, "Bottom", std::to_string(r.bottom));
    file.set(kWindow, "Left", std::to_string(r.left));
    file.set(kWindow, "Top", std::to_string(r.top));
    return file.save(msg);
}

std::string ReadBarLayout(const std::filesystem::path& ini) {
    std::string hex = profile_get_string(ini, kWindow, "KorrinBars", "", 2 * kMaxBarLayout + 1);
    if (hex.size() % 2 != 0) return {};
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = hex_digit(hex[i]), lo = hex_digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return {};
        out.push_back(char(hi * 16 + lo));
    }
    return out;
}

int WriteBarLayout(const std::filesystem::path& ini, const std::string& bytes, std::string& msg) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes.substr(0, kMaxBarLayout)) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return profile_write_string(ini, kWindow, "KorrinBars", hex, msg);
}
