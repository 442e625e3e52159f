// Print styles: the layout settings of a worksheet (paper, margins, columns,
// title and name box, the order of questions and answers, number styles,
// fonts and sizes, page numbers, source items), their one-line text form of
// "key:value;" pairs, and the ".vnsty" style files that hold named styles.
// Copies and comparisons go through the text form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Text fields hold at most this many UTF-16 units.
constexpr std::size_t kStyleTextUnits = 100;

// Answer orders.
enum : int32_t { ORDER_UNKNOWN = 0, MONDAIONLY = 1, MONDAITHENKAITO = 2, ALTERNATE = 3, KAITOONLY = 4 };

// The print style record. Flags hold 0 or 1 (the three show flags -1 while
// unset); sizes and gaps are in the units of the settings dialogs (points,
// millimetres for the margins, lines for the gaps, em for the indents, a
// multiple of the font size for the column gap).
struct varno_style {
    std::u16string name;  // the file name of a stored style
    std::u16string paper_size;
    int32_t orientation = 0;  // 1 portrait, 2 landscape
    float margin_top = 0, margin_right = 0, margin_bottom = 0, margin_left = 0;
    int32_t show_nombre = 0;
    float size = 0;
    float gyokan = 0;
    int32_t dansu = 0;
    int32_t dankan_kei = 0;
    float dankan = 0;
    int32_t show_maintitle = 0;
    std::u16string maintitle_text, maintitle_jfont, maintitle_lfont;
    float maintitle_size = 0;
    int32_t show_namebox = 0;
    int32_t namebox_type = 0;  // 1 underlined name line, 2 name table
    int32_t order = 0;
    int32_t alternate_shomon = 0;
    int32_t kaigyo = 0;
    int32_t show_mondai = 0, show_kotae = 0, show_kaisetsu = 0;
    int32_t daimon_pagebreak = 0;
    std::u16string daimon_num, shomon_num;  // number style codes
    int32_t start_questnum = 0, start_pagenum = 0;
    int32_t retain_org_num = 0;
    float daimon_gap1 = 0, daimon_gap2 = 0, shomon_gap = 0;
    std::u16string mondai_jfont, mondai_lfont;
    float mondai_size = 0, mondai_findent = 0, mondai_gyokan = 0;
    std::u16string kaito_jfont, kaito_lfont;
    float kaito_size = 0, kaito_findent = 0, kaito_gyokan = 0;
    std::u16string daimon_jfont, daimon_lfont;
    float daimon_size = 0;
    std::u16string shomon_jfont, shomon_lfont;
    float shomon_size = 0;
    std::u16string nombre_font;
    float nombre_size = 0;
    std::u16string nombre_format;
    int32_t nombre_pos = 0;  // 1 TL, 2 TC, 3 TR, 4 BL, 5 BC, 6 BR
    std::u16string source_jfont, source_lfont;
    float source_size = 0;
    int32_t src_book = 0, src_page = 0, src_class = 0, src_mno = 0, src_univ = 0, src_pref = 0,
            src_number = 0, src_point = 0;
    float mf_aki = 0, dsgn_aki = 0;
    int32_t ismondaitext = 0, issourcetext = 0;
    // Runtime only, never stored: the kind of the last frame the worksheet
    // builder wrote (0 at the start, 1 large-problem part, 2 sub-problem
    // part, 3 header or stored text, 4 footer).
    int32_t spacing_state = 0;
};

// The page settings of one print.
struct varno_page_style {
    std::u16string paper_size;
    int16_t orientation = 0;
    int32_t margin_top = 0, margin_bottom = 0, margin_left = 0, margin_right = 0;
    int32_t show_nombre = 0;
    int32_t dansu = 0;
    int32_t dankan_kei = 0;
    float dankan = 0;
};

// The order a style's print targets (出力対象: questions, answers,
// explanations, each 1 when printed) leave it: none when nothing is printed,
// MONDAIONLY for the questions alone, KAITOONLY for the answers or the
// explanations alone; with two or more the placement the order names,
// 「問題」と「答・解説」とを別用紙に配置 (MONDAITHENKAITO) unless each
// problem's answers follow it (ALTERNATE). The print settings arrange their
// choices by this rule, and a style read from a file or a save text is
// arranged by it, so a style that prints its answers has the sheet for them.
int32_t order_of_targets(int32_t order, int32_t show_mondai, int32_t show_kotae, int32_t show_kaisetsu);
// The style's order arranged by its print targets (order_of_targets).
void arrange_style_order(varno_style& style);

// Parses a style text into the record (cleared first, with the defaults of a
// style). Returns 1; an unreadable number reads as 0 and unknown keys are
// reported on the standard output and skipped.
int reda_varno_style_from_str(varno_style& style, std::string_view text, std::string& msg);
// The number style code of an old style's sample label ("（1）" and its
// kin give "3" and so on); any other text gives the fallback code.
std::u16string number_style_code(const std::u16string& sample, int fallback);

// Parses a page-style text into the page record (cleared first, no defaults).
int parse_varno_page_style(varno_page_style& page, std::string_view text);

// The style text of a whole style; with line_breaks every ";" is followed by
// CR LF. Returns 1, or 0 with "Too short provided memory(write_varno_style_to_str)"
// when the text is not shorter than capacity.
int write_varno_style_str(std::string& out, std::size_t capacity, const varno_style& style, bool line_breaks,
                          std::string& msg);
// The page-style text (10 keys).
int write_varno_style_to_str(std::string& out, std::size_t capacity, const varno_page_style& page,
                             bool line_breaks, std::string& msg);
// One style text from three sources: the page settings, the font style and
// the layout style.
int write_varno_style_with_page_str(std::string& out, std::size_t capacity, const varno_page_style& page,
                                    const varno_style& font, const varno_style& layout, bool line_breaks,
                                    std::string& msg);

// Asks the teacher a question (OK / Cancel); true for OK.
using style_confirm_fn = std::function<bool(const std::string& question)>;

// Style files "<name>.vnsty" in a folder, stored scrambled (a style read is
// arranged by its print targets). Both return 1, or 0 with a message; a
// cancelled overwrite returns 0 without one.
int read_varno_style(varno_style& style, const std::filesystem::path& folder, std::u16string_view name,
                     std::string& msg);
int write_varno_style(const varno_style& style, const std::filesystem::path& folder, std::u16string_view name,
                      bool ask_overwrite, const style_confirm_fn& confirm, std::string& msg);
// Deletes the style file; a missing file is no error.
void delete_varno_style(const std::filesystem::path& folder, std::u16string_view name);

// Copies through the text form (and so through the parser's defaults).
// Return 1, or 0 with a message.
int copy_varno_style(varno_style& target, const varno_style& source, std::string& msg);
int copy_varno_style_with_page(varno_style& target, const varno_page_style& page, const varno_style& font,
                               const varno_style& layout, std::string& msg);
int copy_varno_page_style(varno_page_style& target, const varno_page_style& source, std::string& msg);

// 0 when the text forms are equal, else 1.
int compare_varno_style(const varno_style& a, const varno_style& b);
int compare_varno_page_style(const varno_page_style& a, const varno_page_style& b);

// The flag form of the settings file: written "1" or "0", read as 1 only
// for "1".
std::string_view flag_value_str(int32_t flag);
int32_t flag_value_parse(std::string_view text);
