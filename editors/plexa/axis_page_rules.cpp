/*
 * Translates between what the axis page shows (list positions and typed text) and the numbers of
 * an axis record. axis_read_controls turns positions into steps through the small step functions,
 * and axis_load_controls finds the positions again by comparing with the same constants. The item
 * lists, the step functions and the positions written while loading must therefore keep one common
 * order. Field corrections and up-down steps work on one text at a time and keep no state between
 * calls.
 */
#include "editors/plexa/axis_page_rules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kPi = kZmAxisPi;
// Positions 0 to 7 of all four step lists; the order matches the item texts, and kPlainCount must
// equal the number of entries.
constexpr double kPlainSteps[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 20};
constexpr int kPlainCount = 8;
// The axis must end before 200 mm.
constexpr double kAxisLimit = 20000;

std::string format(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

double grid_x_step(int i) {
    if (i >= 0 && i < kPlainCount) return kPlainSteps[i];
    if (i == 8) return kPi;
    if (i == 9) return kPi / 2;
    if (i == 10) return kPi * 2;
    return 0.1;
}

double grid_y_step(int i) {
    return i >= 0 && i < kPlainCount ? kPlainSteps[i] : 0.1;
}

// The tick x step of a list position and its degrees flag (-1: as it is).
std::pair<double, int> tick_x_step(int i) {
    if (i >= 0 && i < kPlainCount) return {kPlainSteps[i], -1};
    // Positions 8 to 10 and 11 to 13 hold the same three steps and differ in the degrees flag, but
    // not in the same order: 9 and 11 are both π/2, 8 and 12 both π.
    switch (i) {
        case 8: return {kPi, 0};
        case 9: return {kPi / 2, 0};
        case 10: return {kPi * 2, 0};
        case 11: return {kPi / 2, 1};
        case 12: return {kPi, 1};
        case 13: return {kPi * 2, 1};
        default: return {0.1, -1};
    }
}

// The second value is the imaginary flag: positions 8 and 9 ("i", "2i") are steps 1 and 2 with the
// flag set.
std::pair<double, int> tick_y_step(int i) {
    if (i >= 0 && i < kPlainCount) return {kPlainSteps[i], 0};
    if (i == 8) return {1, 1};
    if (i == 9) return {2, 1};
    return {0.1, 0};
}

// Compares exactly, which works for steps that came from this table; a computed 0.1 + 0.2 or a
// step of 3 gives -1.
int plain_index(double step) {
    for (int i = 0; i < kPlainCount; ++i)
        if (step == kPlainSteps[i]) return i;
    return -1;
}

bool is_min(axis_field f) {
    return f == axis_field::x_min || f == axis_field::y_min;
}

bool is_unit(axis_field f) {
    return f == axis_field::x_unit || f == axis_field::y_unit;
}

}  // namespace

// Text without a number, such as "" or "-", gives 0, so the corrections below also look at the
// text itself where that matters.
double axis_atof(const std::string& text) {
    return std::atof(text.c_str());
}

std::string axis_format_g(double v) {
    return format("%g", v);
}

std::string axis_format_f(double v) {
    return format("%f", v);
}

std::string axis_format_1(double v) {
    return format("%.1f", v);
}

const std::vector<const char*>& axis_grid_x_items() {
    static const std::vector<const char*> v = {"0.1", "0.2", "0.5", "1", "2", "5", "10", "20", "π", "π/2", "2π"};
    return v;
}

const std::vector<const char*>& axis_grid_y_items() {
    static const std::vector<const char*> v = {"0.1", "0.2", "0.5", "1", "2", "5", "10", "20"};
    return v;
}

const std::vector<const char*>& axis_tick_x_items() {
    static const std::vector<const char*> v = {"0.1", "0.2", "0.5", "1",   "2",   "5",    "10",
                                               "20",  "π",   "π/2", "2π", "90°", "180°", "360°"};
    return v;
}

const std::vector<const char*>& axis_tick_y_items() {
    static const std::vector<const char*> v = {"0.1", "0.2", "0.5", "1", "2", "5", "10", "20", "i", "2i"};
    return v;
}

ZmAxisRange axis_read_controls(const axis_page_controls& c, bool units_as_typed) {
    ZmAxisRange r;
    r.showNumbers = c.show_numbers;
    r.showTicks = c.show_ticks;
    r.showArrows = c.arrows;
    r.showLetters = c.letters;
    r.axisColour = c.axis_colour;
    r.tickColour = c.tick_colour;
    r.gridColour = c.grid_colour;
    r.frameColour = c.frame_colour;
    r.axisColourChoice = c.axis_colour_index;
    r.tickColourChoice = c.tick_colour_index < 0 ? 0 : c.tick_colour_index;
    r.gridColourChoice = c.grid_colour_index;
    r.frameColourChoice = c.frame_colour_index;
    r.gridChoice = c.grid_shown < 0 ? 0 : c.grid_shown;
    r.frameChoice = c.frame_shown < 0 ? 0 : c.frame_shown;
    r.xFrom = axis_atof(c.x_min);
    r.xTo = axis_atof(c.x_max);
    r.yFrom = axis_atof(c.y_min);
    r.yTo = axis_atof(c.y_max);
    r.xScale = axis_atof(c.x_unit);
    r.yScale = axis_atof(c.y_unit);
    // Catches empty and unreadable unit fields too, since they also read as 0.
    if (!units_as_typed) {
        if (r.xScale == 0) r.xScale = 0.1;
        if (r.yScale == 0) r.yScale = 0.1;
    }
    r.xGridStep = grid_x_step(c.grid_x);
    r.yGridStep = grid_y_step(c.grid_y);
    auto [tx, degrees] = tick_x_step(c.tick_x);
    r.xTickStep = tx;
    // A plain step says nothing about degrees, so the flag keeps the value a fresh record has.
    if (degrees >= 0) r.xInDegrees = degrees;
    auto [ty, imaginary] = tick_y_step(c.tick_y);
    r.yTickStep = ty;
    r.yImaginary = imaginary;
    r.xCaption = c.x_caption;
    r.yCaption = c.y_caption;
    return r;
}

void axis_load_controls(const ZmAxisRange& r, axis_page_controls& c) {
    c.show_numbers = r.showNumbers;
    c.show_ticks = r.showTicks;
    c.arrows = r.showArrows;
    c.letters = r.showLetters;
    c.axis_colour = r.axisColour;
    c.grid_colour = r.gridColour;
    c.frame_colour = r.frameColour;
    c.tick_colour_index = r.tickColourChoice;
    c.grid_shown = r.gridChoice;
    c.frame_shown = r.frameChoice;
    if (int i = plain_index(r.xGridStep); i >= 0) c.grid_x = i;
    else if (r.xGridStep == kPi) c.grid_x = 8;
    else if (r.xGridStep == kPi / 2) c.grid_x = 9;
    else if (r.xGridStep == kPi * 2) c.grid_x = 10;
    if (int i = plain_index(r.yGridStep); i >= 0) c.grid_y = i;
    if (int i = plain_index(r.xTickStep); i >= 0) c.tick_x = i;
    else if (r.xTickStep == kPi) c.tick_x = r.xInDegrees ? 12 : 8;
    else if (r.xTickStep == kPi / 2) c.tick_x = r.xInDegrees ? 11 : 9;
    else if (r.xTickStep == kPi * 2) c.tick_x = r.xInDegrees ? 13 : 10;
    // The imaginary entries are tried first because 1 and 2 are plain steps as well; otherwise
    // "2i" would show as "2" at position 4.
    if (r.yImaginary && (r.yTickStep == 1 || r.yTickStep == 2)) c.tick_y = r.yTickStep == 1 ? 8 : 9;
    else if (int i = plain_index(r.yTickStep); i >= 0) c.tick_y = i;
    // "%g" keeps six significant digits, so 12.34567 is shown, and later read back, as 12.3457.
    c.x_min = axis_format_g(r.xFrom);
    c.x_max = axis_format_g(r.xTo);
    c.y_min = axis_format_g(r.yFrom);
    c.y_max = axis_format_g(r.yTo);
    c.x_unit = axis_format_g(r.xScale);
    c.y_unit = axis_format_g(r.yScale);
    c.x_caption = r.xCaption;
    c.y_caption = r.yCaption;
}

std::optional<std::string> axis_correct_field(axis_field f, const std::string& text, double other, double range,
                                              int32_t edge) {
    const double v = axis_atof(text);
    if (is_min(f)) {
        // A lone minus sign is the start of a negative number and stays.
        if (f == axis_field::y_min && text == "-") return std::nullopt;
        // The minimum stays at least 1 below the maximum: "1" against 0.5 becomes "-0.5". Only
        // then is it held between -100 and 0.
        if (v > other - 1) return axis_format_g(other - 1);
        if (v > 0) return std::string("0");
        if (v < -100) return std::string("-100");
        return std::nullopt;
    }
    if (!is_unit(f)) {
        if (v > 100) return std::string("100");
        // Comes before the test for negatives, so "-7" against a minimum of -5 becomes "-4", while
        // "-3" passes here and becomes "0".
        if (v < other + 1) return axis_format_g(other + 1);
        if (v < 0) return std::string("0");
        return std::nullopt;
    }
    // Avoids dividing by zero when the axis has no extent.
    if (range <= 0) return std::nullopt;
    // The longest unit that still fits, with positions in hundredths of a millimetre: for a range
    // of 10, an edge of 0 gives 20 and an edge of 12000 gives 8.
    const double maximum = (kAxisLimit - edge) / range / 100;
    std::optional<std::string> out;
    // Short texts may be unfinished, so "0" and "0." stay to let "0.5" be typed, and only values
    // out of bounds are replaced.
    if (text.size() == 1) {
        if (v <= 0 && text != "0") out = "0.1";
        else if (v >= maximum) out = axis_format_f(maximum);
    } else if (text.size() == 2) {
        if (v <= 0 && text != "0.") out = "0.1";
        else if (v > maximum) out = axis_format_f(maximum);
    } else if (!text.empty()) {
        // From three characters on the text is brought to one decimal: "0.55" becomes "0.6" and
        // "12." becomes "12.0". "25.5" over a range of 10 reaches 25500, past the limit, and
        // becomes "20.0".
        if (v == 0) out = "0.1";
        else out = axis_format_1(edge + range * v * 100 >= kAxisLimit ? maximum : v);
    }
    // Text already in its corrected form, such as "0.5", counts as needing no correction.
    if (out && *out == text) return std::nullopt;
    return out;
}

// Each step is a tenth, and a delta of 0 counts as down. A minimum stops at 0 going up, a maximum
// at 0 going down and a unit length at 0.1; the partner field and the upper limits are not looked
// at here.
std::string axis_step_field(axis_field f, const std::string& text, int delta) {
    double v = axis_atof(text) + (delta > 0 ? 0.1 : -0.1);
    // Steps of a tenth: the sum is rounded so that 0.1 + 0.2 reads 0.3.
    v = std::round(v * 1e9) / 1e9;
    if (is_unit(f)) return axis_format_1(v < 0.1 ? 0.1 : v);
    if (is_min(f)) return axis_format_g(v > 0 ? 0 : v);
    return axis_format_g(v < 0 ? 0 : v);
}

// In the visibility lists 0 means shown: type 2 shows grid and frame without arrows, type 3 hides
// both and draws arrows. Other types leave the controls as they are.
void axis_school_reset(int school_type, axis_page_controls& c) {
    if (school_type == 2) {
        c.grid_shown = c.frame_shown = 0;
        c.arrows = 0;
        c.show_numbers = 0;
    } else if (school_type == 3) {
        c.grid_shown = c.frame_shown = 1;
        c.arrows = 1;
        c.show_numbers = 0;
    }
}
