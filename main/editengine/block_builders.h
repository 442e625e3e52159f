// The builders of new blocks: a new large problem (its problem, kotae and
// kaito frames where the answer order wants them) and a new text block. The
// command decides where the block goes, lets the block marking write the
// block markers (<ins />, <ins-m />, <ins-k />, <ins-ko />) in front of the
// frames it chose (or appends one before "</fctext>"), and hands the marked
// document here; the builder splices the new frames in at the markers and
// gives the whole new document, which the command stores and recomposes.
// Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "main/document/records/print_style.h"
#include "main/editengine/edit_context.h"

// The builders' results: the new document, or no change (a marker the
// chosen placement needs is missing, an order outside 1 .. 4, a request the
// builder does not take): the result string is then untouched and the
// command keeps its document.
enum : int { BLOCK_BUILT = 0, BLOCK_NO_CHANGE = 1 };

// What the command decided, besides the markers in the document.
struct block_request {
    std::string mondai_id;      // the new frames' mondai-id
    int32_t current_frame_type = 0;  // the frame type code of the block the command works on
    int32_t answers_at_end = 0, at_print_head = 0, at_answers_heading = 0;
};

// The three caret texts (problem, kaito, kotae frame) for the frame type
// the user was in: the caret goes into the new frame of the same kind, into
// none from a zenkaito, nombre or unknown frame.
struct caret_pick {
    std::string_view problem, kaito, kotae;
};
caret_pick PickCaretFrame(int32_t frame_type);

// The frame texts: the frame kinds, each with the new id, the spacing text
// in points and the paragraph indent in em ("%0.1f"), the content (a caret
// or nothing).
enum : int { NEW_PROBLEM = 0, NEW_KAITO = 1, NEW_KOTAE = 2, NEW_TEXT = 3 };
std::string new_block_frame(int kind, std::string_view id, std::string_view space, std::string_view indent,
                            std::string_view content);

// Puts text behind the end tag of the frame the marker stands in front of
// (after_end), or at the marker's place (at_marker) when no "</frame>"
// follows it; the marker goes. false with the document untouched when it
// holds no marker.
bool splice_at_marker(std::string& doc, std::string_view marker, std::string_view after_end,
                      std::string_view at_marker);

// The new large problem: ctx.text is the spacing ("%.2f" points). Returns
// BLOCK_BUILT with result set, or BLOCK_NO_CHANGE.
int MakeDaimonBlock(std::string marked, const fcmini_edit_ctx& ctx, const varno_style& style,
                    const block_request& req, std::string& result);

// The new text block behind the frame marked <ins />, when the context's
// block_is_problem and block_is_big are both 1; else BLOCK_NO_CHANGE.
int MakeTextBlock(std::string marked, const fcmini_edit_ctx& ctx, const varno_style& style,
                  const block_request& req, std::string& result);

// Removes the old selection's marks: every <caret /> when there is one,
// else every <rep-s />.
void remove_selection_marks(std::string& doc);
