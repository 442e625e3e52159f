#include "main/compose/page_style.h"

#include <charconv>
#include <system_error>
#include <vector>

#include "main/compose/segments.h"
#include "main/document/records/print_style.h"
#include "main/text/text_helpers.h"
#include "main/text/units.h"
#include "platform/text/encoding.h"

namespace {

constexpr std::size_t kLineBuffer = 512;
constexpr std::size_t kMaxTitleText = 2000;
constexpr std::size_t kMaxNumberFormat = 100;

int32_t style_flag(std::string_view v) {
    return to_lower_copy(v) == "true" ? 1 : 0;
}

bool all_digits(std::string_view v) {
    if (v.empty()) return false;
    for (char c : v)
        if (c < '0' || c > '9') return false;
    return true;
}

// A digits-only value within lo .. hi, or -1.
int small_number(std::string_view v, int lo, int hi) {
    if (!all_digits(v) || v.size() > 3) return -1;
    int n = 0;
    std::from_chars(v.data(), v.data() + v.size(), n);
    return n >= lo && n <= hi ? n : -1;
}

std::string format_error(std::string_view text_name, std::string_view line) {
    return "Format error in \"" + std::string(text_name) + "\" → " + std::string(line);
}

std::string unknown_property(std::string_view text_name, std::string_view line) {
    return "Unknown property name in \"" + std::string(text_name) + "\" → " + std::string(line);
}

// Sets a length in points; false for a malformed one.
bool set_length(int32_t& field, std::string_view value) {
    int32_t v = parse_length(value, 0, "pt");
    if (v == -1) return false;
    field = v;
    return true;
}

// One line of a style text split into key and value.
struct key_line {
    std::string_view key, value;
};

// Strips the LF and the leading tabs and spaces; false when no TAB separates
// a key from its value.
bool split_key_line(std::string_view line, key_line& out) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == '\t' || line[i] == ' '))
        ++i;
    std::string_view rest = line.substr(i);
    std::size_t tab = rest.find('\t');
    if (tab == std::string_view::npos) return false;
    out.key = rest.substr(0, tab);
    out.value = rest.substr(tab + 1);
    return true;
}

// Reads the lines of a style text, LF removed, empty and "#" lines skipped,
// and hands each to f; stops at the first line f refuses (-1). Returns 0,
// -1 for a refused line and -3 for an empty text.
template <typename F>
int for_each_line_of(style_text_reader& reader, F f) {
    std::string line;
    if (!read_style_line(line, kLineBuffer, reader)) return -3;
    if (line.compare(0, 3, "\xEF\xBB\xBF") == 0 || line.compare(0, 3, "\xEF\xBF\xBE") == 0) line.erase(0, 3);
    int result = 0;
    do {
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (f(std::string_view(line)) < 0) {
            result = -1;
            break;
        }
    } while (read_style_line(line, kLineBuffer, reader));
    close_style_text(reader);
    return result;
}

// The same for a built-in text by name; -2 when there is none.
template <typename F>
int for_each_style_line(std::string_view text_name, F f) {
    style_text_reader reader;
    if (!open_style_text(reader, text_name)) return -2;
    return for_each_line_of(reader, f);
}

int report_open(int r, std::string_view text_name, std::string& msg) {
    if (r == -2) msg = "Can't open \"" + std::string(text_name) + "\" as input";
    if (r == -3) msg = "File \"" + std::string(text_name) + "\" is empty";
    return r < 0 ? -1 : 0;
}

enum section_id {
    SEC_NONE,
    SEC_PAGE,
    SEC_NOMBRE,
    SEC_BODY,
    SEC_MONDAI,
    SEC_KAITO,
    SEC_DAIMON_NO,
    SEC_SHOMON_NO,
    SEC_SOURCE,
    SEC_MF,
    SEC_FIG,
    SEC_TITLE,
    SEC_ORDER,
};

constexpr struct {
    std::string_view name;
    section_id id;
} kSections[] = {
    {"page", SEC_PAGE},
    {"nombre", SEC_NOMBRE},
    {"body-sty", SEC_BODY},
    {"mondai-sty", SEC_MONDAI},
    {"kaito-sty", SEC_KAITO},
    {"daimon-no-sty", SEC_DAIMON_NO},
    {"shomon-no-sty", SEC_SHOMON_NO},
    {"source-items", SEC_SOURCE},
    {"mf-placement", SEC_MF},
    {"fig-placement", SEC_FIG},
    {"title", SEC_TITLE},
    {"order", SEC_ORDER},
};

bool is_char_style_key(std::string_view key) {
    return key == "fontName" || key == "fontSize" || key == "fontColor";
}

// The state of one page-style read.
struct page_reader {
    page_style& ps;
    std::string_view text_name;
    std::string& msg;
    section_id section = SEC_NONE;
    std::string paper;
    bool have_paper = false;
    bool base_loaded[5] = {};  // nombre, body, mondai, kaito: a basePsty line loaded them
    bool csty_loaded[2] = {};  // daimon, shomon numbering

    para_style* section_para() {
        switch (section) {
            case SEC_NOMBRE:
                return &ps.nombre_style;
            case SEC_BODY:
                return &ps.body;
            case SEC_MONDAI:
                return &ps.mondai;
            case SEC_KAITO:
                return &ps.kaito;
            default:
                return nullptr;
        }
    }
    number_style* section_number() {
        if (section == SEC_DAIMON_NO) return &ps.daimon_no;
        if (section == SEC_SHOMON_NO) return &ps.shomon_no;
        return nullptr;
    }

    int line(std::string_view line);
    int key(std::string_view line, std::string_view key, std::string_view value);
    int override_key(std::string_view line, std::string_view key, std::string_view value);
};

int page_reader::line(std::string_view l) {
    if (l[0] == '[') {
        std::size_t close = l.find(']');
        if (close == std::string_view::npos) return -1;
        std::string_view name = l.substr(1, close - 1);
        for (const auto& s : kSections)
            if (s.name == name) {
                section = s.id;
                return 0;
            }
        msg = "Unknown section name(" + std::string(name) + ") in " + std::string(text_name);
        return -1;
    }
    key_line kl;
    if (!split_key_line(l, kl)) return -1;
    return key(l, kl.key, kl.value);
}

// Overrides of the base style's properties; the built-in texts hold none.
int page_reader::override_key(std::string_view l, std::string_view key, std::string_view value) {
    std::string_view property = key.substr(1);
    para_style* para = section_para();
    number_style* number = section_number();
    bool loaded = para ? base_loaded[section - SEC_NOMBRE] : csty_loaded[section - SEC_DAIMON_NO];
    if (!loaded) {
        msg = "Can't override *" + std::string(property) + " because of no base style. File name is \"" +
              std::string(text_name) + "\"";
        return -1;
    }
    if (number) return set_char_style_property(number->font, property, value, text_name, l, msg);
    if (is_char_style_key(property))
        return set_char_style_property(para->font, property, value, text_name, l, msg);
    return set_para_style_property(*para, property, value, text_name, l, msg);
}

int page_reader::key(std::string_view l, std::string_view key, std::string_view value) {
    para_style* para = section_para();
    number_style* number = section_number();
    if ((para || number) && !key.empty() && key[0] == '*') return override_key(l, key, value);
    switch (section) {
        case SEC_PAGE:
            if (key == "pageSize") {
                paper = value;
                have_paper = true;
                return 0;
            }
            if (key == "pageOrientation") {
                ps.orientation = to_lower_copy(value) == "landscape" ? 2 : 1;
                return 0;
            }
            if (key == "margins") {
                std::vector<std::string_view> parts;
                std::size_t pos = 0;
                for (;;) {
                    std::size_t comma = value.find(',', pos);
                    parts.push_back(value.substr(pos, comma == std::string_view::npos ? comma : comma - pos));
                    if (comma == std::string_view::npos) break;
                    pos = comma + 1;
                }
                if (parts.size() > 4) return -1;
                int32_t* margins[4] = {&ps.margin_top, &ps.margin_right, &ps.margin_bottom, &ps.margin_left};
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    int32_t v = parse_length(parts[i], 0, "mm");
                    if (v == -1) return -1;
                    *margins[i] = v;
                }
                return 0;
            }
            return -1;
        case SEC_NOMBRE:
        case SEC_BODY:
        case SEC_MONDAI:
        case SEC_KAITO:
            if (key == "basePsty") {
                if (load_para_style(*para, value, msg) < 0) return -1;
                base_loaded[section - SEC_NOMBRE] = true;
                return 0;
            }
            if (section == SEC_NOMBRE && key == "text") {
                ps.nombre_text = value;
                return 0;
            }
            if (section == SEC_NOMBRE && key == "position") return parse_nombre_position(value) < 0 ? -1 : 0;
            return -1;
        case SEC_DAIMON_NO:
        case SEC_SHOMON_NO:
            if (key == "baseCsty") {
                if (load_char_style(number->font, value, msg) < 0) return -1;
                csty_loaded[section - SEC_DAIMON_NO] = true;
                return 0;
            }
            return set_number_style_property(*number, key, value, text_name, l, msg);
        case SEC_SOURCE:
            if (key == "bookName")
                ps.src_book_name = style_flag(value);
            else if (key == "pageNo")
                ps.src_page_no = style_flag(value);
            else if (key == "mondaiNo")
                ps.src_mondai_no = style_flag(value);
            else
                return -1;
            return 0;
        case SEC_MF:
            if (key == "hSpace") return set_length(ps.formula_spacing, value) ? 0 : -1;
            return -1;
        case SEC_FIG:
            if (key == "textWrap")
                ps.fig_text_wrap = style_flag(value);
            else if (key == "multiParaWrap")
                ps.fig_multi_para_wrap = style_flag(value);
            else if (key == "minLineLen")
                return set_length(ps.fig_min_line_len, value) ? 0 : -1;
            else if (key == "wrapMargin")
                return set_length(ps.fig_wrap_margin, value) ? 0 : -1;
            else if (key == "adsorb") {
                int a = parse_adsorb(value);
                if (a < 0) return -1;
                ps.fig_adsorb = int16_t(a);
            } else
                return -1;
            return 0;
        case SEC_TITLE:
            if (key == "titleText") {
                if (value.size() > kMaxTitleText) {
                    msg = "Too long title text(" + std::string(value) + ") in \"" + std::string(text_name) +
                          "\"";
                    return -1;
                }
                return 0;
            }
            return key == "nameBox" ? 0 : -1;
        case SEC_ORDER:
            if (key == "mode") {
                int m = small_number(value, 1, 4);
                if (m < 0) return -1;
                ps.order_mode = int16_t(m);
                return 0;
            }
            if (key == "everyShomon") {
                ps.every_shomon = style_flag(value);
                return 0;
            }
            return -1;
        case SEC_NONE:
            return -1;
    }
    return -1;
}

// Reads a base style text, each key line through setter.
template <typename Setter>
int load_base_style(std::string_view name, std::string& msg, Setter setter) {
    std::string text_name = std::string(name) + ".txt";
    int r = for_each_style_line(text_name, [&](std::string_view l) {
        key_line kl;
        if (!split_key_line(l, kl)) {
            msg = format_error(text_name, l);
            return -1;
        }
        return setter(kl.key, kl.value, text_name, l);
    });
    return report_open(r, text_name, msg);
}

}  // namespace

int parse_nombre_position(std::string_view value) {
    static constexpr std::string_view kPositions[] = {"tl", "tc", "tr", "br", "bc", "bl"};
    std::string v = to_lower_copy(value);
    for (int i = 0; i < 6; ++i)
        if (v == kPositions[i]) return i + 1;
    return -1;
}

int parse_adsorb(std::string_view value) {
    std::string v = to_lower_copy(value);
    if (v == "left") return 1;
    if (v == "right") return 2;
    if (v == "none") return 0;
    return -1;
}

int set_char_style_property(font_style& style, std::string_view key, std::string_view value,
                            std::string_view text_name, std::string_view line, std::string& msg) {
    if (key == "fontName") {
        std::size_t comma = value.find(',');
        style.jfont = value.substr(0, comma);
        style.lfont = comma == std::string_view::npos ? value : value.substr(comma + 1);
        return 0;
    }
    if (key == "fontSize") {
        if (set_length(style.size, value)) return 0;
        msg = format_error(text_name, line);
        return -1;
    }
    if (key == "fontColor") return 0;
    msg = unknown_property(text_name, line);
    return -1;
}

int set_para_style_property(para_style& style, std::string_view key, std::string_view value,
                            std::string_view text_name, std::string_view line, std::string& msg) {
    if (key == "wdir") {
        style.wdir = !value.empty() && (value[0] == 'v' || value[0] == 'V') ? 1 : 2;
        return 0;
    }
    if (key == "baseCsty") return load_char_style(style.font, value, msg);
    if (key == "textIndent") return 0;
    if (key == "lineGap" || key == "dsgnSpace") {
        if (set_length(key == "lineGap" ? style.line_gap : style.design_space, value)) return 0;
        msg = format_error(text_name, line);
        return -1;
    }
    if (key == "columnsNum") {
        int n = small_number(value, 1, 5);
        if (n < 0) {
            msg = format_error(text_name, line);
            return -1;
        }
        style.columns = n;
        return 0;
    }
    if (key == "columnGap") {
        float f = 0;
        auto r = std::from_chars(value.data(), value.data() + value.size(), f);
        style.column_gap = r.ec == std::errc() ? f : 0.0f;
        return 0;
    }
    if (key == "columnKei") {
        style.column_rule = style_flag(value);
        return 0;
    }
    msg = unknown_property(text_name, line);
    return -1;
}

int set_number_style_property(number_style& style, std::string_view key, std::string_view value,
                              std::string_view text_name, std::string_view line, std::string& msg) {
    if (key == "numFormat") {
        if (value.size() > kMaxNumberFormat) {
            msg = "Too long number format template(" + std::string(value) + ") in \"" +
                  std::string(text_name) + "\"";
            return -1;
        }
        style.format = value;
        return 0;
    }
    if (key == "gyodori") {
        int n = small_number(value, 1, 3);
        if (n < 0) {
            msg = format_error(text_name, line);
            return -1;
        }
        style.lines = int16_t(n);
        return 0;
    }
    if (key == "retainNum") {
        style.retain = style_flag(value);
        return 0;
    }
    if (key == "spaceAfter1" || key == "spaceAfter2") {
        if (set_length(key == "spaceAfter1" ? style.space_after1 : style.space_after2, value)) return 0;
        msg = format_error(text_name, line);
        return -1;
    }
    msg = unknown_property(text_name, line);
    return -1;
}

int load_para_style(para_style& style, std::string_view name, std::string& msg) {
    style = para_style{};
    return load_base_style(
        name, msg, [&](std::string_view k, std::string_view v, std::string_view t, std::string_view l) {
            return set_para_style_property(style, k, v, t, l, msg);
        });
}

int load_char_style(font_style& style, std::string_view name, std::string& msg) {
    style = font_style{};
    return load_base_style(
        name, msg, [&](std::string_view k, std::string_view v, std::string_view t, std::string_view l) {
            return set_char_style_property(style, k, v, t, l, msg);
        });
}

void apply_print_style(page_style& ps, const varno_style& s) {
    ps.orientation = int16_t(s.orientation);
    page_size size;
    get_page_size(size, ucs2_to_utf8(s.paper_size), s.orientation);
    ps.width = size.width;
    ps.height = size.height;
    ps.margin_top = style_number_to_int(double(s.margin_top) * 283.5);
    ps.margin_right = style_number_to_int(double(s.margin_right) * 283.5);
    ps.margin_bottom = style_number_to_int(double(s.margin_bottom) * 283.5);
    ps.margin_left = style_number_to_int(double(s.margin_left) * 283.5);
    ps.nombre_visible = s.show_nombre;
    ps.body.font.size = style_number_to_int(double(s.size) * 100);
    ps.body.line_gap = style_number_to_int(double(s.gyokan) * 100);
    ps.body.columns = s.dansu;
    ps.body.column_rule = s.dankan_kei;
    ps.body.column_gap = s.dankan;
    ps.body.kaigyo = ps.mondai.kaigyo = ps.kaito.kaigyo = s.kaigyo;
    ps.mondai.line_gap = style_number_to_int(double(s.mondai_gyokan) * 100);
    ps.kaito.line_gap = style_number_to_int(double(s.kaito_gyokan) * 100);
    int32_t spacing = style_number_to_int(double(s.mf_aki) * 100);
    ps.body.formula_spacing = ps.mondai.formula_spacing = ps.kaito.formula_spacing = spacing;
    ps.daimon_gap2 = s.daimon_gap2;
    ps.shomon_gap = s.shomon_gap;
}

int read_page_style_text(page_style& ps, std::string_view text, std::string_view text_name,
                         std::string& msg) {
    page_reader reader{ps, text_name, msg, SEC_NONE, {}, false, {}, {}};
    style_text_reader cursor;
    cursor.text = text;
    cursor.open = true;
    int r = for_each_line_of(cursor, [&](std::string_view l) { return reader.line(l); });
    if (report_open(r, text_name, msg) < 0) return -1;
    // The placement settings of the page hold for every paragraph style that
    // was loaded from the base style.
    para_style* styles[4] = {&ps.nombre_style, &ps.body, &ps.mondai, &ps.kaito};
    for (int i = 0; i < 4; ++i)
        if (reader.base_loaded[i]) {
            styles[i]->formula_spacing = ps.formula_spacing;
            styles[i]->wrap_margin = ps.fig_wrap_margin;
            styles[i]->multi_para_wrap = ps.fig_multi_para_wrap;
        }
    if (!reader.have_paper) {
        msg = "No page size is specified";
        return -1;
    }
    page_size size;
    get_page_size(size, reader.paper, ps.orientation);
    ps.width = size.width;
    ps.height = size.height;
    return 0;
}

int read_page_style(page_style& ps, const varno_style* print_style, const fcmini_ctx& ctx, int mode,
                    std::string& msg) {
    std::string_view text_name = mode == 1 ? "mondai_style.txt" : "print_style.txt";
    style_text_reader reader;
    if (!open_style_text(reader, text_name)) return report_open(-2, text_name, msg);
    if (read_page_style_text(ps, reader.text, text_name, msg) < 0) return -1;
    if ((ctx.doc_mode == 2 || ctx.doc_mode == 3) && print_style) apply_print_style(ps, *print_style);
    return 0;
}
