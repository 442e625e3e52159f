// Build-time generator of the editors' icons: each line of the icon list
// (resources/editors/icons.tsv) becomes a 32 by 32 picture drawn with Qt's
// painter in the faces the editors carry, and the pictures become a table
// of PNG bytes compiled into the editors' windows, which load an icon by
// its resource id.
//
//   make-editor-icons ICONS.tsv OUT.cpp [PNGDIR]
//       writes the table; with PNGDIR also each icon as PNGDIR/iconN.png
#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
            (f[1] != "none" && f[1] != "pages" && f[1] != "board")) {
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

QImage draw_icon(const icon_line& icon) {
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
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: make-editor-icons ICONS.tsv OUT.cpp [PNGDIR]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<icon_line> icons;
    if (!read_list(argv[1], icons)) return 1;
    std::ostringstream out;
    out << "// Generated from resources/editors/icons.tsv by make-editor-icons; do not edit.\n"
        << "#include \"editors/figureui/ui/editor_icons.h\"\n\n";
    for (const icon_line& icon : icons) {
        QImage image = draw_icon(icon);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) {
            std::fprintf(stderr, "make-editor-icons: icon %d could not be written\n", icon.id);
            return 1;
        }
        if (argc == 4) {
            std::filesystem::create_directories(argv[3]);
            image.save(QString::fromStdString((std::filesystem::path(argv[3]) /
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
