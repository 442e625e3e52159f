// The whole formula on the clipboard as an object for other programs
// (command 33005): its picture as an enhanced metafile and as PNG at 100 %,
// and its part file under a private type. Nothing is embedded in this
// build, so the part file stands in for the embedded object's data.
#pragma once

class ZmControlDocument;
class gdi_qt_font_engine;

inline constexpr const char* kZsPartFileMime = "application/x-zentrel-formula-part";

// 1 when the clipboard took it, 0 when the formula has no picture.
int zs_copy_formula_object(ZmControlDocument& doc, gdi_qt_font_engine* fonts);
