// The fields of the current worksheet document that the document builders
// read and write. `CPrintDoc` is built on them, so that a builder handed the
// document's fields works on the document itself.
#pragma once

#include <cstdint>

#include "main/compose/page_style.h"

struct worksheet_doc_fields {
    // 1 after an old single-file worksheet was opened, and while a freshly
    // opened or created worksheet has no title list yet: the builder then
    // writes the default title frame from the print style (and clears it on
    // one of its paths); problem loading then reads an own problem from the
    // installed data like any other problem.
    int32_t m_legacyFileOpened = 0;
    int32_t start_number = 1;  // the first number of problem numbering
    // Written by get_column_width_pt.
    page_style page;
    int32_t column_width = 0;  // 1/100 pt
};
