#include "platform/fonts/font_config.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

// Paths registered by this process; fontconfig has no per-file removal, so
// the set is what tells a new registration from a repeated one.
std::set<std::string>& registered() {
    static std::set<std::string> paths;
    return paths;
}

// Initialised on first use and released at exit, so that the process ends
// with fontconfig's memory returned.
FcConfig* config() {
    static bool ready = [] {
        if (FcInit() != FcTrue) return false;
        std::atexit(FcFini);
        return true;
    }();
    return ready ? FcConfigGetCurrent() : nullptr;
}

}  // namespace

std::vector<std::string> fc_list_font_files() {
    std::vector<std::string> files;
    FcConfig* cfg = config();
    if (!cfg) return files;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = FcFontList(cfg, pattern, objects);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file)
                files.emplace_back(reinterpret_cast<const char*>(file));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

int fc_register_app_font(const std::string& path) {
    if (registered().count(path)) return 0;
    FcConfig* cfg = config();
    if (!cfg) return -1;
    if (FcConfigAppFontAddFile(cfg, reinterpret_cast<const FcChar8*>(path.c_str())) != FcTrue) return -1;
    registered().insert(path);
    return 0;
}

void fc_unregister_app_fonts() {
    if (registered().empty()) return;
    if (FcConfig* cfg = config()) FcConfigAppFontClear(cfg);
    registered().clear();
}

bool fc_is_app_font(const std::string& path) {
    return registered().count(path) > 0;
}
