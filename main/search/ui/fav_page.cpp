/*
 * Shows `q_.favourites` as rows that can be ticked, and deletes, labels, issues or inserts the
 * chosen ones. Each row carries its index into `q_.favourites`; ticks and sorting work on the
 * rows, while the data is read back through that index. Ticked rows serve the buttons, and the
 * single row in `selected_` serves the context menu and the preview. Issuing runs in two steps:
 * fetch fills `page_`, then append or insert_or_replace passes it to the worksheet through
 * `issue_env`. FillList must run after any change to the favourites, because it renews the
 * indexes.
 */
#include "main/search/ui/fav_page.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "main/app/message_box.h"
#include "main/app/ui/common/small_dialogs.h"
#include "main/search/quest_marks.h"
#include "main/search/ui/property_dialog.h"

namespace {

enum { COL_TICK = 0, COL_LABEL = 1, COL_TITLE = 2, COL_DATE = 3, COL_TIME = 4 };
// Stored on the tick column: the row's index into `q_.favourites`. Sorting leaves it valid,
// reloading the favourites does not.
constexpr int kFavouriteRole = Qt::UserRole;

// The title's icon: a filled mark once the problem was issued, an empty one
// before.
QIcon issue_icon(bool issued) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(40, 90, 170));
    painter.setBrush(issued ? QColor(40, 90, 170) : QColor(Qt::transparent));
    painter.drawEllipse(3, 3, 10, 10);
    return QIcon(p);
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

CQuestFav::CQuestFav(quest_state& q, QWidget* parent) : QWidget(parent), q_(q) {
    setObjectName("CQuestFav");
    auto* layout = new QVBoxLayout(this);
    list_ = new QTreeWidget(this);
    list_->setObjectName("favourites");
    list_->setColumnCount(5);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setHeaderLabels({QString(), QString::fromStdU16String(label_heading(sort_)),
                            QStringLiteral("お気に入り問題"), QString::fromStdU16String(date_heading(sort_)),
                            QStringLiteral("Date")});
    // Keeps the unformatted time in the row without showing it; the date column has the formatted
    // text.
    list_->setColumnHidden(COL_TIME, true);
    list_->header()->setMinimumSectionSize(10);
    list_->header()->setSectionsClickable(true);
    list_->header()->setSortIndicatorShown(false);
    layout->addWidget(list_, 1);
    auto* row = new QHBoxLayout;
    delete_ = new QPushButton(QStringLiteral("削除"), this);
    issue_ = new QPushButton(QStringLiteral("出題する"), this);
    replace_ = new QPushButton(QStringLiteral("差し替える"), this);
    insert_ = new QPushButton(QStringLiteral("挿入する"), this);
    close_ = new QPushButton(QStringLiteral("閉じる"), this);
    row->addWidget(delete_);
    row->addStretch();
    for (QPushButton* b : {replace_, insert_, close_, issue_}) row->addWidget(b);
    layout->addLayout(row);
    // These four need a ticked row, see update_buttons; the close button works without one.
    for (QPushButton* b : {delete_, issue_, insert_, replace_}) b->setEnabled(false);
    layout_buttons();

    connect(list_->header(), &QHeaderView::sectionClicked, this, &CQuestFav::OnHeaderItemClick);
    // itemChanged fires for every column, but only a tick can change which buttons are enabled.
    connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == COL_TICK) update_buttons();
    });
    // A press only selects the row; the preview waits for the click.
    connect(list_, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item) { SelectRow(list_->indexOfTopLevelItem(item)); });
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (SelectRow(list_->indexOfTopLevelItem(item))) preview_selected();
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (SelectRow(list_->indexOfTopLevelItem(item))) preview_selected();
    });
    list_->installEventFilter(this);
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) SelectRow(list_->indexOfTopLevelItem(item));
    });
    connect(list_, &QTreeWidget::customContextMenuRequested, this, &CQuestFav::context_menu);
    connect(delete_, &QPushButton::clicked, this, &CQuestFav::OnDeleteChecked);
    connect(issue_, &QPushButton::clicked, this, &CQuestFav::OnIssueChecked);
    connect(insert_, &QPushButton::clicked, this, &CQuestFav::OnInsert);
    connect(replace_, &QPushButton::clicked, this, &CQuestFav::OnReplace);
    connect(close_, &QPushButton::clicked, this, &CQuestFav::OnCloseInsertion);
}

bool CQuestFav::eventFilter(QObject* watched, QEvent* event) {
    // A move by key shows the favourite reached.
    if (watched == list_ && event->type() == QEvent::KeyRelease) {
        // Handled on release, since the list has moved its current item by then. The event is not
        // consumed, so the list still gets it.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) &&
            list_->currentItem() && SelectRow(list_->indexOfTopLevelItem(list_->currentItem())))
            preview_selected();
    }
    return QWidget::eventFilter(watched, event);
}

void CQuestFav::preview_selected() {
    // The index may be -1 after a refused row, or past the end once the favourites were reloaded.
    if (selected_ < 0 || std::size_t(selected_) >= q_.favourites.size()) return;
    emit favourite_chosen(q_.favourites[std::size_t(selected_)]);
}

void CQuestFav::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit_columns();
}

void CQuestFav::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fit_columns();
}

void CQuestFav::fit_columns() {
    // The tick, the label, the title and the date in 1 : 4 : 10 : 4 of the
    // list's width.
    const int unit = list_->viewport()->width() / 23;
    const int widths[4] = {unit, 4 * unit, 10 * unit, 4 * unit};
    for (int c = 0; c < 4; ++c) list_->setColumnWidth(c, std::max(10, widths[c]));
}

void CQuestFav::layout_buttons() {
    issue_->setVisible(!insertion_);
    for (QPushButton* b : {replace_, insert_, close_}) b->setVisible(insertion_);
}

void CQuestFav::SetInsertionState(bool on, const std::string& target_id, int32_t target_print) {
    insertion_ = on;
    // Leaving the state also drops the target, so a later insertion cannot pick up an old
    // worksheet problem.
    target_id_ = on ? target_id : std::string();
    target_print_ = on ? target_print : -1;
    layout_buttons();
}

void CQuestFav::FillList() {
    // Comes first, because the row indexes and the sort order below refer to the reloaded vector.
    LoadFavourites(q_);
    {
        const QSignalBlocker block(list_);
        list_->clear();
    }
    // The worksheet's ids are read only here. SetInsertionState therefore has to come before
    // FillList, or SelectRow goes by an outdated list when it refuses problems already on the
    // worksheet.
    worksheet_ids_.clear();
    if (insertion_ && issue_env) {
        const favourite_issue_env env = issue_env();
        if (env.worksheet && q_.env.problems) worksheet_ids_ = CollectWorksheetIds(*env.worksheet, *q_.env.problems);
    }
    // The list is empty at this point, so this disables the buttons, also for the early return
    // below. The new rows start unticked, so the result stays right.
    update_buttons();
    if (q_.favourites.empty()) return;
    // Filling the cells would otherwise fire itemChanged, and each tick cell would make
    // update_buttons scan the list.
    const QSignalBlocker block(list_);
    for (std::size_t i = 0; i < q_.favourites.size(); ++i) {
        const FavoriteData& f = q_.favourites[i];
        auto* item = new QTreeWidgetItem(list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(COL_TICK, Qt::Unchecked);
        item->setText(COL_LABEL, q(f.label));
        item->setText(COL_TITLE, q(f.title));
        item->setIcon(COL_TITLE, issue_icon(CountIssues(q_, f.problem_id, f.book_id) > 0));
        item->setText(COL_DATE, QString::fromStdU16String(favourite_date_text(f.time)));
        item->setText(COL_TIME, q(f.time));
        item->setData(COL_TICK, kFavouriteRole, int(i));
    }
    SortList();
}

// Takes every row out and puts the same items back in the order SortFavourites returns, so ticks
// survive a sort. With the order 2, 0, 1 the row carrying index 2 comes first.
void CQuestFav::SortList() {
    const QSignalBlocker block(list_);
    std::vector<QTreeWidgetItem*> by_index(q_.favourites.size(), nullptr);
    std::vector<QTreeWidgetItem*> others;
    while (list_->topLevelItemCount()) {
        QTreeWidgetItem* item = list_->takeTopLevelItem(0);
        const int i = item->data(COL_TICK, kFavouriteRole).toInt();
        // A row with an index out of range or already taken goes to `others` and is put back at
        // the end. Taken items belong to the caller, so a row left out would leak.
        if (i >= 0 && std::size_t(i) < by_index.size() && !by_index[std::size_t(i)])
            by_index[std::size_t(i)] = item;
        else
            others.push_back(item);
    }
    for (std::size_t i : SortFavourites(q_.favourites, sort_))
        if (by_index[i]) list_->addTopLevelItem(by_index[i]);
    for (QTreeWidgetItem* item : others) list_->addTopLevelItem(item);
    list_->viewport()->update();
}

int CQuestFav::HasCheckedItems() const {
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->checkState(COL_TICK) == Qt::Checked) return 1;
    return 0;
}

void CQuestFav::update_buttons() {
    const bool on = HasCheckedItems() == 1;
    for (QPushButton* b : {delete_, issue_, insert_, replace_}) b->setEnabled(on);
}

void CQuestFav::OnHeaderItemClick(int column) {
    // The `::` is needed to reach the free function; without it the method would call itself. A
    // true result means the sort state changed and the headings must follow; the rows are sorted
    // in either case.
    if (::OnHeaderItemClick(sort_, column)) {
        list_->headerItem()->setText(COL_LABEL, QString::fromStdU16String(label_heading(sort_)));
        list_->headerItem()->setText(COL_DATE, QString::fromStdU16String(date_heading(sort_)));
    }
    SortList();
}

int CQuestFav::IsInWorksheet(const std::string& problem_id) const {
    for (const std::string& id : worksheet_ids_)
        if (id == problem_id) return 1;
    return 0;
}

// The pointer leads into `q_.favourites`, so it must not be kept across FillList. Null comes back
// for a null item or an index out of range.
const FavoriteData* CQuestFav::favourite_of(QTreeWidgetItem* item) const {
    if (!item) return nullptr;
    const int i = item->data(COL_TICK, kFavouriteRole).toInt();
    return i >= 0 && std::size_t(i) < q_.favourites.size() ? &q_.favourites[std::size_t(i)] : nullptr;
}

bool CQuestFav::SelectRow(int row) {
    // Reset first, so that a failed or refused selection leaves -1 and the actions on the selected
    // favourite do nothing. A row of -1 finds no item and ends as false.
    selected_ = -1;
    QTreeWidgetItem* item = list_->topLevelItem(row);
    const FavoriteData* f = favourite_of(item);
    if (!f) return false;
    if (insertion_ && IsInWorksheet(f->problem_id)) {
        // A problem already on the worksheet cannot be picked.
        const QSignalBlocker block(list_);
        list_->clearSelection();
        list_->setCurrentItem(nullptr);
        return false;
    }
    {
        const QSignalBlocker block(list_);
        list_->setCurrentItem(item);
        item->setSelected(true);
    }
    selected_ = item->data(COL_TICK, kFavouriteRole).toInt();
    return true;
}

void CQuestFav::context_menu(const QPoint& at) {
    QTreeWidgetItem* item = list_->itemAt(at);
    // SelectRow runs before the test of `insertion_`, so a right click selects the row even in the
    // insertion state, where no menu opens.
    if (!item || !SelectRow(list_->indexOfTopLevelItem(item)) || insertion_) return;
    QMenu menu(this);
    QAction* issue = menu.addAction(QStringLiteral("この問題を出題する"));
    menu.addSeparator();
    QAction* remove = menu.addAction(QStringLiteral("削除する"));
    QAction* label = menu.addAction(QStringLiteral("ラベルを追加する"));
    menu.addSeparator();
    QAction* property = menu.addAction(QStringLiteral("問題プロパティ"));
    // The menu runs its own event loop, in which this page may be destroyed. The pointer turns
    // null then, and no member may be touched afterwards.
    const QPointer<CQuestFav> alive(this);
    QAction* chosen = menu.exec(list_->viewport()->mapToGlobal(at));
    if (!alive) return;
    // A menu closed without a choice gives null, which equals none of the actions.
    if (chosen == issue) OnIssueSelected();
    if (chosen == remove) OnDeleteSelected();
    if (chosen == label) OnAddLabel();
    if (chosen == property) OnProblemProperty();
}

void CQuestFav::OnDeleteChecked() {
    if (ShowMessage(202, MSG_YES_NO, {}, MSG_ICON_QUESTION) != ANSWER_YES) return;
    // ticked returns copies, which matters because delete_favourites reloads `q_.favourites` while
    // it still holds the list.
    delete_favourites(ticked());
}

void CQuestFav::OnDeleteSelected() {
    if (ShowMessage(202, MSG_YES_NO, {}, MSG_ICON_QUESTION) != ANSWER_YES || selected_ < 0) return;
    if (std::size_t(selected_) >= q_.favourites.size()) return;
    delete_favourites({q_.favourites[std::size_t(selected_)]});
}

void CQuestFav::delete_favourites(const std::vector<FavoriteData>& doomed) {
    for (const FavoriteData& f : doomed)
        if (!DeleteFavourite(q_, f.problem_id, f.book_id)) {
            ShowMessage(204, MSG_OK, {}, MSG_ICON_ERROR);
            return;
        }
    FillList();
    // Sent after the refill, so that listeners find the new favourites in `q_`.
    emit favourites_changed();
    ShowMessage(203, MSG_OK, {}, MSG_ICON_INFORMATION);
    update_buttons();
}

void CQuestFav::OnAddLabel() {
    if (selected_ < 0 || std::size_t(selected_) >= q_.favourites.size()) return;
    // A copy, since the dialog runs an event loop and FillList replaces the vector; a reference
    // could be left dangling.
    const FavoriteData f = q_.favourites[std::size_t(selected_)];
    CLabelingDialog dlg(this);
    // The order is fixed: id, book, title, label, time. The label is read back from index 3 after
    // the dialog is accepted.
    dlg.favourite = {q(f.problem_id), q(f.book_id), q(f.title), q(f.label), q(f.time)};
    dlg.load();
    if (dlg.exec() != QDialog::Accepted) return;
    if (UpdateFavouriteLabel(q_, f.problem_id, f.book_id, dlg.favourite[3].toStdString())) {
        FillList();
        emit favourites_changed();
        ShowMessage(205, MSG_OK, {}, MSG_ICON_INFORMATION);
    } else {
        ShowMessage(206, MSG_OK, {}, MSG_ICON_ERROR);
    }
}

void CQuestFav::OnProblemProperty() {
    if (selected_ < 0 || std::size_t(selected_) >= q_.favourites.size() || !q_.env.problems) return;
    const FavoriteData f = q_.favourites[std::size_t(selected_)];
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Looked up among the loaded problems first; only a miss leads to a fetch and a second lookup.
    // The fetched records themselves are dropped, as only the index is wanted.
    int32_t index = find_mondai(*q_.env.problems, f.problem_id);
    if (index < 0) {
        // Not loaded: fetched as for issuing.
        favourite_records fetched;
        FetchFavouriteRecords(q_, {f}, fetched);
        index = find_mondai(*q_.env.problems, f.problem_id);
    }
    // Restored before the dialog opens, or the wait cursor would stay over it.
    QApplication::restoreOverrideCursor();
    // The dialog takes the index times 1000, so problem 12 is passed as 12000. A problem that is
    // still not found opens nothing.
    if (index >= 0) OpenQuestPropertyDialog(q_, index * 1000, this);
    list_->viewport()->update();
}

// Copies the ticked favourites from top to bottom, so the current sort decides the order in which
// they are handed on.
std::vector<FavoriteData> CQuestFav::ticked() const {
    std::vector<FavoriteData> out;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->checkState(COL_TICK) != Qt::Checked) continue;
        if (const FavoriteData* f = favourite_of(item)) out.push_back(*f);
    }
    return out;
}

// Leaves its result in `page_`, where append and insert_or_replace read it. The records of the
// previous fetch are cleared first so that they are not issued again.
void CQuestFav::fetch(const std::vector<FavoriteData>& favourites) {
    page_.records.clear();
    FetchFavouriteRecords(q_, favourites, page_);
}

void CQuestFav::append() {
    if (!issue_env) return;
    favourite_issue_env env = issue_env();
    // 0 announces the new problems and 10 shows its message; other results end without a word.
    const int r = AppendFavouritesToWorksheet(q_, env, page_);
    if (r == 10) {
        ShowMessage(10);
        return;
    }
    if (r == 0) emit problems_issued();
}

void CQuestFav::OnIssueChecked() {
    const std::vector<FavoriteData> chosen = ticked();
    // Nothing ticked leaves `page_` as it was. Insert and replace count on their buttons being
    // enabled only while a row is ticked.
    if (chosen.empty()) return;
    fetch(chosen);
    // In the insertion state the records are only fetched; insert_or_replace places them itself.
    if (!insertion_) append();
}

void CQuestFav::OnIssueSelected() {
    if (selected_ < 0 || std::size_t(selected_) >= q_.favourites.size()) return;
    fetch({q_.favourites[std::size_t(selected_)]});
    append();
}

void CQuestFav::insert_or_replace(bool replace) {
    // Used here for its fetch into `page_`. This relies on `insertion_` being true, because
    // outside that state it would append the problems as well.
    OnIssueChecked();
    if (!issue_env) return;
    favourite_issue_env env = issue_env();
    // issue_env knows nothing of this page's target, so the worksheet problem and its print are
    // filled in here.
    env.target_id = target_id_;
    env.target_print = target_print_;
    const int r = InsertFavourites(q_, env, page_, replace);
    if (r == 10) {
        ShowMessage(10);
        return;
    }
    // The selected worksheet problem is gone: nothing changes, the state stays.
    if (r < 0) return;
    // The state ends before the signals go out, so their receivers already see the page in its
    // normal mode. After message 10 it stays on, and the teacher can try again.
    SetInsertionState(false);
    emit problems_issued();
    emit insertion_ended();
}

void CQuestFav::OnInsert() {
    insert_or_replace(false);
}

void CQuestFav::OnReplace() {
    insert_or_replace(true);
}

// Ends the state without touching the worksheet, so only insertion_ended is sent and not
// problems_issued.
void CQuestFav::OnCloseInsertion() {
    SetInsertionState(false);
    emit insertion_ended();
}
