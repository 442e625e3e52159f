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

// Whether a font installed on the machine has the family name, compared
// without regard to ASCII case as fontconfig compares families, or with
// registered_too one this process registered (which the toolkit's own
// registrations are among); a substitute the configuration names does not
// count. The answer for the installed fonts is kept for the run.
bool fc_has_family(const std::string& family, bool registered_too = false);

// A face of a font file: its path and its index in a collection.
struct fc_face {
    std::string file;
    int index = 0;
};

// The face that draws a character a font lacks, found as the screen's text
// drawing falls back: the fonts fontconfig sorts for the font's family (with
// the configuration's substitutions), the first face of each family in that
// order, and of those the first whose character set holds the character.
// False when the font file is not known to fontconfig or no face holds the
// character. The sorted list of a family is kept for the run.
bool fc_fallback_face(const std::string& font_file, int index, char32_t c, fc_face& out);

// The face fontconfig takes for a family name (with the configuration's
// substitutions), as the screen's text drawing does for a name it does not
// know. False when fontconfig gives none.
bool fc_match_face(const std::string& family, fc_face& out);
