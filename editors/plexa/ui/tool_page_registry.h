// The tool pages of the figure editor's property bar (the option, text,
// grid-cell and number-line pages, and the pages of the angle, mark, point
// and shape tools), added to the pages every new frame lists; and the
// region page's way to the region tool's number line.
#pragma once

void zv_register_tool_pages();
