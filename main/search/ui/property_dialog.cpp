/*
 * Shows the properties of one problem in a modal dialog with two tabs, details and history.
 * OpenQuestPropertyDialog gathers the data first and builds the dialog only if that succeeds; the
 * dialog turns the data into label and value rows and hands them to the two pages, which fill
 * read-only tables once in their constructors. Own problems take their title from another record
 * and have a history of one column instead of two.
 */
#include "main/search/ui/property_dialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QTableWidget* make_list(QWidget* parent, int columns) {
    auto* t = new QTableWidget(0, columns, parent);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setShowGrid(true);
    // The row numbers are hidden, but this header still sets the row height, so the size below
    // takes effect.
    t->verticalHeader()->hide();
    // Rows of 17 pixels and the text's height, as compact as the list's lines.
    t->verticalHeader()->setDefaultSectionSize(std::max(17, t->fontMetrics().height() + 4));
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

void add_row(QTableWidget* t, const std::vector<std::string>& cells, const QColor& background) {
    const int row = t->rowCount();
    t->insertRow(row);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
        item->setBackground(background);
        // The text colour is fixed along with the background: a palette with light text would be
        // unreadable on these white and grey cells.
        item->setForeground(Qt::black);
        t->setItem(row, int(c), item);
    }
}

}  // namespace

CQuestionProperty::CQuestionProperty(const std::string& name, const std::vector<property_row>& rows,
                                     QWidget* parent)
    : QWidget(parent) {
    setObjectName("CQuestionProperty");
    auto* layout = new QVBoxLayout(this);
    auto* info = new QGroupBox(QStringLiteral("問題情報"), this);
    auto* info_row = new QHBoxLayout(info);
    info_row->addWidget(new QLabel(QStringLiteral("問題名 :"), info));
    // A label without a buddy shows "&" as it is.
    name_ = new QLabel(rows.empty() && name.empty() ? QStringLiteral("-") : QString::fromStdString(name), info);
    // Without this QLabel would guess the format, and a title that looks like markup would be
    // rendered instead of shown.
    name_->setTextFormat(Qt::PlainText);
    name_->setWordWrap(true);
    info_row->addWidget(name_, 1);
    layout->addWidget(info);
    auto* detail = new QGroupBox(QStringLiteral("詳細情報"), this);
    auto* detail_layout = new QVBoxLayout(detail);
    list_ = make_list(detail, 2);
    list_->horizontalHeader()->hide();
    // Rows without a value are greyed, which sets them apart from the filled ones.
    for (const property_row& r : rows)
        add_row(list_, {r.label, r.value}, r.value.empty() ? QColor(225, 225, 225) : QColor(Qt::white));
    // Must follow the filling, since the width is measured from the cells present; the value
    // column stretches over the rest.
    list_->resizeColumnToContents(0);
    detail_layout->addWidget(list_);
    layout->addWidget(detail, 1);
}

CQuestionPropertyRireki::CQuestionPropertyRireki(bool own, const std::vector<property_row>& rows, QWidget* parent)
    : QWidget(parent) {
    setObjectName("CQuestionPropertyRireki");
    auto* layout = new QVBoxLayout(this);
    list_ = make_list(this, own ? 1 : 2);
    if (own) {
        list_->horizontalHeader()->hide();
    } else {
        list_->setHorizontalHeaderLabels({QStringLiteral("                              使用日時"),
                                          QStringLiteral("                    操作")});
    }
    for (const property_row& r : rows) {
        if (own && r.value.empty())
            add_row(list_, {r.label}, Qt::white);
        else
            add_row(list_, {r.label, r.value}, Qt::white);
    }
    layout->addWidget(list_);
    // Installed once list_ is set, because eventFilter reads it. The viewport is watched, not the
    // table, as its width is what the columns share.
    list_->viewport()->installEventFilter(this);
    // Wide enough for both headings and the time beside them.
    if (!own) {
        const QFontMetrics fm = list_->horizontalHeader()->fontMetrics();
        // The leading blanks in the headings count in this width too, so shortening them narrows
        // the page.
        setMinimumWidth(fm.horizontalAdvance(list_->horizontalHeaderItem(0)->text()) +
                        fm.horizontalAdvance(list_->horizontalHeaderItem(1)->text()) + 60);
    }
}

// The list's own area gets its width only when its tab is first shown, after
// the page's resize: the columns follow the area itself.
bool CQuestionPropertyRireki::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed: the base class's answer lets it go on to the viewport.
    if (watched == list_->viewport() && event->type() == QEvent::Resize) fit_columns();
    return QWidget::eventFilter(watched, event);
}

void CQuestionPropertyRireki::fit_columns() {
    // The history of an own problem has one stretched column and no heading items, which the lines
    // below would dereference.
    if (list_->columnCount() != 2) return;
    // Six tenths for the time, four for the operation; never narrower than
    // a heading or the longest time, so neither is cut.
    const QFontMetrics heading = list_->horizontalHeader()->fontMetrics();
    int least = heading.horizontalAdvance(list_->horizontalHeaderItem(0)->text()) + 12;
    for (int r = 0; r < list_->rowCount(); ++r)
        if (const QTableWidgetItem* item = list_->item(r, 0))
            least = std::max(least, list_->fontMetrics().horizontalAdvance(item->text()) + 12);
    // Multiplying first keeps the integer division exact enough: 6 / 10 alone would be 0. A
    // viewport of 400 gives 240, but with a longest time of 250 the column gets 250. The second
    // column stretches over what remains.
    list_->setColumnWidth(0, std::max(least, list_->viewport()->width() * 6 / 10));
}

CQuestPropertyDialog::CQuestPropertyDialog(quest_state& q, const quest_property_data& data, QWidget* parent)
    : QDialog(parent) {
    setObjectName("CQuestPropertyDialog");
    setWindowTitle(QStringLiteral("問題プロパティ"));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    const bool own = is_own_problem(data.record.problem_id);
    const std::vector<property_row> rows = QuestPropertyRows(q, data);
    const std::string name = own ? data.own.QuestTitle : data.record.title;
    // Without rows the name is dropped as well, which makes the page show its dash.
    info_ = new CQuestionProperty(rows.empty() ? std::string() : name, rows, tabs_);
    history_ = new CQuestionPropertyRireki(own, QuestHistoryRows(q, data), tabs_);
    tabs_->addTab(info_, QStringLiteral("問題情報"));
    tabs_->addTab(history_, QStringLiteral("履歴情報"));
    layout->addWidget(tabs_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName("close");
    row->addWidget(close);
    layout->addLayout(row);
    connect(close, &QPushButton::clicked, this, [this] { done(0); });
    resize(440, 460);
}

int OpenQuestPropertyDialog(quest_state& q, int32_t problem_code, QWidget* parent) {
    quest_property_data data;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int found = GatherQuestProperty(q, problem_code, data);
    // Restored before the result is tested, so the early return does not leave the wait cursor on,
    // nor does the dialog open under it.
    QApplication::restoreOverrideCursor();
    if (found < 0) return -1;
    CQuestPropertyDialog dlg(q, data, parent);
    dlg.exec();
    return 0;
}
