#include "platform/fonts/font_config.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace {

// Paths registered by this process; fontconfig has no per-file removal, so
// the set is what tells a new registration from a repeated one.
std::set<std::string>& registered() {
    static std::set<std::string> paths;
    return paths;
}

// Initialised on first use and never finalised: the toolkit's font lookup
// shares fontconfig and may still hold fonts from its caches when the
// process ends, and finalising then aborts in the cache clean-up. The
// memory goes back with the process.
FcConfig* config() {
    static bool ready = FcInit() == FcTrue;
    return ready ? FcConfigGetCurrent() : nullptr;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer's leak check: fontconfig's configuration and
// caches live as long as the process (see above), so what it holds at the
// end is not a leak of the program's. Nor is the locale name that p11-kit
// (loaded with the TLS library of the print support) has the C library
// split and keep when it starts under a locale other than C, as on a
// teacher's ja_JP.UTF-8 desktop: the split (__argz_add_sep, under
// newlocale) is all the leak check can name of it, and the programs' own
// locales are the C locale, which is never split.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libp11-kit.so\nleak:__argz_add_sep\n";
}
// The suppression is silent: programs whose error output is read (the
// tools under test) print only their own.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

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

namespace {

bool set_has_family(FcFontSet* set, const std::string& family) {
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* name = nullptr;
        for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k)
            if (name && FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0)
                return true;
    }
    return false;
}

}  // namespace

bool fc_has_family(const std::string& family, bool registered_too) {
    static std::mutex lock;
    static std::map<std::string, bool> installed;
    std::string folded = family;
    for (char& ch : folded)
        if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    std::lock_guard<std::mutex> hold(lock);
    FcConfig* cfg = config();
    if (!cfg) return false;
    auto it = installed.find(folded);
    if (it == installed.end())
        it = installed.emplace(folded, set_has_family(FcConfigGetFonts(cfg, FcSetSystem), family)).first;
    return it->second || (registered_too && set_has_family(FcConfigGetFonts(cfg, FcSetApplication), family));
}

namespace {

// One face of a family's sorted fallback list, with its character set.
struct fallback_entry {
    fc_face face;
    FcCharSet* chars = nullptr;
};

struct fallback_list {
    std::vector<fallback_entry> faces;
    ~fallback_list() {
        for (fallback_entry& e : faces)
            if (e.chars) FcCharSetDestroy(e.chars);
    }
};

// The first family name fontconfig gives a face of a file.
bool family_of(FcConfig* cfg, const std::string& file, int index, std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, index);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(cfg, pattern, objects);
    bool found = false;
    if (set) {
        FcChar8* name = nullptr;
        if (set->nfont > 0 && FcPatternGetString(set->fonts[0], FC_FAMILY, 0, &name) == FcResultMatch &&
            name) {
            family = reinterpret_cast<const char*>(name);
            found = true;
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

// The family's sorted faces, the first of each family in the sort order.
std::unique_ptr<fallback_list> sorted_faces(FcConfig* cfg, const std::string& family) {
    auto list = std::make_unique<fallback_list>();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(cfg, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultMatch;
    FcFontSet* set = FcFontSort(cfg, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!set) return list;
    std::set<std::string> families;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* f = set->fonts[i];
        FcChar8 *name = nullptr, *file = nullptr;
        int index = 0;
        FcCharSet* chars = nullptr;
        if (FcPatternGetString(f, FC_FAMILY, 0, &name) != FcResultMatch || !name) continue;
        std::string folded(reinterpret_cast<const char*>(name));
        for (char& ch : folded)
            if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
        if (!families.insert(folded).second) continue;
        if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        FcPatternGetInteger(f, FC_INDEX, 0, &index);
        if (FcPatternGetCharSet(f, FC_CHARSET, 0, &chars) != FcResultMatch || !chars) continue;
        list->faces.push_back({{reinterpret_cast<const char*>(file), index}, FcCharSetCopy(chars)});
    }
    FcFontSetDestroy(set);
    return list;
}

}  // namespace

bool fc_fallback_face(const std::string& font_file, int index, char32_t c, fc_face& out) {
    // fontconfig is set up before the lists; it is never finalised, so the
    // lists may hold its character sets until the process ends.
    FcConfig* cfg = config();
    if (!cfg) return false;
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<fallback_list>> lists;
    std::lock_guard<std::mutex> hold(lock);
    std::string family;
    if (!family_of(cfg, font_file, index, family)) return false;
    std::unique_ptr<fallback_list>& list = lists[family];
    if (!list) list = sorted_faces(cfg, family);
    for (const fallback_entry& e : list->faces) {
        if (e.face.file == font_file && e.face.index == index) continue;
        if (FcCharSetHasChar(e.chars, FcChar32(c))) {
            out = e.face;
            return true;
        }
    }
    return false;
}

bool fc_match_face(const std::string& family, fc_face& out) {
    FcConfig* cfg = config();
    if (!cfg) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(cfg, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultMatch;
    FcPattern* match = FcFontMatch(cfg, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    int index = 0;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (found) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        out = {reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return found;
}
