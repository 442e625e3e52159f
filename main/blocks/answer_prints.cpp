/*
 * Rebuilding answer sheets in two steps: one function flags a print by its id, the other later
 * builds the flagged ones in a single pass. The flag in the record is all that links them, so
 * marking a print twice still costs one build.
 */
#include "main/blocks/answer_prints.h"

#include <string>

#include "main/builder/answer_sheet.h"
#include "main/document/print_table.h"

void MarkAnswerPrintItem(PrintTable& prints, int32_t print_id) {
    if (print_id <= 0) return;
    for (int32_t i = 0; i < prints.count && i < int32_t(prints.records.size()); ++i)
        if (prints.records[std::size_t(i)].print_id == print_id) {
            prints.records[std::size_t(i)].answer_rebuild_flg = 1;
            return;
        }
}

int RebuildAnswerPrintItems(PrintTable& prints, const varno_style& style, answer_sheet_env* sheets) {
    if (!sheets) return 0;
    int built = 0;
    for (int32_t i = 0; i < prints.count && i < int32_t(prints.records.size()); ++i) {
        PrintRecord& r = prints.records[std::size_t(i)];
        if (r.answer_rebuild_flg != 1) continue;
        std::string out, msg;
        // A failed build is skipped and not counted, and the remaining marked prints still get
        // their turn.
        if (make_answer_sheet_xml(out, prints, style, r.print_id, *sheets, msg) != ANSWER_SHEET_DONE) continue;
        SetPrintAnswerText(i, prints, out);
        ++built;
    }
    return built;
}
