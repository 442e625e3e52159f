// Page composition: lays the document's root elements out on pages and
// columns, composing every frame with fcmini_compose, moving frames at the
// break elements, composing the page-number frame on every page and drawing
// the column rules.
#pragma once

#include <string>
#include <vector>

#include "main/compose/compose_state.h"
#include "main/compose/page_style.h"
#include "main/compose/placement_info.h"
#include "main/compose/segments.h"
#include "main/compose/xml_parser.h"

struct varno_style;

// Writes the paper segment at index 0 and every frame after it. Returns the
// index after the last segment written (the end-of-list segment included),
// or -1 with a message and ctx.last_error set.
int compose_frames(compose_state& state, const std::vector<placement_rec>& placements, int placement_count,
                   fcmini_ctx& ctx, const xml_document& doc, page_style& ps, const std::string& folder,
                   std::vector<fseg>& segs, int capacity, const varno_style* print_style, std::string& msg,
                   int debug);
