// A row inserted below a cell and a cell border dragged with the mouse in a
// table of 20 columns of 4 mm and 19 rows (the insert greys at 20) on page 10 of the
// 36-page builder worksheet, in the main window's worksheet view. Stages
// (ms per iteration): the command (the table loaded, changed, stored and
// filed for undo), the recomposition, the redraw of the pages, the paint of
// the view (`repaint()`); with the frames the recomposition composed and
// placed again and the pages placed. Undo between iterations is not timed,
// nor is the first edit after the opening (a character typed), which
// composes every frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/table/model/table_shape_test_support.h"
#include "main/view/ui/base_view.h"

namespace {

using bench_clock = std::chrono::steady_clock;

constexpr int kColumns = 20, kRows = 19;
// The table stands in the problem after this many extra problems: page 10.
constexpr int kProblemsBefore = 17;

std::string big_table() {
    std::string rows;
    for (int r = 0; r < kRows; ++r) {
        if (r) rows += '|';
        for (int c = 0; c < kColumns; ++c) rows += char('a' + (r + c) % 26);
    }
    return letters_table(rows, 4.0);
}

void add_problems(sheet& built) {
    add_edit_problems(built, kProblemsBefore);
    part_set t;
    t.problem = {para("次の表を見なさい。"), big_table(), para("表の後の段落")};
    set_problem_text(built.add("00002000"), t);
    for (int k = kProblemsBefore; k < kExtraProblems; ++k) {
        part_set p;
        for (int n = 0; n < 6; ++n) p.problem.push_back(para(sample_text(160, k + n)));
        set_problem_text(built.add("0000" + std::to_string(1000 + k)), p);
    }
}

struct table_sheet {
    opened_sheet w{0, add_problems};
    command_timers timers{w};
    // The segment of a cell (1-based row and column) of the big table.
    int cell(int row, int column) {
        for (int i = 1; i < w.ctx().seg_count; ++i) {
            const fseg& g = w.seg(i);
            if (g.kind == FSEG_CELL && g.cell.row_no == row && g.cell.col_no == column &&
                w.seg(g.cell.table_index).table.col_count == kColumns)
                return i;
        }
        return -1;
    }
    int first_char(int cell_segment) {
        for (int i = cell_segment + 1; i < w.ctx().seg_count; ++i)
            if (w.seg(i).kind == FSEG_CHAR) return i;
        return -1;
    }
    // The client point of a cell's right border where the view shows the
    // column cursor.
    QPoint right_border(int cell_segment) {
        const seg_rect r = w.view().SegmentRect(cell_segment);
        const QPoint guess = w.client_of(r.x + r.w, r.y + r.h / 2);
        for (int dx = -4; dx <= 4; ++dx) {
            const QPoint at = guess + QPoint(dx, 0);
            if (w.view().CursorAt(at) == VIEW_CURSOR_COLUMN) return at;
        }
        return {-1, -1};
    }
};

struct stage_sums {
    double command = 0, compose = 0, redraw = 0, paint = 0;
    double frames_composed = 0, frames_replaced = 0, pages_placed = 0;
    void add(benchmark::State& state, table_sheet& s, double all) {
        frames_composed += s.w.view().frames_composed();
        frames_replaced += s.w.view().frames_composed(3);
        pages_placed += s.w.view().pages_placed;
        const auto t = bench_clock::now();
        s.w.view().repaint();
        const double painted = ms_since(t);
        paint += painted;
        command += all - s.timers.compose_ms - s.timers.redraw_ms;
        compose += s.timers.compose_ms;
        redraw += s.timers.redraw_ms;
        state.SetIterationTime((all + painted) / 1000.0);
    }
    void report(benchmark::State& state) {
        const double n = double(state.iterations());
        state.counters["command_ms"] = command / n;
        state.counters["recompose_ms"] = compose / n;
        state.counters["redraw_ms"] = redraw / n;
        state.counters["paint_ms"] = paint / n;
        state.counters["frames_composed"] = frames_composed / n;
        state.counters["frames_replaced"] = frames_replaced / n;
        state.counters["pages_placed"] = pages_placed / n;
    }
};

bool on_page_ten(benchmark::State& state, table_sheet& s, int cell) {
    state.counters["pages"] = s.w.view().page_count();
    if (cell < 0) {
        state.SkipWithError("no table");
        return false;
    }
    const int page = s.w.seg(s.first_char(cell)).view_mark;
    state.counters["table_page"] = page;
    s.w.view().scroll_to_page(page);
    s.w.view().repaint();
    return true;
}

// One edit per iteration on the cell in row 10, column 15: `prepare`
// untimed (false: stops with that error), `edit` timed from its start to
// the repaint, Undo after it untimed.
template <class Prepare, class Edit>
void run_edit(benchmark::State& state, const char* unprepared, const char* unchanged, Prepare prepare, Edit edit) {
    table_sheet s;
    if (!on_page_ten(state, s, s.cell(10, 15))) return;
    // The first edit after the worksheet was opened writes every frame in
    // the editor's own form (the opened text is the builder's), so that it
    // composes every frame: a character typed in the paragraph after the
    // table, untimed in the stages (first_ms). The edits timed after it, and
    // the Undo after each, come back to that text.
    {
        const int after = s.w.find(u"表の後の段落");
        if (after < 0) {
            state.SkipWithError("no paragraph after the table");
            return;
        }
        const auto t = bench_clock::now();
        s.w.caret_before(after);
        QTest::keyClick(&s.w.view(), Qt::Key_A);
        s.w.view().FlushTypedText();
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        state.counters["first_ms"] = ms_since(t);
    }
    stage_sums sums;
    for (auto _ : state) {
        const std::string before = s.w.text();
        if (!prepare(s)) {
            state.SkipWithError(unprepared);
            return;
        }
        s.timers.reset();
        s.w.view().pages_placed = 0;
        const auto t = bench_clock::now();
        edit(s);
        const double all = ms_since(t);
        if (s.w.text() == before) {
            state.SkipWithError(unchanged);
            return;
        }
        sums.add(state, s, all);
        state.PauseTiming();
        s.w.frame().commands().execute(CMD_EDIT_UNDO);
        state.ResumeTiming();
    }
    sums.report(state);
}

void BM_TableRowInsertPageTen(benchmark::State& state) {
    run_edit(
        state, "no cell", "the row insert changed nothing",
        [](table_sheet& s) {
            s.w.caret_before(s.first_char(s.cell(10, 15)));
            return true;
        },
        [](table_sheet& s) { s.w.frame().commands().execute(CMD_TABLE_ROW_BELOW); });
}

void BM_TableBorderDragPageTen(benchmark::State& state) {
    QPoint to;
    run_edit(
        state, "no border under the mouse", "the drag changed nothing",
        [&to](table_sheet& s) {
            const QPoint from = s.right_border(s.cell(10, 15));
            if (from.x() < 0) return false;
            QTest::mousePress(&s.w.view(), Qt::LeftButton, {}, from);
            to = from + QPoint(12, 0);
            QMouseEvent move(QEvent::MouseMove, QPointF(to), s.w.view().mapToGlobal(QPointF(to)), Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(&s.w.view(), &move);
            return true;
        },
        // From the release: the border moved, stored and recomposed.
        [&to](table_sheet& s) { QTest::mouseRelease(&s.w.view(), Qt::LeftButton, {}, to); });
}

}  // namespace

BENCHMARK(BM_TableRowInsertPageTen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_TableBorderDragPageTen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
