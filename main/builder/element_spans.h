// Where the children of a worksheet document's root element stand in the
// text, found from the markup alone (no references are decoded, no blank is
// touched), so that the repair of an opened worksheet can write every frame
// it did not create byte for byte as it was read. The scan follows what
// TinyXML takes for an element, a comment, a CDATA section, a declaration
// and other markup; the repair checks its result against the parsed tree.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// One element child of the root: [begin, end) covers it from its "<" to the
// ">" of its end tag (or of its empty-element tag).
struct element_span {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string_view name;
};

// The root element: its content runs from content_begin (behind its start
// tag) to end_tag_begin (its end tag's "<").
struct root_element_spans {
    std::size_t content_begin = 0;
    std::size_t end_tag_begin = 0;
    std::vector<element_span> children;
};

// The first element of the document level named root_name and its element
// children. False when there is none, or when it or a child is not closed.
bool find_root_element_spans(std::string_view text, std::string_view root_name, root_element_spans& out);
