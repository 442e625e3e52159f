// The format toolbar's boxes without their windows: the entries each box
// lists, the select operations that set a box to a value (false when the
// box does not know it), and what choosing an entry asks of the editing
// tool or of the commands. The colour menu's sixteen colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

// Control ids of the four boxes.
constexpr int kSizeBoxId = 3009;
constexpr int kZoomBoxId = 3013;
constexpr int kFaceBoxId = 3015;
constexpr int kSchoolTypeBoxId = 2602;

// The entries of each box, in the order they are added.
const std::vector<std::string>& zf_size_entries();
const std::vector<std::string>& zf_zoom_entries();
const std::vector<std::string>& zf_face_entries();
const std::vector<std::string>& zf_school_type_entries();

// A box: its entries and the selected one (-1: none).
struct zf_box {
    std::vector<std::string> entries;
    int selected = -1;
};

// Selects the entry "%d.%d" of the tenths; false and nothing changed when
// the box lacks it.
bool zf_select_font_size(zf_box& box, int tenths);
// Selects "%d%" of the percent, appended at the end when absent.
bool zf_select_zoom(zf_box& box, int percent);
// Face 1 entry 0, face 2 entry 1; others false.
bool zf_select_font_type(zf_box& box, int type);
// School types 2, 3 and 4 entries 0, 1 and 2; others false.
bool zf_select_school_type(zf_box& box, int type);

// The text a choice reads: the selected entry, else the box's own text.
std::string zf_box_text(const zf_box& box, const std::string& window_text = "");
// The size chosen in tenths: trunc(value × 10) of the text ("10.5" 105).
int zf_size_of(const std::string& text);
// The percent of a zoom text ("200%" 200; 0 without leading digits).
int zf_zoom_of(const std::string& text);
// The zoom command of a listed percentage, 0 for any other.
uint32_t zf_zoom_command(int percent);
// The face command of a face entry: 1407 for entry 0, 1408 for others.
uint32_t zf_face_command(int entry);

// The colour menu: commands 32985 (black) to 33000 (white), then 33001
// "その他" that opens the colour dialog.
constexpr uint32_t kFirstColourCommand = 32985;
constexpr uint32_t kLastColourCommand = 33000;
constexpr uint32_t kOtherColourCommand = 33001;
struct zf_colour_entry {
    uint32_t id;
    const char* text;
    gdi_color colour;
};
const std::vector<zf_colour_entry>& zf_colour_menu();
// The colour of a colour command (black for an id outside the sixteen).
gdi_color zf_colour_of(uint32_t id);
