// The block index of the current document as the block commands walk it:
// one block's fields (those of its first composed segment and the index's
// whole-block flag), and the blocks before and after it. Every walk follows
// these links and ends at the empty block (block id -1, frame type 0),
// which stands for an unknown id and for the ends of the document.
#pragma once

#include <cstdint>

#include "main/compose/frame_types.h"

class CPrintDoc;

struct block_info {
    int32_t id = -1;      // the block id (the frame number)
    int32_t type = 0;     // the FrameKind of the frame
    int32_t mondai = 0;   // the problem id as a number, 0 without one
    int32_t seq = 0;      // 0 for a large problem's own frames
    int32_t hidden = 0;   // the frame has show="0"
    int32_t original = 0; // original-flg
    int32_t parent = 0;   // the block this one belongs with, 0 none
    int32_t whole = 0;    // the index flag: a whole large problem or text block

    bool none() const { return id == -1 && type == 0; }
    bool visible() const { return hidden == 0; }
};

class block_index_walk {
  public:
    explicit block_index_walk(CPrintDoc* doc) : doc_(doc) {}
    block_info at(int32_t id) const;
    block_info next(const block_info& b) const;
    block_info prev(const block_info& b) const;
    // The first block of the index (the empty block when there is none).
    block_info first() const;
    int count() const;

  private:
    CPrintDoc* doc_;
};

// Kinds by their role.
inline bool is_header_or_footer_kind(int32_t t) {
    return (t >= FRAME_B_QU_HEADER && t <= FRAME_S_AN_FOOTER) || (t >= FRAME_B_KO_HEADER && t <= FRAME_S_KO_FOOTER);
}
inline bool is_large_header_or_footer_kind(int32_t t) {
    return t == FRAME_B_QU_HEADER || t == FRAME_B_QU_FOOTER || t == FRAME_B_AN_HEADER || t == FRAME_B_AN_FOOTER ||
           t == FRAME_B_KO_HEADER || t == FRAME_B_KO_FOOTER;
}
inline bool is_sub_header_or_footer_kind(int32_t t) {
    return t == FRAME_S_QU_HEADER || t == FRAME_S_QU_FOOTER || t == FRAME_S_AN_HEADER || t == FRAME_S_AN_FOOTER ||
           t == FRAME_S_KO_HEADER || t == FRAME_S_KO_FOOTER;
}
inline bool is_boundary_kind(int32_t t) {
    return t == FRAME_ZENKAITO || t == FRAME_PTHEADER;
}
// The group of a kind with question and text blocks as one.
inline int32_t question_text_group(int32_t group) {
    return group == FRAME_TEXT ? FRAME_MONDAI : group;
}
