// The text, text-editing, vertex-name, embedded-object, grid and
// number-line region tools registered with the tool table under their
// codes (81, 89, 98, 84, 60, 100).
#pragma once

class ZcControllerTable;

void zc_register_text_and_grid_tools(ZcControllerTable& table);
