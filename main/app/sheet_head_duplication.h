// 問題用紙のヘッドを複製する (33340, the print head's context menu): the head
// of a print's question sheet copied over another head of the same print.
// In answer-sheet editing it replaces the answer sheet's head (stored at
// once, with an undo record); otherwise it replaces the print's all-answers
// heading, which the next rebuild of the worksheet writes. The formula and
// figure parts of the question head are copied into the replaced head's
// folder under part numbers that follow the ones that head already uses, so
// that its own part files stay as they are.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CEditCommands;
class CPrintDoc;
struct PrintHeaderSet;
struct PrintTable;

struct head_duplication_host {
    CPrintDoc* doc = nullptr;  // the current document (text and internal form)
    CEditCommands* commands = nullptr;
    PrintHeaderSet* headers = nullptr;  // the view's print head set
    PrintTable* prints = nullptr;
    std::filesystem::path process_folder;  // <work root>/<pid>, holding "Printhead"
    int32_t work_mode = 0;
    int32_t doc_kind = 0;        // the composition context's document kind (3 an answer sheet)
    int32_t caret_frame = 0;     // the frame id of the caret's frame
    int32_t selected_print = 0;  // answer-sheet editing: the print selector's print id
    // M0391 with Yes and No: true for Yes.
    std::function<bool()> confirm;
    // The print at the caret (`FindPrintAtCaret`): true with its index.
    std::function<bool(int32_t& index)> print_at_caret;
    // Answer-sheet head: the view's recomposition (0 composed), and what
    // follows a successful one (the redraw, the rebuild, tree and
    // title-collection requests).
    std::function<int()> recompose;
    std::function<void()> after_sheet_head;
    // All-answers heading: the view's rebuild with the undo baseline and the
    // headers-current requests.
    std::function<void()> rebuild_with_heading;
    std::function<void()> full_recompose;
};

// The command. 1 when a head was replaced, 0 when nothing changed.
int OnDuplicateSheetHead(head_duplication_host& host);

// The part numbers that follow the id stem ` id="<prefix><print id %05d>_frm`
// in a frame text, in order of appearance.
std::vector<int32_t> HeadPartNumbers(std::u16string_view frame, std::u16string_view prefix, int32_t print_id);
