// The clipboard as the program's edit controls paste it (`CVarnoEdit` and
// `CVNEdit`: `GetClipboardText`): plain text only. The program's own text
// blocks (the worksheet fragments the copy command puts on the clipboard)
// arrive as their text without tags; any other text as it is, up to the size
// a paste accepts.
//
// The program's own block is the text form of a copied fragment: the
// scrambled text, a zero byte, the block's size as a 32-bit little-endian
// integer and a field of 2,048 bytes. A block counts as the program's own
// only when all three parts are there and the integer equals the block's
// size; anything else is foreign text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// What the clipboard holds, as the window reads it.
struct clipboard_content {
    bool readable = false;                // the clipboard could be opened
    std::optional<std::string> text_block;  // the 8-bit text block with its terminating zero
    std::optional<std::u16string> unicode;  // the same text as UTF-16, when offered
};

// The size above which foreign text is refused (M0171).
constexpr std::size_t kPasteBlockLimit = 49152;
// The size of the own block's trailing field.
constexpr std::size_t kOwnBlockFieldSize = 2048;

// 1 when the block is one of the program's own text blocks.
int is_own_text_block(const std::string& block);
// Builds the program's own block from scrambled text (for the copy command
// and the tests).
std::string make_own_text_block(const std::string& scrambled);

// The text to paste. 0 with the text; otherwise the message to show, with an
// empty text: 90 nothing to paste, 171 foreign text too large, 85 an own
// block that cannot be read back (the work folder receives "tmpdec.dat"
// while it is read).
int clipboard_plain_text(const clipboard_content& clip, const std::filesystem::path& process_folder,
                         std::u16string& out);
