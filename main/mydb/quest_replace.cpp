/*
 * Makes a fresh array entry for the new problem, loads its frames from the new file and puts its
 * item into the worksheet tree where the old problem's item stood. The entry is complete in the
 * array before the tree is touched, because tree items point to entries by index and the item's
 * image is chosen from the entry's flags. The old entry is used twice, first as the source of
 * place and display, then at the very end, when it is taken off the worksheet.
 */
#include "main/mydb/quest_replace.h"

#include <cstdio>

#include "main/search/problem_frames.h"
#include "main/mydb/quest_files.h"
#include "main/search/quest_marks.h"
#include "main/view/view_parts.h"
#include "platform/text/encoding.h"

namespace {

// Zero-padded to eight digits, the form in which ids are compared here: 42 becomes 00000042.
std::string quest_replace_eight(int32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08d", v);
    return buf;
}

// The entry of the new problem: the old entry's place in the worksheet,
// its numbering and display; the content read afresh from the new file.
void take_place(Mondai& to, const Mondai& from) {
    to.tree_order = from.tree_order;
    to.print_position = from.print_position;
    to.print_header_index = from.print_header_index;
    to.state = from.state;
    to.placed = from.placed;
    to.worksheet_ticked = from.worksheet_ticked;
    to.doc_flag = from.doc_flag;
    to.doc_value_a = from.doc_value_a;
    to.doc_value_b = from.doc_value_b;
    to.shown = from.shown;
    to.edit_state = from.edit_state;
    to.source_number = from.source_number;
    to.number_blank = from.number_blank;
}

}  // namespace

int32_t ReplaceWorksheetProblem(const quest_replace_env& env, int32_t old_number, int32_t new_number,
                                const tagFcminiMydbQuestInfo& record) {
    if (!env.problems) return -1;
    mondai_array& a = *env.problems;
    const std::string old_id = quest_replace_eight(old_number), new_id = quest_replace_eight(new_number);
    // Held as an index, since a reference into entries would dangle if making the new entry
    // reallocates the vector.
    const int32_t old_index = find_mondai(a, old_id);
    int32_t index = -1;
    std::string msg;
    if (!GetNewMondai(a, index, msg)) return -1;
    Mondai fresh;
    fresh.id = new_id;
    fresh.book_folder = kOwnBookId;
    fresh.folder_name = kOwnBookId;
    if (old_index >= 0) take_place(fresh, a.entries[std::size_t(old_index)]);
    fresh.sub_states.fill(-2);
    CopyMydbQuestInfo(fresh.mydb, record);
    fresh.search.book_id = kOwnBookId;
    fresh.search.problem_id = record.QuestID;
    fresh.search.level = leading_number(record.LevelCode);
    fresh.search.title = record.QuestTitle;
    fresh.search.mondai_index = index;
    // The new file is read into this entry alone, even when stale entries
    // (a preview, a replaced problem) carry the same id.
    {
        mondai_array one;
        one.entries.push_back(std::move(fresh));
        one.count = 1;
        problem_frames_env frames{env.data_root, &one, false};
        std::string load_msg;
        LoadProblemFrames(frames, new_id, load_msg);
        fresh = std::move(one.entries[0]);
    }
    // The worksheet is composed with the new problem's formulas and figures
    // before any rebuild copies them: their parts go to the work folder now.
    if (!env.process_folder.empty()) {
        std::string parts_msg;
        prepare_user_parts(env.data_root, env.process_folder, kOwnBookId, new_id, parts_msg);
    }
    for (mondai_sub& s : fresh.subs) s.committed_order = s.order;
    a.entries[std::size_t(index)] = std::move(fresh);
    Mondai& entry = a.entries[std::size_t(index)];

    if (env.tree) {
        worksheet_tree& t = *env.tree;
        // Every problem item of every print: the old problem's.
        tree_handle old_item = kTreeNone;
        const tree_handle root = t.GetRootItem();
        if (root != kTreeNone)
            for (tree_handle print = t.GetChildItem(root); print != kTreeNone && old_item == kTreeNone;
                 print = t.GetNextSiblingItem(print))
                for (tree_handle item = t.GetChildItem(print); item != kTreeNone; item = t.GetNextSiblingItem(item)) {
                    // The item data divided by 1000 is the array index: 12003 leads to entry 12.
                    // The bounds test skips items whose data points outside the array.
                    const int32_t i = t.GetItemData(item) / 1000;
                    if (i >= 0 && std::size_t(i) < a.entries.size() && a.entries[std::size_t(i)].id == old_id) {
                        old_item = item;
                        break;
                    }
                }
        // Before the flags are read below, so that the item's image follows the refreshed marks.
        if (env.search) RefreshMarksIfDbChanged(*env.search, false);
        if (old_item != kTreeNone) {
            // Parent and neighbour are read while the old item still exists; without a left
            // neighbour the new item is inserted first.
            const tree_handle parent = t.GetParentItem(old_item);
            const tree_handle previous = t.GetPrevSiblingItem(old_item);
            t.DeleteItem(old_item);
            // The limit of 99 units includes the leading space, which leaves 98 for the title.
            std::u16string label = u" " + utf8_to_ucs2(record.QuestTitle).value_or(u"");
            if (label.size() > 99) label.resize(99);
            const uint32_t flags = entry.search.flags;
            const bool issued = flags & QUEST_ISSUED, favourite = flags & QUEST_FAVOURITE;
            const tree_handle item =
                t.InsertItem(parent, label, problem_item_data(index, 0), previous == kTreeNone ? kTreeFirst : previous);
            t.SetImage(item, issued && favourite ? TREE_IMAGE_BOTH
                             : issued            ? TREE_IMAGE_ISSUED
                             : favourite         ? TREE_IMAGE_FAVOURITE
                                                 : TREE_IMAGE_PLAIN);
            t.SetCheck(item, 1);
            // Grey marks a problem whose book is not the chosen one.
            if (leading_number(entry.search.book_id) != env.chosen_book) t.SetItemColor(item, 0x808080);
            for (int b = 1; b <= record.MinorQuestNum; ++b) {
                char text[64];
                std::snprintf(text, sizeof text, "(%d) %s %d", b, "問題", b);
                const tree_handle sub =
                    t.InsertItem(item, utf8_to_ucs2(text).value_or(u""), problem_item_data(index, b));
                t.SetImage(sub, TREE_IMAGE_PRINT);
                t.SetCheck(sub, 1);
                // Sub-questions count from 1, subs from 0, so b = 1 sets subs[0]. When the record
                // names more sub-questions than the entry holds, the extra ones get a tree item
                // only.
                if (std::size_t(b - 1) < entry.subs.size()) {
                    entry.subs[std::size_t(b - 1)].shown = 1;
                    entry.subs[std::size_t(b - 1)].edit_state = 0;
                }
            }
        }
    }
    // The old problem leaves the worksheet.
    if (old_index >= 0) {
        // Cleared last, after take_place has copied these fields. The entry itself stays in the
        // array, because erasing it would shift the indices held in the tree's item data.
        Mondai& old = a.entries[std::size_t(old_index)];
        old.print_header_index = old.tree_order = old.print_position = -1;
        old.doc_flag = old.doc_value_a = old.doc_value_b = 0;
        old.worksheet_ticked = 0;
    }
    return index;
}
