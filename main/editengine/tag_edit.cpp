/*
 * Changes or removes one attribute directly in the text of a tag, without parsing the rest.
 * find_value locates the attribute and both functions splice the text around the offsets it
 * returns, answering 0 when the attribute was there and -1 when it was not.
 */
#include "main/editengine/tag_edit.h"

namespace {

struct found_value {
    std::size_t begin = std::u16string::npos;  // the blank before the name
    std::size_t value = 0, close = 0;          // the value's first character, its closing quote
};

found_value find_value(std::u16string_view tag, std::u16string_view name) {
    // The leading blank keeps a search for width from matching border-width.
    std::u16string pattern = u" ";
    pattern += name;
    pattern += u"=\"";
    found_value f;
    const std::size_t at = tag.find(pattern);
    if (at == std::u16string_view::npos) return f;
    const std::size_t close = tag.find(u'"', at + pattern.size());
    if (close == std::u16string_view::npos) return f;
    f.begin = at;
    f.value = at + pattern.size();
    f.close = close;
    return f;
}

}  // namespace

// The tag comes in as a copy, so a caller may pass the same string as tag and new_tag.
int RemoveTagAttribute(std::u16string& value, std::u16string& new_tag, std::u16string tag, std::u16string name) {
    value.clear();
    const found_value f = find_value(tag, name);
    if (f.begin == std::u16string::npos) {
        new_tag = std::move(tag);
        return -1;
    }
    value = tag.substr(f.value, f.close - f.value);
    // The cut starts at the blank before the name, so no doubled blank is left behind.
    new_tag = tag.substr(0, f.begin) + tag.substr(f.close + 1);
    return 0;
}

int SetTagAttribute(std::u16string value, std::u16string& new_tag, std::u16string tag, std::u16string name) {
    const found_value f = find_value(tag, name);
    if (f.begin != std::u16string::npos) {
        new_tag = tag.substr(0, f.value) + value + tag.substr(f.close);
        return 0;
    }
    const std::u16string added = u" " + name + u"=\"" + value + u"\"";
    const std::size_t gt = tag.find(u'>');
    if (gt != std::u16string::npos && gt >= 2) {
        new_tag = tag.substr(0, gt - 1) + added + tag.substr(gt - 1);
    } else {
        new_tag = tag + added;
    }
    return -1;
}
