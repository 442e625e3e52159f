// The one map between the original virtual-key codes (the accelerator table,
// the shortcut files) and Qt's keys.
#pragma once

#include <QKeySequence>

#include "main/app/main_menu.h"

// The Qt key of a virtual-key code (letters and digits are their ASCII
// codes); Qt::Key_unknown for a code without one.
Qt::Key qt_key_of_vk(int vk);
// The virtual-key code of a Qt key; 0 for a key without one.
int vk_of_qt_key(int key);
// The key sequence of an accelerator.
QKeySequence accelerator_sequence(const accelerator& a);
