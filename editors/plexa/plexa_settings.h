// What the figure editor reads and keeps between runs: the application mode
// of "science.int" beside the program, and its settings file "Plexa.ini" in
// the user's settings folder (sections "Settings" and "Window", and the bar
// layout). Every value read is checked: a damaged or hand-made file gives
// the defaults.
#pragma once

#include <filesystem>
#include <string>

#include "platform/gdi/gdi_types.h"

// The application modes.
enum : int {
    kPlexaModeMathematics = 1,
    kPlexaModeScience = 2,
};

struct plexa_app_mode {
    int mode = kPlexaModeMathematics;
    bool named = false;  // science.int named a mode: the clip-art command stays
};

// [AppMode] "Mode" of the file: empty (or no file) gives mathematics, not
// named; "KorrinMode" (exactly) mathematics, any other value science, both
// named.
plexa_app_mode ReadApplicationMode(const std::filesystem::path& science_int);

// "Plexa.ini" in the user's settings folder; empty when there is none.
std::filesystem::path PlexaProfilePath();

// "Settings"/"SchoolType": 2 or 3, anything else (and a missing key) 3.
int ReadProfileSchoolType(const std::filesystem::path& ini);
// Writes it; 0, or -1 with a message (the file stays as it was).
int WriteProfileSchoolType(const std::filesystem::path& ini, int school, std::string& msg);

// The default window rectangle: 1024 x 768 scaled, at the origin.
gdi_rect DefaultWindowRect(float scale);
// "Window"/"Left", "Top", "Right", "Bottom". The default rectangle when the
// corner lies outside the virtual screen or the stored size is empty or
// larger than 16 times the screen.
gdi_rect ReadWindowRect(const std::filesystem::path& ini, float scale, const gdi_rect& virtual_screen);
int WriteWindowRect(const std::filesystem::path& ini, const gdi_rect& r, std::string& msg);

// "Window"/"KorrinBars": the bar layout as hexadecimal bytes. Empty for a
// missing or damaged value.
std::string ReadBarLayout(const std::filesystem::path& ini);
int WriteBarLayout(const std::filesystem::path& ini, const std::string& bytes, std::string& msg);

// The value times the screen scale, rounded.
int ScaleForDpi(int value, float scale);

// The drawing view's background grid in the profile's "Grid" section:
// "IsShow" (shown when 1), "GridLineType" (0 lines, 1 dots), "GridSize"
// (millimetres, 10 when missing).
class ZpBackGroundGrid;
void ReadGridSettings(const std::filesystem::path& ini, ZpBackGroundGrid& grid);
int WriteGridSettings(const std::filesystem::path& ini, const ZpBackGroundGrid& grid, std::string& msg);
