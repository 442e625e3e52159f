// `CAddNewDaimon`, the dialog 新規大問追加 of 大問解答欄を追加 (33257): the
// answer rows of a new large problem in a two-column grid (`CAddDaimonGrid`:
// 行No, 小問数/行 with spin arrows; a count typed or stepped in the empty row
// behind the filled ones adds a row), the layout 横 or 縦, a preview of the
// boxes and the total. 作成 checks every row against the page column and
// closes with the rows and the layout; キャンセル asks before it throws
// entered rows away.
#pragma once

#include <QDialog>
#include <QTableWidget>
#include <functional>

#include "main/blocks/answer_rows.h"

class CPreviewAnswerColumn;
class QLineEdit;
class QPushButton;

class CAddDaimonGrid : public QTableWidget {
    Q_OBJECT
  public:
    explicit CAddDaimonGrid(answer_rows& rows, QWidget* parent = nullptr);
    // The rows shown again (the filled rows and the empty row).
    void Refresh();
    // A count typed into a row (`OnEditFinish`, `OnSetCell`) and a spin
    // step (+1, -1) of a row's count (`OnCellTypeNotify`).
    void EditCount(int row, const QString& text);
    void Spin(int row, int direction);
    // The rectangle of a count cell's up or down arrow (viewport pixels).
    QRect spin_rect(int row, int direction) const;
  signals:
    void changed();

  private:
    answer_rows& rows_;
};

class CAddNewDaimon : public QDialog {
    Q_OBJECT
  public:
    explicit CAddNewDaimon(QWidget* parent = nullptr);

    // What 作成 checks the rows against: the character size at the
    // selection start, the number box and the page column (points); false
    // when there is no selection start (nothing happens then).
    std::function<bool(double& char_size, double& number_box, double& column_width)> measure;

    // After OK: `AnswerRowCounts` and `AnswerLayoutType`.
    std::vector<int32_t> AnswerRowCounts;
    int32_t AnswerLayoutType = ROWS_HORIZONTAL;

    answer_rows& rows() { return rows_; }
    CAddDaimonGrid* grid() const { return grid_; }
    QPushButton* button(int id) const;
    QLineEdit* total() const { return total_; }

    void OnCreateButton();
    void OnAddRow();
    void OnMoveRowUp();
    void OnMoveRowDown();
    void OnDeleteRow();
    void OnDeleteAllRows();
    void OnHorizontalType();
    void OnVerticalType();
    void RefreshPreview();
    void UpdateRowButtons();

  public slots:
    void reject() override;

  private:
    void start();
    int current_row() const;
    answer_rows rows_;
    CAddDaimonGrid* grid_ = nullptr;
    CPreviewAnswerColumn* preview_ = nullptr;
    QLineEdit* total_ = nullptr;
    std::vector<std::pair<int, QPushButton*>> buttons_;
};
