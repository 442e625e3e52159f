// The one map between the original virtual-key codes (the accelerator
// tables, the editors' shortcut files) and Qt's keys.
#pragma once

#include <Qt>

// The Qt key of a virtual-key code (letters and digits are their ASCII
// codes); Qt::Key_unknown for a code without one.
Qt::Key qt_key_of_vk(int vk);
// The virtual-key code of a Qt key; 0 for a key without one. A shifted
// punctuation key of a Japanese keyboard answers its key's code.
int vk_of_qt_key(int key);
// The same for a key of the numeric keypad when keypad is set (its digits
// 0x60-0x69, * + - . / 0x6A-0x6F).
int vk_of_qt_key(int key, bool keypad);
// The Shift state of a key as the shortcut tables read it: a punctuation
// character typed stands for its key of a Japanese keyboard with the Shift
// state that keyboard types it with, whatever the layout needed (Ctrl+^ is
// Ctrl+Shift+6 on a US layout); other keys keep the Shift held.
bool vk_shift_of_qt_key(int key, bool keypad, bool shift);
