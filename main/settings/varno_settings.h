// The main program's settings record `VarnoSettings` and its file
// "varno.ini" in the "Data" folder of the data root: sections of key lines,
// CR LF line ends, stored in the scrambled text form
// (main/document/records/scrambler.h). The record is the live state while the
// program runs; every change that must survive is followed by
// write_varno_settings, which rewrites the whole file (to a temporary name,
// renamed over the old file).
//
// Texts are UTF-8. Each text keeps the capacity of its field in the file
// format (a field of n bytes holds n - 1 bytes of text): the writer cuts a
// longer text at the last whole character that fits, so no field is ever
// overrun.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// One entry of the recent-files list ("HistoryFileNameN", "HistoryFilePathN").
struct recent_file_entry {
    std::string name;  // the file name shown in the menu; empty: no file
    std::string path;  // the full path of the worksheet package
};

constexpr int kRecentFileCount = 10;
constexpr int kShortcutKeyCount = 47;
// Field capacities (bytes with the terminator).
constexpr std::size_t kRecentFieldSize = 1024;
constexpr std::size_t kVersionFieldSize = 128;
constexpr std::size_t kBookSelectSize = 2048;
constexpr std::size_t kSqlPathSize = 260;
// The print set name holds 127 UTF-16 units.
constexpr std::size_t kSetNameUnits = 127;

struct VarnoSettings {
    std::array<recent_file_entry, kRecentFileCount> history;  // most recent first
    // [Option]
    int32_t ShortCutDisplayFlg = 0;
    int32_t OptionDisplayFlg = 0;  // 1: start on the book selection screen
    int32_t ViewSwitchModeFlg = 0;
    int32_t EditStringDisplayFlg = 0;  // EDIT_MARK_ bits
    int32_t AutomaticSaveFlg = 0;
    int32_t AutomaticSaveInterval = 0;  // minutes
    // [PrintSet]
    std::string SetName;  // the print set name ("中学", "高校", "大学入試" or a teacher's style)
    int32_t SetMode = 0;  // school type: 1 junior high, 2 high school
    // [ScreenState]
    int32_t BookCategory = 0;
    std::string BookSelect;
    int32_t ProblemSearch = 0;
    // [ScreenProperty]
    int32_t ScreenSizeHeight = 0, ScreenSizeWidth = 0, ScreenPositionX = 0, ScreenPositionY = 0;
    int32_t ScreenMaxFlg = 0;
    // [ViewState]
    int32_t RulerViewFlg = 0, AnswerViewFlg = 0, KotaeViewFlg = 0, BlockViewFlg = 0;
    int32_t ViewScale = 0;  // percent
    int32_t ToolFontViewFlg = 0, ToolLayoutViewFlg = 0, ToolMathViewFlg = 0;
    int32_t CurrentView = 0;  // display state: 1 problem view, 2 print view, 3 answer sheet
    int32_t ToolTableViewFlg = 0, ToolAnswerViewFlg = 0, ToolAnswercolumn = 0, ToolStandardViewFlg = 0,
            ToolInsertViewFlg = 0;
    // [VarnoVersion]
    std::string VarnoVersion, Copyright;
    // [ShortCutKey], carried from file to file.
    std::array<std::string, kShortcutKeyCount> shortcuts;
    // [Sql]
    std::string SqlPath;
    // [ChangeImgSize]
    int32_t FixAspect = 0;
    // [MydbQuest]
    std::string QuestID, QuestTitle, QuestTitleSearch, LevelCode, QuestExplanation, QuestExplanationSearch,
        RegistrationName, RegistrationNameSearch, RegistrationDate, RegistrationVer;
    int32_t KindCode = 0, SubjectCode = 0;
    std::array<std::string, 5> MydbKeyID;
    int32_t Categoryc = 0, CategoryId = 0, CategoryMydb = 0, SearchStrCheckFlg = 0, SearchStrCondition = 0,
            LevelCheckFlg = 0, RegistDateCheckFlg = 0, Sort = 0, Dansu = 0, MydbLineWidth = 0, MydbGuide = 0;
};

// The settings file of a data root: "Data/varno.ini".
std::filesystem::path varno_settings_path(const std::filesystem::path& data_root);

// The plain settings text in the file's layout (sections and keys in write
// order, CR LF line ends), before scrambling.
std::string format_varno_settings(const VarnoSettings& settings);

// Writes the whole file. 0, or -1 when it cannot be written (the old file
// then stays as it was).
int write_varno_settings(const VarnoSettings& settings, const std::filesystem::path& data_root);

// Takes the keys of a plain settings text into the record; keys that are
// absent keep their fields. Returns the number of key lines taken.
int parse_varno_settings(VarnoSettings& settings, const std::string& text);
// Calls take with each line of the settings text, its CR dropped; stops
// early when take returns false.
void for_each_settings_line(const std::string& text, const std::function<bool(const std::string&)>& take);

// Reads the file into the record. Returns the number of key lines taken, or
// -1 (record unchanged) when the file is missing or cannot be unscrambled.
int read_varno_settings(VarnoSettings& settings, const std::filesystem::path& data_root);

// A number of the file: written "%d", read as a leading decimal integer
// (blanks and a sign allowed, 0 without digits, held to the 32-bit range).
// Flags are written and read as the style files' flags (flag_value_str,
// flag_value_parse): "1" or "0", and 1 only from "1".
int32_t number_from_text(const std::string& text);

