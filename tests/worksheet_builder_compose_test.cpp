// The worksheet builder's documents compose: three problems in every answer
// order built into a worksheet document and composed into pages. (The
// builder's view state and layout access both name the work modes, so this
// test reads the pages off the segments.)
#include <gtest/gtest.h>

#include "main/document/print_headers.h"
#include "main/compose/id_set.h"
#include "tests/support/builder_writers.h"
#include "tests/support/problem_text.h"
#include "tests/support/worksheet_samples.h"
#include "tests/support/worksheet_sheet.h"

namespace {

TEST(BuiltWorksheets, ComposeInEveryAnswerOrder) {
    const struct {
        int order;
        int32_t answers;  // answer and explanation frames in the document
    } cases[] = {{MONDAIONLY, 0}, {MONDAITHENKAITO, 6}, {ALTERNATE, 6}, {KAITOONLY, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        worksheet_view_state view;
        PrintHeaderSet headers;
        worksheet_doc_fields doc;
        pending_start_number pending;
        builder_env env{view, headers, doc, pending, {}, sample_writers::make()};
        env.display_number = [](int32_t, int32_t& index) {
            index = 0;
            return 0;
        };
        mondai_array problems;
        init_mondai_array(problems);
        for (int n = 1; n <= 3; ++n) {
            Mondai p;
            p.id = sample_problem_id(n);
            p.shown = 1;
            p.print_position = n - 1;
            p.lines = {sample_text(120 * n, n)};
            problems.entries.push_back(p);
            ++problems.count;
        }
        id_set ids;
        composed_worksheet w;
        w.ctx.show_answers = w.ctx.show_explanation = 1;
        w.style = composable_sheet_style(c.order);
        w.styled = true;
        std::string document, msg;
        ASSERT_EQ(mndb_make_print_xml("", "", document, w.style, problems, ids, msg, w.ctx, env), BUILD_DONE)
            << msg;

        ASSERT_EQ(w.compose_text(document), FSEGS_DONE) << w.msg;
        EXPECT_EQ(w.check(), "");
        EXPECT_GE(w.pages(), 1);
        int32_t questions = 0, answers = 0, titles = 0, nombres = 0;
        for (int f : w.frame_parts()) {
            const fseg& s = w.seg(f);
            if (s.frame.continued || s.frame.hidden) continue;
            questions += s.frame.frame_type == FRAME_MONDAI;
            answers += s.frame.frame_type == FRAME_KOTAE || s.frame.frame_type == FRAME_KAITO;
            titles += s.frame.frame_type == FRAME_PTHEADER;
        }
        nombres = int32_t(w.of_kind(FSEG_FRAME + FSEG_NOMBRE_BASE).size());
        EXPECT_EQ(questions, c.order == KAITOONLY ? 0 : 3);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(titles, c.order == KAITOONLY ? 0 : 1);
        EXPECT_EQ(nombres, w.pages());
        // Answers belong to their questions.
        for (int f : w.frame_parts()) {
            const fseg& s = w.seg(f);
            if (c.order != KAITOONLY &&
                (s.frame.frame_type == FRAME_KOTAE || s.frame.frame_type == FRAME_KAITO)) {
                EXPECT_NE(s.frame.body_frame, 0) << f;
            }
        }
    }
}

// Problems with sub-problems, built with the program's part writers in the
// two-column sample style before any print head was harvested, compose in
// every answer order: a worksheet the program builds itself always does.
TEST(BuiltWorksheets, SubProblemsComposeInEveryOrderInTwoColumns) {
    const struct {
        int order, by_sub;
    } cases[] = {{MONDAIONLY, 0}, {MONDAITHENKAITO, 0}, {ALTERNATE, 0}, {ALTERNATE, 1}, {KAITOONLY, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.order) + " " + std::to_string(c.by_sub));
        sheet built(c.order);
        built.style = composable_sheet_style(c.order);
        built.style.alternate_shomon = c.by_sub;
        add_sample_problems(built, true, false);
        set_stored_subs(built.add("90000004"), 3);
        ASSERT_EQ(built.build(), BUILD_DONE) << built.msg;
        composed_worksheet w;
        w.ctx.show_answers = w.ctx.show_explanation = 1;
        w.style = built.style;
        w.styled = true;
        ASSERT_EQ(w.compose_text(built.out), FSEGS_DONE) << w.msg << "\n" << built.out;
        EXPECT_EQ(w.check(), "");
        EXPECT_GE(w.pages(), 1);
    }
}

}  // namespace
