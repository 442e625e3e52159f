// What a stage of the keystroke's road knows of how its text differs from
// the text it made before: the same bytes in its first `head` and its last
// `tail` bytes. The stage that made the text says so, so that the stages
// after it take the change as told instead of comparing megabytes of text
// again; a stage trusts it only when `base` names the text it holds (each
// text a stage makes gets a serial of its own).
#pragma once

#include <cstddef>
#include <cstdint>

struct text_change {
    uint64_t base = 0;    // the serial of the text this one was made after; 0: none
    uint64_t serial = 0;  // this text's serial; 0: none
    std::size_t base_size = 0;
    std::size_t head = 0, tail = 0;
    // Whether the change says anything of a text held under `serial`.
    bool follows(uint64_t held, std::size_t held_size) const {
        return base != 0 && serial != 0 && base == held && base_size == held_size;
    }
};
