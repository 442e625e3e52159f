// Build-time writer of the formula library ("公式集") beside the program:
// each description in resources/formula/library (FormulaN.txt) becomes the
// index file FormulaN.int in code page 932, and each of its formulas, given
// as MathML, a template (the formula's part list at 9.5 points, as the
// editor's part-list command writes it) and a picture of the formula drawn
// by the formula model.
//
//   make-formula-library DESCRIPTIONS OUT FONTDIR
//
// A description holds lines "page NAME" (a tab of the library) and
// "CAPTION<TAB>MATHML" (an entry of the page before, its MathML the
// contents of "m:math"); "#" starts a comment line.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editors/formula/input/part_lists.h"
#include "platform/fonts/font_config.h"
#include "platform/text/encoding.h"
#include "tools/mathml_formula.h"

namespace fs = std::filesystem;

namespace {

struct entry {
    std::string caption, mathml;
};
struct page {
    std::string name;
    std::vector<entry> entries;
};

bool read_description(const fs::path& file, std::vector<page>& pages) {
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("page ", 0) == 0) {
            pages.push_back({line.substr(5), {}});
            continue;
        }
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || pages.empty()) {
            std::fprintf(stderr, "%s:%d: not a page or an entry\n", file.string().c_str(), number);
            return false;
        }
        pages.back().entries.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return true;
}

using model_fonts = mathml_formula_fonts;

// The template and the picture of one formula; false with a message.
bool write_formula(const entry& e, const fs::path& part, const fs::path& picture, model_fonts& fonts,
                   std::string& msg) {
    formula_document doc;
    if (!read_mathml_formula(e.mathml, 95, doc, fonts)) {  // the part lists' 9.5 points
        msg = "the MathML of \"" + e.caption + "\" cannot be read";
        return false;
    }
    std::vector<CEPart*> parts;
    for (CEPart* p = doc.Formula()->TopBox()->FirstChild(); p; p = p->GetNext())
        if (p->GetKind() != kPartKindEndMark) parts.push_back(p);
    if (parts.empty() || zs_write_part_file(part, parts, msg) != 0) {
        if (msg.empty()) msg = "\"" + e.caption + "\" holds no formula";
        return false;
    }
    // The picture at 150 % of the formula's size, on white.
    gdi_bitmap image;
    if (!draw_mathml_formula(doc, fonts, image)) {
        msg = "\"" + e.caption + "\" cannot be drawn";
        return false;
    }
    QImage drawn(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height, image.width * 4,
                 QImage::Format_ARGB32);
    const QImage shown = drawn.scaled(drawn.size() * 3 / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    if (!shown.save(QString::fromStdString(picture.string()), "BMP")) {
        msg = "cannot write " + picture.string();
        return false;
    }
    return true;
}

// One library: its index and its entries' files, names "<index>_<page>_<n>".
bool write_library(const fs::path& description, const fs::path& out, model_fonts& fonts) {
    std::vector<page> pages;
    if (!read_description(description, pages)) return false;
    const std::string stem = description.stem().string();
    std::ostringstream ini;
    for (size_t p = 0; p < pages.size(); ++p) {
        ini << "[Page" << p << "]\r\nPageName=" << utf8_to_sjis(pages[p].name).value_or("") << "\r\n";
        for (size_t n = 0; n < pages[p].entries.size(); ++n) {
            const entry& e = pages[p].entries[n];
            const std::string base = stem + "_" + std::to_string(p) + "_" + std::to_string(n);
            std::string msg;
            if (!write_formula(e, out / (base + ".zqt"), out / (base + ".bmp"), fonts, msg)) {
                std::fprintf(stderr, "make-formula-library: %s: %s\n", description.string().c_str(), msg.c_str());
                return false;
            }
            ini << "String" << n << "=" << utf8_to_sjis(e.caption).value_or("") << "\r\nBitmap" << n << "=" << base
                << ".bmp\r\nFileName" << n << "=" << base << ".zqt\r\n";
        }
    }
    const fs::path index = out / (stem + ".int");
    const fs::path tmp = out / (stem + ".int.tmp");
    {
        std::ofstream f(tmp, std::ios::binary);
        f << ini.str();
        if (!f) return false;
    }
    std::error_code ec;
    fs::rename(tmp, index, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make-formula-library DESCRIPTIONS OUT FONTDIR\n");
        return 2;
    }
    for (int i = 1; i <= 11; ++i)
        if (fc_register_app_font((fs::path(argv[3]) / ("font" + std::to_string(i) + ".ttf")).string()) < 0) {
            std::fprintf(stderr, "make-formula-library: cannot read the fonts in %s\n", argv[3]);
            return 1;
        }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    model_fonts fonts;
    // The pictures show the formulas as they print: a square root's empty
    // index box and other marks for editing are left out.
    formula_set_editing_marks(false);
    std::error_code ec;
    fs::create_directories(argv[2], ec);
    std::vector<fs::path> descriptions;
    for (const auto& f : fs::directory_iterator(argv[1], ec))
        if (f.path().extension() == ".txt") descriptions.push_back(f.path());
    if (descriptions.empty()) {
        std::fprintf(stderr, "make-formula-library: no descriptions in %s\n", argv[1]);
        return 1;
    }
    for (const fs::path& d : descriptions)
        if (!write_library(d, argv[2], fonts)) return 1;
    return 0;
}
