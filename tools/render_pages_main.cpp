// render-pages [--style FILE] [--zoom PERCENT] [--parts DIR] DOC OUTDIR
//
// Composes a worksheet document file as dump-segments does and draws every
// page through the page drawing into OUTDIR/page-001.png, page-002.png …
// at the zoom (100 by default). Errors go to the standard error with the
// composer's message and exit status 1.
#include <QGuiApplication>
#include <charconv>
#include <iostream>

#include "tools/sheet_render.h"

namespace {

int usage(const std::string& why) {
    if (!why.empty()) std::cerr << "render-pages: " << why << "\n";
    std::cerr << "usage: render-pages [--style FILE] [--zoom PERCENT] [--parts DIR] DOC OUTDIR\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> args;
    std::string msg;
    if (!parse_tool_args(argc, argv, {"style", "zoom", "parts"}, options, args, msg)) return usage(msg);
    if (args.size() != 2) return usage("");
    sheet_options o;
    o.document = args[0];
    int zoom = 100;
    for (const auto& [name, value] : options) {
        if (name == "zoom") {
            auto r = std::from_chars(value.data(), value.data() + value.size(), zoom);
            if (r.ec != std::errc() || r.ptr != value.data() + value.size() || zoom < 10 || zoom > 800)
                return usage("the zoom is a percentage from 10 to 800");
        } else {
            (name == "style" ? o.style : o.parts) = value;
        }
    }
    // Pages are drawn off screen; fonts need the application object.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    composed_sheet sheet;
    if (compose_sheet_file(sheet, o, msg) < 0) {
        std::cerr << "render-pages: " << msg << "\n";
        return 1;
    }
    const std::string warning = page_limit_warning(sheet.ctx);
    if (!warning.empty()) std::cerr << "render-pages: " << warning << "\n";
    if (render_sheet_pages(sheet, zoom, args[1], msg) < 0) {
        std::cerr << "render-pages: " << msg << "\n";
        return 1;
    }
    return 0;
}
