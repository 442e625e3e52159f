/*
 * Lists the books that have issue history as check rows and deletes the history of the ticked
 * ones. OnInitDialog fills records_ and the rows in the same order, so a row number is also an
 * index into records_. OnDeleteHistory depends on that match and calls OnInitDialog again after a
 * success.
 */
#include "main/database/ui/database_history_page.h"

#include <QApplication>
#include <QPointer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "main/app/message_box.h"
#include "main/database/ui/manage_lists.h"
#include "main/document/files/data_root.h"
#include "main/text/messages.h"

CDatabaseManageHistory::CDatabaseManageHistory(database_manage_env& env, QWidget* parent)
    : QWidget(parent), env_(env) {
    setObjectName("576");
    auto* group = new QGroupBox(this);
    list_ = new QTreeWidget(group);
    list_->setObjectName("1602");
    list_->setColumnCount(5);
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({"", QString(57, ' ') + "書目名", "", "", ""});
    list_->setMinimumSize(472, 300);
    delete_ = new QPushButton("履歴削除", group);
    delete_->setObjectName("1506");
    delete_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(delete_);
    auto* group_layout = new QVBoxLayout(group);
    group_layout->addWidget(list_);
    group_layout->addLayout(buttons);
    QHBoxLayout* bottom = make_progress_row(this, progress_, status_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(bottom);
    connect(delete_, &QPushButton::clicked, this, &CDatabaseManageHistory::OnDeleteHistory);
    connect(list_, &QTreeWidget::itemChanged, this, [this] { delete_->setEnabled(!ticked_rows(list_).empty()); });
}

void CDatabaseManageHistory::OnInitDialog() {
    // OnInitDialog runs again after a deletion; the flag keeps that from resetting the column
    // widths.
    if (!columns_made_) {
        columns_made_ = true;
        // With a larger minimum the header would not let columns 2 to 4 shrink to width 0.
        list_->header()->setMinimumSectionSize(0);
        list_->setColumnWidth(0, 25);
        list_->setColumnWidth(1, list_client_width(list_) - 42);
        for (int c = 2; c <= 4; ++c)
            list_->setColumnWidth(c, 0);
    }
    // Adding check rows would fire itemChanged for rows still being built, so the signal is
    // blocked and the button is set by hand below.
    const QSignalBlocker quiet(list_);
    std::string msg;
    records_.clear();
    LoadIssueHistory(data_folder_of(env_.root), records_, msg);
    if (records_.empty()) {
        set_single_row(list_, "履歴情報が見つかりませんでした");
    } else {
        list_->clear();
        for (const history_record& r : records_)
            add_check_row(list_, {QString::fromStdString(r.title)});
    }
    delete_->setEnabled(false);
    progress_->hide();
}

void CDatabaseManageHistory::enable(bool on) {
    list_->setEnabled(on);
    delete_->setEnabled(on && !ticked_rows(list_).empty());
}

void CDatabaseManageHistory::OnDeleteHistory() {
    // Disabled before the first message so that no second run can start from the page; every early
    // return must therefore enable it again.
    enable(false);
    if (env_.other_instances && env_.other_instances()) {
        ShowMessage(363);
        return enable(true);
    }
    if (ShowMessage(217, MSG_YES_NO) != ANSWER_YES) return enable(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    progress_->setRange(0, 100);
    progress_->setValue(1);
    progress_->show();
    const std::vector<int> rows = ticked_rows(list_);
    // Integer division: 3 books give 33 each, moving the bar 1, 34, 67, 100; 8 books give 12 and
    // end at 97, so the bar is set to 100 after the loop.
    const int share = rows.empty() ? 0 : 100 / int(rows.size());
    bool failed = false;
    for (int row : rows) {
        // The row shown for an empty history has no record behind it.
        if (std::size_t(row) >= records_.size()) continue;
        const history_record& r = records_[std::size_t(row)];
        status_->setText(QString::fromStdString(r.title) + "を削除しています");
        progress_->setValue(std::min(100, progress_->value() + share));
        keep_painted();
        std::string msg;
        const bool deleted = DeleteBookHistory(data_folder_of(env_.root), r.book_id, msg);
        status_->clear();
        if (!deleted && msg == message_text(79)) ShowMessage(79);
        if (!deleted) {
            failed = true;
            break;
        }
    }
    progress_->setValue(100);
    // Should the page be destroyed during the pause, self turns null. The override cursor belongs
    // to the application, so it is restored before that check.
    const QPointer<CDatabaseManageHistory> self(this);
    pause_painted(env_.end_pause_ms);
    QApplication::restoreOverrideCursor();
    if (!self) return;
    if (failed) {
        ShowMessage(219);
        return enable(true);
    }
    ShowMessage(218, MSG_OK, {}, MSG_ICON_INFORMATION);
    list_->setEnabled(true);
    OnInitDialog();
}

void CDatabaseManageHistory::keyPressEvent(QKeyEvent* event) {
    if (!swallow_page_key(event)) QWidget::keyPressEvent(event);
}
