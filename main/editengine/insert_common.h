// The steps the insert bodies share (a text file, a table, a picture, a
// formula or figure object): the range end taken out of an enclosed
// character, the split of the marked document at its range, the join of a
// removed paragraph end, the changed-frame flag of the frame that takes the
// insertion, the font element and the paragraph start tag in force at the
// insertion point, and the object element with the checks of what the
// commands hand in. Texts are UTF-8; positions are byte offsets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"
#include "main/editengine/edit_entry.h"

// A range end directly before an enc element's end tag (also behind a bold
// end marker there) moves behind it.
void settle_range_end_at_enc(std::string& marked);

// The marked document without its carets cut at its range: false (the
// document untouched but for the carets) without <rep-s />. Behind a range
// that ends with a paragraph end, the next paragraph's start tag goes, so
// that the text behind the range joins the paragraph before it.
struct insert_split {
    std::string head, sel, rest;
    bool had_end = false;  // the document held <rep-e /> too
};
bool split_for_insert(std::string& marked, insert_split& out);

// The steps before a text or picture insertion: the range end out of an
// enclosed character, the range start at a table's column group moved
// behind the table (start_moved), the split. false without a range start:
// out then holds the document without its insertion markers.
bool prepare_insert(std::string& marked, insert_split& parts, bool& start_moved, std::string& out);

// The frame start tag of the last frame of head says that its text changed:
// update-flg="1" in front of its space-before attribute, else in front of
// space-after, else behind "<frame "; an update-flg of another value
// becomes "1".
void flag_insertion_frame(std::string& head);

// The last "<font name=" element of a text, given a black colour when it
// names none; empty when there is none.
std::string last_font_element(std::string_view text);

// The start tag of the paragraph ("<p ") that holds the end of the text;
// "<p >" when there is none.
std::string paragraph_start_of(std::string_view text);

// An object id as the part folders take it: digits, "_" and a bare part name
// of letters and digits.
bool is_part_id(std::string_view id);

// The object elements: 11 a formula (mobj), 14 a figure (dobj), anything
// else none.
std::string_view object_element_name(int32_t kind);
// The object's empty element: its id, the fixed page size, the size in
// hundredths of a point and the character sizes ("%.1f"), or empty for a
// kind that has no element.
std::string make_object_element(int32_t kind, std::string_view id, int width, int height, float cr_size,
                                float bef_size);

// The character size at the caret for an object: the view's, 10.5 when it
// is not above 0 (an object written with size 0 is never rescaled).
float object_caret_size(const edit_env& env);

// The entry frame of the insert entries: marking, the range end moved behind
// a whole table it stands in front of (range_at_table then 1), the body. No
// dumps unless the paths are given.
int run_insert_entry(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                     fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg, const edit_env& env,
                     const edit_body& body);
