// The print properties ("プリントのプロパティ") without a window: one print's
// name and the two reset flags of the print break that starts it
// (`reset-daimon`, `reset-page`: the big-question and page numbers start
// again from 1 in that print). Three uses: the print at the caret, the
// print of a node of the worksheet tree, and naming a new print before the
// print-break command inserts its break.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "main/document/print_headers.h"
#include "main/document/print_table.h"
#include "main/document/records/view_state.h"
#include "main/settings/settings_messages.h"

// The longest print name (Shift-JIS bytes; a character above U+00FF counts 2).
constexpr int kPrintNameLimit = 256;

// The reset flags of the print break directly before the frame of that id
// in the internal form (the frame is the first frame behind a `ptbreak`);
// false when no break stands directly before it. Only "true" sets a flag.
bool ReadPrintBreakFlags(std::string_view internal, int frame_id, int32_t& reset_daimon, int32_t& reset_page);
// The document restored with the last print break before the frame given
// the two flags ("true"/"false"): 1 with out, 0 when no break comes before
// the frame (the first print), -1 with msg when the restore failed.
int SetPrintBreakFlags(std::string_view internal, int frame_id, int32_t reset_daimon, int32_t reset_page,
                       std::string& out, std::string& msg);
// The break text of a print header entry: `<ptbreak reset-daimon="…" reset-page="…" />`.
std::u16string PrintBreakText(int32_t reset_daimon, int32_t reset_page);
// White space cut at both ends.
std::u16string TrimPrintName(std::u16string_view name);

// What the dialog works on.
struct print_props_env {
    PrintTable* table = nullptr;
    const print_table_env* table_env = nullptr;
    PrintHeaderSet* headers = nullptr;
    run_flags runs;  // the view's numbers-as-text flag greys the number box
    // The caret use: the name of the print at the caret, that print's index
    // (false: none), the caret's frame id (-1 none) and the internal form.
    std::function<std::u16string()> name_at_caret;
    std::function<bool(int32_t& index)> print_at_caret;
    int caret_frame_id = -1;
    std::function<std::string()> internal_text;
    // The caret use's edit of the document: undo snapshot, store and
    // recompose (0), or -1 after which the caller's undo restores it.
    std::function<int(const std::string& text)> apply_text;
    std::function<void()> undo;
    // The worksheet rebuilt from its problems and print headers and redrawn.
    std::function<void()> rebuild;
    // New-print mode: the worksheet's style (its first big-question and page
    // numbers may be set back to 1).
    varno_style* document_style = nullptr;
    // After OK: the work mode's status-bar print name (cut to 15).
    std::function<void(const std::u16string& name)> show_print_name;
};

struct print_props_state {
    bool new_print = false;
    int caret_page = 0;       // caret use: the page of the block at the caret
    int32_t print_id = -1;    // tree use
    int32_t print_index = -1;
    std::u16string name;
    int32_t reset_daimon = 0, reset_page = 0;
    bool boxes_enabled = true;   // both boxes
    bool daimon_enabled = true;  // the number box alone
};

// `CPrintPropsDialog::SelectPrint`: the tree use's print by id.
void SelectPrint(print_props_state& state, const PrintTable& table, int32_t print_id);
// The dialog's opening: name and flags by use. In the tree use the chosen
// print's header flags hold: the caret's print break is not read then.
void OpenPrintProps(print_props_state& state, const print_props_env& env);
// OK with the name and the boxes' states in state: 1 when the dialog
// closes, 0 when it stays open (M0291, a declined question).
int AcceptPrintProps(print_props_state& state, const print_props_env& env, const settings_ui& ui);
