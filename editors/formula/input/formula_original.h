// The teacher's own formula collection: up to 100 entries, each a template
// file holding a formula (.zqt) and a title, listed in FormulaOriginal.ini
// of the collection folder (one section "0", "1", ... per entry, keys
// "Path" and "Title" in code page 932).
//
// The collection manages only the templates it names itself: files
// "ori" + digits + ".zqt" directly in the collection folder. An entry whose
// stored path is anything else (an edited ini pointing elsewhere) is read
// and inserted, but its file is never deleted or renamed. Removing an entry
// renumbers the managed templates to their places (ori000.zqt for the
// first), deleting no file another entry holds and stopping at the first
// rename that fails; the list is saved either way.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class profile_file;

class CZsFormulaOriginalItem {
  public:
    CZsFormulaOriginalItem() = default;
    CZsFormulaOriginalItem(std::filesystem::path path, std::string title)
        : path_(std::move(path)), title_(std::move(title)) {}
    const std::filesystem::path& GetPath() const { return path_; }
    const std::string& GetTitle() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    void SetPath(std::filesystem::path path) { path_ = std::move(path); }
    // The section's values over the entry's own (259 bytes at most each).
    void Load(const profile_file& ini, const std::string& section);
    void Save(profile_file& ini, const std::string& section) const;

  private:
    std::filesystem::path path_;
    std::string title_;  // UTF-8
};

class CZsFormulaOriginalManager {
  public:
    // The module's collection in the settings folder, loaded on first use;
    // DestroyInstance saves it (the module's unload; tests).
    static CZsFormulaOriginalManager& GetInstance();
    static void DestroyInstance();

    // A collection in a folder (empty: no folder, nothing is renumbered).
    explicit CZsFormulaOriginalManager(std::filesystem::path folder);
    ~CZsFormulaOriginalManager();
    CZsFormulaOriginalManager(const CZsFormulaOriginalManager&) = delete;
    CZsFormulaOriginalManager& operator=(const CZsFormulaOriginalManager&) = delete;

    static constexpr int kCapacity = 100;
    int Capacity() const { return kCapacity; }
    int Count() const { return int(items_.size()); }
    CZsFormulaOriginalItem& At(int i) { return *items_[size_t(i)]; }

    // Sections 0 to 99 in order; sections without a path are skipped.
    void Load();
    // The whole list as sections 0, 1, ... (the file rewritten through a
    // temporary name). 0, or -1 with a message and nothing written.
    int Save(std::string& msg) const;
    // Appends an entry and saves.
    void Add(const std::filesystem::path& path, const std::string& title);
    // Removes the entry at the index (its managed template deleted), then
    // renumbers the managed templates and saves.
    void Remove(int index);
    // The template for the next entry: the first ori%03d.zqt of the folder
    // that no entry holds and no file uses; empty without a folder.
    std::filesystem::path MakeNewTemplatePath() const;
    void Clear() { items_.clear(); }

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path IniPath() const { return folder_ / "FormulaOriginal.ini"; }
    // Whether the collection names and renumbers this file itself.
    bool IsManaged(const std::filesystem::path& path) const;

  private:
    bool Holds(const std::filesystem::path& path, const CZsFormulaOriginalItem* except = nullptr) const;
    void Renumber();

    std::filesystem::path folder_;
    std::vector<std::unique_ptr<CZsFormulaOriginalItem>> items_;
};
