// Refreshing the sizes of formula (`mobj`) and figure (`dobj`) objects from
// their pictures: after an edit that may have replaced part files (undo,
// redo, a document style change, a re-imported formula or figure) every
// object whose id names a problem and a part ("12345678_frm001") takes its
// `fw` and `fh` (hundredths of a point) from the part's ".emf" in the
// object's folder: the problem's parts folder, or the print head folder for
// the title frame and a hidden all-answers frame. The document is walked
// with TinyXML and printed again.
//
// A formula picture is measured in screen pixels at 96 dpi; a figure by its
// metafile frame at the zoom of the text file beside it ("zoom=%d", written
// as 100 when missing).
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "main/editengine/edit_context.h"

// The part's size in hundredths of a point (mode 0 formula, 1 figure): 0, or
// -1 when the picture cannot be read. fx supplies the zoom file of figures
// (null: zoom 100, nothing written).
int GetObjectPartSize(const std::filesystem::path& part, int mode, int& height, int& width,
                      const format_services* fx);

// The part picture of an object id in its folder kind (0 ordinary, 1 print
// head, 2 hidden answer head), or an empty path when the id is no problem id
// of digits, "_" and a bare part name, or no folder is named for it.
std::filesystem::path object_part_picture(std::string_view id, int folder_kind, const edit_env& env);

// Rewrites the document in place: 0; -1 (the document unchanged) when it
// has no fctext element with a child, the page style cannot be read, the
// blanks cannot be protected, or the printed document would not fit the
// 8,388,608-byte document.
int RefreshObjectSizes(std::string& doc, const edit_env& env);

// The same sizes written into the text itself: every `fw` and `fh` value of
// a formula or figure object whose picture can be read becomes the
// picture's size, and nothing else of the text changes, so that a text
// whose objects already have their sizes comes back byte for byte. The
// number of values changed.
int RefreshObjectSizesInPlace(std::string& doc, const edit_env& env);

// An object's size in hundredths of a point.
struct object_part_size {
    int width = 0, height = 0;
};

// A size narrowed to a table column of whole millimetres, as the re-import
// narrows an edited object: when the column is narrower, the width becomes
// the column and the height keeps the proportion, both in whole points.
object_part_size NarrowToColumn(object_part_size size, int column_mm);

// The `fw` and `fh` of the formula and figure objects whose ids are keys of
// sizes take those sizes, in place, nothing else of the text changing (the
// pictures of a batch restyle, measured by the job that rewrote them); an
// object in a table cell narrowed to its column. The number of values
// changed.
int WriteObjectSizesInPlace(std::string& doc, const std::map<std::string, object_part_size>& sizes);

// The pixel size of a picture file as the insert command reads it: a
// metafile by its header, any other picture decoded; false when it cannot be
// read or is empty.
bool ReadPicturePixels(const std::filesystem::path& path, int32_t& width, int32_t& height);

// The widths a worksheet's objects stand in (1/100 pt): the text column of
// its ordinary frames and the body across the columns of its frames that
// span them (`multicol`).
struct object_fit_widths {
    int32_t column = 0, body = 0;
    bool operator==(const object_fit_widths&) const = default;
};

// `FitObjectsToColumnWidth` after the layout's widths changed from `was` to
// `now`: a formula or figure part (`mobj`, `dobj`) or a picture (`figure`)
// outside tables is fitted again from its own size (its part's or file's)
// to the width its frame has now when it is wider than that width, or when
// it was fitted to the width the frame had (as wide as that, within a point,
// and narrower than its own size): as wide as its own size when the frame
// holds that, else as wide as the frame and its height in proportion, never
// less than 1 mm high. Parts take whole points, pictures "%.6f" points as
// inserted. Objects whose part or file cannot be read keep their size. The
// text changes in place; the number of objects changed.
int FitObjectsToColumnWidth(std::string& doc, const edit_env& env, object_fit_widths was, object_fit_widths now);
