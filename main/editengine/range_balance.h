// A marked range whose ends cut into inline elements of the worksheet
// markup: border boxes (`kakomi`) and jidori runs are split at each cut, so
// that the text on either side keeps its box or its run and the range holds
// whole elements; an enclosed character (its glyph and `enc` element) the
// range touches goes into the range whole; a table an end lies inside cannot
// be cut. And the elements an edit emptied, which the composer does not
// take: a jidori run, a border box or an enclosed character's `enc` left
// with nothing (or only the caret) inside.
//
// Texts are UTF-8, rewritten in place.
#pragma once

#include <string>
#include <string_view>

// The marked text balanced at both ends of its range. A text without both
// markers stays as it is.
void SplitInlineElementsAtRange(std::string& marked);
// 1 when an end of the marked range lies inside a table, else 0.
int RangeEndInTable(std::string_view marked);

// Removes every jidori run, border box and enc element whose content is
// empty or only the caret (the caret stays where the element stood), until
// none is left; the number removed.
int DropEmptiedElements(std::string& doc);
