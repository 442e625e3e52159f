// The editing commands' clipboard over the system clipboard: the text
// clipboard block under the program's private type, beside it as plain
// text what readers of ordinary text see of it (the scrambled fragment up
// to its zero byte). Running programs of one display share it; on the
// offscreen platform it is the process's own.
#pragma once

#include "main/commands/core/clipboard.h"

class SystemClipboard : public Clipboard {
  public:
    void put_block(const std::string& block, const std::string& plain) override;
    clipboard_read read() const override;
};
