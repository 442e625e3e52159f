// The message box of the editors' windows: the answerer of the editors'
// message path (editors/tools/core/editor_messages.h), a modal QMessageBox
// over the active window with the caption, buttons and icon asked for.
#pragma once

#include "editors/tools/core/editor_messages.h"

class zv_qt_message_answerer : public zv_message_answerer {
  public:
    int answer(const zv_message& message) override;
};

// Installs a Qt answerer for the life of the program.
void zv_install_qt_message_box();
