/*
 * Runs the status bar, its zoom slider and a splitter whose first column can be hidden. The bar's
 * resizeEvent() places the child controls and stores the numbers from which pane_rect() builds the
 * panes, so painting and tool tip lookup work on the same rectangles. The slider reports through
 * changed() after a button press or a release of the thumb, while setValue() called from code
 * emits nothing. The splitter remembers the width of its first column when hiding it and uses that
 * number when showing it again.
 */
#include "main/app/ui/common/bar_controls.h"

#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolTip>

#include "main/app/status_layout.h"
#include "main/app/zoom.h"

namespace {

QRect to_qrect(const bar_rect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

}  // namespace

CVarnoSlider::CVarnoSlider(QWidget* parent) : QWidget(parent) {
    minus_ = new QPushButton("-", this);
    plus_ = new QPushButton("+", this);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName("zoom-slider");
    slider_->setTickPosition(QSlider::NoTicks);
    for (QPushButton* b : {minus_, plus_}) {
        // Without focus the buttons leave the keyboard where it was when they are clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFlat(true);
    }
    connect(minus_, &QPushButton::clicked, this, &CVarnoSlider::press_minus);
    connect(plus_, &QPushButton::clicked, this, &CVarnoSlider::press_plus);
    // valueChanged is not connected, so dragging the thumb emits no changed() until it is let go.
    connect(slider_, &QSlider::sliderReleased, this, &CVarnoSlider::release);
}

void CVarnoSlider::setRange(int minimum, int maximum) {
    slider_->setRange(minimum, maximum);
}
void CVarnoSlider::setPageStep(int step) {
    slider_->setPageStep(step);
}
void CVarnoSlider::setTick(int position) {
    tick_ = position;
    update();
}
void CVarnoSlider::setValue(int value) {
    slider_->setValue(value);
}
int CVarnoSlider::value() const {
    return slider_->value();
}
int CVarnoSlider::maximum() const {
    return slider_->maximum();
}

// The step goes to the neighbouring multiple, not a fixed distance: 95 becomes 90 here and 100 in
// press_plus(). The value is read back from the slider because QSlider clamps it to its range, and
// changed() is emitted even if the position stayed the same.
void CVarnoSlider::press_minus() {
    slider_->setValue(slider_minus(slider_->value(), step_));
    emit changed(slider_->value());
}

void CVarnoSlider::press_plus() {
    slider_->setValue(slider_plus(slider_->value(), step_));
    emit changed(slider_->value());
}

// With an empty preset list the thumb stays where it was dropped. The maximum is passed along as a
// further target: with presets up to 200 and a maximum of 300, a release at 250 ends at 300.
void CVarnoSlider::release() {
    if (!snaps_.empty()) slider_->setValue(slider_snap(slider_->value(), snaps_, slider_->maximum()));
    emit changed(slider_->value());
    slider_->setFocus();
}

// The buttons are squares as high as the control and the slider gets the rest: at 198 by 22 that
// is 198 - 44 = 154. The clamp keeps the width from going negative when the two squares do not
// fit.
void CVarnoSlider::resizeEvent(QResizeEvent*) {
    const int h = height(), w = width();
    minus_->setGeometry(0, 0, h, h);
    plus_->setGeometry(w - h, 0, h, h);
    slider_->setGeometry(h, 0, std::max(0, w - 2 * h), h);
}

CToolTipStatusBar::CToolTipStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("status-bar");
    setSizeGripEnabled(false);
    setMinimumHeight(24);
    setMaximumHeight(24);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->hide();
    slider_ = new CVarnoSlider(this);
    slider_->setRange(kZoomMin, kZoomMax);
    slider_->setPageStep(30);
    slider_->setTick(100);
    label_ = new QLabel(this);
    label_->setObjectName("zoom-label");
    label_->setAlignment(Qt::AlignCenter);
    setMouseTracking(true);
}

// The constructor does not hand the children to addWidget(), so their places come from here. The
// pane numbers must be stored before the repaint that update() requests.
void CToolTipStatusBar::resizeEvent(QResizeEvent*) {
    const status_bar_layout l = layout_status_bar(width(), height());
    progress_->setGeometry(to_qrect(l.progress));
    slider_->setGeometry(to_qrect(l.slider));
    label_->setGeometry(to_qrect(l.label));
    four_panes_ = l.four_panes;
    pane0_ = l.pane0_width;
    progress_left_ = l.progress.left;
    update();
}

void CToolTipStatusBar::show_progress(bool on) {
    progress_->setVisible(on);
    slider_->setVisible(!on);
    label_->setVisible(!on);
}

// Panes 1 and 2 are 17 pixels wide and pane 3 ends 44 pixels left of the progress control. With
// pane0_ at 500 they start at 500, 517 and 534. Without four panes the rectangle is empty and
// contains no point, so tip_at() finds nothing.
QRect CToolTipStatusBar::pane_rect(int pane) const {
    if (!four_panes_) return {};
    const int x1 = pane0_, x2 = x1 + 17, x3 = x2 + 17;
    const int end = progress_left_ - 44;
    switch (pane) {
    case 0: return QRect(0, 2, x1, height() - 4);
    case 1: return QRect(x1, 2, 17, height() - 4);
    case 2: return QRect(x2, 2, 17, height() - 4);
    default: return QRect(x3, 2, std::max(0, end - x3), height() - 4);
    }
}

// An empty name switches both icons off, whatever the caller asks for.
void CToolTipStatusBar::set_print_name(const std::u16string& name, bool number_icon, bool source_icon) {
    name_ = name;
    number_icon_ = number_icon && !name.empty();
    source_icon_ = source_icon && !name.empty();
    update();
}

QString CToolTipStatusBar::pane_text(int pane) const {
    if (pane == 1) return number_icon_ ? "問題番号" : QString();
    if (pane == 2) return source_icon_ ? "出典表示" : QString();
    if (pane == 3) return QString::fromStdU16String(status_print_name(name_));
    return {};
}

// Pane 0 is skipped because it has no tip. For pane 3 the shown text is handed over with the full
// name, so that a cut name can be answered in full.
QString CToolTipStatusBar::tip_at(const QPoint& p) const {
    for (int pane = 1; pane <= 3; ++pane) {
        if (!pane_rect(pane).contains(p)) continue;
        const QString text = pane_text(pane);
        const std::u16string t(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
        return pane == 3 ? QString::fromStdU16String(status_name_tip(name_, t)) : text;
    }
    return {};
}

bool CToolTipStatusBar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = tip_at(help->pos());
        // Pane 3 holds a single space when there is no name; trimming keeps that from opening a
        // blank tip.
        if (tip.trimmed().isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QStatusBar::event(event);
}

void CToolTipStatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!four_panes_) return;
    p.setPen(palette().mid().color());
    // drawRect() with a one pixel pen covers one pixel more than the width and height, hence the
    // -1 to stay inside the pane.
    for (int pane = 0; pane < 4; ++pane) p.drawRect(pane_rect(pane).adjusted(0, 0, -1, -1));
    p.setPen(palette().windowText().color());
    const QRect r1 = pane_rect(1), r2 = pane_rect(2);
    // The two icon panes: a small mark for the problem numbers and the sources.
    if (number_icon_) p.drawText(r1, Qt::AlignCenter, "番");
    if (source_icon_) p.drawText(r2, Qt::AlignCenter, "出");
    p.drawText(pane_rect(3).adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, pane_text(3));
}

splitex::splitex(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
    setChildrenCollapsible(false);
}

int splitex::column_count() const {
    int n = 0;
    // isVisibleTo() asks whether the column would show with the splitter, so the count also holds
    // before the splitter itself is on screen.
    for (int i = 0; i < count(); ++i) n += widget(i)->isVisibleTo(this) ? 1 : 0;
    return n;
}

void splitex::HideColumn() {
    if (count() < 2 || !widget(0)->isVisibleTo(this)) return;
    // The width must be read before hide(), since a hidden widget reports a size of 0.
    hidden_width_ = sizes().value(0);
    widget(0)->hide();
}

void splitex::ShowColumn() {
    if (count() < 2 || widget(0)->isVisibleTo(this)) return;
    widget(0)->show();
    // A width of 0 or the initial -1 means there is nothing to restore. Otherwise, in a splitter
    // 1000 wide with a 5 pixel handle, a remembered 300 leaves 695 for the second column.
    if (hidden_width_ > 0) {
        const int total = width();
        setSizes({hidden_width_, std::max(0, total - hidden_width_ - handleWidth())});
    }
}
