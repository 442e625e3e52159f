#include "platform/gdi/qt/qt_catalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool install_qt_translations(QCoreApplication& app) {
    // Owned by the application, which removes it when it is destroyed.
    auto* translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_", folder)) {
        delete translator;
        return false;
    }
    return app.installTranslator(translator);
}
