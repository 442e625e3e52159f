// The message box of the Qt program: the answerer of the one message-box
// path (main/app/message_box.h). It shows the text in a modal QMessageBox
// captioned "VARNO" over the active window, with the buttons and the icon the
// caller named; a topmost message stays above every window.
#pragma once

#include "main/app/message_box.h"

class qt_message_answerer : public message_answerer {
  public:
    int answer(const shown_message& message) override;
};

// Installs a qt_message_answerer for the life of the program.
void install_qt_message_box();
