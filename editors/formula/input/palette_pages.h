// The formula input palettes' pages as data: every page's dialog template,
// its size in dialog units and its controls (buttons with an icon or a
// text caption, numeric size boxes with their up-down controls, check
// boxes, group boxes and static texts), generated at build time from
// resources/editors/palette_pages.txt. The pages build their windows from
// this table alone. The figure editor's reduced copies of some pages are
// rows of the same table under program 1.
//
// Also the numeric size boxes' rules: which box takes which values, and
// the check that corrects a typed size before it is sent to the editor.
#pragma once

#include <span>
#include <string>
#include <string_view>

enum zv_palette_control_kind {
    kZvPaletteIconButton = 0,
    kZvPaletteTextButton = 1,
    kZvPaletteSizeBox = 2,
    kZvPaletteUpDown = 3,
    kZvPaletteCheckBox = 4,
    kZvPaletteGroupBox = 5,
    kZvPaletteStatic = 6,
};

struct zv_palette_control {
    int kind;  // zv_palette_control_kind
    int id;    // 0 for group boxes and statics
    int x, y, width, height;  // dialog units
    const char* text;         // caption, UTF-8; "" for none
    int hidden;               // created hidden
};

struct zv_palette_page {
    int program;  // 0 the formula control, 1 the figure editor
    const char* name;
    int template_id;
    int width, height;  // dialog units
    const char* font;   // the face of the page's text captions ("" the dialog's)
    int first, count;   // its controls in zv_palette_controls
};

extern const zv_palette_control zv_palette_controls[];
extern const zv_palette_page zv_palette_pages[];
extern const int zv_palette_page_count;

// The page of a class in a program; null when there is none.
const zv_palette_page* zv_find_palette_page(std::string_view name, int program = 0);
std::span<const zv_palette_control> zv_palette_page_controls(const zv_palette_page& page);

// Dialog units of the pages' 9-point face, in pixels at 96 dpi (the face's
// average character width 6 and height 12: 4 horizontal and 8 vertical
// units a character).
int zv_dialog_x(int units);
int zv_dialog_y(int units);

// A numeric size box: its up-down control, the up-down range, the text it
// starts with, its minimum and the text that replaces a value over the
// maximum.
struct zv_size_box {
    int id;
    int up_down;
    int low, high;
    const char* initial;
    int minimum;
    const char* over_maximum;
};
// The box of an id; null for an id that is no size box.
const zv_size_box* zv_find_size_box(int id);

// The correction of a typed size: a one-character value below the
// minimum becomes "4"; a longer one over the maximum becomes the box's
// over-maximum text; everything else (an empty box, "00") stands. True
// with the replacement when the text is to change.
bool zv_size_box_replacement(const zv_size_box& box, std::string_view text, std::string& replacement);

// The re-entry guarded check of one box, as its page runs it when the
// text changes, its up-down control moves or a construct is built: with
// the mark set, the mark is cleared and nothing else happens (the change
// the check itself made); otherwise a replacement sets the mark and the
// text, and the text as it now stands is returned for sending. False when
// nothing is to be sent.
bool zv_check_size_box(const zv_size_box& box, std::string& text, int& reentry_mark);
