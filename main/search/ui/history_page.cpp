/*
 * Builds the form for a history search and runs it. A click on the button leads to OnSearch, which
 * packs both dates as yyyymmdd integers, adds the index of the chosen kind and hands them to
 * SearchIssueHistory together with the quest_state the page holds by reference. On success the
 * range is written back to the pickers and results_changed is emitted; a nonzero return shows that
 * message instead and leaves the pickers as they were.
 */
#include "main/search/ui/history_page.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "main/app/message_box.h"
#include "main/search/history_search.h"

namespace {

// 10 March 2024 becomes 20240310, so comparing two packed values compares the dates. An invalid
// date becomes 0.
int32_t date_number(const QDate& d) {
    return d.isValid() ? d.year() * 10000 + d.month() * 100 + d.day() : 0;
}

// The inverse of date_number: 20240310 / 10000 is 2024, 20240310 / 100 % 100 is 3 and 20240310 %
// 100 is 10.
QDate from_number(int32_t n) {
    return QDate(n / 10000, n / 100 % 100, n % 100);
}

QDateEdit* date_picker(QWidget* parent) {
    auto* edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setDisplayFormat("yyyy/MM/dd");
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

CQuestHistory::CQuestHistory(quest_state& q, QWidget* parent) : QWidget(parent), q_(q) {
    setObjectName("CQuestHistory");
    auto* grid = new QGridLayout(this);
    start_ = date_picker(this);
    end_ = date_picker(this);
    kind_ = new QComboBox(this);
    // OnSearch passes on the bare index of the selected entry, so the order of kHistoryKindNames
    // is also the numbering of the kinds.
    for (const char* name : kHistoryKindNames) kind_->addItem(QString::fromUtf8(name));
    kind_->setCurrentIndex(0);
    search_ = new QPushButton(QStringLiteral("検索実行"), this);
    grid->addWidget(new QLabel(QStringLiteral("出題履歴："), this), 0, 0);
    grid->addWidget(start_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("から"), this), 0, 2);
    grid->addWidget(end_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("まで"), this), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("履歴の種類："), this), 2, 0);
    grid->addWidget(kind_, 2, 1);
    grid->setRowStretch(3, 1);
    grid->addWidget(search_, 4, 2, Qt::AlignRight | Qt::AlignBottom);
    connect(search_, &QPushButton::clicked, this, &CQuestHistory::OnSearch);
}

void CQuestHistory::OnSearch() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    history_range range{date_number(start_->date()), date_number(end_->date()), kind_->currentIndex()};
    // Until set_today is called today_ is an invalid date, and the current date is then read
    // afresh at each click, so a page left open past midnight uses the new day.
    const QDate today = today_.isValid() ? today_ : QDate::currentDate();
    std::string msg;
    const int m = SearchIssueHistory(q_, range, date_number(today), msg);
    // Restored before a message can open, so that the dialog does not appear under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (m != 0) {
        ShowMessage(m, MSG_OK, {}, m == 201 ? MSG_ICON_WARNING : MSG_ICON_ERROR);
        return;
    }
    // Swapped ends are shown in order.
    start_->setDate(from_number(range.start));
    end_->setDate(from_number(range.end));
    emit results_changed();
}
