// Range adjustments before an insertion: the range marks of a marked document
// (<rep-s /> … <rep-e />) must not cut through an element that has to stay
// whole: a border box, an enclosed character (a mark ○ □ ● ■ behind a font
// tag, followed by an enc element) or a table. Three small routines move the
// marks to the element's edges; they complement the selection range
// extenders (range_extenders.h) and work the same way, by string surgery on
// the UTF-8 marked document.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A range that starts directly before a border box and ends inside it ends
// behind that box's "</kakomi>" instead. result receives the adjusted text or
// an unchanged copy: 0, or -1 (result untouched) when no memory can be had.
int edit_kakomiXml(std::string_view source, std::string& result);

// A range mark that cuts an enclosed character (the start before its mark,
// the end behind it) moves to its outside: the start in front of the font tag
// before the mark, the end behind "</enc>". The mark character always stays;
// without a font tag the start stays in front of the mark, without "</enc>"
// behind it the end stays where it is. result may be the source. Returns 0.
int ExtendRepRangeOverEncMarks(std::string& result, std::string_view source);

// The first enclosed-character pattern of the text in the order both marks
// around the mark, the start before it, the end behind it (the start
// patterns skipped with ends_only): 0 with the pattern's index (0 to 11) and
// position, or -1.
int FindEncMarkPattern(int& index, std::size_t& position, std::string_view text, bool ends_only = false);

// A range start at the very start of a table's column group (directly before
// "<tgroup") moves behind the table's "</table>": 1 when moved, else 0 with
// the text untouched.
int MoveRangeStartBehindTable(std::string& marked);
