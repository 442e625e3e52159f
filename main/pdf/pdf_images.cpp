#include "main/pdf/pdf_images.h"

#include <algorithm>
#include <unordered_map>

#include "main/pdf/font_use.h"
#include "main/pdf/pdf_commands.h"
#include "main/text/units.h"
#include "platform/image/image_decode.h"

int load_pdf_image(const std::filesystem::path& path, gdi_bitmap& out, std::string& msg) {
    std::vector<uint8_t> data;
    std::string inner;
    if (read_binary_file(path, data, inner) > 0) {
        int r = load_png_picture(data, out, msg);
        if (r <= 0) return r;
        if (image_decode(data, out, inner) == 0) return 0;
    }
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

int write_image(pdf_writer& w, const std::string& file, int n, std::string& msg) {
    gdi_bitmap image;
    if (load_pdf_image(file, image, msg) < 0) return -1;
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

void write_pattern(pdf_writer& w, std::string_view operands, int n, int& pattern_id) {
    std::size_t last = operands.rfind('\t');
    std::vector<int32_t> v;
    split_ints(v, operands.substr(0, last), 4, '\t');
    pattern_id = v[0];
    const int32_t width = v[1], height = v[2];
    const uint32_t colour = uint32_t(v[3]);
    std::vector<uint8_t> bits = hex_to_bytes(operands.substr(last + 1));
    std::string dict = "/Type/XObject/Subtype/Image/Width " + std::to_string(width) + "/Height " +
                       std::to_string(height) + "/ColorSpace[/Indexed/DeviceRGB 1(" +
                       palette_string({colour & 0xFFFFFF, 0xFFFFFF}) + ")]/BitsPerComponent 1/Interpolate false";
    w.stream_object(n, dict, bits, "");
    const std::string content = "q 8 0 0 8 0 0 cm/img" + std::to_string(n) + " Do Q";
    w.begin_object(n + 1);
    w.write(std::to_string(n + 1) + " 0 obj <</Type/Pattern/PatternType 1/PaintType 1/TilingType 2/BBox[ 0 0 " +
            std::to_string(width) + " " + std::to_string(height) +
            "]/Matrix[0.3527 0 0 0.3527 0 72]/XStep 8/YStep 8/Resources<</XObject<</img" + std::to_string(n) +
            " " + std::to_string(n) + " 0 R>>>>/Length " + std::to_string(content.size()) + ">>stream\n" +
            content + "\nendstream\nendobj\n");
}

}  // namespace

int output_pdf_images(pdf_writer& w, std::string_view text, int next, std::vector<image_entry>& list,
                      int& pattern_space, std::string& msg) {
    list.clear();
    std::size_t pos = 0;
    std::string_view name, operands;
    while (split_command_line(text, pos, name, operands)) {
        int code = lookup_command(name);
        if (code == CMD_PLACE) {
            place_operands p;
            if (!parse_place(operands, p) || is_emf_file(p.file)) continue;
            std::error_code ec;
            if (!std::filesystem::is_regular_file(p.file, ec)) continue;
            // A picture placed twice on the page is written once.
            if (std::any_of(list.begin(), list.end(), [&](const image_entry& e) { return e.path == p.file; }))
                continue;
            if (write_image(w, p.file, next, msg) < 0) return -1;
            list.push_back({p.file, next, 0, 0});
            ++next;
        } else if (code == CMD_SETBRUSHPATTERN) {
            std::size_t last = operands.rfind('\t');
            std::vector<int32_t> v;
            if (last == std::string_view::npos || split_ints(v, operands.substr(0, last), 4, '\t') != 4) continue;
            if (pattern_space == 0) {
                pattern_space = next++;
                w.begin_object(pattern_space);
                w.write(std::to_string(pattern_space) + " 0 obj\n[/Pattern /DeviceGray]\nendobj\n");
            }
            int id = 0;
            write_pattern(w, operands, next, id);
            list.push_back({"", next, next + 1, id});
            next += 2;
        }
    }
    return next;
}
