// The sample problems of the edit engine's worksheets: problem 1 with style
// runs, jidori runs, a border box, an enclosed character and a table, and
// problem 2 of three plain paragraphs, as the builder gets them.
#pragma once

#include <string>
#include <vector>

#include "tests/support/problem_text.h"

// The table of the sample problem, one line of the problem text per row as
// the problem files hold tables.
inline std::vector<std::string> edit_table_lines() {
    return {"<table frame=\"all\"><tgroup cols=\"2\"><colspec colnum=\"1\" colwidth=\"40pt\" />"
            "<colspec colnum=\"2\" colwidth=\"40pt\" /><tbody>",
            "<row><entry>甲</entry><entry>乙</entry></row>", "<row><entry>丙</entry><entry>丁</entry></row>",
            "</tbody></tgroup>", "</table>"};
}

// The paragraphs of problem 1 and 2 as the builder gets them.
inline part_set edit_problem_one() {
    part_set p;
    p.problem = {para("次の<bold-s />計算<bold-e />をせよ。"), para("あい<jidori width=\"4em\">うえ</jidori>お"),
                 para("<kakomi frame=\"thin\">か<jidori width=\"3em\">きく</jidori></kakomi>け"),
                 para("そ<font name=\"ＭＳ 明朝\" size=\"10.5pt\" color=\"0,0,0\" />○<enc>1</enc>たち")};
    for (const std::string& line : edit_table_lines())
        p.problem.push_back(line);
    p.problem.push_back(para("表の下の文です。"));
    p.problem.push_back(para("最後の<italic-s />文<italic-e />です。"));
    return p;
}

inline part_set edit_problem_two() {
    part_set p;
    p.problem = {para("二番の問題文です。"), para("二つ目の段落です。"),
                 "<para text-align=\"center\">中央の段落です。</para>"};
    return p;
}

