// What the page area draws over a cached page bitmap (`CDocArea::Paint`):
// the selection highlight (whole cells of one table, or the selected text
// line by line), the object marker under a selected formula or figure part,
// and, in block display, the frames of the blocks with their brackets. The
// places come from the drawn rectangles the page drawing wrote back (1/100 pt
// in the page column); the highlight is a list of rectangles that the view
// fills and combines with the page's pixels, the block frames are drawn onto
// a device context through the rule helpers (rules.h).
#pragma once

#include <cstdint>
#include <vector>

#include "main/compose/segments.h"
#include "main/view/view_state.h"
#include "platform/gdi/gdi_dc.h"

// Colours of the page area.
constexpr gdi_color kPageSurround = gdi_rgb(128, 128, 128);
constexpr gdi_color kSelectionColour = gdi_rgb(167, 176, 201);
constexpr gdi_color kCaretCellColour = gdi_rgb(211, 216, 228);
constexpr gdi_color kObjectMarkerColour = gdi_rgb(90, 249, 250);
constexpr gdi_color kInfoBarBackground = gdi_rgb(51, 51, 51);
constexpr gdi_color kInfoBarText = gdi_rgb(251, 255, 255);
constexpr gdi_color kRulerBackground = gdi_rgb(240, 240, 240);

// A rectangle in the page column (1/100 pt, y with the page's top) and its
// fill colour.
struct area_rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    gdi_color colour = kSelectionColour;
};

// `DrawSelectionHighlight`'s rectangles on a page (1-based), in the order
// they are filled. Empty without a selection.
std::vector<area_rect> SelectionHighlightRects(const fcmini_ctx& ctx, int page);

// `DrawObjectMarkers`' lines: a 2-pixel line under each selected formula,
// figure or picture part (as a rectangle 1/100 pt high: the view draws it 2
// pixels below the part).
std::vector<area_rect> ObjectMarkerRects(const fcmini_ctx& ctx, int page);

// The block classes of frame types and their frame colours.
enum block_class : int { BLOCK_QUESTION = 0, BLOCK_EXPLANATION_ANSWER = 1, BLOCK_TEXT_TITLE = 2, BLOCK_OTHER = 3 };
block_class block_class_of(int32_t frame_type);
gdi_color block_colour(block_class c, bool strong);

// `DrawBlockFrames`: the block display of one page onto the device context
// with the origin of the page's bitmap (the page's top taken off, the view's
// zoom and display shift in `view`): every frame outlined in the light
// colour of its class, the blocks of the selection in the strong colour, and
// one bracket per visible part of a block. A caller that knows where the
// page's segments lie gives their range [first, end) (end -1: the array's
// end), so that the whole array is not searched for them.
void DrawBlockFrames(const fcmini_ctx& ctx, page_view& view, gdi_dc& dc, int page, int answer_sheet_mode,
                     int first = 1, int end = -1);

// What the block display of a page draws, as one value: the frames it
// outlines (their places within the page's range, types and numbers) and
// the blocks of the selection. Equal values draw equal pixels.
uint64_t BlockFramesSignature(const fcmini_ctx& ctx, const page_view& view, int page, int answer_sheet_mode,
                              int first = 1, int end = -1);

// The block parts of a page for their brackets (`BuildFramePosMap`):
// consecutive frames of the same problem, small-problem number and class
// form one part (its rectangle widened by 300 on each side); whether the
// block continues from before the page or after it.
struct block_part {
    int32_t mondai_id = 0, small_number = 0;
    block_class cls = BLOCK_OTHER;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool continued_from = false, continues_to = false;
    int first_frame = 0, last_frame = 0;
};
std::vector<block_part> BuildFramePosMap(const fcmini_ctx& ctx, int page, int first = 1, int end = -1);
