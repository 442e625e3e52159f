/*
 * Copies a block's fields out of the document's block index into a plain block_info value. The
 * value keeps no link to the document, so a walk runs from first() through next() or prev(), going
 * by block id each time, until none() holds.
 */
#include "main/blocks/block_index_walk.h"

#include "main/document/print_doc.h"

namespace {

block_info info_of(CPrintDoc& doc, const fseg& s) {
    block_info b;
    // The defaults left in b (id -1, type 0) satisfy none(), which ends the callers' loops.
    if (IsEmptySegment(s)) return b;
    b.id = s.frame.frame_no;
    b.type = s.frame.frame_type;
    b.mondai = s.frame.mondai_id;
    b.seq = s.frame.seq;
    b.hidden = s.frame.hidden;
    b.original = s.frame.orig_flg;
    b.parent = s.frame.body_frame;
    b.whole = doc.GetBlockFlag(b.id);
    return b;
}

}  // namespace

block_info block_index_walk::at(int32_t id) const {
    if (!doc_) return {};
    return info_of(*doc_, doc_->GetBlockSegment(id));
}

block_info block_index_walk::next(const block_info& b) const {
    if (!doc_ || b.none()) return {};
    return info_of(*doc_, doc_->GetNextBlockSegment(b.id));
}

block_info block_index_walk::prev(const block_info& b) const {
    if (!doc_ || b.none()) return {};
    return info_of(*doc_, doc_->GetPrevBlockSegment(b.id));
}

block_info block_index_walk::first() const {
    if (!doc_) return {};
    return at(doc_->GetBlockIdAt(0));
}

int block_index_walk::count() const {
    return doc_ ? doc_->GetBlockCount() : 0;
}
