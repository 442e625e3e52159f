#include "main/app/print_plan.h"

#include <algorithm>

print_preset PrintPresetOf(std::string_view paper_name, int32_t orientation) {
    print_preset p;
    if (paper_name == "B5") p.paper = PAPER_JIS_B5;
    else if (paper_name == "B4") p.paper = PAPER_JIS_B4;
    else if (paper_name == "A3") p.paper = PAPER_A3;
    else if (paper_name == "A5") p.paper = PAPER_A5;
    p.landscape = orientation == 2;
    return p;
}

print_geometry PrintGeometryOf(int32_t dpi, int32_t offset_x, int32_t offset_y) {
    const int64_t r = dpi >= 1 ? dpi : 96;
    print_geometry g;
    g.scale = float(double(r) / 96.0);
    g.line_unit = std::max<int32_t>(1, int32_t((r + 100) / 200));
    g.origin_x = -int32_t((int64_t(offset_x) * 7200 + r / 2) / r);
    g.origin_y = -int32_t((int64_t(offset_y) * 7200 + r / 2) / r);
    return g;
}

std::vector<int> PrintedPages(int count, int from, int to) {
    std::vector<int> pages;
    for (int n = std::max(1, from); n <= std::min(count, to); ++n) pages.push_back(n);
    return pages;
}

std::string PrintAllLabel(const Mondai& m) {
    const QuestSelectStyType& s = m.search;
    std::string label = "(" + std::to_string(s.problem_number) + ")" + s.title + "[" + s.book_name + "]" + s.kind_name;
    for (int kind = 1; kind <= 3; ++kind) {
        const QuestClassLevel* level = mondai_level(m, kind);
        label += "[" + (level ? level->code : std::string()) + "]" + (level ? level->name : std::string());
    }
    for (std::size_t at = label.find("[]"); at != std::string::npos; at = label.find("[]", at)) label.erase(at, 2);
    // "°" (U+00B0) is drawn as the semi-voiced mark "゜" (U+309C).
    for (std::size_t at = label.find("\u00b0"); at != std::string::npos; at = label.find("\u00b0", at))
        label.replace(at, 2, "\u309c");
    return label;
}
