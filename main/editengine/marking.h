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

#include "main/editengine/edit_context.h"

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

// Restores with the block-level markers: in front of a frame start tag at
// most one of <ins />, <rep-s />, <rep-e />, <del-s />, <del-e />,
// <ins-f-k />, <ins-m />, <ins-ko />, <ins-k />, <rep-s-k />, <rep-e-k />
// (a later rule of that order replacing an earlier one). 0 or -1.
int mark_and_restore_block(const fcmini_edit_ctx& ctx, std::string_view internal, std::string& out,
                           std::string& msg);

// Restores with <target-frame /> in front of the frame of that id. 0 or -1.
int mark_and_restore_target_frame(int frame_id, std::string_view internal, std::string& out,
                                  std::string& msg);

// Cuts ` name="value"` out of a tag text: the value, with rest the tag
// without it; an empty value with rest the tag unchanged when the attribute
// (a blank, the name, "=" and a double quote, and a closing quote) is not
// there.
std::string cut_attribute(std::string_view tag, std::string_view name, std::string& rest);

// Restores with the print-break markers (the context's pbreak_ fields):
// for a new print break <ptbreak-mondai /> in front of the first problem or
// text frame of the problem of pbreak_problem_block, <ptbreak-kaito /> in
// front of the first answer frame of the problem of pbreak_answer_block (or
// of the problem block when that is -1), or <ptbreak-kaito-temp /> at the
// start of the last answer frame of that problem; each at most once. To
// remove one, <del/> in front of the print head frame pbreak_remove_block.
// The blocks' problems and frame types are those of the composed frames
// (segs). 0 or -1.
int mark_and_restore_pbreak(const fcmini_edit_ctx& ctx, const fcmini_ctx& segs, std::string_view internal,
                            std::string& out, std::string& msg);
