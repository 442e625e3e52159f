// One attribute read, removed or set directly in the text of a single tag
// (UTF-16), without parsing the whole tag as CAttribute does: the formatting
// dialogs on object tags, the table editor on table and cell tags, the
// print-break dialog, the cell font commands and the document style
// re-application use them.
//
// Both find the first occurrence of a blank, the name, "=" and a double
// quote: an attribute counts only when a blank stands before its name and
// "=" and the opening quote directly behind it (case-sensitive). Values go
// in as they are: nothing is escaped.
#pragma once

#include <string>
#include <string_view>

// Removes the attribute (from the blank before it through its closing
// quote): 0 with its value, or -1 with an empty value and the tag unchanged.
// new_tag may be the caller's tag.
int RemoveTagAttribute(std::u16string& value, std::u16string& new_tag, std::u16string tag, std::u16string name);
// Sets the attribute: 0 when an existing value was replaced; -1 when it was
// added, before the one character that precedes the first ">" (or at the end
// of a text without a ">" at position 2 or more).
int SetTagAttribute(std::u16string value, std::u16string& new_tag, std::u16string tag, std::u16string name);
