// The zoom of the worksheet view as the main window drives it: the status
// bar's slider (10 to 300 percent, "-" and "+" buttons stepping by 10,
// snapping to the preset zoom values when the thumb is released), Ctrl +
// wheel, the View menu's presets "表示倍率" (35011 … 35019, the values from the
// options list's "ViewRateFloatList") and the fit-to-window zoom "全体", and
// the percentage text beside the slider.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

constexpr int kZoomMin = 10;
constexpr int kZoomMax = 300;
constexpr int kZoomStep = 10;
// Number of preset entries of the zoom menu.
constexpr int kZoomPresetCount = 9;

// The presets from the option list's texts ("0.5", "1.25" …): each text read
// as a number, times 100, truncated; at most 10. A text that is no number
// gives 0 (such a preset applies the fit-to-window zoom).
std::vector<int> zoom_presets_from_texts(const std::vector<std::string>& texts);

// The texts of the options list's "ViewRateFloatList" (at most 10); empty
// when the list or its file cannot be read.
std::vector<std::string> read_zoom_rate_texts(const std::filesystem::path& options_file);

// The slider's buttons from position p with step s: minus goes to p - (p mod
// s) when p is not on a step, else p - s; plus to the next multiple of s.
int slider_minus(int p, int s);
int slider_plus(int p, int s);
// Where the released thumb snaps: the nearer of the snap entries around p
// (a tie goes up; above the last entry the other side is the range's
// maximum). p itself when the list is empty.
int slider_snap(int p, const std::vector<uint32_t>& snaps, int range_max);

// Ctrl + wheel: forward adds 10, back takes 10 off, held to 10 … 300.
int wheel_zoom(int percent, int wheel_delta);

// The zoom menu's entry of a percentage: the index of the first preset equal
// to it, or -1.
int zoom_preset_index(const std::vector<int>& presets, int percent);

// The percentage of a zoom factor, rounded, and its text ("100%").
int zoom_percent(float factor);
std::string zoom_text(float factor);

// `DummyView::ZoomToFit`: the factor that fits the paper (1/100 pt) into the
// client area (pixels) less the vertical scroll bar's width and the
// horizontal scroll bar's and the info bar's height, held to 0.1 … 2.0.
float zoom_to_fit(int client_width, int client_height, int vscroll_width, int hscroll_height,
                  int32_t paper_width, int32_t paper_height);
