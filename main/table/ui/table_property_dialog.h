// `CTablePropertyDialog`, "表のプロパティ": the tabs "表", "行", "列" and "セル"
// with their pages over one page set, and "閉じる". A page writes its
// settings when the teacher presses its "適用" or agrees to apply on
// leaving it changed; closing applies nothing.
#pragma once

#include <QDialog>

#include "main/table/table_commands.h"
#include "main/table/table_pages.h"

class QTabWidget;
class CTableProperty;
class CTableRowProperty;
class CTableColProperty;
class CTableCellProperty;
class CTableMainFrame;

class CTablePropertyDialog : public QDialog {
    Q_OBJECT
  public:
    // line_styles: the entries of the option list "table_line_type" and its
    // default index.
    CTablePropertyDialog(const table_page_env& env, const std::vector<std::string>& line_styles, int default_style,
                         QWidget* parent = nullptr);
    ~CTablePropertyDialog() override;

    // The properties command's hand-over: the pages prepared from the
    // request and opened on the "表" tab.
    void Prepare(const table_property_request& request);
    // The tab change: a changed page asks M0227 first; Cancel or a refused
    // apply keeps it shown.
    void SwitchPage(int index);

    table_page_set& pages() { return pages_; }
    QTabWidget* tabs() const { return tabs_; }
    CTableMainFrame* page(int index) const;
    CTableProperty* table_page() const { return table_; }
    CTableCellProperty* cell_page() const { return cell_; }
    CTableColProperty* column_page() const { return column_; }

  private:
    table_page_env env_;
    table_page_set pages_;
    QTabWidget* tabs_ = nullptr;
    CTableProperty* table_ = nullptr;
    CTableRowProperty* row_ = nullptr;
    CTableColProperty* column_ = nullptr;
    CTableCellProperty* cell_ = nullptr;
    int current_ = 0;
    bool switching_ = false;
};
