// A latin letter typed behind a kanji in a narrow table cell, in each latin
// font a teacher's toolbar offers (the program's own publisher font and an
// installed one): the worksheet composes, the letter stands in the cell and
// the row keeps the height of one line.
#include <gtest/gtest.h>

#include "main/compose/font_test_support.h"
#include "tests/support/fixtures.h"
#include "tests/support/worksheet_samples.h"

TEST(CellFontCompose, ALatinLetterBehindAKanjiInANarrowCell) {
    struct font_case {
        const char* face;
        std::filesystem::path file;
    };
    const font_case fonts[] = {
        {"Kelda Roman", kPublisherFonts / "font7.ttf"},
        {"C059-Roman", "/usr/share/fonts/opentype/urw-base35/C059-Roman.otf"},
    };
    for (const font_case& f : fonts) {
        SCOPED_TRACE(f.face);
        if (!std::filesystem::exists(f.file)) GTEST_SKIP() << f.file;
        composed_worksheet w;
        w.ctx.lfont_list = {{f.file.string(), f.face, 0, 0}};
        w.ctx.lfont_count = 1;
        w.set_style(two_column_style_text());
        const std::string cell = std::string("甲<font name=\"") + f.face + "\" size=\"10.5pt\" color=\"0,0,0\" />X<caret />";
        const int result = w.compose({sample_question(
            1, {"<table frame=\"all\"><tgroup cols=\"2\"><colspec colnum=\"1\" colwidth=\"40pt\" /><colspec colnum=\"2\" "
                "colwidth=\"40pt\" /><tbody><row><entry>" +
                   cell + "</entry><entry>乙</entry></row><row><entry>丙</entry><entry>丁</entry></row></tbody></tgroup></table>"})});
        EXPECT_NE(result, 2) << w.msg;
        if (result == 2) continue;
        const int x = w.find(u"X");
        ASSERT_GT(x, 0);
        const int cell_seg = [&] {
            for (int i = x; i > 0; --i)
                if (w.seg(i).kind == FSEG_CELL) return i;
            return -1;
        }();
        ASSERT_GT(cell_seg, 0);
        EXPECT_LT(w.seg(cell_seg).height, 3000) << "the row is " << w.seg(cell_seg).height;
        EXPECT_GT(w.seg(x).chr.advance, 0);
    }
}
