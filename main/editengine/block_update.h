// The block-level text update: the edit entry of the block commands that add
// or remove whole header and footer frames. Block marking writes <ins />
// directly in front of the start tag of the frame the command works on; the
// body adds a big or small header in front of it or a footer behind it (with
// an empty paragraph holding the caret, in the print style's font of its
// side), deletes that header or footer frame, or only restores the document
// (the anchored-image removal). Every result is free of <pend />.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The block operations of the context's block_op.
enum : int32_t { BLOCK_RESTORE = 0, BLOCK_ADD_HEADER = 2, BLOCK_ADD_FOOTER = 3, BLOCK_DELETE_FRAME = 4 };

// The entry (edit_entry.h) with block marking. 0, or 1 with a message; 1
// without one when the frame has no type a big header or footer can be made
// from, or the marked document holds no <ins /> with a frame end behind it
// (the context named no frame).
int fcmini_update_text_block(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                             fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg,
                             const edit_env& env);

// The body over a block-marked document: 0, or -1.
int upd_block_xml(const fcmini_edit_ctx& ctx, std::string& marked, std::string& msg, std::string& out,
                  const edit_env& env);

// 1 when the block's frame is the first shown small problem of its problem
// in its group: among the question frames with a small-problem number and
// the small question headers, the explanation frames with a number and the
// small explanation headers, the short-answer frames with a number and the
// small short-answer headers; else 0 (also for a frame of no group).
int IsFirstFrameOfProblemGroup(const fcmini_ctx& segs, int32_t block_id);

// The first space-before value of the text replaced (everything through
// `space-before="` kept, the rest from the next double quote); no change when
// the attribute or its closing quote is missing.
void set_space_before(std::string& text, std::string_view value);
