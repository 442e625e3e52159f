#include "main/commands/core/block_clipboard_decode.h"

#include <string>

#include "main/commands/core/clipboard_block.h"
#include "main/compose/frame_types.h"

int DecodeBlockClipboardText(std::string_view scrambled) {
    std::string text, msg;
    const std::string_view cut = scrambled.substr(0, kClipboardTextCapacity - 1);
    if (UnscrambleBlockText(cut, text, msg) != 0) return 0;
    return text.find("<fctext>") != std::string::npos ? 1 : 0;
}

int CanPasteBlock(int32_t caret_frame_type, const Clipboard& clipboard) {
    switch (caret_frame_type) {
        case FRAME_UNKNOWN:
        case FRAME_HEADER:
        case FRAME_ZENKAITO:
        case FRAME_NOMBRE:
        case FRAME_PTHEADER:
            return 0;
        default:
            break;
    }
    const clipboard_read r = clipboard.read();
    text_clipboard_block block;
    if (!r.own_block || ReadClipboardBlock(*r.own_block, block) != 1) return 0;
    return DecodeBlockClipboardText(block.scrambled);
}
