// The navigation bars' mode buttons: the current work mode is shown only by
// its checked button. A mode command checks its button and releases every
// other mode button of both bars; a momentary command (print, database
// management, help) shows its button checked while it runs and then gives
// the check back to the button that held it. Each button shows its checked
// or its unchecked image.
#pragma once

#include <map>
#include <string>
#include <vector>

// The mode buttons of both bars, in image-list order (workflow bar, then
// the management bar).
const std::vector<int>& mode_buttons();

struct nav_buttons {
    std::map<int, bool> checked;  // by command; absent = unchecked

    bool is_checked(int id) const;
    // Checks the button and releases every other mode button.
    void check_only(int id);
    void release(int id) { checked[id] = false; }
    // The checked button that a momentary command gives the check back to
    // (0 when none), in the order its command tests them.
    int noted(int command) const;
};

// The image of a mode button in a state: "cmd_<id>.png" unchecked,
// "cmd_<id>_on.png" checked.
std::string mode_button_image(int id, bool checked);
