// Deleting by key: the entry behind the Delete command, the Delete and
// Backspace keys (the view turns them into a selection of the character
// after or before the caret), the deletion of a selected table or image and
// the removal of an object before it is imported again. Its body cuts the
// text between <rep-s /> and <rep-e /> out of the marked document and keeps
// what must survive: the frame and paragraph skeleton of the range, the
// problem-number and source runs, the style runs open across the seam. A
// selection that touches a table takes the table rules (delete_tables.cpp)
// instead of the general rule. Cut (copy_cut.h) runs the same body.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The delete entry (edit_entry.h), then TrimFontRunsAtParagraphEnd before the
// fin dump. With markers_reversed set on return the caller stores nothing.
int fcmini_update_text_key(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                           fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg,
                           const edit_env& env);

// The delete body over a marked document (rewritten in place): 0 with the
// new document in out, or -1 (a border box to dissolve that is not there).
int DeleteMarkedRange(std::size_t capacity, fcmini_edit_ctx& ctx, const edit_env& env, std::string& out,
                      std::string& marked, std::string& msg);

// After a deletion that ended at a paragraph end outside table cells and
// nested blocks: the font elements between <caret /> and the paragraph's end.
void TrimFontRunsAtParagraphEnd(std::string& doc, const fcmini_edit_ctx& ctx, const fcmini_ctx& segs);

// The border boxes at the range start (the view's own context's flags in
// view_ctx): with unwrap and box_unwrap the box that holds <rep-s /> is
// dissolved (-1 when there is none); a range that begins with a box whose
// rule the selection names, or with box_selected, is re-marked to the rest
// of the box's content or widened over the whole box. 0.
int settle_range_border_boxes(std::string& doc, const fcmini_edit_ctx& ctx, const fcmini_edit_ctx& view_ctx,
                              const fcmini_ctx& segs, bool unwrap);

// While before ends with a style start marker whose end marker opens tail,
// both go (the deletion left the run empty), unless the removed range holds
// markers of that style (the end marker then closes a run the range
// opened). 1.
int DropEmptyStyleRuns(std::string& before, std::string& tail, std::string_view range = {});
// A deletion that took in its frame's last paragraph end leaves the caret's
// paragraph open up to the frame's end: "</p>" closes it in front of
// "</frame>".
void CloseParagraphAtFrameEnd(std::string& doc);
// A caret directly before "</frame>" gets a paragraph of its own that repeats
// the left margin, indents and alignment of the paragraph before it.
void OpenParagraphAtFrameEnd(std::string& text);
// 1 when the text ends inside a paragraph opened with "<p ".
int EndsInsideOpenParagraph(std::string_view text);
// A range that begins directly behind a frame start tag with a table: the
// start tag of the paragraph behind it moves in front of the range. 0 with
// the document in out, or -1 (nothing to move).
int MoveParagraphStartBeforeRange(std::string_view marked, std::string& out);

// The pieces of a marked document that the table rules read: the text
// before the range, the range, the text behind it, whether the range is one
// paragraph end, and the first-line indent of the hanging paragraphs.
struct delete_parts {
    std::string before, range, tail;
    bool join_only = false;
    float hanging_indent = -2.0f;  // em: the problem first-line indent less 2
};
// The table rules: the output document for a range that touches a table.
void delete_next_to_table(const delete_parts& parts, const fcmini_edit_ctx& ctx, const fcmini_ctx& segs,
                          std::string& out);
