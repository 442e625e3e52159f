#include "main/settings/answer_preview.h"

#include <algorithm>

namespace {

constexpr int kInset = 15;
constexpr int kMaxBoxHeight = 12;
constexpr int kNumberCellWidth = 7;

// `CPreviewAnswerColumn::DrawBox`: the box, its number cell and the cell's
// inside.
void draw_box(preview_drawing& d, const preview_rect& box, int32_t layout) {
    d.frames.push_back(box);
    preview_rect cell = box;
    if (layout == PREVIEW_VERTICAL) cell.bottom = box.top + (box.bottom - box.top) / 2;
    else cell.right = box.left + kNumberCellWidth;
    d.frames.push_back(cell);
    d.fills.push_back({cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1});
}

}  // namespace

void ResetPreview(answer_preview& p) {
    p.rows = 0;
    p.boxes.fill(0);
}

preview_drawing LayoutPreview(const answer_preview& p, int width, int height) {
    preview_drawing d;
    d.frames.push_back({0, 0, width, height});
    const int rows = std::clamp<int32_t>(p.rows, 0, kPreviewRows);
    if (rows == 0) return d;
    const int left = kInset, top = kInset, right = width - kInset;
    const int W = width - 2 * kInset, H = height - 2 * kInset;
    const bool vertical = p.layout == PREVIEW_VERTICAL;
    const int h = std::min(kMaxBoxHeight, vertical ? H / (2 * rows) : H / rows);
    double y = top;
    for (int r = 0; r < rows; ++r) {
        const int n = p.boxes[std::size_t(r)];
        if (n > 0) {
            const double w = double(W) / n;
            double x = left;
            for (int j = 0; j < n; ++j) {
                preview_rect box;
                box.left = int(x);
                box.right = j == n - 1 ? right + 1 : int(x + w + 0.5 + 1);
                box.top = int(y);
                box.bottom = int(y + h) + (vertical ? h : 0);
                draw_box(d, box, p.layout);
                x += w;
            }
        } else {
            d.frames.push_back({left, int(y), left + W + 1, int(y) + h});
        }
        y += h - 1;
        if (vertical && n > 0) y += h - 1;
    }
    return d;
}
