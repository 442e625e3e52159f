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
#include <utility>
#include <vector>

#include "main/compose/text_change.h"

struct restored_frame_piece {
    std::string internal;  // the piece's bytes in the internal form; empty: nothing held
    std::size_t at = 0;    // where it stood in the form it was made from
    std::string restored;  // its restored text, without markers
    int32_t frame = -1;    // the frame id its start tag sets, -1 when it sets none
    // A number of its own, given when it was restored and never given
    // again: two pieces with the same number hold the same texts.
    uint64_t id = 0;
    // Whether the restored text holds a range marker of its own (the
    // document's, not an edit's).
    bool holds_markers = false;
    // The text a typing body leaves of the piece when it types elsewhere
    // (typing.h), made when first asked for.
    std::string typed_clean;
    int8_t typed_opens = 0;  // 1: it holds "<p ", 2: "<para "
    // Whether that text holds no range marker and no "<" the escape of
    // unknown tags would change when a tag follows it.
    bool typed_plain = false;
    bool typed_clean_made = false;
};

// Where the last keystroke typed over its frame alone wrote in the text it
// gave: its first `front` and last `back` bytes are pieces as the typing
// body leaves them. `plain`: they and the bytes between hold no range
// marker, each piece and the typed bytes are followed by a tag (or end the
// text), and no "<" of the pieces needs an escape; the marker strip then
// finds nothing and the escape of unknown tags changes only what the typed
// bytes (and the "<" before them) need.
// With a plain span, the pieces the front and the back are made of, in the
// order of the text: each piece's number and the bytes it gives.
struct typed_span {
    bool plain = false;
    std::size_t front = 0, back = 0;
    std::vector<std::pair<uint64_t, std::size_t>> front_pieces, back_pieces;
};

struct restored_frames {
    std::vector<restored_frame_piece> pieces;
    // The serial and size of the form the pieces were made from (0: none
    // known), and what the document tells of the form the next marking
    // reads (text_change.h): when that follows the form the pieces were
    // made from, a piece lying in the bytes both forms begin or end with is
    // taken without comparing its bytes. The marking consumes it.
    uint64_t made_from = 0;
    std::size_t made_from_size = 0;
    text_change told;
    // Pieces copied and decoded, over the cache's life; keystrokes typed
    // over their frames alone and over the whole document.
    std::size_t hits = 0, misses = 0;
    std::size_t hits_told = 0;  // hits taken as told, without comparing
    std::size_t typed_in_frame = 0, typed_whole = 0;
    // The last keystroke's; not plain after a keystroke typed over the
    // whole document.
    typed_span last_typed;
    void clear() {
        pieces.clear();
        last_typed = {};
        made_from = 0;
        told = {};
    }
};
