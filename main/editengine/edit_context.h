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
#include "main/editengine/block_lookup.h"
#include "main/document/records/print_style.h"
#include "main/document/records/view_state.h"

struct edit_view_answers;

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

    // Inserting objects: the element of a formula (11, mobj) or figure (14,
    // dobj) object, the new table's columns and rows, and the picture's
    // width and height in points as the command wrote them ("%.6f").
    int32_t object_kind = 0;
    int32_t table_columns = 0, table_rows = 0;
    std::string image_width, image_height;

    // The block edits: 0 restore, 2 add a header, 3 add a footer, 4 delete a
    // header or footer frame; the side and size of the new frame (problem 1
    // or answer 0, big 1 or small 0), the answer side's frame type (3 kaito,
    // 14 kotae) or the type of the frame to delete; the spacings ("%0.2fpt")
    // the edits write; and whether the large problem that takes a new small
    // problem has no answer frame yet.
    int32_t block_op = 0;
    int32_t block_is_problem = 0, block_is_big = 0, block_frame_type = 0;
    std::string space_text_1, space_text_2, space_text_3;
    int32_t answers_absent = 0;

    // The print-break marking: the markers of a new print break (with the
    // temporary answer marker), or the <del/> of a removed one; the blocks
    // (frame ids) whose problems they name.
    int32_t pbreak_insert = 0, pbreak_remove = 0, pbreak_temp_flag = 0;
    int32_t pbreak_answer_block = 0, pbreak_problem_block = 0, pbreak_remove_block = 0;

    // 1 = every marker of side 1 is written after its character instead of
    // before it (ahead of any side-2 marker there).
    int32_t mark_after_char = 0;

    // Border boxes and character justification (border_box.h,
    // jidori_edit.h): the justification width in em (0 none), the box's
    // line kind ("thin", "double", "dotted", "dashed", "thick", "nothing",
    // or "none" to remove the box) and its margins in millimetres.
    float jidori_width = 0.0f;
    std::string kakomi_frame;
    float kakomi_margin_top = 0.0f, kakomi_margin_right = 0.0f, kakomi_margin_bottom = 0.0f,
          kakomi_margin_left = 0.0f;

    // Document styles (document_style.h): the measurement of the uniform
    // fonts and sizes of the problem side (mondai) and the answer side
    // (kaito), what to apply, and the requested values.
    int32_t same_mondai_jfont = 0, same_mondai_lfont = 0, same_mondai_size = 0;
    int32_t same_kaito_jfont = 0, same_kaito_lfont = 0, same_kaito_size = 0;
    int32_t docstyle_force = 0;
    int32_t docstyle_differs = 0;
    int32_t docstyle_mode = 0;
    std::string docstyle_mondai_jfont, docstyle_mondai_lfont;  // UTF-8
    float docstyle_mondai_size = 0.0f, docstyle_mondai_gyokan = 0.0f;
    std::string docstyle_kaito_jfont, docstyle_kaito_lfont;
    float docstyle_kaito_size = 0.0f, docstyle_kaito_gyokan = 0.0f;
    int32_t apply_mondai_jfont = 0, apply_mondai_lfont = 0, apply_mondai_size = 0;
    int32_t apply_kotae_jfont = 0, apply_kotae_lfont = 0, apply_kotae_size = 0;
    int32_t apply_kaito_jfont = 0, apply_kaito_lfont = 0, apply_kaito_size = 0;
};

struct format_services;
struct restored_frames;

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
    // What the insert and block bodies ask the view (view_answers.h); null
    // when the view could not answer (no composed document).
    const edit_view_answers* answers = nullptr;
    // What the formatting and document-style edits call and read besides
    // (format_env.h); null for none.
    const format_services* format = nullptr;
    // The document's block index (block_lookup.h); unset when no document
    // is composed.
    block_segment_fn block_segment = {};
    // The restored frames of the document's internal form (restored_frames.h)
    // that the character marking of the entry frame takes again; null
    // restores the whole form.
    restored_frames* restored = nullptr;
};
