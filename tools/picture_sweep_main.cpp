// picture-sweep OUT_DIR PICTURE...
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
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <string>

#include "main/commands/image_insert.h"
#include "main/pdf/page_store.h"
#include "main/pdf/pdf_file.h"
#include "main/view/page_draw.h"
#include "platform/emf/emf_player.h"
#include "platform/fonts/font_config.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/image/image_decode.h"

namespace fs = std::filesystem;

namespace {

std::string fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

bool draw(const fs::path& picture, int32_t w, int32_t h, const fs::path& out) {
    gdi_bitmap page(w, h, 0xFFFFFFFF);
    {
        gdi_qt_dc dc(page);
        std::string msg;
        if (picture.extension() == ".emf" || picture.extension() == ".EMF") {
            emf_file file;
            if (emf_read_file(picture, file, msg) != 0) return false;
            emf_play(file, dc, {0, 0, w, h}, msg);
        } else {
            gdi_bitmap image;
            if (image_load(picture, image, msg) != 0) return false;
            DrawImageInRect(image, dc, {0, 0, w, h});
        }
    }
    return gdi_qt_image(page).save(QString::fromStdString(out.string()), "PNG");
}

bool export_page(const fs::path& picture, int32_t w, int32_t h, const fs::path& out, std::string& msg) {
    folioset_ctx ctx;
    init_pdf_context(ctx, out);
    ctx.faces.font_files = fc_list_font_files();
    const double pw = w * 0.75, ph = h * 0.75;
    const std::string text = "moveto\t10.00\t10.00\r\nplace\t" + fixed(pw) + "\t" + fixed(ph) + "\t" +
                             picture.string() + "\t1\r\n";
    if (CreatePage(ctx, float(pw + 20), float(ph + 20), text, msg) != 1) return false;
    return FinishPdfFile(ctx, msg) == 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: picture-sweep OUT_DIR PICTURE...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    const fs::path out_dir = argv[1];
    std::error_code ec;
    fs::create_directories(out_dir, ec);
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const fs::path picture = fs::absolute(argv[i]);
        const std::string name = picture.stem().string();
        int32_t w = 0, h = 0;
        if (!ReadImageBitmapInfo(picture, w, h)) {
            // Why, for a metafile: its reading, or its size.
            std::string why;
            emf_file file;
            if (picture.extension() == ".emf" && emf_read_file(picture, file, why) == 0) {
                why = "frame " + std::to_string(file.header.frame.left) + "," + std::to_string(file.header.frame.top) +
                      "," + std::to_string(file.header.frame.right) + "," + std::to_string(file.header.frame.bottom);
            }
            std::printf("%s refused %s\n", name.c_str(), why.c_str());
            continue;
        }
        std::printf("%s %d %d\n", name.c_str(), w, h);
        std::fflush(stdout);
        // Very large pictures are looked at smaller.
        while (int64_t(w) * h > 4000 * 4000) {
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
        }
        std::string msg;
        if (!draw(picture, w, h, out_dir / (name + ".screen.png"))) ++failures;
        if (!export_page(picture, w, h, out_dir / (name + ".pdf"), msg)) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), msg.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
