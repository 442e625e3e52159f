// The shortcut keys of the formula palettes' commands: a built-in table of
// bindings (command id, name, key, modifiers, the school types it applies
// to), overridden per user by "ShortcutKeys.ini" in the settings folder.
// The manager answers which command a pressed combination stands for under
// a school type, and whether a combination may be given to a command (not
// reserved, not held by another). Changes live in memory until the manager
// goes, which writes them.
//
// The figure editor links the same manager with its own table and file
// (the application-data folder's ケルダ/Korrin/ShortcutKeys.ini) and a query
// that answers the command plus 2000.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editors/formula/input/shortcut_table.h"

class CZsShortcutItem {
  public:
    CZsShortcutItem(int command, std::string name, int key, int shift, int alt, int ctrl, int category);

    // Key and flags equal and the category admits the school type.
    bool Match(int key, int shift, int alt, int ctrl, int school_type) const;
    void ClearKey();
    void ResetToDefault();
    const std::string& GetName() const { return name_; }

    // The item's section of an ini file read in (the name is never read) or
    // written into.
    void Load(const class profile_file& ini);
    void Save(class profile_file& ini) const;

    int commandId;
    int key, shift, alt, ctrl;
    int category;
    int defaultKey, defaultShift, defaultAlt, defaultCtrl;

  private:
    std::string name_;
};

enum class zs_shortcut_table { formula, figure };

class CZsShortcutManager {
  public:
    // The formula editor's manager (its table and settings folder file).
    static CZsShortcutManager& GetInstance();
    // Destroys the instance, which saves (the module's unload; tests).
    static void DestroyInstance();

    // A manager of a table over an ini file: the defaults, then the file.
    CZsShortcutManager(zs_shortcut_table table, std::filesystem::path ini);
    ~CZsShortcutManager();
    CZsShortcutManager(const CZsShortcutManager&) = delete;
    CZsShortcutManager& operator=(const CZsShortcutManager&) = delete;

    // Both lists rebuilt from the built-in table (the reset of all keys).
    void BuildDefaults();
    // The ini over the defaults, then the clean-up: no binding without a
    // modifier, none reserved, each combination kept by its first holder.
    void LoadAll();
    // Every binding into the ini; other sections stay. 0, or -1 with a
    // message.
    int SaveAll(std::string& msg) const;

    // The command of the first binding in table order that the normalised
    // key matches, or -1.
    int FindCommand(int key, int shift, int alt, int ctrl, int school_type) const;
    // The figure editor's query: the command plus 2000, or -1.
    int FindFigureCommand(int key, int shift, int alt, int ctrl, int school_type) const;
    CZsShortcutItem* FindById(int command);
    CZsShortcutItem* FindConflictFor(int command, int key, int shift, int alt, int ctrl);
    CZsShortcutItem* FindConflict(const CZsShortcutItem& item);
    bool IsReserved(int key, int shift, int alt, int ctrl) const;

    const std::vector<std::unique_ptr<CZsShortcutItem>>& Items() const { return items_; }
    const std::filesystem::path& IniPath() const { return ini_; }

  private:
    zs_shortcut_table table_;
    std::filesystem::path ini_;
    std::vector<std::unique_ptr<CZsShortcutItem>> items_;
    std::vector<std::unique_ptr<CZsShortcutItem>> reserved_;
};

// The pressed key as the table stores it: keypad digits become the digit
// keys, keypad minus, point and divide the main keys' codes, 0xE2 the yen key.
int NormalizeKey(int key);

// A binding's keys as the shortcut list writes them ("Ctrl + Alt + /"),
// with the names of a Japanese keyboard; empty without a key.
std::string zs_shortcut_text(int key, int shift, int alt, int ctrl);
// The school types a category admits, as the list names them.
const char* zs_category_text(int category);

// The figure editor's shortcut file: always the application-data folder
// (without "VNdb") followed by ケルダ/Korrin/ShortcutKeys.ini.
std::filesystem::path zs_figure_shortcut_ini_path();
