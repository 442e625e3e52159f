/*
 * Keeps the teacher's chosen palette buttons as an ordered list in memory and mirrors it in an ini
 * file. Loading takes in the numbered sections whose id is a palette button's; saving writes the
 * whole list anew, numbered without gaps. Strings are UTF-8 in memory and code page 932 in the
 * file, converted on the way in and out. Add and Remove write the file straight away, while Clear
 * changes only memory until the next save.
 */
#include "editors/formula/input/user_add_functions.h"

#include "editors/formula/input/settings_folder.h"
#include "platform/profile/profile.h"
#include "platform/text/encoding.h"

namespace {

CZsUserAddFuncManager* g_user_add_functions = nullptr;

// The value buffers of the ini reads hold 259 bytes and a terminator.
constexpr size_t kUserAddFunctionsValueBuffer = 260;
// A face name of a logical font: 31 bytes and its terminator.
constexpr size_t kFaceBytes = 31;

// Text without a code page 932 form becomes empty, and Save then writes an empty value for it.
std::string sjis(const std::string& utf8) {
    return utf8_to_sjis(utf8).value_or("");
}

// A face cut to 31 bytes of code page 932, never inside a character.
std::string cut_face(const std::string& utf8) {
    std::string bytes = sjis(utf8);
    if (bytes.size() <= kFaceBytes) return utf8;
    size_t n = 0;
    while (n < bytes.size()) {
        const unsigned char b = uint8_t(bytes[n]);
        // A lead byte 81-9F or E0-FC takes its trail byte with it. Sixteen two-byte characters are
        // 32 bytes: after fifteen n is 30, the next would reach 32, so the cut falls at 30.
        const size_t len = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1;
        if (n + len > kFaceBytes) break;
        n += len;
    }
    return sjis_to_utf8(bytes.substr(0, n));
}

}  // namespace

// The ranges are closed. The page's own buttons 3400 to 3469 are in none of them, so an entry
// cannot name another entry. Add does not ask here; the next Load drops any other id.
bool zs_is_palette_button_id(int id) {
    auto in = [id](int lo, int hi) { return id >= lo && id <= hi; };
    return in(1600, 1606) || in(1700, 1725) || in(1800, 1823) || in(1900, 1925) || in(2000, 2025) ||
           in(2100, 2102) || in(2200, 2208) || in(2217, 2219) || in(2300, 2318) || in(2400, 2414) ||
           in(2500, 2516) || in(2600, 2633) || in(2700, 2717) || in(2800, 2805) || in(3000, 3001) ||
           in(3100, 3103) || id == 3110 || in(3200, 3209) || in(3300, 3302) || in(3330, 3381) || in(3500, 3563);
}

CZsUserAddFuncItem::CZsUserAddFuncItem(int id, std::string text, std::string font, int icon, int function_type,
                                       int small)
    : id_(id),
      text_(std::move(text)),
      font_(cut_face(font)),
      icon_(icon),
      function_type_(function_type),
      small_(small ? 1 : 0) {}

// A missing key leaves the value the item already has, except the font, which becomes empty. Small
// is brought to 0 or 1: a hand-written 7 reads as 1.
void CZsUserAddFuncItem::Load(const profile_file& ini, const std::string& section) {
    id_ = ini.get_int(section, "ID", id_);
    text_ = sjis_to_utf8(ini.get_string(section, "Text", sjis(text_), kUserAddFunctionsValueBuffer));
    font_ = cut_face(sjis_to_utf8(ini.get_string(section, "Font", "", kUserAddFunctionsValueBuffer)));
    icon_ = ini.get_int(section, "Icon", icon_);
    function_type_ = ini.get_int(section, "FunctionType", function_type_);
    small_ = ini.get_int(section, "Small", small_) ? 1 : 0;
}

void CZsUserAddFuncItem::Save(profile_file& ini, const std::string& section) const {
    ini.set(section, "ID", std::to_string(id_));
    ini.set(section, "Text", sjis(text_));
    ini.set(section, "Font", sjis(font_));
    ini.set(section, "Icon", std::to_string(icon_));
    ini.set(section, "FunctionType", std::to_string(function_type_));
    ini.set(section, "Small", std::to_string(small_));
}

CZsUserAddFuncManager& CZsUserAddFuncManager::GetInstance() {
    if (!g_user_add_functions) g_user_add_functions = new CZsUserAddFuncManager(zs_user_add_function_ini_path());
    return *g_user_add_functions;
}

void CZsUserAddFuncManager::DestroyInstance() {
    delete g_user_add_functions;
    g_user_add_functions = nullptr;
}

CZsUserAddFuncManager::CZsUserAddFuncManager(std::filesystem::path ini) : ini_(std::move(ini)) {
    Load();
}

// The entries held now replace the file, so of two stores on one path the last one destroyed
// decides its contents.
CZsUserAddFuncManager::~CZsUserAddFuncManager() {
    std::string msg;
    Save(msg);
}

void CZsUserAddFuncManager::Load() {
    items_.clear();
    const profile_file ini(ini_);
    for (int i = 0; i < kCapacity; ++i) {
        auto item = std::make_unique<CZsUserAddFuncItem>();
        item->Load(ini, std::to_string(i));
        if (item->ID() != 0 && zs_is_palette_button_id(item->ID())) items_.push_back(std::move(item));
    }
}

int CZsUserAddFuncManager::Save(std::string& msg) const {
    profile_file ini(ini_);
    // Without this, going from three entries to two would leave the old section 2 in the file.
    ini.clear();
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i]->Save(ini, std::to_string(i));
    return ini.save(msg);
}

int CZsUserAddFuncManager::FunctionTypeOf(int id) {
    if (id >= 1900 && id <= 1925) return 1;
    if (id >= 1700 && id <= 1725) return 2;
    return 0;
}

int CZsUserAddFuncManager::IndexOf(int id, int small) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        const CZsUserAddFuncItem& e = *items_[i];
        // 1900 small and 1900 capital are two entries; an entry of type 0 matches on the id alone.
        if (e.ID() == id && (e.FunctionType() == 0 || e.Small() == (small ? 1 : 0))) return int(i);
    }
    return -1;
}

void CZsUserAddFuncManager::Add(int id, const std::string& text, const std::string& font, int icon,
                                int function_type, int small) {
    const int i = IndexOf(id, small);
    // Erasing first lets a full page take a repeated entry: 70 becomes 69, then 70 again. text and
    // font are read after the erase, so they must not refer to the replaced entry's own strings.
    if (i >= 0) items_.erase(items_.begin() + i);
    if (Count() < kCapacity)
        items_.push_back(std::make_unique<CZsUserAddFuncItem>(id, text, font, icon, function_type, small));
    SaveChange();
}

void CZsUserAddFuncManager::Remove(int id, int small) {
    const int i = IndexOf(id, small);
    if (i < 0) return;
    items_.erase(items_.begin() + i);
    SaveChange();
}

void CZsUserAddFuncManager::SaveChange() const {
    // The program that hosts the control may end without unloading it: each
    // change is written at once, the folder made first for a new user.
    if (ini_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(ini_.parent_path(), ec);
    std::string msg;
    Save(msg);
}

const CZsUserAddFuncItem* CZsUserAddFuncManager::Find(int id, int small) const {
    const int i = IndexOf(id, small);
    return i < 0 ? nullptr : items_[size_t(i)].get();
}
