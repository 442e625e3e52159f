// The tab control of the editors' bars and pages: it never keeps the
// keyboard focus, which goes back to the active drawing view, so keys typed
// after a tab click still reach the drawing.
#pragma once

#include <QTabBar>

class ZvViewManager;

class ZvTabCtrl : public QTabBar {
  public:
    explicit ZvTabCtrl(ZvViewManager& manager, QWidget* parent = nullptr);
    // Every tab of a fixed size (none: the text's size).
    void SetItemSize(QSize size) { item_size_ = size; }
    QSize tabSizeHint(int index) const override;

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    ZvViewManager& manager_;
    QSize item_size_;
};
