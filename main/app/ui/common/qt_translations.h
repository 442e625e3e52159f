// Qt's own texts in Japanese: the standard file, colour and print dialogs
// and the context menus of Qt's edit controls speak the teacher's language,
// as every text of the program does. The translations are Qt's own catalogue
// (Debian's qt6-translations-l10n), loaded from Qt's translations folder.
#pragma once

#include <QString>

class QCoreApplication;

// Installs Qt's Japanese catalogue on the application. Returns false when the
// catalogue is not installed; the dialogs then keep Qt's English texts.
bool install_qt_translations(QCoreApplication& app);

// The folder a file dialog of the program opens in: the folder of the last
// file the teacher chose in any file dialog of this run while it exists, else
// the teacher's documents folder, else the home folder.
QString file_dialog_start_folder();
// Records the folder of a file the teacher chose in a file dialog.
void remember_file_dialog_choice(const QString& chosen_path);
