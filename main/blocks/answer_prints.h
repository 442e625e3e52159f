// The answer prints a block command marks for rebuilding when problems move
// between prints: a print's answer sheet is built anew from its answer
// blocks (main/builder/answer_sheet.h) rather than taken from its stored
// text.
#pragma once

#include <cstdint>

struct PrintTable;
struct answer_sheet_env;
struct varno_style;

// `MarkAnswerPrintItem`: the print with that id (above 0) is to be built
// again; nothing for another id.
void MarkAnswerPrintItem(PrintTable& prints, int32_t print_id);

// `RebuildAnswerPrintItems`: every marked print's answer sheet built anew
// and stored as its answer text (the mark cleared by the build). Without an
// answer-sheet environment the marks stay, and each sheet is built when it
// is next shown. The number of sheets built.
int RebuildAnswerPrintItems(PrintTable& prints, const varno_style& style, answer_sheet_env* sheets);
