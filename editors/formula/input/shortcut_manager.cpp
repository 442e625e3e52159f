/*
 * Keeps a table of key bindings, lays the user's ini file over it and answers which command a key
 * combination stands for. A manager builds the default items, loads the file into them, then
 * clears bindings that break the rules; its destructor writes all of them back. Lookups normalise
 * the pressed key and scan the items in table order, so that order decides between equals. A
 * cleared binding has key 0, which the conflict search and the text function treat as no key.
 */
#include "editors/formula/input/shortcut_manager.h"

#include <charconv>
#include <cstdio>

#include "editors/formula/input/settings_folder.h"
#include "platform/profile/profile.h"
#include "platform/text/encoding.h"

namespace {

// Null until GetInstance first runs. Nothing but DestroyInstance deletes it, so without that call
// the changes in memory are not written by the destructor.
CZsShortcutManager* g_shortcut_manager = nullptr;

std::string section_of(int command) {
    return std::to_string(command);
}

// An ini text as an unsigned hexadecimal number with an optional "0x";
// text that does not parse reads as 0.
int parse_hex(std::string_view text) {
    // from_chars takes no prefix in base 16: left in place, "0x52" would stop at the x and read as
    // 0.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    unsigned value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Text after the digits is ignored, so "52q" gives 0x52; a number too large for unsigned gives
    // 0.
    return r.ec == std::errc() ? int(value) : 0;
}

std::string hex_of(int key) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02X", unsigned(key));
    return buf;
}

}  // namespace

// Keypad 7 is 0x67 - 0x60 + 0x30 = 0x37, the 7 key. No result is itself remapped, so normalising a
// stored key again does no harm.
int NormalizeKey(int key) {
    if (key >= 0x60 && key <= 0x69) return key - 0x60 + 0x30;
    switch (key) {
        case 0x6D: return 0xBD;
        case 0x6E: return 0xBE;
        case 0x6F: return 0xBF;
        case 0xE2: return 0xDC;
        default: return key;
    }
}

// ---- one binding ----

CZsShortcutItem::CZsShortcutItem(int command, std::string name, int key_code, int shift_flag, int alt_flag,
                                 int ctrl_flag, int category_value)
    : commandId(command),
      key(key_code),
      shift(shift_flag),
      alt(alt_flag),
      ctrl(ctrl_flag),
      category(category_value),
      defaultKey(key_code),
      defaultShift(shift_flag),
      defaultAlt(alt_flag),
      defaultCtrl(ctrl_flag),
      name_(std::move(name)) {}

// Expects a normalised key and flags of exactly 0 or 1, as they are compared by value. Category 0
// fits every school type; type 2 needs category 2, types 3 and 4 need category 1, and other types
// accept any category.
bool CZsShortcutItem::Match(int k, int s, int a, int c, int school_type) const {
    if (k != key || s != shift || a != alt || c != ctrl) return false;
    if (category == 0) return true;
    if (school_type == 2) return category == 2;
    if (school_type == 3 || school_type == 4) return category == 1;
    return true;
}

// The default fields stay, so ResetToDefault can still bring the binding back.
void CZsShortcutItem::ClearKey() {
    key = shift = alt = ctrl = 0;
}

void CZsShortcutItem::ResetToDefault() {
    key = defaultKey;
    shift = defaultShift;
    alt = defaultAlt;
    ctrl = defaultCtrl;
}

void CZsShortcutItem::Load(const profile_file& ini) {
    const std::string section = section_of(commandId);
    // The current value is the fallback for each entry, so a section may override only some of
    // them. With "Key=zz" alone the key becomes 0 while the flags keep their defaults.
    key = parse_hex(ini.get_string(section, "Key", hex_of(key), 260));
    ctrl = ini.get_int(section, "Ctrl", ctrl) != 0;
    alt = ini.get_int(section, "Alt", alt) != 0;
    shift = ini.get_int(section, "Shift", shift) != 0;
}

void CZsShortcutItem::Save(profile_file& ini) const {
    const std::string section = section_of(commandId);
    // The file is in the system's code page.
    ini.set(section, "Name", utf8_to_sjis(name_).value_or(name_));
    // A cleared binding is written as 0x00 and reads back as 0, so it stays cleared instead of
    // returning to its default.
    ini.set(section, "Key", hex_of(key));
    ini.set(section, "Ctrl", std::to_string(ctrl));
    ini.set(section, "Alt", std::to_string(alt));
    ini.set(section, "Shift", std::to_string(shift));
}

// ---- the manager ----

CZsShortcutManager& CZsShortcutManager::GetInstance() {
    if (!g_shortcut_manager) g_shortcut_manager = new CZsShortcutManager(zs_shortcut_table::formula, zs_shortcut_ini_path());
    return *g_shortcut_manager;
}

void CZsShortcutManager::DestroyInstance() {
    delete g_shortcut_manager;
    g_shortcut_manager = nullptr;
}

CZsShortcutManager::CZsShortcutManager(zs_shortcut_table table, std::filesystem::path ini)
    : table_(table), ini_(std::move(ini)) {
    // The defaults must exist first: loading only changes items already in the list, and sections
    // of other commands are not looked at.
    BuildDefaults();
    LoadAll();
}

CZsShortcutManager::~CZsShortcutManager() {
    std::string msg;
    SaveAll(msg);
}

void CZsShortcutManager::BuildDefaults() {
    // This destroys the items, so pointers got earlier from FindById or the conflict searches are
    // no longer valid.
    items_.clear();
    reserved_.clear();
    for (const zs_shortcut_row& r : zs_reserved_shortcuts())
        reserved_.push_back(std::make_unique<CZsShortcutItem>(0, "", r.key, r.shift, r.alt, r.ctrl, 0));
    for (const zs_shortcut_row& r : table_ == zs_shortcut_table::formula ? zs_formula_shortcuts() : zs_figure_shortcuts())
        items_.push_back(std::make_unique<CZsShortcutItem>(r.command, r.name, r.key, r.shift, r.alt, r.ctrl, r.category));
}

void CZsShortcutManager::LoadAll() {
    const profile_file ini(ini_);
    for (auto& item : items_)
        item->Load(ini);
    // A shortcut needs at least one modifier.
    for (auto& item : items_)
        if (!item->ctrl && !item->alt && !item->shift) item->ClearKey();
    // The clean-up starts only after every item is loaded. If the file gives 2200 Ctrl+B and moves
    // 2510 from Ctrl+B to Alt+B, both keep their keys, because no old default is compared.
    for (auto& item : items_)
        if (IsReserved(item->key, item->shift, item->alt, item->ctrl)) item->ClearKey();
    // Where the file gives one combination to several commands, the first
    // in table order keeps it.
    for (auto& item : items_)
        while (CZsShortcutItem* other = FindConflict(*item))
            other->ClearKey();
}

int CZsShortcutManager::SaveAll(std::string& msg) const {
    msg.clear();
    profile_file ini(ini_);
    // Unchanged bindings are written too, so at the next load the file's keys take precedence over
    // the built-in ones for every command.
    for (const auto& item : items_)
        item->Save(ini);
    return ini.save(msg);
}

int CZsShortcutManager::FindCommand(int key, int shift, int alt, int ctrl, int school_type) const {
    const int k = NormalizeKey(key);
    for (const auto& item : items_)
        if (item->Match(k, shift, alt, ctrl, school_type)) return item->commandId;
    return -1;
}

int CZsShortcutManager::FindFigureCommand(int key, int shift, int alt, int ctrl, int school_type) const {
    const int command = FindCommand(key, shift, alt, ctrl, school_type);
    // The test comes before the addition, or "not found" would turn into 1999. A found 2700
    // becomes 4700.
    return command < 0 ? -1 : command + 2000;
}

CZsShortcutItem* CZsShortcutManager::FindById(int command) {
    for (auto& item : items_)
        if (item->commandId == command) return item.get();
    return nullptr;
}

CZsShortcutItem* CZsShortcutManager::FindConflictFor(int command, int key, int shift, int alt, int ctrl) {
    const int k = NormalizeKey(key);
    // Cleared bindings never conflict. The loop in LoadAll relies on this: two cleared items would
    // otherwise match each other for ever.
    if (k == 0) return nullptr;
    // The command's own binding is passed over, so it may be given its present keys again.
    // Category is not compared: bindings for different school types still conflict.
    for (auto& item : items_)
        if (item->commandId != command && item->key == k && item->shift == shift && item->alt == alt &&
            item->ctrl == ctrl)
            return item.get();
    return nullptr;
}

CZsShortcutItem* CZsShortcutManager::FindConflict(const CZsShortcutItem& item) {
    return FindConflictFor(item.commandId, item.key, item.shift, item.alt, item.ctrl);
}

// Compares the key as given, without the NormalizeKey step that FindCommand has.
bool CZsShortcutManager::IsReserved(int key, int shift, int alt, int ctrl) const {
    for (const auto& r : reserved_)
        if (r->key == key && r->shift == shift && r->alt == alt && r->ctrl == ctrl) return true;
    return false;
}

std::filesystem::path zs_figure_shortcut_ini_path() {
    const std::filesystem::path base = zs_application_data_folder();
    std::error_code ec;
    // An error here is dropped and the path is returned all the same.
    std::filesystem::create_directories(base / "ケルダ" / "Korrin", ec);
    return base / "ケルダ" / "Korrin" / "ShortcutKeys.ini";
}

std::string zs_shortcut_text(int key, int shift, int alt, int ctrl) {
    if (key == 0) return {};
    std::string name;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) name = std::string(1, char(key));
    static constexpr std::pair<int, const char*> kPunctuation[] = {
        {0xBA, ":"}, {0xBB, ";"}, {0xBC, ","}, {0xBD, "-"}, {0xBE, "."}, {0xBF, "/"},
        {0xC0, "@"}, {0xDB, "["}, {0xDC, "\\"}, {0xDD, "]"}, {0xDE, "^"}, {0x0D, "Enter"},
    };
    for (auto [code, text] : kPunctuation)
        if (code == key) name = text;
    // A key in neither group shows its code, such as "0x70".
    if (name.empty()) name = hex_of(key);
    std::string out;
    if (ctrl) out += "Ctrl + ";
    if (alt) out += "Alt + ";
    if (shift) out += "Shift + ";
    return out + name;
}

// Any value but 1 and 2 gets the text for all school types.
const char* zs_category_text(int category) {
    switch (category) {
        case 1: return "高校・理科";
        case 2: return "中学";
        default: return "すべて";
    }
}
