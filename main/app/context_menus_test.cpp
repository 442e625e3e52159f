#include "main/app/context_menus.h"

#include <gtest/gtest.h>

#include "main/compose/segments.h"
#include "main/document/records/work_modes.h"

namespace {

// The ids of a menu's items, submenus included.
void collect(const menu_item& m, std::vector<int>& ids) {
    for (const menu_item& c : m.items) {
        if (c.submenu()) collect(c, ids);
        else if (!c.separator()) ids.push_back(c.id);
    }
}

bool has_item(int menu, int id) {
    std::vector<int> ids;
    collect(context_menu(menu), ids);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

TEST(ContextMenus, MenuAndItemStatesByWhatLiesUnderThePointer) {
    context_menu_input print_edit;
    print_edit.work_mode = WORK_MODE_PRINT_EDIT;
    print_edit.display_state = 2;
    auto with = [&](auto change) {
        context_menu_input v = print_edit;
        change(v);
        return v;
    };
    struct row {
        const char* name;
        context_menu_input in;
        int menu;
        std::vector<int> enabled, greyed, checked, unchecked;
    };
    const row rows[] = {
        {"block border in print edit", with([](auto& v) {
             v.block_at_point = 2;
             v.block_enablers = {{32881, true}, {32882, false}, {32904, true}, {32916, true}};
         }),
         CONTEXT_BLOCK, {32881, 32904, 32916}, {32882, 32907, 32908, 32913, 32914, 32915, 33154}},
        {"outside every frame", with([](auto& v) { v.block_at_point = BLOCK_OUTSIDE; }), CONTEXT_BLOCK, {}, {32881}},
        {"print head in answer-sheet editing", with([](auto& v) {
             v.work_mode = WORK_MODE_ANSWER_SHEET;
             v.display_state = 3;
             v.block_at_point = 20;
         }),
         CONTEXT_PRINT_HEAD, {33188, 33340}, {33192, 33189}},
        {"all-answers heading in print edit", with([](auto& v) { v.block_at_point = 4; }), CONTEXT_PRINT_HEAD,
         {33188, 33340, 33192, 33189}, {33339}},
        {"filled print head: saved as a template", with([](auto& v) {
             v.block_at_point = 20;
             v.block_enablers = {{33339, true}};
         }),
         CONTEXT_PRINT_HEAD, {33188, 33339}, {}},
        {"formula with a mixed selection", with([](auto& v) {
             v.block_at_point = BLOCK_INSIDE_FRAME;
             v.hit_kind = FSEG_FORMULA;
             v.selection = v.mixed = true;
         }),
         CONTEXT_FORMULA_PART, {57634, 32853}, {57635, 57637, 33077, 33238}},
        {"formula alone, text on the clipboard", with([](auto& v) {
             v.block_at_point = BLOCK_INSIDE_FRAME;
             v.hit_kind = FSEG_FORMULA;
             v.clipboard_text = true;
         }),
         CONTEXT_FORMULA_PART, {57637}, {57635, 57634, 32853}},
        {"figure", with([](auto& v) {
             v.block_at_point = BLOCK_INSIDE_FRAME;
             v.hit_kind = FSEG_FIGURE;
             v.selection = v.mixed = true;
         }),
         CONTEXT_FIGURE_PART, {57635, 57634}, {33104, 33172}},
        {"picture over table cells", with([](auto& v) {
             v.block_at_point = BLOCK_INSIDE_FRAME;
             v.hit_kind = FSEG_IMAGE;
             v.spans_cells = true;
         }),
         CONTEXT_TABLE_CELL},
        {"text in a table cell", with([](auto& v) {
             v.block_at_point = BLOCK_INSIDE_FRAME;
             v.hit_kind = FSEG_CHAR;
             v.in_cell = true;
         }),
         CONTEXT_TABLE_CELL},
        {"problem number", with([](auto& v) {
             v.block_at_point = BLOCK_INSIDE_FRAME;
             v.hit_kind = FSEG_CHAR;
             v.run_flag = 1;
         }),
         CONTEXT_NUMBER_RUN},
        {"source line", with([](auto& v) {
             v.block_at_point = BLOCK_INSIDE_FRAME;
             v.hit_kind = FSEG_CHAR;
             v.run_flag = 2;
             v.source_display = {1, 0, 0, 1, 0, 0, 1};
         }),
         CONTEXT_SOURCE_RUN, {}, {33326}, {33327, 33330, 33333}, {33328, 33329, 33331, 33332}},
        {"character standing for an object", with([](auto& v) {
             v.block_at_point = BLOCK_INSIDE_FRAME;
             v.hit_kind = FSEG_CHAR;
             v.object_link = 7;
             v.can_undo = true;
             v.selection = v.clipboard_text = true;
         }),
         CONTEXT_TEXT, {57643}, {57644, 57635, 57634, 32853, 57637}},
        {"plain text in a frame body", with([](auto& v) {
             v.block_at_point = BLOCK_INSIDE_FRAME;
             v.hit_kind = FSEG_CHAR;
             v.source_kind = 4;
         }),
         CONTEXT_TEXT, {32870, 32871, 32939, 32869}, {57635, 57634, 32853, 57637, 57643}},
        {"text of a formula source", with([](auto& v) {
             v.block_at_point = BLOCK_INSIDE_FRAME;
             v.hit_kind = FSEG_CHAR;
             v.source_kind = 11;
         }),
         CONTEXT_TEXT, {32939}, {32870, 32871, 32869}},
        {"problem selection", with([](auto& v) {
             v.work_mode = WORK_MODE_PROBLEM_SELECTION;
             v.display_state = 1;
         }),
         CONTEXT_VIEW_SWITCH, {33018}, {33016, 33017}},
        {"print settings", with([](auto& v) { v.work_mode = WORK_MODE_PRINT_SETTINGS; }), CONTEXT_VIEW_SWITCH, {33017},
         {33016, 33018}},
        {"search for insertion", with([](auto& v) { v.insert_search = true; }), CONTEXT_SEARCH_VIEW_SWITCH,
         {33279, 33281}, {33280}},
        {"answer-sheet border of a block goes to the objects", with([](auto& v) {
             v.work_mode = WORK_MODE_ANSWER_SHEET;
             v.display_state = 3;
             v.block_at_point = 2;
             v.hit_kind = FSEG_FORMULA;
         }),
         CONTEXT_FORMULA_PART},
        {"anchored picture marked at the click", with([](auto& v) {
             v.block_at_point = BLOCK_INSIDE_FRAME;
             v.hit_kind = FSEG_IMAGE;
             v.anchored_image = true;
         }),
         CONTEXT_ANCHORED_IMAGE, {33079}},
        {"picture in the line", with([](auto& v) {
             v.block_at_point = BLOCK_INSIDE_FRAME;
             v.hit_kind = FSEG_IMAGE;
         }),
         CONTEXT_FIGURE_PART},
        {"nothing of use under the pointer", with([](auto& v) {
             v.block_at_point = BLOCK_INSIDE_FRAME;
             v.hit_kind = FSEG_LINE;
         }),
         0},
    };
    for (const row& w : rows) {
        const context_menu_plan p = PlanContextMenu(w.in);
        EXPECT_EQ(p.menu, w.menu) << w.name;
        for (int id : w.enabled) {
            EXPECT_TRUE(p.enabled.count(id) && p.enabled.at(id)) << w.name << " " << id;
            EXPECT_TRUE(has_item(w.menu, id)) << w.name << " lists " << id;
        }
        for (int id : w.greyed) EXPECT_TRUE(p.enabled.count(id) && !p.enabled.at(id)) << w.name << " " << id;
        for (int id : w.checked) EXPECT_TRUE(p.checked.count(id) && p.checked.at(id)) << w.name << " " << id;
        for (int id : w.unchecked) EXPECT_TRUE(p.checked.count(id) && !p.checked.at(id)) << w.name << " " << id;
    }
}

TEST(ContextMenus, TheMenusHoldTheirItems) {
    std::vector<int> ids;
    collect(context_menu(CONTEXT_NUMBER_RUN), ids);
    EXPECT_EQ(ids.size(), 14u);
    EXPECT_EQ(context_menu(CONTEXT_NUMBER_RUN).items[2].items[10].text, "問題番号10");
    ids.clear();
    collect(context_menu(CONTEXT_TEXT), ids);
    EXPECT_EQ(ids.size(), 22u);
    EXPECT_TRUE(context_menu(1).items.empty());
}
