// The whole-problem block on the clipboard (the block clipboard text of the
// block commands): the same first fields as the text clipboard block, its
// text a whole `fctext` document. Paste leaves it to the block paste
// command, and the Paste command is greyed while it is there.
#pragma once

#include <cstdint>
#include <string_view>

#include "main/commands/core/clipboard.h"

// `DecodeBlockClipboardText`: 1 when the scrambled text reads back (in
// memory) to a text holding "<fctext>", else 0.
int DecodeBlockClipboardText(std::string_view scrambled);

// `CBlockOperations::CanPasteBlock`: 1 when the caret's frame type takes a
// block (not 0, 1, 4, 5 or 20) and the clipboard holds a block clipboard
// text; else 0.
int CanPasteBlock(int32_t caret_frame_type, const Clipboard& clipboard);
