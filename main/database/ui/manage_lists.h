// What the pages of the database management dialog share: their lists with
// check boxes (a row of its own when there is nothing to tick), the key
// filter that keeps Enter and Escape inside a page, the messages of the
// engine shown through the program's message box, and the painting while a
// long operation runs with the teacher's input held.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QTreeWidget;
class QWidget;
struct manage_message;

// Empties the list and gives it the single row whose column 1 is the text,
// without a check box.
void set_single_row(QTreeWidget* list, const QString& text);
// The list's client width: its viewport's once shown, else what its
// minimum size leaves inside the frame (the columns are made before the
// page is first shown).
int list_client_width(const QTreeWidget* list);
// Appends a row with an unticked check box in column 0.
void add_check_row(QTreeWidget* list, const QStringList& columns);
// The ticked rows, in row order.
std::vector<int> ticked_rows(const QTreeWidget* list);

// The row under a page: its progress bar (1581) and status text (1582).
QHBoxLayout* make_progress_row(QWidget* page, QProgressBar*& progress, QLabel*& status);

// Enter and Escape stop at a page: true when the key was one of them.
bool swallow_page_key(QKeyEvent* event);

// Repaints the windows; mouse and keyboard input waits.
void keep_painted();
// The pause after a finished operation, the windows kept painted.
void pause_painted(int ms);

// Shows a message of the engine: information icon for the closing success
// messages, topmost for the failed install.
void show_manage_message(const manage_message& message);
