// Number and source runs turned into plain text, and the font elements
// frozen around them. After the teacher converts the generated problem
// numbers (or source lines) into ordinary text, the builder no longer keeps
// them: the run markers go, the text between them stays, and the number
// font's reset tags inside a converted run put their name attribute first
// (only tags that begin "<font size=" count as number font tags for the
// builder's number finders). A worksheet loaded while its numbers or
// sources are text gets the same treatment for every font element outside
// the live runs.
//
// Each walk is one pass over the frames and their paragraphs; a document of
// any length costs time in proportion to its length.
#pragma once

#include <string>
#include <string_view>

#include "main/editengine/number_source_runs.h"

// In the paragraphs of every frame: the first run of the mode (1 number
// runs, any other source runs) loses its start marker, its font tags put the
// name before the size, and every end marker of the paragraph goes. A start
// marker without an end marker behind it takes the rest of the paragraph as
// its run. Text that is not UTF-8 stays as it is. Returns 1.
int RewriteNumberOrSourceRuns(std::string& text, int mode);
// The same on UTF-16 text, into out (which may not be the input).
int DissolveRunMarkers(std::u16string& out, std::u16string_view text, int mode);
// Every empty font element of the run text that begins "<font size=" gets
// its name attribute moved in front of the size attribute. Returns 1.
int MoveFontNameBeforeSize(std::u16string& run);

// While the numbers or the sources are text (flags): every empty font
// element of every frame paragraph that starts outside the paragraph's live
// run span and does not begin `<font color="0,0,0"` puts its name before its
// size. Otherwise the document stays unchanged.
void FreezeFontTagsOutsideRuns(std::string& document, const run_flags& flags);
// Exchanges the name and size attributes of a font tag whose size comes
// first. 1 when swapped, else 0 with the tag unchanged.
int SwapFontNameAndSize(std::u16string& tag);
