// GIF files through giflib's record reader: the first picture on its logical
// screen, the transparent colour and the screen outside the picture in
// white. The picture's size is checked before any of its pixels are read.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/image/image_formats.h"

namespace {

struct source {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

int read_bytes(GifFileType* gif, GifByteType* buf, int n) {
    auto* s = static_cast<source*>(gif->UserData);
    size_t k = std::min(size_t(n > 0 ? n : 0), s->bytes.size() - s->at);
    std::memcpy(buf, s->bytes.data() + s->at, k);
    s->at += k;
    return int(k);
}

// Reads the first picture's indexes, rows in screen order.
bool read_picture(GifFileType* gif, std::vector<GifPixelType>& raster, int& transparent, std::string& msg,
                  bool& sized) {
    sized = true;
    GifRecordType type;
    do {
        if (DGifGetRecordType(gif, &type) != GIF_OK) return false;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) != GIF_OK) return false;
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
            }
            while (ext)
                if (DGifGetExtensionNext(gif, &ext) != GIF_OK) return false;
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) != GIF_OK) return false;
            const GifImageDesc& d = gif->Image;
            if (!image_size_ok(d.Width, d.Height, msg)) {
                sized = false;
                return false;
            }
            int w = d.Width, h = d.Height;
            raster.assign(size_t(w) * size_t(h), 0);
            if (d.Interlace) {
                static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
                for (int pass = 0; pass < 4; ++pass)
                    for (int y = start[pass]; y < h; y += step[pass])
                        if (DGifGetLine(gif, &raster[size_t(y) * size_t(w)], w) != GIF_OK) return false;
            } else {
                for (int y = 0; y < h; ++y)
                    if (DGifGetLine(gif, &raster[size_t(y) * size_t(w)], w) != GIF_OK) return false;
            }
            return true;
        }
    } while (type != TERMINATE_RECORD_TYPE);
    return false;
}

}  // namespace

int image_decode_gif(std::span<const uint8_t> bytes, gdi_bitmap& out, std::string& msg) {
    source src{bytes, 0};
    int err = 0;
    GifFileType* gif = DGifOpen(&src, read_bytes, &err);
    if (!gif) return image_broken(msg);
    std::vector<GifPixelType> raster;
    int transparent = -1;
    bool sized = true;
    int rc = 0;
    if (!image_size_ok(gif->SWidth, gif->SHeight, msg)) {
        rc = -1;
    } else if (!read_picture(gif, raster, transparent, msg, sized)) {
        rc = sized ? image_broken(msg) : -1;
    } else {
        const GifImageDesc& d = gif->Image;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map) {
            rc = image_broken(msg);
        } else {
            out = gdi_bitmap(gif->SWidth, gif->SHeight);
            for (int y = 0; y < d.Height; ++y) {
                int64_t sy = int64_t(d.Top) + y;
                if (sy < 0 || sy >= out.height) continue;
                for (int x = 0; x < d.Width; ++x) {
                    int64_t sx = int64_t(d.Left) + x;
                    if (sx < 0 || sx >= out.width) continue;
                    int idx = raster[size_t(y) * size_t(d.Width) + size_t(x)];
                    if (idx == transparent || idx >= map->ColorCount) continue;
                    const GifColorType& c = map->Colors[idx];
                    out.at(int32_t(sx), int32_t(sy)) =
                        0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
                }
            }
        }
    }
    int e = 0;
    DGifCloseFile(gif, &e);
    return rc;
}
