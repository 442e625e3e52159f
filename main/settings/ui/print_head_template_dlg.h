// `CPrintHeadTemplateDlg` ("プリントヘッドのテンプレート"): the stored
// print-head templates with their registration dates and a preview of the
// selected one. A name is changed in place (not on the first two rows, and
// only from a click in the name column); 削除 removes a teacher's template
// with its folder after M0386; 適用 puts the selected template on the head
// under the caret (the dialog stays open only when the teacher declined);
// 閉じる and Escape close it. Enter acts only on 適用 and 閉じる; Ctrl+C and
// Ctrl+V do nothing anywhere in the dialog.
//
// `CPrintHeadPicControl` draws the preview picture fitted to its width,
// from the scroll position down, with the dialog's scroll bar at its right
// edge when the picture is taller than the area.
#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/settings/heads/head_templates.h"

class QPushButton;
class QScrollBar;
class QTreeWidget;
class QTreeWidgetItem;

class CPrintHeadPicControl : public QWidget {
    Q_OBJECT
  public:
    explicit CPrintHeadPicControl(QWidget* parent = nullptr);
    // Loads the picture file; false (and nothing shown) when it does not load.
    bool Load(const std::filesystem::path& file);
    void Release();
    bool loaded() const { return !picture_.isNull(); }
    // The picture's height fitted to the given drawing width.
    int scaled_height(int width) const;
    int picture_height() const { return picture_.height(); }
    int source_top = 0;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

// What the dialog works on: the data root (its "Data" folder's database and
// the template folders) and the apply step (0 done, 1 declined, 2 failed).
struct print_head_dialog_env {
    std::filesystem::path data_root;
    // The pictures of the built-in templates drawn with the program
    // ("<id>.bmp"): a built-in template's folder without its picture takes
    // a copy.
    std::filesystem::path builtin_previews;
    std::function<int(const tagPrinthead&)> apply;
};

class CPrintHeadTemplateDlg : public QDialog {
    Q_OBJECT
  public:
    enum { OPEN_FIRST = 0, OPEN_ID = 1, OPEN_CURRENT = 2 };
    CPrintHeadTemplateDlg(const print_head_dialog_env& env, QWidget* parent = nullptr);

    // How the list selects a row when it is filled, and the id of open
    // mode 1.
    int open_mode = OPEN_FIRST;
    std::string id_to_select;

    // Fills the list from the database and selects the row of the open mode.
    void OnInitDialog();
    void OnDelete();
    void OnApply();
    void ShowTemplatePreview(int index);
    void LayoutPreviewScrollBar();

    QTreeWidget* list() const { return list_; }
    CPrintHeadPicControl* preview() const { return preview_; }
    QScrollBar* scroll_bar() const { return scroll_; }
    QPushButton* delete_button() const { return delete_; }
    QPushButton* apply_button() const { return apply_; }
    QPushButton* close_button() const { return close_; }
    int current_index() const { return current_; }
    const std::vector<tagPrinthead>& templates() const { return templates_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void item_changed();
    void name_edited(QTreeWidgetItem* item, int column);
    bool key_swallowed(QKeyEvent* event);

    print_head_dialog_env env_;
    QTreeWidget* list_ = nullptr;
    CPrintHeadPicControl* preview_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    QPushButton *delete_ = nullptr, *apply_ = nullptr, *close_ = nullptr;
    std::vector<tagPrinthead> templates_;
    int current_ = 0;
    int clicked_column_ = 0;
    bool filling_ = false;
};
