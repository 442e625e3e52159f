// The map between Qt's keys and the virtual-key codes: letters, digits and
// the named keys both ways, a Japanese keyboard's punctuation (shifted too)
// and the numeric keypad.
#include "platform/keys/vk_keys.h"

#include <gtest/gtest.h>

TEST(VirtualKeys, QtKeysAndTheirCodes) {
    struct row {
        int key;
        bool keypad;
        int vk;
    };
    for (row r : {row{Qt::Key_A, false, 0x41}, {Qt::Key_7, false, 0x37}, {Qt::Key_Left, false, 0x25},
                  {Qt::Key_Slash, false, 0xBF}, {Qt::Key_Colon, false, 0xBA}, {Qt::Key_AsciiCircum, false, 0xDE},
                  {Qt::Key_Backslash, false, 0xDC}, {Qt::Key_Underscore, false, 0xE2}, {Qt::Key_At, false, 0xC0},
                  {Qt::Key_ParenLeft, false, 0x38},  // Shift+8
                  {Qt::Key_Bar, false, 0xDC},        // Shift+\ (the yen key)
                  {Qt::Key_7, true, 0x67},           // keypad 7
                  {Qt::Key_Slash, true, 0x6F},       {Qt::Key_Minus, true, 0x6D},
                  {Qt::Key_Asterisk, true, 0x6A},    {Qt::Key_Plus, false, 0xBB},
                  {Qt::Key_Launch0, false, 0}}) {
        EXPECT_EQ(vk_of_qt_key(r.key, r.keypad), r.vk) << r.key;
    }
    for (int vk : {0x41, 0x30, 0x25, 0xBF, 0xDB, 0xE2, 0x70})
        EXPECT_EQ(vk_of_qt_key(int(qt_key_of_vk(vk))), vk) << vk;
    EXPECT_EQ(qt_key_of_vk(0xFF), Qt::Key_unknown);
}

// A punctuation character stands for its key of a Japanese keyboard with
// that keyboard's Shift state, whatever the layout needed to type it.
TEST(VirtualKeys, ThePunctuationOfAnyLayoutTakesTheJapaneseShiftState) {
    struct row {
        int key;
        bool keypad, shift, read;
    };
    for (row r : {row{Qt::Key_AsciiCircum, false, true, false},  // Shift+6 on a US layout
                  {Qt::Key_AsciiCircum, false, false, false},     // its own key on a Japanese one
                  {Qt::Key_At, false, true, false},               // Shift+2 on a US layout
                  {Qt::Key_Asterisk, false, true, true},          // Shift+8 on US, Shift+: on JIS
                  {Qt::Key_Apostrophe, false, false, true},       // unshifted on US, Shift+7 on JIS
                  {Qt::Key_Semicolon, false, false, false},
                  {Qt::Key_Plus, true, false, false},             // the keypad's own key
                  {Qt::Key_S, false, true, true},                 // letters keep the Shift held
                  {Qt::Key_S, false, false, false},
                  {Qt::Key_Left, false, true, true}}) {
        EXPECT_EQ(vk_shift_of_qt_key(r.key, r.keypad, r.shift), r.read) << r.key << " " << r.shift;
    }
}
