#include "platform/keys/vk_keys.h"

namespace {

struct key_pair {
    int vk;
    Qt::Key key;
};

constexpr key_pair kKeys[] = {
    {0x08, Qt::Key_Backspace}, {0x09, Qt::Key_Tab},    {0x0D, Qt::Key_Return}, {0x1B, Qt::Key_Escape},
    {0x20, Qt::Key_Space},     {0x21, Qt::Key_PageUp}, {0x22, Qt::Key_PageDown}, {0x23, Qt::Key_End},
    {0x24, Qt::Key_Home},      {0x25, Qt::Key_Left},   {0x26, Qt::Key_Up},     {0x27, Qt::Key_Right},
    {0x28, Qt::Key_Down},      {0x2D, Qt::Key_Insert}, {0x2E, Qt::Key_Delete}, {0x70, Qt::Key_F1},
    {0x71, Qt::Key_F2},        {0x72, Qt::Key_F3},     {0x73, Qt::Key_F4},     {0x74, Qt::Key_F5},
    {0x75, Qt::Key_F6},        {0x76, Qt::Key_F7},     {0x77, Qt::Key_F8},     {0x78, Qt::Key_F9},
    {0x79, Qt::Key_F10},       {0x7A, Qt::Key_F11},    {0x7B, Qt::Key_F12},
};

}  // namespace

Qt::Key qt_key_of_vk(int vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return Qt::Key(vk);
    for (const key_pair& k : kKeys)
        if (k.vk == vk) return k.key;
    return Qt::Key_unknown;
}

int vk_of_qt_key(int key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return key;
    for (const key_pair& k : kKeys)
        if (int(k.key) == key) return k.vk;
    return 0;
}
