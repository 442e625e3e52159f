/*
 * Holds one decoded picture and moves it between file, archive and device context. Files and
 * archives are both read by the platform's decoder, while storing writes out a complete bitmap
 * file. The bitmap is empty after Free or a failed LoadFile, and the draw methods then return
 * false without painting.
 */
#include "editors/figure/figure_dib.h"

#include "platform/image/image_decode.h"

const arc_class CZpDIB::klass{"CZpDIB", 0, nullptr, []() -> arc_object* { return new CZpDIB; }};

namespace {

// Low byte first, whatever the host's byte order: 0x4D42 becomes 42 4D, the letters "BM".
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

constexpr uint32_t kInfoHeader = 40;

}  // namespace

int CZpDIB::LoadFile(const std::filesystem::path& path) {
    std::string msg;
    gdi_bitmap b;
    if (image_load(path, b, msg) != 0) {
        bitmap_ = {};
        return 0;
    }
    bitmap_ = std::move(b);
    return 1;
}

int CZpDIB::Free() {
    bitmap_ = {};
    return 1;
}

void CZpDIB::Serialize(arc_archive& ar) {
    if (ar.is_storing()) {
        // The file header, then the packed bitmap: a bottom-up 32-bit image.
        uint32_t image = uint32_t(bitmap_.width) * 4u * uint32_t(bitmap_.height);
        // A picture of 2 by 3 pixels has 24 image bytes, so packed is 64 and the file size field
        // holds 78.
        uint32_t packed = kInfoHeader + image;
        std::vector<uint8_t> b;
        put16(b, 0x4D42);
        put32(b, packed + 14);
        put16(b, 0);
        put16(b, 0);
        put32(b, kInfoHeader + 14);
        put32(b, kInfoHeader);
        put32(b, uint32_t(bitmap_.width));
        put32(b, uint32_t(bitmap_.height));
        put16(b, 1);
        put16(b, 32);
        put32(b, 0);
        put32(b, image);
        put32(b, 2835);
        put32(b, 2835);
        put32(b, 0);
        put32(b, 0);
        // A positive height in the header means bottom-up rows, so the last row goes first. Rows
        // of 32-bit pixels need no padding.
        for (int32_t y = bitmap_.height; y-- > 0;)
            for (int32_t x = 0; x < bitmap_.width; ++x) {
                uint32_t p = bitmap_.at(x, y);
                b.push_back(uint8_t(p));
                b.push_back(uint8_t(p >> 8));
                b.push_back(uint8_t(p >> 16));
                b.push_back(0);
            }
        ar.put_bytes(b.data(), b.size());
        return;
    }
    std::vector<uint8_t> file(14);
    ar.get_bytes(file.data(), 14);
    if (file[0] != 'B' || file[1] != 'M') ar.fail(arc_fault::bad_data, "Bitmap without its type");
    uint32_t size = uint32_t(file[2]) | uint32_t(file[3]) << 8 | uint32_t(file[4]) << 16 | uint32_t(file[5]) << 24;
    // The lower bound comes first because size - 14 is unsigned and would wrap. The upper bound
    // stops a forged size before the buffer grows to it.
    if (size < 14 || size - 14 > ar.bytes_left()) ar.fail(arc_fault::bad_count, "Bitmap longer than the archive");
    file.resize(size);
    ar.get_bytes(file.data() + 14, size - 14);
    gdi_bitmap b;
    std::string msg;
    if (image_decode(file, b, msg) != 0) ar.fail(arc_fault::bad_data, "Broken bitmap");
    bitmap_ = std::move(b);
}

bool CZpDIB::DrawStretched(gdi_dc* dc, const gdi_rect& rect, uint32_t rop) {
    if (!dc || IsEmpty()) return false;
    return dc->stretch_blt(rect.left, rect.top, rect.width(), rect.height(), bitmap_, 0, 0, bitmap_.width,
                           bitmap_.height, rop);
}

bool CZpDIB::Draw(gdi_dc* dc, const gdi_point& at) {
    if (!dc || IsEmpty()) return false;
    return dc->bit_blt(at.x, at.y, bitmap_.width, bitmap_.height, bitmap_, 0, 0, GDI_SRCCOPY);
}
