// The page style of a composition: paper and margins, the page-number style,
// the paragraph styles of ordinary text, question frames and answer frames,
// the numbering of large questions and sub-questions, the source items, and
// the placement of formulas and figures. It is read from style texts built
// into the program and, for worksheets, overridden from the worksheet's print
// style so that the teacher's settings win.
//
// A style text is lines ending in LF: "#" comments, "[section]" lines (page
// styles only) and "key<TAB>value" lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct fcmini_ctx;
struct varno_style;

// A character style. Lengths are 1/100 point.
struct font_style {
    std::string jfont;  // Japanese font names, at most 100 bytes
    std::string lfont;  // Latin font names, at most 106 bytes
    int32_t size = 0;
};

struct para_style {
    int16_t wdir = 0;  // 1 vertical, 2 horizontal
    font_style font;
    int32_t line_gap = 0;
    int32_t columns = 0;   // 1 to 5
    float column_gap = 0;  // a multiple of the font size
    int32_t column_rule = 0;
    int32_t design_space = 0;
    int32_t formula_spacing = 0;
    int32_t wrap_margin = 0;
    int32_t multi_para_wrap = 0;
    // Filled by the composition driver.
    int32_t column_width = 0;
    int32_t column_gap_width = 0;
    int32_t body_width = 0;
    int32_t kaigyo = 0;  // set from the print style only
};

struct number_style {
    font_style font;
    std::string format;  // template such as "($DAIMON-NO;)", at most 100 bytes
    int16_t lines = 0;   // lines taken by the number, 1 to 3
    int32_t retain = 0;
    int32_t space_after1 = 0, space_after2 = 0;
};

struct page_style {
    int32_t width = 0, height = 0;
    int16_t orientation = 0;  // 1 portrait, 2 landscape
    int32_t margin_top = 0, margin_right = 0, margin_bottom = 0, margin_left = 0;
    int32_t nombre_visible = 0;  // set from the print style only
    para_style nombre_style;
    std::string nombre_text;  // such as "($PAGE-NO;)", at most 103 bytes
    para_style body, mondai, kaito;
    number_style daimon_no, shomon_no;
    int32_t src_book_name = 0, src_page_no = 0, src_mondai_no = 0;
    int32_t formula_spacing = 0;
    int32_t fig_text_wrap = 0;
    int32_t fig_min_line_len = 0;
    int32_t fig_wrap_margin = 0;
    int16_t fig_adsorb = 0;  // 0 none, 1 left, 2 right
    int32_t fig_multi_para_wrap = 0;
    int16_t order_mode = 0;  // 1 to 4
    int32_t every_shomon = 0;
    float daimon_gap2 = 0, shomon_gap = 0;  // set from the print style only
    // Set by the composition driver.
    int32_t source_line_shown = 0;  // any source-line item is shown
    int32_t ismondaitext = 0;
};

// A cursor over one of the built-in style texts.
struct style_text_reader {
    std::string_view text;
    std::size_t pos = 0;
    bool open = false;
};

// Points the reader at the built-in text of that name ("print_style.txt",
// "mondai_style.txt", "monpri_base_psty.txt", "monpri_base_csty.txt");
// false for any other name.
bool open_style_text(style_text_reader& reader, std::string_view name);
// The next line with its LF (the last line without one), or false at the end.
// A line longer than capacity - 1 bytes comes in pieces.
bool read_style_line(std::string& line, std::size_t capacity, style_text_reader& reader);
void close_style_text(style_text_reader& reader);

// Reads "mondai_style.txt" for mode 1, else "print_style.txt", into the page
// style, then, when the context composes a worksheet print or an answer sheet
// (doc_mode 2 or 3) and a print style is given, applies it. Returns 0, or -1
// (some failures leave msg as it was).
int read_page_style(page_style& ps, const varno_style* print_style, const fcmini_ctx& ctx, int mode,
                    std::string& msg);

// Reads a page style text (named text_name in the messages) into the page
// style. Returns 0, or -1 (some failures leave msg as it was).
int read_page_style_text(page_style& ps, std::string_view text, std::string_view text_name, std::string& msg);

// Clear the record and load the built-in base style name + ".txt". 0 or -1.
int load_para_style(para_style& style, std::string_view name, std::string& msg);
int load_char_style(font_style& style, std::string_view name, std::string& msg);

// Apply one key line of a style text (text_name and line for the messages).
// 0 or -1.
int set_para_style_property(para_style& style, std::string_view key, std::string_view value,
                            std::string_view text_name, std::string_view line, std::string& msg);
int set_char_style_property(font_style& style, std::string_view key, std::string_view value,
                            std::string_view text_name, std::string_view line, std::string& msg);
int set_number_style_property(number_style& style, std::string_view key, std::string_view value,
                              std::string_view text_name, std::string_view line, std::string& msg);

// "tl" 1, "tc" 2, "tr" 3, "br" 4, "bc" 5, "bl" 6 (ASCII case folded), else -1.
int parse_nombre_position(std::string_view value);
// "left" 1, "right" 2, "none" 0, else -1.
int parse_adsorb(std::string_view value);

// Copies the teacher's settings from the print style over the page style.
void apply_print_style(page_style& ps, const varno_style& style);
