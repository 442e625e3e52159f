#include "main/builder/number_frames.h"

#include <tinyxml.h>

#include "main/builder/builder_env.h"
#include "main/builder/part_text.h"
#include "main/commands/core/block_core.h"
#include "main/compose/id_set.h"
#include "main/document/records/print_style.h"
#include "main/search/records/mondai.h"
#include "platform/text/encoding.h"

namespace {

constexpr std::string_view kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><fctext>";

// The number mark of position k as nodes, parsed from the mark's markup.
bool parse_mark(number_frame_env& e, Mondai& entry, int32_t k, bool protect, TiXmlDocument& doc) {
    std::string out;
    id_set ids;
    varno_style style = e.style;
    worksheet_build b{out, style, e.problems, ids, e.env};
    std::string text = std::string(kHead) + large_number_mark(b, entry, k, "") + "</fctext>";
    std::string msg;
    if (protect) RestoreSpaceElements(text, msg);
    TiXmlBase::SetCondenseWhiteSpace(false);
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return !doc.Error() && doc.FirstChildElement("fctext");
}

TiXmlElement number_paragraph() {
    TiXmlElement p("p");
    p.SetAttribute("margin-left", "2em");
    p.SetAttribute("indent", "-2.0em");
    return p;
}

}  // namespace

std::u16string RewriteFrameText(std::u16string_view frame, bool protect,
                                const std::function<bool(TiXmlElement& frame)>& change) {
    std::string text = std::string(kHead) + ucs2_to_utf8(frame) + "</fctext>", msg;
    if (protect) RestoreSpaceElements(text, msg);
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    TiXmlElement* root = doc.Error() ? nullptr : doc.FirstChildElement("fctext");
    if (!root) return {};
    if (TiXmlNode* first = root->FirstChild(); first && first->ToElement() && first->ValueStr() == "frame")
        if (!change(*first->ToElement())) return {};
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    doc.Accept(&printer);
    std::string printed = printer.Str();
    const std::size_t open = printed.find("<fctext>");
    if (open == std::string::npos) return {};  // nothing inside the root
    printed.erase(0, open + 8);
    const std::size_t close = printed.find("</fctext>");
    if (close != std::string::npos) printed.resize(close);
    if (protect) ReplaceAllInPlace(printed, "<w />", " ");
    return utf8_to_ucs2(printed).value_or(u"");
}

std::u16string MakeNumberOnlyFrame(number_frame_env& e, Mondai& entry, std::u16string_view frame) {
    TiXmlDocument mark;
    const bool have_mark = parse_mark(e, entry, 1, false, mark);
    return RewriteFrameText(frame, false, [&](TiXmlElement& f) {
        f.RemoveAttribute("seq");
        TiXmlNode* last = f.LastChild();
        const TiXmlElement* pattern = last && last->ToElement() && last->ValueStr() == "p" ? last->ToElement() : nullptr;
        TiXmlElement fresh = number_paragraph();
        TiXmlElement copy = pattern ? *pattern : fresh;
        f.Clear();
        copy.Clear();
        TiXmlNode* p = f.InsertEndChild(copy);
        if (p && have_mark)
            for (const TiXmlNode* n = mark.FirstChildElement("fctext")->FirstChild(); n; n = n->NextSibling())
                p->InsertEndChild(*n);
        return true;
    });
}

std::u16string InsertNumberParagraph(number_frame_env& e, Mondai& entry, std::u16string_view frame, int32_t k) {
    TiXmlDocument mark;
    const bool have_mark = parse_mark(e, entry, k, true, mark);
    return RewriteFrameText(frame, true, [&](TiXmlElement& f) {
        if (!f.FirstChild()) return true;
        TiXmlNode* p = f.InsertBeforeChild(f.FirstChild(), number_paragraph());
        if (p && have_mark)
            for (const TiXmlNode* n = mark.FirstChildElement("fctext")->FirstChild(); n; n = n->NextSibling())
                p->InsertEndChild(*n);
        return true;
    });
}
