/*
 * Switches the pane between its windows and ties the signals of the search pages to loading,
 * previewing and issuing. Both selection windows work on the one `q_`, so the books ticked in the
 * first decide the records shown in the second. `pane_type_` remembers which of them is due even
 * while a pane laid over the area hides both, and `UpdatePanes` restores it from there. Issuing
 * results and issuing favourites both end in `after_issue`, which updates the worksheet tree and
 * the result list before it tells the outside.
 */
#include "main/search/ui/search_pane.h"

#include <QApplication>
#include <algorithm>
#include <QResizeEvent>
#include <QTabWidget>

#include "main/app/message_box.h"
#include "main/document/files/option_lists.h"
#include "main/search/problem_preview.h"
#include "main/search/ui/book_sel_window.h"
#include "main/search/ui/fav_page.h"
#include "main/search/ui/property_dialog.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/quest_pages.h"
#include "main/search/ui/tree_mirror.h"
#include "main/search/worksheet_tree_checks.h"
#include "platform/text/encoding.h"

// `q_` has to be filled before the last line, because `UpdatePanes(1)` creates the book selector
// on it.
CSearchMain::CSearchMain(const search_pane_env& env, QWidget* parent) : QWidget(parent), env_(env) {
    setObjectName("CSearchMain");
    q_.env.data_root = env.data_root;
    q_.env.problems = env.problems;
    q_.env.step_progress = env.step_progress;
    // The level names of the options list ("指定なし" first).
    std::vector<option_entry> entries;
    int default_index = 0;
    std::string msg;
    // A count of zero or less leaves `levels_` empty and the pane opens without level names.
    if (read_option_list(entries, 6, default_index, env.options_file, "level_code", msg) > 0)
        for (const option_entry& e : entries) levels_.push_back(ucs2_to_utf8(e.text));
    q_.level_names = levels_;
    UpdatePanes(1);
}

CBookSel* CSearchMain::book_page() {
    if (!sel_.book_sel) {
        sel_.book_sel = new CBookSel(q_, this);
        connect(sel_.book_sel, &CBookSel::go_to_problems, this, &CSearchMain::OnGoToProblems);
    }
    return sel_.book_sel;
}

CQuestMain* CSearchMain::quest_page() {
    if (sel_.quest_main) return sel_.quest_main;
    CQuestMain* quest = new CQuestMain(q_, this);
    // Stored before the wiring, so that a further call of `quest_page()` gets this window and the
    // lambdas find it when they fire.
    sel_.quest_main = quest;
    // A child hidden explicitly is not shown along with its parent, so the window stays out of
    // sight until `UpdatePanes` places it.
    quest->hide();
    connect(quest, &CQuestMain::back_to_books, this, &CSearchMain::OnBackToBooks);
    connect(quest->result_page(), &CQuestResult::issue_requested, this, [this] { OnIssue(); });
    // The one-item signal passes its handle on, while the plain one above goes through a lambda
    // because a member pointer would lose the default argument of `OnIssue`.
    connect(quest->result_page(), &CQuestResult::issue_one_requested, this, [this](tree_handle h) { OnIssue(h); });
    connect(quest->result_page(), &CQuestResult::problem_chosen, this, [this](tree_handle item) {
        preview(SelectResultProblem(q_, sel_.quest_main->result_page()->model(), item,
                                    {env_.process_folder, q_.env.package_source != 0}));
    });
    connect(quest->result_page(), &CQuestResult::clear_requested, this, [this] {
        // Both match marks of every record are cleared before the tabs are set up again, so no
        // earlier search result remains.
        for (QuestSelectStyType& r : q_.records) r.condition_match = r.source_match = 0;
        sel_.quest_main->SetupTabs(levels_);
    });
    // The worksheet page works on the main window's print table and document
    // and clears ticks in the result tree.
    CQuestProblem* page = quest->problem_page();
    page->env() = env_.worksheet;
    // The caller's own handler has priority; this one is filled in just when none was given.
    if (!page->env().open_properties)
        page->env().open_properties = [this](int32_t code) {
            // Drops the last three digits of the code, so 12345 opens the dialog for 12000.
            OpenQuestPropertyDialog(q_, code - code % 1000, this);
        };
    page->uncheck_result = [this](const std::string& id, int32_t n, bool all) {
        CQuestResult* result = sel_.quest_main->result_page();
        UncheckResultItems(q_, result->model(), id, n, all);
        // The ticks change in the model first. The widget is a mirror of it and would still show
        // the old ticks without this refresh.
        refresh_mirror(result->tree(), result->model());
    };
    CQuestFav* fav = quest->fav_page();
    // Favourites are issued by their own page, so the pane hands over the print table and the undo
    // callbacks here and does not go through `OnIssue`.
    fav->issue_env = [this] {
        favourite_issue_env e;
        e.worksheet = &sel_.quest_main->problem_page()->model();
        e.process_folder = env_.process_folder;
        e.prints = env_.print_table;
        e.push_tree_snapshot = env_.push_tree_snapshot;
        e.clear_undo = env_.clear_undo;
        return e;
    };
    connect(fav, &CQuestFav::problems_issued, this, &CSearchMain::after_issue);
    connect(fav, &CQuestFav::favourite_chosen, this, [this](const FavoriteData& f) {
        preview(PreviewFavourite(q_, f, {env_.process_folder, q_.env.package_source != 0}));
    });
    connect(fav, &CQuestFav::insertion_ended, this, [this] {
        // The worksheet's problems show again at their place.
        QTabWidget* lower = sel_.quest_main->lower_tabs();
        // The page is missing from the tabs only if `BeginInsertion` removed it. Index 2 puts it
        // back behind the results and the favourites.
        if (lower->indexOf(sel_.quest_main->problem_page()) < 0)
            lower->insertTab(2, sel_.quest_main->problem_page(), QStringLiteral("出題する問題"));
        // Set directly, because types 2 and 5 share one layout and the window is already in place.
        pane_type_ = 2;
        emit insertion_ended();
    });
    return quest;
}

void CSearchMain::preview(int32_t code) {
    if (env_.preview_problem) env_.preview_problem(code);
}

void CSearchMain::UpdatePanes(int pane_type) {
    pane_type_ = pane_type;
    if (pane_type == 1) {
        if (sel_.quest_main) sel_.quest_main->hide();
        book_page();
        sel_.PlaceBookSel(size());
    } else if (pane_type == 2 || pane_type == 5) {
        if (sel_.book_sel) sel_.book_sel->hide();
        quest_page();
        sel_.PlaceQuestMain(size());
    } else if (pane_type == 3 && sel_.quest_main) {
        if (sel_.book_sel) sel_.book_sel->hide();
        sel_.quest_main->result_page()->FillResultTree();
    }
    // Placing a window also shows it, so this comes last to hide it again while another pane
    // covers the area. The type recorded above is kept for later.
    if (settings_.shown || mydb_.shown) {
        if (sel_.book_sel) sel_.book_sel->hide();
        if (sel_.quest_main) sel_.quest_main->hide();
    }
}

void CSearchMain::ShowMydbPane(bool shown) {
    if (shown && !mydb_.pane && env_.make_mydb_pane) mydb_.pane = env_.make_mydb_pane(this);
    // Read before the flag is overwritten, so the callback below runs on a change from hidden to
    // shown, the first showing included, and not on a repeated call.
    const bool was = mydb_.shown;
    mydb_.shown = shown && mydb_.pane;
    if (!mydb_.pane) return;
    if (mydb_.shown) {
        if (sel_.book_sel) sel_.book_sel->hide();
        if (sel_.quest_main) sel_.quest_main->hide();
        if (settings_.pane) settings_.pane->hide();
        // Every return to the management screen starts afresh.
        if (!was && env_.mydb_pane_returned) env_.mydb_pane_returned(mydb_.pane);
        // One pixel less than the pane each way, and not below 0 when the pane itself has no size.
        mydb_.pane->setGeometry(0, 0, std::max(width() - 1, 0), std::max(height() - 1, 0));
        mydb_.pane->show();
        mydb_.pane->raise();
    } else {
        mydb_.pane->hide();
        UpdatePanes(pane_type_);
    }
}

void CSearchMain::ShowSettingPane(bool shown) {
    if (shown && !settings_.pane && env_.make_setting_tab) settings_.pane = env_.make_setting_tab(this);
    // The flag is true only when there is a pane, and `resizeEvent` relies on that when it uses
    // the pointer unchecked.
    settings_.shown = shown && settings_.pane;
    if (!settings_.pane) return;
    if (settings_.shown) {
        if (sel_.book_sel) sel_.book_sel->hide();
        if (sel_.quest_main) sel_.quest_main->hide();
        settings_.pane->setGeometry(0, 0, std::max(width() - 1, 0), std::max(height() - 1, 0));
        settings_.pane->show();
        settings_.pane->raise();
    } else {
        settings_.pane->hide();
        UpdatePanes(pane_type_);
    }
}

void CSearchMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the pane in front is resized. The covered windows get the current size when
    // `UpdatePanes` places them again.
    if (mydb_.shown) {
        mydb_.pane->setGeometry(0, 0, std::max(event->size().width() - 1, 0), std::max(event->size().height() - 1, 0));
        return;
    }
    if (settings_.shown) {
        settings_.pane->setGeometry(0, 0, std::max(event->size().width() - 1, 0), std::max(event->size().height() - 1, 0));
        return;
    }
    if (pane_type_ == 1)
        sel_.PlaceBookSel(event->size());
    else
        sel_.PlaceQuestMain(event->size());
}

void CSearchMain::Start() {
    // The categories are loaded first, since the series is then selected among them.
    book_page()->LoadCategories();
    book_page()->SelectSeries(q_.CurrentBookCategory);
}

void CSearchMain::show_selected_books() {
    if (!env_.status_text) return;
    std::vector<std::u16string> names;
    // A name that is not valid UTF-8 becomes an empty one and the rest of the list still shows.
    for (const auto& [code, name] : book_page()->engine().document_books)
        names.push_back(utf8_to_ucs2(name).value_or(u""));
    env_.status_text(QString::fromStdU16String(selected_books_status_text(names)));
}

void CSearchMain::OnGoToProblems() {
    int32_t count = 0;
    // Gathers the ticked books before the count and the load, which work from the shared state.
    book_page()->engine().CollectSelectedBooks(count);
    // Cleared first, so that a message left by an earlier load is not shown for this one.
    q_.pending_message = 0;
    int32_t problems = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool loaded = CountBookProblems(q_, problems) == 1;
    // The range is ten steps for each problem, so 30 problems give 300. The load itself runs only
    // if the count succeeded.
    if (loaded && env_.progress_range) env_.progress_range(problems * 10);
    loaded = loaded && GetQuestInfo(q_) == 1;
    // The wait cursor goes before the message box opens, as it would otherwise lie over it.
    QApplication::restoreOverrideCursor();
    if (q_.pending_message) ShowMessage(q_.pending_message);
    if (!loaded) {
        UpdatePanes(1);
        return;
    }
    // The load sets the orders of every problem aside: those on the
    // worksheet take theirs back from its tree, so that the worksheet shown
    // is not built again without them.
    quest_page()->problem_page()->UpdateProblemTree(0);
    quest_page()->SetupTabs(levels_);
    UpdatePanes(2);
    show_selected_books();
}

void CSearchMain::OnIssue(tree_handle only) {
    issue_env e;
    e.process_folder = env_.process_folder;
    e.worksheet = &quest_page()->problem_page()->model();
    e.trial_build = env_.trial_build;
    if (env_.prints) e.prints = env_.prints();
    std::string msg;
    // Has to run before `IssueCheckedProblems`, which changes the worksheet tree.
    if (env_.before_issue) env_.before_issue();
    q_.issuing = only == kTreeNone ? 0 : 1;
    // Returns 0 on success and otherwise the number of the message to show, in which case the
    // trees are not refreshed and no signal is sent.
    const int shown = IssueCheckedProblems(q_, quest_page()->result_page()->model(), e, msg, only);
    q_.issuing = 0;
    if (shown) {
        ShowMessage(shown);
        return;
    }
    after_issue();
}

void CSearchMain::after_issue() {
    // The tree and the list are brought up to date before the signal, so its receivers find both
    // in their new state.
    quest_page()->problem_page()->UpdateProblemTree(1);
    quest_page()->result_page()->FillResultTree();
    emit problems_issued();
}

void CSearchMain::OnBackToBooks() {
    UpdatePanes(1);
}

void CSearchMain::BeginInsertion(const std::string& problem_id, int32_t print_index) {
    quest_page()->fav_page()->SetInsertionState(true, problem_id, print_index);
    // The worksheet beside the search shows its problems itself.
    QTabWidget* lower = quest_page()->lower_tabs();
    // The page may already be out of the tabs if an insertion is under way. `removeTab` does not
    // delete it, so its model keeps working and it can be put back later.
    const int at = lower->indexOf(quest_page()->problem_page());
    if (at >= 0) lower->removeTab(at);
    UpdatePanes(5);
}
