// The accelerators' key sequences, through the one map between the original
// virtual-key codes and Qt's keys (platform/keys).
#pragma once

#include <QKeySequence>

#include "main/app/main_menu.h"
#include "platform/keys/vk_keys.h"

// The key sequence of an accelerator.
QKeySequence accelerator_sequence(const accelerator& a);
