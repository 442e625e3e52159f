// One frame of a problem turned into a frame of another problem (the large
// problem a merge writes in the worksheet): its problem id, its seq and the
// ids of its formula and figure parts follow the block operations'
// renumbering maps, and it is marked as written in the worksheet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CBlockOperations;

// `RewriteFrameForProblem`: the frame (UTF-16, one `frame` element) as a
// frame of the new problem with the sequence given (0: no seq; the base
// problem keeps the sequence, another problem takes its number from the seq
// map), `mode`="new", `original-flg`="1" after its other attributes and
// shown. The empty text when the frame is left out: a hidden large-problem
// frame, or a sequence the seq map does not hold.
std::u16string RewriteFrameForProblem(const CBlockOperations& ops, std::u16string_view frame, int32_t new_id,
                                      int32_t base_id, int32_t sequence);
