// Build-time generator of the editors' icons: each line of the icon list
// (resources/editors/icons.tsv) becomes a 32 by 32 picture, and the
// pictures become a table of PNG bytes compiled into the editors' windows,
// which load an icon by its resource id. A mark in a face is drawn with
// Qt's painter; a character of the formula character table (by its key:
// its glyph in its face) and a construct given as MathML are drawn by the
// formula model with the program's own fonts, empty boxes included, and
// scaled into the square.
//
//   make-editor-icons ICONS.tsv OUT.cpp FONTDIR [PNGDIR]
//       writes the table (FONTDIR holds the program's font1.ttf ...);
//       with PNGDIR also each icon as PNGDIR/iconN.png
#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editors/formula/formula_char_table.h"
#include "platform/fonts/font_config.h"
#include "platform/text/encoding.h"
#include "tools/mathml_formula.h"

namespace {

struct icon_line {
    int id = 0;
    std::string sheet, font, mark;
    int size = 0;
    QColor colour;
};

std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        out.push_back(field);
    return out;
}

bool read_list(const std::string& path, std::vector<icon_line>& out) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "make-editor-icons: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = split_tabs(line);
        icon_line icon;
        if (f.size() != 6 || (icon.id = std::atoi(f[0].c_str())) <= 0 ||
            (f[1] != "none" && f[1] != "pages" && f[1] != "board" && f[1] != "char" && f[1] != "mathml")) {
            std::fprintf(stderr, "%s:%d: not an icon line\n", path.c_str(), number);
            return false;
        }
        icon.sheet = f[1];
        icon.font = f[2];
        icon.mark = f[3] == "-" ? "" : f[3];
        icon.size = std::atoi(f[4].c_str());
        icon.colour = QColor(QString::fromStdString(f[5]));
        if (!icon.colour.isValid()) {
            std::fprintf(stderr, "%s:%d: not a colour\n", path.c_str(), number);
            return false;
        }
        out.push_back(icon);
    }
    return true;
}

// A sheet of paper with a folded corner and a few lines of text on it.
void draw_sheet(QPainter& p, QRectF r) {
    QPainterPath path;
    const double fold = 5;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.setPen(QPen(QColor(0x50, 0x70, 0xB0), 1));
    for (double y = r.top() + 6; y < r.bottom() - 2; y += 3)
        p.drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - 2.5, y));
}

// The ink of a white picture (its bounding box of non-white pixels) scaled
// into the square, keeping its proportions and its colours, with white as
// transparency; an empty image when there is no ink. The picture is made
// no larger than the given scale, so that small marks stay small.
QImage fit_into_square(const gdi_bitmap& drawn, const QColor& colour, double largest) {
    int left = drawn.width, top = drawn.height, right = -1, bottom = -1;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x)
            if ((drawn.at(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    const int w = right - left + 1, h = bottom - top + 1;
    // Ink as alpha: how far each pixel is from white.
    QImage ink(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t px = drawn.at(left + x, top + y);
            const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
            const int alpha = 255 - std::min({r, g, b});
            ink.setPixel(x, y, qRgba(colour.red(), colour.green(), colour.blue(), alpha));
        }
    const double room = 28.0;
    const double scale = std::min({room / w, room / h, largest});
    const QSize size(std::max(1, int(w * scale + 0.5)), std::max(1, int(h * scale + 0.5)));
    QImage scaled = ink.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.drawImage(QPoint((32 - size.width()) / 2, (32 - size.height()) / 2), scaled);
    p.end();
    return image;
}

using model_fonts = mathml_formula_fonts;

// A character of the formula table: its glyph in its face, large.
QImage draw_character(const icon_line& icon, model_fonts& fonts) {
    const formula_char* record = FindFormulaChar(std::atoi(icon.mark.c_str()));
    if (!record) return {};
    gdi_bitmap drawn(160, 160);
    gdi_qt_dc dc(drawn, &fonts.engine);
    gdi_font font;
    font.face = sjis_to_utf8(record->face);
    font.height = -96;
    dc.select_font(font);
    dc.set_bk_mode(GDI_TRANSPARENT);
    dc.text_out_bytes(20, 20, std::string(1, char(record->glyph)));
    // A 96-pixel face drawn at about 30 pixels: the size of the formula's
    // own characters on a button.
    return fit_into_square(drawn, icon.colour, 0.32);
}

// A construct: the MathML read into a new formula, laid out and drawn by
// the model at 24 points with its empty boxes.
QImage draw_mathml(const icon_line& icon, model_fonts& fonts) {
    formula_document doc;
    gdi_bitmap drawn;
    if (!read_mathml_formula(icon.mark, 240, doc, fonts) || !draw_mathml_formula(doc, fonts, drawn, 4)) return {};
    QImage image = fit_into_square(drawn, icon.colour, 1.0);
    // A large construct shrunk into the square thins its lines and dotted
    // boxes to a faint grey: their ink is doubled so that a fraction or a
    // root reads at a glance.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            image.setPixel(x, y, qRgba(qRed(px), qGreen(px), qBlue(px), std::min(255, qAlpha(px) * 2)));
        }
    return image;
}

QImage draw_icon(const icon_line& icon, model_fonts& fonts) {
    if (icon.sheet == "char") return draw_character(icon, fonts);
    if (icon.sheet == "mathml") return draw_mathml(icon, fonts);
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (icon.sheet == "pages") {
        draw_sheet(p, QRectF(3.5, 2.5, 17, 21));
        draw_sheet(p, QRectF(11.5, 8.5, 17, 21));
    } else if (icon.sheet == "board") {
        p.setPen(QPen(QColor(0x60, 0x40, 0x20), 1));
        p.setBrush(QColor(0xC8, 0x96, 0x5A));
        p.drawRoundedRect(QRectF(3.5, 4.5, 19, 25), 2, 2);
        p.setBrush(QColor(0x90, 0x90, 0x90));
        p.drawRoundedRect(QRectF(8.5, 2.5, 9, 5), 1.5, 1.5);
        draw_sheet(p, QRectF(13.5, 11.5, 15, 18));
    }
    if (!icon.mark.empty()) {
        QFont f(QString::fromStdString(icon.font));
        f.setPixelSize(std::max(1, icon.size));
        p.setFont(f);
        p.setPen(icon.colour);
        p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString::fromStdString(icon.mark));
    }
    p.end();
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: make-editor-icons ICONS.tsv OUT.cpp FONTDIR [PNGDIR]\n");
        return 2;
    }
    // The program's fonts before the application reads the font database.
    for (int i = 1; i <= 11; ++i) {
        const std::filesystem::path font = std::filesystem::path(argv[3]) / ("font" + std::to_string(i) + ".ttf");
        if (fc_register_app_font(font.string()) < 0) {
            std::fprintf(stderr, "make-editor-icons: cannot read %s\n", font.string().c_str());
            return 1;
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    model_fonts fonts;
    std::vector<icon_line> icons;
    if (!read_list(argv[1], icons)) return 1;
    std::ostringstream out;
    out << "// Generated from resources/editors/icons.tsv by make-editor-icons; do not edit.\n"
        << "#include \"editors/figureui/ui/editor_icons.h\"\n\n";
    for (const icon_line& icon : icons) {
        QImage image = draw_icon(icon, fonts);
        if (image.isNull()) {
            std::fprintf(stderr, "make-editor-icons: icon %d draws nothing\n", icon.id);
            return 1;
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) {
            std::fprintf(stderr, "make-editor-icons: icon %d could not be written\n", icon.id);
            return 1;
        }
        if (argc == 5) {
            std::filesystem::create_directories(argv[4]);
            image.save(QString::fromStdString((std::filesystem::path(argv[4]) /
                                               ("icon" + std::to_string(icon.id) + ".png")).string()));
        }
        out << "static const unsigned char icon" << icon.id << "[] = {";
        for (int i = 0; i < png.size(); ++i)
            out << (i % 16 ? " " : "\n    ") << int(uint8_t(png[i])) << ",";
        out << "\n};\n";
    }
    out << "\nconst zv_icon_entry zv_icon_table[] = {\n";
    for (const icon_line& icon : icons)
        out << "    {" << icon.id << ", icon" << icon.id << ", sizeof icon" << icon.id << "},\n";
    out << "};\nconst int zv_icon_table_size = " << icons.size() << ";\n";
    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    return file ? 0 : 1;
}
