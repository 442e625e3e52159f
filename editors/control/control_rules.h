// The formula control's rules that need no window: the picture and
// placement paths of a part, where a key the host forwards goes, the keys
// that put the caret at the start or end, and the command line record of
// the control's module.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The hand-back files of a part: the part's final ".zqe" (exact case)
// becomes ".emf" and ".txt"; folders named like parts are left alone. A
// path not ending in ".zqe" gives ok false and no paths.
struct zentrel_part_paths {
    bool ok = false;
    std::filesystem::path zqe, emf, txt;
};
zentrel_part_paths zentrel_sibling_paths(const std::string& zqe);

// Modifier bits as the boundary carries them.
constexpr int kZentrelShift = 1, kZentrelCtrl = 2, kZentrelAlt = 4;

// Where a forwarded key goes: nowhere, the end of the edit (FocusLost with
// saving, direction 9), a frame command, or the shortcut table (and, when
// the table has nothing, the view as a typed key).
enum class zentrel_key_route { nothing, focus_lost, frame_command, table };
struct zentrel_key_action {
    zentrel_key_route route = zentrel_key_route::table;
    uint32_t command = 0;
};
zentrel_key_action zentrel_route_key(int virtual_key, int modifiers);

// The keys SetCaretPos sends: Home 0x24 or End 0x23, the second with Shift
// held; Ctrl is held for all of them. Nothing for a position outside 0..3.
struct zentrel_caret_key {
    int virtual_key;
    bool shift;
};
std::vector<zentrel_caret_key> zentrel_caret_keys(int position);

// The command line record of the control's module.
struct ExCommandLineInfo {
    int mode = 0;  // 0 none, 1 "Collabo", 2 "Convert"
    int editSizeGiven = 0;
    float editSize = 0;  // points
    int fileExists = 0;
    int fileMissing = 0;
    std::string file_name;
    std::string shell_command;  // "open" or "new" after the last argument

    // One argument; a flag was written with "/" or "-" (given without it).
    // A refused edit size leaves its message in error (the caller shows it
    // in a box titled "ERROR"); the argument is consumed either way.
    void ParseParam(const std::string& text, bool is_flag, bool is_last, std::string& error);
};

// A whole command line (the program's name first, not examined) through
// ParseParam: "/" or "-" makes a flag; the refusals, in order, in errors.
ExCommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments, std::vector<std::string>& errors);

// The control's own property-bar buttons for the host's command line: a
// host started to work with the editor ("Collabo") offers the way back
// (57665 "VARNOに戻る"), one started to convert offers the paste (32998
// "VARNOに貼り付け"); any other host shows neither.
struct zentrel_bar_buttons {
    bool paste = false, back = false;
};
zentrel_bar_buttons ControlBarButtons(const ExCommandLineInfo& info);
