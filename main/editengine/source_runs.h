// The source run of a built worksheet: the problem's source line (book and
// year, university, prefecture, page, type, number, aspect) as the builder
// composes it in plain text, turned into a run whose half-width and
// full-width stretches carry the source fonts of the print style, and put
// into an existing paragraph in place of the old run, behind the number run
// or at the start of the paragraph, with the source paragraph break behind.
#pragma once

#include <string>
#include <string_view>

#include "main/editengine/number_source_runs.h"

class CMarkupCursor;
struct varno_style;

// The width class of a UTF-16 unit: 1 half-width (below 2), 2 and above
// full-width; neighbouring units of different classes get font tags of their
// own. Ideographs 2, hiragana 4, other full-width characters 2; the rest by
// whether code page 932 would store it in two bytes.
int source_width_class(char16_t unit);

// Builds the run from a UTF-8 source text into out (a copy of the text
// first): 1 built, or the text already a run; 0 (the copy stays) when
// sources are plain text or the text is empty.
int BuildSourceRun(const run_flags& flags, std::string& out, std::string_view source,
                   const varno_style& style);
// Removes every empty font element; returns the cursor's modified flag.
int RemoveFontElements(CMarkupCursor& cursor);
// The font reset tag of a source stretch: the half-width or full-width source
// font ("Kelda Roman", "ＭＳ 明朝" when unset) at the source size (10.5 when
// not above 0). Returns 1.
int MakeSourceFontTag(const varno_style& style, std::u16string& out, bool half_width);

// Puts the fresh UTF-8 run into the paragraph text: an empty run removes the
// old one with its break; an equal run changes nothing. 1 done, 0 no place.
int UpdateSourceRun(const run_flags& flags, std::u16string& paragraph, std::string_view fresh);
// 1 when the paragraph's first source run equals the fresh run.
int IsSameSourceRun(std::u16string_view paragraph, std::u16string_view fresh);
// Where a new run goes: mode 1 (numbers are text) behind the first ">" of a
// paragraph that holds "<p ", mode 0 behind the number run (added to the
// incoming position). 1 found, else 0.
int FindSourceInsertPosition(std::u16string_view paragraph, int mode, int& position);
// The source paragraph break behind the source run when the text has none.
// Returns 1.
int EnsureSourceParagraphBreak(std::u16string& text);
