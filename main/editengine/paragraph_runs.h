// Style runs and paragraphs: a style run (<bold-s /> … <bold-e />, an
// underline of one kind …) never crosses a paragraph boundary and never
// styles a problem-number or source run. The splitter wraps the text of a
// range paragraph by paragraph; the exclusion closes a run in front of every
// number or source run block inside it and reopens it behind the block.
//
// The texts are UTF-16 here, as the run finders of number_source_runs.h
// read them; the UTF-8 forms convert.
#pragma once

#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The icon tags that open the placeholder paragraphs of explanation (B) and
// answer (A) frames: such a paragraph is never styled.
constexpr std::u16string_view kIconTagB = u"<font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />B";
constexpr std::u16string_view kIconTagA = u"<font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />A";

// The range text with the pair around each paragraph's text: the start
// marker at its front and behind every paragraph start tag, the end marker
// in front of every paragraph end and at its end. A number or source run
// block that opens a paragraph (or the range) stays outside the run; an icon
// paragraph is copied as it is. Markers of the pair the range held go: the
// first end marker (a run that began before the range) comes out in front of
// the result and the last start marker (a run that goes on behind it) at
// its end.
std::u16string SplitRunByParagraphs(std::u16string_view end, std::u16string_view text, std::u16string_view start);
std::string SplitRunByParagraphs(std::string_view end, std::string_view text, std::string_view start);

// The start and end marker of a style request (format_request 0 bold, 1
// underline of the kind in format_value 0 to 4, 2 italic, 3 superscript, 4
// subscript): 1, or 0 with both empty for anything else.
int GetStyleMarkers(const fcmini_edit_ctx& ctx, std::u16string& end, std::u16string& start);

// Inside the styled range from the start marker at range_start to the end
// marker at range_end, every run block that lies wholly in the range gets the
// end marker in front and the start marker behind. 1 when a block was
// excluded; range_end follows the insertions.
int ExcludeRunsFromRange(std::u16string& text, int range_start, int& range_end, std::u16string_view start,
                         std::u16string_view end);

// Every run of the requested style in the document keeps the number and
// source runs it holds outside. No change for a request that is no style.
void ExcludeRunsFromStyles(const fcmini_edit_ctx& ctx, std::string& document);
