// "mathdb.dtd", the document type the reading header names: for outside
// readers of the formulas' MathML, every MathML name of the formula
// character table and the two fence names declared as entities of their
// characters. The program's own reader does not read it; names resolve
// from the table there.
#include <charconv>
#include <map>
#include <set>

#include "editors/formula/formula_attribute.h"
#include "editors/formula/formula_char_table.h"
#include "editors/formula/formula_mathml.h"
#include "platform/gdi/gdi_font_engine.h"

namespace {

// The glyph list: face, code "0xHH", glyph "U+XXXX" and options, and a
// description, TAB-separated; "#" lines are comments.
std::map<std::pair<std::string, int>, uint32_t> read_glyphs(std::string_view list) {
    std::map<std::pair<std::string, int>, uint32_t> out;
    size_t pos = 0;
    while (pos < list.size()) {
        size_t end = list.find('\n', pos);
        if (end == std::string_view::npos) end = list.size();
        std::string_view line = list.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty() || line[0] == '#') continue;
        std::string_view fields[3];
        size_t at = 0;
        for (auto& f : fields) {
            size_t tab = line.find('\t', at);
            f = line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at);
            at = tab == std::string_view::npos ? line.size() : tab + 1;
        }
        int code = 0;
        uint32_t cp = 0;
        if (!fields[1].starts_with("0x") || !fields[2].starts_with("U+")) continue;
        std::from_chars(fields[1].data() + 2, fields[1].data() + fields[1].size(), code, 16);
        std::from_chars(fields[2].data() + 2, fields[2].data() + fields[2].size(), cp, 16);
        out.emplace(std::make_pair(std::string(fields[0]), code), cp);
    }
    return out;
}

bool roman_face(std::string_view face) {
    return face == kFaceRoman || face == kFaceRomanItalic || face == kFaceRomanBold;
}

std::string hex(uint32_t cp) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, cp, 16);
    std::string s(buf, r.ptr);
    for (char& c : s)
        c = char(std::toupper(uint8_t(c)));
    return s;
}

}  // namespace

int formula_mathml_dtd(std::string_view glyph_list, std::string& dtd, std::string& msg) {
    auto glyphs = read_glyphs(glyph_list);
    dtd =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- The entity names of the MathML of formulas: the names of the formula\n"
        "     character table and the two fences of the tortoise-shell brackets. -->\n";
    std::set<std::string_view> declared;
    auto declare = [&](std::string_view name, std::string_view value) {
        if (!declared.insert(name).second) return;
        dtd += "<!ENTITY " + std::string(name) + " \"" + std::string(value) + "\">\n";
    };
    // The predefined entities, declared as XML 1.0 asks (section 4.6).
    declare("lt", "&#38;#60;");
    declare("gt", "&#62;");
    for (const formula_char& r : formula_char_table()) {
        if (r.name.empty() || declared.count(r.name)) continue;
        uint32_t cp = 0;
        auto it = glyphs.find({std::string(r.face), r.glyph});
        if (it != glyphs.end()) {
            cp = it->second;
        } else if (roman_face(r.face) && r.glyph > 0 && r.glyph < 256) {
            // A roman face draws the Windows Latin code page.
            std::string byte(1, char(r.glyph));
            cp = gdi_decode_bytes(byte, GDI_ANSI_CHARSET)[0];
        }
        if (!cp) {
            msg = "No character for the name " + std::string(r.name) + "(formula_mathml_dtd)";
            return -1;
        }
        declare(r.name, "&#x" + hex(cp) + ";");
    }
    declare(kMathMLFenceLeft, "&#x3014;");
    declare(kMathMLFenceRight, "&#x3015;");
    return 0;
}
