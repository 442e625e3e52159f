// A figure editor standing in for the real one in the launch tests: it
// writes its arguments, one a line, to the file FIGURE_STAND_IN_LOG names,
// then the line "had:" with the first line of the document it was given
// (nothing when there was none), and for "/e:<document>" leaves the
// document ("stand-in figure w,h"), its picture (a rectangle of
// FIGURE_STAND_IN_SIZE "w,h" in 0.01 mm, 2000,1000 by default, framed at
// its bounds plus 50) and its text file, then exits with
// FIGURE_STAND_IN_EXIT (0 by default). An exit code other than 0 leaves no
// files. FIGURE_STAND_IN_WAIT seconds pass first (none by default), for
// looking at the waiting window.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/emf/emf_recorder.h"

int main(int argc, char** argv) {
    const char* log = std::getenv("FIGURE_STAND_IN_LOG");
    const char* exit_text = std::getenv("FIGURE_STAND_IN_EXIT");
    const char* size_text = std::getenv("FIGURE_STAND_IN_SIZE");
    const int code = exit_text ? std::atoi(exit_text) : 0;
    int w = 2000, h = 1000;
    if (size_text) std::sscanf(size_text, "%d,%d", &w, &h);
    std::string document, school = "1";
    {
        std::ofstream out;
        if (log) out.open(log, std::ios::binary | std::ios::app);
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            if (out) out << a << "\n";
            if (a.rfind("/e:", 0) == 0) document = a.substr(3);
            if (a.rfind("/school:", 0) == 0) school = a.substr(8);
        }
        std::string had;
        if (!document.empty()) {
            std::ifstream in(document, std::ios::binary);
            std::getline(in, had);
            if (!had.empty() && had.back() == '\r') had.pop_back();
        }
        if (out) out << "had:" << had << "\n";
    }
    if (const char* wait = std::getenv("FIGURE_STAND_IN_WAIT")) ::sleep(unsigned(std::atoi(wait)));
    if (code != 0 || document.empty()) return code;
    std::ofstream(document, std::ios::binary) << "stand-in figure " << w << "," << h << "\r\n";
    const std::string stem = document.substr(0, document.size() - 4);
    const gdi_rect frame{0, 0, w + 50, h + 50};
    emf_recorder rec(&frame);
    // The figure model's mapping: 0.01 mm with the y axis down.
    rec.set_map_mode(GDI_MM_HIMETRIC);
    rec.set_map_mode(GDI_MM_ANISOTROPIC);
    rec.set_window_ext(1000000, 1000000);
    rec.set_viewport_ext(int32_t(1000000 / (rec.caps().mm_per_pixel_x * 100)),
                         int32_t(1000000 / (rec.caps().mm_per_pixel_y * 100)));
    rec.rectangle(0, 0, w, h);
    std::string msg;
    if (rec.save(stem + ".emf", msg) != 0) return 1;
    std::ofstream(stem + ".txt", std::ios::binary) << "zoom=100\r\nschool=" << school << "\r\n";
    return 0;
}
