// Paste: a copied fragment (inline text, p and para paragraphs, tables,
// objects, style markers) put at the insertion point or in place of the
// selected range. The paste command fills the context (the selection,
// paste_text, the caret's font and colour) and calls
// fcmini_update_text_paste; its body removes the selected text, prepares the
// fragment (line breaks, fonts, tables, text-wrap settings, paragraph tags),
// carries the insertion point's styles around it (style_context.h), closes
// and reopens paragraphs so the result stays well formed and puts <caret />
// behind the pasted text.
//
// The fragment comes from a clipboard that other programs share: a figure
// whose src is no bare file name and a formula or figure object whose id is
// not digits, "_" and a bare part name are dropped before anything else.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The paste entry (edit_entry.h). A fragment over kPasteTextLimit bytes is
// refused with the bare number M0365. After a successful paste that removed
// a text-wrap setting from the fragment, ctx.show_message is 243 for the
// command to show.
int fcmini_update_text_paste(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                             fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg,
                             const edit_env& env);

// The paste body over a marked document (rewritten in place): 0, or -1
// (a caret colour over 11 characters, no text).
int upd_xml_paste(std::string& marked, std::string& msg, std::string& out, std::size_t capacity,
                  fcmini_edit_ctx& ctx, const edit_env& env);

// 1 when the text holds float="left", float="right" or text-wrap="true": mode
// 1 behind the position, any other mode in the first `position` bytes.
int HasTextWrapSetting(std::string_view text, std::size_t position, int mode);
// Every tag that begins with the prefix (through its ">") replaced.
std::string ReplaceStartTags(std::string_view text, std::string_view prefix, std::string_view replacement);
// "</p>" put directly before "<caret /><p " when the paragraph opened before
// it is still open there. 1.
int CloseParagraphBeforeCaret(std::string& text);
// The fragment without the figures and objects that could name files
// outside the worksheet's part folders.
void drop_unsafe_objects(std::string& fragment);
