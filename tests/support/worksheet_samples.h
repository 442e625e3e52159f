// Sample worksheets shared by the composition and drawing tests and the
// benchmarks: a two-column print of questions with a table, a boxed text,
// ruby, a formula part and long problems, followed by a second print whose
// page numbers start again; and a long one-column worksheet of many
// problems.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/problem_text.h"
#include "tests/support/worksheet_fixture.h"

// The print style of the samples: A4 portrait, 20 mm margins, two columns
// with a rule between them, page numbers of 10.5 pt.
inline std::string two_column_style_text() {
    return "paper-size:A4;orientation:PORTRAIT;margin-top:20;margin-right:20;margin-bottom:20;margin-left:20;"
           "show-nombre:TRUE;size:10.5;gyokan:5;dansu:2;dankan-kei:TRUE;dankan:2;order:MONDAIONLY;"
           "mondai-gyokan:5;kaito-gyokan:5;nombre-font:ＭＳ 明朝;nombre-size:10.5;nombre-format:- 1 -;"
           "nombre-pos:BC;start-pagenum:1;";
}

inline std::string one_column_style_text() {
    return "paper-size:A4;orientation:PORTRAIT;margin-top:20;margin-right:20;margin-bottom:20;margin-left:20;"
           "show-nombre:TRUE;size:10.5;gyokan:5;dansu:1;dankan-kei:FALSE;dankan:2;order:MONDAIONLY;"
           "mondai-gyokan:5;kaito-gyokan:5;nombre-font:ＭＳ 明朝;nombre-size:10.5;nombre-format:- 1 -;"
           "nombre-pos:BC;start-pagenum:1;";
}

// The builder's sheet style over the two-column sample, with fonts the
// tests' composer has: every part shown (the answer-only order prints no
// questions).
inline varno_style composable_sheet_style(int order) {
    varno_style s = sheet_style(order, print_style_of(two_column_style_text()));
    s.show_mondai = order == KAITOONLY ? 0 : 1;
    s.nombre_font = u"ＭＳ 明朝";
    s.maintitle_lfont = u"Kelda Roman";
    s.namebox_type = 2;
    return s;
}

// The problem id of sample problem n: problems written in the worksheet,
// whose parts lie in the work folder's "Original/Parts".
inline std::string sample_problem_id(int n) {
    return std::to_string(90000000 + n);
}

inline std::string sample_question(int n, const std::vector<std::string>& paragraphs,
                                   std::string_view extra = "") {
    return sheet_frame(
        "mondai-id=\"" + sample_problem_id(n) + "\" type=\"mondai\" show=\"1\"" + std::string(extra),
        paragraphs);
}

// A paragraph of n characters of Japanese text with a little Latin.
inline std::string sample_text(int n, int seed = 0) {
    static const char* const kWords[] = {
        "次の", "文章を", "読んで、", "あとの", "問いに",   "答えなさい。", "x",
        "+",    "2",      "=",        "5",      "のとき、", "吾輩は",       "猫である。"};
    std::string t;
    int chars = 0;
    for (int i = seed; chars < n; ++i) {
        const char* w = kWords[size_t(i) % std::size(kWords)];
        t += w;
        // Three bytes a Japanese character, one a Latin one.
        chars += static_cast<int>(std::string_view(w).size() >= 3 ? std::string_view(w).size() / 3 : 1);
    }
    return t;
}

// A table of three columns: a header row spanning two columns, a cell two
// rows high, borders of every style and paddings.
inline std::string sample_table() {
    return "<table frame=\"all\"><tgroup cols=\"3\"><colspec colnum=\"1\" colwidth=\"60pt\" />"
           "<colspec colnum=\"2\" colwidth=\"50pt\" /><colspec colnum=\"3\" colwidth=\"50pt\" /><tbody>"
           "<row><entry namest=\"1\" nameend=\"2\" align=\"center\" frame=\"thick,thick,thick,thick\">"
           "関数</entry><entry frame=\"double,double,double,double\" bgcolor=\"255,255,204\">値</entry></row>"
           "<row><entry morerows=\"1\" valign=\"middle\" frame=\"dotted,dotted,dotted,dotted\" "
           "padding=\"1mm,2mm,1mm,2mm\">y=2x</entry><entry frame=\"dashed,dashed,dashed,dashed\">1</entry>"
           "<entry frame=\"thin,thin,thin,thin\">2</entry></row>"
           "<row><entry frame=\"thin,thin,thin,thin\">3</entry><entry>4</entry></row>"
           "</tbody></tgroup></table>";
}

// The character placement of the sample formula part: its fonts, its size
// and the box of each character, as the formula editor writes it.
inline std::string sample_placement_text() {
    // "ＭＳ 明朝" and "Kelda Roman" as hex UTF-16 units.
    return "Fndf 1 FF2DFF330020660E671D\r\nFndf 2 004B0065006C0064006100200052006F006D0061006E\r\n"
           "PRect 595pt,842pt\r\nRect 1058,529\r\nFnrf 2\r\nChar 0078 2,4,10,20\r\nChar 003D 12,4,20,20\r\n"
           "Fnrf 1\r\nChar 0031 22,4,30,20\r\n";
}

// Writes the placement file of formula part 1 of a sample problem into its
// folder ("<id>_D") of a parts folder and returns that folder.
inline std::filesystem::path write_sample_placement_in(const std::filesystem::path& parts_folder,
                                                       int problem) {
    std::filesystem::path dir = parts_folder / (sample_problem_id(problem) + "_D");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "frm001.txt", std::ios::binary) << sample_placement_text();
    return dir;
}

// The same below a work root's process folder (its "Original/Parts").
inline std::filesystem::path write_sample_placement(const std::filesystem::path& process_folder,
                                                    int problem) {
    return write_sample_placement_in(process_folder / "Original" / "Parts", problem);
}

// The formula part of a sample problem: 30 x 15 pt.
inline std::string sample_formula(int problem) {
    return "<mobj id=\"" + sample_problem_id(problem) + "_frm001\" fw=\"3000\" fh=\"1500\" />";
}

// The two-column sample: a title, a table, a boxed text, ruby, a formula
// part, long problems that run over columns and pages, and a second print
// (a print break restarting the page numbers) with its own title.
inline std::vector<std::string> two_column_blocks(int long_problems = 4, bool with_formula = true) {
    std::vector<std::string> b{nombre_frame(), title_frame()};
    b.push_back(sample_question(1, {"【1】 次の表を見て答えなさい。", sample_table(), "表の値を求めよ。"}));
    b.push_back(sample_question(2, {"【2】 <kakomi frame=\"thin\">ア</kakomi>に入る語を答えなさい。",
                                    "<ruby><rb>漢字</rb><rt>かんじ</rt></ruby>の読みを書け。"}));
    if (with_formula) b.push_back(sample_question(3, {"【3】 方程式 " + sample_formula(3) + " を解け。"}));
    for (int i = 0; i < long_problems; ++i) {
        std::vector<std::string> paras{"【" + std::to_string(4 + i) + "】 長い問題"};
        for (int k = 0; k < 6; ++k)
            paras.push_back(sample_text(160, i + k));
        b.push_back(sample_question(4 + i, paras, " space-before=\"7.75pt\""));
    }
    b.push_back("<ptbreak reset-page = \"true\" reset-daimon = \"false\" />");
    b.push_back(title_frame("第2回"));
    b.push_back(sample_question(20, {"【1】 " + sample_text(80)}));
    return b;
}
