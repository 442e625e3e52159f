// Marking and restoring: the internal per-character form turned back into
// the worksheet document with the edit markers written where the edit
// context names them, in one pass. Every edit begins here.
//
//   mark_and_restore               characters and objects: <ins />, or
//                                  <rep-s /> and <rep-e /> around the
//                                  characters the context names, then the
//                                  marker normalisation
//   mark_and_restore_block         the block-level markers in front of frame
//                                  start tags
//   mark_and_restore_pbreak        the print-break markers in front of (or
//                                  behind) frame start tags, chosen by the
//                                  problems of the neighbouring blocks
//   mark_and_restore_target_frame  <target-frame /> in front of one frame
//
// The restored document is the worksheet document as the internal form
// recorded it: frame ids and moji-id attributes gone, a <pend /> before each
// paragraph end tag, CR LF pairs inside frames gone, line breaks between
// frames unchanged. A "<", ">" or "&" of the text comes back as "&lt;",
// "&gt;" or "&amp;", as the internal form reads them, so that text can never
// be taken for markup by the bodies or by the next composition.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "main/editengine/edit_context.h"
#include "main/editengine/print_breaks.h"
#include "main/editengine/restored_frames.h"

// The texts of a failed restore.
constexpr std::string_view kMarkNoMemory = "Insufficient memory to process(mark_and_restore)";
constexpr std::string_view kMarkDamaged = "Incorrect length of #PCDATA string(mark_and_restore)";

// Restores the internal form into out with the character markers of the
// context and normalises them (marker_normalise.h) against the composed
// segments. A null context restores without markers and runs only the
// passes that need none; null segments stand for a page without a
// selection. Returns 0, or -1 with a message (out is then not to be used).
int mark_and_restore(const fcmini_edit_ctx* ctx, const fcmini_ctx* segs, std::string_view internal,
                     std::string& out, std::string& msg);

// The pieces of a cached marking (restored_frames.h): the texts of the
// marked pieces (the frames the context names, restored with their markers)
// by their place among the cache's pieces, whose restored texts stand for
// the others; with the bytes of all of them.
struct marked_pieces {
    std::vector<std::pair<std::size_t, std::string>> marked;
    std::size_t total = 0;
};

// Restores the internal form into the cache's pieces, the frames the
// context names with their markers (the marker normalisation not yet run):
// 0; 1 when the pieces cannot give the whole restore's text (damaged text, a
// NUL, a tag across two pieces), -1 with a message for want of memory.
int mark_pieces(const fcmini_edit_ctx& ctx, std::string_view internal, restored_frames& cache, marked_pieces& out,
                std::string& msg);

// The same restore with a context, taking the frames the context does not
// mark from the cache (restored_frames.h) and keeping there the frames it
// restored: the result is the whole restore's, byte for byte. 0 or -1.
int mark_and_restore_cached(const fcmini_edit_ctx& ctx, const fcmini_ctx* segs, std::string_view internal,
                            std::string& out, std::string& msg, restored_frames& cache);

// Restores with the block-level markers: in front of a frame start tag at
// most one of <ins />, <rep-s />, <rep-e />, <del-s />, <del-e />,
// <ins-f-k />, <ins-m />, <ins-ko />, <ins-k />, <rep-s-k />, <rep-e-k />
// (a later rule of that order replacing an earlier one). 0 or -1.
int mark_and_restore_block(const fcmini_edit_ctx& ctx, std::string_view internal, std::string& out,
                           std::string& msg);

// The temporary answer marker of the print-break marking (the others are
// the print-break insertion's own).
constexpr std::string_view kMarkPtbreakKaitoTemp = "<ptbreak-kaito-temp />";

// Restores with the print-break markers. With pbreak_insert 1: at most one
// <ptbreak-mondai /> before the first problem or text frame of the problem
// of pbreak_problem_block (never before the worksheet's first problem), at
// most one <ptbreak-kaito /> before the first answer or explanation frame of
// the problem of pbreak_answer_block (-1: of pbreak_problem_block), or, with
// pbreak_temp_flag 1 and no such frame, one <ptbreak-kaito-temp /> at the
// start of that problem's last answer or explanation frame. Else with
// pbreak_remove 1: <del/> before the print head frame pbreak_remove_block.
// A frame id is its block id; blocks gives the first composed segment of a
// block (its problem id and frame type). 0 or -1.
int mark_and_restore_pbreak(const fcmini_edit_ctx& ctx, const block_segment_fn& blocks,
                            std::string_view internal, std::string& out, std::string& msg);

// Restores with <target-frame /> in front of the frame of that id. 0 or -1.
int mark_and_restore_target_frame(int frame_id, std::string_view internal, std::string& out,
                                  std::string& msg);

// Cuts ` name="value"` out of a tag text: the value, with rest the tag
// without it; an empty value with rest the tag unchanged when the attribute
// (a blank, the name, "=" and a double quote, and a closing quote) is not
// there.
std::string cut_attribute(std::string_view tag, std::string_view name, std::string& rest);
