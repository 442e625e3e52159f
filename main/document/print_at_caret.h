// Which print of the worksheet holds the caret, worked out from the
// composed segments, the block index and the problem array (not from the
// print table): a caret in a problem's frame belongs to the print whose
// first problem (in print order) comes last before or at that problem; a
// caret on a print title (on an answers-only sheet, an all-answers
// heading) to the print that frame opens, counting from 0; a caret after
// the last problem to the last print.
#pragma once

#include <cstdint>
#include <string>

class CPrintDoc;
struct PrintTable;

// True with the print index; false with index 0 when no print can be
// determined (no segments, a block not in the index, no such problem).
bool FindPrintAtCaret(CPrintDoc& doc, int32_t& index);

// The name of the print at the caret as UTF-16; empty when no print is
// found or the index is not in use.
std::u16string GetPrintNameAtCaret(CPrintDoc& doc, const PrintTable* table);
