// Character justification: a `jidori` run spreads its characters evenly
// over a width given in character widths ("%.1fem"); it holds characters of
// one paragraph and may stand inside a border box. The dialog's OK sets or
// changes the width of the run over the selection (a caret alone inside a
// run names that whole run), its Remove takes the run away again.
//
// The new start tag is followed by a copy of the font in force before the
// run, and the font in force behind the run is written after it, so that
// neither the run nor the text behind it changes its look. Style runs are
// closed and reopened at the run's edges. A range that holds only one tag of
// a box or jidori pair, or that crosses a paragraph or cell end, is refused.
//
// Texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// Sets the width (ctx.jidori_width) of the run over the selection from the
// document's internal form: 0 with the new document in out; -1 when the
// marking fails (its message), when a caret alone stands in no run, or with
// "[M0396] …" for a range that cuts a box or jidori pair or crosses a
// paragraph or cell end. Out is written only on 0. Without any marker the
// marked document comes back as it is.
int updJidori(const fcmini_edit_ctx& ctx, const edit_env& env, std::string_view internal, std::string& out,
              std::string& msg);

// Removes the run that holds the selection (the last jidori start before the
// later selection marker and the end tag behind it), the caret at the
// selection start: 0 with the new document in out; -1 when there is no run
// or the marking fails (out untouched).
int RemoveJidori(const fcmini_edit_ctx& ctx, const edit_env& env, std::string_view internal, std::string& out,
                 std::string& msg);

// The font declaration of the composed character behind the selection: 1
// with it in out, 0 (out emptied) when there is no such character.
int GetFontTagAfterRange(const fcmini_edit_ctx& ctx, const fcmini_ctx& segs, std::string& out);
