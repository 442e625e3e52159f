// The coloured tab control of the tool categories: owner-drawn button tabs
// in two columns, each with its text, background colour, background colour
// while selected and enabled flag. A press on a disabled tab (the spacer)
// changes nothing.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class ZvColorTabCtrl : public QWidget {
  public:
    explicit ZvColorTabCtrl(QWidget* parent = nullptr);
    // Appends a tab; its index.
    int InsertColoredItem(const QString& text, QColor background, QColor selected, bool enabled);
    int Count() const { return int(items_.size()); }
    int CurrentIndex() const { return current_; }
    // Selects a tab as a press does: false (and nothing changes) for a
    // disabled tab or an index outside the tabs.
    bool Select(int index);
    bool IsItemEnabled(int index) const;
    QString ItemText(int index) const;
    // The tab size (one column) in pixels.
    void SetItemSize(QSize size);
    QRect ItemRect(int index) const;
    QSize sizeHint() const override;
    // Called after a change of the selected tab.
    std::function<void(int index)> changed;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    struct item {
        QString text;
        QColor background, selected;
        bool enabled;
    };
    std::vector<item> items_;
    int current_ = -1;
    QSize item_size_{100, 20};
};
