// The restored text of the pieces of the internal form that the last cached
// restore read (marking.h, mark_and_restore_cached). A piece runs from one
// "<frame" of the internal form to the next (the first from the document's
// start), so that a keystroke's restore decodes only the frames it changed
// or marks and copies the others. A piece is taken again only when its
// bytes, at the same place in the order of pieces, equal the held ones: the
// restored text of a piece depends on its bytes alone (and on the frame id
// the pieces before it set, which is held with it), so the cache can never
// give a wrong text; a changed piece costs its own restore.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct restored_frame_piece {
    std::string internal;  // the piece's bytes in the internal form; empty: nothing held
    std::string restored;  // its restored text, without markers
    int32_t frame = -1;    // the frame id its start tag sets, -1 when it sets none
    // Whether the restored text holds a range marker of its own (the
    // document's, not an edit's).
    bool holds_markers = false;
    // The text a typing body leaves of the piece when it types elsewhere
    // (typing.h), made when first asked for.
    std::string typed_clean;
    int8_t typed_opens = 0;  // 1: it holds "<p ", 2: "<para "
    bool typed_clean_made = false;
};

struct restored_frames {
    std::vector<restored_frame_piece> pieces;
    // Pieces copied and decoded, over the cache's life; keystrokes typed
    // over their frames alone and over the whole document.
    std::size_t hits = 0, misses = 0;
    std::size_t typed_in_frame = 0, typed_whole = 0;
    void clear() { pieces.clear(); }
};
