// 大問解答欄を追加 (33257): the answer field of a new large problem at the
// selection: a paragraph with the large-problem number mark, then a table of
// numbered sub-question answer boxes, row by row as the new-large-problem
// dialog laid them out: in the horizontal layout each number box to the left
// of its answer box, in the vertical layout above it. The table is written
// as a grid of 30 equal columns, reshaped in the table model (merges, widths,
// numbers) and stored by it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CEditCommands;
class CPrintDoc;
class TableModel;
struct fcmini_ctx;
struct varno_style;

enum : int32_t { ANSWER_HORIZONTAL = 1, ANSWER_VERTICAL = 2 };

struct answer_field_request {
    std::vector<int32_t> rows;  // `AnswerRowCounts`: sub-questions per row
    int32_t layout = ANSWER_HORIZONTAL;  // `AnswerLayoutType`
    // The sub-question number size of the document's saved print style
    // (points; the horizontal number box is 2.4 times it).
    float saved_shomon_size = 10.5f;
    int32_t display_state = 2;
};

// `SplitAtReplaceRange`: before the "<rep-s />", between it and "<rep-e />"
// (selected) and behind the range; false when the text holds no
// "<rep-s />" (the three are then empty).
bool SplitAtReplaceRange(std::u16string text, std::u16string& before, std::u16string& selected,
                         std::u16string& after);

// `NthVisibleCellColumn`: the column of the k-th (from 0) cell of the row
// that a horizontal merge does not cover; 0 when there is none.
int NthVisibleCellColumn(int row, const TableModel& model, int k);

// `BuildHorizontalAnswerTable` and `BuildVerticalAnswerTable` over the
// marked document (UTF-8, the caller's buffer, rewritten): 0 with the new
// document; -1 after "[M0381] 小問数/行を減らしてください。" (through show)
// when the table would need more than 50 columns, or when the text holds no
// range marker; the buffer then stays as it was.
int BuildHorizontalAnswerTable(int first_segment, std::string& marked, const varno_style& style,
                               const fcmini_ctx& segs, const answer_field_request& request,
                               const std::function<void(int)>& show);
int BuildVerticalAnswerTable(int first_segment, std::string& marked, const varno_style& style,
                             const fcmini_ctx& segs, const answer_field_request& request,
                             const std::function<void(int)>& show);

// What the command reads besides the request.
struct answer_field_env {
    CPrintDoc* doc = nullptr;  // the current document, composed (its env.ctx)
    CEditCommands* commands = nullptr;
    // The merged print style: the page settings of the print chosen in the
    // view's print list with the document's style.
    const varno_style* style = nullptr;
    std::function<void(int)> show;
};

// `AddLargeProblemAnswerField` (also `AddDaimonAnswerField`): the field at
// the selection, stored, filed for undo and composed. 1 when the worksheet
// changed; 0 when nothing did (no selection, a failed marking, a refused
// table, a result larger than a worksheet holds, a failed store or
// composition, after which the worksheet is as before).
int AddLargeProblemAnswerField(answer_field_env& env, const answer_field_request& request);
inline int AddDaimonAnswerField(answer_field_env& env, const answer_field_request& request) {
    return AddLargeProblemAnswerField(env, request);
}
