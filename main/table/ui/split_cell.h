// `CSplitCell`, "セルの分割": the number of columns and rows the split-cell
// command divides the caret cell into.
#pragma once

#include <QDialog>

class CNumEdit;
class QSpinBox;

class CSplitCell : public QDialog {
    Q_OBJECT
  public:
    explicit CSplitCell(QWidget* parent = nullptr);
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    CNumEdit* columns_edit() const { return columnsEdit_; }
    CNumEdit* rows_edit() const { return rowsEdit_; }
    // OK: M0169 above 30 columns or 20 rows, M0140 for a "0", nothing for
    // an empty column count; otherwise the dialog ends with the two counts.
    void OnOK();

  private:
    CNumEdit* columnsEdit_ = nullptr;
    CNumEdit* rowsEdit_ = nullptr;
    int columns_ = 2, rows_ = 1;
};
