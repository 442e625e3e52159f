/*
 * Keeps the check marks of the mode buttons in a map keyed by command id and finds the button that
 * holds the check by testing ids in a fixed order. A momentary command has to call noted before
 * check_only, because check_only clears the very mark that noted looks for.
 */
#include "main/app/mode_buttons.h"

#include <algorithm>

#include "main/app/command_ids.h"

const std::vector<int>& mode_buttons() {
    static const std::vector<int> ids = {CMD_MODE_PROBLEM_SELECTION, CMD_MODE_PRINT_EDIT, CMD_MODE_PRINT_SETTINGS,
                                         CMD_MODE_ANSWER_SHEET,      CMD_MODE_PRINT,      CMD_MODE_MYDB,
                                         CMD_MODE_DATABASE,          CMD_MODE_HELP};
    return ids;
}

bool nav_buttons::is_checked(int id) const {
    // Looks up with find, so asking about an unknown id adds no entry.
    const auto it = checked.find(id);
    return it != checked.end() && it->second;
}

void nav_buttons::check_only(int id) {
    // An id outside the mode list matches no button and leaves them all released.
    for (int b : mode_buttons()) checked[b] = b == id;
    // Two buttons of the management bar that only ever lose their check.
    checked[33131] = checked[33269] = false;
}

int nav_buttons::noted(int command) const {
    static const std::vector<int> order = {CMD_MODE_PROBLEM_SELECTION, CMD_MODE_PRINT_EDIT, CMD_MODE_PRINT_SETTINGS,
                                           CMD_MODE_PRINT, CMD_MODE_ANSWER_SHEET, CMD_MODE_MYDB, CMD_MODE_DATABASE,
                                           CMD_MODE_HELP};
    static const std::vector<int> database = {CMD_MODE_PROBLEM_SELECTION, CMD_MODE_PRINT_EDIT, CMD_MODE_PRINT_SETTINGS,
                                              CMD_MODE_PRINT, CMD_MODE_DATABASE, CMD_MODE_HELP, CMD_MODE_ANSWER_SHEET,
                                              33131, 33269, CMD_MODE_MYDB};
    // The order decides when several are checked: with print edit and help both checked, a print
    // command gets print edit.
    for (int id : command == CMD_MODE_DATABASE ? database : order)
        if (id != command && is_checked(id)) return id;
    return 0;
}

std::string mode_button_image(int id, bool checked) {
    return "cmd_" + std::to_string(id) + (checked ? "_on" : "") + ".png";
}
