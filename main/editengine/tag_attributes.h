// The attribute set of one markup start tag or empty tag of the worksheet
// document: the values by name and the order in which the names stood, so
// that a caller can parse a tag, change some values and write the tag back
// with the other attributes unchanged and in their place.
//
// The parser is a plain string scan, not an XML parser: only values in double
// quotes count, and attributes are taken to be one blank apart.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CAttribute {
  public:
    CAttribute() = default;

    // Removes every value and empties the name list.
    void RemoveAll();
    // RemoveAll, store the tag text and parse it.
    void SetTag(std::u16string_view tag);
    // Fills the tag name, the name list and the values from the stored tag
    // text. Names keep their blanks; values lose white space at both ends.
    void ParseTag();
    // 1 and the value as a float, every occurrence of unit removed first and
    // the rest read as the C library's atof reads it; 0 (value untouched) when
    // the attribute is absent.
    int GetFloat(std::u16string_view name, std::u16string_view unit, float& value) const;
    // Sets a value; a new name goes to the end of the order.
    void SetAt(std::u16string_view name, std::u16string_view value);
    // Removes "gyokan" (paragraph line spacing): 1 when it was there, else 0.
    int RemoveGyokan();
    // "<" and the tag name, then ` name="value"` for every listed name, then
    // " />" when the stored tag text ends in "/>", else ">". A listed name
    // without a value is written empty (and gets an empty value).
    void BuildTag(std::u16string& out);

    // The value by name: true and the value, or false (value untouched).
    bool Lookup(std::u16string_view name, std::u16string& value) const;
    // The value, or an empty string when absent.
    std::u16string Get(std::u16string_view name) const;
    // The value, created empty when absent (not added to the name list).
    std::u16string& operator[](std::u16string_view name);

    const std::u16string& TagText() const { return tag_text_; }
    // Stores a tag text without parsing it (callers RemoveAll and ParseTag).
    void SetTagText(std::u16string_view tag) { tag_text_ = tag; }
    const std::u16string& TagName() const { return tag_name_; }
    const std::vector<std::u16string>& Names() const { return names_; }

  private:
    std::unordered_map<std::u16string, std::u16string> values_;
    std::u16string tag_text_;
    std::u16string tag_name_;
    std::vector<std::u16string> names_;
};
