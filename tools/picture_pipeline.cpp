#include "tools/picture_pipeline.h"

#include <cstdio>

#include "main/commands/image_insert.h"
#include "main/pdf/pdf_file.h"
#include "main/view/page_draw.h"
#include "platform/emf/emf_player.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/image/image_decode.h"

namespace {

std::string two_decimals(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

bool is_metafile(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".emf";
}

}  // namespace

bool picture_measure(const std::filesystem::path& picture, int32_t& width, int32_t& height) {
    return ReadImageBitmapInfo(picture, width, height);
}

bool picture_draw(const std::filesystem::path& picture, int32_t width, int32_t height, gdi_bitmap& page) {
    page = gdi_bitmap(width, height, 0xFFFFFFFF);
    gdi_qt_dc dc(page);
    std::string msg;
    if (is_metafile(picture)) {
        emf_file file;
        if (emf_read_file(picture, file, msg) != 0) return false;
        emf_play(file, dc, {0, 0, width, height}, msg);
        return true;
    }
    gdi_bitmap image;
    if (image_load(picture, image, msg) != 0) return false;
    DrawImageInRect(image, dc, {0, 0, width, height});
    return true;
}

bool picture_export(const std::filesystem::path& picture, int32_t width, int32_t height,
                    const std::filesystem::path& pdf, const pdf_faces& faces, std::string& msg) {
    folioset_ctx ctx;
    init_pdf_context(ctx, pdf);
    ctx.faces = faces;
    const double pw = width * 0.75, ph = height * 0.75;
    const std::string text = "moveto\t10.00\t10.00\r\nplace\t" + two_decimals(pw) + "\t" + two_decimals(ph) + "\t" +
                             picture.string() + "\t1\r\n";
    if (CreatePage(ctx, float(pw + 20), float(ph + 20), text, msg) != 1) return false;
    return FinishPdfFile(ctx, msg) == 1;
}
