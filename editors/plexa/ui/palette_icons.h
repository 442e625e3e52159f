// The figure editor's palette icons (the tool and edit pages' buttons),
// drawn at build time by tools/make_program_images_main.cpp.
#pragma once

#include "editors/figureui/ui/editor_icons.h"

extern const zv_icon_entry plexa_palette_icon_table[];
extern const int plexa_palette_icon_table_size;
// The figure editor's own cursors (508, the rotation handles').
extern const zv_icon_entry plexa_cursor_table[];
extern const int plexa_cursor_table_size;
