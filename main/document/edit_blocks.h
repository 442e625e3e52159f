// The worksheet document's part of the edit environment: the edit engine
// reads the document's block index through a lookup the document fills
// (main/editengine/block_lookup.h), since the engine lies below it.
#pragma once

#include "main/document/print_doc.h"
#include "main/editengine/edit_context.h"

// GetBlockSegment of the document, rebuilding its block index when it is
// marked dirty. The document must outlive the lookup.
block_segment_fn DocumentBlockLookup(CPrintDoc& doc);

// The edit environment over the document's composed segments and block
// index, the view's state and the print style. The document must have its
// composition context (env.ctx).
edit_env DocumentEditEnv(CPrintDoc& doc, worksheet_view_state& view, const varno_style* style);
