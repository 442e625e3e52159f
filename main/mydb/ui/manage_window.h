// `CMydbQuestManage`, the management screen of the teacher's own problems in
// the left pane (work mode 7): the list of every own problem with a tick,
// title, author and registration date, the search words, the sort by a
// column, and 削除, インポート, エクスポート, 全て選択 with the row menu (全て選択,
// 全て選択解除, 複製, 削除, 編集, プロパティ). A click previews the row in the
// worksheet view. While an export or import runs the window keeps painting
// with the teacher's input held, so no second one starts.
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>

#include "main/mydb/manage_list.h"
#include "main/mydb/package_export.h"
#include "main/mydb/ui/property_sheet.h"
#include "main/search/quest_main.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

struct mydb_manage_env {
    mydb_registration* session = nullptr;
    std::filesystem::path data_root;
    std::filesystem::path process;  // the process's work folder
    mondai_array* problems = nullptr;
    quest_state* search = nullptr;  // the search window's own problems (none: not kept)
    mydb_progress progress;
    // The worksheet view shows the entry in the problem view (-1: nothing
    // previewed).
    std::function<void(int32_t index)> preview;
    // The view's edit command (1771) and its rebuild after a delete.
    std::function<void()> edit;
    std::function<void()> rebuild_view;
    // The registration sheet's neighbours for プロパティ.
    std::function<mydb_sheet_env()> sheet_env;
    // Alt and Ctrl both held as the export starts (publisher mode).
    std::function<bool()> alt_ctrl_held;
    // The file dialogs: the chosen path, empty for Cancel.
    std::function<QString()> choose_export_path;
    std::function<QString()> choose_import_path;
};

class CMydbQuestManage : public QWidget {
    Q_OBJECT
  public:
    explicit CMydbQuestManage(const mydb_manage_env& env, QWidget* parent = nullptr);

    // An empty search, a fresh and sorted list, Delete and Export disabled.
    void ResetMydbManage();
    void RefillMydbList(const std::u16string& search_text);
    void SortMydbList(int32_t code);
    void OnSearch();
    void OnSelectAll();
    void OnHeaderClick(int column);
    void OnListClick(int row);
    void OnListRightClick(int row, const QPoint& global);
    void OnDelete();
    void OnDuplicate();
    void OnExport();
    void OnImport();
    void OnProperties();
    void OnEdit();
    // The menu's 全て選択 (true) and 全て選択解除 (false).
    void TickAll(bool ticked);

    mydb_manage_state& state() { return s_; }
    QTreeWidget* list() const { return list_; }
    QLineEdit* search_edit() const { return search_; }
    QPushButton* delete_button() const { return delete_; }
    QPushButton* export_button() const { return export_; }
    QPushButton* import_button() const { return import_; }
    QPushButton* select_all_button() const { return select_all_; }
    QPushButton* search_button() const { return find_; }
    // The row menu as it was last built (for the tests).
    QMenu* row_menu() const { return menu_; }
    // True while an export or an import runs.
    bool busy() const { return busy_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void show_rows();
    void refresh_buttons();
    void after_change();
    void layout_controls();
    void set_ticks(bool ticked);
    void on_item_changed(QTreeWidgetItem* item, int column);
    void run_long(const std::function<void()>& work);

    mydb_manage_env env_;
    mydb_manage_state s_;
    QLabel* caption_ = nullptr;
    QLineEdit* search_ = nullptr;
    QPushButton *find_ = nullptr, *delete_ = nullptr, *import_ = nullptr, *export_ = nullptr, *select_all_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QMenu* menu_ = nullptr;
    bool filling_ = false;
    bool busy_ = false;
};
