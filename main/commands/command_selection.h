// The view's selection as copy, cut and paste read it: the ordered ends,
// whether a selection exists, what GetCaretInfo reports for the caret, and
// the character format at a segment.
#pragma once

#include <cstdint>
#include <string>

#include "main/view/caret_format.h"
#include "main/view/caret_model.h"

struct command_selection {
    selection_range range;
    bool has_selection = false;
    CaretInfo caret;
    CaretContextFlags flags;
};

// `HasSelection`: the anchor is set and stands elsewhere than the caret.
bool HasSelection(const fcmini_ctx& segs);
// The ordered ends (the caret alone without a selection) and the caret's
// information.
command_selection ReadSelection(const fcmini_ctx& segs);

// The font of the first character segment at or after index (its name in
// the font table, its size in points, its colour as "%d,%d,%d"); false when
// there is none before the end of the array.
struct character_font {
    std::string name;
    float size = 0.0f;
    std::string colour;
};
bool FindCharacterFont(const fcmini_ctx& segs, int index, character_font& font);
