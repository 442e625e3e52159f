// The picture of a figure: its top-level objects recorded as an enhanced
// metafile in draw mode 8, on the view's device as the reference, in the
// drawing's mapping (0.01 mm, y down). The frame is the union of the bounds
// of the objects that print (the statistics data icon does not; a drawing
// of nothing else keeps the bounds of all) grown by 50 at the right and the
// bottom, where a blank drawn with a transparent background keeps that
// corner in the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_types.h"

class ZmObject;

// The frame of the picture of these objects, as above.
gdi_rect FigurePictureFrame(const std::vector<ZmObject*>& objects);
// 1 and the metafile when one was made; 0 for no objects or no view. The
// selection is emptied and the neutral tool made current first; the draw
// mode and the metafile-output flag are put back afterwards.
int RenderObjectsToMetafile(std::vector<uint8_t>& out, const std::vector<ZmObject*>& objects);
// The picture of the whole drawing; 0 when it has no objects.
int ExportFigureMetafile(std::vector<uint8_t>& out);
// The picture of an empty drawing: a frame of 50 x 50 with only the blank
// at its corner.
void RenderBlankMetafile(std::vector<uint8_t>& out);

// The largest bitmap a figure is drawn into at the screen's 96 pixels per
// inch: 10,000 pixels a side (about 2.6 m) and 25 million pixels in all
// (100 MB at 32 bits). A drawing past it is refused, not allocated.
inline constexpr int32_t kFigureBitmapMaxSide = 10000;
inline constexpr int64_t kFigureBitmapMaxPixels = 25000000;
// The pixel size of a frame in 0.01 mm at 96 pixels per inch (at least 1 a
// side); false when it passes the limit above.
bool FigureBitmapSize(const gdi_rect& frame, int32_t& width, int32_t& height);
