// The one map between the original virtual-key codes (the accelerator
// tables, the editors' shortcut files) and Qt's keys.
#pragma once

#include <Qt>

// The Qt key of a virtual-key code (letters and digits are their ASCII
// codes); Qt::Key_unknown for a code without one.
Qt::Key qt_key_of_vk(int vk);
// The virtual-key code of a Qt key; 0 for a key without one.
int vk_of_qt_key(int key);
