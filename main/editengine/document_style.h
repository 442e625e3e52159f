// Document style re-application: bringing a whole worksheet in line with
// its print style, or converting its formats at once. The worksheet takes
// its fonts and sizes from the print style, but every paragraph keeps
// explicit font declarations and formula objects the sizes they were made
// at; these passes rewrite them frame by frame by the frames' `type`:
//
//   the style check (print settings, Cancel after the saved style came
//   back)   measures which fonts and sizes the problem side (mondai, text)
//           and the answer side (kaito, kotae) use, applies the print
//           style's fonts when the mode or the measurement asks, and
//           rescales the formula objects that carry no size of their own;
//   the bulk conversion ("書式の一括変換")   applies up to eight requested
//           changes (Japanese font, Latin font, size, line spacing of each
//           side), drops explicit line spacing, rescales the formula
//           objects when a size changed and flags the changed frames.
//
// Texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"
#include "main/editengine/font_rewrite.h"

constexpr std::string_view kStyleNoMemory = "Insufficient memory to process(fcmini_update_style)";

// The style check over the stored worksheet text: 0 with the document in
// out (fonts applied and legacy objects rescaled as the measurement and
// docstyle_mode say) and the measurement in ctx; -1 with the memory text,
// or when the result would not fit the document (out untouched).
int fcmini_update_style(std::string_view doc, fcmini_edit_ctx& ctx, std::string& out, const edit_env& env,
                        std::string& msg, const varno_style& style);

// The bulk conversion over the internal form, the caret kept where the
// selection ended: 0 with the converted document in out (nothing written for
// an empty document); -1 when the marking fails (its message) or the result
// would not fit (out untouched). docstyle_mode is left at the rescaling
// mode (3, 6, 9) when a size changed.
int fcmini_update_style(const StyleChangeRecord (&records)[kStyleChangeRecords], std::string_view internal,
                        std::string& out, fcmini_edit_ctx& ctx, std::string& msg, const edit_env& env,
                        const varno_style& style);

// The measurement: clears the same_ flags of the fonts and sizes that are
// not uniform on a side, copies the uniform values into the docstyle_ fields
// and sets docstyle_differs when a uniform value differs from the print
// style's.
void DetectUniformStyle(fcmini_edit_ctx& ctx, const fcmini_ctx& segs, std::string_view doc,
                        const varno_style& style);

// Marks the selection and turns it into one caret where it ended; no
// <pend /> left. 1, or 0 with the marking's message.
int MarkForStyleConversion(std::string_view internal, std::string& marked, const fcmini_edit_ctx& ctx,
                           const edit_env& env, std::string& msg);

// The sides the records change: 0 none, 1 problem, 2 answer, 3 both.
int ChangedStyleSides(const StyleChangeRecord (&records)[kStyleChangeRecords], int& side);

// Every frame of the sides (1 problem, 2 answer, 3 both) gets update-flg="1";
// a caret left in front of an enclosed character moves behind it.
void MarkStyledFramesUpdated(std::string& doc, int side);

// The `p` start tags of the sides' frames lose their gyokan (para tags keep
// theirs).
void RemoveParagraphSpacing(std::string& doc, bool problem, bool answer);

// 1 when a frame of type mondai or text holds an underline end mark in a p
// element (or else a para element).
int ProblemFramesHaveUnderline(std::string_view doc);
int ParagraphsHaveUnderline(std::string_view element, std::string_view content);
