// The hidden large problems of a worksheet text, which the deletion and the
// merge leave alone.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>

// `CollectHiddenLargeFrameIds`: the problem ids of the frames (other than
// page headers, all-answers headings, page numbers and print heads) that
// are hidden (show="0") and have a problem id but no seq. With kind -1
// every such frame counts while flag is 0 (and none otherwise); else only
// frames whose kind is the group of that kind.
void CollectHiddenLargeFrameIds(std::string_view text, std::unordered_set<int32_t>& ids, int flag, int32_t kind);
