#include "editors/control/format_boxes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

const std::vector<std::string>& zf_size_entries() {
    static const std::vector<std::string> e = {"6.0",  "7.0",  "8.0",  "9.0",  "10.0", "10.5",
                                               "11.0", "12.0", "14.0", "16.0", "18.0", "20.0",
                                               "22.0", "24.0", "26.0", "28.0", "36.0", "48.0"};
    return e;
}

const std::vector<std::string>& zf_zoom_entries() {
    static const std::vector<std::string> e = {"30%", "50%", "100%", "200%", "300%", "400%", "500%"};
    return e;
}

const std::vector<std::string>& zf_face_entries() {
    static const std::vector<std::string> e = {"ＭＳ ゴシック", "ＭＳ 明朝"};
    return e;
}

const std::vector<std::string>& zf_school_type_entries() {
    static const std::vector<std::string> e = {"中学数学", "高校数学", "高校理科"};
    return e;
}

namespace {

int find_entry(const zf_box& box, const std::string& text) {
    for (size_t i = 0; i < box.entries.size(); ++i)
        if (box.entries[i] == text)
            return int(i);
    return -1;
}

}  // namespace

bool zf_select_font_size(zf_box& box, int tenths) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
    const int i = find_entry(box, text);
    if (i < 0)
        return false;
    box.selected = i;
    return true;
}

bool zf_select_zoom(zf_box& box, int percent) {
    const std::string text = std::to_string(percent) + "%";
    int i = find_entry(box, text);
    if (i < 0) {
        box.entries.push_back(text);
        i = int(box.entries.size()) - 1;
    }
    box.selected = i;
    return true;
}

bool zf_select_font_type(zf_box& box, int type) {
    if (type != 1 && type != 2)
        return false;
    box.selected = type - 1;
    return true;
}

bool zf_select_school_type(zf_box& box, int type) {
    if (type < 2 || type > 4)
        return false;
    box.selected = type - 2;
    return true;
}

std::string zf_box_text(const zf_box& box, const std::string& window_text) {
    if (box.selected >= 0 && box.selected < int(box.entries.size()))
        return box.entries[size_t(box.selected)];
    return window_text;
}

int zf_size_of(const std::string& text) {
    // The decimal value of the text, truncated after one decimal place.
    const double v = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::trunc(v * 10.0 + 1e-9));
}

int zf_zoom_of(const std::string& text) {
    return std::atoi(text.c_str());
}

uint32_t zf_zoom_command(int percent) {
    switch (percent) {
    case 30: return 32823;
    case 50: return 32818;
    case 100: return 32819;
    case 200: return 32817;
    case 300: return 32820;
    case 400: return 32821;
    case 500: return 32822;
    default: return 0;
    }
}

uint32_t zf_face_command(int entry) {
    return entry == 0 ? 1407 : 1408;
}

const std::vector<zf_colour_entry>& zf_colour_menu() {
    static const std::vector<zf_colour_entry> m = {
        {32985, "黒", gdi_rgb(0, 0, 0)},           {32986, "茶色", gdi_rgb(128, 0, 0)},
        {32987, "緑", gdi_rgb(0, 128, 0)},         {32988, "オリーブ", gdi_rgb(128, 128, 0)},
        {32989, "紺", gdi_rgb(0, 0, 128)},         {32990, "紫", gdi_rgb(128, 0, 128)},
        {32991, "青緑", gdi_rgb(0, 128, 128)},     {32992, "灰色", gdi_rgb(128, 128, 128)},
        {32993, "銀色", gdi_rgb(192, 192, 192)},   {32994, "赤", gdi_rgb(255, 0, 0)},
        {32995, "黄緑", gdi_rgb(0, 255, 0)},       {32996, "黄", gdi_rgb(255, 255, 0)},
        {32997, "青", gdi_rgb(0, 0, 255)},         {32998, "赤紫", gdi_rgb(255, 0, 255)},
        {32999, "水色", gdi_rgb(0, 255, 255)},     {33000, "白", gdi_rgb(255, 255, 255)},
    };
    return m;
}

gdi_color zf_colour_of(uint32_t id) {
    for (const auto& e : zf_colour_menu())
        if (e.id == id)
            return e.colour;
    return gdi_rgb(0, 0, 0);
}
