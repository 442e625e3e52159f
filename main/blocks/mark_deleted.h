// The hidden large problems of a worksheet text, which the deletion and the
// merge leave alone.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

// `CollectHiddenLargeFrameIds`: the problem ids of the frames (other than
// page headers, all-answers headings, page numbers and print heads) that
// are hidden (show="0") and have a problem id but no seq. With kind -1
// every such frame counts while flag is 0 (and none otherwise); else only
// frames whose kind is the group of that kind.
void CollectHiddenLargeFrameIds(std::string_view text, std::unordered_set<int32_t>& ids, int flag, int32_t kind);

// The hidden large-problem frames of a text (kind and problem of each), read
// once; the collection above filtered from them.
struct hidden_large_frame {
    int32_t kind = 0, mondai = 0;
};
std::vector<hidden_large_frame> ReadHiddenLargeFrames(std::string_view text);
void CollectHiddenLargeFrameIds(const std::vector<hidden_large_frame>& frames, std::unordered_set<int32_t>& ids,
                                int flag, int32_t kind);
