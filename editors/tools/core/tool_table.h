// The figure editor's tool table: every tool code with its class, the
// variant its constructor takes, the command that switches to it (0 for
// tools reached by double click or by other tools) and whether only the
// neutral tool binds that command, and its menu label. The tool table's
// factory and the command bindings read it; the tool classes register
// themselves with the table as their libraries come.
#pragma once

#include <cstdint>
#include <vector>

struct zc_tool_row {
    int code;
    const char* tool;
    int variant;  // -1 when the tool takes none
    uint32_t command;
    bool neutral_only;
    const char* menu;  // "" when the command has no menu entry
};

// Codes 1 and 7 to 108, ascending.
const std::vector<zc_tool_row>& zc_tool_rows();
// The row of a code, or none (codes 2 to 6 and outside 1 to 108).
const zc_tool_row* zc_tool_row_of(int code);
// The code a command switches to, or 0.
int zc_tool_of_command(uint32_t command);

// The tool codes of the formula control's table.
enum : int {
    kZcControlNeutral = 1,
    kZcControlEditOleObject = 70,
    kZcControlEditNumericString = 71,
    kZcControlEditFunction = 76,
};
