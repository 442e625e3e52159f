#include "main/search/ui/quest_main_window.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "main/search/result_tree.h"
#include "main/search/ui/fav_page.h"
#include "main/search/ui/history_page.h"
#include "main/search/ui/mydb_page.h"
#include "main/search/ui/quest_pages.h"

CQuestMain::CQuestMain(quest_state& q, QWidget* parent) : QWidget(parent), q_(q) {
    setObjectName("CQuestMain");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("問題を選択する"), this));
    top->addStretch();
    auto* back = new QPushButton(QStringLiteral("◀ 書目の選択へ"), this);
    back->setObjectName("back");
    top->addWidget(back);
    layout->addLayout(top);
    caption_ = new QLabel(QStringLiteral("▼ 検索条件"), this);
    layout->addWidget(caption_);
    conditions_ = new QTabWidget(this);
    list_ = new CQuestList(q, conditions_);
    tree_ = new CQuestTree(q, conditions_);
    source_ = new CQuestSource(q, conditions_);
    history_ = new CQuestHistory(q, conditions_);
    mydb_ = new CQuestMyDB(q, conditions_);
    place_condition_tabs();
    layout->addWidget(conditions_, 1);
    lower_ = new QTabWidget(this);
    result_ = new CQuestResult(q, lower_);
    problem_ = new CQuestProblem(q, lower_);
    // A search clears the records' marks; the worksheet's problems are
    // marked again from its tree whatever worksheet is open now.
    result_->mark_worksheet = [this] {
        ClearMarks(q_);
        MarkWorksheetProblems(q_, problem_->model());
    };
    lower_->addTab(result_, QStringLiteral("検索結果"));
    lower_->addTab(problem_, QStringLiteral("出題する問題"));
    // The favourites come first, with the star; the results show at first.
    fav_ = new CQuestFav(q, lower_);
    lower_->insertTab(0, fav_, QStringLiteral("★ お気に入り問題"));
    lower_->setCurrentWidget(result_);
    connect(lower_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (lower_->widget(tab) == fav_) fav_->FillList();
    });
    connect(fav_, &CQuestFav::favourites_changed, result_, &CQuestResult::FillResultTree);
    layout->addWidget(lower_, 1);
    connect(back, &QPushButton::clicked, this, &CQuestMain::back_to_books);
    connect(conditions_, &QTabWidget::currentChanged, this, &CQuestMain::OnConditionTabChange);
    auto refill = [this] {
        result_->FillResultTree();
        lower_->setCurrentWidget(result_);
    };
    connect(list_, &CQuestList::results_changed, this, refill);
    // The worksheet page: its marks refreshed when it comes to the front,
    // similar problems shown as results, the result marks cleared after a
    // delete.
    connect(lower_, &QTabWidget::currentChanged, this, [this](int) {
        if (lower_->currentWidget() == problem_) problem_->RefreshItemImages();
    });
    // A similar-problem search on the list or tree page shows its matches
    // there too: their paths selected in the lists, their nodes ticked.
    connect(problem_, &CQuestProblem::similar_searched, this, [this, refill] {
        if (condition_page(q_) == 0 || condition_page(q_) == 1) {
            list_->SearchList();
            tree_->Refill();
        }
        refill();
    });
    connect(problem_, &CQuestProblem::marks_changed, this, [this] { result_->FillResultTree(); });
    // The problems still on the worksheet keep their marks.
    connect(problem_, &CQuestProblem::all_deleted, result_, &CQuestResult::FillResultTree);
    connect(source_, &CQuestSource::results_changed, this, refill);
    connect(tree_, &CQuestTree::results_changed, this, refill);
    connect(history_, &CQuestHistory::results_changed, this, refill);
    connect(mydb_, &CQuestMyDB::results_changed, this, refill);
}

bool CQuestMain::five_condition_tabs() const {
    return has_five_condition_tabs(q_);
}

void CQuestMain::place_condition_tabs() {
    // Categories 2 and 4 have no tree or source search: their tabs are the
    // list, the history and the own problems.
    const QSignalBlocker block(conditions_);
    while (conditions_->count() > 0) conditions_->removeTab(0);
    conditions_->addTab(list_, QStringLiteral("リスト検索"));
    if (five_condition_tabs()) {
        conditions_->addTab(tree_, QStringLiteral("ツリー検索"));
        conditions_->addTab(source_, QStringLiteral("出典検索"));
    } else {
        tree_->hide();
        source_->hide();
    }
    conditions_->addTab(history_, QStringLiteral("履歴検索"));
    conditions_->addTab(mydb_, QStringLiteral("My D.B.検索"));
}

void CQuestMain::SetupTabs(const std::vector<std::string>& level_names) {
    levels_ = level_names;
    place_condition_tabs();
    {
        const QSignalBlocker block(conditions_);
        conditions_->setCurrentIndex(0);
    }
    q_.current_tab = 0;
    source_->ResetSourceList();
    tree_->ResetCategoryPane(levels_);
    list_->initList(levels_);
    mydb_->Start(levels_);
}

void CQuestMain::OnConditionTabChange(int tab) {
    const int old = q_.current_tab;
    // Leaving a page discards its conditions, except where the new page
    // builds on them: the list and tree pages show each other's matches,
    // and only the list page's own search tells the history and own-problem
    // pages' matches apart.
    // (With three tabs the list page's conditions go on any other tab.)
    const bool from_list_or_tree = (old == 0 && tab >= (five_condition_tabs() ? 2 : 1)) || (old == 1 && tab >= 2);
    const bool to_list_or_tree = old == 2 ? tab <= 1 : old >= 3 && tab == 0;
    if (from_list_or_tree || to_list_or_tree)
        for (QuestSelectStyType& r : q_.records) {
            r.condition_match = 0;
            if (from_list_or_tree) r.source_match = 0;
        }
    if (old == 0 && from_list_or_tree) {
        list_->engine().lower = list_->engine().upper = -1;
        list_->engine().viewpoint.clear();
        list_->initList(levels_);
    }
    q_.current_tab = tab;
    if (tab == 0) {
        // The list page takes the tree page's range and shows the matched
        // records' paths (the hierarchical categories) or its lists anew.
        list_->engine().lower = tree_->engine().lower;
        list_->engine().upper = tree_->engine().upper;
        list_->engine().viewpoint = tree_->engine().viewpoint;
        const int32_t c = q_.CurrentBookCategory;
        if (c == 1 || c == 3 || c == 5)
            list_->SearchList(old == 1 ? tree_->engine().TickedContentCodes() : std::vector<std::string>{});
        else
            list_->initList(levels_);
    } else if (conditions_->widget(tab) == tree_) {
        tree_->ResetCategoryPane(levels_);
        q_.result_kind = 2;
        result_->FillResultTree();
    } else if (conditions_->widget(tab) == source_) {
        source_->ResetSourceList();
        q_.result_kind = 3;
        result_->FillResultTree();
    } else {
        // The history and own-problem pages list what their search finds.
        q_.result_kind = conditions_->widget(tab) == history_ ? 4 : 5;
        result_->FillResultTree();
    }
}
