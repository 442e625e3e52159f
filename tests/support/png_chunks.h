// PNG files written chunk by chunk for the tests of the image readers: any
// depth and colour type, with a palette and its transparency when given,
// so that the layouts a drawing program would not write can be tried too.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

// A PNG of the header, the palette (PLTE) and transparency (tRNS) when not
// empty, and the rows (each led by its filter byte) in one IDAT.
inline std::string png_file(uint32_t w, uint32_t h, int depth, int colour_type, const std::string& palette,
                            const std::string& transparency, const std::string& rows) {
    auto be = [](std::string& out, uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            out += char(v >> s);
    };
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        be(out, uint32_t(data.size()));
        const std::string body = std::string(type, 4) + data;
        out += body;
        be(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    };
    std::string ihdr;
    be(ihdr, w);
    be(ihdr, h);
    ihdr += {char(depth), char(colour_type), 0, 0, 0};
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", ihdr);
    if (!palette.empty()) chunk(png, "PLTE", palette);
    if (!transparency.empty()) chunk(png, "tRNS", transparency);
    uLongf n = compressBound(uLong(rows.size()));
    std::string z(n, '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(rows.data()), uLong(rows.size()));
    chunk(png, "IDAT", z.substr(0, n));
    chunk(png, "IEND", "");
    return png;
}
