// render-formula PART OUT.png|OUT.emf
//
// Loads a formula part file (.zqe), or reads a MathML file (.xml or .mml: an
// "m:math" element in UTF-8, without an XML declaration) into a new formula,
// lays the formula out on a 96-dpi device with the publisher fonts and
// writes it as a PNG image at 100 % or as the enhanced metafile of its
// picture. Errors go to the standard error and the exit status is 1 (2 for
// a wrong command line).
#include <QGuiApplication>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "editors/formula/formula_device.h"
#include "editors/formula/formula_mathml.h"
#include "editors/control/formula_picture.h"
#include "platform/fonts/font_config.h"
#include "platform/gdi/qt/qt_dc.h"
#include "tools/sheet_render.h"

namespace {

int fail(const std::string& text) {
    std::cerr << "render-formula: " << text << "\n";
    return 1;
}

std::filesystem::path program_fonts() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("fonts") : exe.parent_path() / "fonts";
}

bool write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: render-formula PART OUT.png|OUT.emf\n";
        return 2;
    }
    std::filesystem::path part = argv[1], out = argv[2];
    std::string ext = out.extension().string();
    if (ext != ".png" && ext != ".emf") return fail("the output is a .png or an .emf file");
    std::string part_ext = part.extension().string();
    bool mathml = part_ext == ".xml" || part_ext == ".mml";
    formula_document doc;
    std::string msg, mathml_text;
    if (mathml) {
        std::ifstream in(part, std::ios::binary);
        if (!in) return fail("cannot open " + part.string());
        std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (utf8.size() > kMathMLMaxText) return fail("the MathML of " + part.string() + " cannot be read");
        mathml_text = zp_xml_to_mb(utf8);
    } else if (zqe_open(doc, part, msg) != 0) {
        return fail(msg.empty() ? "cannot open " + part.string() : msg);
    }

    // The publisher fonts before the application reads the font database.
    for (int i = 1; i <= 11; ++i)
        fc_register_app_font((program_fonts() / ("font" + std::to_string(i) + ".ttf")).string());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    formula_face_resolver resolver;
    gdi_qt_font_engine fonts(&resolver);
    gdi_bitmap scratch(1, 1);
    gdi_qt_dc measure(scratch, &fonts);
    formula_set_mapping(measure);
    if (mathml) {
        formula_mathml_input in;
        in.text = mathml_text;
        if (!doc.Formula() || formula_set_mathml(*doc.Formula(), in, &measure) != 1)
            return fail("the MathML of " + part.string() + " cannot be read");
    }
    if (ext == ".emf") {
        std::vector<uint8_t> emf;
        if (formula_record_emf(doc, measure, emf, msg) != 0) return fail(msg);
        if (!write_file(out, emf)) return fail("cannot write " + out.string());
        return 0;
    }
    doc.Formula() ? doc.Formula()->Layout(&measure) : void();
    gdi_rect frame = formula_picture_frame(doc);
    gdi_size px = formula_picture_pixels(frame);
    gdi_bitmap image(px.cx, px.cy);
    {
        gdi_qt_dc dc(image, &fonts);
        formula_set_mapping(dc);
        formula_set_picture_origin(dc, frame);
        if (!formula_draw_document(doc, dc)) return fail("the part holds no formula");
    }
    if (!save_png(image, out)) return fail("cannot write " + out.string());
    return 0;
}
