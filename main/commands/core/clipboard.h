// The clipboard as the editing commands see it. Copy and cut put one text
// clipboard block (clipboard_block.h) under the program's private type,
// with beside it the plain text that readers of ordinary text see; paste
// reads back whichever of the two the clipboard offers. The window side
// implements this over the system clipboard (main/commands/ui); the tests
// hand in a recording one.
#pragma once

#include <optional>
#include <string>

// The private clipboard type of the text clipboard block.
constexpr const char* kTextBlockMime = "application/x-varno-text-block";

// What the clipboard holds for paste.
struct clipboard_read {
    bool readable = false;                 // the clipboard could be read at all
    std::optional<std::string> own_block;  // the bytes under the private type
    std::optional<std::string> text;       // plain text, UTF-8
};

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's contents by the block (private type) and the
    // plain text beside it.
    virtual void put_block(const std::string& block, const std::string& plain) = 0;
    // What the clipboard holds now.
    virtual clipboard_read read() const = 0;
};
