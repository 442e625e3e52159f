// The prints of the worksheet as the part paths read them: the parts of a
// print's question head, answer head and answer-sheet head lie in folders
// named by the print's id, which the page drawing and the PDF export find
// through the print's place in the list.
#pragma once

#include <cstdint>

#include "main/compose/part_paths.h"

struct PrintTable;

// Every print of the table in print order, each drawn in `columns` columns
// (none without a table), and on an answer sheet (the paths' work mode) the
// print of the print selector.
void SetPrintPaths(part_path_view& paths, const PrintTable* prints, int32_t columns, int32_t chosen_print);
