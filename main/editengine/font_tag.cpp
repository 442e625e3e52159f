#include "main/editengine/font_tag.h"

#include "main/editengine/wide_text.h"

int make_font_tag(std::u16string& out, std::u16string_view name, float size, std::u16string_view colour) {
    out = u"<font name=\"";
    out += name;
    out += u"\" size=\"" + fixed_wstr(size, 1) + u"pt\" color=\"";
    out += colour;
    out += u"\" />";
    return 0;
}

std::u16string make_font_reset_tag(float size, std::u16string_view name) {
    std::u16string out = u"<font size=\"" + fixed_wstr(size, 1) + u"pt\" name=\"";
    out += name;
    out += u"\" color=\"0,0,0\" />";
    return out;
}
