// Playing a picture onto any device context: the worksheet page (screen and
// printer), the editors' previews, an image. The picture's frame is stretched
// onto the destination rectangle; the records' mapping modes, extents and
// origins apply within the picture. The device context starts the picture
// from the default state (black pen, white brush, default font, black text
// on an opaque white background) and gets its own state back afterwards.
#pragma once

#include <string>

#include "platform/emf/emf_reader.h"
#include "platform/gdi/gdi_dc.h"

// Returns 0, or -1 with "Metafile has an empty frame(emf_play)" when the
// frame has no width or height (nothing is drawn then).
int emf_play(const emf_file& file, gdi_dc& dc, const gdi_rect& dest, std::string& msg);
