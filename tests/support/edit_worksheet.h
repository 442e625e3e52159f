// The worksheet of the editing tests: the two edit problems and plain
// problems behind them, added to a worksheet being built.
#pragma once

#include <string>

#include "tests/support/edit_problems.h"
#include "tests/support/problem_text.h"
#include "tests/support/worksheet_samples.h"
#include "tests/support/worksheet_sheet.h"

// Problems 1 and 2 (the first with its source line) and that many problems
// of plain text behind them, added to a worksheet being built.
inline void add_edit_problems(sheet& built, int extra_problems = 0) {
    Mondai& one = built.add("00000001");
    set_problem_text(one, edit_problem_one());
    one.source_kind = "01";
    one.book_title = "教科書";
    one.source_page = 12;
    set_problem_text(built.add("00000002"), edit_problem_two());
    for (int k = 0; k < extra_problems; ++k) {
        part_set p;
        for (int n = 0; n < 6; ++n)
            p.problem.push_back(para(sample_text(160, k + n)));
        set_problem_text(built.add("0000" + std::to_string(1000 + k)), p);
    }
}
