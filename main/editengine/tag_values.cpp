/*
 * Reads, replaces, adds and removes one attribute in a tag's text by plain search. value_start
 * finds where the value begins, and the functions that read, set and remove go on from there to
 * the closing quote, so they agree on what counts as the attribute.
 */
#include "main/editengine/tag_values.h"

#include "main/editengine/wide_text.h"

namespace {

// The name size inside font-size fails the blank test, and the search goes on one byte further.
std::size_t value_start(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const std::size_t eq = at + name.size();
        if (at > 0 && tag[at - 1] == ' ' && tag.substr(eq).starts_with("=\"")) return eq + 2;
    }
    return std::string_view::npos;
}

}  // namespace

// The result is a view into the caller's text and holds only while that text is unchanged.
std::string_view tag_text_at(std::string_view text, std::size_t at) {
    if (at >= text.size()) return {};
    const std::size_t gt = text.find('>', at);
    return gt == std::string_view::npos ? text.substr(at) : text.substr(at, gt + 1 - at);
}

bool tag_value(std::string_view tag, std::string_view name, std::string& value) {
    const std::size_t v = value_start(tag, name);
    if (v == std::string_view::npos) return false;
    const std::size_t close = tag.find('"', v);
    if (close == std::string_view::npos) return false;
    value = std::string(tag.substr(v, close - v));
    return true;
}

void set_tag_value(std::string& tag, std::string_view name, std::string_view value) {
    const std::size_t v = value_start(tag, name);
    if (v != std::string_view::npos) {
        const std::size_t close = tag.find('"', v);
        if (close != std::string::npos) {
            tag.replace(v, close - v, value);
            return;
        }
    }
    std::size_t at = tag.size();
    // The longest ending is tested first, since a tag with it also ends in the shorter ones.
    if (tag.ends_with(" />")) {
        at -= 3;
    } else if (tag.ends_with("/>")) {
        at -= 2;
    } else if (tag.ends_with(">")) {
        at -= 1;
    }
    std::string attr = " ";
    attr.append(name).append("=\"").append(value).append("\"");
    tag.insert(at, attr);
}

bool remove_tag_value(std::string& tag, std::string_view name) {
    const std::size_t v = value_start(tag, name);
    if (v == std::string_view::npos) return false;
    const std::size_t close = tag.find('"', v);
    if (close == std::string::npos) return false;
    // For size with its value at 9, this gives 9 - 4 - 3 = 2.
    const std::size_t from = v - name.size() - 3;  // the blank, the name, "=" and the quote
    tag.erase(from, close + 1 - from);
    return true;
}

float points_of(std::string_view size) {
    return float(leading_double(to_wide(size)));
}

std::string points_text(double points) {
    return fixed_str(points, 1) + "pt";
}
