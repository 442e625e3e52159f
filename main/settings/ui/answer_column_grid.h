// `CSolutionColGrid`, the editable list of the answer-print page: one row
// per large problem of the answer sheet (No, 大問, 小問数, 小問数/行) with
// spin-button cells for the two counts and the trailing empty row that
// typing turns into a real one. The rows live in the model of
// main/settings/answer_columns.h; the table only shows them and forwards
// keystrokes, finished edits and spin steps to it.
#pragma once

#include <QElapsedTimer>
#include <QTableWidget>

#include "main/settings/answer_columns.h"

class CSolutionColGrid : public QTableWidget {
    Q_OBJECT
  public:
    explicit CSolutionColGrid(QWidget* parent = nullptr);

    answer_column_grid& grid() { return grid_; }
    void FillFromRecord(const PrintRecord* record);
    void StoreToRecord(PrintRecord* record) const;
    int Validate(const settings_ui& ui);
    void InsertRow();
    void MoveRowUp();
    void MoveRowDown();
    void DeleteRow();
    void ResetRows();
    // One spin step in a count cell (+1 up, -1 down), as its arrows give.
    void Spin(int row, int column, int direction);
    // Shows the model's rows and current cell again.
    void Refresh();
    // The rectangle of a count cell's up or down arrow (viewport pixels).
    QRect spin_rect(int row, int column, int direction) const;
    bool spun_recently(int column) const;

  signals:
    // The rows or the current row changed: the page's buttons follow.
    void changed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    friend class spin_cell_delegate;
    void current_moved(int row, int column);

    answer_column_grid grid_;
    QElapsedTimer last_spin_[2];
    bool refreshing_ = false;
};
