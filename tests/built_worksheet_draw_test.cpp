// Worksheets built with the program's question and answer part writers, in
// every answer order, and the single-problem preview, composed and drawn into
// page images as the worksheet view draws them.
#include <gtest/gtest.h>

#include "main/builder/preview_doc.h"
#include "platform/gdi/qt/qt_test_support.h"
#include "tests/support/worksheet_sheet.h"
#include "tools/sheet_render.h"

namespace {

struct page_ink {
    int dark = 0;  // text and rules
};

// Composes a built document and draws every page; adds up the ink.
page_ink compose_and_draw(const std::string& document, const varno_style& style, const mondai_array& problems,
                          int& pages) {
    composed_sheet composed;
    composed.style = style;
    composed.styled = true;
    composed.problems = problems;
    std::string msg;
    EXPECT_EQ(load_sheet_fonts(composed, msg), 0) << msg;
    EXPECT_EQ(compose_sheet_text(composed, document, msg), 0) << msg;
    EXPECT_EQ(composed.result, 0) << msg;
    page_ink ink;
    sheet_renderer renderer(composed);
    gdi_bitmap page;
    for (pages = 0; renderer.page(pages + 1, 100, page); ++pages) {
        for (uint32_t p : page.pixels) {
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            ink.dark += r < 96 && g < 96 && b < 96;
        }
    }
    return ink;
}

void sample_problems(sheet& w) {
    add_sample_problems(w, true, false);
}

TEST(BuiltWorksheetsDraw, EveryAnswerOrder) {
    gdi_qt_test_app();
    for (int order : {MONDAIONLY, MONDAITHENKAITO, ALTERNATE, KAITOONLY}) {
        SCOPED_TRACE(order);
        sheet w(order);
        sample_problems(w);
        ASSERT_EQ(w.build(), BUILD_DONE) << w.msg;
        int pages = 0;
        const page_ink ink = compose_and_draw(w.out, w.style, w.problems, pages);
        EXPECT_GE(pages, 1);
        EXPECT_GT(ink.dark, 500);
    }
}

TEST(BuiltWorksheetsDraw, SingleProblemPreview) {
    gdi_qt_test_app();
    sheet w;
    sample_problems(w);
    std::string preview, msg;
    ASSERT_EQ(mndb_make_mondai_xml(msg, w.problems, preview, "00000001"), 1) << msg;
    int pages = 0;
    const page_ink ink = compose_and_draw(preview, w.style, w.problems, pages);
    EXPECT_EQ(pages, 1);
    EXPECT_GT(ink.dark, 200);
}

}  // namespace
