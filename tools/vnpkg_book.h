// The book a problem-database package carries, as the package tool reads it
// from one plain UTF-8 description: the header (book id, kind, title,
// edition, the codes of the book), the classification keys (chapters,
// sections, items, contents), and the problems with their parts (question,
// answer and explanation of the large problem and of each small problem) and
// the pictures they show.
//
// The description is a line format; "#" starts a comment line:
//
//   book 01000001              header lines: book, kind (0 full, 1 update),
//   title 中学数学1年            version (the program version it needs),
//   edition 20120401           edition, category, grade, booktype, group,
//   category 01                subgroup, publisher (code and name)
//   key 11 K1 1 正の数・負の数   a key: id, key type, sort number, name
//   problem 01000011           a problem (update packages: "changed",
//   title 大小                  "added" or "removed" after the id), then its
//   level 1 / page 10 / number 1 / type T1 基本 / viewpoint V1 知識
//   path 11 12 13 14           a classification path: chapter … contents
//   question                   a part of the current set: question,
//   次の数を…                   answer, explanation, qheader, qfooter,
//   end                        pheader, pfooter, cheader, cfooter; each line
//   sub                        a paragraph (a line beginning "<" is markup);
//   formula frm001 x = 2       "sub" starts a small problem; parts: formula
//   figure frm002 120 80       NAME TEXT (plain characters, or after "math "
//   line 10 70 110 10          the formula notation of formula_notation.h:
//   end                        powers, fractions, roots), figure NAME W H …
//                              end (line, rect, circle, ellipse, polyline,
//                              dot, text in pt; axis, graph, graphpoint,
//                              boxplot: tools/vnpkg_parts.h), image NAME W H
//                              bars V1 V2 … (a BMP bar chart)
//
// "[[NAME]]" in a paragraph places the part of that name.
#pragma once

#include <string>
#include <vector>

struct vnpkg_key {
    std::string id, type, name;
    int sort = 0;
};

// The nine part elements of one set, each a list of lines.
struct vnpkg_set {
    std::vector<std::string> qheader, problem, qfooter, pheader, process, pfooter, cheader, conclusion, cfooter;
};

enum vnpkg_part_kind { VNPKG_FORMULA, VNPKG_FIGURE, VNPKG_IMAGE };

// A picture of a problem: a formula or figure part (frm001 …) or an image.
struct vnpkg_part {
    vnpkg_part_kind kind = VNPKG_FORMULA;
    std::string name;
    double width = 0, height = 0;        // points; a formula is measured
    std::string text;                    // the formula's text
    std::vector<std::string> commands;   // the figure's drawing, the image's bars
};

enum vnpkg_change { VNPKG_PLAIN, VNPKG_CHANGED, VNPKG_ADDED, VNPKG_REMOVED };

struct vnpkg_problem {
    std::string id, title, type_code, type_name, viewpoint_code, viewpoint_name, page, number, date, source;
    int level = 0;
    vnpkg_change change = VNPKG_PLAIN;
    std::vector<std::vector<std::string>> paths;  // chapter, section, item, contents
    vnpkg_set major;
    std::vector<vnpkg_set> minors;
    std::vector<vnpkg_part> parts;
};

struct vnpkg_book {
    std::string id, title, edition, version = "2.0", category = "01", grade = "01", book_type = "01";
    std::string group_code = "1", group_name, subgroup_code = "0", subgroup_name, publisher_code, publisher_name;
    int kind = 0;
    int sort = 1;
    std::vector<vnpkg_key> keys;
    std::vector<vnpkg_problem> problems;
};

// Reads a description. Returns 0, or -1 with "line N: …".
int read_vnpkg_description(const std::string& text, vnpkg_book& book, std::string& msg);

// A generated book of n problems in chapters of 500 (for the installation's
// and the search's size tests), every problem with a question, an answer,
// an explanation and two small problems.
vnpkg_book generated_vnpkg_book(const std::string& id, int problems);

// The "yyyy/mm/dd" form of an eight-digit edition.
std::string vnpkg_date(const std::string& edition);
