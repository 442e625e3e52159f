/*
 * Moves named byte blocks between the editors and Qt's clipboard, with the format name used
 * unchanged as the MIME type. Each read looks at the clipboard's data at the moment of the call. A
 * write replaces the whole content with one new QMimeData, so formats that belong together must go
 * through one set_many call.
 */
#include "editors/figureui/ui/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

QString mime_of(const std::string& name) {
    return QString::fromStdString(name);
}

}  // namespace

bool zv_qt_clipboard::has_format(const std::string& name) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(mime_of(name));
}

bool zv_qt_clipboard::get(const std::string& name, std::vector<uint8_t>& out) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(mime_of(name))) return false;
    const QByteArray bytes = data->data(mime_of(name));
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool zv_qt_clipboard::set(const std::string& name, const std::vector<uint8_t>& bytes) {
    return set_many({{name, bytes}}, {});
}

bool zv_qt_clipboard::set_many(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& formats,
                               const std::string& text) {
    if (formats.empty()) return false;
    auto* data = new QMimeData;
    for (const auto& [name, bytes] : formats) {
        const QByteArray b(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        // PNG bytes are offered as a decoded image as well; if they do not decode, the raw bytes
        // are still set below.
        if (name == "image/png") {
            QImage image;
            if (image.loadFromData(b, "PNG")) data->setImageData(image);
        }
        data->setData(mime_of(name), b);
    }
    if (!text.empty()) data->setText(QString::fromStdString(text));
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

void zv_install_qt_clipboard() {
    static zv_qt_clipboard clipboard;
    zp_set_clipboard(&clipboard);
}
