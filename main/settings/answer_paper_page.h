// The answer sheet's paper page ("用紙設定") as plain values: paper size,
// orientation, the four margins in whole millimetres, page numbers and the
// columns of one print's answer sheet (`varno_page_style`), shown from the
// print's page settings and read back with the page's margin checks; the
// question sheet's style is not touched.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "main/settings/basic_style_page.h"

struct paper_page_lists {
    std::vector<option_entry> paper, dansu, dankan;
    int paper_default = 0, dansu_default = 0, dankan_default = 0;
};

struct paper_page_values {
    int paper = -1;
    int32_t orientation = 0;  // 1 portrait, 2 landscape, 0 neither radio on
    std::array<std::u16string, 4> margins;  // MARGIN_ order
    bool show_nombre = false;
    int dansu = -1, dankan = -1;
    bool rule = false, columns_enabled = false;
};

struct paper_page_state {
    std::array<float, 4> entered{};  // the margins as entered (MARGIN_ order)
    int32_t last_edited = EDIT_NONE;
    int32_t showing = 0;  // 1 while one of the page's check messages is shown
};

// `CSolutionPrintStyle::ShowStyle`: orientation and page numbers that hold
// no valid value take the worksheet's (written into the record first).
void ShowPaperStyle(paper_page_values& v, varno_page_style& record, const varno_style& document,
                    const paper_page_lists& lists);
// A selection in the column list: "1" disables the rule and the gap.
void PaperColumnsChosen(paper_page_values& v, const paper_page_lists& lists);
// `CSolutionPrintStyle::ReadControls`: false when the column entry is not
// all digits (M0059) or the gap cannot be read.
bool ReadPaperControls(paper_page_values& v, const paper_page_lists& lists, paper_page_state& state,
                       varno_page_style& record, const settings_ui& ui);
// `CSolutionPrintStyle::CheckMargins` on a record just read.
bool CheckPaperMargins(paper_page_values& v, paper_page_state& state, const varno_page_style& record,
                       const settings_ui& ui);
// "適用" up to the slot: the margin texts checked (M0058), the page checked
// on a scratch copy, then read into the slot. True when the slot took the
// page; the caller then records undo and copies the slot into the print.
bool ApplyPaperPage(paper_page_values& v, const paper_page_lists& lists, paper_page_state& state,
                    varno_page_style& slot, const settings_ui& ui);
