// The parts of problems that the worksheet does not show (a worksheet
// without explanations, say), built from their problem array entries for
// the block commands that carry whole problems: a merge of large problems
// (frames re-stamped as the new problem's) and a copied block (frames as
// they are). Per problem and part: the stored texts of the large problem
// (header, body, footer) or the text the answer-part writer makes from the
// problem's lines with its number paragraph; then each small problem in its
// sub-number order, its stored texts or the writer's, the first one of a
// part without a large piece preceded by a large-problem frame holding only
// the number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CBlockOperations;

// The parts by index: 0 the question ("problem", mondai), 1 the answer
// ("conclusion", kotae), 2 the explanation ("process", kaito).
enum : int { MISSING_QUESTION = 0, MISSING_ANSWER = 1, MISSING_EXPLANATION = 2 };

struct missing_parts_request {
    std::vector<int32_t> problems;  // in the order their frames are to follow
    bool wanted[3] = {false, false, false};
    // The problem whose large-problem frames are written; 0 every problem's.
    int32_t large_of = 0;
    // Each frame as it is appended (frame, seq: 0 for a large problem's);
    // unset, the frame as it is. An empty result leaves the frame out.
    std::function<std::u16string(std::u16string_view frame, int32_t sequence)> rewrite;
};

// The frames, one after another (UTF-16, each a `frame` element); empty
// when the environment has no problem array, builder or style.
std::u16string BuildMissingParts(CBlockOperations& ops, const missing_parts_request& request);
