#include "main/search/ui/quest_pages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "main/app/message_box.h"
#include "main/app/ui/common/owner_drawn.h"
#include "main/search/quest_marks.h"
#include "main/search/result_tree.h"
#include "main/search/ui/property_dialog.h"
#include "main/search/ui/tree_mirror.h"

namespace {

const char* const kHeadings[4] = {"章", "節", "項", "内容"};

}  // namespace

// --- CQuestList

CQuestList::CQuestList(quest_state& q, QWidget* parent) : QWidget(parent), q_(q), engine_(q) {
    setObjectName("CQuestList");
    auto* grid = new QGridLayout(this);
    for (int n = 0; n < 4; ++n) {
        grid->addWidget(new QLabel(QString::fromUtf8(kHeadings[n]), this), 0, n);
        // A plain click toggles one item (CMListCtrl); the change runs on
        // every new selection.
        lists_[std::size_t(n)] = new CMListCtrl(this);
        lists_[std::size_t(n)]->setObjectName(QStringLiteral("list%1").arg(n));
        grid->addWidget(lists_[std::size_t(n)], 1, n);
        connect(lists_[std::size_t(n)], &QListWidget::itemSelectionChanged, this, [this, n] { OnListClicked(n); });
    }
    auto* row = new QHBoxLayout;
    lower_ = new QComboBox(this);
    upper_ = new QComboBox(this);
    viewpoint_ = new QComboBox(this);
    row->addWidget(new QLabel(QStringLiteral("レベル"), this));
    row->addWidget(lower_);
    row->addWidget(new QLabel(QStringLiteral("～"), this));
    row->addWidget(upper_);
    row->addWidget(new QLabel(QStringLiteral("観点"), this));
    row->addWidget(viewpoint_);
    row->addStretch();
    grid->addLayout(row, 2, 0, 1, 4);
    connect(lower_, &QComboBox::activated, this, [this] { OnLevelChanged(true); });
    connect(upper_, &QComboBox::activated, this, [this] { OnLevelChanged(false); });
    connect(viewpoint_, &QComboBox::activated, this, [this] {
        if (const int shown = engine_.OnViewpointChanged(viewpoint_->currentData().toString().toStdString()))
            ShowMessage(shown);
        ShowLists();
        emit results_changed();
    });
}

void CQuestList::initList(const std::vector<std::string>& level_names) {
    for (QComboBox* c : {lower_, upper_}) {
        const QSignalBlocker block(c);
        c->clear();
        for (std::size_t i = 0; i < level_names.size(); ++i) c->addItem(QString::fromStdString(level_names[i]), int(i));
    }
    engine_.initList();
    {
        const QSignalBlocker block(viewpoint_);
        viewpoint_->clear();
        // Each viewpoint carries its code as the text it is.
        viewpoint_->addItem(QStringLiteral("指定なし"), QString());
        for (const auto& [code, name] : engine_.viewpoints)
            viewpoint_->addItem(QString::fromStdString(name), QString::fromStdString(code));
        viewpoint_->setEnabled(!engine_.viewpoints.empty());
    }
    ShowLists();
    emit results_changed();
}

void CQuestList::SearchList(const std::vector<std::string>& ticked_contents) {
    engine_.SearchList(ticked_contents);
    ShowCombos();
    ShowLists();
    emit results_changed();
}

void CQuestList::ShowCombos() {
    const QSignalBlocker b1(lower_), b2(upper_), b3(viewpoint_);
    lower_->setCurrentIndex(std::max(0, lower_->findData(int(engine_.lower))));
    upper_->setCurrentIndex(std::max(0, upper_->findData(int(engine_.upper))));
    viewpoint_->setCurrentIndex(std::max(0, viewpoint_->findData(QString::fromStdString(engine_.viewpoint))));
}

void CQuestList::ShowLists() {
    for (int n = 0; n < 4; ++n) {
        QListWidget* w = lists_[std::size_t(n)];
        const QSignalBlocker block(w);
        w->clear();
        for (const CurriculumEntry& e : engine_.lists[std::size_t(n)]) {
            auto* item = new QListWidgetItem(QString::fromStdString(e.name), w);
            item->setSelected(e.list_selected);
        }
    }
}

void CQuestList::OnListClicked(int n) {
    for (int k = 0; k < 4; ++k) {
        QListWidget* w = lists_[std::size_t(k)];
        auto& entries = engine_.lists[std::size_t(k)];
        for (int i = 0; i < w->count() && i < int(entries.size()); ++i) entries[std::size_t(i)].list_selected = w->item(i)->isSelected();
    }
    int shown = 0;
    switch (n) {
    case LIST_CHAPTER: shown = engine_.ChapterChange(); break;
    case LIST_SECTION: shown = engine_.SectionChange(); break;
    case LIST_ITEM: shown = engine_.ItemChange(); break;
    default: shown = engine_.SubItemChange(); break;
    }
    if (shown) {
        ShowMessage(shown);
        return;
    }
    ShowLists();
    emit results_changed();
}

void CQuestList::OnLevelChanged(bool lower_side) {
    QComboBox* c = lower_side ? lower_ : upper_;
    const int value = c->currentData().toInt();
    const int shown = lower_side ? engine_.OnLowerLevelChanged(value) : engine_.OnUpperLevelChanged(value);
    if (shown) {
        ShowMessage(shown);
        return;
    }
    ShowLists();
    emit results_changed();
}

// --- CQuestTree

CQuestTree::CQuestTree(quest_state& q, QWidget* parent) : QWidget(parent), q_(q), engine_(q) {
    setObjectName("CQuestTree");
    auto* layout = new QVBoxLayout(this);
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    layout->addWidget(tree_, 1);
    auto* row = new QHBoxLayout;
    lower_ = new QComboBox(this);
    upper_ = new QComboBox(this);
    row->addWidget(new QLabel(QStringLiteral("レベル"), this));
    row->addWidget(lower_);
    row->addWidget(new QLabel(QStringLiteral("～"), this));
    row->addWidget(upper_);
    row->addStretch();
    layout->addLayout(row);
    connect(tree_, &QTreeWidget::itemChanged, this, &CQuestTree::OnItemChanged);
    // The nodes the teacher opens or closes stay so in the model: a tick
    // shows the tree again as she left it.
    const auto follow = [this](QTreeWidgetItem* item, bool open) {
        const tree_handle h = mirrored_handle(item);
        if (engine_.tree.IsItem(h)) engine_.tree.Expand(h, open);
    };
    connect(tree_, &QTreeWidget::itemExpanded, this, [follow](QTreeWidgetItem* item) { follow(item, true); });
    connect(tree_, &QTreeWidget::itemCollapsed, this, [follow](QTreeWidgetItem* item) { follow(item, false); });
    connect(lower_, &QComboBox::activated, this, [this] { OnLevelChange(true); });
    connect(upper_, &QComboBox::activated, this, [this] { OnLevelChange(false); });
}

void CQuestTree::ResetCategoryPane(const std::vector<std::string>& level_names) {
    engine_.lower = engine_.upper = -1;
    for (QComboBox* c : {lower_, upper_}) {
        const QSignalBlocker block(c);
        c->clear();
        for (const std::string& n : level_names) c->addItem(QString::fromStdString(n));
    }
    engine_.BuildCategoryTree();
    mirror_tree(tree_, engine_.tree);
}

void CQuestTree::Refill() {
    engine_.BuildCategoryTree();
    mirror_tree(tree_, engine_.tree);
}

void CQuestTree::OnItemChanged(QTreeWidgetItem* item) {
    const tree_handle h = mirrored_handle(item);
    if (!engine_.tree.IsItem(h)) return;
    engine_.tree.SetCheck(h, item->checkState(0) == Qt::Checked ? 1 : 0);
    if (engine_.ApplyCategoryCondition()) emit results_changed();
    // The ticks of the ancestors shown in place: the items, what is open
    // and the scrolling stay.
    refresh_mirror(tree_, engine_.tree);
}

void CQuestTree::OnLevelChange(bool lower_side) {
    const int32_t v = category_tree::LevelOfText((lower_side ? lower_ : upper_)->currentText().toStdString());
    if (lower_side) {
        if (v > 0 && engine_.upper > 0 && v > engine_.upper) ShowMessage(40);
        engine_.lower = v;
    } else {
        if (v > 0 && engine_.lower > 0 && v < engine_.lower) ShowMessage(41);
        engine_.upper = v;
    }
    if (engine_.ApplyCategoryCondition()) emit results_changed();
}

// --- CQuestSource

CQuestSource::CQuestSource(quest_state& q, QWidget* parent) : QWidget(parent), q_(q), engine_(q) {
    setObjectName("CQuestSource");
    auto* grid = new QGridLayout(this);
    source_ = new QComboBox(this);
    page_ = new QLineEdit(this);
    type_ = new QComboBox(this);
    number_ = new QLineEdit(this);
    page_->setMaxLength(100);
    number_->setMaxLength(100);
    grid->addWidget(new QLabel(QStringLiteral("出典"), this), 0, 0);
    grid->addWidget(source_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("ページ"), this), 1, 0);
    grid->addWidget(page_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("※複数ページ ： 10,11,12　または　10-12　"), this), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("種類"), this), 2, 0);
    grid->addWidget(type_, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("問題番号"), this), 3, 0);
    grid->addWidget(number_, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("※複数問題 ： 20,21,22　または　20-22　"), this), 3, 2);
    connect(source_, &QComboBox::activated, this, &CQuestSource::OnSourceChange);
    connect(type_, &QComboBox::activated, this, [this](int at) {
        engine_.type = at;
        OnConditionChange();
    });
    connect(page_, &QLineEdit::editingFinished, this, &CQuestSource::OnConditionChange);
    connect(number_, &QLineEdit::editingFinished, this, &CQuestSource::OnConditionChange);
}

void CQuestSource::show_inputs() {
    const QSignalBlocker b1(source_), b2(type_), b3(page_), b4(number_);
    source_->clear();
    source_->addItem(QStringLiteral("選択なし"));
    for (const auto& s : engine_.sources) source_->addItem(QString::fromStdString(s.first));
    source_->setCurrentIndex(engine_.source);
    type_->clear();
    type_->addItem(QStringLiteral("選択なし"));
    for (const auto& t : engine_.types) type_->addItem(QString::fromStdString(t.first));
    type_->setCurrentIndex(engine_.type);
    const bool on = engine_.source > 0;
    for (QWidget* w : {static_cast<QWidget*>(page_), static_cast<QWidget*>(type_), static_cast<QWidget*>(number_)})
        w->setEnabled(on);
    page_->setText(QString::fromStdU16String(engine_.page_text));
    number_->setText(QString::fromStdU16String(engine_.number_text));
}

void CQuestSource::ResetSourceList() {
    engine_.ResetSourceList();
    show_inputs();
}

void CQuestSource::OnSourceChange(int position) {
    engine_.page_text = page_->text().toStdU16String();
    engine_.number_text = number_->text().toStdU16String();
    const int shown = engine_.OnSourceChange(position);
    show_inputs();
    if (shown) ShowMessage(shown);
    emit results_changed();
}

void CQuestSource::OnConditionChange() {
    engine_.page_text = page_->text().toStdU16String();
    engine_.number_text = number_->text().toStdU16String();
    const int shown = engine_.ApplySourceCondition();
    engine_.ShowSourceResults();
    show_inputs();
    if (shown) ShowMessage(shown);
    emit results_changed();
}

// --- CQuestResult

CQuestResult::CQuestResult(quest_state& q, QWidget* parent) : QWidget(parent), q_(q) {
    setObjectName("CQuestResult");
    auto* layout = new QVBoxLayout(this);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName("results");
    tree_->setProperty(kMarkImagesProperty, true);
    tree_->setHeaderHidden(true);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(tree_, 1);
    auto* row = new QHBoxLayout;
    clear_ = new QPushButton(QStringLiteral("クリア"), this);
    issue_ = new QPushButton(QStringLiteral("出題する"), this);
    issue_->setObjectName("issue");
    issue_->setEnabled(false);
    row->addWidget(clear_);
    row->addStretch();
    row->addWidget(issue_);
    layout->addLayout(row);
    connect(issue_, &QPushButton::clicked, this, &CQuestResult::issue_requested);
    connect(clear_, &QPushButton::clicked, this, &CQuestResult::clear_requested);
    connect(tree_, &QTreeWidget::itemChanged, this, &CQuestResult::OnItemChanged);
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { choose(item); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { choose(item); });
    tree_->installEventFilter(this);
    connect(tree_, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QTreeWidgetItem* item = tree_->itemAt(at);
        if (!item) return;
        QMenu menu(this);
        QAction* one = menu.addAction(QStringLiteral("この問題を出題する"));
        QAction* add = menu.addAction(QStringLiteral("お気に入りに追加する"));
        menu.addSeparator();
        QAction* property = menu.addAction(QStringLiteral("問題プロパティ"));
        const QPointer<QTreeWidget> alive(tree_);
        QAction* chosen = menu.exec(tree_->viewport()->mapToGlobal(at));
        if (!alive) return;
        if (chosen == add) AddToFavourites(item);
        if (chosen == property) OnProperties(item);
        if (chosen != one) return;
        tree_handle h = mirrored_handle(item);
        if (!model_.IsItem(h) || model_.GetItemData(h) < 0) return;
        model_.SetCheck(h, 1);
        PropagateTreeCheck(model_, h);
        if (model_.GetItemData(h) % 1000 != 0) h = model_.GetParentItem(h);
        emit issue_one_requested(h);
    });
}

bool CQuestResult::on_worksheet(QTreeWidgetItem* item) const {
    const int32_t data = model_.GetItemData(mirrored_handle(item));
    return data >= 0 && std::size_t(data / 1000) < q_.records.size() && q_.records[std::size_t(data / 1000)].mark;
}

void CQuestResult::choose(QTreeWidgetItem* item) {
    if (!item || on_worksheet(item)) return;
    emit problem_chosen(mirrored_handle(item));
}

bool CQuestResult::eventFilter(QObject* watched, QEvent* event) {
    // The keys that move the caret item (and Space, which ticks it) show
    // the problem reached, after the tree has moved.
    if (watched == tree_ && event->type() == QEvent::KeyRelease) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Space: choose(tree_->currentItem()); break;
            default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CQuestResult::FillResultTree() {
    if (mark_worksheet) mark_worksheet();
    ::FillResultTree(q_, model_);
    mirror_tree(tree_, model_);
    issue_->setEnabled(UpdateIssueButtons(model_) > 0);
}

void CQuestResult::OnItemChanged(QTreeWidgetItem* item) {
    const tree_handle h = mirrored_handle(item);
    if (!model_.IsItem(h)) return;
    // A problem already on the worksheet cannot be ticked.
    const int32_t data = model_.GetItemData(h);
    if (data >= 0 && q_.records[std::size_t(data / 1000)].mark) {
        mirror_tree(tree_, model_);
        return;
    }
    model_.SetCheck(h, item->checkState(0) == Qt::Checked ? 1 : 0);
    PropagateTreeCheck(model_, h);
    const int32_t ticked = UpdateIssueButtons(model_);
    mirror_tree(tree_, model_);
    issue_->setEnabled(ticked > 0);
}

void CQuestResult::OnProperties(QTreeWidgetItem* item) {
    // A small problem stands for its problem; the root for none.
    const int32_t code = model_.GetItemData(mirrored_handle(item));
    if (code < 0) return;
    OpenQuestPropertyDialog(q_, code - code % 1000, this);
}

void CQuestResult::AddToFavourites(QTreeWidgetItem* item) {
    const int32_t data = model_.GetItemData(mirrored_handle(item));
    if (data < 0) return;
    const QuestSelectStyType& r = q_.records[std::size_t(data / 1000)];
    const std::string book = r.problem_id.starts_with("8") ? std::string(kOwnBookId) : r.book_id;
    if (AddFavourite(q_, r.title, r.problem_id, book)) {
        RefreshMarksIfDbChanged(q_, true);
        FillResultTree();
    }
}
