// The worksheet document as text being written: its capacity, appending
// within it, and finding the part elements of a problem text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "main/builder/builder_env.h"
#include "main/document/records/doc_limits.h"

// Results of writing the worksheet document (mndb_make_print_xml).
enum : int { BUILD_DONE = 0, BUILD_FULL = 1, BUILD_NO_MEMORY = 2 };

// Appends the text when it and a terminating zero fit into the document
// capacity: the new length, or -1 with nothing written.
long output_str(std::string& out, std::string_view text);

// The part element `tag` of a problem text, one tag per line: searches the
// start tag "<tag>" in lines range.first .. range.last - 1 and its end tag up
// to range.last. 1 with the content lines in result, 0 when absent or empty.
int find_tag_lines(std::string_view tag, const line_range& range, line_range& result,
                   const std::vector<std::string>& lines);
