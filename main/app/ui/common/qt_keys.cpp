/*
 * Builds a Qt key sequence from an accelerator by translating its modifier bits one by one and
 * mapping its virtual-key code.
 */
#include "main/app/ui/common/qt_keys.h"

QKeySequence accelerator_sequence(const accelerator& a) {
    int mods = 0;
    if (a.modifiers & ACCEL_CONTROL) mods |= Qt::ControlModifier;
    if (a.modifiers & ACCEL_SHIFT) mods |= Qt::ShiftModifier;
    if (a.modifiers & ACCEL_ALT) mods |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(Qt::KeyboardModifiers(mods), qt_key_of_vk(a.key)));
}
