// The number run and the source run of a built worksheet: marked stretches of
// paragraph text that the builder rewrites when the print settings change.
//
//   number run  "<number-s type=\"major\" aster=\"false\" />" ... "<number-e />"
//               (found by "<number-s " up to its ">"; type "minor" for a
//               sub-question, aster "true" with an asterisk)
//   source run  "<source-s />" ... "<source-e />"
//
// In a built problem both open the first paragraph, and the source paragraph
// break lets the problem text go on in a paragraph of its own. Positions are
// UTF-16 indexes; a position "behind" an end marker is its index plus 12.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "main/document/records/view_state.h"

constexpr std::u16string_view kNumberStart = u"<number-s ";
constexpr std::u16string_view kNumberEnd = u"<number-e />";
constexpr std::u16string_view kSourceStart = u"<source-s />";
constexpr std::u16string_view kSourceEnd = u"<source-e />";
constexpr std::u16string_view kSourceParagraphBreak = u"</p><p margin-left=\"1em\" src=\"1\">";
constexpr std::u16string_view kNumberStartAster = u"<number-s type=\"major\" aster=\"true\" />";
constexpr std::u16string_view kNumberStartPlain = u"<number-s type=\"major\" aster=\"false\" />";

// Cuts the first run out (mode 1 the number run, any other the source run;
// mode 0 also takes the source paragraph break that follows). 1 and the run's
// position when removed; 0 otherwise, the position set behind the number run
// when a source run was asked for and only a number run exists.
int RemoveRun(std::u16string& text, int mode, int& position);
// Inserts the run at the position (clamped to the text). 1, or 0 for a
// negative position or an empty run.
int InsertRunAt(std::u16string_view run, int position, std::u16string& text);
// The first run of the mode (1 number, other source) with its markers: 1, or
// 0 with out untouched.
int ExtractNumberOrSourceRun(std::u16string& out, std::u16string_view text, int mode);
// The run block: from the number run's start (else the source run's) to
// behind the source run's end (else the number run's). False with -1, -1 when
// either end is missing.
bool FindRunBlockBounds(std::u16string_view text, int& start, int& end);
// The run block as copied: 1 (outs untouched) when the text holds no run
// start, else 0 with the span (end -1 when its end marker is missing).
int FindRunBlockSpan(std::u16string_view text, int& start, int& end);
// The run block of a UTF-8 text as UTF-8: 0 with out written, or 1 (out
// untouched) when there is no run.
int CopyRunBlock(std::string_view text, std::string& out);
// The first run at or after the position: mode 1 number, 0 source, 2 the run
// block. 1 with start and end (behind the end marker), else 0 with both 0.
int FindRunRange(std::u16string_view text, int position, int mode, int& start, int& end);
// -1 without a number run; else 1 when the text holds a border box, 2 an
// enclosed character, 0 neither.
int GetRunDecoration(std::u16string_view text);
// 1 when a number run start marker has aster="true".
int HasAsteriskedNumber(std::u16string_view text);
// The span of the live runs at or after the position (end at the end
// marker's own index); false when none or both kinds are text.
bool FindLiveRunSpan(const run_flags& flags, std::u16string_view text, int position, int& start, int& end);
// Moves the range end marker "<rep-e />" of a marked text that stands inside
// a live run behind that run's end marker. 1 when out differs from the input.
int ExtendDeleteRangeOverRun(const run_flags& flags, std::u16string_view marked, std::u16string& out);
// 1 with the run's start and end marker indexes when the position lies
// strictly inside a run of these markers.
int IsInsideRun(int position, std::u16string_view text, std::u16string_view start_marker,
                std::u16string_view end_marker, int& run_start, int& run_end);
// Removes the first source run of every frame of a UTF-8 document. Returns 1.
int RemoveSourceRuns(std::string_view document, std::string& out);
