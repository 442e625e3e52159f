/*
 * Reads each preference by key with a fallback equal to the struct's own default, so an absent key
 * gives the same value as a default-constructed object.
 */
#include "editors/formula/input/editor_settings.h"

#include "editors/formula/input/settings_folder.h"
#include "platform/profile/profile.h"
#include "platform/text/encoding.h"

zs_editor_settings zs_read_editor_settings(const std::filesystem::path& file) {
    const profile_file p(file);
    const char* s = kZsSettingsSection;
    zs_editor_settings out;
    out.two_byte_font_type = p.get_int(s, "2ByteCodeFontType", 2);
    out.school_type = p.get_int(s, "SchoolType", 3);
    // An out-of-range value becomes the default, not the nearest bound: 5 gives 3, not 4.
    if (out.school_type < 2 || out.school_type > 4) out.school_type = 3;
    out.side_space = p.get_int(s, "SideSpace", 0);
    // Both ends fall to 0 here, so 7 gives 0 rather than 6.
    if (out.side_space < 0 || out.side_space > 6) out.side_space = 0;
    out.font_size = p.get_int(s, "FontSize", 105);
    out.lines_margin = p.get_int(s, "LinesMargin", 0);
    out.convert = p.get_int(s, "Convert", 1);
    out.capital_alphabet_italic = p.get_int(s, "CapitalAlphabetItalic", 0);
    zs_blank_frame_format& b = out.blank_frame;
    // The profile holds this text in code page 932, while the struct keeps UTF-8, so it is
    // converted on the way in.
    b.name = sjis_to_utf8(p.get_string(s, "BlankFrameLastName", "", 260));
    b.display_type = p.get_int(s, "BlankFrameLastDispType", 10);
    b.top = p.get_int(s, "BlankFrameLastOffset_Top", 0);
    b.bottom = p.get_int(s, "BlankFrameLastOffset_Bottom", 0);
    b.left = p.get_int(s, "BlankFrameLastOffset_Left", 0);
    b.right = p.get_int(s, "BlankFrameLastOffset_Right", 0);
    b.equal_top_bottom = p.get_int(s, "BlankFrameLastEqualTopBottom", 0);
    b.equal_left_right = p.get_int(s, "BlankFrameLastEqualLeftRight", 0);
    return out;
}
