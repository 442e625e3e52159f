// The invariants of a worksheet document after an edit, for the tests to
// check after every change: every element balanced and properly nested
// (frames, paragraphs, tables, border boxes, jidori runs, enclosed
// characters and the rest), the number and source runs closed, every style
// run opened and closed inside one paragraph (or table cell), and none of the
// engine's markers left but the one <caret /> the edit wrote.
#pragma once

#include <string>
#include <string_view>

// 0, or -1 with the first violation found. carets is the number of
// <caret /> the document must hold (1 after an edit).
int validate_edited_document(std::string_view doc, std::string& why, int carets = 1);
