// The number run of a built worksheet as the builder writes and rewrites it:
// wrapping a fresh number mark into a run, the tab behind a sub-question's
// number, the asterisk of a run, and putting a fresh run in place of the run
// (or of a number typed as plain markup) of an edited paragraph. While the
// numbers are plain text (run_flags) nothing here builds or extends a run.
#pragma once

#include <string>
#include <string_view>

#include "main/editengine/number_source_runs.h"

class CMarkupCursor;

// Wraps a UTF-8 number mark in place: mode 1 (numbers are text) strips a run
// to its content; otherwise a plain mark becomes a run (aster "true" and one
// "*" with an asterisk text, every "*" gone without), and an existing run gets
// or loses its asterisk. An empty mark stays empty.
void WrapNumberRun(int mode, std::string_view asterisk, std::string& number);

// For a sub-question's number (mode 2) while numbers are live: the font reset
// of the number font and a tab inside the run, behind the asterisk when there
// is one (once only), and the run's type "major" becomes "minor".
void AddNumberTab(const run_flags& flags, float font_size, std::u16string_view font_name, std::string& number,
                  int mode);

// Gives the run its asterisk (wanted 1): aster "true", and a "*" before the
// tab's font reset or before the end marker unless the run has one.
void PutAsteriskIntoRun(const run_flags& flags, int wanted, std::u16string& run);

// Puts the fresh run in place of the paragraph text's run (asterisked first
// when the old run had an asterisk). Returns 1.
int ReplaceNumberRun(const run_flags& flags, int asterisk, std::u16string& paragraph,
                     std::u16string_view fresh);

// Inserts the fresh run behind the first paragraph's start tag of an answer
// frame ("kaito", "kotae") whose text has no run. 1 inserted, 0 not.
int InsertNumberRunIntoAnswer(const run_flags& flags, std::u16string& paragraph,
                              std::u16string_view frame_tag, std::u16string_view fresh,
                              std::u16string_view frame_type);

// Replaces a number typed as plain markup at the start of the paragraph on
// which the cursor stands (its content given) by the fresh run, keeping its
// asterisk; with a source text the rest of the paragraph goes on behind the
// source paragraph break. Returns 1.
int ConvertPlainNumberToRun(const run_flags& flags, CMarkupCursor& cursor, std::u16string_view content,
                            std::u16string fresh, std::string_view source);

// The asterisk of a decorated run ("* " for a box or an enclosed character,
// kind of GetRunDecoration not 0), at the tab or before the end marker.
void AddAsteriskByDecoration(std::u16string& run, int kind);
