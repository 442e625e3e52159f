// The builder's long worksheet composed in the single-problem view with the
// junior high school style: the view's one page runs out, and the
// composition ends with what fits.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "main/compose/compose_driver.h"
#include "tests/support/edit_problems.h"
#include "tests/support/problem_text.h"
#include "tests/support/worksheet_samples.h"
#include "tests/support/worksheet_sheet.h"

namespace {

// The built-in junior high school style, from its resource text (the
// comment line, then the style).
std::string school_style_text() {
    std::ifstream in(VARNO_SOURCE_DIR "/resources/style/中学.txt");
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    return line;
}

}  // namespace

TEST(LongWorksheet, SingleViewEndsWhenItsPageRunsOut) {
    // 70 plain problems behind the two sample problems: more than the single
    // view's one page holds in this style's large type.
    sheet built;
    Mondai& one = built.add("00000001");
    set_problem_text(one, edit_problem_one());
    set_problem_text(built.add("00000002"), edit_problem_two());
    for (int k = 0; k < 70; ++k) {
        part_set p;
        for (int n = 0; n < 6; ++n) p.problem.push_back(para(sample_text(160, k + n)));
        set_problem_text(built.add("0000" + std::to_string(1000 + k)), p);
    }
    ASSERT_EQ(built.build(), 0) << built.msg;
    composed_worksheet w;
    w.set_style(school_style_text());
    w.ctx.doc_mode = 1;
    w.layout_mode = 1;
    w.ctx.full_recompose = 1;
    ASSERT_EQ(w.compose_text(built.out), FSEGS_DONE) << w.msg;
    EXPECT_EQ(w.ctx.page_limit_cut, 1);
    // The problems that fit are there and nothing passes the page's end.
    int frames = 0;
    for (int i = 0; i < w.ctx.seg_count; ++i) {
        EXPECT_LE(w.seg(i).y, 10000000) << i;
        if (w.seg(i).kind == FSEG_FRAME) ++frames;
    }
    EXPECT_GT(frames, 2);
    EXPECT_EQ(w.check(), "");
}
