// Nested blocks: inline elements that hold text of their own (boxes,
// alignment objects, ruby, multi-line text, overstrike, justified and
// enclosed characters, tables) are composed one level deeper first, written
// as segments at once, and stand in the outer array as one object record of
// the block's size that refers to the block's segment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/compose/char_array.h"

// A block width without limit.
constexpr int32_t kUnlimitedWidth = 1000000;

// Composes the children of element at level + 1, at the given width, in the
// style with the given alignment of its lines (1 justify, 2 left, 6
// distributed), and writes a nested block segment (kind 10, `node` the
// element) followed by the block's segments. Returns the block segment's
// index with the block's extent, or -1 with a message.
int compose_block(compose_ctx& cc, int32_t width, int level, const xml_element* element, char_style style,
                  int align, int32_t frame_no, int32_t& block_width, int32_t& block_height, std::string& msg);

// Composes a table element at level + 1 into its cell segments. Returns the
// first cell segment's index (-1 when the table has no cell) with the table's
// width and height in first_cell, or -1 with a message.
int compose_table(compose_ctx& cc, int level, const xml_element* element, const char_style& style,
                  int32_t frame_no, int32_t& first_cell, int32_t& table_width, int32_t& table_height,
                  std::string& msg);

// The builders of the object records of nested content. Each appends its
// record (or records) to the array of the level. Returns 0, or -1 with a
// message (some failures of the frame leave it empty).
int build_kakomi(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array,
                 int& count, const xml_element* element, int32_t frame_no, std::string& msg);
int build_float_box(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array,
                    int& count, const xml_element* element, int32_t frame_no, std::string& msg);
int build_align_object(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array,
                       int& count, const xml_element* element, uint32_t code, int32_t frame_no,
                       std::string& msg);
int build_enc(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array, int& count,
              const xml_element* element, int32_t frame_no, std::string& msg);
int build_jidori(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array,
                 int& count, const xml_element* element, int32_t frame_no, std::string& msg);
int build_ruby(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array, int& count,
               const xml_element* element, int32_t frame_no, std::string& msg);
int build_mlg(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array, int& count,
              const xml_element* element, int32_t frame_no, std::string& msg);
int build_overstrike(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array,
                     int& count, const xml_element* element, int32_t frame_no, std::string& msg);
int build_table(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array, int& count,
                const xml_element* element, int32_t frame_no, std::string& msg);
