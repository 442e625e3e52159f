// Formula object rescaling: a formula object (`mobj`) is drawn at the size
// (`fw`, `fh`, hundredths of a point) that belongs to the character size it
// was made for, which it records as `cr-size` (older objects carry none and
// were made for 10.5 points); `bef-size` records the size before the last
// rescaling. When the character size of a side of the worksheet changes,
// that side's objects are scaled to the print style's new size S and their
// parts re-rendered, then every object's size is refreshed from its picture.
//
// Sides: the problem side (frames of type mondai and text, S = mondai-size)
// and the answer side (kotae and kaito, S = kaito-size).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The bulk conversion's pass: every object of the sides docstyle_mode names
// (3 the problem side, 6 the answer side, 9 both) is scaled from its cr-size
// (10.5 without one) to S and gets cr-size S and bef-size its old size. The
// side's formula parts are re-rendered first (in print editing or user-
// problem management, unless the restyle lock is set). 0 with the new
// document in out (which may be doc); -1 (out untouched) when the result
// would not fit the 8,388,608-byte document.
int RescaleObjectsForSize(const fcmini_edit_ctx& ctx, std::string_view doc, std::string& out,
                          const varno_style& style, const edit_env& env);

// The style check's pass: only objects without cr-size are scaled from 10.5
// to S, with cr-size S and bef-size 10.5; sides by docstyle_mode (3, 9, 10
// the problem side; 6, 9, 11, 12 the answer side; any other mode both,
// unless the view is in print editing or user-problem management). 0 or -1
// as above.
int RescaleLegacyObjects(const fcmini_edit_ctx& ctx, std::string_view doc, std::string& out,
                         const varno_style& style, const edit_env& env);

// One object start tag rewritten for the new size: the attributes through
// `ph` kept, then valign (when not kept already), fw, fh, float, margin,
// cr-size and bef-size. A tag without fw, fh or ph comes back as it was.
std::string rescale_object_tag(std::string_view tag, float new_size, bool legacy_only);

// The attributes from fw on, appended: fw="w" fh="h", float and margin when
// given, cr-size and bef-size ("%0.1f"), " />".
void AppendObjectSizeAttributes(int width, int height, std::string_view float_value, std::string_view margin,
                                float made_for, float before, std::string& buffer);
