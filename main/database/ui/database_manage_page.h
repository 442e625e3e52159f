// `CDatabaseManage`, the first page 書目管理 of the database management
// dialog: the books newly found in packages (list 1503) and the books
// installed (list 1502), with 追加, CD以外を選択, 削除, the button
// データ領域変更, a progress bar and a status line. Installing and deleting
// run the engine of main/database; while they run the windows stay painted
// and the teacher's input waits.
#pragma once

#include <QTimer>
#include <QWidget>
#include <string>

#include "main/database/package_header.h"
#include "main/database/ui/database_manage_env.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
struct manage_callbacks;

class CDatabaseManage : public QWidget {
    Q_OBJECT
  public:
    explicit CDatabaseManage(database_manage_env& env, QWidget* parent = nullptr);

    // Builds both lists again: the packages found (a disc when none are),
    // their headers, the installed books, the listing rules.
    void OnInitDialog();
    void FillNewBookList();
    void FillInstalledBookList();
    // The status line: "%d / %d : " with i and n before the text when both
    // are greater than 0.
    void SetProgressText(int n, const std::string& text, int i = 0);

    // 追加, CD以外を選択, 削除, データ領域変更.
    void OnInstall();
    void OnChooseFolder();
    void OnDeleteBooks();
    void OnDataChangeArea();
    // Ctrl+Shift+Delete: the whole data area goes and the program ends.
    void OnDeleteDataArea();
    // A volume arrived or went: the packages of its folder "VARNO" are
    // listed; one that went empties the list when its packages were listed.
    void scan_volume(const std::filesystem::path& volume);

    package_listing& listing() { return listing_; }
    // Found package files handed over before the dialog opens (the first
    // start's sample books).
    void add_found(const std::filesystem::path& file) { add_found_package(listing_, file); }

    QTreeWidget* new_list() const { return new_list_; }
    QTreeWidget* installed_list() const { return installed_list_; }
    QPushButton* install_button() const { return install_; }
    QPushButton* choose_button() const { return choose_; }
    QPushButton* delete_button() const { return delete_; }
    QPushButton* data_change_button() const { return data_change_; }
    QProgressBar* progress() const { return progress_; }
    QString status_text() const;

    bool busy = false;
    bool suppress_messages = false;
    bool database_changed = false;
    // Each installed book's id and "," (the search window's chosen books).
    std::string selected_books;
    // The search window's textbook series, kept for the main window.
    int current_series = 0;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void build();
    void make_columns();
    void set_operation_controls(bool enabled);
    void begin_work();
    void end_work();
    manage_callbacks callbacks();
    void OnNewListChanged();
    void OnInstalledListChanged();

    database_manage_env& env_;
    package_listing listing_;
    QTreeWidget* new_list_ = nullptr;
    QTreeWidget* installed_list_ = nullptr;
    QPushButton* choose_ = nullptr;
    QPushButton* install_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* data_change_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer reenable_;
};
