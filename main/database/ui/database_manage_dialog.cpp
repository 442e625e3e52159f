/*
 * Builds the environment from the session, runs the two-page dialog on its own copy of it, and
 * reports what the manager page changed. The manager's busy flag gates both the volume check and
 * the ways of closing, so nothing interrupts an install or deletion.
 */
#include "main/database/ui/database_manage_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "main/app/message_box.h"
#include "main/app/startup.h"
#include "main/database/install_media.h"
#include "main/database/ui/database_history_page.h"
#include "main/database/ui/database_manage_page.h"

namespace fs = std::filesystem;

database_manage_env program_database_env(app_session& session, std::function<void()> quit) {
    database_manage_env env;
    env.root = session.data_root;
    env.work = session.work_root;
    // Holds the session by reference, so the session must outlive the env and its copies. False
    // tells the caller that no lock was held.
    env.release_data_lock = [&session] {
        if (!session.m_DataFolderLock.is_open()) return false;
        session.m_DataFolderLock.Release();
        return true;
    };
    env.quit = quit ? std::move(quit) : [] { QCoreApplication::exit(0); };
    env.program_version = program_version_number(kProgramVersionText);
    env.volume_roots = default_volume_roots();
    env.first_disc = FindFirstCdromDrive;
    env.program_books = program_book_packages(session.program_folder);
    return env;
}

// The env is moved into env_ before the pages are made, because the history page keeps a reference
// to it; one to the parameter would dangle.
CDatabaseManageDialog::CDatabaseManageDialog(database_manage_env env, const std::vector<fs::path>& found,
                                             QWidget* parent)
    : QDialog(parent), env_(std::move(env)) {
    setObjectName("173");
    setWindowTitle("データベース管理");
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("1313");
    manager_ = new CDatabaseManage(env_, tabs_);
    history_ = new CDatabaseManageHistory(env_, tabs_);
    tabs_->addTab(manager_, "書目管理");
    tabs_->addTab(history_, "履歴管理");
    close_ = new QPushButton("閉じる", this);
    close_->setObjectName("1458");
    close_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    connect(close_, &QPushButton::clicked, this, &CDatabaseManageDialog::reject);
    // Ctrl+Shift+Delete anywhere in the dialog deletes the data area.
    auto* erase = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete), this);
    erase->setContext(Qt::WindowShortcut);
    connect(erase, &QShortcut::activated, manager_, &CDatabaseManage::OnDeleteDataArea);

    // The first filling of the lists shows no refusal of the listing rules.
    manager_->suppress_messages = true;
    for (const fs::path& f : found)
        manager_->add_found(f);
    manager_->OnInitDialog();
    history_->OnInitDialog();

    // Taken as the baseline after the lists are filled, so the timer reacts to later changes.
    volumes_ = mounted_volumes(env_.volume_roots);
    connect(&volume_timer_, &QTimer::timeout, this, &CDatabaseManageDialog::check_volumes);
    if (!env_.volume_roots.empty() && env_.volume_interval_ms > 0) volume_timer_.start(env_.volume_interval_ms);
}

// While the manager is busy volumes_ stays as it was, so the difference is still found at a later
// tick. Going from {A} to {B} scans B as an arrival first, then A as a departure.
void CDatabaseManageDialog::check_volumes() {
    // An install or deletion in progress sees the change when it is done.
    if (manager_->busy) return;
    const std::vector<fs::path> now = mounted_volumes(env_.volume_roots);
    if (now == volumes_) return;
    const std::vector<fs::path> before = std::move(volumes_);
    volumes_ = now;
    for (const fs::path& v : now)
        if (std::find(before.begin(), before.end(), v) == before.end()) manager_->scan_volume(v);
    for (const fs::path& v : before)
        if (std::find(now.begin(), now.end(), v) == now.end()) manager_->scan_volume(v);
}

// Escape and 閉じる both arrive here, and ending through accept() makes the result Accepted.
void CDatabaseManageDialog::reject() {
    if (manager_->busy) return;
    accept();
}

// QDialog::closeEvent calls reject(), so an idle dialog closed by its box also ends as Accepted.
void CDatabaseManageDialog::closeEvent(QCloseEvent* event) {
    if (manager_->busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// QDialog would let Enter press a default button; taking the key here keeps it from closing the
// dialog.
void CDatabaseManageDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

database_manage_outcome OpenDatabaseManagement(const database_manage_env& env, QWidget* parent,
                                               const std::function<void(const std::string&)>& refresh) {
    database_manage_outcome out;
    if (env.other_instances && env.other_instances()) {
        ShowMessage(248);
        return out;
    }
    CDatabaseManageDialog dlg(env, {}, parent);
    dlg.exec();
    out.opened = true;
    out.database_changed = dlg.manager()->database_changed;
    out.selected_books = dlg.manager()->selected_books;
    // Runs after the modal loop has ended, and gets the ids just copied from the manager page.
    if (out.database_changed && refresh) refresh(out.selected_books);
    return out;
}
