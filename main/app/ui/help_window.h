// The help window: the program's own help pages (HTML in the program
// folder's "help" folder, beginning at "index.html"), shown in a window of
// their own with links between the pages. Nothing opens when the pages are
// missing.
#pragma once

#include <filesystem>

class QWidget;

// Shows the window (one for the program, raised when it exists). Returns
// false when the folder holds no "index.html".
bool show_help_window(const std::filesystem::path& help_folder, QWidget* parent);
