// The view's scroll bars. The view sets their range, page step and value at
// every paint; a worksheet that grows by a line changes the range on every
// keystroke while the bar looks the same, and a plain scroll bar repaints
// itself whole on any change. This one repaints only when what it draws
// changes: the slider's place and size, or whether the value stands at an
// end of the range.
#pragma once

#include <QRect>
#include <QScrollBar>

class view_scroll_bar : public QScrollBar {
  public:
    explicit view_scroll_bar(Qt::Orientation orientation, QWidget* parent = nullptr);

  protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // What the bar's picture depends on besides its size and the style.
    struct look {
        QRect slider;
        bool at_minimum = false, at_maximum = false, empty = false;
        bool operator==(const look&) const = default;
    };
    look current_look() const;

    look painted_{};
    bool has_painted_ = false;
};
