// Build-time generator of the program folder's pictures: the markers that
// label a problem's parts on the worksheet ("mondai.gif", "kaito.gif",
// "kotae.gif"), the buttons of the worksheet view's info bar, the icons of
// the workflow and management bars, the table bar's cell-border icons
// ("ui/icon_652.png", "ui/icon_664.png" … "ui/icon_673.png") and the
// program's icon. Everything is drawn here with Qt's painter, so the program
// carries one consistent set of its own.
//
//   make-program-images OUTDIR     writes OUTDIR/*.gif and OUTDIR/ui/*.png
//   make-program-images --palette-icons OUT.cpp [PNGDIR]
//                                  writes the figure editor's palette icons
//                                  (the tool and edit pages' buttons, 32 by
//                                  32) as a table of PNGs, and with PNGDIR
//                                  also each as PNGDIR/iconN.png
#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QPainterPath>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A GIF of the image's pixels reduced to black, white and one colour:
// 8-bit codes written as 9-bit literals, the table cleared before it grows
// (the decoder's table never passes 511 entries).
bool write_gif(const QImage& image, const std::filesystem::path& path, QRgb colour) {
    const int w = image.width(), h = image.height();
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a', uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8),
                                0xF7, 0, 0};
    for (int i = 0; i < 256; ++i) {
        QRgb c = i == 0 ? qRgb(255, 255, 255) : i == 1 ? qRgb(0, 0, 0) : i == 2 ? colour : qRgb(255, 255, 255);
        out.push_back(uint8_t(qRed(c)));
        out.push_back(uint8_t(qGreen(c)));
        out.push_back(uint8_t(qBlue(c)));
    }
    const uint8_t desc[] = {0x2C, 0, 0, 0, 0, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), 0, 8};
    out.insert(out.end(), std::begin(desc), std::end(desc));
    std::vector<uint8_t> data;
    uint32_t bits = 0;
    int nbits = 0;
    auto put_code = [&](int code) {
        bits |= uint32_t(code) << nbits;
        nbits += 9;
        while (nbits >= 8) {
            data.push_back(uint8_t(bits));
            bits >>= 8;
            nbits -= 8;
        }
    };
    int since_clear = 0;
    put_code(256);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The nearest of white, black and the colour.
            const QRgb p = image.pixel(x, y);
            auto dist = [&](QRgb c) {
                const int dr = qRed(p) - qRed(c), dg = qGreen(p) - qGreen(c), db = qBlue(p) - qBlue(c);
                return dr * dr + dg * dg + db * db;
            };
            const int dw = dist(qRgb(255, 255, 255)), dk = dist(qRgb(0, 0, 0)), dc = dist(colour);
            const int index = dc <= dw && dc <= dk ? 2 : dk < dw ? 1 : 0;
            if (since_clear == 250) {
                put_code(256);
                since_clear = 0;
            }
            put_code(index);
            ++since_clear;
        }
    }
    put_code(257);
    if (nbits > 0) data.push_back(uint8_t(bits));
    for (std::size_t i = 0; i < data.size(); i += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - i);
        out.push_back(uint8_t(n));
        out.insert(out.end(), data.begin() + std::ptrdiff_t(i), data.begin() + std::ptrdiff_t(i + n));
    }
    out.push_back(0);
    out.push_back(0x3B);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return bool(f);
}

QFont label_font(int pixels, bool bold = true) {
    QFont f("IPAexGothic");
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A marker: a rounded label in its colour with white text.
QImage marker(const QString& text, QRgb colour) {
    QImage img(60, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(QColor(colour));
    p.setPen(Qt::NoPen);
    p.drawRect(0, 0, 60, 20);
    p.setPen(Qt::white);
    // The glyphs drawn without smoothing: the picture holds three colours,
    // and smoothed edges reduced to them break the strokes apart.
    QFont f = label_font(14, false);
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    p.drawText(QRect(0, 0, 60, 20), Qt::AlignCenter, text);
    return img;
}

QImage button(int w, int h, const QString& text, QColor fill, QColor ink) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill);
    p.setPen(QPen(fill.darker(140), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
    p.setPen(ink);
    p.setFont(label_font(h <= 20 ? 12 : 13));
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, text);
    return img;
}

// A bar icon: a coloured tile with a symbol.
QImage tile(const QString& symbol, QColor fill) {
    QImage img(32, 28, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 1, 28, 26), 5, 5);
    p.setPen(Qt::white);
    p.setFont(label_font(16));
    p.drawText(QRect(2, 1, 28, 26), Qt::AlignCenter, symbol);
    return img;
}


// ---- the table bar's cell-border icons ----

// The sides a cell-border preset sets, by the menu position that applies it
// (the table bar's border presets 0 to 10), and the line it sets them in.
enum border_icon_line { BORDER_ICON_NONE, BORDER_ICON_THIN, BORDER_ICON_THICK, BORDER_ICON_DOUBLE };
struct border_icon {
    int id;                                  // the icon's resource number
    bool top, right, bottom, left;           // the sides drawn
    border_icon_line line;
};
const border_icon kBorderIcons[] = {
    {652, false, false, true, false, BORDER_ICON_THIN},  {664, true, false, false, false, BORDER_ICON_THIN},
    {665, false, false, false, true, BORDER_ICON_THIN},  {666, false, true, false, false, BORDER_ICON_THIN},
    {667, false, false, false, false, BORDER_ICON_NONE}, {668, true, true, true, true, BORDER_ICON_THIN},
    {669, false, true, false, false, BORDER_ICON_DOUBLE}, {670, false, false, true, false, BORDER_ICON_DOUBLE},
    {671, false, true, false, false, BORDER_ICON_THICK}, {672, false, false, true, false, BORDER_ICON_THICK},
    {673, true, true, true, true, BORDER_ICON_THICK},
};

// A cell-border icon: a square of four cells in dotted grey, the sides the
// preset sets drawn over it in black (a thick line three pixels wide, a
// double line two lines two pixels apart, drawn towards the inside).
QImage border_line_icon(const border_icon& icon) {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int l = 4, t = 4, r = 27, b = 27, mx = 16, my = 16;
    QPen grid(QColor(150, 150, 150), 1, Qt::DotLine);
    p.setPen(grid);
    p.drawRect(QRect(QPoint(l, t), QPoint(r, b)));
    p.drawLine(mx, t, mx, b);
    p.drawLine(l, my, r, my);
    // The bars of a line, each (offset inwards from the outline, width).
    std::vector<std::pair<int, int>> bars;
    if (icon.line == BORDER_ICON_THIN) bars = {{0, 1}};
    if (icon.line == BORDER_ICON_THICK) bars = {{0, 3}};
    if (icon.line == BORDER_ICON_DOUBLE) bars = {{0, 1}, {3, 1}};
    const int w = r - l + 1, h = b - t + 1;
    for (const auto& [off, width] : bars) {
        if (icon.top) p.fillRect(l, t + off, w, width, Qt::black);
        if (icon.bottom) p.fillRect(l, b - off - width + 1, w, width, Qt::black);
        if (icon.left) p.fillRect(l + off, t, width, h, Qt::black);
        if (icon.right) p.fillRect(r - off - width + 1, t, width, h, Qt::black);
    }
    if (icon.line == BORDER_ICON_NONE) {
        // No line: a red stroke across the dotted cells.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(210, 40, 40), 2));
        p.drawLine(QPointF(l + 2, b - 2), QPointF(r - 2, t + 2));
    }
    return img;
}

// ---- the figure editor's palette icons ----

// Each icon is a short drawing in a 32 by 32 square, one command after
// another (";" between them): k colour (pen), w width, f colour or - (fill),
// d (dashes on or off); l x1 y1 x2 y2 (line), p x y ... (open polyline),
// g x y ... (polygon, filled), r x y w h, c cx cy r, e cx cy rx ry,
// a cx cy rx ry start span (arc, degrees anticlockwise), s … (sector),
// b x1 y1 c1x c1y c2x c2y x2 y2 (curve), o x y (black point), O x y (white
// point), x x y (cross), t x y size text (text centred there).
struct palette_icon {
    int id;
    const char* drawing;
};

constexpr const char* kInk = "#1F3F8F";

const palette_icon kPaletteIcons[] = {
    // lines
    {211, "l 5 27 27 5; o 5 27; o 27 5"},
    {212, "k #808080; l 4 26 28 26; k #1F3F8F; l 16 26 16 4; k #C02020; w 1; p 16 21 21 21 21 26"},
    {213, "l 4 24 24 4; l 10 28 28 10"},
    {423, "l 4 27 28 27; l 4 27 24 8; k #C02020; a 4 27 12 12 0 44"},
    {214, "p 3 26 11 8 19 22 29 6"},
    {403, "b 3 26 10 -4 20 34 29 5; o 3 26; o 29 5"},
    {521, "b 3 27 6 3 26 3 29 27; d; k #808080; w 1; l 3 27 6 3; l 26 3 29 27"},
    // rectangles
    {215, "r 7 7 18 18"},
    {216, "r 3 9 26 15"},
    {562, "g 9 8 29 8 23 24 3 24"},
    {561, "r 5 7 22 18; k #C02020; l 5 7 27 25"},
    {580, "g 6 26 16 8 26 26; t 4 29 9 A; t 16 5 9 B; t 28 29 9 C"},
    // centres of a triangle
    {244, "g 3 27 16 4 29 27; k #C02020; c 16 19 7"},
    {245, "g 7 24 16 8 25 24; k #C02020; c 16 18 12"},
    {564, "g 3 27 16 4 29 27; k #808080; w 1; l 3 27 22 16; l 29 27 10 16; l 16 4 16 27; o 16 19"},
    {565, "g 3 27 16 4 29 27; k #808080; w 1; l 3 27 21 14; l 29 27 11 14; o 16 19"},
    {567, "g 3 27 16 4 29 27; k #808080; w 1; l 16 27 16 12; l 9 15 16 20; l 23 15 16 20; o 16 20"},
    // polygons
    {217, "g 16 3 28 12 24 27 8 27 4 12"},
    {218, "g 4 10 14 4 28 12 22 28 8 22"},
    {588, "g 5 27 5 6 27 27; k #C02020; w 1; p 5 22 10 22 10 27"},
    // circles
    {219, "c 16 16 12; o 16 16"},
    {220, "s 16 16 12 12 0 120"},
    {221, "a 16 16 12 12 20 140"},
    {222, "e 16 16 14 9"},
    {223, "s 16 16 14 9 0 120"},
    {224, "a 16 16 14 9 20 140"},
    {225, "c 16 16 12; o 6 10; o 26 12; o 14 28"},
    {226, "s 16 16 12 12 0 130; o 28 16; o 8 7"},
    {227, "a 16 16 12 12 0 150; o 28 16; o 16 4; o 6 10"},
    // tangents and centre lines
    {427, "c 13 18 9; k #C02020; l 2 7 30 7"},
    {570, "c 16 16 12; k #C02020; o 16 16"},
    {572, "c 16 16 12; k #C02020; l 4 16 28 16"},
    {575, "c 16 16 12; k #C02020; l 16 16 27 11"},
    // grid
    {231, "w 1; l 4 4 28 4; l 4 12 28 12; l 4 20 28 20; l 4 28 28 28; l 4 4 4 28; l 12 4 12 28; l 20 4 20 28; l 28 4 28 28"},
    // marks
    {232, "l 4 27 28 27; l 4 27 22 6; k #C02020; w 1; a 4 27 10 10 0 49; a 4 27 14 14 0 49"},
    {233, "l 4 20 28 20; l 14 20 24 6; k #C02020; w 1; a 14 20 6 6 0 260"},
    {234, "l 5 27 28 27; l 5 27 5 4; k #C02020; w 1; p 5 19 13 19 13 27"},
    {586, "l 4 27 28 27; l 4 27 22 6; k #C02020; w 1; a 4 27 10 10 0 49; t 22 20 9 60°"},
    {235, "l 3 24 29 8; k #C02020; w 1; l 13 13 17 21; l 16 11 20 19"},
    {236, "p 4 26 16 6 28 26; k #C02020; w 1; l 8 14 12 17; l 20 17 24 14"},
    {578, "a 16 16 10 10 30 280; k #C02020; g 26 10 29 16 23 16"},
    // points
    {237, "f #000000; c 16 16 6"},
    {238, "f #FFFFFF; c 16 16 6"},
    {239, "w 3; l 9 9 23 23; l 23 9 9 23"},
    // dividing points and lines
    {509, "l 3 16 29 16; o 3 16; o 29 16; k #C02020; o 20 16; t 11 24 8 m:n"},
    {510, "l 3 16 20 16; o 3 16; o 20 16; d; l 20 16 29 16; d; k #C02020; o 29 16"},
    {242, "l 4 22 28 22; o 4 22; o 28 22; k #C02020; l 16 4 16 30"},
    {240, "l 4 27 28 27; l 4 27 22 6; k #C02020; l 4 27 29 15"},
    // spray, freehand, paint
    {429, "k #404040; w 1; o 10 10; o 16 8; o 22 12; o 12 16; o 20 18; o 14 22; o 24 22; o 8 22; o 18 26"},
    {247, "b 3 22 8 2 14 32 18 14; b 18 14 22 4 26 24 29 10"},
    {248, "f #8FB0E0; g 4 12 16 4 28 12 16 28"},
    // solids
    {428, "e 16 16 13 6; d; k #808080; w 1; l 3 16 29 16"},
    {254, "e 16 25 11 4; l 5 25 16 3; l 27 25 16 3"},
    {250, "e 16 7 10 3; l 6 7 6 25; l 26 7 26 25; a 16 25 10 3 180 180"},
    {251, "g 4 25 20 28 28 19 14 4; l 20 28 14 4; d; w 1; l 4 25 28 19"},
    {252, "g 4 10 16 5 28 10 28 26 16 21 4 26; l 16 5 16 21"},
    {253, "g 3 24 21 27 29 20 15 4; l 21 27 15 4; d; w 1; l 3 24 11 18; l 11 18 29 20; l 11 18 15 4"},
    {249, "r 4 10 18 18; l 4 10 10 4; l 22 10 28 4; l 10 4 28 4; l 28 4 28 22; l 22 28 28 22"},
    // text and formulas
    {255, "t 16 16 22 A"},
    {256, "t 16 16 14 x²"},
    // function graphs
    {459, "w 1; l 2 20 30 20; l 10 30 10 2; g 30 20 26 18 26 22; g 10 2 8 6 12 6"},
    {460, "w 1; k #808080; l 2 20 30 20; l 10 30 10 2; k #1F3F8F; w 2; b 3 28 10 0 16 0 24 26; k #C02020; t 25 7 12 +"},
    {461, "w 1; k #808080; l 2 20 30 20; l 10 30 10 2; k #1F3F8F; w 2; b 3 28 10 0 16 0 24 26; k #C02020; t 25 7 12 −"},
    {462, "w 1; l 6 6 26 6; l 6 13 26 13; l 6 20 26 20; l 6 27 26 27; k #C02020; o 3 6; o 3 13; o 3 20; o 3 27"},
    {600, "w 1; k #808080; l 2 20 30 20; l 10 30 10 2; k #1F3F8F; w 2; b 3 28 12 2 18 6 28 4; k #C02020; o 20 5"},
    // number lines
    {566, "l 2 18 30 18; g 30 18 26 16 26 20; w 1; l 8 15 8 21; l 16 15 16 21; l 24 15 24 21; t 16 8 8 0"},
    {568, "w 1; l 2 22 30 22; k #C02020; w 2; l 8 14 24 14; O 8 14; o 24 14"},
    // statistics
    {593, "w 1; r 4 4 24 24; l 4 12 28 12; l 4 20 28 20; l 14 4 14 28"},
    {594, "w 1; r 4 4 24 24; l 4 10 28 10; l 16 4 16 28; t 22 19 8 f"},
    {595, "f #8FB0E0; w 1; r 4 18 6 10; r 10 10 6 18; r 16 6 6 22; r 22 14 6 14"},
    {596, "w 1; l 4 16 9 16; r 9 10 12 12; l 15 10 15 22; l 21 16 28 16; l 4 13 4 19; l 28 13 28 19"},
    {597, "w 1; k #808080; l 4 28 30 28; l 4 28 4 2; k #1F3F8F; o 9 22; o 13 18; o 17 16; o 21 11; o 25 8; o 14 23"},
    // edit pages: flips and symmetry
    {404, "g 4 8 13 16 4 24; k #C02020; d; w 1; l 16 3 16 29; d; k #1F3F8F; w 2; g 28 8 19 16 28 24"},
    {405, "g 8 4 16 13 24 4; k #C02020; d; w 1; l 3 16 29 16; d; k #1F3F8F; w 2; g 8 28 16 19 24 28"},
    {406, "g 4 6 12 10 6 18; g 26 14 28 26 18 24; k #C02020; d; w 1; l 4 28 28 4"},
    {407, "g 4 6 12 6 4 14; g 28 26 20 26 28 18; k #C02020; o 16 16"},
    // vertex editing
    {408, "p 4 26 12 8 22 20 28 6; k #C02020; w 1; r 10 6 4 4; r 20 18 4 4"},
    {409, "p 4 26 12 8 28 6; k #C02020; w 1; r 18 5 4 4; t 24 22 14 +"},
    {410, "p 4 26 12 8 28 6; k #C02020; w 1; x 12 8; t 24 22 14 −"},
    // rotation
    {411, "g 8 10 20 10 20 22; k #C02020; a 16 16 13 13 20 150; g 4 12 2 18 8 17"},
    {412, "g 12 10 24 10 12 22; k #C02020; a 16 16 13 13 10 150; g 28 12 30 18 24 17"},
    {413, "g 10 12 22 12 16 24; k #C02020; a 16 16 13 13 0 300"},
    {585, "l 4 26 26 6; k #C02020; d; w 1; l 16 3 16 29; d; a 16 16 8 8 45 45"},
    {584, "l 4 26 26 6; k #C02020; d; w 1; l 3 16 29 16; d; a 16 16 8 8 0 45"},
    // order and groups
    {414, "f #C0C0C0; r 4 12 14 14; f #8FB0E0; r 12 4 16 16"},
    {415, "f #8FB0E0; r 12 4 16 16; f #C0C0C0; r 4 12 14 14"},
    {416, "f #C0C0C0; r 3 14 12 12; f #8FB0E0; r 10 9 12 12; f #FFFFFF; r 17 4 12 12"},
    {417, "f #FFFFFF; r 17 4 12 12; f #8FB0E0; r 10 9 12 12; f #C0C0C0; r 3 14 12 12"},
    {418, "r 4 4 10 10; c 22 22 6; k #808080; d; w 1; r 2 2 28 28"},
    {419, "r 4 4 10 10; c 22 22 6; k #C02020; w 1; r 2 2 28 28"},
    // the property pages' choices: point and spray sizes (black, white,
    // cross), angle and side mark kinds, general-angle kinds, equal-length
    // mark kinds and the right triangles' ratios
    {160, "f #000000; w 1; c 16 16 1.5"},
    {161, "f #000000; w 1; c 16 16 2"},
    {162, "f #000000; w 1; c 16 16 3"},
    {163, "f #000000; w 1; c 16 16 4.5"},
    {164, "f #000000; w 1; c 16 16 5.5"},
    {165, "f #000000; w 1; c 16 16 7"},
    {166, "f #000000; w 1; c 16 16 9"},
    {167, "f #000000; w 1; c 16 16 11"},
    {168, "f #FFFFFF; w 1; c 16 16 1.5"},
    {169, "f #FFFFFF; w 1; c 16 16 2"},
    {170, "f #FFFFFF; w 1; c 16 16 3"},
    {171, "f #FFFFFF; w 1; c 16 16 4.5"},
    {172, "f #FFFFFF; w 1; c 16 16 5.5"},
    {173, "f #FFFFFF; w 1; c 16 16 7"},
    {174, "f #FFFFFF; w 1; c 16 16 9"},
    {175, "f #FFFFFF; w 1; c 16 16 11"},
    {176, "w 1; l 14.5 14.5 17.5 17.5; l 17.5 14.5 14.5 17.5"},
    {177, "w 1; l 14 14 18 18; l 18 14 14 18"},
    {178, "w 1; l 13 13 19 19; l 19 13 13 19"},
    {179, "w 2; l 11.5 11.5 20.5 20.5; l 20.5 11.5 11.5 20.5"},
    {180, "w 2; l 10.5 10.5 21.5 21.5; l 21.5 10.5 10.5 21.5"},
    {181, "w 2; l 9 9 23 23; l 23 9 9 23"},
    {182, "w 2; l 7 7 25 25; l 25 7 7 25"},
    {183, "w 2; l 5 5 27 27; l 27 5 5 27"},
    {420, "l 4 27 28 27; l 4 27 22 6; k #C02020; w 1; a 4 27 12 12 0 49"},
    {421, "l 4 27 28 27; l 4 27 22 6; k #C02020; w 1; a 4 27 10 10 0 49; a 4 27 14 14 0 49"},
    {422, "l 4 27 28 27; l 4 27 22 6; k #C02020; w 1; a 4 27 12 12 0 49; l 14 19 18 22"},
    {424, "l 4 27 28 27; l 4 27 22 6; k #C02020; w 1; a 4 27 12 12 0 49; g 12 17 8 14 13 13"},
    {425, "l 4 27 28 27; l 4 27 22 6; k #C02020; w 1; a 4 27 12 12 0 49; g 16 27 13 23 13 31"},
    {467, "l 3 24 29 8; k #C02020; w 1; l 14 12 18 20"},
    {468, "l 3 24 29 8; k #C02020; w 1; l 12 13 16 21; l 16 11 20 19"},
    {469, "l 3 24 29 8; k #C02020; w 1; l 14 12 18 20; g 22 6 28 9 24 13"},
    {470, "l 3 24 29 8; k #C02020; w 1; l 11 14 15 22; l 15 12 19 20; g 22 6 28 9 24 13"},
    {610, "w 1; g 4 28 28 28 4 4; t 16 31 7 1:1:√2"},
    {611, "w 1; g 4 28 28 28 4 14; t 16 31 7 1:√3:2"},
    {612, "w 1; g 4 28 28 28 4 10; t 16 31 7 3:4:5"},
    {613, "w 1; g 4 28 28 28 4 18; t 16 31 7 5:12:13"},
};

QColor parse_colour(const std::string& text) {
    return QColor(QString::fromStdString(text));
}

// Draws an icon's commands; false for a command it does not know.
bool draw_palette_icon(QPainter& p, const char* drawing) {
    std::stringstream all(drawing);
    std::string command;
    QPen pen(QColor(kInk), 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    QBrush fill(Qt::NoBrush);
    while (std::getline(all, command, ';')) {
        std::stringstream in(command);
        std::string op;
        in >> op;
        if (op.empty()) continue;
        std::vector<double> v;
        std::string word;
        std::string text;
        if (op == "k" || op == "f") {
            in >> word;
        } else if (op == "t") {
            double x, y, size;
            in >> x >> y >> size >> text;
            v = {x, y, size};
        } else {
            double d;
            while (in >> d)
                v.push_back(d);
        }
        p.setPen(pen);
        p.setBrush(fill);
        auto points = [&](size_t from) {
            QPolygonF poly;
            for (size_t i = from; i + 1 < v.size(); i += 2)
                poly << QPointF(v[i], v[i + 1]);
            return poly;
        };
        if (op == "k") {
            pen.setColor(parse_colour(word));
        } else if (op == "w" && v.size() == 1) {
            pen.setWidthF(v[0]);
        } else if (op == "f") {
            fill = word == "-" ? QBrush(Qt::NoBrush) : QBrush(parse_colour(word));
        } else if (op == "d") {
            pen.setStyle(pen.style() == Qt::SolidLine ? Qt::DashLine : Qt::SolidLine);
        } else if (op == "l" && v.size() == 4) {
            p.drawLine(QPointF(v[0], v[1]), QPointF(v[2], v[3]));
        } else if (op == "p" && v.size() >= 4) {
            p.drawPolyline(points(0));
        } else if (op == "g" && v.size() >= 6) {
            p.drawPolygon(points(0));
        } else if (op == "r" && v.size() == 4) {
            p.drawRect(QRectF(v[0], v[1], v[2], v[3]));
        } else if (op == "c" && v.size() == 3) {
            p.drawEllipse(QPointF(v[0], v[1]), v[2], v[2]);
        } else if (op == "e" && v.size() == 4) {
            p.drawEllipse(QPointF(v[0], v[1]), v[2], v[3]);
        } else if ((op == "a" || op == "s") && v.size() == 6) {
            const QRectF box(v[0] - v[2], v[1] - v[3], 2 * v[2], 2 * v[3]);
            if (op == "a") p.drawArc(box, int(v[4] * 16), int(v[5] * 16));
            else p.drawPie(box, int(v[4] * 16), int(v[5] * 16));
        } else if (op == "b" && v.size() == 8) {
            QPainterPath path(QPointF(v[0], v[1]));
            path.cubicTo(QPointF(v[2], v[3]), QPointF(v[4], v[5]), QPointF(v[6], v[7]));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        } else if ((op == "o" || op == "O") && v.size() == 2) {
            p.setPen(QPen(pen.color(), 1));
            p.setBrush(op == "o" ? QBrush(pen.color()) : QBrush(Qt::white));
            p.drawEllipse(QPointF(v[0], v[1]), 2.5, 2.5);
        } else if (op == "x" && v.size() == 2) {
            p.drawLine(QPointF(v[0] - 3, v[1] - 3), QPointF(v[0] + 3, v[1] + 3));
            p.drawLine(QPointF(v[0] + 3, v[1] - 3), QPointF(v[0] - 3, v[1] + 3));
        } else if (op == "t" && v.size() == 3 && !text.empty()) {
            QFont f("IPAexGothic");
            f.setPixelSize(int(v[2]));
            f.setBold(true);
            p.setFont(f);
            p.setPen(pen.color());
            p.drawText(QRectF(v[0] - 16, v[1] - v[2], 32, 2 * v[2]), Qt::AlignCenter, QString::fromStdString(text));
        } else {
            return false;
        }
    }
    return true;
}

// The figure editor's own cursors, 32 by 32 with the hot spot in the
// middle: 508 the rotation handles' (a turning arrow, black on a white rim).
QImage rotation_cursor() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(7, 7, 18, 18);
    const QPolygonF head({QPointF(25.5, 9), QPointF(27, 18), QPointF(19, 14)});
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 5.0}, std::pair{QColor(Qt::black), 2.0}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawArc(ring, 30 * 16, 300 * 16);
        p.setBrush(colour);
        p.drawPolygon(head);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(16, 16), 1.5, 1.5);
    return image;
}

bool png_of(const QImage& image, QByteArray& png) {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG");
}

int write_palette_icons(const std::filesystem::path& cpp, const std::filesystem::path& png_dir) {
    std::ostringstream out;
    out << "// Generated by make-program-images --palette-icons; do not edit.\n"
        << "#include \"editors/plexa/ui/palette_icons.h\"\n\n";
    for (const palette_icon& icon : kPaletteIcons) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            if (!draw_palette_icon(p, icon.drawing)) {
                std::fprintf(stderr, "make-program-images: icon %d: a command it cannot draw\n", icon.id);
                return 1;
            }
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) return 1;
        if (!png_dir.empty())
            image.save(QString::fromStdString((png_dir / ("icon" + std::to_string(icon.id) + ".png")).string()), "PNG");
        out << "static const unsigned char icon" << icon.id << "[] = {";
        for (int i = 0; i < png.size(); ++i)
            out << (i % 16 ? " " : "\n    ") << int(uint8_t(png[i])) << ",";
        out << "\n};\n";
    }
    out << "\nconst zv_icon_entry plexa_palette_icon_table[] = {\n";
    for (const palette_icon& icon : kPaletteIcons)
        out << "    {" << icon.id << ", icon" << icon.id << ", sizeof icon" << icon.id << "},\n";
    out << "};\nconst int plexa_palette_icon_table_size = " << std::size(kPaletteIcons) << ";\n";
    QByteArray cursor;
    if (!png_of(rotation_cursor(), cursor)) return 1;
    if (!png_dir.empty()) rotation_cursor().save(QString::fromStdString((png_dir / "cursor508.png").string()), "PNG");
    out << "\nstatic const unsigned char cursor508[] = {";
    for (int i = 0; i < cursor.size(); ++i)
        out << (i % 16 ? " " : "\n    ") << int(uint8_t(cursor[i])) << ",";
    out << "\n};\nconst zv_icon_entry plexa_cursor_table[] = {\n    {508, cursor508, sizeof cursor508},\n};\n"
        << "const int plexa_cursor_table_size = 1;\n";
    std::ofstream file(cpp, std::ios::binary);
    file << out.str();
    return file ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--palette-icons") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return write_palette_icons(argv[2], argc > 3 ? std::filesystem::path(argv[3]) : std::filesystem::path{});
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-program-images OUTDIR\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out / "ui");
    bool ok = write_gif(marker("問題", qRgb(0, 102, 204)), out / "mondai.gif", qRgb(0, 102, 204)) &&
              write_gif(marker("解説", qRgb(204, 0, 153)), out / "kaito.gif", qRgb(204, 0, 153)) &&
              write_gif(marker("答", qRgb(204, 51, 0)), out / "kotae.gif", qRgb(204, 51, 0));
    const QColor blue(40, 110, 200), dark(70, 70, 70), light(230, 230, 230);
    struct named {
        const char* file;
        QImage image;
    } images[] = {
        {"btn_mview.png", button(174, 20, "プリントビューへ ▶", blue, Qt::white)},
        {"btn_pview.png", button(174, 20, "◀ 問題ビューへ", blue, Qt::white)},
        {"btn_pview_insearch.png", button(174, 20, "◀ 問題ビューへ", dark, Qt::white)},
        {"btn_mview_insearch.png", button(174, 20, "編集ビューへ ▶", dark, Qt::white)},
        {"btn_full_on.png", button(20, 20, "◀", light, Qt::black)},
        {"btn_full_off.png", button(20, 20, "▶", light, Qt::black)},
        {"btn_block_on.png", button(20, 20, "B", QColor(0, 102, 255), Qt::white)},
        {"btn_block_off.png", button(20, 20, "B", light, Qt::gray)},
        {"btn_answer_on.png", button(20, 20, "答", QColor(255, 0, 255), Qt::white)},
        {"btn_answer_off.png", button(20, 20, "答", light, Qt::gray)},
        {"btn_explanation_on.png", button(20, 20, "解", QColor(255, 0, 255), Qt::white)},
        {"btn_explanation_off.png", button(20, 20, "解", light, Qt::gray)},
        {"btn_clear.png", button(20, 20, "×", light, Qt::black)},
        {"btn_mydb_edit.png", button(87, 20, "編集", blue, Qt::white)},
        {"btn_mydb_register.png", button(87, 20, "登録", QColor(0, 140, 90), Qt::white)},
        {"btn_mydb_cancel.png", button(87, 20, "キャンセル", light, Qt::black)},
        {"cmd_33046.png", tile("選", QColor(40, 110, 200))},
        {"cmd_33047.png", tile("編", QColor(40, 150, 90))},
        {"cmd_33048.png", tile("設", QColor(200, 130, 30))},
        {"cmd_33255.png", tile("解", QColor(170, 60, 160))},
        {"cmd_33051.png", tile("印", QColor(90, 90, 90))},
        {"cmd_33344.png", tile("自", QColor(30, 140, 160))},
        {"cmd_33050.png", tile("D", QColor(120, 90, 60))},
        {"cmd_33052.png", tile("?", QColor(60, 60, 160))},
    };
    for (const named& n : images) ok = ok && n.image.save(QString::fromStdString((out / "ui" / n.file).string()), "PNG");
    for (const border_icon& b : kBorderIcons)
        ok = ok && border_line_icon(b).save(
                       QString::fromStdString((out / "ui" / ("icon_" + std::to_string(b.id) + ".png")).string()), "PNG");
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    {
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(40, 110, 200));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
        p.setPen(Qt::white);
        p.setFont(label_font(40));
        p.drawText(QRect(2, 2, 60, 60), Qt::AlignCenter, "V");
    }
    ok = ok && icon.save(QString::fromStdString((out / "ui" / "varno.png").string()), "PNG");
    if (!ok) {
        std::fprintf(stderr, "make-program-images: cannot write into %s\n", out.string().c_str());
        return 1;
    }
    return 0;
}
