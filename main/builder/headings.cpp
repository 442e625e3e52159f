#include "main/builder/headings.h"

#include "main/builder/document_text.h"
#include "main/document/print_headers.h"
#include "main/builder/worksheet_doc.h"
#include "main/document/records/print_style.h"
#include "main/editengine/font_tag.h"
#include "main/editengine/wide_text.h"
#include "main/text/units.h"

namespace {

constexpr std::string_view kHeadingFull = "Too short provided memory for output string(zenkaito_midashi)";

// Appends every piece or, when one is refused, none of them.
bool output_all(std::string& out, std::initializer_list<std::string_view> pieces) {
    const std::size_t before = out.size();
    for (std::string_view piece : pieces) {
        if (output_str(out, piece) < 0) {
            out.resize(before);
            return false;
        }
    }
    return true;
}

}  // namespace

int zenkaito_midashi(PrintHeaderSet& headers, std::string& msg, std::string& out, int show, int index) {
    auto& stored = headers.answerHeadings;
    if (index >= 0 && static_cast<std::size_t>(index) < stored.size()) {
        std::u16string text = stored[static_cast<std::size_t>(index)].frameXml;
        if (wfind(text, u"show=\"") >= 0) {
            if (show == 0)
                wreplace_all(text, u"show=\"1\"", u"show=\"0\"");
            else
                wreplace_all(text, u"show=\"0\"", u"show=\"1\"");
        } else {
            // A new attribute after the others, apart from the one before it.
            int gt = wfind(text, u'>');
            if (gt > 0 && text[std::size_t(gt) - 1] == u'/') --gt;
            if (gt >= 0) text.insert(gt, show == 0 ? u" show=\"0\"" : u" show=\"1\"");
        }
        if (!output_all(out, {to_utf8(trim_white(text)), "\r\n"})) {
            msg = kHeadingFull;
            return -1;
        }
        return 0;
    }

    std::u16string line_font;
    make_font_tag(line_font, u"ＭＳ 明朝", 14, u"0,0,0");
    const std::string start = zenkaito_frame_start("ＭＳ ゴシック", show) + "\r\n";
    const std::string line =
        "<p text-align=\"center\"><ul-s frame=\"thin\" />" + to_utf8(line_font) + "答・解説<ul-e /></p>\r\n";
    const std::string_view end = "</frame>\r\n";
    if (!output_all(out, {start, line, end})) {
        msg = kHeadingFull;
        return -1;
    }
    stored.push_back({to_wide(start + line + std::string(end)), 0});
    return 0;
}

long output_nombre(const varno_style& style, std::string& out) {
    const char* align = style.nombre_pos == 4   ? ""
                        : style.nombre_pos == 6 ? " text-align=\"right\""
                                                : " text-align=\"center\"";
    const std::string size = float_to_str(style.nombre_size);
    const std::string f = "<font name=\"" + to_utf8(style.nombre_font) + "\" size=\"" + size + "pt\" />";
    const std::string m = "<font name=\"ＭＳ 明朝\" size=\"" + size + "pt\" />";
    std::string paragraph = std::string("<p") + align + ">";
    if (style.nombre_format == u"―1―")
        paragraph += m + "―" + f + "1" + m + "―";
    else
        paragraph += m + f + to_utf8(style.nombre_format);
    paragraph += "</p>\r\n";
    if (!output_all(out, {std::string(kNombreFrameStart) + "\r\n", paragraph, kFrameEnd})) return -1;
    return static_cast<long>(out.size());
}
