// export-pdf [--style FILE] [--parts DIR] DOC OUT.pdf
//
// Composes a worksheet document file as dump-segments does and exports it
// as PDF through the export driver, with the fonts of the system and the
// program's own fonts. The export's message goes to the standard error with
// a non-zero exit status; a worksheet cut at the page limit is reported
// there too.
#include "main/compose/fonts.h"
#include "main/compose/layout_access.h"
#include "main/pdf/output_pdf.h"
#include "main/view/page_fonts.h"
#include "platform/emf/emf_player.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/gdi/qt/qt_font_engine.h"
#include "tools/sheet_tool.h"

int main(int argc, char** argv) {
    const tool_command command{"export-pdf", "[--style FILE] [--parts DIR] DOC OUT.pdf", {}, 2};
    keep_freed_memory();
    sheet_options o;
    std::vector<std::pair<std::string, std::string>> own;
    std::vector<std::string> args;
    if (const int r = parse_tool_command(argc, argv, command, o, own, args)) return r;

    composed_sheet sheet;
    std::string msg;
    if (compose_sheet_file(sheet, o, msg) < 0) return tool_failure(command, msg);

    part_path_view view;
    view.problems = &sheet.problems;
    FCAccess access(&sheet.ctx, &view);
    pdf_export_settings settings;
    settings.font_folder = get_fonts_folder().empty() ? get_program_fonts_folder() : get_fonts_folder();
    settings.log_folder = MakeProcessFolderPath(sheet.ctx, view);
    // Pictures the PDF cannot carry as drawings are placed as render-pages
    // draws them.
    page_face_resolver faces(sheet.ctx);
    gdi_qt_font_engine fonts(&faces);
    settings.draw_picture = [&fonts](const emf_file& file, gdi_bitmap& onto, const gdi_device_caps& caps) {
        gdi_qt_dc dc(onto, caps, &fonts);
        std::string ignored;
        emf_play(file, dc, {0, 0, onto.width, onto.height}, ignored);
    };
    COutputPdf pdf;
    int overflow = 1;
    const int ok = pdf.OutputPdf(overflow, access, args[1], settings, msg);
    if (!pdf.note.empty()) tool_failure(command, pdf.note);
    if (!ok) {
        if (!pdf.last_detail.empty()) msg += " (" + pdf.last_detail + ")";
        return tool_failure(command, msg);
    }
    if (!msg.empty()) tool_failure(command, msg);
    return 0;
}
