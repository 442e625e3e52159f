#include "main/document/records/print_style.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>
#include <system_error>

#include "main/document/records/scrambler.h"
#include "main/text/text_helpers.h"
#include "main/text/units.h"
#include "platform/text/encoding.h"

namespace {

// The writers' work buffer.
constexpr std::size_t kWorkBuffer = 10001;
// The text of a style file.
constexpr std::size_t kStyleFileText = 19999;

enum value_kind { V_TEXT, V_ORIENT, V_NUMBER, V_FLAG, V_INT, V_ORDER, V_POS, V_IGNORED, V_NAMEBOX };

struct style_key {
    const char* key;
    value_kind kind;
    std::u16string varno_style::*text = nullptr;
    float varno_style::*number = nullptr;
    int32_t varno_style::*integer = nullptr;
};

using S = varno_style;

// The keys the parser knows, by the number of their place in the stored form.
const style_key kStyleKeys[] = {
    {"name", V_IGNORED},
    {"paper-size", V_TEXT, &S::paper_size},
    {"orientation", V_ORIENT, nullptr, nullptr, &S::orientation},
    {"margin-top", V_NUMBER, nullptr, &S::margin_top},
    {"margin-right", V_NUMBER, nullptr, &S::margin_right},
    {"margin-bottom", V_NUMBER, nullptr, &S::margin_bottom},
    {"margin-left", V_NUMBER, nullptr, &S::margin_left},
    {"show-nombre", V_FLAG, nullptr, nullptr, &S::show_nombre},
    {"size", V_NUMBER, nullptr, &S::size},
    {"gyokan", V_NUMBER, nullptr, &S::gyokan},
    {"dansu", V_INT, nullptr, nullptr, &S::dansu},
    {"dankan-kei", V_FLAG, nullptr, nullptr, &S::dankan_kei},
    {"dankan", V_NUMBER, nullptr, &S::dankan},
    {"show-maintitle", V_FLAG, nullptr, nullptr, &S::show_maintitle},
    {"maintitle-name", V_IGNORED},
    {"maintitle-text", V_TEXT, &S::maintitle_text},
    {"maintitle-jfont", V_TEXT, &S::maintitle_jfont},
    {"maintitle-lfont", V_TEXT, &S::maintitle_lfont},
    {"maintitle-size", V_NUMBER, nullptr, &S::maintitle_size},
    {"show-namebox", V_FLAG, nullptr, nullptr, &S::show_namebox},
    {"namebox-name", V_IGNORED},
    {"namebox-type", V_NAMEBOX, nullptr, nullptr, &S::namebox_type},
    {"order", V_ORDER, nullptr, nullptr, &S::order},
    {"alternate-shomon", V_FLAG, nullptr, nullptr, &S::alternate_shomon},
    {"daimon-num", V_TEXT, &S::daimon_num},
    {"shomon-num", V_TEXT, &S::shomon_num},
    {"retain-org-num", V_FLAG, nullptr, nullptr, &S::retain_org_num},
    {"daimon-gap1", V_NUMBER, nullptr, &S::daimon_gap1},
    {"daimon-gap2", V_NUMBER, nullptr, &S::daimon_gap2},
    {"shomon-gap", V_NUMBER, nullptr, &S::shomon_gap},
    {"mondai-jfont", V_TEXT, &S::mondai_jfont},
    {"mondai-lfont", V_TEXT, &S::mondai_lfont},
    {"mondai-size", V_IGNORED},
    {"mondai-findent", V_IGNORED},
    {"mondai-gyokan", V_NUMBER, nullptr, &S::mondai_gyokan},
    {"kaito-jfont", V_TEXT, &S::kaito_jfont},
    {"kaito-lfont", V_TEXT, &S::kaito_lfont},
    {"kaito-size", V_IGNORED},
    {"kaito-findent", V_IGNORED},
    {"kaito-gyokan", V_NUMBER, nullptr, &S::kaito_gyokan},
    {"daimon-jfont", V_TEXT, &S::daimon_jfont},
    {"daimon-lfont", V_TEXT, &S::daimon_lfont},
    {"daimon-size", V_NUMBER, nullptr, &S::daimon_size},
    {"shomon-jfont", V_TEXT, &S::shomon_jfont},
    {"shomon-lfont", V_TEXT, &S::shomon_lfont},
    {"shomon-size", V_NUMBER, nullptr, &S::shomon_size},
    {"nombre-font", V_TEXT, &S::nombre_font},
    {"nombre-size", V_NUMBER, nullptr, &S::nombre_size},
    {"nombre-format", V_TEXT, &S::nombre_format},
    {"nombre-pos", V_POS, nullptr, nullptr, &S::nombre_pos},
    {"src-book", V_FLAG, nullptr, nullptr, &S::src_book},
    {"src-page", V_FLAG, nullptr, nullptr, &S::src_page},
    {"src-class", V_FLAG, nullptr, nullptr, &S::src_class},
    {"src-mno", V_FLAG, nullptr, nullptr, &S::src_mno},
    {"src-pref", V_FLAG, nullptr, nullptr, &S::src_pref},
    {"src-univ", V_FLAG, nullptr, nullptr, &S::src_univ},
    {"mf-aki", V_NUMBER, nullptr, &S::mf_aki},
    {"dsgn-aki", V_NUMBER, nullptr, &S::dsgn_aki},
    {"kaigyo", V_FLAG, nullptr, nullptr, &S::kaigyo},
    {"show-mondai", V_FLAG, nullptr, nullptr, &S::show_mondai},
    {"show-kotae", V_FLAG, nullptr, nullptr, &S::show_kotae},
    {"show-kaisetsu", V_FLAG, nullptr, nullptr, &S::show_kaisetsu},
    {"daimon-pagebreak", V_FLAG, nullptr, nullptr, &S::daimon_pagebreak},
    {"src-number", V_FLAG, nullptr, nullptr, &S::src_number},
    {"start-questnum", V_INT, nullptr, nullptr, &S::start_questnum},
    {"start-pagenum", V_INT, nullptr, nullptr, &S::start_pagenum},
    {"ismondaitext", V_INT, nullptr, nullptr, &S::ismondaitext},
    {"src-point", V_FLAG, nullptr, nullptr, &S::src_point},
    {"source-jfont", V_TEXT, &S::source_jfont},
    {"source-lfont", V_TEXT, &S::source_lfont},
    {"source-size", V_NUMBER, nullptr, &S::source_size},
    {"issourcetext", V_INT, nullptr, nullptr, &S::issourcetext},
};

constexpr const char* kOrderNames[] = {"MONDAIONLY", "MONDAITHENKAITO", "ALTERNATE", "KAITOONLY"};
constexpr const char* kPositionNames[] = {"TL", "TC", "TR", "BL", "BC", "BR"};

// The C library's reading of a number: leading blanks, a sign, then as much
// as forms a number; 0 when nothing does. "inf" and "nan" read as 0 too: no
// setting takes them, and the page layout converts every number to lengths.
float read_number(std::string_view v) {
    std::size_t i = 0;
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t'))
        ++i;
    if (i < v.size() && v[i] == '+') ++i;
    float f = 0;
    auto r = std::from_chars(v.data() + i, v.data() + v.size(), f);
    return r.ec == std::errc() && std::isfinite(f) ? f : 0.0f;
}

int32_t read_int(std::string_view v) {
    std::size_t i = 0;
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t'))
        ++i;
    if (i < v.size() && v[i] == '+') ++i;
    int64_t n = 0;
    auto r = std::from_chars(v.data() + i, v.data() + v.size(), n);
    if (r.ec == std::errc::result_out_of_range) return v.substr(i, 1) == "-" ? INT32_MIN : INT32_MAX;
    if (r.ec != std::errc()) return 0;
    if (n > INT32_MAX) return INT32_MAX;
    if (n < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(n);
}

std::u16string read_text(std::string_view v) {
    std::u16string t = utf8_to_ucs2(v).value_or(std::u16string{});
    if (t.size() > kStyleTextUnits) t.resize(kStyleTextUnits);
    return t;
}

int32_t read_flag(std::string_view v) {
    return to_lower_copy(v) == "true" ? 1 : 0;
}
int32_t read_orientation(std::string_view v) {
    return to_lower_copy(v) == "landscape" ? 2 : 1;
}

int32_t read_named(std::string_view v, const char* const* names, int count) {
    std::string l = to_lower_copy(v);
    for (int i = 0; i < count; ++i)
        if (l == to_lower_copy(names[i])) return i + 1;
    return 0;
}

void report_unknown_key(std::string_view key) {
    std::printf("未定義の項目名 → \"%.*s\"\n", int(key.size()), key.data());
}

// Calls f(key, value) for every "key:value" piece of a ";"-separated text.
template <typename F>
void for_each_pair(std::string_view text, F f) {
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t semi = text.find(';', pos);
        std::string_view piece =
            text.substr(pos, semi == std::string_view::npos ? std::string_view::npos : semi - pos);
        std::size_t colon = piece.find(':');
        if (colon != std::string_view::npos)
            f(to_lower_copy(piece.substr(0, colon)), piece.substr(colon + 1));
        if (semi == std::string_view::npos) break;
        pos = semi + 1;
    }
}

// Builds the "key:value;" text.
struct style_writer {
    std::string text;
    void pair(std::string_view key, std::string_view value) {
        text.append(key);
        text += ':';
        text.append(value);
        text += ';';
    }
    void str(std::string_view key, const std::u16string& v) { pair(key, ucs2_to_utf8(v)); }
    void num(std::string_view key, float v) { pair(key, float_to_str(v)); }
    void flag(std::string_view key, int32_t v) { pair(key, v == 1 ? "TRUE" : "FALSE"); }
    void integer(std::string_view key, int32_t v) { pair(key, std::to_string(v)); }
    void orientation(int32_t v) { pair("orientation", v == 2 ? "LANDSCAPE" : "PORTRAIT"); }
    void margins(float top, float right, float bottom, float left) {
        num("margin-top", top);
        num("margin-right", right);
        num("margin-bottom", bottom);
        num("margin-left", left);
    }
    // The font, size, indent and line-gap keys of the problem or answer text.
    void part_fonts(const std::string& part, const std::u16string& jfont, const std::u16string& lfont,
                    float size, float findent, float gyokan, bool sizes) {
        str(part + "-jfont", jfont);
        str(part + "-lfont", lfont);
        if (sizes) {
            num(part + "-size", size);
            num(part + "-findent", findent);
        }
        num(part + "-gyokan", gyokan);
    }
    void order(int32_t v) { pair("order", v >= 1 && v <= 4 ? kOrderNames[v - 1] : "?????"); }
    void position(int32_t v) { pair("nombre-pos", v >= 1 && v <= 6 ? kPositionNames[v - 1] : "??"); }
};

// Writes the keys of a style. Page settings come from page when given, else
// from layout; the font keys from font. sizes adds the problem and answer
// sizes and indents of the assembled form.
void write_style_keys(style_writer& w, const varno_page_style* page, const varno_style& font,
                      const varno_style& layout, bool sizes) {
    w.str("paper-size", page ? page->paper_size : layout.paper_size);
    w.orientation(page ? page->orientation : layout.orientation);
    if (page)
        w.margins(float(page->margin_top), float(page->margin_right), float(page->margin_bottom),
                  float(page->margin_left));
    else
        w.margins(layout.margin_top, layout.margin_right, layout.margin_bottom, layout.margin_left);
    w.flag("show-nombre", page ? page->show_nombre : layout.show_nombre);
    w.num("size", layout.size);
    w.num("gyokan", layout.gyokan);
    w.integer("dansu", page ? page->dansu : layout.dansu);
    w.flag("dankan-kei", page ? page->dankan_kei : layout.dankan_kei);
    w.num("dankan", page ? page->dankan : layout.dankan);
    w.flag("show-maintitle", layout.show_maintitle);
    w.str("maintitle-text", layout.maintitle_text);
    w.str("maintitle-jfont", layout.maintitle_jfont);
    w.str("maintitle-lfont", layout.maintitle_lfont);
    w.num("maintitle-size", layout.maintitle_size);
    w.flag("show-namebox", layout.show_namebox);
    w.integer("namebox-type", layout.namebox_type);
    w.order(layout.order);
    w.flag("alternate-shomon", layout.alternate_shomon);
    w.str("daimon-num", font.daimon_num);
    w.str("shomon-num", font.shomon_num);
    w.flag("retain-org-num", layout.retain_org_num);
    w.num("daimon-gap1", layout.daimon_gap1);
    w.num("daimon-gap2", layout.daimon_gap2);
    w.num("shomon-gap", layout.shomon_gap);
    // The problem and answer fonts are written by both forms: a style file
    // without them would lose the teacher's choice on the next read.
    w.part_fonts("mondai", font.mondai_jfont, font.mondai_lfont, font.mondai_size, font.mondai_findent,
                 font.mondai_gyokan, sizes);
    w.part_fonts("kaito", font.kaito_jfont, font.kaito_lfont, font.kaito_size, font.kaito_findent,
                 font.kaito_gyokan, sizes);
    w.str("daimon-jfont", font.daimon_jfont);
    w.str("daimon-lfont", font.daimon_lfont);
    w.num("daimon-size", font.daimon_size);
    w.str("shomon-jfont", font.shomon_jfont);
    w.str("shomon-lfont", font.shomon_lfont);
    w.num("shomon-size", font.shomon_size);
    w.str("nombre-font", font.nombre_font);
    w.num("nombre-size", font.nombre_size);
    w.str("nombre-format", font.nombre_format);
    w.position(font.nombre_pos);
    w.flag("src-book", layout.src_book);
    w.flag("src-page", layout.src_page);
    w.flag("src-class", layout.src_class);
    w.flag("src-mno", layout.src_mno);
    w.flag("src-pref", layout.src_pref);
    w.flag("src-univ", layout.src_univ);
    w.flag("src-number", layout.src_number);
    w.num("mf-aki", font.mf_aki);
    w.num("dsgn-aki", layout.dsgn_aki);
    w.flag("kaigyo", layout.kaigyo);
    w.flag("show-mondai", layout.show_mondai);
    w.flag("show-kotae", layout.show_kotae);
    w.flag("show-kaisetsu", layout.show_kaisetsu);
    w.flag("daimon-pagebreak", layout.daimon_pagebreak);
    w.integer("start-questnum", font.start_questnum);
    w.integer("start-pagenum", layout.start_pagenum);
    w.integer("ismondaitext", layout.ismondaitext == 1 ? 1 : 0);
    w.integer("issourcetext", layout.issourcetext == 1 ? 1 : 0);
    w.flag("src-point", layout.src_point);
    w.str("source-jfont", font.source_jfont);
    w.str("source-lfont", font.source_lfont);
    w.num("source-size", font.source_size);
}

int finish_text(std::string& out, std::size_t capacity, style_writer& w, bool line_breaks, std::string& msg) {
    std::string text = line_breaks ? replace_str_all(w.text, ";", ";\r\n") : std::move(w.text);
    if (text.size() >= capacity) {
        msg = "Too short provided memory(write_varno_style_to_str)";
        return 0;
    }
    out = std::move(text);
    return 1;
}

// The file of a named style. Names that could leave the folder are refused.
bool style_path(std::filesystem::path& path, const std::filesystem::path& folder, std::u16string_view name) {
    std::string file = ucs2_to_utf8(name);
    if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos) return false;
    path = folder / std::filesystem::path(file + ".vnsty");
    return true;
}

}  // namespace

std::u16string number_style_code(const std::u16string& sample, int fallback) {
    static const char16_t* const kSamples[] = {u"【1】", u"［1］", u"（1）", u"〔1〕",
                                               u"《1》", u"(1)",   u"[1]"};
    for (int i = 0; i < 7; ++i)
        if (sample == kSamples[i]) return std::u16string(1, char16_t(u'1' + i));
    return std::u16string(1, char16_t(u'0' + fallback));
}

int32_t order_of_targets(int32_t order, int32_t show_mondai, int32_t show_kotae, int32_t show_kaisetsu) {
    const int targets = (show_mondai == 1) + (show_kotae == 1) + (show_kaisetsu == 1);
    if (targets == 0) return ORDER_UNKNOWN;
    if (targets == 1) return show_mondai == 1 ? MONDAIONLY : KAITOONLY;
    return order == ALTERNATE ? ALTERNATE : MONDAITHENKAITO;
}

void arrange_style_order(varno_style& style) {
    style.order = order_of_targets(style.order, style.show_mondai, style.show_kotae, style.show_kaisetsu);
}

int reda_varno_style_from_str(varno_style& style, std::string_view text, std::string& msg) {
    try {
        style = varno_style{};
        style.show_mondai = style.show_kotae = style.show_kaisetsu = -1;
        style.mondai_size = style.kaito_size = 10.5f;
        bool show_given = false;
        for_each_pair(text, [&](const std::string& key, std::string_view value) {
            const style_key* k = nullptr;
            for (const style_key& e : kStyleKeys)
                if (key == e.key) k = &e;
            if (!k) {
                report_unknown_key(key);
                return;
            }
            if (k->integer == &S::show_mondai || k->integer == &S::show_kotae ||
                k->integer == &S::show_kaisetsu)
                show_given = true;
            switch (k->kind) {
                case V_TEXT:
                    style.*(k->text) = read_text(value);
                    break;
                case V_ORIENT:
                    style.*(k->integer) = read_orientation(value);
                    break;
                case V_NUMBER:
                    style.*(k->number) = read_number(value);
                    break;
                case V_FLAG:
                    style.*(k->integer) = read_flag(value);
                    break;
                case V_INT:
                    style.*(k->integer) = read_int(value);
                    break;
                case V_ORDER:
                    style.*(k->integer) = read_named(value, kOrderNames, 4);
                    break;
                case V_POS:
                    style.*(k->integer) = read_named(value, kPositionNames, 6);
                    break;
                case V_NAMEBOX:
                    style.namebox_type = read_int(value);
                    style.show_namebox = style.namebox_type != 0 ? 1 : 0;
                    break;
                case V_IGNORED:
                    break;
            }
        });
        // Styles written before the show keys existed: derive them from the
        // order and bring the number styles from their samples to codes.
        if (!show_given) {
            style.show_mondai = style.order == KAITOONLY ? 0 : 1;
            style.show_kotae = 0;
            style.show_kaisetsu = style.order == MONDAIONLY ? 0 : 1;
            style.daimon_num = number_style_code(style.daimon_num, 1);
            style.shomon_num = number_style_code(style.shomon_num, 6);
        }
        if (style.source_jfont.empty()) style.source_jfont = u"ＭＳ 明朝";
        if (style.source_lfont.empty()) style.source_lfont = u"Kelda Roman";
        if (style.source_size <= 0) style.source_size = 10.5f;
        if (style.start_questnum == 0) style.start_questnum = 1;
        if (style.start_pagenum == 0) style.start_pagenum = 1;
        return 1;
    } catch (const std::bad_alloc&) {
        msg = "Insufficient memory to process(reda_varno_style_from_str)";
        return 0;
    }
}

int parse_varno_page_style(varno_page_style& page, std::string_view text) {
    page = varno_page_style{};
    for_each_pair(text, [&](const std::string& key, std::string_view value) {
        if (key == "paper-size")
            page.paper_size = read_text(value);
        else if (key == "orientation")
            page.orientation = int16_t(read_orientation(value));
        else if (key == "margin-top")
            page.margin_top = style_number_to_int(read_number(value));
        else if (key == "margin-right")
            page.margin_right = style_number_to_int(read_number(value));
        else if (key == "margin-bottom")
            page.margin_bottom = style_number_to_int(read_number(value));
        else if (key == "margin-left")
            page.margin_left = style_number_to_int(read_number(value));
        else if (key == "show-nombre")
            page.show_nombre = read_flag(value);
        else if (key == "dansu")
            page.dansu = read_int(value);
        else if (key == "dankan-kei")
            page.dankan_kei = read_flag(value);
        else if (key == "dankan")
            page.dankan = read_number(value);
        else
            report_unknown_key(key);
    });
    return 1;
}

int write_varno_style_str(std::string& out, std::size_t capacity, const varno_style& style, bool line_breaks,
                          std::string& msg) {
    style_writer w;
    write_style_keys(w, nullptr, style, style, false);
    return finish_text(out, capacity, w, line_breaks, msg);
}

int write_varno_style_to_str(std::string& out, std::size_t capacity, const varno_page_style& page,
                             bool line_breaks, std::string& msg) {
    style_writer w;
    w.str("paper-size", page.paper_size);
    w.orientation(page.orientation);
    w.margins(float(page.margin_top), float(page.margin_right), float(page.margin_bottom),
              float(page.margin_left));
    w.flag("show-nombre", page.show_nombre);
    w.integer("dansu", page.dansu);
    w.flag("dankan-kei", page.dankan_kei);
    w.num("dankan", page.dankan);
    return finish_text(out, capacity, w, line_breaks, msg);
}

int write_varno_style_with_page_str(std::string& out, std::size_t capacity, const varno_page_style& page,
                                    const varno_style& font, const varno_style& layout, bool line_breaks,
                                    std::string& msg) {
    style_writer w;
    write_style_keys(w, &page, font, layout, true);
    return finish_text(out, capacity, w, line_breaks, msg);
}

int read_varno_style(varno_style& style, const std::filesystem::path& folder, std::u16string_view name,
                     std::string& msg) {
    std::filesystem::path path;
    std::string text;
    if (!style_path(path, folder, name) || read_scrambled_text(path, text) != 0 ||
        text.size() > kStyleFileText) {
        msg = "スタイルファイルの読み込みに失敗しました";
        return 0;
    }
    text = replace_str_all(text, "\xEF\xBB\xBF", "");
    text = replace_str_all(text, "\xEF\xBF\xBE", "");
    text = replace_str_all(text, "\r", "");
    text = replace_str_all(text, "\n", "");
    if (!reda_varno_style_from_str(style, text, msg)) return 0;
    arrange_style_order(style);
    style.name = std::u16string(name.substr(0, kStyleTextUnits));
    return 1;
}

int write_varno_style(const varno_style& style, const std::filesystem::path& folder, std::u16string_view name,
                      bool ask_overwrite, const style_confirm_fn& confirm, std::string& msg) {
    std::string text;
    if (!write_varno_style_str(text, kWorkBuffer, style, true, msg)) return 0;
    std::filesystem::path path;
    if (!style_path(path, folder, name)) {
        msg = "スタイルファイルの書き出しに失敗しました";
        return 0;
    }
    std::error_code ec;
    if (ask_overwrite && std::filesystem::exists(path, ec) && confirm) {
        std::string question = "スタイル名“" + ucs2_to_utf8(name) + "”は既に存在します。上書きしますか？";
        if (!confirm(question)) return 0;
    }
    if (write_scrambled_text(text, path) != 0) {
        msg = "スタイルファイルの書き出しに失敗しました";
        return 0;
    }
    return 1;
}

void delete_varno_style(const std::filesystem::path& folder, std::u16string_view name) {
    std::filesystem::path path;
    if (!style_path(path, folder, name)) return;
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

int copy_varno_style(varno_style& target, const varno_style& source, std::string& msg) {
    std::string text;
    if (!write_varno_style_str(text, kWorkBuffer, source, false, msg)) return 0;
    std::u16string name = source.name;
    if (!reda_varno_style_from_str(target, text, msg)) return 0;
    target.name = std::move(name);
    return 1;
}

int copy_varno_style_with_page(varno_style& target, const varno_page_style& page, const varno_style& font,
                               const varno_style& layout, std::string& msg) {
    std::string text;
    if (!write_varno_style_with_page_str(text, kWorkBuffer, page, font, layout, false, msg)) return 0;
    if (!reda_varno_style_from_str(target, text, msg)) return 0;
    target.name.clear();
    return 1;
}

int copy_varno_page_style(varno_page_style& target, const varno_page_style& source, std::string& msg) {
    std::string text;
    if (!write_varno_style_to_str(text, kWorkBuffer, source, false, msg)) return 0;
    return parse_varno_page_style(target, text);
}

int compare_varno_style(const varno_style& a, const varno_style& b) {
    std::string ta, tb, msg;
    if (!write_varno_style_str(ta, kWorkBuffer, a, false, msg) ||
        !write_varno_style_str(tb, kWorkBuffer, b, false, msg))
        return 1;
    return ta == tb ? 0 : 1;
}

int compare_varno_page_style(const varno_page_style& a, const varno_page_style& b) {
    std::string ta, tb, msg;
    if (!write_varno_style_to_str(ta, kWorkBuffer, a, false, msg) ||
        !write_varno_style_to_str(tb, kWorkBuffer, b, false, msg))
        return 1;
    return ta == tb ? 0 : 1;
}

std::string_view flag_value_str(int32_t flag) {
    return flag == 1 ? "1" : "0";
}
int32_t flag_value_parse(std::string_view text) {
    return text == "1" ? 1 : 0;
}
