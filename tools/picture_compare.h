// A drawn page set against a PDF's page rendered by poppler, block by
// block: where one shows ink the other does not, beyond what two
// rasterisers that place glyphs and lines a part of a pixel apart differ
// by. For the export tests and the picture sweep.
#pragma once

#include <QImage>
#include <string>
#include <vector>

// Where the blurred drawn page differs from the PDF's page by more than the
// rasterisers do, in either of two renderings of the PDF: at 96 dpi, where
// poppler draws a hairline as the screen does, one pixel wide, and at 288
// dpi averaged to 96 dpi pixels, where it draws thin strokes at their own
// width, as the screen's glyphs have them. One line for each block that
// differs; none when the pages draw alike.
std::vector<std::string> ink_differences(const QImage& drawn, const std::vector<QImage>& pdf);
