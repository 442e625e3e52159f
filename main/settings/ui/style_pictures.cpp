#include "main/settings/ui/style_pictures.h"

#include <QPainter>
#include <QPolygon>

namespace {

QPixmap blank(int w, int h) {
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    return p;
}

// The number 1 in the bracket or box of the style.
void draw_numbering(QPainter& p, int code) {
    QFont f = p.font();
    f.setPixelSize(9);
    p.setFont(f);
    const QRect r(0, 0, 16, 16);
    const QRect inner(4, 3, 8, 10);
    p.setPen(Qt::black);
    switch (code) {
        case 8:
            p.drawRect(inner.adjusted(-1, 0, 0, 0));
            p.drawText(inner, Qt::AlignCenter, "1");
            return;
        case 9:
            p.fillRect(inner.adjusted(-1, 0, 1, 1), Qt::black);
            p.setPen(Qt::white);
            p.drawText(inner, Qt::AlignCenter, "1");
            return;
        case 10:
            p.drawRect(inner.adjusted(-2, -1, 1, 1));
            p.drawRect(inner.adjusted(0, 1, -1, -1));
            p.drawText(inner, Qt::AlignCenter, "1");
            return;
        case 11:
            p.setRenderHint(QPainter::Antialiasing);
            p.drawEllipse(QRect(2, 2, 12, 12));
            p.drawText(r, Qt::AlignCenter, "1");
            return;
        default: break;
    }
    // Codes 1 to 7: a pair of brackets of the style's shape.
    p.drawText(r, Qt::AlignCenter, "1");
    const int l = 2, rr = 13, t = 2, b = 13;
    auto pair = [&](const QPolygon& left) {
        p.drawPolyline(left);
        QPolygon right;
        for (const QPoint& q : left) right << QPoint(l + rr - q.x(), q.y());
        p.drawPolyline(right);
    };
    switch (code) {
        case 1:  // 【】
            p.fillRect(QRect(l, t, 2, b - t + 1), Qt::black);
            p.fillRect(QRect(rr - 1, t, 2, b - t + 1), Qt::black);
            break;
        case 2:
        case 7:  // ［］ and []
            pair(QPolygon({QPoint(l + 2, t), QPoint(l, t), QPoint(l, b), QPoint(l + 2, b)}));
            break;
        case 3:
        case 6:  // （） and ()
            pair(QPolygon({QPoint(l + 2, t), QPoint(l, t + 3), QPoint(l, b - 3), QPoint(l + 2, b)}));
            break;
        case 4:  // 〔〕
            pair(QPolygon({QPoint(l + 2, t), QPoint(l, t + 2), QPoint(l, b - 2), QPoint(l + 2, b)}));
            break;
        case 5:  // 《》
            pair(QPolygon({QPoint(l + 2, t), QPoint(l, (t + b) / 2), QPoint(l + 2, b)}));
            pair(QPolygon({QPoint(l + 4, t), QPoint(l + 2, (t + b) / 2), QPoint(l + 4, b)}));
            break;
        default: break;
    }
}

}  // namespace

QIcon numbering_icon(int code) {
    QPixmap pix = blank(16, 16);
    QPainter p(&pix);
    draw_numbering(p, code);
    return QIcon(pix);
}

QPixmap gap_diagram() {
    QPixmap pix(115, 155);
    pix.fill(Qt::white);
    QPainter p(&pix);
    QFont f = p.font();
    f.setPixelSize(10);
    p.setFont(f);
    const QColor text(120, 120, 120), gap(0, 90, 200);
    // Two large questions, each with a heading line and two small questions.
    int y = 6;
    auto lines = [&](int x, int n) {
        for (int i = 0; i < n; ++i, y += 6) p.fillRect(QRect(x, y, 72 - (x - 8), 3), text);
    };
    auto marker = [&](const char* name, int from, int to) {
        p.setPen(gap);
        p.drawLine(88, from, 88, to);
        p.drawLine(85, from, 91, from);
        p.drawLine(85, to, 91, to);
        p.drawText(QRect(93, (from + to) / 2 - 6, 20, 12), Qt::AlignLeft | Qt::AlignVCenter, name);
    };
    for (int big = 0; big < 2; ++big) {
        p.setPen(Qt::black);
        p.drawRect(QRect(6, y - 1, 8, 8));
        p.fillRect(QRect(18, y + 2, 50, 3), text);
        y += 10;
        const int b_from = y;
        y += 8;
        marker("B", b_from, y);
        for (int small = 0; small < 2; ++small) {
            p.setPen(Qt::black);
            p.drawText(QRect(14, y - 4, 12, 10), Qt::AlignCenter, small == 0 ? "(1)" : "(2)");
            lines(28, 2);
            if (small == 0) {
                const int c_from = y;
                y += 8;
                marker("C", c_from, y);
            }
        }
        if (big == 0) {
            const int a_from = y;
            y += 14;
            marker("A", a_from, y);
        }
    }
    return pix;
}

QIcon row_button_icon(int resource) {
    QPixmap pix = blank(16, 16);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(40, 40, 40), 2);
    p.setPen(pen);
    switch (resource) {
        case 690:  // add a row
            p.drawLine(8, 3, 8, 13);
            p.drawLine(3, 8, 13, 8);
            break;
        case 686:  // delete a row
            p.drawLine(3, 8, 13, 8);
            break;
        case 687:  // up
            p.setBrush(QColor(40, 40, 40));
            p.drawPolygon(QPolygon({QPoint(8, 3), QPoint(13, 11), QPoint(3, 11)}));
            break;
        case 688:  // down
            p.setBrush(QColor(40, 40, 40));
            p.drawPolygon(QPolygon({QPoint(3, 5), QPoint(13, 5), QPoint(8, 13)}));
            break;
        case 689:  // delete all
            p.drawLine(4, 4, 12, 12);
            p.drawLine(12, 4, 4, 12);
            break;
        default: break;
    }
    return QIcon(pix);
}
