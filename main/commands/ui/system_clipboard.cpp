#include "main/commands/ui/system_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

void SystemClipboard::put_block(const std::string& block, const std::string& plain) {
    auto* data = new QMimeData;
    data->setData(kTextBlockMime, QByteArray(block.data(), qsizetype(block.size())));
    data->setText(QString::fromLatin1(plain.data(), qsizetype(plain.size())));
    QApplication::clipboard()->setMimeData(data);
}

clipboard_read SystemClipboard::read() const {
    clipboard_read r;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) return r;
    r.readable = true;
    if (data->hasFormat(kTextBlockMime)) {
        const QByteArray own = data->data(kTextBlockMime);
        r.own_block = std::string(own.constData(), size_t(own.size()));
    }
    if (data->hasText()) {
        const QByteArray utf8 = data->text().toUtf8();
        r.text = std::string(utf8.constData(), size_t(utf8.size()));
    }
    return r;
}
