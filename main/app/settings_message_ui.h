// The program's message boxes behind the engines' messages (the settings
// and formatting dialogs' checks): a message of the table with its %s/%d
// fields filled in order, a question with OK and Cancel.
#pragma once

#include "main/settings/settings_messages.h"

settings_ui program_settings_ui();
