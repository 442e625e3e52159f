/*
 * Keeps an ordered list of titled template files and mirrors it in an ini file, one numbered
 * section per entry. The list is loaded when the manager is constructed and written back after an
 * addition, after a removal and on destruction. Files that follow the manager's own naming scheme
 * in its folder are renamed after a removal so that their numbers match the list positions;
 * entries that point elsewhere keep their paths. With an empty folder path the list lives in
 * memory only.
 */
#include "editors/formula/input/formula_original.h"

#include <cstdio>

#include "editors/formula/input/settings_folder.h"
#include "platform/profile/profile.h"
#include "platform/text/encoding.h"

namespace {

namespace fs = std::filesystem;

CZsFormulaOriginalManager* g_instance = nullptr;

// The value buffers of the ini reads hold 259 bytes and a terminator.
constexpr size_t kFormulaOriginalValueBuffer = 260;

std::string template_name(int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "ori%03d.zqt", i);
    return buf;
}

// The status of a link itself is asked, so a link whose target is gone still counts as occupying
// the name.
bool file_there(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

}  // namespace

// The item's present values serve as fallbacks, so an absent key leaves its field as it was.
void CZsFormulaOriginalItem::Load(const profile_file& ini, const std::string& section) {
    const std::string path =
        ini.get_string(section, "Path", utf8_to_sjis(path_.string()).value_or(""), kFormulaOriginalValueBuffer);
    const std::string title = ini.get_string(section, "Title", utf8_to_sjis(title_).value_or(""), kFormulaOriginalValueBuffer);
    path_ = fs::path(sjis_to_utf8(path));
    title_ = sjis_to_utf8(title);
}

void CZsFormulaOriginalItem::Save(profile_file& ini, const std::string& section) const {
    ini.set(section, "Path", utf8_to_sjis(path_.string()).value_or(""));
    ini.set(section, "Title", utf8_to_sjis(title_).value_or(""));
}

CZsFormulaOriginalManager& CZsFormulaOriginalManager::GetInstance() {
    if (!g_instance) g_instance = new CZsFormulaOriginalManager(zs_formula_original_folder());
    return *g_instance;
}

// Deleting the manager saves the list through its destructor; a later GetInstance builds a new one
// that loads from disk again.
void CZsFormulaOriginalManager::DestroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

CZsFormulaOriginalManager::CZsFormulaOriginalManager(fs::path folder) : folder_(std::move(folder)) {
    Load();
}

CZsFormulaOriginalManager::~CZsFormulaOriginalManager() {
    std::string msg;
    Save(msg);
}

void CZsFormulaOriginalManager::Load() {
    items_.clear();
    if (folder_.empty()) return;
    const profile_file ini(IniPath());
    for (int d = 0; d < kCapacity; ++d) {
        auto item = std::make_unique<CZsFormulaOriginalItem>();
        item->Load(ini, std::to_string(d));
        // A section without a path is skipped and does not end the walk: with only sections 0 and
        // 2 filled, the items land at positions 0 and 1.
        if (!item->GetPath().empty()) items_.push_back(std::move(item));
    }
}

int CZsFormulaOriginalManager::Save(std::string& msg) const {
    msg.clear();
    if (folder_.empty()) return -1;
    // A whole rewrite: the sections are the list, nothing else.
    profile_file ini(IniPath());
    // Without clearing, going from three entries to two would leave section "2" behind, and the
    // next load would bring it back.
    ini.clear();
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i]->Save(ini, std::to_string(i));
    return ini.save(msg);
}

void CZsFormulaOriginalManager::Add(const fs::path& path, const std::string& title) {
    items_.push_back(std::make_unique<CZsFormulaOriginalItem>(path, title));
    std::string msg;
    Save(msg);
}

bool CZsFormulaOriginalManager::IsManaged(const fs::path& path) const {
    if (folder_.empty() || path.parent_path() != folder_) return false;
    const std::string name = path.filename().string();
    // Ten characters is the shortest match, as in "ori000.zqt"; testing the length first keeps the
    // subtraction below from wrapping. Longer numbers pass too, since the name format yields four
    // digits from 1000 on.
    if (name.size() < 3 + 3 + 4 || name.compare(0, 3, "ori") != 0 || name.compare(name.size() - 4, 4, ".zqt") != 0)
        return false;
    for (size_t i = 3; i < name.size() - 4; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

bool CZsFormulaOriginalManager::Holds(const fs::path& path, const CZsFormulaOriginalItem* except) const {
    for (const auto& item : items_)
        if (item.get() != except && item->GetPath() == path) return true;
    return false;
}

void CZsFormulaOriginalManager::Remove(int index) {
    if (index >= 0 && index < Count()) {
        // The path is copied because erasing destroys the item that owns it. The erase comes
        // before the Holds test, so the removed entry does not count as a holder.
        const fs::path path = items_[size_t(index)]->GetPath();
        items_.erase(items_.begin() + index);
        // Only the collection's own template goes, and only when no other
        // entry names the same file.
        std::error_code ec;
        if (IsManaged(path) && !Holds(path)) fs::remove(path, ec);
    }
    Renumber();
    std::string msg;
    Save(msg);
}

// Walks upward so that each move frees the name the next one needs. After removing the first of
// ori000, ori001 and ori002, ori001 becomes ori000, then ori002 becomes ori001.
void CZsFormulaOriginalManager::Renumber() {
    if (folder_.empty()) return;
    for (size_t i = 0; i < items_.size(); ++i) {
        CZsFormulaOriginalItem& item = *items_[i];
        const fs::path expected = folder_ / template_name(int(i));
        if (item.GetPath() == expected || !IsManaged(item.GetPath())) continue;
        std::error_code ec;
        // A file at the place that another entry holds is not touched: the
        // walk stops there.
        if (Holds(expected, &item)) return;
        if (file_there(expected)) fs::remove(expected, ec);
        fs::rename(item.GetPath(), expected, ec);
        if (ec) return;
        // The entry takes the new path only once the rename has succeeded, so a failed move leaves
        // it naming its old file.
        item.SetPath(expected);
    }
}

// Returns the lowest-numbered name that neither an entry nor a file on disk uses: with 0 and 2
// taken, it is ori001.zqt. Nothing is created or reserved, so a second call gives the same path
// until the file exists or an entry holds it.
fs::path CZsFormulaOriginalManager::MakeNewTemplatePath() const {
    if (folder_.empty()) return {};
    for (int i = 0;; ++i) {
        const fs::path p = folder_ / template_name(i);
        if (!Holds(p) && !file_there(p)) return p;
    }
}
