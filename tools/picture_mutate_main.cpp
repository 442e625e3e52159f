// picture-mutate [--format emf|png|jpeg|gif|bmp|all] [--seconds N | --runs N] [--seed S]
//                [--corpus DIR] [--out DIR]
//
// Mutation runs of the picture readers: seed pictures of each format, made
// here (the player tests' small metafiles and one of our recorder's, images
// written by Qt and giflib) or read from a folder given, are changed at
// random (bits flipped, bytes and 16- and 32-bit fields set to edge values,
// pieces cut, repeated or dropped) and taken as a teacher's picture is:
// measured by the insert, drawn by the page at the measured size (at most
// 512 pixels a side) and at 64 x 64, and placed on a PDF page. A crash or a
// sanitizer report ends the process with the input it was given left in
// OUT/current.EXT (OUT defaults to a folder under /tmp). The last line
// counts the runs, the refused pictures and the seconds.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gif_lib.h>
#include <zlib.h>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/emf/emf_sample_pictures.h"
#include "platform/emf/emf_recorder.h"
#include "platform/fonts/font_config.h"
#include "tools/picture_pipeline.h"

namespace fs = std::filesystem;

namespace {

using bytes = std::vector<uint8_t>;

bytes qt_image(const QImage& image, const char* format, int quality = -1) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes(data.begin(), data.end());
}

QImage sample_image(int w, int h, QImage::Format format) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 255 / w, y * 255 / h, (x ^ y) & 0xFF, (x + y) % 3 ? 255 : 90));
    return image.convertToFormat(format);
}

int gif_write(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// A GIF of w x h pixels of a palette of `colours`, written by giflib.
bytes gif_image(int w, int h, int colours, bool interlaced) {
    bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, gif_write, &error);
    if (!gif) return out;
    ColorMapObject* map = GifMakeMapObject(colours, nullptr);
    for (int i = 0; i < colours; ++i)
        map->Colors[i] = {GifByteType(i * 37), GifByteType(i * 91), GifByteType(255 - i * 13)};
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, w, h, 8, 0, map);
    std::vector<GifByteType> row(static_cast<size_t>(w));
    EGifPutImageDesc(gif, 0, 0, w, h, interlaced, nullptr);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            row[size_t(x)] = GifByteType((x / 3 + y / 2) % colours);
        EGifPutLine(gif, row.data(), w);
    }
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
    return out;
}

bytes recorder_picture() {
    const gdi_rect frame{0, 0, int32_t(120 * EMF_UNITS_PER_PIXEL), int32_t(60 * EMF_UNITS_PER_PIXEL)};
    emf_recorder rec(&frame);
    rec.select_pen({GDI_PS_SOLID, 2, gdi_rgb(200, 0, 0)});
    rec.select_brush({GDI_BS_HATCHED, gdi_rgb(0, 0, 200), GDI_HS_CROSS, {}});
    rec.rectangle(5, 5, 60, 40);
    rec.ellipse(50, 10, 110, 55);
    gdi_font f;
    f.face = "IPAexGothic";
    f.height = -14;
    rec.select_font(f);
    rec.text_out(10, 40, u"x²＋数");
    gdi_bitmap b(4, 3, 0xFF336699);
    rec.stretch_blt(70, 5, 20, 15, b, 0, 0, 4, 3, GDI_SRCCOPY);
    return rec.finish();
}

std::map<std::string, std::vector<bytes>> seed_pictures(const std::string& corpus) {
    std::map<std::string, std::vector<bytes>> seeds;
    for (const emf_test::picture_case& c : emf_test::picture_cases()) {
        emf_test::writer w;
        c.draw(w);
        seeds["emf"].push_back(w.finish());
    }
    seeds["emf"].push_back(recorder_picture());
    for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_Indexed8,
                             QImage::Format_Grayscale8, QImage::Format_Mono}) {
        seeds["png"].push_back(qt_image(sample_image(37, 23, f), "PNG"));
        seeds["bmp"].push_back(qt_image(sample_image(37, 23, f), "BMP"));
    }
    for (int q : {5, 50, 95}) {
        seeds["jpeg"].push_back(qt_image(sample_image(40, 24, QImage::Format_RGB32), "JPEG", q));
        seeds["jpeg"].push_back(qt_image(sample_image(17, 9, QImage::Format_Grayscale8), "JPEG", q));
    }
    seeds["gif"].push_back(gif_image(30, 20, 16, false));
    seeds["gif"].push_back(gif_image(9, 31, 256, true));
    seeds["gif"].push_back(gif_image(1, 1, 2, false));
    if (!corpus.empty()) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(corpus, ec)) {
            std::string ext = e.path().extension().string();
            for (char& c : ext)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            if (ext == ".jpg") ext = ".jpeg";
            if (ext.size() < 2 || !seeds.count(ext.substr(1))) continue;
            std::ifstream in(e.path(), std::ios::binary);
            bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!b.empty() && b.size() < (8u << 20)) seeds[ext.substr(1)].push_back(std::move(b));
        }
    }
    return seeds;
}

// Changes a picture in one to four ways.
void mutate(bytes& b, std::mt19937_64& rng) {
    static const uint32_t edges[] = {0, 1, 2, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF,
                                     0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0x3FFFFFFF, 12, 16, 40, 108};
    auto pick = [&](size_t n) { return n ? size_t(rng() % n) : 0; };
    const int changes = 1 + int(rng() % 4);
    for (int k = 0; k < changes && !b.empty(); ++k) {
        switch (rng() % 7) {
            case 0:
                b[pick(b.size())] ^= uint8_t(1u << (rng() % 8));
                break;
            case 1:
                b[pick(b.size())] = uint8_t(edges[rng() % 6]);
                break;
            case 2:
            case 3: {
                // A 32-bit field of a record (the formats' fields are
                // aligned within their records) or a 16-bit one.
                const bool wide = rng() % 2;
                size_t at = pick(b.size());
                if (wide) at &= ~size_t(3);
                const uint32_t v = rng() % 3 ? edges[rng() % std::size(edges)] : uint32_t(rng());
                for (size_t i = 0; i < (wide ? 4u : 2u) && at + i < b.size(); ++i)
                    b[at + i] = uint8_t(v >> (8 * i));
                break;
            }
            case 4:
                b.resize(pick(b.size()) + 1);
                break;
            case 5: {
                const size_t at = pick(b.size()), n = std::min<size_t>(1 + pick(64), b.size() - at);
                bytes piece(b.begin() + long(at), b.begin() + long(at + n));
                b.insert(b.begin() + long(pick(b.size())), piece.begin(), piece.end());
                break;
            }
            case 6: {
                const size_t at = pick(b.size()), n = std::min<size_t>(1 + pick(64), b.size() - at);
                b.erase(b.begin() + long(at), b.begin() + long(at + n));
                break;
            }
        }
    }
}

// A mutated PNG file's chunks get their checksums back, so that the
// decoder reads past them into the chunks' contents.
void fix_png_checksums(bytes& b) {
    size_t at = 8;
    while (at + 12 <= b.size()) {
        const uint32_t n = uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
        if (n > b.size() - at - 12) break;
        const uLong crc = crc32(0, b.data() + at + 4, uInt(n + 4));
        for (int i = 0; i < 4; ++i)
            b[at + 8 + n + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
        at += 12 + n;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string format = "all", corpus;
    double seconds = 0;
    long runs = 0;
    uint64_t seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    fs::path out = fs::temp_directory_path() / ("picture-mutate-" + std::to_string(::getpid()));
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--format") format = v;
        else if (k == "--seconds") seconds = std::stod(v);
        else if (k == "--runs") runs = std::stol(v);
        else if (k == "--seed") seed = std::stoull(v);
        else if (k == "--corpus") corpus = v;
        else if (k == "--out") out = v;
        else {
            std::fprintf(stderr, "picture-mutate: unknown option %s\n", k.c_str());
            return 2;
        }
    }
    if (seconds <= 0 && runs <= 0) runs = 100;
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    std::error_code ec;
    fs::create_directories(out, ec);
    const auto seeds = seed_pictures(corpus);
    std::vector<std::string> formats;
    for (const auto& [name, list] : seeds)
        if ((format == "all" || format == name) && !list.empty()) formats.push_back(name);
    if (formats.empty()) {
        std::fprintf(stderr, "picture-mutate: no seeds of format %s\n", format.c_str());
        return 2;
    }
    pdf_faces faces;
    faces.font_files = fc_list_font_files();
    std::mt19937_64 rng(seed);
    std::printf("seed %llu, formats:", static_cast<unsigned long long>(seed));
    for (const std::string& f : formats)
        std::printf(" %s (%zu seeds)", f.c_str(), seeds.at(f).size());
    std::printf("\n");
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    long done = 0, refused = 0;
    while ((runs > 0 && done < runs) || (seconds > 0 && elapsed() < seconds)) {
        const std::string& f = formats[done % long(formats.size())];
        const auto& list = seeds.at(f);
        bytes b = list[size_t(rng() % list.size())];
        mutate(b, rng);
        if (f == "png" && rng() % 4) fix_png_checksums(b);
        const fs::path current = out / ("current." + f), pdf = out / "current.pdf";
        {
            std::ofstream o(current, std::ios::binary | std::ios::trunc);
            o.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        }
        int32_t w = 0, h = 0;
        std::string msg;
        gdi_bitmap page;
        if (picture_measure(current, w, h)) {
            w = std::min(w, 512);
            h = std::min(h, 512);
            picture_draw(current, w, h, page);
            picture_export(current, w, h, pdf, faces, msg);
        } else {
            ++refused;
        }
        // A picture already in a document is drawn and printed whatever the
        // insert would have said of it.
        picture_draw(current, 64, 64, page);
        picture_export(current, 64, 64, pdf, faces, msg);
        ++done;
    }
    std::printf("runs %ld, refused by the insert %ld, seconds %.1f\n", done, refused, elapsed());
    for (const char* ext : {".emf", ".png", ".jpeg", ".gif", ".bmp", ".pdf"})
        fs::remove(out / (std::string("current") + ext), ec);
    return 0;
}
