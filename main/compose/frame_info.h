// The root elements of a worksheet document as page composition reads them:
// the attribute record of one frame or break element, and the frame-info
// table (one entry per root frame and break element, in document order) that
// page composition keeps from one composition to the next to reuse the
// segments of unchanged frames.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/compose/compose_state.h"
#include "main/compose/segments.h"
#include "main/compose/xml_parser.h"

// What page composition reads of a root element. (The values the frame
// table's build reads of every record come first: with the record of
// root_element_attrs aligned to a cache line they lie in its first line.)
struct frame_attrs {
    int32_t kind = 0;   // frame type code, or a break code (1000 to 1003)
    int32_t reset = 0;  // a ptbreak whose reset-page is "true"
    int32_t frame_no = 0;
    int32_t mondai_number = 0;  // the problem id's leading digits (problem_id_number)
    int32_t hidden = 0;
    int32_t edit_flg = 0, original_flg = 0, seq = 0;
    int32_t space_before = 0, space_after = 0;
    int32_t spanning = 0;
    int32_t align = 5;  // 1 justify, 2 left, 3 right, 4 center, 5 anything else
    int32_t font_size = 0;
    colour_rec background;  // model 0 when the frame has none
    std::string mondai_id;
};

// Results of read_frame_attrs.
enum : int { ROOT_BREAK_OR_NOMBRE = 0, ROOT_FRAME = 1, ROOT_OTHER = 0x8000 };

// Fills the record from a root element. Returns ROOT_FRAME for a frame other
// than the page-number frame, ROOT_BREAK_OR_NOMBRE for a break element or the
// page-number frame, ROOT_OTHER for any other element.
int read_frame_attrs(const xml_element* element, frame_attrs& attrs);

// A root element's record with what read_frame_attrs returned for it.
struct alignas(64) root_element_attrs {
    int what = ROOT_OTHER;
    // In a memo (root_attrs_memo): whether the element itself says it is
    // hidden, where attrs holds an answer hidden by a heading before it.
    int32_t hidden_as_read = 0;
    frame_attrs attrs;
};

// The problem id text as a number (its leading digits; 0 without any).
int32_t problem_id_number(std::string_view id);

// The frame-info table of a document: one entry per root frame and break
// element (text between them is skipped), with kind, problem id, edit flag,
// hidden, spaces, spanning, follows-spanning and break-after-hidden set and
// every entry to be composed. A hidden all-answers heading hides every
// all-answers heading, explanation and answer frame after it. Returns false when the document has a root
// element of another name (entries up to it are kept). With edited, a
// frame's edit flag is its entry there by frame number (1 when it has none)
// instead of its attribute. With attrs, each entry's record as it was read
// (an answer hidden by such a heading hidden), so that the caller need not
// read the elements again.
// What the last build read of the root's element children, with their
// stamps (the outline of a kept parse, xml_parser.h): each record as the
// build gave it (an answer hidden by a heading before it hidden), with what
// the element itself says.
struct root_attrs_memo {
    std::vector<uint64_t> stamps;
    std::vector<root_element_attrs> attrs;
    // What the build before read, kept as the next build's room so that a
    // build allocates nothing new.
    std::vector<uint64_t> spare_stamps;
    std::vector<root_element_attrs> spare_attrs;
    // How many children (elements and text) the root had then.
    std::size_t child_count = 0;
};

// With the stamps of the root's children and a memo (and attrs), a child
// whose stamp the memo holds is not read again: its attributes are those
// read before, whether a heading before it hides an answer decided again.
// The memo is then what this build read, and its records are the entries'
// (attrs is left empty: records_of gives the ones to read).
// With left as well, the table holding the entries the composition before
// handed over (each with the values the table it kept holds): an entry
// whose element's stamp is the one the memo holds and for which the build
// gives the values the entry holds already is left as it lies, with the
// values the composition before gave it besides (left[entry] holds
// LEFT_AS_IT_LAY and what the decision what to reuse needs of it; 0 for an
// entry written anew). Its state is 2 when it is a frame of the body not
// edited whose segments lie in the table as a copy needs them, else 1: the
// caller sets it back to 1 when it reuses nothing. The caller renews it
// (renew_left_entry) before anything but the keeping of its segments where
// they stood reads its other values.
enum : uint8_t { LEFT_AS_IT_LAY = 1, LEFT_COPYABLE = 2, LEFT_PRINT_HEAD = 4, LEFT_EDITED_NOMBRE = 8 };
bool build_frame_info(std::vector<frame_info_entry>& table, const xml_element* root,
                      const std::vector<uint8_t>* edited = nullptr,
                      std::vector<root_element_attrs>* attrs = nullptr, const xml_outline* stamps = nullptr,
                      root_attrs_memo* memo = nullptr, std::vector<uint8_t>* left = nullptr);

// An entry the build left as it lay, as the build writes one anew: the
// values the build sets kept, every other value and list cleared.
void renew_left_entry(frame_info_entry& entry);

// The records of the entries the last build_frame_info with attrs and memo
// gave: the memo's when it served, else attrs.
inline std::vector<root_element_attrs>& records_of(std::vector<root_element_attrs>& attrs, root_attrs_memo* memo) {
    return attrs.empty() && memo ? memo->attrs : attrs;
}
