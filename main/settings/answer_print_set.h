// The answer-print settings ("解答欄設定") without a window: the answer-column
// layout proposed from a print's problems ("読込"), the check that the
// sub-question boxes of each row fit the answer sheet's column, and
// "作成・更新", which checks the layout, asks before an edited answer sheet is
// built anew, and only then stores the layout in the print and has the
// answer sheet rebuilt. Also the list of answer prints to rebuild after the
// worksheet's problems changed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main/document/print_headers.h"
#include "main/document/print_table.h"
#include "main/search/records/mondai.h"
#include "main/search/records/worksheet_tree.h"
#include "main/settings/answer_columns.h"

// What "読込" reads: the worksheet problem tree (root, prints, large
// problems, sub-questions; a tick is a shown state), the problem array and
// the print headers' numbering restarts.
struct answer_read_env {
    const worksheet_tree* tree = nullptr;
    const mondai_array* problems = nullptr;
    const PrintHeaderSet* headers = nullptr;
    const varno_style* style = nullptr;  // the worksheet's style
};

// `CSolutionPrintSet::ReadFromPrint` into the working record: the layout of
// the print at the index (its tree node in print order). Returns the number
// of entries; with no problems at all, or none taken, M0332 (-1 when the
// worksheet holds no problem: the record is then left alone).
int ReadLayoutFromPrint(PrintRecord& working, int32_t print_index, bool include_hidden, const answer_read_env& env,
                        const settings_ui& ui);

// `AnswerCellsFit`: whether p boxes of the cell width fit the column of W
// points with their gaps (c the sub-question count).
bool AnswerCellsFit(int32_t c, int32_t p, float cell, float gap, int32_t W);
// `CSolutionPrintSet::CheckRowsFit` with the answer sheet's sub-question
// number size s (points) and column width W (whole points): -1 when every
// row fits; else the failing row, made the grid's current cell (its
// per-row cell), with M0272 naming the largest count that fits.
int CheckRowsFit(answer_column_grid& grid, float s, int32_t W, const settings_ui& ui);
// The box rows a layout row takes: the count over the per-row count, up.
int32_t box_rows(int32_t count, int32_t per_row);

// What "作成・更新" works on.
struct create_update_env {
    PrintRecord* source = nullptr;  // the page's print (none before a print was loaded)
    PrintTable* table = nullptr;
    int32_t selected_print_id = 0;  // the view's print-name list
    // The answer sheet of the print built into out from the given table
    // (make_answer_sheet_xml with that print's composition style): 0 done.
    std::function<int(std::string& out, PrintTable& table, int32_t print_id)> build_sheet;
    // The answer sheet on screen (the current worksheet document).
    std::function<std::string()> shown_sheet;
    std::function<int64_t()> now;
};

// The checked part of "作成・更新" (the grid is valid and fits): the box rows
// (M0270 above 20), then, when the print's answer sheet was updated since it
// was created and the sheet on screen is not what the new layout gives,
// M0275; only then the layout goes into the source record with its rebuild
// flag and update time, and the selected print is marked for rebuilding.
// 1 stored (the view is to rebuild), 0 when nothing was changed.
int StoreCheckedLayout(const answer_column_grid& grid, const create_update_env& env, const settings_ui& ui);

// The answer prints to rebuild after the worksheet's problems changed
// (`MarkAnswerPrintItem`, `RebuildAnswerPrintItems`): a marked print whose
// answer sheet was not updated since it was created takes the layout of
// its problems again and is built anew at its next showing; one the
// teacher edited keeps its sheet.
struct answer_rebuild_list {
    std::vector<int32_t> ids;
};
void MarkAnswerPrintItem(answer_rebuild_list& list, int32_t print_id);
// The number of prints given a new layout.
int RebuildAnswerPrintItems(answer_rebuild_list& list, PrintTable& table, const answer_read_env& env);
