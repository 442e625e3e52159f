// A worksheet built by the program's writers, edited, harvested, given a
// new style and regenerated composes as the builder's own document does, in
// every answer order, with the teacher's edits in it.
#include <gtest/gtest.h>

#include "main/builder/print_header_harvest.h"
#include "main/builder/worksheet_builder.h"
#include "main/compose/id_set.h"
#include "tests/support/problem_text.h"
#include "tests/support/worksheet_fixture.h"
#include "tests/support/worksheet_samples.h"

namespace {

TEST(HarvestedWorksheets, ComposeAfterEditsAndAStyleChange) {
    for (int order : {MONDAIONLY, MONDAITHENKAITO, ALTERNATE, KAITOONLY}) {
        SCOPED_TRACE(order);
        worksheet_view_state view;
        PrintHeaderSet headers;
        worksheet_doc_fields doc;
        pending_start_number pending;
        builder_env env{view, headers, doc, pending, {}};
        headers.titles.push_back({u"", u"<frame type=\"ptheader\" space-after=\"20pt\"><p>第1回</p></frame>", 0, 0});
        composed_worksheet w;
        w.ctx.show_answers = w.ctx.show_explanation = 1;
        w.style = composable_sheet_style(order);
        w.styled = true;
        mondai_array& problems = w.problems;
        part_set large, sub;
        large.problem = {para("次の問いに答えなさい。")};
        large.conclusion = {para("答の前書き")};
        large.process = {para("解説の前書き")};
        sub.problem = {para("x + 3 = 5 を解け。")};
        sub.conclusion = {para("x = 2")};
        sub.process = {para("3 を移項する。")};
        for (int n = 0; n < 3; ++n) {
            Mondai p;
            p.id = "0000000" + std::to_string(n + 1);
            p.shown = 1;
            p.print_position = n;
            set_problem_text(p, large, {sub, sub});
            for (std::size_t k = 0; k < p.subs.size(); ++k)
                p.subs[k].committed_order = static_cast<int32_t>(k);
            problems.entries.push_back(p);
            ++problems.count;
        }
        problems.entries[0].print_header_index = 0;
        view.prev_order = order;
        id_set ids;
        std::string document, msg;
        ASSERT_EQ(mndb_make_print_xml("", "", document, w.style, problems, ids, msg, w.ctx, env), BUILD_DONE) << msg;
        const std::string edit = order == KAITOONLY ? "3 を右辺に移項する。" : "次の問いにすべて答えなさい。";
        const std::string from = order == KAITOONLY ? "3 を移項する。" : "次の問いに答えなさい。";
        const std::size_t at = document.find(from);
        ASSERT_NE(at, std::string::npos);
        document.replace(at, from.size(), edit);
        // The builder's own document composes in every order (the print
        // head here is an older one, written without multicol).
        const int baseline = w.compose_text(document);
        EXPECT_EQ(baseline, FSEGS_DONE) << w.msg;

        harvest_env harvest{env, problems, w.style};
        const varno_style before = w.style;
        BuildPrintHeaders(document, before, harvest, 0);
        std::string again;
        ASSERT_EQ(mndb_make_print_xml("", "", again, w.style, problems, ids, msg, w.ctx, env), BUILD_DONE) << msg;
        EXPECT_EQ(w.compose_text(again), baseline) << w.msg;
        BuildPrintHeaders(again, w.style, harvest, 0);
        w.style.size = 12;
        w.style.gyokan = 8;
        ASSERT_EQ(mndb_make_print_xml("", "", again, w.style, problems, ids, msg, w.ctx, env), BUILD_DONE) << msg;
        EXPECT_NE(again.find(edit), std::string::npos);
        ASSERT_EQ(w.compose_text(again), baseline) << w.msg;
        if (baseline == FSEGS_DONE) {
            EXPECT_EQ(w.check(), "");
            EXPECT_GE(w.pages(), 1);
        }
    }
}

}  // namespace
