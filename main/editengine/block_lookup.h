// What the edit engine reads of the document's block index. The engine lies
// below the worksheet document, so the document hands the lookup in with the
// edit environment (edit_env::block_segment): a block is one composed frame,
// known by its block id, which is the frame id of the internal form.
#pragma once

#include <cstdint>
#include <functional>

#include "main/compose/segments.h"

// The first composed segment of the block with that id (its frame segment),
// or the document's empty segment (block id -1, frame type 0) for an id the
// index does not hold.
using block_segment_fn = std::function<fseg(int32_t block_id)>;

// The empty segment: block id -1, frame type 0.
inline fseg empty_block_segment() {
    fseg s;
    s.frame.frame_no = -1;
    s.frame.frame_type = 0;
    return s;
}

// The block's first segment through the lookup; the empty segment when no
// lookup is given.
inline fseg lookup_block_segment(const block_segment_fn& lookup, int32_t block_id) {
    return lookup ? lookup(block_id) : empty_block_segment();
}

// Whether a segment stands for no block.
inline bool is_empty_block_segment(const fseg& s) {
    return s.frame.frame_no == -1 && s.frame.frame_type == 0;
}
