#include "tools/vnpkg_parts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <cstdio>
#include <sstream>
#include <vector>

#include "editors/control/formula_document.h"
#include "editors/control/formula_mathml_object.h"
#include "editors/formula/formula_xml.h"
#include "platform/emf/emf_recorder.h"
#include "platform/text/encoding.h"

namespace {

constexpr double kHimetricPerPoint = 2540.0 / 72.0;  // 0.01 mm a point
constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr double kFormulaSize = 10.5;                  // points
constexpr const char* kFormulaFace = "Kelda Roman";
constexpr const char* kFigureFace = "ＭＳ 明朝";

int32_t hm(double pt) {
    return int32_t(std::lround(pt * kHimetricPerPoint));
}

// A recorder of a w x h pt picture drawing in 0.01 mm, y down.
struct picture {
    gdi_rect frame;
    emf_recorder rec;
    picture(double w, double h)
        : frame{0, 0, int32_t(std::lround(w * EMF_UNITS_PER_POINT)), int32_t(std::lround(h * EMF_UNITS_PER_POINT))},
          rec(&frame) {
        rec.set_map_mode(GDI_MM_HIMETRIC);
        const gdi_size e = rec.window_ext();
        rec.set_map_mode(GDI_MM_ANISOTROPIC);
        rec.set_window_ext(e.cx, -e.cy);
        rec.set_bk_mode(GDI_TRANSPARENT);
    }
};

gdi_font font_of(const char* face, double points, bool italic = false) {
    gdi_font f;
    f.face = face;
    f.height = -hm(points);
    f.italic = italic;
    return f;
}

std::u16string units_of(const std::string& s) {
    return utf8_to_ucs2(s).value_or(std::u16string());
}

// The width of each prefix of the formula's text in 0.01 mm.
std::vector<int32_t> formula_advances(const std::u16string& text) {
    picture p(10, 10);
    p.rec.select_font(font_of(kFormulaFace, kFormulaSize));
    std::vector<int32_t> adv;
    for (std::size_t i = 1; i <= text.size(); ++i)
        adv.push_back(p.rec.text_extent(text.substr(0, i)).cx);
    return adv;
}

std::string hex_units(const std::string& s) {
    std::string out;
    char buf[8];
    for (char16_t u : units_of(s)) {
        std::snprintf(buf, sizeof buf, "%04X", unsigned(u));
        out += buf;
    }
    return out;
}

std::string number_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// The formula's text as MathML: a run of digits is a number, a letter an
// italic identifier (as the editor writes its letters) and any other
// character but a space an operator.
std::string formula_mathml_of(const std::string& text) {
    std::string m = "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\">";
    auto escaped = [](std::string_view t) {
        std::string e;
        for (char c : t)
            e += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
        return e;
    };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t n = 1;
        if (c == ' ') {
            ++i;
            continue;
        }
        if (c >= 0x80)  // one UTF-8 character
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
                ++n;
        if (std::isdigit(c)) {
            while (i + n < text.size() && (std::isdigit(static_cast<unsigned char>(text[i + n])) || text[i + n] == '.'))
                ++n;
            m += "<m:mn>" + text.substr(i, n) + "</m:mn>";
        } else if (std::isalpha(c)) {
            m += "<m:mi mathvariant=\"italic\">" + text.substr(i, n) + "</m:mi>";
        } else {
            m += "<m:mo>" + escaped(std::string_view(text).substr(i, n)) + "</m:mo>";
        }
        i += n;
    }
    return m + "</m:math>";
}

// The formula part file the control opens: the model read from the text's
// MathML, laid out again by the editor on its own device when it opens it.
int write_formula_model(const vnpkg_part& part, const std::filesystem::path& folder, std::string& msg) {
    formula_document doc;
    const std::string mathml = zp_xml_to_mb(formula_mathml_of(part.text));
    formula_mathml_input in;
    in.text = mathml;
    in.size = int(std::lround(kFormulaSize * 10));
    if (!doc.Formula() || formula_set_mathml(*doc.Formula(), in, nullptr) != 1) {
        msg = "The formula " + part.name + " cannot be read from its text";
        return -1;
    }
    return zqe_save(doc, folder / (part.name + ".zqe"), msg);
}

int draw_formula(const vnpkg_part& part, const std::filesystem::path& folder, std::string& msg) {
    if (write_formula_model(part, folder, msg) != 0) return -1;
    const std::u16string text = units_of(part.text);
    const std::vector<int32_t> adv = formula_advances(text);
    picture p(part.width, part.height);
    const int32_t margin = hm(1), top = hm(1.5);
    p.rec.select_font(font_of(kFormulaFace, kFormulaSize));
    p.rec.text_out(margin, top, text);
    if (p.rec.save(folder / (part.name + ".emf"), msg) != 0) return -1;
    // The placement: the face, the picture's size and each character's box.
    std::ostringstream t;
    t << "Fndf 1 " << hex_units(kFormulaFace) << "\r\n";
    t << "PRect " << number_text(part.width) << "pt," << number_text(part.height) << "pt\r\n";
    t << "Rect " << hm(part.width) << "," << hm(part.height) << "\r\nFnrf 1\r\n";
    auto px = [](int32_t himetric) { return int(std::lround(himetric / kHimetricPerPoint * kPixelsPerPoint)); };
    char buf[96];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int32_t left = margin + (i ? adv[i - 1] : 0), right = margin + adv[i];
        std::snprintf(buf, sizeof buf, "Char %04X %d,%d,%d,%d\r\n", unsigned(text[i]), px(left), px(top),
                      px(right), px(top + hm(kFormulaSize)));
        t << buf;
    }
    return write_scratch_file(folder / (part.name + ".txt"), t.str(), msg);
}

int draw_figure(const vnpkg_part& part, const std::filesystem::path& folder, std::string& msg) {
    picture p(part.width, part.height);
    gdi_dc& dc = p.rec;
    dc.select_pen({GDI_PS_SOLID, hm(0.75), 0});
    dc.select_brush({GDI_BS_NULL, 0, 0, {}});
    dc.select_font(font_of(kFigureFace, 9));
    for (const std::string& command : part.commands) {
        std::istringstream in(command);
        std::string op;
        in >> op;
        std::vector<double> v;
        if (op != "text")
            for (double x; in >> x;)
                v.push_back(x);
        auto need = [&](std::size_t n) {
            if (v.size() >= n) return true;
            msg = "The figure " + part.name + " has a short \"" + op + "\"";
            return false;
        };
        if (op == "line" && need(4)) {
            dc.move_to(hm(v[0]), hm(v[1]));
            dc.line_to(hm(v[2]), hm(v[3]));
        } else if (op == "rect" && need(4)) {
            dc.rectangle(hm(v[0]), hm(v[1]), hm(v[2]), hm(v[3]));
        } else if (op == "circle" && need(3)) {
            dc.ellipse(hm(v[0] - v[2]), hm(v[1] - v[2]), hm(v[0] + v[2]), hm(v[1] + v[2]));
        } else if (op == "ellipse" && need(4)) {
            dc.ellipse(hm(v[0]), hm(v[1]), hm(v[2]), hm(v[3]));
        } else if (op == "dot" && need(2)) {
            const gdi_brush old = dc.select_brush({GDI_BS_SOLID, 0, 0, {}});
            dc.ellipse(hm(v[0] - 1.5), hm(v[1] - 1.5), hm(v[0] + 1.5), hm(v[1] + 1.5));
            dc.select_brush(old);
        } else if (op == "polyline" && need(4)) {
            std::vector<gdi_point> pts;
            for (std::size_t i = 0; i + 1 < v.size(); i += 2)
                pts.push_back({hm(v[i]), hm(v[i + 1])});
            dc.polyline(pts);
        } else if (op == "text") {
            double x = 0, y = 0;
            in >> x >> y;
            std::string rest;
            std::getline(in, rest);
            rest.erase(0, rest.find_first_not_of(' '));
            dc.text_out(hm(x), hm(y), units_of(rest));
        } else if (msg.empty()) {
            msg = "The figure " + part.name + " has an unknown command \"" + op + "\"";
        }
        if (!msg.empty()) return -1;
    }
    if (p.rec.save(folder / (part.name + ".emf"), msg) != 0) return -1;
    return write_scratch_file(folder / (part.name + ".txt"), "zoom=100\r\nschool=1\r\n", msg);
}

void put16(std::string& b, uint32_t v) {
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
}
void put32(std::string& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A bar chart: grey bars of the given heights (0 to 10) on white, with an
// axis, as a bottom-up 24-bit BMP of the image's size in pixels.
int draw_image(const vnpkg_part& part, const std::filesystem::path& folder, std::string& msg) {
    const int w = int(std::lround(part.width * kPixelsPerPoint)), h = int(std::lround(part.height * kPixelsPerPoint));
    std::vector<double> bars;
    for (std::size_t i = 1; i < part.commands.size(); ++i)
        bars.push_back(std::atof(part.commands[i].c_str()));
    if (part.commands.empty() || part.commands[0] != "bars" || bars.empty()) {
        msg = "The image " + part.name + " needs \"bars\" and their heights";
        return -1;
    }
    std::vector<uint32_t> px(std::size_t(w) * std::size_t(h), 0xFFFFFF);
    const int base = h - 6, slot = (w - 8) / int(bars.size());
    static const uint32_t colours[] = {0x4060C0, 0xC06040, 0x40A060, 0xA040A0};
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const int top = base - int(std::lround(std::clamp(bars[b], 0.0, 10.0) / 10.0 * (base - 4)));
        for (int y = top; y < base; ++y)
            for (int x = 8 + int(b) * slot + slot / 5; x < 8 + int(b + 1) * slot - slot / 5; ++x)
                px[std::size_t(y) * std::size_t(w) + std::size_t(x)] = colours[b % 4];
    }
    for (int x = 4; x < w - 2; ++x)
        px[std::size_t(base) * std::size_t(w) + std::size_t(x)] = 0;
    for (int y = 2; y <= base; ++y)
        px[std::size_t(y) * std::size_t(w) + 6] = 0;
    const uint32_t row = uint32_t((w * 3 + 3) & ~3);
    std::string bmp = "BM";
    put32(bmp, 54 + row * uint32_t(h));
    put32(bmp, 0);
    put32(bmp, 54);
    put32(bmp, 40);
    put32(bmp, uint32_t(w));
    put32(bmp, uint32_t(h));
    put16(bmp, 1);
    put16(bmp, 24);
    put32(bmp, 0);
    put32(bmp, row * uint32_t(h));
    put32(bmp, 3780);
    put32(bmp, 3780);
    put32(bmp, 0);
    put32(bmp, 0);
    for (int y = h - 1; y >= 0; --y) {
        std::string line;
        for (int x = 0; x < w; ++x) {
            const uint32_t c = px[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            line += char(c & 0xFF);
            line += char((c >> 8) & 0xFF);
            line += char((c >> 16) & 0xFF);
        }
        line.resize(row, '\0');
        bmp += line;
    }
    return write_scratch_file(folder / part.name, bmp, msg);
}

}  // namespace

int write_scratch_file(const std::filesystem::path& path, std::string_view bytes, std::string& msg) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (out.flush()) return 0;
    msg = "Can't write \"" + path.string() + "\"";
    return -1;
}

void measure_vnpkg_part(vnpkg_part& part) {
    if (part.kind != VNPKG_FORMULA || part.width > 0) return;
    const std::vector<int32_t> adv = formula_advances(units_of(part.text));
    const double width = (adv.empty() ? 0 : adv.back()) / kHimetricPerPoint;
    part.width = std::ceil(width + 2);
    part.height = std::ceil(kFormulaSize + 3);
}

std::string vnpkg_part_markup(const vnpkg_part& part) {
    const std::string size = "fw=\"" + std::to_string(int(std::lround(part.width * 100))) + "\" fh=\"" +
                             std::to_string(int(std::lround(part.height * 100))) + "\"";
    switch (part.kind) {
    case VNPKG_FORMULA:
        return "<mobj id=\"" + part.name + "\" " + size + " />";
    case VNPKG_FIGURE:
        return "<dobj id=\"" + part.name + "\" " + size + " />";
    case VNPKG_IMAGE:
        return "<figure src=\"" + part.name + "\" width=\"" + number_text(part.width) + "pt\" height=\"" +
               number_text(part.height) + "pt\" />";
    }
    return {};
}

int write_vnpkg_part(const vnpkg_part& part, const std::filesystem::path& folder, std::string& msg) {
    switch (part.kind) {
    case VNPKG_FORMULA:
        return draw_formula(part, folder, msg);
    case VNPKG_FIGURE:
        return draw_figure(part, folder, msg);
    case VNPKG_IMAGE:
        return draw_image(part, folder, msg);
    }
    return -1;
}
