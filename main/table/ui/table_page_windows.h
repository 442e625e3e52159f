// The four pages of "表のプロパティ": `CTableProperty` (表), `CTableRowProperty`
// (行), `CTableColProperty` (列) and `CTableCellProperty` (セル), each a
// `CTableMainFrame` over its record with its own controls.
#pragma once

#include "main/table/ui/table_main_frame.h"

class Cbs_imgstyle;
class CNumEdit;
class CNumSpinCtrl;
class QCheckBox;
class QRadioButton;

class CTableProperty : public CTableMainFrame {
    Q_OBJECT
  public:
    CTableProperty(table_page_state& page, const table_page_env& env, QWidget* parent = nullptr);
    int ApplyPage() override { return ApplyTablePage(state_, env_); }
    void RestorePage() override;
    void LoadPage() override { LoadTablePage(state_); }
    bool read_controls() override;
    void show_values() override;
    // The placement and wrap buttons from the record (the page's opening).
    void open();

    QRadioButton *left = nullptr, *center = nullptr, *right = nullptr;
    // "しない" and "する": push-like, with the pictures of the two wrap modes.
    Cbs_imgstyle *noWrap = nullptr, *wrap = nullptr;
    CNumSpinCtrl* indentSpin = nullptr;  // steps only a left-aligned table's indent
    CNumEdit *indent = nullptr, *top = nullptr, *bottom = nullptr, *leftMargin = nullptr, *rightMargin = nullptr;

  private:
    void placement_changed();
    table_page_state& state_;
};

class CTableRowProperty : public CTableMainFrame {
    Q_OBJECT
  public:
    CTableRowProperty(row_page_state& page, const table_page_env& env, QWidget* parent = nullptr);
    int ApplyPage() override { return ApplyRowPage(state_, env_); }
    void RestorePage() override { RestorePageBase(state_); }
    void LoadPage() override;

  private:
    row_page_state& state_;
};

class CTableColProperty : public CTableMainFrame {
    Q_OBJECT
  public:
    CTableColProperty(column_page_state& page, const table_page_env& env, QWidget* parent = nullptr);
    int ApplyPage() override { return ApplyColumnPage(state_, env_); }
    void RestorePage() override;
    void LoadPage() override;
    bool read_controls() override;
    void show_values() override;

    CNumEdit* width = nullptr;
    CNumSpinCtrl* widthSpin = nullptr;

  private:
    column_page_state& state_;
};

class CTableCellProperty : public CTableMainFrame {
    Q_OBJECT
  public:
    CTableCellProperty(cell_page_state& page, const table_page_env& env, QWidget* parent = nullptr);
    int ApplyPage() override { return ApplyCellPage(state_, env_); }
    void RestorePage() override;
    void LoadPage() override { LoadCellPage(state_); }
    bool read_controls() override;
    void show_values() override;
    void open();

    QRadioButton *left = nullptr, *center = nullptr, *right = nullptr;
    QRadioButton *top = nullptr, *middle = nullptr, *bottom = nullptr;
    QPushButton *rising = nullptr, *falling = nullptr;
    CNumEdit *topPad = nullptr, *bottomPad = nullptr, *leftPad = nullptr, *rightPad = nullptr;
    QCheckBox* wholeTable = nullptr;

  private:
    cell_page_state& state_;
};
