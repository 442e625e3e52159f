/*
 * Renders the document's formula into several clipboard formats and offers them together, so that
 * a receiving program can take the one it understands. The metafile is recorded first, and a
 * failure there returns 0 before the clipboard is touched. The PNG is then drawn from the same
 * content, and the part file goes through a scratch folder and back into memory.
 */
#include "editors/formula/ui/formula_object_copy.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "editors/control/formula_control_document.h"
#include "editors/control/formula_picture.h"
#include "editors/figure/figure_clipboard.h"
#include "platform/files/file_io.h"
#include "platform/gdi/qt/qt_dc.h"

int zs_copy_formula_object(ZmControlDocument& doc, gdi_qt_font_engine* fonts) {
    formula_document& content = doc.Content();
    if (!content.Formula()) return 0;
    // The picture recorded on a 96-dpi device measuring with the view's fonts.
    gdi_bitmap reference_bitmap(1, 1);
    gdi_qt_dc reference(reference_bitmap, fonts);
    std::vector<uint8_t> emf;
    std::string msg;
    if (formula_record_emf(content, reference, emf, msg) != 0) return 0;
    const gdi_rect frame = formula_picture_frame(content);
    const gdi_size pixels = formula_picture_pixels(frame);
    // A frame that rounds to zero pixels still gets a bitmap of at least 1 by 1.
    gdi_bitmap bitmap(std::max(1, pixels.cx), std::max(1, pixels.cy));
    {
        gdi_qt_dc dc(bitmap, fonts);
        formula_set_picture_origin(dc, frame);
        formula_draw_document(content, dc);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    gdi_qt_image(bitmap).save(&buffer, "PNG");
    // The part file as the document saves it.
    std::vector<uint8_t> part;
    QTemporaryDir scratch;
    // The part file is optional: if the folder, the save or the read fails, part stays empty and
    // only the two pictures are offered.
    if (scratch.isValid()) {
        const std::filesystem::path path = std::filesystem::path(scratch.path().toStdString()) / "frm.zqe";
        std::string bytes;
        if (zqe_save(content, path, msg) == 0 && read_file_nofollow(path, bytes, msg) == 0)
            part.assign(bytes.begin(), bytes.end());
    }
    std::vector<std::pair<std::string, std::vector<uint8_t>>> formats = {
        {"image/x-emf", emf},
        {"image/png", std::vector<uint8_t>(png.begin(), png.end())},
    };
    if (!part.empty()) formats.push_back({kZsPartFileMime, part});
    return zp_clipboard().set_many(formats, {}) ? 1 : 0;
}
