// The two small frames of every worksheet document: the heading of an
// all-answers section ("zenkaito", the answers and explanations printed
// after the questions) and the page-number frame ("nombre") that the
// composer repeats on every page with the page number in place of "1".
#pragma once

#include <string>

struct PrintHeaderSet;
struct varno_style;

// Appends the heading of all-answers section `index`: the stored heading of
// the view's set with its show value set, or the default heading "答・解説",
// which is then added to the set (keep 0). Returns 0, or -1 with "Too short
// provided memory for output string(zenkaito_midashi)" when the document
// limit is reached (nothing of the heading stays).
int zenkaito_midashi(PrintHeaderSet& headers, std::string& msg, std::string& out, int show, int index);

// Appends the page-number frame of the print style. Returns the new length,
// or -1 when the document limit is reached (nothing of the frame stays).
long output_nombre(const varno_style& style, std::string& out);
