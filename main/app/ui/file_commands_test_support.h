// A worksheet of the installed sample book for the file commands' tests and
// benchmarks: the book installed into the user's data root with the install
// tool, 中学 and its first book ticked, problems of the first chapter
// issued and the print view built.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

#include <string>

#include "main/app/app_folders.h"
#include "main/app/ui/main_frame.h"
#include "main/database/openers.h"
#include "main/search/ui/book_sel_window.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/quest_pages.h"
#include "main/search/ui/search_pane.h"
#include "main/view/ui/dummy_view.h"
#include "tests/support/installed_book.h"
#include "tests/support/run_tool.h"

// Installs the sample book (unless another start of the user did),
// ticks 中学 and its first book and shows a chapter's problems (the first
// by default) as results. Empty on success, else what went wrong.
inline std::string show_sample_results(CMainFrame& frame, const std::filesystem::path& data_root,
                                       const std::filesystem::path& scratch, int chapter = 0, bool install = true) {
    namespace fs = std::filesystem;
    const fs::path bin = fs::path(VARNO_BINARY_DIR) / "bin";
    sql_close_idle_connections();
    if (install) {
        const tool_run t = install_book_into(bin / "install-book", bin / "data" / "01000001.vnpkg", data_root, scratch);
        if (t.status != 0) return "install-book: " + t.out + t.err;
    }
    auto* p = qobject_cast<CSearchMain*>(frame.search_window());
    if (!p) return "no search window";
    p->Start();
    if (!p->book_page()) return "no book page";
    QComboBox* category = p->book_page()->category_combo();
    if (category->findText("中学") < 0) return "no category 中学";
    category->setCurrentIndex(category->findText("中学"));
    QTreeWidget* books = p->book_page()->book_tree();
    QTreeWidgetItem* book = books->topLevelItem(0) ? books->topLevelItem(0)->child(0) : nullptr;
    while (book && book->childCount()) book = book->child(0);
    if (!book) return "no book listed";
    book->setCheckState(0, Qt::Checked);
    QApplication::processEvents();
    p->OnGoToProblems();
    if (p->mode() != 2 || !p->quest_page()) return "the problems were not loaded";
    CQuestList* list = p->quest_page()->list_page();
    if (!list || !list->list(0) || list->list(0)->count() <= chapter) return "no chapter";
    list->list(0)->setCurrentRow(chapter);
    QTreeWidgetItem* root = p->quest_page()->result_page()->tree()->topLevelItem(0);
    if (!root || root->childCount() < 1) return "no results";
    return {};
}

// Issues the first `count` results of a chapter (every one for 0; the first
// chapter by default), then puts the view into print editing unless asked
// not to. Empty on success, else what went wrong.
inline std::string issue_sample_problems(CMainFrame& frame, const std::filesystem::path& data_root,
                                         const std::filesystem::path& scratch, int count,
                                         bool enter_print_edit = true, int chapter = 0, bool install = true) {
    if (std::string why = show_sample_results(frame, data_root, scratch, chapter, install); !why.empty()) return why;
    auto* p = qobject_cast<CSearchMain*>(frame.search_window());
    QTreeWidgetItem* root = p->quest_page()->result_page()->tree()->topLevelItem(0);
    const int n = count > 0 ? std::min(count, root->childCount()) : root->childCount();
    for (int i = 0; i < n; ++i) p->quest_page()->result_page()->tree()->topLevelItem(0)->child(i)->setCheckState(0, Qt::Checked);
    p->OnIssue();
    DummyView& view = *frame.view();
    if (enter_print_edit) {
        view.work_mode = WORK_MODE_PRINT_EDIT;
        view.RebuildPrint("", "", 2, view.document_style());
    }
    const char* first = chapter == 0 ? "mondai-id=\"01000011\"" : "mondai-id=\"";
    if (!view.document_text() || view.document_text()->find(first) == std::string::npos)
        return "the worksheet was not built";
    return {};
}
