// `CVNListCtrl`: the list of the four classification level lists. Every
// left click toggles the clicked row alone (as a click with Ctrl held),
// right clicks are swallowed, a disabled list shows greyed as a whole and
// the selected rows keep the highlight colours without the focus. A double
// click on blank space is announced, so that the owner can clear the list.
// With single selection a click selects the clicked row alone, or unselects
// it when it was selected; every click on a row is announced with its row.
#pragma once

#include "main/app/ui/common/owner_drawn.h"

class CVNListCtrl : public CMListCtrl {
    Q_OBJECT
  public:
    explicit CVNListCtrl(QWidget* parent = nullptr);
    // The rows' key numbers (item data), in row order, of the selected rows.
    std::vector<int> selected_data() const;
    void add_row(const QString& text, int data);
    void set_single_selection(bool single) { single_ = single; }

  signals:
    void blank_double_clicked();
    void row_clicked(int row);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void set_colours();
    bool single_ = false;
};
