// render-pages [--style FILE] [--zoom PERCENT | -r DPI] [--parts DIR] DOC OUTDIR
//
// Composes a worksheet document file as dump-segments does and draws every
// page through the page drawing into OUTDIR/page-001.png, page-002.png …
// at the zoom (100 by default), or with -r (also --dpi) as the printer
// draws it at that resolution: no editing marks, rules of the printer's
// line unit. Errors go to the standard error with the composer's message
// and exit status 1.
#include <QGuiApplication>
#include <charconv>

#include "tools/sheet_render.h"

int main(int argc, char** argv) {
    const tool_command command{"render-pages",
                               "[--style FILE] [--zoom PERCENT | -r DPI] [--parts DIR] DOC OUTDIR",
                               {"zoom", "dpi"},
                               2};
    // "-r" is the short name of "--dpi".
    std::vector<std::string> words(argv, argv + argc);
    std::vector<char*> argv2;
    for (std::string& w : words) {
        if (w == "-r") w = "--dpi";
        argv2.push_back(w.data());
    }
    sheet_options o;
    std::vector<std::pair<std::string, std::string>> own;
    std::vector<std::string> args;
    if (const int r = parse_tool_command(argc, argv2.data(), command, o, own, args)) return r;
    int zoom = 100, dpi = 0;
    for (const auto& option : own) {
        const std::string& value = option.second;
        int v = 0;
        auto r = std::from_chars(value.data(), value.data() + value.size(), v);
        const bool number = r.ec == std::errc() && r.ptr == value.data() + value.size();
        if (option.first == "dpi") {
            if (!number || v < 24 || v > 1200) {
                tool_failure(command, "the resolution is from 24 to 1200 dots per inch");
                return 2;
            }
            dpi = v;
        } else if (!number || v < 10 || v > 800) {
            tool_failure(command, "the zoom is a percentage from 10 to 800");
            return 2;
        } else {
            zoom = v;
        }
    }
    // Pages are drawn off screen; fonts need the application object.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    composed_sheet sheet;
    std::string msg;
    if (compose_sheet_file(sheet, o, msg) < 0) return tool_failure(command, msg);
    const std::string warning = page_limit_warning(sheet.ctx);
    if (!warning.empty()) tool_failure(command, warning);
    if (render_sheet_pages(sheet, zoom, args[1], msg, dpi) < 0) return tool_failure(command, msg);
    return 0;
}
