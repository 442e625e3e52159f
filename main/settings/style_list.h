// The named print styles of the print-settings pane and of the view's style
// selector: the built-in styles of the program's style folder (the school
// levels 中学, 高校, 大学入試, shown as "[中学]" …) followed by the teacher's
// saved styles in name order, at most 100; which entry a name selects; the
// rules of the save-style name; loading, saving and deleting style files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "main/document/files/option_lists.h"
#include "main/document/records/print_style.h"
#include "main/settings/settings_messages.h"

constexpr int kStyleListCapacity = 100;
// The longest style name the save dialog takes (UTF-16 units).
constexpr int kStyleNameLimit = 24;

struct style_list {
    std::vector<style_list_entry> entries;
    int current = -1;  // the entry last loaded or selected when filled
};

// "[%s]" for a built-in entry, the plain name for a saved one.
std::u16string style_label(const style_list_entry& entry);
// True for the three built-in school-level names.
bool is_builtin_style_name(const std::u16string& name);

// `SettingTab::FillStyleList`: the entries of both folders; the entry whose
// name equals select (the last of several) becomes the current one.
void FillStyleList(style_list& list, const std::filesystem::path& program_folder,
                   const std::filesystem::path& user_folder, const std::u16string& select);
// The selector's rule (`CNaviSpace::FillStyleSelector`): the entry equal to
// the name, else by school level "高校" 1, "中学" 0, "大学入試" 2; -1.
int SelectStyleByName(const style_list& list, const std::u16string& name);
// The selection put back when the teacher declines loading a style: the
// entry whose label equals the reference name (SetName when that is empty),
// searched from entry 1 on and wrapping to 0, when found at a position
// above 0; else 0, 1, 2 for "中学", "高校", "大学入試" (with fallback set:
// the print-settings-changed flag is to be set); -1 leaves the selection.
int ReselectAfterDecline(const style_list& list, const std::u16string& reference_name,
                         const std::u16string& set_name, bool& fallback);

// The folder of an entry: the program's style folder for a built-in one.
std::filesystem::path style_folder_of(const style_list_entry& entry, const std::filesystem::path& program_folder,
                                      const std::filesystem::path& user_folder);

// `CSaveSettingDlg` OK: 0 for a name the dialog accepts, else the message
// that refuses it (M0044 empty, M0265 a character a file name cannot hold,
// M0156 a built-in name).
int CheckStyleName(const std::u16string& name);
// Whether the save dialog's edit takes the typed character.
bool style_name_char_allowed(char16_t c);

// Saving the edited style as "<name>.vnsty" in the user folder, asking
// before an existing file is replaced: 1 written, 0 declined, -1 when it
// could not be written (reported with M0075; the old file stays).
int SaveStyleFile(const varno_style& style, const std::filesystem::path& user_folder, const std::u16string& name,
                  const settings_ui& ui);
