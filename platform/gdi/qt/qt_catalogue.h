// Qt's own texts in Japanese: the standard file, colour and print dialogs
// and the context menus of Qt's edit controls speak the teacher's language,
// as every text of the programs does. The translations are Qt's own
// catalogue (Debian's qt6-translations-l10n), loaded from Qt's translations
// folder. Both programs install it when their application starts.
#pragma once

class QCoreApplication;

// Installs Qt's Japanese catalogue on the application. Returns false when the
// catalogue is not installed; the dialogs then keep Qt's English texts.
bool install_qt_translations(QCoreApplication& app);
