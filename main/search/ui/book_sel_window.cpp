/*
 * Shows the engine's book tree in a Qt tree and sends the user's ticks back to it. The engine
 * holds the real state: each change goes to `engine_` first, and RefreshBookTree then mirrors it
 * into the widgets. `q_.CurrentBookCategory` records the category whose books were asked for last,
 * which lets a refused change put the combo back. LoadCategories has to fill the combo before
 * SelectSeries can choose from it.
 */
#include "main/search/ui/book_sel_window.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "main/app/message_box.h"
#include "main/search/ui/tree_mirror.h"

CBookSel::CBookSel(quest_state& q, QWidget* parent) : QWidget(parent), q_(q), engine_(q) {
    setObjectName("CBookSel");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("書目を選択する"), this);
    go_ = new QPushButton(QStringLiteral("問題の選択へ ▶"), this);
    go_->setObjectName("go");
    go_->setEnabled(false);
    top->addWidget(title);
    top->addStretch();
    top->addWidget(go_);
    layout->addLayout(top);
    combo_ = new QComboBox(this);
    combo_->setObjectName("category");
    layout->addWidget(combo_);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName("books");
    tree_->setHeaderHidden(true);
    layout->addWidget(tree_, 1);
    connect(combo_, &QComboBox::currentIndexChanged, this, &CBookSel::OnCategoryChanged);
    connect(tree_, &QTreeWidget::itemChanged, this, &CBookSel::OnItemChanged);
    connect(go_, &QPushButton::clicked, this, &CBookSel::go_to_problems);
}

void CBookSel::LoadCategories(bool quiet) {
    // Without the block, adding the first entry would fire currentIndexChanged and load books
    // through OnCategoryChanged.
    const QSignalBlocker block(combo_);
    combo_->clear();
    int32_t category = 0;
    const int shown = engine_.LoadCategories(category);
    if (shown) {
        if (!quiet) ShowMessage(shown);
        RefreshBookTree();
        return;
    }
    for (const book_category_entry& c : engine_.categories)
        combo_->addItem(QString::fromStdString(c.name), c.code);
    // A category that is already set is kept; only 0 or less takes the engine's proposal.
    if (q_.CurrentBookCategory <= 0) q_.CurrentBookCategory = category;
}

void CBookSel::SelectSeries(int category) {
    if (combo_->count() >= 4 || combo_->findData(category) >= 0) {
        // A category of 0 or less falls back to code 3. If the code is not in the combo, the
        // present selection stays and its books are loaded.
        const int at = combo_->findData(category > 0 ? category : 3);
        // The books are loaded below, so OnCategoryChanged must not load them too or ask its
        // question about ticked books.
        const QSignalBlocker block(combo_);
        if (at >= 0) combo_->setCurrentIndex(at);
    }
    if (combo_->currentIndex() < 0) return;
    const int code = combo_->currentData().toInt();
    const int shown = engine_.LoadBooks(code);
    if (shown > 0) ShowMessage(shown);
    q_.CurrentBookCategory = code;
    engine_.RefreshBookTree();
    engine_.NormalizeChecks();
    RefreshBookTree();
}

void CBookSel::RefreshBookTree() {
    mirror_tree(tree_, engine_.tree);
    go_->setEnabled(engine_.RefreshBookTree() == 1);
}

bool CBookSel::TickFirstBook() {
    if (engine_.tree.GetRootItem() == kTreeNone) {
        if (combo_->count() == 0) LoadCategories(true);
        // The current category's books, else those of the first category
        // that has any.
        std::vector<int> codes{q_.CurrentBookCategory};
        for (int i = 0; i < combo_->count(); ++i) codes.push_back(combo_->itemData(i).toInt());
        for (int code : codes) {
            // The test itself loads the books, so the first code that passes already has its tree
            // in the engine.
            if (code <= 0 || combo_->findData(code) < 0 || engine_.LoadBooks(code) != 0 ||
                engine_.tree.GetRootItem() == kTreeNone)
                continue;
            const QSignalBlocker block(combo_);
            combo_->setCurrentIndex(combo_->findData(code));
            q_.CurrentBookCategory = code;
            break;
        }
    }
    tree_handle item = engine_.tree.GetRootItem();
    if (item == kTreeNone) return false;
    // Ticks one path down: the first root item, its first child, that item's first child, and so
    // on to the leaf.
    for (; item != kTreeNone; item = engine_.tree.GetChildItem(item)) engine_.tree.SetCheck(item, 1);
    RefreshBookTree();
    return engine_.checked_count > 0;
}

void CBookSel::OnCategoryChanged(int position) {
    if (position < 0) return;
    const int code = combo_->itemData(position).toInt();
    // Only ticked books are worth a question. With none ticked, choosing the same category again
    // simply reloads it.
    if (!engine_.CollectCheckedBooks().empty()) {
        if (code == q_.CurrentBookCategory) return;
        if (ShowMessage(384, MSG_YES_NO, {}, MSG_ICON_QUESTION) != ANSWER_YES) {
            // The previous category by its code, not by its list position.
            const QSignalBlocker block(combo_);
            combo_->setCurrentIndex(combo_->findData(q_.CurrentBookCategory));
            return;
        }
    }
    int32_t discarded = 0;
    engine_.CollectSelectedBooks(discarded);
    const int shown = engine_.LoadBooks(code);
    if (shown > 0) ShowMessage(shown);
    q_.CurrentBookCategory = code;
    RefreshBookTree();
}

void CBookSel::OnItemChanged(QTreeWidgetItem* item) {
    const tree_handle h = mirrored_handle(item);
    if (!engine_.tree.IsItem(h)) return;
    // Taken before SetCheck, so that OnCheckChanged receives the ticks as they were before the
    // click.
    const auto snapshot = engine_.CheckSnapshot();
    engine_.tree.SetCheck(h, item->checkState(0) == Qt::Checked ? 1 : 0);
    engine_.OnCheckChanged(snapshot);
    RefreshBookTree();
}
