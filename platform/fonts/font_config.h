// The system's fonts through fontconfig: the installed font files, and fonts
// registered privately for this process (application fonts), which the
// program's own text drawing finds by family name like installed ones.
#pragma once

#include <string>
#include <vector>

// Every installed font file that fontconfig knows (all configured folders and
// their subfolders), each path once, sorted. Empty when fontconfig cannot be
// initialised.
std::vector<std::string> fc_list_font_files();

// Registers a font file for this process. Registering a file again does
// nothing. Returns 0, or -1 when fontconfig refuses the file.
int fc_register_app_font(const std::string& path);

// Forgets every font this process registered. The files stay where they are:
// another running instance may be using them.
void fc_unregister_app_fonts();

// Whether this process has registered the file.
bool fc_is_app_font(const std::string& path);
