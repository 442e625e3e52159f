/*
 * Turns a label into a link whose address is parsed from the current text at each left press, so a
 * later change of the text also changes the target.
 */
#include "editors/plexa/ui/hyperlink_static.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>

ZvHyperLinkStatic::ZvHyperLinkStatic(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    setPalette(pal);
    // A label does not paint its Window colour by itself, so the button face set above needs this.
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QUrl ZvHyperLinkStatic::AddressOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    QUrl url = QUrl::fromUserInput(t);
    const QString scheme = url.scheme().toLower();
    // A file path typed as text becomes a file URL, which is valid but refused here by its scheme.
    if (!url.isValid() || (scheme != "http" && scheme != "https" && scheme != "mailto")) return {};
    return url;
}

void ZvHyperLinkStatic::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QUrl url = AddressOf(text());
        if (url.isValid() && opener) opener(url);
    }
    QLabel::mousePressEvent(event);
}
