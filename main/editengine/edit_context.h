// The edit context: one plain record that names the selection of an edit by
// frame id, character id (moji-id) and side and carries the text and the
// parameters of the edit, and the edit markers that the engine writes into
// the marked document. A caller clears the whole record
// (`ctx = fcmini_edit_ctx{}`) before each command and sets the fields its
// edit needs; the entries read it and write back the few out fields.
//
// Zero is not "none": a frame id of 0 names no frame (ids begin at 1), so a
// character-level selection whose end_frame is left at 0 marks its start
// with <rep-s /> and no end; -1 says "none" where the fields below say so.
//
// Beside the record stands what the edit bodies read of their neighbours
// (`edit_env`): the composed segments with the caret and anchor records,
// the worksheet view's state and own context, and the current document's
// print style, handed in as the builders' environment is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "main/compose/segments.h"
#include "main/document/records/print_style.h"
#include "main/document/records/view_state.h"

// The markers, written by exact text with one blank before the slash.
constexpr std::string_view kMarkCaret = "<caret />";
constexpr std::string_view kMarkIns = "<ins />";
constexpr std::string_view kMarkRepS = "<rep-s />";
constexpr std::string_view kMarkRepE = "<rep-e />";
constexpr std::string_view kMarkRepSK = "<rep-s-k />";
constexpr std::string_view kMarkRepEK = "<rep-e-k />";
constexpr std::string_view kMarkDelS = "<del-s />";
constexpr std::string_view kMarkDelE = "<del-e />";
constexpr std::string_view kMarkInsK = "<ins-k />";
constexpr std::string_view kMarkInsKo = "<ins-ko />";
constexpr std::string_view kMarkInsM = "<ins-m />";
constexpr std::string_view kMarkInsFK = "<ins-f-k />";
constexpr std::string_view kMarkTargetFrame = "<target-frame />";
constexpr std::string_view kMarkPend = "<pend />";

// The limits a teacher meets: the typed text of one flush, the fragment of a
// copy across frames, and the clipboard fragment of a paste (each without
// its terminating zero).
constexpr std::size_t kTypedTextLimit = 511;
constexpr std::size_t kCrossFrameFragmentLimit = 49152;
constexpr std::size_t kPasteTextLimit = 524287;

struct fcmini_edit_ctx {
    // The selection (character level) and the shared block-level fields.
    int32_t start_frame = 0;    // -1 = no start; block level: <rep-s /> before this frame
    int32_t rep_s_k_frame = 0;  // block level: <rep-s-k /> before this frame, -1 none
    int32_t start_moji = 0;     // -1 = no start
    int32_t start_side = 0;     // 1 before the character, 2 after it
    int32_t end_frame = 0;      // -1 = no range: the start marker becomes <ins />
    int32_t rep_e_k_frame = 0;
    int32_t end_moji = 0;
    int32_t end_side = 0;
    std::string text;  // the typed text, at most kTypedTextLimit bytes
    // Nonzero when the start character's paragraph is a `para` element.
    int32_t start_in_para = 0;

    // Character formatting and the typing format.
    int32_t format_request = 0;
    int32_t format_value = 0;  // typing: the underline kind, 0 thin, 1 double, 2 dotted, 3 dashed, 4 wavedash
    int32_t font_request = 0;
    int32_t select_all = 0;
    std::string jfont_name_after, jfont_name;  // UTF-8 font names; `_after` of the character after the caret
    std::string lfont_name_after, lfont_name;
    float font_size_after = 0.0f;  // points
    float font_size = 0.0f;        // points, 0 = not set
    std::string font_color_after, font_color;  // "%d,%d,%d"
    int32_t bold_state = 0, italic_state = 0, underline_state = 0, superscript_state = 0,
            subscript_state = 0;  // typing: 1 = the toolbar toggle is on
    int32_t paragraph_align = 0;
    // The border box flags the view sets for typing and deleting.
    int32_t box_unwrap = 0;
    int32_t box_selected = 0;

    // Deleting, copying and pasting.
    int32_t range_at_table = 0;    // in: the selection touches a table
    int32_t markers_reversed = 0;  // out: <rep-e /> stood before <rep-s />; nothing to store
    std::string caret_font_name;   // the font box's name at the start of the edit
    float caret_font_size = 0.0f;  // points, at the caret
    std::string caret_color;       // "%d,%d,%d", at most 11 characters
    std::string copied_fragment;   // out: the fragment of a copy or cut
    std::string paste_text;        // the fragment to paste, below kPasteTextLimit + 1 bytes
    int32_t paste_end_moved_over_table = 0;  // out
    // Out: the number of a message the command shows after a successful
    // edit (0 none); paste sets 243 when it removed a text-wrap setting.
    int32_t show_message = 0;

    // The block level: each the frame before whose start tag the marker
    // goes, -1 none.
    int32_t ins_frame = 0, ins_k_frame = 0, ins_m_frame = 0, ins_ko_frame = 0, ins_f_k_frame = 0;
    int32_t del_s_frame = 0, del_e_frame = 0;

    // 1 = every marker of side 1 is written after its character instead of
    // before it (ahead of any side-2 marker there).
    int32_t mark_after_char = 0;
};

// What the edit bodies read of their neighbours. The composed segments must
// describe the same document as the internal form the caller passes: the
// caller fills the context and calls the entry without recomposing between.
struct edit_env {
    // The composed segments, the caret and anchor records and the font table.
    const fcmini_ctx& segs;
    // The worksheet view's state; typing clears its one-shot flag.
    worksheet_view_state& view;
    // The view's own edit context, whose border box flags the delete and
    // copy bodies read even when the caller passes another context; null
    // when the caller passes the view's own.
    const fcmini_edit_ctx* view_edit = nullptr;
    // The current document's print style; null reads as the default record.
    const varno_style* style = nullptr;
};
