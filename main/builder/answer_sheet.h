// The answer sheet of a print: a page on which pupils write their answers
// into a grid of numbered boxes, one block of boxes per large problem. The
// teacher sets up the blocks in the answer-print settings (a label, the
// number of answers and the answers per row of each) and may then edit the
// sheet like any worksheet text; the print keeps the sheet as last built or
// edited. Each block is a label paragraph and a table whose rows hold, per
// answer, a number cell and a two-line answer cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class UndoRecorder;
struct PrintHeader;
struct PrintHeaderSet;
struct PrintTable;
struct varno_style;
struct worksheet_doc_fields;
struct worksheet_view_state;

// What the answer-sheet builder reads and writes of the view and the
// current worksheet document.
struct answer_sheet_env {
    worksheet_view_state& view;  // its undo-after-build flag
    PrintHeaderSet& headers;     // its frame list takes the stored sheet's frames
    worksheet_doc_fields& doc;   // the column width of the print style is kept there
    // shomon-size of the current worksheet's effective print style: the
    // base of the number cells' width.
    float effective_shomon_size = 0;
    UndoRecorder* undo = nullptr;  // the editing commands' history
    // The worksheet's print heads in print order (the view's title entries):
    // a sheet built anew starts with its print's question-sheet head, so that
    // it carries the title and the name box. None: the empty head.
    const std::vector<PrintHeader>* question_heads = nullptr;
};

// Results of make_answer_sheet_xml.
enum : int { ANSWER_SHEET_DONE = 0, ANSWER_SHEET_FULL = 1, ANSWER_SHEET_NO_PRINT = -1 };

// Writes the answer sheet of the first print in use that carries the id
// into out (emptied first): built anew from the print's answer blocks when
// its rebuild flag is set (which a completed build clears), under a copy of
// the print's question-sheet head when the env gives the heads and that head
// holds no formula, figure or picture (their files are the question head's;
// 問題用紙のヘッドを複製する copies them), else under an empty head; or from its
// stored sheet with a fresh page-number frame. Then, when the view asks for
// it, the sheet is recorded as an undo snapshot and the request cleared.
// ANSWER_SHEET_FULL when the document would pass its 8,388,608 bytes (the
// text so far stays in out, the flags unchanged, nothing recorded);
// ANSWER_SHEET_NO_PRINT, with out empty, when no print carries the id. msg
// holds the undo history's message when it could not record the sheet.
int make_answer_sheet_xml(std::string& out, PrintTable& table, const varno_style& style, int32_t print_id,
                          answer_sheet_env& env, std::string& msg);
