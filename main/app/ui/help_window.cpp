#include "main/app/ui/help_window.h"

#include <QPointer>
#include <QRect>
#include <QTextBrowser>
#include <QUrl>

bool show_help_window(const std::filesystem::path& folder, QWidget* parent) {
    std::error_code ec;
    const std::filesystem::path index = folder / "index.html";
    if (!std::filesystem::is_regular_file(index, ec)) return false;
    static QPointer<QTextBrowser> window;
    if (!window) {
        window = new QTextBrowser(parent);
        window->setWindowFlag(Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName("help-window");
        window->setWindowTitle("VARNO ヘルプ");
        window->setOpenExternalLinks(false);
        window->setSearchPaths({QString::fromStdString(folder.string())});
        window->resize(640, 560);
        // Over the right part of the main window, so the worksheet stays in sight.
        if (parent) {
            const QRect frame = parent->geometry();
            window->move(frame.right() - 640 - 40, frame.top() + 60);
        }
    }
    window->setSource(QUrl::fromLocalFile(QString::fromStdString(index.string())));
    window->show();
    window->raise();
    return true;
}
