// The caret and the selection put back after a recomposition (the last step
// of the worksheet view's full redraw, `DummyView::UpdateDisplay`). Every
// recomposition replaces the segment array, so the two caret records point
// into a stale array: each end is found again by identity (frame, character
// id, kind and characters), kept out of the frames the view hides, lifted out
// of a nested layout when only one end lies in it, or, when nothing can be
// restored, put where the composed document carries its caret marker.
//
// It runs after the pages were drawn, so that every segment's drawn place is
// current, and before the caller invalidates the view.
#pragma once

#include <cstdint>
#include <functional>

#include "main/compose/segments.h"

// The view's state the restoration reads and clears.
struct caret_restore_view {
    int32_t editing = 0;                // m_bEditEnabled
    int32_t search_link = 2;            // 5 while a problem search for insertion is open
    int32_t explanations_hidden = 0;    // m_bExplanationsHidden
    int32_t answers_hidden = 0;         // m_bAnswersHidden
    int32_t last_format_code = -1;      // of the formatting tool bar's last character-format command
    int32_t backspace = 0;              // a Backspace just happened
    int32_t forward_delete = 0;         // a forward delete just happened
    int32_t text_block = 0;             // the insert-text-block command runs
    int32_t select_all = 0;             // cleared by the caret home
    int32_t selecting = 0;              // m_bSelecting, cleared by the caret home
    int32_t placement_block = 0;        // the caret-placement request's block id
    int32_t placement_pending = 0;      // and its flag
};

// What the restoration asks of the view.
struct caret_restore_hooks {
    // `DummyView::CanEditInPrint`; the caret is hidden when it is false.
    std::function<bool()> can_edit_in_print;
    // `CBlockOperations::PlaceCaretInFrame` for the caret-placement request.
    std::function<void(int32_t block_id)> place_in_block;
};

// What the caller does afterwards (bits).
enum : int {
    RESTORE_HIDE_CARET = 1,    // hide (and destroy) the system caret
    RESTORE_SCROLL_CARET = 2,  // scroll the caret into view
    RESTORE_RERENDER = 4,      // draw the pages again and invalidate
    RESTORE_SYNC_TOOLBAR = 8,  // show the caret's format on the formatting bars
};

// Runs the restoration on the context's records. Returns the RESTORE_ bits.
int RestoreCaretAfterRedraw(fcmini_ctx& ctx, caret_restore_view& view, const caret_restore_hooks& hooks);

// 1 when one of the records lies in a character box (kind 6) frame
// (`IsInKind6Frame`).
int IsInKind6Frame(const fcmini_ctx& ctx, const caret_pos& r);
