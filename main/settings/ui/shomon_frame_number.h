// `CShomonFrameNumber`, the dialog 小問枠数指定 of the four commands on an
// answer sheet's sub-question frame table (小問枠を上に追加, 小問枠を下に追加,
// 小問枠を分割して挿入, 小問枠を分割): the count of frames in a digits-only
// edit with an up-down whose range the command sets, 作成 and キャンセル.
// 作成 checks the count against the room at the selection (main/settings/
// sub_frame_count.h) and stays open with the check's message; on success
// the count, the number box and the cell to the left are left for the
// command.
#pragma once

#include <QDialog>
#include <functional>

#include "main/settings/sub_frame_count.h"

class QLineEdit;
class QPushButton;

class CShomonFrameNumber : public QDialog {
    Q_OBJECT
  public:
    explicit CShomonFrameNumber(QWidget* parent = nullptr);

    // The command that opens the dialog (SUBFRAME_ADD_ABOVE ..
    // SUBFRAME_SPLIT), set before it is shown.
    int mode = SUBFRAME_NONE;
    // The small-question number size of the answer sheet's style (the
    // number box is 2.4 times it).
    double shomon_size = 0;
    // Measures the room at the selection: the mark and cell widths with the
    // cell to the left, and the page column of the print in hand; false
    // when the selection lies in no table cell.
    std::function<bool(sub_frame_room& room)> measure;

    // Left for the command after 作成 (also after a refused count: the
    // count and the number box).
    int SubFrameCount = 0;
    double SubFrameNumberWidth = 0;  // points
    int SubFrameLeftIsCell = 0;
    double SubFrameLeftWidth = 0;  // millimetres

    // The up-down's range and start value for the mode (run when shown).
    void OnInitDialog();
    // A text typed: held to 1 .. 99.
    void OnChangeCount();
    // The up-down's arrows (+1, -1), within the mode's range.
    void Step(int direction);
    // 作成.
    void OnOK();

    QLineEdit* count_edit() const { return edit_; }
    QPushButton* button(int id) const;
    sub_frame_range range() const { return range_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QLineEdit* edit_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    sub_frame_range range_;
};
