// 類題検索 (33037, 32915) and 問題を検索して挿入 (33090) from the worksheet:
// the problem that holds the caret and the range of blocks it occupies
// (`ProblemSearchTarget`), which the search window's insert and replace
// commands read once the search has been opened for it.
#pragma once

#include <cstdint>

struct fcmini_ctx;
struct varno_style;

struct ProblemSearchTarget {
    int32_t mondaiId = 0;
    int32_t firstBlockId = 0;  // the first frame of the range
    int32_t endBlockId = 0;    // its last frame plus 1
    int32_t printIndex = 0;    // the print that holds the caret, from 0
};

// The target of the caret's problem: 0, or -1 when the caret's frame has
// no type or no problem ("問題を選択してください。"). The frames of the
// range by the style: the question part while the questions are shown in
// orders 1 and 2, the answer part (else the explanation part) while only
// answers are shown in order 2, every frame of the problem otherwise.
// printIndex is left for the caller (the print at the caret).
int FindProblemSearchTarget(const fcmini_ctx& segs, const varno_style& style, ProblemSearchTarget& target);

constexpr const char* kChooseAProblemText = "問題を選択してください。";
