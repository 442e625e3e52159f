// Small pictures as other programs write them, for the tests of the player
// and of the PDF that shows them, the picture mutation driver's seeds and
// the benchmarks: a writer of metafile records by their
// public layout ([MS-EMF]), and a table of pictures, one per record kind or
// state that the player must take, each with what its drawing must show.
//
// Every picture has a frame of 25 x 25 mm on a reference device of 4 pixels
// a millimetre, and is drawn into a 120 x 120 pixel page at (10, 10)-(110,
// 110), so that a logical unit of the default mapping is one page pixel and
// a probe at picture point (x, y) reads page pixel (x + 10, y + 10).
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/emf/emf_picture_records.h"
#include "platform/gdi/gdi_types.h"

namespace emf_test {

constexpr int32_t kPage = 120, kAt = 10, kSize = 100;

constexpr gdi_color kRed = gdi_rgb(255, 0, 0), kGreen = gdi_rgb(0, 160, 0), kBlue = gdi_rgb(0, 0, 255),
                    kBlack = 0, kWhite = gdi_rgb(255, 255, 255);

inline uint32_t word(int32_t v) {
    return uint32_t(v);
}
inline uint32_t word(double v) {
    return std::bit_cast<uint32_t>(float(v));
}

class writer {
  public:
    // A record of 32-bit words after type and size, and more bytes.
    void record(uint32_t type, std::vector<uint32_t> words, const std::vector<uint8_t>& tail = {}) {
        const size_t at = body_.size();
        put(type);
        put(0);
        for (uint32_t w : words)
            put(w);
        body_.insert(body_.end(), tail.begin(), tail.end());
        while ((body_.size() - at) % 4)
            body_.push_back(0);
        set(at + 4, uint32_t(body_.size() - at));
        ++records_;
    }
    void value(uint32_t type, int32_t v) { record(type, {word(v)}); }
    void point(uint32_t type, int32_t x, int32_t y) { record(type, {word(x), word(y)}); }
    void rect(uint32_t type, int32_t l, int32_t t, int32_t r, int32_t b) {
        record(type, {word(l), word(t), word(r), word(b)});
    }
    void pen(uint32_t index, uint32_t style, int32_t width, gdi_color c) {
        record(EMR_CREATEPEN, {index, style, word(width), 0, c});
    }
    // An extended pen of a solid brush, with the lengths of a user's dash
    // style when given.
    void ext_pen(uint32_t index, uint32_t style, uint32_t width, gdi_color c, const std::vector<uint32_t>& dashes = {}) {
        std::vector<uint32_t> w{index, 0, 0, 0, 0, style, width, GDI_BS_SOLID, c, 0, uint32_t(dashes.size())};
        w.insert(w.end(), dashes.begin(), dashes.end());
        record(EMR_EXTCREATEPEN, w);
    }
    void brush(uint32_t index, uint32_t style, gdi_color c, uint32_t hatch = 0) {
        record(EMR_CREATEBRUSHINDIRECT, {index, style, c, hatch});
    }
    void select(uint32_t index) { record(EMR_SELECTOBJECT, {index}); }
    // A solid brush of the colour and the null pen, selected.
    void fill_with(gdi_color c, uint32_t index = 1) {
        brush(index, GDI_BS_SOLID, c);
        select(index);
        select(EMF_STOCK_NULL_PEN);
    }
    void points(uint32_t type, const std::vector<gdi_point>& pts) {
        const bool small = type >= 85 && type <= 92;
        std::vector<uint32_t> w{0, 0, 0, 0, uint32_t(pts.size())};
        for (gdi_point p : pts) {
            if (small) {
                w.push_back(uint32_t(uint16_t(p.x)) | uint32_t(uint16_t(p.y)) << 16);
            } else {
                w.push_back(word(p.x));
                w.push_back(word(p.y));
            }
        }
        record(type, w);
    }
    void poly_poly16(uint32_t type, const std::vector<std::vector<gdi_point>>& polys) {
        std::vector<uint32_t> w{0, 0, 0, 0, uint32_t(polys.size()), 0};
        uint32_t n = 0;
        for (const auto& p : polys) {
            w.push_back(uint32_t(p.size()));
            n += uint32_t(p.size());
        }
        w[5] = n;
        for (const auto& p : polys)
            for (gdi_point q : p)
                w.push_back(uint32_t(uint16_t(q.x)) | uint32_t(uint16_t(q.y)) << 16);
        record(type, w);
    }
    void xform(uint32_t type, double m11, double m12, double m21, double m22, double dx, double dy,
               uint32_t mode = 0) {
        std::vector<uint32_t> w{word(m11), word(m12), word(m21), word(m22), word(dx), word(dy)};
        if (type == EMR_MODIFYWORLDTRANSFORM) w.push_back(mode);
        record(type, w);
    }
    void font(uint32_t index, int32_t height, int32_t escapement = 0, const std::u16string& face = u"Arial",
              uint8_t charset = 0) {
        std::vector<uint32_t> w{index, word(height), 0, word(escapement), word(escapement), 400, uint32_t(charset) << 24, 0};
        std::vector<uint8_t> tail(64, 0);
        for (size_t i = 0; i < face.size() && i < 31; ++i) {
            tail[2 * i] = uint8_t(face[i]);
            tail[2 * i + 1] = uint8_t(face[i] >> 8);
        }
        record(EMR_EXTCREATEFONTINDIRECTW, w, tail);
    }
    // ExtTextOutW in the advanced graphics mode, with the rectangle unless
    // the options leave it out.
    void text(int32_t x, int32_t y, const std::u16string& s, std::vector<int32_t> dx = {}, uint32_t options = 0,
              gdi_rect r = {}) {
        const bool has_rect = !(options & EMF_ETO_NO_RECT);
        const uint32_t fixed = has_rect ? 76 : 60;
        const uint32_t off_string = fixed, off_dx = dx.empty() ? 0 : fixed + uint32_t((s.size() * 2 + 3) / 4 * 4);
        std::vector<uint32_t> w{0, 0, 0, 0, 2, word(1.0), word(1.0), word(x), word(y), uint32_t(s.size()), off_string,
                                options};
        if (has_rect) {
            w.push_back(word(r.left));
            w.push_back(word(r.top));
            w.push_back(word(r.right));
            w.push_back(word(r.bottom));
        }
        w.push_back(off_dx);
        std::vector<uint8_t> tail;
        for (char16_t c : s) {
            tail.push_back(uint8_t(c));
            tail.push_back(uint8_t(c >> 8));
        }
        while (tail.size() % 4)
            tail.push_back(0);
        for (int32_t d : dx)
            for (int i = 0; i < 4; ++i)
                tail.push_back(uint8_t(uint32_t(d) >> (8 * i)));
        record(EMR_EXTTEXTOUTW, w, tail);
    }
    // ExtTextOutA of bytes in the advanced graphics mode, without a
    // rectangle, each byte advancing by `advance`.
    void text_bytes(int32_t x, int32_t y, const std::string& bytes, int32_t advance) {
        const uint32_t fixed = 60, off_dx = fixed + uint32_t((bytes.size() + 3) / 4 * 4);
        std::vector<uint32_t> w{0, 0, 0, 0, 2, word(1.0), word(1.0), word(x), word(y), uint32_t(bytes.size()), fixed,
                                EMF_ETO_NO_RECT, off_dx};
        std::vector<uint8_t> tail(bytes.begin(), bytes.end());
        while (tail.size() % 4)
            tail.push_back(0);
        for (size_t i = 0; i < bytes.size(); ++i)
            for (int k = 0; k < 4; ++k)
                tail.push_back(uint8_t(uint32_t(advance) >> (8 * k)));
        record(EMR_EXTTEXTOUTA, w, tail);
    }
    // A bottom-up 24-bit bitmap of w x h pixels of colour(x, y) (y from the
    // top), as the header and bits that follow a record's fixed fields.
    static std::vector<uint8_t> dib(int32_t w, int32_t h, std::function<gdi_color(int32_t, int32_t)> colour,
                                    uint32_t& cb_bmi, uint32_t& cb_bits) {
        std::vector<uint8_t> o;
        auto put32 = [&o](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                o.push_back(uint8_t(v >> (8 * i)));
        };
        put32(40);
        put32(uint32_t(w));
        put32(uint32_t(h));
        put32(1 | 24 << 16);
        for (int i = 0; i < 6; ++i)
            put32(0);
        cb_bmi = 40;
        const size_t stride = (size_t(w) * 3 + 3) / 4 * 4;
        for (int32_t y = h - 1; y >= 0; --y) {
            const size_t row = o.size();
            for (int32_t x = 0; x < w; ++x) {
                const gdi_color c = colour(x, y);
                o.push_back(uint8_t(gdi_blue(c)));
                o.push_back(uint8_t(gdi_green(c)));
                o.push_back(uint8_t(gdi_red(c)));
            }
            o.resize(row + stride, 0);
        }
        cb_bits = uint32_t(o.size() - 40);
        return o;
    }
    // StretchDIBits of a bitmap into the destination box.
    void stretch_bits(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t scx, int32_t scy,
                      int32_t w, int32_t h, std::function<gdi_color(int32_t, int32_t)> colour,
                      uint32_t rop = GDI_SRCCOPY) {
        uint32_t cb_bmi = 0, cb_bits = 0;
        const std::vector<uint8_t> bits = dib(w, h, colour, cb_bmi, cb_bits);
        record(EMR_STRETCHDIBITS, {0, 0, 0, 0, word(x), word(y), word(sx), word(sy), word(scx), word(scy), 80, cb_bmi,
                                   80 + cb_bmi, cb_bits, 0, rop, word(cx), word(cy)},
               bits);
    }
    // The block transfers 76, 77, 114 and 116 of a bitmap (none: w = 0);
    // `extra` is the blend function, the transparent colour or the source's
    // background colour.
    void transfer(uint32_t type, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t rop_or_extra, int32_t w,
                  int32_t h, std::function<gdi_color(int32_t, int32_t)> colour = {}) {
        uint32_t cb_bmi = 0, cb_bits = 0;
        const std::vector<uint8_t> bits = w > 0 ? dib(w, h, colour, cb_bmi, cb_bits) : std::vector<uint8_t>{};
        const uint32_t fixed = type == EMR_BITBLT ? 100 : 108;
        std::vector<uint32_t> words{0, 0, 0, 0, word(x), word(y), word(cx), word(cy), rop_or_extra, 0, 0,
                                    word(1.0), 0, 0, word(1.0), 0, 0, 0, 0,
                                    w > 0 ? fixed : 0, cb_bmi, w > 0 ? fixed + cb_bmi : 0, cb_bits};
        if (type != EMR_BITBLT) {
            words.push_back(word(w));
            words.push_back(word(h));
        }
        record(type, words, bits);
    }

    // The picture: header (frame 25 x 25 mm, 4 pixels a millimetre), the
    // records, the end record.
    std::vector<uint8_t> finish(uint16_t handles = 16) const {
        std::vector<uint8_t> out;
        auto put_to = [&out](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back(uint8_t(v >> (8 * i)));
        };
        const std::vector<uint32_t> header{EMR_HEADER, 108, 0, 0, 99, 99, 0, 0, 2500, 2500, EMF_SIGNATURE, 0x10000,
                                           0, records_ + 2, handles, 0, 0, 0, 1000, 1000, 250, 250, 0, 0, 0,
                                           250000, 250000};
        for (uint32_t v : header)
            put_to(v);
        out.insert(out.end(), body_.begin(), body_.end());
        for (uint32_t v : {uint32_t(EMR_EOF), 20u, 0u, 16u, 20u})
            put_to(v);
        const uint32_t size = uint32_t(out.size());
        for (int i = 0; i < 4; ++i)
            out[48 + size_t(i)] = uint8_t(size >> (8 * i));
        return out;
    }

  private:
    void put(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            body_.push_back(uint8_t(v >> (8 * i)));
    }
    void set(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            body_[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
    std::vector<uint8_t> body_;
    uint32_t records_ = 0;
};

// What a drawn picture must show: colours at points of the picture (within
// a tolerance a channel), or a check of its own.
struct probe {
    int32_t x = 0, y = 0;
    gdi_color colour = 0;
    int tolerance = 0;
};

struct picture_case {
    const char* what;
    std::function<void(writer&)> draw;
    std::vector<probe> probes;
    // A check of the whole page bitmap (text, spacing, patterns); empty
    // when the probes say it all. Returns an empty text or what is wrong.
    std::function<std::string(const gdi_bitmap& page)> check = {};
    // The PDF is compared with the page only for drawings of vectors and
    // bitmaps; text is drawn by the PDF's own fonts. What the PDF cannot
    // draw as the page does (inverting the paper, a bitmap laid over with
    // transparency, bitmap patterns) is not compared either.
    bool compare_pdf = true;
    // The PDF is compared pixel by pixel, or only by its amount of ink (a
    // pattern whose cells may lie a pixel apart).
    bool pdf_pixels = true;
};

// The ink (pixels not white) of a page within a rectangle of picture
// coordinates.
inline int ink_in(const gdi_bitmap& page, int32_t l, int32_t t, int32_t r, int32_t b) {
    int n = 0;
    for (int32_t y = std::max(0, t + kAt); y < std::min(kPage, b + kAt); ++y)
        for (int32_t x = std::max(0, l + kAt); x < std::min(kPage, r + kAt); ++x)
            n += (page.at(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

}  // namespace emf_test
