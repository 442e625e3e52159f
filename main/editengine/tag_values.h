// Attribute values read and set in the UTF-8 text of one tag, by exact text:
// an attribute counts when a blank, its name, "=" and a double quote stand
// together, and its value runs to the next double quote. Values go in as
// they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The tag that begins at the position, through its first ">" (the rest of
// the text when there is none).
std::string_view tag_text_at(std::string_view text, std::size_t at);

// true with the value, or false (value untouched) when the tag has none.
bool tag_value(std::string_view tag, std::string_view name, std::string& value);
// Replaces the value, or adds ` name="value"` in front of the tag's closing
// " />", "/>" or ">".
void set_tag_value(std::string& tag, std::string_view name, std::string_view value);
// Removes the attribute with the blank before it: true when it was there.
bool remove_tag_value(std::string& tag, std::string_view name);

// The points of a size value such as "10.5pt" (the C library's reading of
// its leading number); 0 without a number.
float points_of(std::string_view size);
// A size in points as "%.1fpt".
std::string points_text(double points);
