// The numbering of the worksheet tree's labels (`CMyTreeCtrl::UpdateItemLabels`):
// ticked problems get "[n]" or "n." by the worksheet's number style, counted
// over the prints and restarting where a print restarts its numbering;
// unticked ones lose their number; text blocks count on their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/search/records/mondai.h"
#include "main/search/records/worksheet_tree.h"

struct item_label_env {
    const mondai_array* problems = nullptr;
    // The print ids of the print table in order.
    std::vector<int32_t> print_ids;
    // The numbering kind of each print's header entry (1: numbers restart).
    std::vector<int32_t> numbering_kinds;
    int32_t number_style = 0;  // 1 the period style "n.", else "[n]"
    int32_t start_number = 1;  // the document's start number
    bool global_numbering = false;
    int32_t global_start_number = 1;
};

// Where the label's number prefix ends (the position of its last
// character, 0 none) and whether the label may be rewritten at all.
bool FindLabelPrefix(const std::u16string& label, bool sub_question, std::size_t& end);
std::u16string RelabelProblem(const std::u16string& label, bool numbering, int32_t number, int32_t style);
std::u16string RelabelSubQuestion(const std::u16string& label, bool numbering, int32_t counter, int32_t n,
                                  int32_t style);

void UpdateItemLabels(worksheet_tree& tree, const item_label_env& env);
