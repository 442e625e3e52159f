#include "main/database/manage_callbacks.h"

#include "main/text/messages.h"

manage_message table_message(int number) {
    return {number, std::string(message_text(number))};
}

const char* install_phase_name(install_phase phase) {
    static const char* const names[INSTALL_PHASES] = {"unpack", "convert",    "base-check", "tables", "backup",
                                                      "merge",  "book-files", "switch",     "cleanup"};
    return phase >= 0 && phase < INSTALL_PHASES ? names[phase] : "";
}
