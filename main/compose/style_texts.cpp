// The style texts built into the program. They are opened by name from
// memory, never from disk.
#include <algorithm>
#include <string>
#include <string_view>

#include "main/compose/page_style.h"
#include "main/text/text_helpers.h"

namespace {

// Each setting is a tab, a key, a tab and a value. mondai_style_text finds its lines here by their
// exact bytes, so a changed blank or value leaves that replacement without effect and the
// worksheet's setting in place.
constexpr std::string_view kPrintStyle =
    "[page]\n"
    "\tpageSize\tA4\n"
    "\tpageOrientation\tportrait\n"
    "\tmargins\t20,20,20,20\n"
    "[nombre]\n"
    "\tbasePsty\tmonpri_base_psty\n"
    "\ttext\t($PAGE-NO;)\n"
    "\tposition\tbc\n"
    "[body-sty]\n"
    "\tbasePsty\tmonpri_base_psty\n"
    "[mondai-sty]\n"
    "\tbasePsty\tmonpri_base_psty\n"
    "[kaito-sty]\n"
    "\tbasePsty\tmonpri_base_psty\n"
    "[daimon-no-sty]\n"
    "\tbaseCsty\tmonpri_base_csty\n"
    "\tgyodori\t1\n"
    "\tnumFormat\t($DAIMON-NO;)\n"
    "\tretainNum\tfalse\n"
    "\tspaceAfter1\t10.5pt\n"
    "\tspaceAfter2\t10.5pt\n"
    "[shomon-no-sty]\n"
    "\tbaseCsty\tmonpri_base_csty\n"
    "\tgyodori\t1\n"
    "\tnumFormat\t($SHOMON-NO;)\n"
    "\tretainNum\tfalse\n"
    "\tspaceAfter1\t10.5pt\n"
    "[source-items]\n"
    "\tbookName\ttrue\n"
    "\tpageNo\ttrue\n"
    "\tmondaiNo\ttrue\n"
    "[mf-placement]\n"
    "\thSpace\t1pt\n"
    "[fig-placement]\n"
    "\ttextWrap\ttrue\n"
    "\tminLineLen\t52.5pt\n"
    "\twrapMargin\t10.5pt\n"
    "\tadsorb\tnone\n"
    "\tmultiParaWrap\ttrue\n"
    "[title]\n"
    "\ttitleText\tsample\n"
    "\tnameBox\tstandard_name_col_1\n"
    "[order]\n"
    "\tmode\t3\n"
    "\teveryShomon\tfalse\n";

// The single-problem layout is the worksheet text with a tall A3 page whose
// wide right margin leaves a column as wide as the worksheet's, and its own
// large-question number format. "protrait" is spelled so; it reads as
// portrait.
const std::string& mondai_style_text() {
    // Built on the first call and kept until the program ends, since readers hold a view of this
    // string, not a copy.
    static const std::string text = [] {
        std::string t(kPrintStyle);
        t = replace_str_all(t, "\tpageSize\tA4\n", "\tpageSize\tA3\n");
        t = replace_str_all(t, "\tpageOrientation\tportrait\n", "\tpageOrientation\tprotrait\n");
        t = replace_str_all(t, "\tmargins\t20,20,20,20\n", "\tmargins\t5,265,20,5\n");
        // The pattern includes DAIMON-NO, so the numFormat line of shomon-no-sty stays as it is.
        t = replace_str_all(t, "\tnumFormat\t($DAIMON-NO;)\n", "\tnumFormat\t($DAIMON-NO;])\n");
        return t;
    }();
    return text;
}

// It has no section headings. Its baseCsty value, with .txt added, is the name that opens
// kBaseCharStyle.
constexpr std::string_view kBaseParaStyle =
    "wdir\th\n"
    "baseCsty\tmonpri_base_csty\n"
    "textIndent\t1em\n"
    "lineGap\t5\n"
    "columnsNum\t1\n"
    "columnGap\t0\n"
    "columnKei\tfalse\n"
    "dsgnSpace\t21.0\n";

constexpr std::string_view kBaseCharStyle =
    "fontName\tＭＳ 明朝,Kelda Roman\n"
    "fontSize\t10.5\n"
    "fontColor\trgb,0,0,0\n";

}  // namespace

// Names are compared whole and with case. An unknown name gives false and leaves the reader reset,
// not on its former text.
bool open_style_text(style_text_reader& reader, std::string_view name) {
    reader = style_text_reader{};
    if (name == "print_style.txt")
        reader.text = kPrintStyle;
    else if (name == "mondai_style.txt")
        reader.text = mondai_style_text();
    else if (name == "monpri_base_psty.txt")
        reader.text = kBaseParaStyle;
    else if (name == "monpri_base_csty.txt")
        reader.text = kBaseCharStyle;
    else
        return false;
    reader.open = true;
    return true;
}

// Works like fgets: capacity counts a terminator, and a longer line is handed out in pieces. With
// capacity 5, the line "wdir\th\n" comes as "wdir" and then, on the next call, as "\th\n".
bool read_style_line(std::string& line, std::size_t capacity, style_text_reader& reader) {
    line.clear();
    // With a capacity below 2 there is no room for a byte, and a caller looping until false would
    // never get on.
    if (!reader.open || reader.pos >= reader.text.size() || capacity < 2) return false;
    std::size_t lf = reader.text.find('\n', reader.pos);
    // The newline stays part of the line; a last line without one ends with the text.
    std::size_t end = lf == std::string_view::npos ? reader.text.size() : lf + 1;
    end = std::min(end, reader.pos + capacity - 1);
    line.assign(reader.text.substr(reader.pos, end - reader.pos));
    reader.pos = end;
    return true;
}

void close_style_text(style_text_reader& reader) {
    reader = style_text_reader{};
}
