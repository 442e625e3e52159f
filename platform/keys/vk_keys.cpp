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
    // The punctuation keys of a Japanese keyboard, unshifted.
    {0xBA, Qt::Key_Colon},     {0xBB, Qt::Key_Semicolon}, {0xBC, Qt::Key_Comma}, {0xBD, Qt::Key_Minus},
    {0xBE, Qt::Key_Period},    {0xBF, Qt::Key_Slash},  {0xC0, Qt::Key_At},     {0xDB, Qt::Key_BracketLeft},
    {0xDC, Qt::Key_Backslash}, {0xDD, Qt::Key_BracketRight}, {0xDE, Qt::Key_AsciiCircum},
    {0xE2, Qt::Key_Underscore},
};

// The same keys shifted on a Japanese keyboard: the key of the character.
constexpr key_pair kShifted[] = {
    {'1', Qt::Key_Exclam},        {'2', Qt::Key_QuoteDbl},  {'3', Qt::Key_NumberSign}, {'4', Qt::Key_Dollar},
    {'5', Qt::Key_Percent},       {'6', Qt::Key_Ampersand}, {'7', Qt::Key_Apostrophe}, {'8', Qt::Key_ParenLeft},
    {'9', Qt::Key_ParenRight},    {0xBD, Qt::Key_Equal},    {0xDE, Qt::Key_AsciiTilde}, {0xDC, Qt::Key_Bar},
    {0xDC, Qt::Key_yen},          {0xC0, Qt::Key_QuoteLeft}, {0xDB, Qt::Key_BraceLeft}, {0xBB, Qt::Key_Plus},
    {0xBA, Qt::Key_Asterisk},     {0xDD, Qt::Key_BraceRight}, {0xBC, Qt::Key_Less},    {0xBE, Qt::Key_Greater},
    {0xBF, Qt::Key_Question},
};

// The numeric keypad: its digits and operators have codes of their own.
constexpr key_pair kKeypad[] = {
    {0x6A, Qt::Key_Asterisk}, {0x6B, Qt::Key_Plus}, {0x6D, Qt::Key_Minus}, {0x6E, Qt::Key_Period},
    {0x6F, Qt::Key_Slash},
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
    for (const key_pair& k : kShifted)
        if (int(k.key) == key) return k.vk;
    return 0;
}

int vk_of_qt_key(int key, bool keypad) {
    if (!keypad) return vk_of_qt_key(key);
    if (key >= '0' && key <= '9') return 0x60 + (key - '0');
    for (const key_pair& k : kKeypad)
        if (int(k.key) == key) return k.vk;
    return vk_of_qt_key(key);
}

bool vk_shift_of_qt_key(int key, bool keypad, bool shift) {
    if (keypad) return shift;
    // A punctuation character names its key and its Shift state: the ones
    // a Japanese keyboard types unshifted, then the shifted ones.
    for (const key_pair& k : kKeys)
        if (int(k.key) == key && k.vk >= 0xBA && k.vk <= 0xDE) return false;
    for (const key_pair& k : kShifted)
        if (int(k.key) == key) return true;
    return shift;
}
