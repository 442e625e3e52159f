// What the edit engine reads of a composed segment, by meaning, mapped onto
// the composer's record (main/compose/segments.h) in this one place. The
// engine's bodies name the fields as below and never the record's own
// layout.
//
// Facts of the composer's record that these mappings rest on:
// - A worksheet frame's segment carries its frame id (the number of the
//   internal form's "f%03d") in frame.frame_no, which is also its block id;
//   every segment made from its text carries the same number in
//   owner_frame. A frame opened for a table cell's or a nested block's
//   content carries frame type 0 and its worksheet frame's id.
// - The content of a table cell or a nested block (enclosed characters, a
//   border box, a jidori run) stands in the array before the line that
//   holds the object, so an object's content has lower indexes than the
//   object's own segment.
// - Font index 0 is the first used font, not "none": every character has a
//   font of the table.
// - A character that stands for a jidori run (the run's characters) links
//   to the run's segment (kind 15); the first and the last character of the
//   run carry the run's before and after flags.
// - Paragraph numbers count the paragraphs of one frame (or one nested
//   block's content) from 1; a nested block's content counts from 0 again.
//   Two segments are in one paragraph when their frame and number agree.
#pragma once

#include <cstdint>
#include <string_view>

#include "main/compose/segments.h"

// Frame segments: frame id (= block id), problem id, frame type (0 for the
// frame of a table cell or a nested block), sequence number.
inline int32_t seg_frame_id(const fseg& s) {
    return s.owner_frame;
}
inline int32_t seg_block_id(const fseg& frame) {
    return frame.frame.frame_no;
}
inline int32_t seg_mondai_id(const fseg& frame) {
    return frame.frame.mondai_id;
}
inline int32_t seg_frame_type(const fseg& frame) {
    return frame.frame.frame_type;
}
inline int32_t seg_frame_seq(const fseg& frame) {
    return frame.frame.seq;
}

// Nested-frame segments: the kind of block (1 enclosed characters, 2 border
// box, 3 jidori run) and the segment that holds it.
inline int32_t seg_nest_type(const fseg& nest) {
    return nest.nest.nest_kind;
}
inline int32_t seg_nest_link(const fseg& nest) {
    return nest.nest.object_index;
}

// Table cells: the table segment, from which the block frame is searched
// backwards.
inline int32_t seg_cell_owner(const fseg& cell) {
    return cell.cell.table_index;
}

// Character segments.
inline int32_t seg_moji_id(const fseg& s) {
    return s.moji_id;
}
inline int32_t seg_char(const fseg& s) {
    return s.chr.codes[0];
}
inline int32_t seg_font_index(const fseg& s) {
    return s.chr.font;
}
// The size in hundredths of a point.
inline int32_t seg_size(const fseg& s) {
    return s.chr.font_size;
}
// Red in the low byte, then green, then blue.
inline int32_t seg_colour(const fseg& s) {
    return s.chr.colour;
}
inline int32_t seg_bold(const fseg& s) {
    return s.chr.bold;
}
inline int32_t seg_italic(const fseg& s) {
    return s.chr.italic;
}
// Below 0 superscript (raised), above 0 subscript (lowered).
inline int32_t seg_script(const fseg& s) {
    return s.chr.shift_y;
}
// Above 0 when the character heads a composed group (the mark of an
// enclosed character, a ruby base): it owns the nested block it hangs from.
inline int32_t seg_group(const fseg& s) {
    return s.kind == FSEG_CHAR ? s.anchor : 0;
}
// The object a character stands for (its jidori run's segment, 0 when none)
// and the flags of the run's first and last character.
inline int32_t seg_object_link(const fseg& s) {
    return s.kind == FSEG_CHAR ? s.chr.object_link : 0;
}
inline int32_t seg_object_before(const fseg& s) {
    return s.chr.object_first;
}
inline int32_t seg_object_after(const fseg& s) {
    return s.chr.object_last;
}
// Equal for the segments of one paragraph of a frame.
inline int32_t seg_para_no(const fseg& s) {
    return s.para_no;
}
// 1 inside a problem-number run, 2 inside a source run, 3 an icon mark.
inline int32_t seg_run_flag(const fseg& s) {
    return s.run_flag;
}
// The characters of a problem-number or source run.
inline bool seg_protected(const fseg& s) {
    return s.run_flag == 1 || s.run_flag == 2;
}
// 1 when the number run's start marker has aster="true".
inline int32_t seg_number_aster(const fseg& s) {
    return s.chr.number_aster;
}

// The paragraph-end mark of a character segment.
inline bool seg_is_para_end(const fseg& s) {
    return s.kind == FSEG_CHAR && s.chr.codes[0] == kParaEndMark;
}

// Whether two segments lie in one paragraph of one frame.
inline bool seg_same_paragraph(const fseg& a, const fseg& b) {
    return a.owner_frame == b.owner_frame && a.para_no == b.para_no;
}

// The face name of a font index of the context's table, empty outside it.
inline std::string_view seg_font_name(const fcmini_ctx& ctx, int32_t font) {
    return font >= 0 && std::size_t(font) < ctx.fonts.size() ? std::string_view(ctx.fonts[size_t(font)].face)
                                                              : std::string_view();
}
