// Bringing the worksheet tree and the problem array back in step with the
// worksheet document (`CQuestProblem::RebuildFromDocument`): the document's
// frames are read into three frame tables, the old tree is captured (ticks,
// labels, expand states and the problems that are only in the tree because
// they are not printed), the tree is rebuilt from the tables and the array
// follows. Without a search window the array becomes the pending problem
// list instead. The tables grow with the worksheet: no frame of a large
// worksheet drops out of the tree.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "main/search/quest_main.h"
#include "main/search/records/worksheet_tree.h"

// One frame as the frame tables hold it.
struct ProblemFrameRecord {
    std::string mondaiId;  // at most 8 characters
    std::string frameId;
    int32_t originalFlag = 0;
    int32_t updateFlag = 0;
    int32_t deleteFlag = 0;
    int32_t firstOfProblem = 0;
    tree_handle treeItem = kTreeNone;
    std::string label;  // UTF-8 text of the matched tree item
    int32_t itemData = -1;
    int32_t kind = 0;  // 1 question, 2 answer or explanation, 3 text block
    int32_t alive = 0;
    int32_t hasAnswerFrames = 0;
    int32_t matchedInTree = 0;
    int32_t isNew = 0;
    int32_t subIndex = 0;
    int32_t show = 1;
    int32_t shown = 0;
    int32_t seqAttr = 0;
    int32_t expanded = 0;
};

// Where problems that are only in the tree go back after a move or undo.
struct TreeInsertHint {
    int32_t active = 0;
    int32_t idA = 0, idB = 0;
    int32_t kind = -1;  // 1, 2, 3; -1 none
    int32_t printIndex = -1;
    std::vector<int32_t> ids;  // problem ids in their former order
};

// The view's and the print style's values the rebuild reads.
struct worksheet_style_state {
    int32_t work_mode = 0;      // 6 answer-sheet editing
    int32_t display_state = 0;  // 3 print-settings preview
    // The view's snapshots of the style: order 0 unset, 1 MONDAIONLY,
    // 2 MONDAITHENKAITO, 3 ALTERNATE, 4 KAITOONLY.
    int32_t order = 0;
    int32_t snap_show_kotae = 0, snap_show_kaisetsu = 0;
    // The current print style.
    int32_t show_mondai = 1, show_kotae = 0, show_kaisetsu = 0, show_nombre = 0;
    // The current document's own style values.
    int32_t doc_show_mondai = 0, doc_show_kotae = 0, doc_show_kaisetsu = 0;
    int32_t package_source = 0;
    bool user_problem_editing = false;
};

// The pending problem list the main window keeps while no tree is there.
constexpr int32_t kMaxPendingIds = 2000;
constexpr int32_t kMaxPendingBooks = 50;
struct pending_problem_list {
    int32_t flag = 0;
    std::vector<std::string> ids;
};

struct worksheet_rebuild_env {
    worksheet_style_state style;
    bool search_window = true;
    bool document_just_opened = false;  // cleared by a tree rebuild
    worksheet_tree* worksheet = nullptr;
    // The print table: print id and name of each print.
    std::vector<std::pair<int32_t, std::u16string>> prints;
    // Clears the result tree's ticks of a problem (sub 0) or of one of its
    // sub-questions.
    std::function<void(const std::string& id, int32_t sub)> uncheck_result;
    // The labels' numbering after the rebuild; none: the labels stay.
    std::function<void(worksheet_tree&)> update_labels;

    // The pending branch.
    pending_problem_list* pending = nullptr;
    bool book_selection_flag = false;  // the document chose its books itself
    // The book category of a book and the default category (0 none), the
    // book table of a category (id, name).
    std::function<int32_t(const std::string& book)> query_book_category;
    std::function<int32_t()> query_default_category;
    std::function<std::vector<std::pair<std::string, std::string>>(int32_t category)> load_books;
    // The document's selected-book records (id, name), at most 100.
    std::vector<std::pair<std::string, std::string>>* document_books = nullptr;

    bool problem_list_changed = false;  // set for the view's print rebuild
};

// The search window's problem-list state that lives between rebuilds.
// How often a text names the frame types the frame tables count.
struct type_counts {
    std::size_t kotae = 0, kaito = 0, mondai = 0;
    void add(const type_counts& o) {
        kotae += o.kotae;
        kaito += o.kaito;
        mondai += o.mondai;
    }
};

// The frame contents the last read of the frame tables found the document
// parse with (by the hash of their bytes without the line ends between
// their tags, with what they count), so that the next read parses only the
// frames an edit changed.
struct frame_contents_memo {
    struct held_content {
        std::string content;
        type_counts counts;
    };
    std::unordered_map<std::size_t, held_content> held;
    // Those the read in progress took; the others are dropped as it ends.
    std::vector<std::size_t> taken;
    std::size_t hits = 0;  // contents taken, over the memo's life
    // Ends a read: the contents it took stay, with those it parsed now
    // (counted by `count`), which it gives up.
    template <class Count>
    void keep(std::vector<std::pair<std::size_t, std::string>>& parsed, Count&& count) {
        std::unordered_map<std::size_t, held_content> next;
        for (const std::size_t key : taken) {
            auto at = held.find(key);
            if (at != held.end()) next.insert(held.extract(at));
        }
        for (auto& [key, content] : parsed)
            if (!next.count(key)) {
                const type_counts c = count(content);
                next.emplace(key, held_content{std::move(content), c});
            }
        held.swap(next);
        taken.clear();
    }
};

struct quest_problem {
    std::vector<ProblemFrameRecord> frames, answers, explanations;
    frame_contents_memo contents;
    TreeInsertHint hint;
    std::vector<std::pair<int32_t, int32_t>> print_states;  // (print id, expanded)
    // The new-block anchor of the last read (id as number, subIndex).
    int32_t anchor_id = 0, anchor_sub = 0;
    bool anchor_set = false;
};

// The first half: reads the frames into the three tables. The primary
// frame type follows the style state; a document that does not parse
// leaves the tables empty.
void ReadFrameTables(quest_problem& p, const worksheet_style_state& style, std::string_view document);

// The whole rebuild. issuedProblemId: an entry created here with that id
// gets issuedPrintIndex as its print index.
void RebuildFromDocument(quest_problem& p, quest_state& q, worksheet_rebuild_env& env, std::string_view document,
                         std::string_view issuedProblemId = {}, int32_t issuedPrintIndex = -1);

// The pending branch: the array's ids in committed order into the pending
// list, the category and selected books derived from them, the array
// emptied (kept while the view edits a user problem).
void MakePendingProblemList(quest_state& q, worksheet_rebuild_env& env);

// The edit mark "[改]" put into a problem's or a sub-question's label once.
std::u16string mark_problem_edited(std::u16string label);
std::u16string mark_sub_edited(std::u16string label);
