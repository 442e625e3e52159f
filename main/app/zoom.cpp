/*
 * Zoom arithmetic on plain numbers, with no window or stored state. Menu presets pass from the
 * options list's texts to whole percentages, which are then matched against the current zoom. The
 * slider and wheel functions work in percent, while the fit and text functions work with a factor
 * where 1.0 is 100%.
 */
#include "main/app/zoom.h"

#include "main/document/files/option_lists.h"
#include "platform/text/encoding.h"
#include "main/text/units.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::vector<std::string> read_zoom_rate_texts(const std::filesystem::path& options_file) {
    std::vector<option_entry> entries;
    int default_index = 0;
    std::string msg;
    std::vector<std::string> texts;
    if (read_option_list(entries, 10, default_index, options_file, "ViewRateFloatList", msg) < 0) return texts;
    for (const option_entry& e : entries) texts.push_back(ucs2_to_utf8(e.text));
    return texts;
}

std::vector<int> zoom_presets_from_texts(const std::vector<std::string>& texts) {
    std::vector<int> presets;
    for (const std::string& t : texts) {
        // Stops at ten entries however long the list is, though zoom_preset_index looks at the
        // first nine only.
        if (presets.size() == 10) break;
        const double v = c_strtod(t);
        const double scaled = std::isfinite(v) ? v * 100.0 : 0.0;
        // The clamp keeps the conversion to int defined for huge numbers; the cast then cuts the
        // fraction off.
        presets.push_back(int(std::clamp(scaled, -1e9, 1e9)));
    }
    return presets;
}

int slider_minus(int p, int s) {
    if (s <= 0) return p;
    const int r = p % s;
    return r != 0 ? p - r : p - s;
}

int slider_plus(int p, int s) {
    if (s <= 0) return p;
    // From 95 with step 10: 105 less its remainder 5 gives 100; from 100 it gives 110.
    return p + s - ((p + s) % s);
}

int slider_snap(int p, const std::vector<uint32_t>& snaps, int range_max) {
    if (snaps.empty()) return p;
    std::size_t i = 0;
    while (i < snaps.size() && int64_t(snaps[i]) <= p) ++i;
    // The snaps must ascend. Below the first entry both sides are that entry, so 20 goes to 25
    // when the list starts at 25.
    const int64_t lower = i == 0 ? snaps[0] : snaps[i - 1];
    const int64_t upper = i == snaps.size() ? range_max : snaps[i];
    return std::llabs(p - lower) < std::llabs(upper - p) ? int(lower) : int(upper);
}

int wheel_zoom(int percent, int wheel_delta) {
    // Only the sign of the delta counts, so a large turn in one event is still one step.
    if (wheel_delta > 0) return std::min(kZoomMax, percent + kZoomStep);
    if (wheel_delta < 0) return std::max(kZoomMin, percent - kZoomStep);
    return percent;
}

int zoom_preset_index(const std::vector<int>& presets, int percent) {
    for (std::size_t i = 0; i < presets.size() && i < std::size_t(kZoomPresetCount); ++i)
        if (presets[i] == percent) return int(i);
    return -1;
}

int zoom_percent(float factor) {
    return int(std::lround(double(factor) * 100.0));
}

std::string zoom_text(float factor) {
    return std::to_string(zoom_percent(factor)) + "%";
}

float zoom_to_fit(int client_width, int client_height, int vscroll_width, int hscroll_height,
                  int32_t paper_width, int32_t paper_height) {
    const double w = client_width - vscroll_width;
    const double h = client_height - hscroll_height - 32;
    double f = 1.0;
    // The tighter direction decides, so the whole paper shows. A paper without a size keeps the
    // factor 1.0.
    if (paper_width > 0 && paper_height > 0) f = std::min(w / (paper_width * 0.0133), h / (paper_height * 0.0133));
    return float(std::clamp(f, 0.1, 2.0));
}
