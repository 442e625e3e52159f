// render-figure DOC.zqd OUT.png|OUT.emf
// render-figure PART.txt OUT.zqd
//
// Opens a figure document, draws its figures on a 96-dpi device with the
// publisher fonts and writes them as a PNG image at 100 % (the frame of the
// figure's picture: its bounds grown by 0.5 mm at the right and the bottom)
// or as the enhanced metafile the figure editor hands back when an edit
// closes. Given a figure part's description instead (the lines of a
// package description's figure: line, rect, circle, ellipse, polyline, dot,
// text, in points), it writes the document the figure model builds from it
// with the picture and the text an edit hands back beside it (OUT.emf,
// OUT.txt). Errors go to the standard error and the exit status is 1 (2 for
// a wrong command line).
#include <QGuiApplication>
#include <iostream>
#include <string>

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_picture.h"
#include "platform/files/file_io.h"
#include "tools/part_documents.h"
#include "tools/sheet_render.h"

namespace {

int fail(const std::string& text) {
    std::cerr << "render-figure: " << text << "\n";
    return 1;
}

// The description's lines.
int write_part(const std::filesystem::path& description, const std::filesystem::path& out) {
    std::string text, msg;
    if (read_file_nofollow(description, text, msg) != 0) return fail(msg.empty() ? "cannot read " + description.string() : msg);
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    std::vector<vnpkg_figure_command> commands;
    if (read_vnpkg_figure(out.stem().string(), lines, commands, msg) != 0) return fail(msg);
    if (commands.empty()) return fail(description.string() + " holds no figure");
    tool_view view;
    if (write_figure_part(commands, out, msg) != 0) return fail(msg);
    return 0;
}

int draw_document(const std::filesystem::path& doc_path, const std::filesystem::path& out, bool emf_out) {
    tool_view view;
    ZmDocument doc;
    std::string msg;
    if (doc.OnOpenDocument(doc_path, msg) != 1) return fail(msg.empty() ? "cannot open " + doc_path.string() : msg);
    if (emf_out) {
        std::vector<uint8_t> emf;
        if (ExportFigureMetafile(emf) != 1) return fail("the document holds no figure");
        if (write_file_atomic(out, std::string_view(reinterpret_cast<const char*>(emf.data()), emf.size()), msg) != 0)
            return fail(msg);
        return 0;
    }
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    std::vector<ZmObject*> objects;
    db->GetObjects(objects);
    if (objects.empty()) return fail("the document holds no figure");
    gdi_rect frame;
    db->GetDrawingBounds(frame);
    frame.right += 50;
    frame.bottom += 50;
    int32_t width = 0, height = 0;
    if (!FigureBitmapSize(frame, width, height))
        return fail("the drawing is too large for an image (at most " + std::to_string(kFigureBitmapMaxSide) +
                    " pixels a side and " + std::to_string(kFigureBitmapMaxPixels) + " pixels)");
    gdi_bitmap image(width, height);
    {
        gdi_qt_dc dc(image, &view.fonts());
        zm_set_model_mapping(dc, 1.0, {frame.left, frame.top});
        db->Draw(&dc, 1);
    }
    if (!save_png(image, out)) return fail("cannot write " + out.string());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: render-figure DOC.zqd OUT.png|OUT.emf | render-figure PART.txt OUT.zqd\n";
        return 2;
    }
    std::filesystem::path in = argv[1], out = argv[2];
    std::string ext = out.extension().string();
    if (ext != ".png" && ext != ".emf" && ext != ".zqd") return fail("the output is a .png, an .emf or a .zqd file");

    // The publisher fonts before the application reads the font database.
    register_program_fonts();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    figure_register_all();
    int code = ext == ".zqd" ? write_part(in, out) : draw_document(in, out, ext == ".emf");
    ZmModelManager::GetInstance()->DeleteAllObjects();
    ZpSingleton<ZmModelManager>::Destroy();
    return code;
}
