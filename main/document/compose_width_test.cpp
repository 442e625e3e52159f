#include "main/document/compose_width.h"

#include <gtest/gtest.h>

#include "main/compose/part_paths.h"
#include "main/document/print_doc.h"
#include "main/text/messages.h"
#include "main/document/document_test_support.h"

namespace {

// The single-problem view of a document, with the placement files of two
// formula problems in its work folder.
struct single_view : doc_fixture {
    test_folder work{::testing::UnitTest::GetInstance()->current_test_info()->name()};

    single_view() : doc_fixture(one_column_style_text()) {
        view.display_state = 1;
        view.client_width = 700;
        view.zoom = 1.0f;
        w.ctx.temp_root = work.root.string();
        for (int problem : {1, 2})
            write_sample_placement(MakeProcessFolderPath(w.ctx, {}), problem);
    }
    int compose(const std::string& text) { return doc_fixture::compose(text, 1, 0); }
};

std::string formula_question(int problem, int32_t width) {
    return worksheet_text({sample_question(problem, {"次の式を見よ。<mobj id=\"" + sample_problem_id(problem) +
                                                         "_frm001\" fw=\"" + std::to_string(width) +
                                                         "\" fh=\"1500\" />"})});
}

TEST(ComposeWidth, OverWideFormulaComposesAt420mmWithOneMessage) {
    single_view v;
    ASSERT_EQ(v.compose(formula_question(1, 70000)), 0) << v.w.msg;
    EXPECT_EQ(v.w.ctx.column_width, kWidth420mm);
    ASSERT_EQ(v.shown.size(), 1u);
    EXPECT_EQ(v.shown[0], format_message(441, {"(数式)"}));
    EXPECT_EQ(v.doc.m_wideTrial, 0);
    EXPECT_EQ(v.w.check(), "");

    // The same problem again: the overflow has been told.
    ASSERT_EQ(v.compose(formula_question(1, 70000)), 0);
    EXPECT_EQ(v.shown.size(), 1u);
    // Another problem forgets it.
    ASSERT_EQ(v.compose(formula_question(2, 70000)), 0);
    EXPECT_EQ(v.shown.size(), 2u);
}

TEST(ComposeWidth, NarrowFormulaKeepsTheViewWidth) {
    single_view v;
    ASSERT_EQ(v.compose(formula_question(1, 3000)), 0) << v.doc.m_composeMessage;
    // (700 px) × 75 ÷ 1.0, clamped to 180 mm.
    EXPECT_EQ(v.w.ctx.column_width, kWidth180mm);
    EXPECT_TRUE(v.shown.empty());
    v.view.client_width = 300;
    ASSERT_EQ(v.compose(formula_question(1, 3000)), 0);
    EXPECT_EQ(v.w.ctx.column_width, kWidth100mm);
}

TEST(ComposeWidth, UserProblemEditorTakesItsSelectorsWidth) {
    single_view v;
    int32_t synced = 0;
    v.doc.env.sync_width_selector = [&](int32_t w) { synced = w; };
    v.view.work_mode = WORK_MODE_MYDB;
    v.view.display_state = 2;
    v.view.selected_width = kWidth100mm;
    EXPECT_EQ(v.doc.SetXmlText(formula_question(1, 3000)), 1);
    ASSERT_EQ(v.doc.Recompose(2, v.style, 0), 0);
    EXPECT_EQ(v.w.ctx.column_width, kWidth100mm);
    EXPECT_EQ(synced, kWidth100mm);
    // Without a selection: the last successful width.
    v.view.selected_width = 0;
    ASSERT_EQ(v.doc.Recompose(2, v.style, 0), 0);
    EXPECT_EQ(v.w.ctx.column_width, kWidth100mm);
    EXPECT_TRUE(v.shown.empty());
}

// The width a retry picks: the needed width the first time when it is one
// of the known widths, else the next known width above the last attempt.
TEST(ComposeWidth, PickFittingWidthTakesTheNextKnownWidth) {
    struct row {
        int32_t needed, selected, success, attempt, decided;
        bool single;
        int32_t width, decided_after;
    };
    const row rows[] = {
        // The single-problem view knows 180 mm and 420 mm only.
        {kWidth180mm, 0, 0, kWidth100mm, 0, true, kWidth180mm, 1},
        {40000, 0, 0, kWidth100mm, 0, true, kWidth180mm, 0},
        {40000, 0, 0, kWidth180mm, 0, true, kWidth420mm, 0},
        {kWidth180mm, 0, 0, kWidth100mm, 1, true, kWidth180mm, 1},
        // The editor: the selected and the last successful width as well.
        {30166, 30166, 0, 24468, 0, false, 30166, 1},
        {75703, 24468, 75703, 24468, 0, false, 75703, 1},
        {57750, kWidth180mm, kWidth180mm, kWidth180mm, 0, false, kWidth420mm, 0},
        {57750, 75703, 0, 24468, 0, false, 75703, 0},
        {57750, 24468, kWidth420mm, 24468, 0, false, kWidth420mm, 0},
        {57750, 24468, 36801, 24468, 0, false, 36801, 0},
        {57750, 24468, 24468, 24468, 0, false, kWidth180mm, 0},
        // Once decided, the needed width is not taken again.
        {kWidth180mm, kWidth180mm, 0, kWidth180mm, 1, false, kWidth420mm, 1},
    };
    for (const row& r : rows) {
        int32_t decided = r.decided;
        EXPECT_EQ(PickFittingWidth(r.needed, r.selected, r.success, r.attempt, decided, r.single), r.width)
            << r.needed << " " << r.selected << " " << r.success << " " << r.attempt;
        EXPECT_EQ(decided, r.decided_after) << r.needed;
    }
}

TEST(NumberMarks, SmallProblemsGetMinorMarksAndSourceDisplayIsKept) {
    CPrintDoc doc;
    worksheet_view_state view;
    doc.env.view = &view;
    std::string text =
        "<frame type=\"header\"><p>x</p></frame>"
        "<frame mondai-id=\"00000042\" type=\"mondai\"><p><number-s type=\"major\" aster=\"false\" />1<number-e /></p></frame>"
        "<frame mondai-id=\"00000042\" type=\"mondai\" seq=\"1\"><p><number-s type=\"major\" aster=\"false\" />(1)"
        "<number-e /><source-e /></p></frame>";
    view.source_display = 1;
    view.source_display_request = 1;
    PrepareNumberMarks(text, doc);
    EXPECT_EQ(doc.m_firstProblemId, 42);
    EXPECT_NE(text.find("<number-s type=\"major\" aster=\"false\" />1"), std::string::npos);
    EXPECT_NE(text.find("<number-s type=\"minor\" aster=\"false\" />(1)"), std::string::npos);
    EXPECT_EQ(view.source_display_saved, 1);
    EXPECT_EQ(view.source_display, 0);
    view.source_display_request = 2;
    PrepareNumberMarks(text, doc);
    EXPECT_EQ(view.source_display, 1);

    // The rewrite request turns the number runs into text once.
    view.number_rewrite = 1;
    doc.m_workingState.style.ismondaitext = 1;
    PrepareNumberMarks(text, doc);
    EXPECT_EQ(text.find("<number-s"), std::string::npos);
    EXPECT_EQ(view.number_rewrite, 1);  // the text holds no end marker any more
}

}  // namespace
