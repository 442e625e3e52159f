// The base character style of a frame.
#include "main/compose/char_array.h"
#include "main/compose/fonts.h"
#include "main/compose/page_style.h"

int set_style_fonts(char_style& cs, std::vector<used_font>& table, const fcmini_ctx& ctx,
                    const para_style& style, std::string& msg) {
    // The reset comes first, so a failed call leaves default values in everything but wdir,
    // whatever cs held before.
    cs = char_style{};
    // A wdir other than 1 becomes 2, so no third value gets through.
    cs.wdir = style.wdir == 1 ? 1 : 2;
    const int jf = register_font(ctx.jfont_list, style.font.jfont, table);
    if (jf < 0) {
        msg = "Japanese font \"" + style.font.jfont + "\" is not found";
        return -1;
    }
    const int lf = register_font(ctx.lfont_list, style.font.lfont, table);
    if (lf < 0) {
        msg = "Latin font \"" + style.font.lfont + "\" is not found";
        return -1;
    }
    // The font numbers are stored once both lookups have succeeded; a missing Latin font leaves
    // jfont at its default too.
    cs.jfont = jf;
    cs.lfont = lf;
    cs.size = cs.size_x = cs.size_y = style.font.size;
    cs.line_gap = style.line_gap;
    cs.design_space = style.design_space;
    cs.formula_spacing = style.formula_spacing;
    cs.wrap_margin = style.wrap_margin;
    cs.multi_para_wrap = style.multi_para_wrap;
    cs.kaigyo = style.kaigyo;
    cs.align = cs.last_align = ALIGN_LEFT;
    return 0;
}
