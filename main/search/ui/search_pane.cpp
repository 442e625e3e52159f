#include "main/search/ui/search_pane.h"

#include <QApplication>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "main/app/message_box.h"
#include "main/document/files/option_lists.h"
#include "main/search/ui/book_sel_window.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/quest_pages.h"
#include "main/search/ui/tree_mirror.h"
#include "main/search/worksheet_tree_checks.h"
#include "platform/text/encoding.h"

CSearchMain::CSearchMain(const search_pane_env& env, QWidget* parent) : QWidget(parent), env_(env) {
    setObjectName("CSearchMain");
    q_.env.data_root = env.data_root;
    q_.env.problems = env.problems;
    q_.env.step_progress = env.step_progress;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedWidget(this);
    books_ = new CBookSel(q_, stack_);
    quest_ = new CQuestMain(q_, stack_);
    stack_->addWidget(books_);
    stack_->addWidget(quest_);
    layout->addWidget(stack_);
    // The worksheet page works on the main window's print table and document
    // and clears ticks in the result tree.
    CQuestProblem* page = quest_->problem_page();
    page->env() = env.worksheet;
    page->uncheck_result = [this](const std::string& id, int32_t n, bool all) {
        CQuestResult* result = quest_->result_page();
        UncheckResultItems(q_, result->model(), id, n, all);
        refresh_mirror(result->tree(), result->model());
    };
    connect(books_, &CBookSel::go_to_problems, this, &CSearchMain::OnGoToProblems);
    connect(quest_, &CQuestMain::back_to_books, this, &CSearchMain::OnBackToBooks);
    connect(quest_->result_page(), &CQuestResult::issue_requested, this, [this] { OnIssue(); });
    connect(quest_->result_page(), &CQuestResult::issue_one_requested, this, [this](tree_handle h) { OnIssue(h); });
    connect(quest_->result_page(), &CQuestResult::clear_requested, this, [this] {
        for (QuestSelectStyType& r : q_.records) r.condition_match = r.source_match = 0;
        quest_->SetupTabs(levels_);
    });
    // The level names of the options list ("指定なし" first).
    std::vector<option_entry> entries;
    int default_index = 0;
    std::string msg;
    if (read_option_list(entries, 6, default_index, env.options_file, "level_code", msg) > 0)
        for (const option_entry& e : entries) levels_.push_back(ucs2_to_utf8(e.text));
}

int CSearchMain::mode() const {
    return stack_->currentWidget() == quest_ ? 2 : 1;
}

void CSearchMain::Start() {
    books_->LoadCategories();
    books_->SelectSeries(q_.CurrentBookCategory);
}

void CSearchMain::OnGoToProblems() {
    int32_t count = 0;
    books_->engine().CollectSelectedBooks(count);
    q_.pending_message = 0;
    int32_t problems = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool loaded = CountBookProblems(q_, problems) == 1;
    if (loaded && env_.progress_range) env_.progress_range(problems * 10);
    loaded = loaded && GetQuestInfo(q_) == 1;
    QApplication::restoreOverrideCursor();
    if (q_.pending_message) ShowMessage(q_.pending_message);
    if (!loaded) return;
    quest_->SetupTabs(levels_);
    stack_->setCurrentWidget(quest_);
}

void CSearchMain::OnIssue(tree_handle only) {
    issue_env e;
    e.process_folder = env_.process_folder;
    e.worksheet = &quest_->problem_page()->model();
    e.trial_build = env_.trial_build;
    if (env_.prints) e.prints = env_.prints();
    std::string msg;
    if (env_.before_issue) env_.before_issue();
    q_.issuing = only == kTreeNone ? 0 : 1;
    const int shown = IssueCheckedProblems(q_, quest_->result_page()->model(), e, msg, only);
    q_.issuing = 0;
    if (shown) {
        ShowMessage(shown);
        return;
    }
    quest_->problem_page()->UpdateProblemTree(1);
    quest_->result_page()->FillResultTree();
    emit problems_issued();
}

void CSearchMain::OnBackToBooks() {
    stack_->setCurrentWidget(books_);
}
