/*
 * Paints the rows laid out by LayoutPreview for the widget's current size, on white and in one
 * pass: black frames first, then the grey cells.
 */
#include "main/settings/ui/answer_preview.h"

#include <QPainter>

namespace {

QRect to_qrect(const preview_rect& r) {
    // The right and bottom edges are exclusive, whereas QRect's corner points are inclusive: left
    // 10, right 20 gives pixels 10 to 19.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

}  // namespace

CPreviewAnswerColumn::CPreviewAnswerColumn(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(60, 40);
}

void CPreviewAnswerColumn::Reset() {
    ResetPreview(preview_);
    update();
}

void CPreviewAnswerColumn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    const preview_drawing d = LayoutPreview(preview_, width(), height());
    for (const preview_rect& r : d.frames) p.drawRect(to_qrect(r).adjusted(0, 0, -1, -1));
    for (const preview_rect& r : d.fills)
        if (r.right > r.left && r.bottom > r.top) p.fillRect(to_qrect(r), QColor(204, 204, 204));
}

void CPreviewAnswerColumn::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    update();
}
