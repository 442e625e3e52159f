// New small problems (sub-questions): the command passes the id of the
// large problem that holds the caret, whether it has answer frames yet, and
// the block markers (<ins-m />, <ins-k />, <ins-ko />) of where its frames
// end; the builder splices a new problem frame and the answer frames the
// answer order and the problem's answer kinds want, each frame marked by
// "<ins>" right behind its start tag (the command finds the new frames by
// it, numbers them and deletes the marks). Texts are UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "main/document/records/print_style.h"
#include "main/editengine/block_builders.h"
#include "main/search/records/mondai.h"

// The mark of a new small problem's frames.
constexpr std::string_view kMarkNewShomon = "<ins>";

// The answer kinds of a problem as its record holds them: in orders 1 to 3,
// 2 both an explanation (kaito) and an answer (kotae) text, 3 only the
// explanation, 4 only the answer, 1 neither; in order 4, 2 either, 1
// neither; 0 for another order. The id is read as a number; the last entry
// of that number counts, none reads as two empty texts.
int ClassifyProblemAnswers(const mondai_array& problems, std::string_view id, int32_t order);

// What the builder made besides the document: the three texts it built
// (problem, kotae, kaito part; empty where none), whether it stored them,
// and the follow-up flags for the command's numbering step.
struct shomon_result {
    std::array<std::string, 3> parts;
    bool parts_stored = false;
    bool pair_flag = false, kaito_only_flag = false, kotae_only_flag = false;
};

// BLOCK_BUILT with result and made set, or BLOCK_NO_CHANGE (both untouched):
// order 1 unless the problem has no answers and no kaito frame was marked,
// order 4 with neither answer kind shown, an order outside 1 .. 4, or a
// marker the placement needs missing.
int MakeShomonBlock(std::string marked, const fcmini_edit_ctx& ctx, const varno_style& style,
                    const block_request& req, const mondai_array& problems, std::string& result,
                    shomon_result& made);
