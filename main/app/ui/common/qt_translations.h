// Qt's Japanese catalogue (install_qt_translations) and where the program's
// file dialogs open.
#pragma once

#include <QString>

#include "platform/gdi/qt/qt_catalogue.h"

// The folder a file dialog of the program opens in: the folder of the last
// file the teacher chose in any file dialog of this run while it exists, else
// the teacher's documents folder, else the home folder.
QString file_dialog_start_folder();
// Records the folder of a file the teacher chose in a file dialog.
void remember_file_dialog_choice(const QString& chosen_path);
