// The tool tip of a control of the editors' pages and bars: the string of
// the control's id in the editors' string table is "prompt\ntool tip"; the
// status bar shows the part before the first line break, the tool tip the
// part after it.
#pragma once

#include <functional>
#include <string>

// The string of an id (UTF-8), empty when there is none.
using zv_string_lookup = std::function<std::string(int id)>;

// The tip buffer of the tool-tip request, in bytes of the system's code
// page with its terminator: a longer tip is not shown.
constexpr size_t kZvToolTipBuffer = 80;

// False for id 0 (no tip asked for); else true with the tip, empty when the
// string has no line break or the tip does not fit the buffer.
bool zv_tool_tip_text(int id, const zv_string_lookup& strings, std::string& tip);

// The part of a string before its first line break (the whole string when
// it has none): the status bar's prompt.
std::string zv_prompt_text(const std::string& text);
