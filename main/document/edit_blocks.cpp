/*
 * Lets the edit engine reach the document's block index through a lookup that holds the document
 * by reference.
 */
#include "main/document/edit_blocks.h"

block_segment_fn DocumentBlockLookup(CPrintDoc& doc) {
    return [&doc](int32_t block_id) { return doc.GetBlockSegment(block_id); };
}

edit_env DocumentEditEnv(CPrintDoc& doc, worksheet_view_state& view, const varno_style* style) {
    edit_env env{*doc.env.ctx, view, nullptr, style};
    env.block_segment = DocumentBlockLookup(doc);
    return env;
}
