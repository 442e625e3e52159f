// The answer-column preview as geometry: rows of answer boxes, each box
// with its shaded number cell (at the left for horizontal boxes, on top for
// vertical ones), fitted into the control's client area. The owner (the
// new-large-problem dialog) sets the rows and the layout; the control draws
// the rectangles this gives.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

constexpr int kPreviewRows = 20;
enum : int32_t { PREVIEW_HORIZONTAL = 1, PREVIEW_VERTICAL = 2 };

struct answer_preview {
    std::array<int32_t, kPreviewRows> boxes{};  // boxes in each row; 0 an empty row
    int32_t rows = 0;                           // rows in use, 0 to 20
    int32_t layout = PREVIEW_HORIZONTAL;
};

// A rectangle as the drawing calls take it: right and bottom exclusive.
struct preview_rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const preview_rect&) const = default;
};

struct preview_drawing {
    std::vector<preview_rect> frames;  // outlines, in drawing order
    std::vector<preview_rect> fills;   // the grey insides of the number cells
};

// `CPreviewAnswerColumn::Reset`.
void ResetPreview(answer_preview& preview);
// What the paint draws on a client area of width x height pixels: the outer
// frame first, then the boxes row by row.
preview_drawing LayoutPreview(const answer_preview& preview, int width, int height);
