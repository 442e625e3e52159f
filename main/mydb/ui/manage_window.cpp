/*
 * Shows the registered problems as a list with tick boxes and runs search, sorting, deletion,
 * duplication, import, export and editing on them. s_.rows holds the data, s_.listed maps each
 * visible position to an index in rows, and s_.ticked runs parallel to listed; the tree is rebuilt
 * from these three. Ticks select the problems for deletion and export, while a clicked row is the
 * current one, copied into the session's record and previewed. Commands that change the data
 * refill and sort the list again, and two flags, filling_ and busy_, hold back handlers during
 * redraws and long work.
 */
#include "main/mydb/ui/manage_window.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

#include "main/app/message_box.h"
#include "main/mydb/delete_duplicate.h"
#include "main/mydb/package_import.h"

namespace {

QString manage_window_q(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), int(utf8.size()));
}

// These numbers are stored as the data of the menu actions, so an action can be found by its id
// whatever its text.
constexpr int kMenuSelectAll = 33347, kMenuUnselectAll = 33348, kMenuDuplicate = 33349, kMenuDelete = 33350,
              kMenuEdit = 33351, kMenuProperties = 33352;

}  // namespace

CMydbQuestManage::CMydbQuestManage(const mydb_manage_env& env, QWidget* parent) : QWidget(parent), env_(env) {
    setObjectName("CMydbQuestManage");
    setAutoFillBackground(false);
    caption_ = new QLabel("▼ My D.B. の問題一覧", this);
    caption_->setObjectName("1739");
    caption_->setStyleSheet("color: rgb(251,255,255);");
    search_ = new QLineEdit(this);
    search_->setObjectName("1738");
    search_->setMaxLength(128);
    find_ = new QPushButton("検索", this);
    find_->setObjectName("1737");
    list_ = new QTreeWidget(this);
    list_->setObjectName("1735");
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAllColumnsShowFocus(true);
    list_->setHeaderLabels({"", "タイトル", "作成者", "登録日"});
    list_->header()->setSectionsClickable(true);
    list_->header()->setSortIndicatorShown(false);
    list_->header()->setStretchLastSection(false);
    // A scroll area receives its mouse events on the viewport, so a filter on the list itself
    // would miss the presses that eventFilter looks for.
    list_->viewport()->installEventFilter(this);
    delete_ = new QPushButton("削除", this);
    delete_->setObjectName("1741");
    import_ = new QPushButton("インポート", this);
    import_->setObjectName("1742");
    export_ = new QPushButton("エクスポート", this);
    export_->setObjectName("1743");
    select_all_ = new QPushButton("全て選択", this);
    select_all_->setObjectName("1736");
    connect(find_, &QPushButton::clicked, this, &CMydbQuestManage::OnSearch);
    connect(search_, &QLineEdit::returnPressed, this, &CMydbQuestManage::OnSearch);
    connect(delete_, &QPushButton::clicked, this, &CMydbQuestManage::OnDelete);
    connect(import_, &QPushButton::clicked, this, &CMydbQuestManage::OnImport);
    connect(export_, &QPushButton::clicked, this, &CMydbQuestManage::OnExport);
    connect(select_all_, &QPushButton::clicked, this, &CMydbQuestManage::OnSelectAll);
    connect(list_->header(), &QHeaderView::sectionClicked, this, &CMydbQuestManage::OnHeaderClick);
    connect(list_, &QTreeWidget::itemChanged, this, &CMydbQuestManage::on_item_changed);
    // `OnInitDialog`: the first opening shows the newest registration first.
    if (MydbListSortCode() == 0) {
        // MydbListSortCode returns a reference to a value kept outside this window, so a sort
        // order chosen earlier is still in force when the window is built again. Only 0 is
        // replaced here.
        MydbListSortCode() = 31;
        s_.date_order = 0;
    }
    layout_controls();
    ResetMydbManage();
}

// Goes back to the unfiltered list. Sorting has to follow the refill, since it works on the rows
// the refill listed.
void CMydbQuestManage::ResetMydbManage() {
    search_->clear();
    s_.search_text.clear();
    RefillMydbList(u"");
    SortMydbList(MydbListSortCode());
    delete_->setEnabled(false);
    export_->setEnabled(false);
}

void CMydbQuestManage::RefillMydbList(const std::u16string& search_text) {
    // Any result other than 0 leaves the tree and the buttons as they were.
    if (::RefillMydbList(s_, search_text) != 0) return;
    show_rows();
    refresh_buttons();
}

void CMydbQuestManage::SortMydbList(int32_t code) {
    ::SortMydbList(s_, code);
    show_rows();
    QHeaderView* h = list_->header();
    if (s_.sorted_column >= 1) {
        h->setSortIndicatorShown(true);
        // An odd code means descending: 31 % 2 is 1, so the first opening shows the descending
        // arrow. With sorted_column below 1 the indicator is not touched, as column 0 holds the
        // tick boxes.
        h->setSortIndicator(s_.sorted_column, code % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
}

void CMydbQuestManage::show_rows() {
    // Setting the check state and texts of an item in the tree raises itemChanged. Without the
    // flag on_item_changed would take this filling for ticks made by the user and write them back
    // into s_.
    filling_ = true;
    list_->clear();
    for (std::size_t i = 0; i < s_.listed.size(); ++i) {
        // With listed = {4, 0, 7}, the tree's row 2 shows rows[7], while its tick is ticked[2].
        // Going from a tree row to its data always takes this extra step through listed.
        const MydbQuestListRow& r = s_.rows[std::size_t(s_.listed[i])];
        auto* item = new QTreeWidgetItem(list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, s_.ticked[i] ? Qt::Checked : Qt::Unchecked);
        item->setText(1, manage_window_q(r.QuestTitle));
        item->setText(2, manage_window_q(r.RegistrationName));
        item->setText(3, QString::fromStdU16String(format_list_date(r.RegistrationDate)));
        item->setData(0, Qt::UserRole, s_.listed[i]);
    }
    filling_ = false;
}

// Deletion and export need at least one tick, and busy_ keeps both off even if a tick changes
// during long work.
void CMydbQuestManage::refresh_buttons() {
    const bool any = AnyTicked(s_);
    delete_->setEnabled(any && !busy_);
    export_->setEnabled(any && !busy_);
}

void CMydbQuestManage::on_item_changed(QTreeWidgetItem* item, int column) {
    // Only column 0 carries a check box; changed texts in other columns, as OnProperties sets
    // them, must not count as ticks.
    if (filling_ || column != 0) return;
    const int row = list_->indexOfTopLevelItem(item);
    if (row < 0 || std::size_t(row) >= s_.ticked.size()) return;
    s_.ticked[std::size_t(row)] = item->checkState(0) == Qt::Checked;
    refresh_buttons();
}

void CMydbQuestManage::set_ticks(bool ticked) {
    // assign also sets the length, which keeps ticked parallel to listed. The boxes are then
    // changed under filling_, so the buttons are refreshed once at the end and not for every row.
    s_.ticked.assign(s_.listed.size(), ticked);
    filling_ = true;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        list_->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
    refresh_buttons();
}

void CMydbQuestManage::OnSelectAll() {
    // With two of three rows ticked the first press ticks all three and the next one clears them.
    // The test for empty is needed because all_of is true for an empty range.
    const bool all = !s_.ticked.empty() && std::all_of(s_.ticked.begin(), s_.ticked.end(), [](bool t) { return t; });
    set_ticks(!all);
}

void CMydbQuestManage::TickAll(bool ticked) {
    set_ticks(ticked);
}

// Brings the window up to date after the set of problems or the search text has changed. The
// stored search text and sort code are applied again, so the user keeps the same view, and the
// session's current problem is dropped because its row may no longer be listed.
void CMydbQuestManage::after_change() {
    RefillMydbList(s_.search_text);
    SortMydbList(MydbListSortCode());
    if (env_.session) env_.session->clear_current();
    delete_->setEnabled(false);
    export_->setEnabled(false);
}

void CMydbQuestManage::OnSearch() {
    // The message is shown while the ticks still exist; the search goes ahead afterwards in any
    // case.
    if (AnyTicked(s_)) ShowMessage(410);
    s_.search_text = search_->text().toStdU16String();
    after_change();
}

void CMydbQuestManage::OnHeaderClick(int column) {
    const int32_t code = HeaderClickCode(s_, column);
    // The code is stored so that every later refill sorts in the same order.
    MydbListSortCode() = code;
    SortMydbList(code);
}

// Makes the row the current problem. A position outside the list, such as -1 for a click on empty
// space, clears the current problem and previews nothing.
void CMydbQuestManage::OnListClick(int row) {
    if (row < 0 || std::size_t(row) >= s_.listed.size()) {
        if (env_.session) env_.session->clear_current();
        return;
    }
    MydbQuestListRow& r = s_.rows[std::size_t(s_.listed[std::size_t(row)])];
    // Without a problem array the index is -1, and the preview callback still receives it.
    const int32_t index = env_.problems ? PreviewMydbQuest(*env_.problems, r, env_.data_root) : -1;
    if (env_.session) ListRowToRecord(r, env_.session->current_record());
    if (env_.preview) env_.preview(index);
}

void CMydbQuestManage::OnListRightClick(int row, const QPoint& global) {
    if (row < 0 || std::size_t(row) >= s_.listed.size()) return;
    // The row becomes the current problem before the menu exists, so the commands chosen from it
    // find the session's record already filled. context_row remembers the position for
    // OnProperties.
    OnListClick(row);
    s_.context_row = row;
    list_->setCurrentItem(list_->topLevelItem(row));
    // The menu is built anew for each right click; deleting the old one, or null the first time,
    // also removes its actions and their connections.
    delete menu_;
    menu_ = new QMenu(this);
    menu_->setObjectName("33346");
    auto add = [&](int id, const char* text, const std::function<void()>& run) {
        QAction* a = menu_->addAction(QString::fromUtf8(text));
        a->setData(id);
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    add(kMenuSelectAll, "全て選択", [this] { TickAll(true); });
    add(kMenuUnselectAll, "全て選択解除", [this] { TickAll(false); });
    menu_->addSeparator();
    add(kMenuDuplicate, "複製", [this] { OnDuplicate(); });
    // The entry copies the state of the delete button, so it depends on the ticks and not on the
    // row under the pointer.
    add(kMenuDelete, "削除", [this] { OnDelete(); })->setEnabled(delete_->isEnabled());
    menu_->addSeparator();
    add(kMenuEdit, "編集", [this] { OnEdit(); });
    menu_->addSeparator();
    add(kMenuProperties, "プロパティ", [this] { OnProperties(); });
    // A null point builds the menu without opening it, which leaves its actions usable through
    // menu_.
    if (!global.isNull()) menu_->popup(global);
}

bool CMydbQuestManage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        QTreeWidgetItem* item = list_->itemAt(e->pos());
        const int row = item ? list_->indexOfTopLevelItem(item) : -1;
        if (e->button() == Qt::RightButton) {
            OnListRightClick(row, e->globalPosition().toPoint());
            // The right press ends here and does not reach the tree; OnListRightClick has set the
            // current item itself. Left presses are passed on, so the tree still handles selection
            // and ticking.
            return true;
        }
        // A click on the tick box itself only ticks.
        const bool on_box = item && list_->header()->logicalIndexAt(e->pos().x()) == 0;
        // The whole width of column 0 counts as the box, so a press beside the square in that
        // column does not change the current problem either.
        if (e->button() == Qt::LeftButton && !on_box) OnListClick(row);
    }
    return QWidget::eventFilter(watched, event);
}

void CMydbQuestManage::run_long(const std::function<void()>& work) {
    // The window keeps painting while the work runs; every command of it
    // waits (the buttons are off and the teacher's input is held).
    busy_ = true;
    for (QPushButton* b : {delete_, import_, export_, select_all_, find_}) b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    work();
    QApplication::restoreOverrideCursor();
    // busy_ has to be cleared before refresh_buttons, which would otherwise keep deletion and
    // export switched off. Those two are missing from the loop below because they depend on the
    // ticks.
    busy_ = false;
    for (QPushButton* b : {import_, select_all_, find_}) b->setEnabled(true);
    refresh_buttons();
}

// The list is refreshed before the view is rebuilt, and a false result from DeleteTickedQuests
// skips both.
void CMydbQuestManage::OnDelete() {
    if (busy_ || !AnyTicked(s_)) return;
    mydb_change_env change{env_.data_root, env_.process, env_.problems, env_.search};
    if (!DeleteTickedQuests(change, s_)) return;
    after_change();
    if (env_.rebuild_view) env_.rebuild_view();
}

void CMydbQuestManage::OnDuplicate() {
    if (busy_) return;
    mydb_change_env change{env_.data_root, env_.process, env_.problems, env_.search};
    // An empty result means that no copy was made, so the list and the current problem stay as
    // they are.
    if (!DuplicateMydbQuest(change, s_).empty()) after_change();
}

void CMydbQuestManage::OnExport() {
    if (busy_ || !AnyTicked(s_)) return;
    int32_t mode = 0;
    // Holding the keys only offers the other export mode: any answer but OK ends the export, and
    // without the keys the mode stays 0.
    if (env_.alt_ctrl_held && env_.alt_ctrl_held()) {
        if (ShowMessage(422, MSG_OK_CANCEL, {}, MSG_ICON_INFORMATION) != ANSWER_OK) return;
        mode = kPublisherExportMode;
    }
    const QString chosen = env_.choose_export_path ? env_.choose_export_path() : QString();
    if (chosen.isEmpty()) return;
    const std::filesystem::path path = with_package_extension(chosen.toStdString());
    // run_long calls the lambda before it returns, so capturing the local path and mode by
    // reference is enough.
    run_long([&] {
        env_.progress.to(0);
        ExportMydbQuests({env_.data_root, env_.process, env_.progress}, s_, path, mode);
    });
}

void CMydbQuestManage::OnImport() {
    if (busy_) return;
    const QString chosen = env_.choose_import_path ? env_.choose_import_path() : QString();
    if (chosen.isEmpty()) return;
    bool ran = false;
    run_long([&] {
        mydb_import_env e;
        e.data_root = env_.data_root;
        e.work = env_.process;
        e.progress = env_.progress;
        env_.progress.to(0);
        // Only a result of 1 counts as an import that ran; with any other the list and the current
        // problem are kept.
        ran = CheckMydbPackage(e, chosen.toStdString()) == 1;
    });
    if (ran) {
        RefillMydbList(s_.search_text);
        SortMydbList(MydbListSortCode());
        if (env_.session) env_.session->clear_current();
    }
    delete_->setEnabled(false);
    export_->setEnabled(false);
}

// Works on the row of the last right click. row refers into s_.rows, so nothing may refill the
// list between here and the last use of it.
void CMydbQuestManage::OnProperties() {
    if (s_.context_row < 0 || std::size_t(s_.context_row) >= s_.listed.size() || !env_.session) return;
    MydbQuestListRow& row = s_.rows[std::size_t(s_.listed[std::size_t(s_.context_row)])];
    ListRowToRecord(row, env_.session->current_record());
    // The mode and the record have to be set before the dialog is built, since it gets the session
    // through its environment.
    env_.session->mode = 1;
    mydb_sheet_env sheet = env_.sheet_env ? env_.sheet_env() : mydb_sheet_env{};
    sheet.session = env_.session;
    CMydbQuestProperty dialog(sheet, this);
    dialog.exec();
    // The edited texts back into the row; the list keeps its order.
    const tagFcminiMydbQuestInfo& c = *env_.session->current;
    row.QuestTitle = c.QuestTitle;
    row.QuestTitleSearch = c.QuestTitleSearch;
    row.LevelCode = c.LevelCode;
    row.QuestExplanation = c.QuestExplanation;
    row.QuestExplanationSearch = c.QuestExplanationSearch;
    row.RegistrationName = c.RegistrationName;
    row.RegistrationNameSearch = c.RegistrationNameSearch;
    row.RegistrationDate = c.RegistrationDate;
    row.RegistrationVer = c.RegistrationVer;
    // The tree position equals the position in listed, so the one item can be updated without a
    // rebuild, and scroll position and ticks are kept.
    if (QTreeWidgetItem* item = list_->topLevelItem(s_.context_row)) {
        item->setText(1, manage_window_q(row.QuestTitle));
        item->setText(2, manage_window_q(row.RegistrationName));
        item->setText(3, QString::fromStdU16String(format_list_date(row.RegistrationDate)));
    }
}

void CMydbQuestManage::OnEdit() {
    if (env_.edit) env_.edit();
    delete_->setEnabled(false);
    export_->setEnabled(false);
}

void CMydbQuestManage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The constructor turned the automatic background off, so the whole area is filled here first
    // and the dark band behind the caption is painted over it.
    p.fillRect(rect(), QColor(212, 208, 200));
    const QRect band(0, 0, width(), 32);
    p.fillRect(band, QColor(51, 51, 51));
    p.setPen(QColor(51, 51, 51));
    p.drawRect(band.adjusted(0, 0, -1, -1));
}

void CMydbQuestManage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layout_controls();
}

// At 430 x 400 the inset area runs from 5 to 424 across and from 5 to 394 down. The bottom buttons
// start at 394 - 24 + 1 = 371, and the list reaches from 65 over 296 pixels, ending 10 above them.
// A smaller window keeps this layout and cuts it off.
void CMydbQuestManage::layout_controls() {
    // The client area, at least 430 x 400, inset by 5 pixels.
    const QRect c = QRect(0, 0, std::max(width(), 430), std::max(height(), 400)).adjusted(5, 5, -5, -5);
    caption_->setGeometry(c.left() + 5, c.top() + 2, 250, 20);
    const int button_h = 24, row_y = c.bottom() - button_h + 1;
    delete_->setGeometry(c.left(), row_y, 90, button_h);
    import_->setGeometry(c.left() + 100, row_y, 90, button_h);
    export_->setGeometry(c.left() + 200, row_y, 90, button_h);
    select_all_->setGeometry(c.right() - 90 + 1, row_y, 90, button_h);
    find_->setGeometry(c.right() - 60 + 1, c.top() + 33, 60, 22);
    search_->setGeometry(c.left(), c.top() + 33, c.width() - 70, 22);
    list_->setGeometry(c.left(), c.top() + 60, c.width(), std::max(40, row_y - 10 - (c.top() + 60)));
    // Columns: u = client width / 23; the title takes what the others leave.
    // The list's inner width as its geometry now gives it (its viewport
    // follows only once the list is shown).
    const int w = list_->contentsRect().width();
    const int u = w / 23;
    // For w = 700, u is 30: the tick column gets 30, the author 240, the date 120 and the title
    // max(300, 700 - 391) = 309. Together that is 699, one pixel less than the list. In a narrow
    // list the tick column stays at 24 and the title at 10 * u, so the sum can exceed the width.
    const int tick = std::max(u, 24);
    list_->setColumnWidth(0, tick);
    list_->setColumnWidth(2, 8 * u);
    list_->setColumnWidth(3, 4 * u);
    list_->setColumnWidth(1, std::max(10 * u, w - (tick + 12 * u + 1)));
}
