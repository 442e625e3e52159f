// Copy and cut: the marked range turned into a fragment of worksheet markup
// that stands on its own (the style runs and the font in force at its start
// carried into it, a font tag at its start when it begins inside a font run,
// the problem-number and source runs dropped, a range over frames, table
// cells or a whole table flattened or completed), left in the context's
// copied_fragment for the commands to put on the clipboard. Copy leaves the
// document as it is; cut then deletes the range as the delete body does.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The copy entry: no dumps, the document untouched. 0 (the fragment in
// ctx.copied_fragment, or nothing copied with markers_reversed set when the
// markers enclose no range), or 1 with a message (none for a fragment across
// frames over kCrossFrameFragmentLimit bytes).
int fcmini_update_text_copy(std::string_view internal, fcmini_edit_ctx& ctx, std::string& out, std::string& msg,
                            const edit_env& env);
// The cut entry (edit_entry.h): the fragment made, then the range deleted.
int fcmini_update_text_cut_range(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                                 fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg,
                                 const edit_env& env);

// The copy body: 0 or -1. It rewrites the marked document as the delete body
// then reads it (the font tag at the range start, the border boxes, the
// paragraph start moved in front of a table).
int CopyMarkedRange(fcmini_edit_ctx& ctx, const edit_env& env, std::string& marked, std::string& msg);

// <rep-e /> moved directly behind the table the page selection ends behind.
// 1.
int MoveRangeEndBehindTable(std::string& marked, const fcmini_ctx& segs);
// A range that starts inside a font run gets the font tag of its first
// character behind <rep-s />: 1, or 0 unchanged.
int InsertFontTagAtRangeStart(const fcmini_ctx& segs, const fcmini_edit_ctx& ctx, std::string& marked);
// The style runs and the font carried across both ends of the range (both
// texts rewritten; <caret /> removed from them).
void CloseStyleRunsForFragment(const fcmini_edit_ctx& ctx, std::string& tail, std::string_view context,
                               std::string& range);
// An empty first paragraph and a leading number mark written as fonts
// dropped from a copied frame: 0 with out written, -1 when the frame has no
// paragraph start or too few tags behind the mark.
int TrimCopiedFrameStart(std::string_view frame, std::string& out);
// The problem-number run and the source run removed unless the worksheet's
// numbers (sources) were converted to plain text.
std::string& StripRunsUnlessKept(std::string& text, const run_flags& runs);

// `FindTrailingTagsStart`: the index of the '<' that begins the run of tags
// the text ends with (text before the first '>' never counts), or -1 when
// the text does not end in a tag.
std::ptrdiff_t FindTrailingTagsStart(std::u16string_view text);
// A fragment whose range ended inside the characters of a nested block
// (`<enc>`) closes that block: `</enc>` appended when the last `<enc>` stands
// behind the last `</enc>`; without any `</enc>` it goes before the tags that
// end the fragment (appended when none do). Unchanged without an `<enc>`.
std::string CloseOpenEnc(std::string_view fragment);
