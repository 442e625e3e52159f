// Build-time generator of the program folder's pictures: the markers that
// label a problem's parts on the worksheet ("mondai.gif", "kaito.gif",
// "kotae.gif"), the buttons of the worksheet view's info bar, the icons of
// the workflow and management bars and the program's icon. Everything is
// drawn here with Qt's painter, so the program carries one consistent set of
// its own.
//
//   make-program-images OUTDIR     writes OUTDIR/*.gif and OUTDIR/ui/*.png
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

}  // namespace

int main(int argc, char** argv) {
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
