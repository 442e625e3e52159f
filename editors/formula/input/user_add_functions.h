// The teacher's page of frequently used functions ("よく使う機能"): up to 70
// copies of palette buttons, kept in UserAddFunction.ini of the settings
// folder (one section "0", "1", ... per entry; keys "ID", "Text", "Font",
// "Icon", "FunctionType", "Small" in code page 932). Entry i is the page's
// button 3400 + i and runs the source button's input code.
//
// The file can be edited by hand, and an entry's id is run as an input
// code: only the ids of the palettes' own buttons are loaded; a section
// naming any other id (a menu command, say) is skipped.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class profile_file;

// Whether an id is one of the palettes' button families (the characters,
// letters, constructs, units and mark-sheet characters).
bool zs_is_palette_button_id(int id);

class CZsUserAddFuncItem {
  public:
    CZsUserAddFuncItem() = default;
    CZsUserAddFuncItem(int id, std::string text, std::string font, int icon, int function_type, int small);
    int ID() const { return id_; }
    const std::string& GetText() const { return text_; }  // UTF-8
    // The face of the button's caption font at height 15 (UTF-8; empty:
    // the dialog's), at most 31 bytes in code page 932.
    const std::string& Font() const { return font_; }
    int Icon() const { return icon_; }
    // 1 a Latin capital (1900-1925), 2 a Greek capital (1700-1725), else 0.
    int FunctionType() const { return function_type_; }
    int Small() const { return small_; }
    void Load(const profile_file& ini, const std::string& section);
    void Save(profile_file& ini, const std::string& section) const;

  private:
    int id_ = 0;
    std::string text_;
    std::string font_;
    int icon_ = 0;
    int function_type_ = 0;
    int small_ = 0;
};

class CZsUserAddFuncManager {
  public:
    // The module's store in the settings folder, loaded on first use;
    // DestroyInstance saves it and drops it (the control's end; tests), so
    // that the next use reads the file again.
    static CZsUserAddFuncManager& GetInstance();
    static void DestroyInstance();

    explicit CZsUserAddFuncManager(std::filesystem::path ini);
    ~CZsUserAddFuncManager();
    CZsUserAddFuncManager(const CZsUserAddFuncManager&) = delete;
    CZsUserAddFuncManager& operator=(const CZsUserAddFuncManager&) = delete;

    static constexpr int kCapacity = 70;
    int Capacity() const { return kCapacity; }
    int Count() const { return int(items_.size()); }
    const CZsUserAddFuncItem& At(int i) const { return *items_[size_t(i)]; }

    void Clear() { items_.clear(); }
    // Sections 0 to 69; a section without a palette button's id is skipped.
    void Load();
    // Every entry as sections 0, 1, ... (the file rewritten through a
    // temporary name); 0, or -1 with nothing written.
    int Save(std::string& msg) const;
    // Removes the same entry first, then appends while there is room:
    // re-adding moves an entry to the end. Add and Remove write the file.
    void Add(int id, const std::string& text, const std::string& font, int icon, int function_type, int small);
    // The first entry of the id (and, for letter entries, the case).
    void Remove(int id, int small);
    const CZsUserAddFuncItem* Find(int id, int small) const;
    // The function type of a button id.
    static int FunctionTypeOf(int id);
    const std::filesystem::path& IniPath() const { return ini_; }

  private:
    int IndexOf(int id, int small) const;
    void SaveChange() const;
    std::filesystem::path ini_;
    std::vector<std::unique_ptr<CZsUserAddFuncItem>> items_;
};
