// picture-sweep [--scale PERCENT] OUT_DIR PICTURE...
//
// Takes each picture file (EMF, BMP, JPEG, GIF, PNG) as the picture command
// and the page do: measures it as the insert does (its pixels at 96 dpi),
// draws it at that size as the worksheet page draws a picture (a metafile
// played into its rectangle, an image stretched into it over white) into
// OUT_DIR/NAME.screen.png, and exports a page that places it at that size
// (0.75 pt a pixel, 10 pt from the corner) through the PDF export's page
// storing into OUT_DIR/NAME.pdf. One line a picture on the standard output:
// the name, then "refused" or the width and height in pixels. Used by
// scripts/picture-sweep to set the pictures beside an outside renderer's.
// With --scale, each picture is drawn and exported at that percentage of
// its measured size, as a picture fitted to a column is (the line gives
// the drawn size).
//
// picture-sweep --compare PAGE.png PDF.png
//
// Sets a drawn picture against the PDF's page rendered by pdftoppm as the
// export tests do, block by block, and prints "alike" or the number of
// blocks that differ, with each block on the standard error; exits 1 when
// an image cannot be read.
#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/emf/emf_picture_size.h"
#include "platform/emf/emf_reader.h"
#include "platform/fonts/font_config.h"
#include "platform/gdi/qt/qt_dc.h"
#include "tools/picture_compare.h"
#include "tools/picture_pipeline.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--compare") {
        const QImage page(QString::fromLocal8Bit(argv[2])), pdf(QString::fromLocal8Bit(argv[3]));
        if (page.isNull() || pdf.isNull()) return 1;
        const std::vector<std::string> differ = ink_differences(page, {pdf});
        if (differ.empty())
            std::printf("alike\n");
        else
            std::printf("%zu blocks differ\n", differ.size());
        for (const std::string& block : differ)
            std::fprintf(stderr, "%s\n", block.c_str());
        return 0;
    }
    int first = 1, percent = 100;
    if (argc > 2 && std::string(argv[1]) == "--scale") {
        percent = std::atoi(argv[2]);
        first = 3;
    }
    if (argc < first + 2 || percent < 1 || percent > 1000) {
        std::fprintf(stderr, "usage: picture-sweep [--scale PERCENT] OUT_DIR PICTURE...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    const fs::path out_dir = argv[first];
    std::error_code ec;
    fs::create_directories(out_dir, ec);
    pdf_faces faces;
    faces.font_files = fc_list_font_files();
    int failures = 0;
    for (int i = first + 1; i < argc; ++i) {
        const fs::path picture = fs::absolute(argv[i]);
        const std::string name = picture.stem().string();
        int32_t w = 0, h = 0;
        std::string note;
        if (!picture_measure(picture, w, h)) {
            // Why, for a metafile: its reading, or its size (one whose
            // bitmap would pass the insert's limit is still drawn, smaller,
            // to be looked at).
            std::string why;
            emf_file file;
            if (picture.extension() != ".emf" || emf_read_file(picture, file, why) != 0 ||
                !emf_picture_pixels(file.header, w, h)) {
                std::printf("%s refused %s\n", name.c_str(), why.c_str());
                continue;
            }
            note = " refused as too large at " + std::to_string(w) + " x " + std::to_string(h);
            while (w > 1000 || h > 1000) {
                w = std::max(1, w / 2);
                h = std::max(1, h / 2);
            }
        }
        if (percent != 100) {
            w = std::max(1, int(std::lround(w * percent / 100.0)));
            h = std::max(1, int(std::lround(h * percent / 100.0)));
        }
        std::printf("%s %d %d%s\n", name.c_str(), w, h, note.c_str());
        std::fflush(stdout);
        // Very large pictures are looked at smaller.
        while (int64_t(w) * h > 4000 * 4000) {
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
        }
        std::string msg;
        gdi_bitmap page;
        if (!picture_draw(picture, w, h, page) ||
            !gdi_qt_image(page).save(QString::fromStdString((out_dir / (name + ".screen.png")).string()), "PNG"))
            ++failures;
        if (!picture_export(picture, w, h, out_dir / (name + ".pdf"), faces, msg)) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), msg.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
