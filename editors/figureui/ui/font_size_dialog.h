// The modal list of character sizes that the check palette's "変更" opens:
// 6.0 to 24.0 points in half points; the given size is selected and
// scrolled to the top (the first entry when the list lacks it), and OK
// keeps the selected entry's size in tenths of a point.
#pragma once

#include <QDialog>

class QListWidget;

class ZvFontSizeDialog : public QDialog {
  public:
    static constexpr int kTemplateId = 540;
    static constexpr int kListId = 2581;

    ZvFontSizeDialog(int size, QWidget* parent = nullptr);
    // 1 for OK, 2 for Cancel.
    int DoModal();
    int Size() const { return size_; }
    QListWidget* List() const { return list_; }
    // Fills the list and selects the size (the dialog's initialisation).
    void OnInitDialog();
    void OnOK();

  private:
    int size_;
    QListWidget* list_;
    bool initialized_ = false;
};
