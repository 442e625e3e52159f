// The view's two operations on the worksheet tree: applying the tree a
// just-opened worksheet file carried (`DummyView::SyncWorksheetTree`) and
// rebuilding the tree from itself and the print table after prints or
// problems changed (`DummyView::RebuildWorksheetTree`), keeping each item's
// label, tick, image, colour and expanded state. The working records grow
// with the tree.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "main/document/print_table.h"
#include "main/search/quest_main.h"
#include "main/search/records/tree_rec.h"
#include "main/search/records/worksheet_tree.h"

struct worksheet_view_env {
    worksheet_tree* worksheet = nullptr;  // none: no search window
    mondai_array* problems = nullptr;
    PrintTable* prints = nullptr;
    // The problem list's print states (print id, expanded), filled by the
    // worksheet rebuild; empty: the states read from the tree count.
    const std::vector<std::pair<int32_t, int32_t>>* print_states = nullptr;
    bool document_opened = false;  // no print is removed while set
    // Takes the print table's snapshot onto the print undo list; called once
    // before each print the rebuild removes.
    std::function<void()> before_print_removed;
    bool print_table_changed = false;
    std::function<void(worksheet_tree&)> update_labels;
};

// Applies the document's saved tree once: nothing while the pending-tree
// flag is clear; else the flag is cleared, the tree refilled from the record
// and the problem list walks it.
void SyncWorksheetTree(quest_state& q, bool& pending_tree, const CTreeRec& saved, tree_fill_env& fill,
                       worksheet_tree& worksheet);

// Rebuilds the tree: the print nodes from the problems' print indexes and
// the print table, the items as they were; prints without a node are
// removed from the print table (never the first, never while the document
// has just been opened).
void RebuildWorksheetTree(worksheet_view_env& env);
