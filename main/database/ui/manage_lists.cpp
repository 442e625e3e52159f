/*
 * Gives the dialog's pages their list rows, progress row, key filter, repainting and message
 * display. add_check_row and set_single_row decide through the item flags which rows ticked_rows
 * can report, and pause_painted repeats keep_painted until its time is over.
 */
#include "main/database/ui/manage_lists.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTreeWidget>

#include "main/app/message_box.h"
#include "main/database/manage_callbacks.h"

void set_single_row(QTreeWidget* list, const QString& text) {
    list->clear();
    auto* item = new QTreeWidgetItem(list);
    item->setText(1, text);
    // Without the user-checkable flag ticked_rows passes over this row, so a notice is never taken
    // for a book.
    item->setFlags(Qt::ItemIsEnabled);
}

int list_client_width(const QTreeWidget* list) {
    if (list->isVisible()) return list->viewport()->width();
    // A minimum width of 472 with a frame of 1 gives 470.
    return list->minimumWidth() - 2 * list->frameWidth();
}

void add_check_row(QTreeWidget* list, const QStringList& columns) {
    auto* item = new QTreeWidgetItem(list);
    // Texts move one column to the right, since column 0 is for the check box.
    for (int c = 0; c < columns.size(); ++c)
        item->setText(c + 1, columns[c]);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // Qt draws a check box only once a check state is set; the flag alone shows none.
    item->setCheckState(0, Qt::Unchecked);
}

std::vector<int> ticked_rows(const QTreeWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        if ((item->flags() & Qt::ItemIsUserCheckable) && item->checkState(0) == Qt::Checked) rows.push_back(i);
    }
    return rows;
}

QHBoxLayout* make_progress_row(QWidget* page, QProgressBar*& progress, QLabel*& status) {
    progress = new QProgressBar(page);
    progress->setObjectName("1581");
    progress->setTextVisible(false);
    progress->setFixedWidth(153);
    status = new QLabel(page);
    status->setObjectName("1582");
    auto* row = new QHBoxLayout;
    row->addWidget(progress);
    row->addWidget(status, 1);
    return row;
}

bool swallow_page_key(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
    event->accept();
    return true;
}

void keep_painted() {
    // Timers and other events still run, so a caller must expect its page to change or disappear
    // here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void pause_painted(int ms) {
    QElapsedTimer t;
    t.start();
    // Repaints at least once, even for 0 ms.
    for (keep_painted(); t.elapsed() < ms; keep_painted())
        QThread::msleep(10);
}

void show_manage_message(const manage_message& m) {
    const bool information = m.number == 164 || m.number == 167 || m.number == 218 || m.number == 295;
    const int icon = information ? MSG_ICON_INFORMATION : -1;
    // A number of 0 or less means that the message carries its own text.
    if (m.number > 0) ShowMessage(m.number, MSG_OK, {}, icon, m.number == 188);
    else ShowMessageText(m.text, MSG_OK, 0, icon);
}
