// The harvest of the current worksheet document before it is regenerated:
// the break and title frame of every print and the all-answers headings go
// into the view's print header set, and each problem's edited question,
// explanation and answer frames with their headers, footers and text block
// into its problem entry (frame_capture.h), where the builder takes them in
// place of the frames it would make from the stored problem texts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "main/document/print_headers.h"

namespace tinyxml2 {
class XMLElement;
}
struct builder_env;
struct mondai_array;
struct varno_style;
struct worksheet_view_state;
struct PrintTable;
class worksheet_tree;
class CTreeRec;

// What a harvest reads and writes besides the document: the builder's
// environment (the view's state with its previous output settings and
// loaded-document flag, and its print header set), the problem array, the
// program's current print style, the search window's worksheet tree (null
// until it exists) with the document's working tree record it is copied
// into, and the message box for M0008.
struct harvest_env {
    builder_env& env;
    mondai_array& problems;
    const varno_style& current;
    worksheet_tree* tree = nullptr;
    CTreeRec* tree_record = nullptr;
    std::function<void(const std::string& text)> show_message;
};

// The block type that rules a document, with its two header types: the
// question ("mondai", "b-qu-header", "s-qu-header"), explanation ("kaito",
// …) or answer ("kotae", …) kind, or three empty names.
struct dominant_block {
    std::string_view type, lead_header, sub_header;
};

// The harvest: titles, breaks and headings into the view's set; unless
// titlesOnly is non-zero, then also every problem's frames into its entry
// and the current style's order and show values into the view's previous
// output settings.
void BuildPrintHeaders(std::string_view document, const varno_style& doc_style, harvest_env& harvest,
                       int titlesOnly);

// Fills an empty titles (answerHeadings) list from the document's title
// (heading) frames, only the first with firstOnly, or replaces the texts of
// the entries it has in order; frames beyond the entries are appended as
// for an empty list.
void CollectTitleFrames(std::string_view document, PrintHeaderSet& set, int firstOnly);

// Stores the document as the answer print of the view's current print, then
// makes the print chosen in the print-name list the current one and returns
// its id.
int32_t SyncComboSelection(std::string_view document, PrintTable& prints, worksheet_view_state& view,
                           int32_t selected_print_id);

// The element's XML text in the library's compact print, UTF-16; empty when
// it prints nothing.
std::u16string ElementToText(const tinyxml2::XMLElement* element);
