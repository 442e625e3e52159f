// The pens and brushes of the pictures as the screen draws them: the dash
// patterns of its pens and the cells of its hatch brushes.
#include "main/pdf/emf_convert_state.h"
#include "main/pdf/pdf_commands.h"

std::string pen_dash(int dash, double width_points) {
    // The screen's patterns in pixels (0.75 pt at 96 dpi) for a pen of one
    // pixel; a wider pen draws them in units of its width.
    static const std::vector<double> kPatterns[] = {{}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
    if (dash <= PEN_SOLID || dash > PEN_DASHDOTDOT) return {};
    const double unit = width_points > 0.75 ? width_points : 0.75;
    std::string s = "[";
    for (double v : kPatterns[dash]) {
        if (s.size() > 1) s += ' ';
        s += cmd_num(v * unit);
    }
    return s + "]";
}

std::vector<uint8_t> hatch_pattern_bits(uint32_t hatch) {
    // The 8 x 8 cells of the hatch styles: the lines run where the
    // foreground is (0 bits).
    std::vector<uint8_t> bits(8, 0xFF);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool h = y == 0, v = x == 0, fd = x == y, bd = x + y == 7;
            const bool line = hatch == GDI_HS_HORIZONTAL ? h
                              : hatch == GDI_HS_VERTICAL ? v
                              : hatch == GDI_HS_FDIAGONAL ? fd
                              : hatch == GDI_HS_BDIAGONAL ? bd
                              : hatch == GDI_HS_CROSS ? h || v
                              : hatch == GDI_HS_DIAGCROSS ? fd || bd
                                                          : false;
            if (line) bits[std::size_t(y)] = uint8_t(bits[std::size_t(y)] & ~(0x80 >> x));
        }
    return bits;
}

std::string hex_bytes(const std::vector<uint8_t>& bits) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < bits.size() && i < 255; ++i) {
        hex += digits[bits[i] >> 4];
        hex += digits[bits[i] & 15];
    }
    return hex;
}
