/*
 * Shows the packages that can be installed and the books already installed, and runs installing,
 * deleting and the removal of the whole data area. listing_ is the shared state: OnInitDialog
 * refreshes it and fills both lists from it, so a ticked row number is an index into
 * listing_.listed or listing_.installed. Installing and deleting hand the ticked records to the
 * engine between begin_work and end_work, and end_work runs OnInitDialog again. The engine's
 * callbacks process events meanwhile, so the page may be gone when a call returns and is watched
 * through a QPointer.
 */
#include "main/database/ui/database_manage_page.h"

#include <QApplication>
#include <QPointer>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "main/app/message_box.h"
#include "main/app/ui/common/qt_translations.h"
#include "main/database/book_delete.h"
#include "main/database/book_install.h"
#include "main/database/install_media.h"
#include "main/database/openers.h"
#include "main/database/ui/data_change_area.h"
#include "main/database/ui/manage_lists.h"
#include "main/document/files/data_root.h"
#include "main/document/files/folder_delete.h"

namespace fs = std::filesystem;

namespace {

QString qt(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Column 0 has no title because it holds the check box; the title and the version follow in
// columns 1 and 2, where add_check_row puts them.
QTreeWidget* book_list(const char* id, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(id);
    list->setColumnCount(3);
    list->setRootIsDecorated(false);
    list->setHeaderLabels({"", QString(12, QChar(0x3000)) + "書目名", "バージョン"});
    list->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    list->setMinimumSize(472, 136);
    return list;
}

QPushButton* page_button(const char* id, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(id);
    // In a QDialog a push button is an auto-default button unless told otherwise, and Enter could
    // then press it.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// env is kept by reference and must outlive the page. build() runs first, since the timer's
// handler and OnInitDialog use the widgets it makes.
CDatabaseManage::CDatabaseManage(database_manage_env& env, QWidget* parent) : QWidget(parent), env_(env) {
    setObjectName("231");
    build();
    // end_work starts this timer. 追加 and 削除 are left out of its handler because they depend on
    // ticked rows.
    reenable_.setSingleShot(true);
    connect(&reenable_, &QTimer::timeout, this, [this] {
        choose_->setEnabled(true);
        new_list_->setEnabled(true);
        installed_list_->setEnabled(true);
    });
}

void CDatabaseManage::build() {
    auto* found = new QGroupBox("　新しく見つかった書目　", this);
    new_list_ = book_list("1503", found);
    choose_ = page_button("1505", "CD以外を選択", found);
    install_ = page_button("1504", "追加", found);
    auto* found_buttons = new QHBoxLayout;
    found_buttons->addStretch();
    found_buttons->addWidget(choose_);
    found_buttons->addWidget(install_);
    auto* found_layout = new QVBoxLayout(found);
    found_layout->addWidget(new QLabel("VARNOのCD-ROMを挿入して， 新しい書目 （問題D.B.） を選択してください。", found));
    found_layout->addWidget(new QLabel("1書目のインストールは，1分～5分かかります。", found));
    found_layout->addWidget(new_list_);
    found_layout->addLayout(found_buttons);

    auto* installed = new QGroupBox(" 現在使用可能な書目 ", this);
    installed_list_ = book_list("1502", installed);
    delete_ = page_button("1506", "削除", installed);
    data_change_ = page_button("1617", "データ領域変更", installed);
    auto* installed_buttons = new QHBoxLayout;
    installed_buttons->addWidget(data_change_);
    installed_buttons->addStretch();
    installed_buttons->addWidget(delete_);
    auto* installed_layout = new QVBoxLayout(installed);
    installed_layout->addWidget(installed_list_);
    installed_layout->addLayout(installed_buttons);

    QHBoxLayout* bottom = make_progress_row(this, progress_, status_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(found);
    layout->addWidget(installed);
    layout->addLayout(bottom);

    connect(choose_, &QPushButton::clicked, this, &CDatabaseManage::OnChooseFolder);
    connect(install_, &QPushButton::clicked, this, &CDatabaseManage::OnInstall);
    connect(delete_, &QPushButton::clicked, this, &CDatabaseManage::OnDeleteBooks);
    connect(data_change_, &QPushButton::clicked, this, &CDatabaseManage::OnDataChangeArea);
    // itemChanged reports a changed text as well as a changed tick, which is why the two fill
    // methods block the signals of their list.
    connect(new_list_, &QTreeWidget::itemChanged, this, &CDatabaseManage::OnNewListChanged);
    connect(installed_list_, &QTreeWidget::itemChanged, this, &CDatabaseManage::OnInstalledListChanged);
}

void CDatabaseManage::make_columns() {
    // OnInitDialog comes here on each refresh; a first column of 25 pixels marks the widths as
    // already set, so later refreshes leave them alone.
    if (new_list_->header()->sectionSize(0) == 25) return;
    // Both lists have the same minimum size, so one width serves both: a client width of 470
    // leaves 445, split into 267 and 178.
    const int w = list_client_width(new_list_) - 25;
    for (QTreeWidget* list : {new_list_, installed_list_}) {
        // The header does not make a section narrower than its minimum size. With a style minimum
        // above 25 the first column would stay wider, and the test at the top would not recognise
        // it.
        list->header()->setMinimumSectionSize(0);
        list->setColumnWidth(0, 25);
        list->setColumnWidth(1, w * 3 / 5);
        list->setColumnWidth(2, w * 2 / 5);
    }
}

void CDatabaseManage::OnInitDialog() {
    // Only the results of the last header reading are dropped. listing_.found stays, so packages
    // located earlier are read and listed again.
    listing_.valid.clear();
    listing_.valid_paths.clear();
    make_columns();
    // The packages of the first mounted disc when nothing else was found.
    if (listing_.found.empty() && !listing_.already_listed) {
        // The disc is asked before the program's own books are added, because those would make
        // listing_.found non-empty and the disc would be passed over.
        const fs::path disc = env_.first_disc ? env_.first_disc() : fs::path();
        if (!disc.empty()) FindCdromPackages(listing_, disc);
    }
    // The program's own books beside them, each once: a teacher who left
    // one out at the first start adds it here later.
    for (const fs::path& p : env_.program_books)
        if (std::find(listing_.found.begin(), listing_.found.end(), p) == listing_.found.end())
            add_found_package(listing_, p);
    if (!listing_.found.empty())
        ReadPackageHeaders(listing_, [this](const std::string& text) {
            SetProgressText(0, text);
            keep_painted();
        });
    // BuildNewPackageList receives a listing_ that already holds both the package headers and the
    // installed books, so it has to come after both readings.
    ReadInstalledBooks(listing_, data_folder_of(env_.root));
    BuildNewPackageList(listing_);
    FillNewBookList();
    FillInstalledBookList();
    listing_.already_listed = false;
    // The new rows are unticked and were added with signals blocked, so no handler has updated
    // these two buttons.
    delete_->setEnabled(false);
    install_->setEnabled(false);
    progress_->hide();
}

void CDatabaseManage::FillNewBookList() {
    const QSignalBlocker quiet(new_list_);
    // The answer is the number of a message to show, or 0 for none. After a successful install
    // suppress_messages keeps it quiet until the teacher chooses a folder.
    const int refusal = list_new_packages(listing_, env_.program_version);
    if (refusal != 0 && !suppress_messages) ShowMessage(refusal);
    if (listing_.listed.empty()) {
        set_single_row(new_list_, "CD-ROMを挿入してください");
        return;
    }
    new_list_->clear();
    // One row for each entry in the same order: OnInstall uses the row number as the index into
    // listing_.listed.
    for (const PackageRecord& p : listing_.listed)
        add_check_row(new_list_, {qt(p.title), qt(edition_label(p))});
}

void CDatabaseManage::FillInstalledBookList() {
    const QSignalBlocker quiet(installed_list_);
    if (listing_.installed.empty()) {
        set_single_row(installed_list_, "使用可能な書目が見つかりませんでした");
        return;
    }
    installed_list_->clear();
    // OnDeleteBooks finds the record of a ticked row by this same order.
    for (const PackageRecord& b : listing_.installed)
        add_check_row(installed_list_, {qt(b.title), qt(edition_label(b))});
}

void CDatabaseManage::SetProgressText(int n, const std::string& text, int i) {
    // Without the leading :: the name would find this method instead of the free function that
    // composes the text.
    status_->setText(qt(::SetProgressText(n, text, i)));
}

QString CDatabaseManage::status_text() const {
    return status_->text();
}

void CDatabaseManage::OnNewListChanged() {
    // busy keeps the button off when a row changes during an operation, even if rows are ticked.
    install_->setEnabled(!busy && !ticked_rows(new_list_).empty());
}

void CDatabaseManage::OnInstalledListChanged() {
    delete_->setEnabled(!busy && !ticked_rows(installed_list_).empty());
}

void CDatabaseManage::set_operation_controls(bool enabled) {
    // The casts give the braced list a single element type; mixed QTreeWidget and QPushButton
    // pointers would not compile here.
    for (QWidget* w : {static_cast<QWidget*>(new_list_), static_cast<QWidget*>(installed_list_),
                       static_cast<QWidget*>(choose_), static_cast<QWidget*>(install_),
                       static_cast<QWidget*>(delete_), static_cast<QWidget*>(data_change_)})
        w->setEnabled(enabled);
}

// Connects one engine run to this page: progress and status go to the bottom row, and each update
// repaints the windows because the engine works on the GUI thread.
manage_callbacks CDatabaseManage::callbacks() {
    manage_callbacks cb;
    cb.progress = [this](int position) {
        progress_->setValue(position);
        keep_painted();
    };
    cb.status = [this](const std::string& text) {
        SetProgressText(0, text);
        keep_painted();
    };
    cb.pump = keep_painted;
    cb.message = [](const manage_message& m) {
        // The wait cursor is taken off for the message and put back after it, so exactly one
        // override remains for end_work to remove.
        QApplication::restoreOverrideCursor();
        show_manage_message(m);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    };
    cb.other_instances = env_.other_instances;
    cb.retry_write_protected = [this] {
        QApplication::restoreOverrideCursor();
        // Choosing a file only means "try again"; its name is not used. Cancelling gives an empty
        // name and so false.
        const bool again = !QFileDialog::getOpenFileName(this).isEmpty();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return again;
    };
    return cb;
}

// Sets one override cursor, which end_work removes. The callers set busy themselves; end_work
// clears it.
void CDatabaseManage::begin_work() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    set_operation_controls(false);
    data_change_->setEnabled(false);
    progress_->show();
}

void CDatabaseManage::end_work() {
    // The pause processes events, so the page can be destroyed during it. The cursor belongs to
    // the application and is restored before that is checked.
    const QPointer<CDatabaseManage> self(this);
    pause_painted(env_.end_pause_ms);
    QApplication::restoreOverrideCursor();
    if (!self) return;
    // The lists and CD以外を選択 come back 100 ms later through the constructor's timer, while 追加 and
    // 削除 wait for a tick.
    reenable_.start(100);
    busy = false;
    OnInitDialog();
    data_change_->setEnabled(true);
    // Set after a failed run too, not only after a successful one.
    database_changed = true;
}

void CDatabaseManage::OnInstall() {
    install_request request;
    // One flag for each listed package: with three listed and rows 0 and 2 ticked, the flags are
    // true, false, true. A row number beyond the list is ignored.
    std::vector<bool> ticks(listing_.listed.size(), false);
    for (int row : ticked_rows(new_list_))
        if (std::size_t(row) < ticks.size()) ticks[std::size_t(row)] = true;
    CollectCheckedPackages(listing_, ticks, request);
    request.root = env_.root;
    request.work = env_.work;
    begin_work();
    // The range is set before the value because QProgressBar ignores a value outside its range.
    // Installing counts to 1000, deleting to 100.
    progress_->setRange(0, 1000);
    progress_->setValue(100);
    busy = true;
    manage_result result;
    // The window paints while the books install: the page must still be
    // there when the installing returns.
    const QPointer<CDatabaseManage> self(this);
    const bool installed = ::OnInstall(request, callbacks(), result) == 0;
    if (!self) return;
    status_->clear();
    progress_->setValue(1000);
    selected_books += result.selected_books;
    // This has to precede end_work, whose refresh would otherwise show the refusal message of the
    // new list straight after the install.
    if (installed) suppress_messages = true;
    end_work();
}

void CDatabaseManage::OnChooseFolder() {
    // Cleared before the picker opens, so messages are shown again even when the choice is
    // cancelled.
    suppress_messages = false;
    const QString folder = env_.choose_package_folder
                               ? env_.choose_package_folder()
                               : QFileDialog::getExistingDirectory(this, "パッケージファイルのあるフォルダを指定してください。",
                                                                   file_dialog_start_folder());
    if (folder.isEmpty()) return;
    remember_file_dialog_choice(folder);
    // After message 162 the lists are still rebuilt; only a cancelled picker leaves them as they
    // were.
    if (list_folder_packages(listing_, fs::path(folder.toStdString())) == 0) ShowMessage(162);
    OnInitDialog();
}

void CDatabaseManage::OnDeleteBooks() {
    set_operation_controls(false);
    // Undoes the disabling on each way out before the work begins. 削除 and 追加 go through their
    // handlers, so they come back only if rows are ticked.
    auto enable_again = [this] {
        new_list_->setEnabled(true);
        installed_list_->setEnabled(true);
        choose_->setEnabled(true);
        data_change_->setEnabled(true);
        OnInstalledListChanged();
        OnNewListChanged();
    };
    if (env_.other_instances && env_.other_instances()) {
        ShowMessage(362);
        return enable_again();
    }
    if (ShowMessage(153, MSG_YES_NO) != ANSWER_YES) return enable_again();
    // The records are copied, so the engine's input does not change if listing_ is refreshed while
    // events are processed.
    std::vector<PackageRecord> books;
    for (int row : ticked_rows(installed_list_))
        if (std::size_t(row) < listing_.installed.size()) books.push_back(listing_.installed[std::size_t(row)]);
    busy = true;
    begin_work();
    progress_->setRange(0, 100);
    progress_->setValue(1);
    manage_callbacks cb = callbacks();
    cb.other_instances = nullptr;  // asked above, before M0153
    manage_result result;
    const QPointer<CDatabaseManage> self(this);
    ::OnDeleteBooks(env_.root, books, cb, result);
    if (!self) return;
    progress_->setValue(100);
    end_work();
}

void CDatabaseManage::OnDataChangeArea() {
    CDataChangeArea dlg(env_, this);
    dlg.exec();
}

void CDatabaseManage::OnDeleteDataArea() {
    // Disabled buttons do not stop a key shortcut, so a running operation is checked for here.
    if (busy) return;
    if (env_.other_instances && env_.other_instances()) {
        ShowMessage(290);
        return;
    }
    if (ShowMessage(294, MSG_OK_CANCEL) != ANSWER_OK) return;
    // The data area goes in-process: every entry below the data root, links
    // removed as links and never followed.
    sql_close_idle_connections();
    // Without the callback, or when it answers false, nothing is deleted and message 296 follows.
    // DeleteFolderRecursive reports failure as 0.
    bool deleted = env_.release_data_lock && env_.release_data_lock();
    deleted = deleted && DeleteFolderRecursive(env_.root) != 0;
    if (deleted) ShowMessage(295, MSG_OK, {}, MSG_ICON_INFORMATION);
    else ShowMessage(296);
    // The program ends after a failed deletion as well: by then the lock may be released and part
    // of the data gone.
    if (env_.quit) env_.quit();
    // The dialog ends with the program.
    if (window() != this) window()->close();
}

void CDatabaseManage::scan_volume(const fs::path& volume) {
    // The volume is searched into a separate listing, so listing_ stays untouched until it is
    // clear that the volume matters.
    package_listing probe;
    const bool holds_packages = FindCdromPackages(probe, volume);
    // The closing "/" keeps "/media/disk1" from matching a package below "/media/disk10".
    const std::string prefix = volume.string() + "/";
    const bool listed_here = std::any_of(listing_.found.begin(), listing_.found.end(),
                                         [&](const fs::path& f) { return f.string().starts_with(prefix); });
    // A volume without the program's folder leaves the list as it is.
    if (!holds_packages && !listed_here) return;
    // Replaces the whole found list, including packages chosen from other folders. With
    // already_listed false and nothing found, OnInitDialog turns to the first mounted disc.
    listing_.found = probe.found;
    listing_.already_listed = holds_packages;
    OnInitDialog();
}

void CDatabaseManage::keyPressEvent(QKeyEvent* event) {
    // Passed on, Escape would close the surrounding QDialog and Enter could press its default
    // button.
    if (!swallow_page_key(event)) QWidget::keyPressEvent(event);
}
