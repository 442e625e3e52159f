// Deleting, cutting or copying the section Select All chose (the frames from
// the first to the last frame id, normally one print or the all-answers
// part) on the stored document: every frame of the section is emptied, not
// removed. It keeps its start tag and its first paragraph start tag, a
// problem frame also its number and source runs; all-answers frames stay
// whole behind a page break; the first frame gets the caret and every kept
// frame is marked as changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum : int { SECTION_DELETE = 1, SECTION_CUT = 2, SECTION_COPY = 3 };

// The text with the section emptied (UTF-16 in and out) and the removed text
// as a fragment (UTF-8, written in cut and copy mode). 1 done; 0 when there
// is nothing to do (a frame id below 0, or a frame before the section
// without its end): result and fragment are then untouched.
int EmptySelectedSection(std::u16string_view text, int32_t first_frame, int32_t last_frame, int mode,
                         int display_state, std::u16string& result, std::string& fragment);
