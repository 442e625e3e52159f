#include "main/view/ui/view_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

view_scroll_bar::view_scroll_bar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

view_scroll_bar::look view_scroll_bar::current_look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    look l;
    l.slider = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    l.at_minimum = option.sliderValue == option.minimum;
    l.at_maximum = option.sliderValue == option.maximum;
    l.empty = option.minimum == option.maximum;
    return l;
}

void view_scroll_bar::sliderChange(SliderChange change) {
    // A change the picture does not show (a range a few pixels longer
    // whose slider stays on the same pixels) leaves the bar as it is.
    if (has_painted_ && isVisible() && current_look() == painted_) return;
    QScrollBar::sliderChange(change);
}

void view_scroll_bar::paintEvent(QPaintEvent* event) {
    painted_ = current_look();
    has_painted_ = true;
    QScrollBar::paintEvent(event);
}
