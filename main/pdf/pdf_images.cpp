#include "main/pdf/pdf_images.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "main/pdf/font_use.h"
#include "main/pdf/page_store.h"
#include "main/pdf/pdf_commands.h"
#include "main/text/units.h"
#include "platform/image/image_decode.h"

int load_pdf_image(const std::filesystem::path& path, gdi_bitmap& out, std::string& msg) {
    std::vector<uint8_t> data;
    std::string inner;
    if (read_binary_file(path, data, inner) > 0 && image_decode(data, out, inner) == 0) return 0;
    msg = "Unknown file format(" + path.string() + ")";
    return -1;
}

int make_palette_image(const gdi_bitmap& image, std::vector<uint32_t>& palette, std::vector<uint8_t>& indices) {
    palette.clear();
    indices.assign(image.pixels.size(), 0);
    std::unordered_map<uint32_t, int> slot;
    std::vector<uint32_t> colours;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        uint32_t p = image.pixels[i];
        // Packed as blue x 65536 + green x 256 + red.
        uint32_t c = (p & 0xFF) << 16 | (p & 0xFF00) | ((p >> 16) & 0xFF);
        auto [it, fresh] = slot.try_emplace(c, int(colours.size()));
        if (fresh) {
            if (colours.size() == 256) return -1;
            colours.push_back(c);
        }
        indices[i] = uint8_t(it->second);
    }
    std::vector<int> order(colours.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = int(k);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return colours[std::size_t(a)] > colours[std::size_t(b)]; });
    std::vector<uint8_t> renumber(colours.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        renumber[std::size_t(order[k])] = uint8_t(k);
        palette.push_back(colours[std::size_t(order[k])]);
    }
    for (uint8_t& i : indices)
        i = renumber[i];
    return int(palette.size());
}

void make_direct_image(const gdi_bitmap& image, std::vector<uint8_t>& rgb) {
    rgb.clear();
    rgb.reserve(image.pixels.size() * 3);
    for (uint32_t p : image.pixels) {
        rgb.push_back(uint8_t(p >> 16));
        rgb.push_back(uint8_t(p >> 8));
        rgb.push_back(uint8_t(p));
    }
}

int check_pdf_image(const std::filesystem::path& path, std::string& msg) {
    gdi_bitmap image;
    if (load_pdf_image(path, image, msg) < 0) return -2;
    std::vector<uint32_t> palette;
    std::vector<uint8_t> data;
    if (make_palette_image(image, palette, data) < 0) make_direct_image(image, data);
    long n = deflated_size(data, msg);
    if (n == -999) return -999;
    return n < 0 ? int(n) : 0;
}

std::vector<uint8_t> bmp_file_of(const gdi_bitmap& bitmap) {
    const uint32_t row = (uint32_t(bitmap.width) * 3 + 3) & ~3u, data = row * uint32_t(bitmap.height);
    std::vector<uint8_t> out;
    auto put16 = [&](uint32_t v) { out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8)); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    out.push_back('B'), out.push_back('M');
    put32(54 + data), put32(0), put32(54);
    put32(40), put32(uint32_t(bitmap.width)), put32(uint32_t(bitmap.height)), put16(1), put16(24);
    put32(0), put32(data), put32(3780), put32(3780), put32(0), put32(0);
    for (int32_t y = bitmap.height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < bitmap.width; ++x) {
            const uint32_t p = bitmap.at(x, y);
            out.push_back(uint8_t(p)), out.push_back(uint8_t(p >> 8)), out.push_back(uint8_t(p >> 16));
        }
        for (uint32_t k = uint32_t(bitmap.width) * 3; k < row; ++k) out.push_back(0);
    }
    return out;
}

std::string pdf_escape_palette_byte(uint8_t b) {
    switch (b) {
        case '\b': return "\\b";
        case '\t': return "\\t";
        case '\n': return "\\n";
        case '\f': return "\\f";
        case '\r': return "\\r";
        case '(': return "\\(";
        case ')': return "\\)";
        case '\\': return "\\\\";
        default: break;
    }
    if (b < 32) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\%03o", b);
        return buf;
    }
    return std::string(1, char(b));
}

namespace {

std::string palette_string(const std::vector<uint32_t>& colours) {
    std::string s;
    for (uint32_t c : colours)
        for (int shift : {0, 8, 16})
            s += pdf_escape_palette_byte(uint8_t(c >> shift));
    return s;
}

// The image object of a picture file: 0, 1 when the picture cannot be
// decoded, or -1 with the message of a failed compression.
int write_image(pdf_writer& w, const std::string& file, int n, std::string& msg) {
    gdi_bitmap image;
    std::string why;
    if (load_pdf_image(file, image, why) < 0) return 1;
    std::vector<uint32_t> palette;
    std::vector<uint8_t> data, packed;
    int colours = make_palette_image(image, palette, data);
    std::string space;
    if (colours >= 0) {
        space = "[/Indexed/DeviceRGB " + std::to_string(std::max(colours - 1, 0)) + "(" + palette_string(palette) + ")]";
    } else {
        make_direct_image(image, data);
        space = "/DeviceRGB";
    }
    if (zlib_deflate(packed, data, msg) < 0) return -1;
    w.stream_object(n, "/Type/XObject/ColorSpace" + space + "/Subtype/Image/BitsPerComponent 8/Width " +
                           std::to_string(image.width) + "/Height " + std::to_string(image.height),
                    packed);
    return 0;
}

// Pattern bits as hexadecimal digits, two a byte.
std::vector<uint8_t> hex_to_bytes(std::string_view hex) {
    std::vector<uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        auto d = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0; };
        out.push_back(uint8_t(d(hex[i]) << 4 | d(hex[i + 1])));
    }
    return out;
}

// A brush pattern as a coloured tiling pattern that draws its cells as the
// screen tiles them: a cell a pixel of 0.75 pt (96 dpi), the tiles laid
// from the page's top-left corner, the foreground where the bits are 0 and
// the background (white, or nothing for a transparent one) where they are
// 1. Returns false for a command whose fields are not a pattern.
bool write_pattern(pdf_writer& w, std::string_view operands, int n, double page_height, int& pattern_id) {
    std::size_t last = operands.rfind('\t');
    std::vector<int32_t> v;
    if (last == std::string_view::npos || split_ints(v, operands.substr(0, last), 4, '\t') != 4) return false;
    pattern_id = v[0];
    const int32_t width = v[1], height = v[2];
    if (width <= 0 || height <= 0 || width > 2040 || height > 2040) return false;
    const uint32_t colour = uint32_t(v[3]);
    const bool transparent = (colour & kPatternTransparentBackground) != 0;
    const std::vector<uint8_t> bits = hex_to_bytes(operands.substr(last + 1));
    const std::size_t row = std::size_t(width + 7) / 8;
    auto bit = [&](int32_t x, int32_t y) {
        const std::size_t at = std::size_t(y) * row + std::size_t(x / 8);
        return at < bits.size() && (bits[at] & (0x80 >> (x % 8))) != 0;
    };
    auto rgb = [](uint32_t c) {
        return cmd_num((c & 0xFF) / 255.0) + " " + cmd_num(((c >> 8) & 0xFF) / 255.0) + " " +
               cmd_num(((c >> 16) & 0xFF) / 255.0) + " rg\n";
    };
    // Runs of cells of one colour in each row, the cell rows top first.
    auto runs = [&](bool background) {
        std::string s;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width;) {
                if (bit(x, y) != background) {
                    ++x;
                    continue;
                }
                int32_t end = x;
                while (end < width && bit(end, y) == background) ++end;
                s += std::to_string(x) + " " + std::to_string(height - 1 - y) + " " + std::to_string(end - x) + " 1 re\n";
                x = end;
            }
        return s;
    };
    std::string content;
    if (!transparent) {
        const std::string back = runs(true);
        if (!back.empty()) content += "1 1 1 rg\n" + back + "f\n";
    }
    const std::string fore = runs(false);
    if (!fore.empty()) content += rgb(colour & 0xFFFFFF) + fore + "f\n";
    w.begin_object(n);
    w.write(std::to_string(n) + " 0 obj <</Type/Pattern/PatternType 1/PaintType 1/TilingType 1/BBox[0 0 " +
            std::to_string(width) + " " + std::to_string(height) + "]/Matrix[0.75 0 0 0.75 0 " +
            cmd_num(page_height - 0.75 * height) + "]/XStep " + std::to_string(width) + "/YStep " +
            std::to_string(height) + "/Resources<<>>/Length " + std::to_string(content.size()) + ">>stream\n" +
            content + "\nendstream\nendobj\n");
    return true;
}

}  // namespace

int output_pdf_images(pdf_writer& w, const folioset_page& page, int next, std::map<std::string, int>& written,
                      std::vector<image_entry>& list, int& pattern_space, std::vector<std::string>& not_drawn,
                      std::string& msg) {
    list.clear();
    const double page_height = page.height;
    std::vector<page_command> scratch;
    for (const page_command& line : page_lines(page, scratch)) {
        const int code = line.code;
        const std::string_view operands = line.operands(page.text);
        if (code == CMD_PLACE) {
            place_operands p;
            if (!parse_place(operands, p) || is_emf_file(p.file)) continue;
            std::error_code ec;
            if (!std::filesystem::is_regular_file(p.file, ec)) continue;
            // A picture placed on the page before is not listed again; one
            // written for an earlier page is listed with its object.
            if (std::any_of(list.begin(), list.end(), [&](const image_entry& e) { return e.path == p.file; }))
                continue;
            auto it = written.find(p.file);
            if (it == written.end()) {
                const int r = write_image(w, p.file, next, msg);
                if (r < 0) return -1;
                // What the page cannot draw the PDF leaves out too.
                if (r == 1) not_drawn.push_back(p.file);
                it = written.emplace(p.file, r == 1 ? 0 : next++).first;
            }
            if (it->second > 0) list.push_back({p.file, it->second, 0, 0});
        } else if (code == CMD_SETBRUSHPATTERN) {
            if (pattern_space == 0) {
                pattern_space = next++;
                w.begin_object(pattern_space);
                w.write(std::to_string(pattern_space) + " 0 obj\n/Pattern\nendobj\n");
            }
            int id = 0;
            if (!write_pattern(w, operands, next, page_height, id)) continue;
            list.push_back({"", 0, next, id});
            next += 1;
        }
    }
    return next;
}
