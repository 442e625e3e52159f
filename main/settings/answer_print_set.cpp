#include "main/settings/answer_print_set.h"

#include <algorithm>
#include <cmath>

#include "main/text/messages.h"
#include "platform/text/encoding.h"

namespace {

constexpr int32_t kMaxBoxRows = 20;
constexpr int32_t kAnswerPrintSetMaxPerRow = 15;

const Mondai* problem_of(const answer_read_env& env, tree_handle item) {
    const int32_t data = env.tree->GetItemData(item);
    if (data < 0 || !env.problems) return nullptr;
    const std::size_t index = std::size_t(data / 1000);
    return index < env.problems->entries.size() ? &env.problems->entries[index] : nullptr;
}

bool restarts_numbering(const answer_read_env& env, int print) {
    return print > 0 && env.headers && std::size_t(print) < env.headers->titles.size() &&
           env.headers->titles[std::size_t(print)].resetDaimon == 1;
}

std::string label_text(const std::u16string& label) {
    return utf8_to_sjis(ucs2_to_utf8(label), 9).value_or("");
}

}  // namespace

int ReadLayoutFromPrint(PrintRecord& working, int32_t print_index, bool include_hidden, const answer_read_env& env,
                        const settings_ui& ui) {
    if (!env.problems || !env.tree || env.problems->count < 1) {
        ui.show(332);
        return -1;
    }
    const worksheet_tree& tree = *env.tree;
    const bool own_numbers = env.style && env.style->src_number == 1;
    const int32_t first_number = env.style ? env.style->start_questnum : 1;
    int32_t running = 0;
    int count = 0;
    int print = 0;
    const tree_handle root = tree.GetRootItem();
    for (tree_handle p = tree.GetChildItem(root); p != kTreeNone && print <= print_index;
         p = tree.GetNextSiblingItem(p), ++print) {
        bool first_in_print = true;
        for (tree_handle item = tree.GetChildItem(p); item != kTreeNone; item = tree.GetNextSiblingItem(item)) {
            const Mondai* m = problem_of(env, item);
            if (!m) continue;
            // Problems written in the worksheet itself carry no number.
            if (m->id.rfind("91", 0) == 0) continue;
            const bool shown = tree.GetCheck(item) == 1;
            if (first_in_print && restarts_numbering(env, print)) running = 0;
            first_in_print = false;
            if (print < print_index) {
                if (shown) ++running;
                continue;
            }
            if (!include_hidden && !shown) continue;
            if (count >= kAnswerRowCapacity) continue;
            std::u16string label;
            if (own_numbers) {
                label = m->source_mno != 0 && m->id.rfind("\t", 0) != 0
                            ? utf8_to_ucs2(std::to_string(m->source_mno)).value_or(u"")
                            : u"-";
                if (shown) ++running;
            } else if (!shown) {
                label = u" ";
            } else {
                ++running;
                label = utf8_to_ucs2(std::to_string(first_number + running - 1)).value_or(u"");
            }
            int32_t subs = 0;
            for (tree_handle s = tree.GetChildItem(item); s != kTreeNone; s = tree.GetNextSiblingItem(s))
                if (include_hidden || tree.GetCheck(s) == 1) ++subs;
            answer_row& e = working.answer_rows[std::size_t(count++)];
            e.major_issue = label_text(label);
            e.minor_number = subs;
            e.row_number = subs == 0 ? 1 : std::min(subs, kAnswerPrintSetMaxPerRow);
        }
    }
    for (int i = count; i < kAnswerRowCapacity; ++i) working.answer_rows[std::size_t(i)] = answer_row{};
    working.answer_row_count = count;
    working.chk_hidden_issue = include_hidden ? 1 : 0;
    if (count == 0) ui.show(332);
    return count;
}

bool AnswerCellsFit(int32_t c, int32_t p, float cell, float gap, int32_t W) {
    if (c > 0 && float(W) > float(p) * gap) return cell <= (float(W) - float(p) * gap) / float(p);
    if (c == 0 && W > 0) return cell <= float(W);
    return cell <= 1.0f;
}

int CheckRowsFit(answer_column_grid& grid, float s, int32_t W, const settings_ui& ui) {
    const float cell = 0.8f * s, gap = 2.4f * s;
    const int n = written_rows(grid);
    for (int i = 0; i < n; ++i) {
        const answer_grid_row& r = grid.rows[std::size_t(i)];
        if (AnswerCellsFit(cell_value(r.count), cell_value(r.per_row), cell, gap, W)) continue;
        grid.current_row = i;
        grid.current_column = COL_PER_ROW;
        std::string text(message_text(272));
        const std::size_t at = text.find('@');
        const int most = int(std::floor(float(W) / (cell + gap)));
        if (at != std::string::npos) text.replace(at, 1, std::to_string(most));
        ui.show_text(text, 272);
        return i;
    }
    return -1;
}

int32_t box_rows(int32_t count, int32_t per_row) {
    if (per_row < 1) per_row = 1;
    return (count + per_row - 1) / per_row;
}

int StoreCheckedLayout(const answer_column_grid& grid, const create_update_env& env, const settings_ui& ui) {
    if (!env.source || !env.table) return 0;
    // Every row's boxes must fit the sheet's 20 rows before anything is
    // written, so that a refused layout leaves the print as it was.
    const int n = written_rows(grid);
    for (int i = 0; i < n; ++i) {
        const answer_grid_row& r = grid.rows[std::size_t(i)];
        if (box_rows(std::clamp(cell_value(r.count), 0, 100), std::clamp(cell_value(r.per_row), 1, kAnswerPrintSetMaxPerRow)) >
            kMaxBoxRows) {
            ui.show(270);
            return 0;
        }
    }
    const bool edited = env.source->answer_create_date != env.source->answer_update_date;
    PrintRecord* selected = nullptr;
    for (int32_t i = 0; i < env.table->count; ++i)
        if (env.table->records[std::size_t(i)].print_id == env.selected_print_id)
            selected = &env.table->records[std::size_t(i)];
    if (edited && selected) {
        // The sheet the new layout gives, built on a copy of the table so
        // that the teacher's answer sheet stays when the question is
        // declined.
        PrintTable scratch = *env.table;
        for (int32_t i = 0; i < scratch.count; ++i) {
            PrintRecord& r = scratch.records[std::size_t(i)];
            if (r.print_id != env.source->print_id) continue;
            StoreToRecord(grid, &r);
            r.answer_rebuild_flg = 1;
        }
        std::string fresh;
        if (!env.build_sheet || env.build_sheet(fresh, scratch, selected->print_id) != 0) {
            ui.show(8);
            return 0;
        }
        const std::string shown = env.shown_sheet ? env.shown_sheet() : std::string();
        if (utf8_to_ucs2(fresh) != utf8_to_ucs2(shown) && !ui.ask(275)) return 0;
    }
    StoreToRecord(grid, env.source);
    env.source->answer_rebuild_flg = 1;
    env.source->answer_update_date = env.now ? env.now() : 0;
    if (edited && selected) selected->answer_rebuild_flg = 1;
    return 1;
}

void MarkAnswerPrintItem(answer_rebuild_list& list, int32_t print_id) {
    if (print_id <= 0) return;
    if (std::find(list.ids.begin(), list.ids.end(), print_id) == list.ids.end()) list.ids.push_back(print_id);
}

int RebuildAnswerPrintItems(answer_rebuild_list& list, PrintTable& table, const answer_read_env& env) {
    int rebuilt = 0;
    if (table.count > 0) {
        const settings_ui silent;
        for (int32_t id : list.ids)
            for (int32_t i = 0; i < table.count; ++i) {
                PrintRecord& r = table.records[std::size_t(i)];
                if (r.print_id != id || r.answer_create_date != r.answer_update_date) continue;
                if (ReadLayoutFromPrint(r, i, r.chk_hidden_issue == 1, env, silent) < 0) continue;
                r.answer_rebuild_flg = 1;
                ++rebuilt;
            }
    }
    list.ids.clear();
    return rebuilt;
}
