// The line spacing that the bulk format conversion keeps: one flag and one
// value in points for the problem side (question and text frames) and one
// for the answer side (answer and explanation frames). While a side's flag
// is set every composition takes the kept value in place of the print
// style's line spacing of that side, so that problems issued later follow
// it. The program holds one for its whole run.
#pragma once

#include <cstdint>

#include "main/document/records/print_style.h"

struct kept_line_spacing {
    int32_t problem_kept = 0, answer_kept = 0;
    float problem = 0.0f, answer = 0.0f;

    bool any() const { return problem_kept != 0 || answer_kept != 0; }
    // The style's line spacing of each kept side replaced by the kept value.
    void apply(varno_style& style) const {
        if (problem_kept) style.mondai_gyokan = problem;
        if (answer_kept) style.kaito_gyokan = answer;
    }
};
