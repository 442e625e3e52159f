// What the answer-print bar reaches of the program: the print table, the
// print selected in the view's print-name list, the worksheet problem tree
// for 読込, the answer sheet's builder and the sheet on screen, the page
// settings slots of the prints, and the view's refresh after 作成・更新 and
// 適用. The main window fills one when it creates the bar.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "main/settings/answer_print_set.h"

struct answer_print_env {
    PrintTable* table = nullptr;
    const varno_style* document_style = nullptr;  // the worksheet's style
    std::filesystem::path options_file;
    settings_ui ui;
    // The print id of the view's print-name selection (0 none).
    std::function<int32_t()> selected_print_id;
    std::function<answer_read_env()> read_env;
    // A print's composition style: its page settings slot with the
    // worksheet's style; and the text column width of a style in points.
    std::function<varno_style(int32_t print_id)> print_style;
    std::function<int32_t(const varno_style& style)> column_width_pt;
    std::function<int(std::string& out, PrintTable& table, int32_t print_id)> build_sheet;
    std::function<std::string()> shown_sheet;
    std::function<int64_t()> now;
    // After 作成・更新 stored the layout: the print's name in the status bar,
    // the rebuild requested, the undo lists emptied, the worksheet modified,
    // the view invalidated.
    std::function<void(const PrintRecord& source)> rebuild_view;
    // The page settings slot of a print (null for none), and after 適用 the
    // undo snapshot, the slot copied into the print's record and the view
    // recomposed.
    std::function<varno_page_style*(int32_t print_id)> style_slot;
    std::function<void(int32_t print_id)> paper_applied;
    // The main window is closing (the grid's checks show nothing).
    std::function<bool()> closing;
};
