// `CTableMainFrame`, the common part of the four table property pages: the
// line-style list "種類", the side buttons "上", "下", "左", "右", the border
// preview "プレビュー" and the apply button "適用", over the page's record
// (main/table/table_pages.h). The pages add their own controls and copy
// them into and out of their records.
#pragma once

#include <QWidget>

#include "main/table/table_pages.h"

class Clbs_linestyle;
class QGroupBox;
class QGridLayout;
class QPushButton;

class CTableMainFrame : public QWidget {
    Q_OBJECT
  public:
    // group: the title of the border group ("表の枠線", "行の枠線", …).
    CTableMainFrame(table_page_base& page, const table_page_env& env, const QString& group, QWidget* parent = nullptr);

    // The line-style list from the option list's entries.
    void CreateLineStyleList(const std::vector<std::string>& entries, int default_index);
    // The page's own apply, restore and load over its record; the windows
    // show the record afterwards.
    virtual int ApplyPage() = 0;
    virtual void RestorePage() = 0;
    virtual void LoadPage() = 0;
    // The controls copied into the record (false: a value cannot be read)
    // and the record shown in them.
    virtual bool read_controls() { return true; }
    virtual void show_values() {}

    // "適用": the page applied; a successful apply clears modified.
    int OnApply();
    void set_sides_enabled(bool on);
    QPushButton* side_button(int side) const { return sides_[side]; }
    QPushButton* apply_button() const { return apply_; }
    Clbs_linestyle* line_list() const { return list_; }
    table_page_base& page() const { return page_; }
    // A control of the page changed: the page is modified.
    void changed() { page_.modified = 1; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    // The layout the page puts its own controls into, above the borders.
    QGridLayout* own_area() const { return own_; }
    const table_page_env& env_;

  private:
    void pick(int side);

    table_page_base& page_;
    Clbs_linestyle* list_ = nullptr;
    QWidget* preview_ = nullptr;
    QPushButton* sides_[4] = {};
    QPushButton* apply_ = nullptr;
    QGridLayout* own_ = nullptr;
};
