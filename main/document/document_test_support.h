// A worksheet document for the document's tests and benchmark: wired to a
// composition context with the tests' fonts, a print table, a view and a
// recorder of the messages it shows.
#pragma once

#include <string>
#include <vector>

#include "main/document/print_doc.h"
#include "main/document/print_table.h"
#include "tests/support/worksheet_samples.h"

struct doc_fixture {
    composed_worksheet w;
    PrintTable prints;
    worksheet_view_state view;
    std::vector<std::string> shown;
    std::u16string text_copy;
    int32_t print_start = 1;
    varno_style style;
    CPrintDoc doc;

    explicit doc_fixture(std::string_view style_text = two_column_style_text()) : style(print_style_of(style_text)) {
        doc.env.ctx = &w.ctx;
        doc.env.problems = &w.problems;
        doc.env.prints = &prints;
        doc.env.view = &view;
        doc.env.worksheet_text_copy = &text_copy;
        doc.env.print_start_flag = &print_start;
        doc.env.show_message = [this](const std::string& t) { shown.push_back(t); };
    }
    doc_fixture(const doc_fixture&) = delete;
    doc_fixture& operator=(const doc_fixture&) = delete;

    // Stores and composes the text (mode: the display state).
    int compose(const std::string& text, int mode = 2, int32_t width = 0) {
        doc.SetXmlText(text);
        return doc.Recompose(mode, style, width);
    }
    int pages() const {
        int n = 0;
        for (int i = 0; i < w.ctx.seg_count; ++i)
            n += w.seg(i).kind == FSEG_FRAME && w.seg(i).frame.page_start;
        return n;
    }
};
