// Insertions into the 20-page built worksheet, timed as the keystroke is
// (tests/support/edit_bench.h): a new large problem behind a problem on
// page 10 (the block marking and the builder, then the store and
// recomposition), and a table of 30 columns and 20 rows at a caret there.
#include "main/editengine/block_builders.h"
#include "main/editengine/insert_table.h"
#include "main/editengine/marking.h"
#include "main/editengine/view_answers.h"
#include "tests/support/edit_bench.h"

namespace {

using namespace edit_bench;

void BM_NewLargeProblemOnPage10(benchmark::State& state) {
    edit_page_10_from_one_start(state, [](edit_sheet& s, int seg, std::string& out, std::string& msg) {
        fcmini_edit_ctx ctx;
        ctx.ins_frame = s.w.seg(seg).owner_frame;
        ctx.ins_m_frame = ctx.ins_k_frame = ctx.ins_ko_frame = -1;
        ctx.text = "17.50";
        std::string marked;
        if (mark_and_restore_block(ctx, s.w.internal, marked, msg) != 0) return -1;
        marked.insert(marked.rfind("</fctext>"), kMarkInsK);
        const block_request req{.mondai_id = "90000001", .current_frame_type = 2};
        return MakeDaimonBlock(std::move(marked), ctx, s.w.style, req, out) == BLOCK_BUILT ? 0 : -1;
    });
}
BENCHMARK(BM_NewLargeProblemOnPage10)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_Table30x20OnPage10(benchmark::State& state) {
    edit_page_10_from_one_start(state, [](edit_sheet& s, int seg, std::string& out, std::string& msg) {
        fcmini_edit_ctx ctx = caret_after(s, seg);
        ctx.table_columns = 30;
        ctx.table_rows = 20;
        edit_view_answers answers;
        answers.first_index = answers.last_index = seg;
        edit_env env = s.env();
        env.answers = &answers;
        return fcmini_update_text_table("ＭＳ 明朝", ctx, out, s.w.internal, msg, 14.0f, env);
    });
}
BENCHMARK(BM_Table30x20OnPage10)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
