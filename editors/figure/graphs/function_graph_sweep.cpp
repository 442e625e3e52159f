// The zero sets of implicit equations and line equations: a grid of cells
// over the axis range, each cell holding |f| and the sign of f at its
// corner, swept column by column in a worker thread while the progress
// dialog runs. A cell where f is 0, or whose sign differs by 2 from its left
// or lower neighbour, is a hit at whichever of the two has the smaller |f|.
// Only the previous column is kept: the neighbours of a cell are the cell
// before it in its column and the cell beside it in the column before.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <thread>

#include "editors/figure/graphs/axis.h"
#include "editors/figure/graphs/function_graph.h"
#include "editors/figure/graphs/function_graph_host.h"
#include "editors/figure/graphs/function_string.h"

namespace {

// The cells of one direction of the grid, as a double (0 for no range).
double cell_count(double from, double to, double step) {
    return std::trunc(std::fabs((to - from) / step));
}

// One point of the grid as read: f, |f| and its sign (0 without a value).
struct sweep_point {
    double value = 0, abs = 0;
    int8_t sign = 0;
    bool valid = false;
};

// The grid lines a coarse reading takes: every block-th one and the last.
std::vector<int64_t> coarse_lines(int64_t n, int64_t block) {
    std::vector<int64_t> out;
    for (int64_t i = 0; i < n; i += block)
        out.push_back(i);
    if (out.back() != n - 1) out.push_back(n - 1);
    return out;
}

// One column of read points, each marked with the column it was read for.
struct sweep_column {
    explicit sweep_column(int64_t n) : points(size_t(n)), read_for(size_t(n), -1) {}
    std::vector<sweep_point> points;
    std::vector<int64_t> read_for;
};

}  // namespace

zm_sweep_end zm_sweep_sign_grid(const zm_sweep_grid& g, int64_t block,
                                const std::function<bool(double x, double y, double& f)>& f,
                                const std::function<bool(int64_t column)>& column, uint64_t limit,
                                std::vector<GraphRecord>& raw) {
    const int64_t nx = g.nx, ny = g.ny;
    if (nx <= 0 || ny <= 0) {
        for (int64_t i = 0; i < nx; ++i)
            if (!column(i)) return zm_sweep_end::aborted;
        return zm_sweep_end::done;
    }
    auto read = [&](int64_t i, int64_t j) {
        sweep_point p;
        p.valid = f(g.x0 + double(i) * g.sx, g.y0 + double(j) * g.sy, p.value);
        if (!p.valid) p.value = 0;
        p.abs = std::fabs(p.value);
        p.sign = !p.valid ? 0 : p.value > 0 ? 1 : p.value < 0 ? -1 : 0;
        return p;
    };

    // 1. The coarse reading, and the blocks the zero set may cross.
    const std::vector<int64_t> xs = coarse_lines(nx, std::max<int64_t>(1, block));
    const std::vector<int64_t> ys = coarse_lines(ny, std::max<int64_t>(1, block));
    const int64_t cx = int64_t(xs.size()), cy = int64_t(ys.size());
    const int64_t bx = std::max<int64_t>(1, cx - 1), by = std::max<int64_t>(1, cy - 1);
    std::vector<uint8_t> refined(size_t(bx * by), 1);
    if (cx >= 2 && cy >= 2 && block > 1) {
        std::vector<sweep_point> coarse(size_t(cx * cy));
        for (int64_t a = 0; a < cx; ++a)
            for (int64_t b = 0; b < cy; ++b)
                coarse[size_t(a * cy + b)] = read(xs[size_t(a)], ys[size_t(b)]);
        auto at = [&](int64_t a, int64_t b) -> const sweep_point& { return coarse[size_t(a * cy + b)]; };
        // The largest change of f between neighbouring coarse points around
        // a block: how far f may fall inside it.
        auto reach = [&](int64_t a, int64_t b) {
            double d = 0;
            for (int64_t u = std::max<int64_t>(0, a - 1); u <= std::min(cx - 1, a + 2); ++u)
                for (int64_t v = std::max<int64_t>(0, b - 1); v <= std::min(cy - 1, b + 2); ++v) {
                    const sweep_point& p = at(u, v);
                    if (!p.valid) continue;
                    if (u + 1 < cx && u + 1 <= a + 2 && at(u + 1, v).valid)
                        d = std::max(d, std::fabs(at(u + 1, v).value - p.value));
                    if (v + 1 < cy && v + 1 <= b + 2 && at(u, v + 1).valid)
                        d = std::max(d, std::fabs(at(u, v + 1).value - p.value));
                }
            return d;
        };
        std::vector<uint8_t> crossed(size_t(bx * by), 0);
        for (int64_t a = 0; a < bx; ++a)
            for (int64_t b = 0; b < by; ++b) {
                const sweep_point* c[4] = {&at(a, b), &at(a + 1, b), &at(a, b + 1), &at(a + 1, b + 1)};
                int valid = 0;
                bool zero = false, mixed = false;
                double low = c[0]->abs;
                for (const sweep_point* p : c) {
                    valid += p->valid;
                    zero = zero || (p->valid && p->sign == 0);
                    mixed = mixed || (p->valid && c[0]->valid && p->sign != c[0]->sign);
                    low = std::min(low, p->abs);
                }
                bool cross = valid == 4 ? zero || mixed || low <= 2 * reach(a, b) : valid > 0;
                crossed[size_t(a * by + b)] = cross;
            }
        // Every crossed block with its neighbours: a curve that leaves a
        // block by the edge it came in through still shows in the next.
        std::fill(refined.begin(), refined.end(), 0);
        for (int64_t a = 0; a < bx; ++a)
            for (int64_t b = 0; b < by; ++b) {
                if (!crossed[size_t(a * by + b)]) continue;
                for (int64_t u = std::max<int64_t>(0, a - 1); u <= std::min(bx - 1, a + 1); ++u)
                    for (int64_t v = std::max<int64_t>(0, b - 1); v <= std::min(by - 1, b + 1); ++v)
                        refined[size_t(u * by + v)] = 1;
            }
    }

    // 2. The fine reading of the refined blocks, column by column, with the
    // rule of the whole grid: a point is a hit when f is 0 there or when its
    // sign is opposite to the point before it in its row or column.
    sweep_column cur(ny), prev(ny);
    auto point = [&](sweep_column& c, int64_t i, int64_t j) -> const sweep_point& {
        if (c.read_for[size_t(j)] != i) {
            c.points[size_t(j)] = read(i, j);
            c.read_for[size_t(j)] = i;
        }
        return c.points[size_t(j)];
    };
    std::vector<std::pair<int64_t, int64_t>> rows;
    int64_t block_x = 0;
    for (int64_t i = 0; i < nx; ++i) {
        if (!column(i)) return zm_sweep_end::aborted;
        while (block_x + 1 < bx && i >= xs[size_t(block_x + 1)])
            ++block_x;
        // The rows of the refined blocks this column belongs to (a column
        // on a block edge belongs to the blocks on both sides).
        rows.clear();
        const bool edge = block_x > 0 && xs.size() > size_t(block_x) && i == xs[size_t(block_x)];
        for (int64_t b = 0; b < by; ++b) {
            bool in = refined[size_t(block_x * by + b)] || (edge && refined[size_t((block_x - 1) * by + b)]);
            if (!in) continue;
            int64_t from = ys.size() > size_t(b) ? ys[size_t(b)] : 0;
            int64_t to = ys.size() > size_t(b + 1) ? ys[size_t(b + 1)] : ny - 1;
            if (!rows.empty() && from <= rows.back().second + 1) rows.back().second = std::max(rows.back().second, to);
            else rows.push_back({from, to});
        }
        for (const auto& [from, to] : rows)
            for (int64_t j = from; j <= to; ++j) {
                const sweep_point& p = point(cur, i, j);
                if (!p.valid) continue;
                int64_t hi = -1, hj = -1;
                if (p.value == 0) {
                    hi = i, hj = j;
                } else {
                    if (i > 0) {
                        const sweep_point& left = point(prev, i - 1, j);
                        if (std::abs(p.sign - left.sign) == 2) {
                            hi = left.abs > p.abs ? i : i - 1;
                            hj = j;
                        }
                    }
                    if (j > 0) {
                        const sweep_point& below = point(cur, i, j - 1);
                        if (std::abs(p.sign - below.sign) == 2) {
                            hj = below.abs > p.abs ? j : j - 1;
                            hi = i;
                        }
                    }
                }
                if (hi < 0) continue;
                double hx = g.x0 + double(hi) * g.sx;
                raw.push_back({hx, -(g.y0 + double(hj) * g.sy), hx, 0});
                if (raw.size() > limit) {
                    raw.clear();
                    return zm_sweep_end::too_many;
                }
            }
        std::swap(cur, prev);
    }
    return zm_sweep_end::done;
}

bool ZmFunction::BuildGraphData(std::vector<GraphRecord>& raw) {
    zm_graph_host& host = zm_graph_ui();
    raw.clear();
    if (!formula_->CompileFormula()) {
        host.ShowMessage(kZmMsgFormulaError);
        return false;
    }
    const bool line = formula_->kind == 8;
    const ZmAxisRange& r = axis_->range;
    double sx = 0.01, sy = 0.01;
    if (!line && (!range_ || !range_->EvaluateLower(sx) || !range_->EvaluateUpper(sy))) sx = sy = 0;
    // A resolution that is not a positive number cannot make cells.
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) {
        host.ShowMessage(kZmMsgCannotDraw);
        return false;
    }
    double nx = cell_count(r.xFrom, r.xTo, sx), ny = cell_count(r.yFrom, r.yTo, sy);
    if (!(nx * ny <= double(kZmMaxSweepCells))) {
        host.ShowMessage(kZmMsgNoMemory);
        return false;
    }
    // The bar runs over the domain of a line equation, over the x range of
    // an implicit curve.
    double from = r.xFrom, to = r.xTo;
    if (line) {
        double v = 0;
        if (GetDomainLower(v)) from = v;
        if (GetDomainUpper(v)) to = v;
    }
    double steps = cell_count(from, to, sx);
    int step_count = steps <= double(kZmMaxSweepCells) ? int(steps) : int(kZmMaxSweepCells);

    zm_sweep_link link;
    std::thread worker([&] { SweepSignGrid(link, raw, sx, sy, int64_t(nx), int64_t(ny)); });
    int code = host.RunProgress(kZmMsgMakingData, step_count, link);
    // Cancelled (2), the worker stops at its next cell; done, it has ended
    // already. Either way the join comes before the records are read.
    link.Abort();
    worker.join();
    for (const std::string& m : link.TakeMessages())
        host.ShowMessage(m);
    // A cancelled sweep keeps the records found so far.
    if (code == 2 && raw.empty()) return false;
    if (line && !CheckLineEquation(raw)) {
        raw.clear();
        return false;
    }
    return true;
}

void ZmFunction::SweepSignGrid(zm_sweep_link& link, std::vector<GraphRecord>& raw, double sx, double sy, int64_t nx,
                               int64_t ny) {
    if (!link.WaitShown()) return;
    const bool line = formula_->kind == 8;
    if (line) link.SetCaption(kZmCaptionLineEquation);
    const zm_sweep_grid grid{axis_->range.xFrom, axis_->range.yFrom, sx, sy, nx, ny};
    // A dense or degenerate zero set fills no memory.
    const uint64_t limit = uint64_t(nx) * uint64_t(ny) / 2;
    // The bar moves a twenty-fifth at a time (and at the last column): each
    // report waits for the dialog, a round trip between threads that costs
    // more than the columns between two reports on a busy machine.
    const int64_t stride = std::max<int64_t>(1, nx / 25);
    zm_sweep_end end = zm_sweep_end::done;
    try {
        end = zm_sweep_sign_grid(
            grid, kZmSweepBlock, [&](double x, double y, double& f) { return formula_->EvaluateXY(x, y, f); },
            [&](int64_t column) {
                if (column % stride == 0 || column == nx - 1) link.Progress(int(column));
                return !link.Aborted();
            },
            limit, raw);
    } catch (const std::bad_alloc&) {
        raw.clear();
        link.Message(kZmMsgNoMemory);
        link.End(2);
        return;
    }
    if (end == zm_sweep_end::too_many) {
        link.Message(line ? kZmMsgNotLine : kZmMsgCannotDraw);
        link.End(2);
        return;
    }
    if (!link.Aborted()) link.End(1);
}

bool ZmFunction::CheckLineEquation(std::vector<GraphRecord>& raw) {
    zm_graph_host& host = zm_graph_ui();
    if (raw.size() <= 2) {
        host.ShowMessage(kZmMsgOutOfRange);
        return false;
    }
    double min_x = raw[0].x, max_x = raw[0].x, min_y = raw[0].y, max_y = raw[0].y;
    for (const GraphRecord& r : raw) {
        min_x = std::min(min_x, r.x), max_x = std::max(max_x, r.x);
        min_y = std::min(min_y, r.y), max_y = std::max(max_y, r.y);
    }
    // Buckets along the longer extent hold the other coordinate.
    bool along_y = max_y - min_y > max_x - min_x;
    double lowest = along_y ? min_y : min_x, extent = along_y ? max_y - min_y : max_x - min_x;
    double buckets = std::trunc(extent / 0.01 + 1);
    struct bucket {
        double low = std::numeric_limits<double>::max(), high = -std::numeric_limits<double>::max(), mean = 0;
        int64_t count = 0;
    };
    if (!(buckets >= 1 && buckets <= double(kZmMaxSweepCells))) {
        host.ShowMessage(kZmMsgNotLine);
        return false;
    }
    std::vector<bucket> b(static_cast<size_t>(buckets));
    for (const GraphRecord& r : raw) {
        double along = along_y ? r.y : r.x, v = along_y ? r.x : r.y;
        size_t k = std::min(size_t(std::trunc((along - lowest) / 0.01)), b.size() - 1);
        bucket& c = b[k];
        c.low = std::min(c.low, v);
        c.high = std::max(c.high, v);
        c.mean = (double(c.count) * c.mean + v) / double(c.count + 1);
        ++c.count;
    }
    bool straight = true;
    int64_t first = -1, last = -1;
    for (size_t k = 0; k < b.size(); ++k) {
        if (!b[k].count) continue;
        if (std::fabs(b[k].high - b[k].low) > 0.011) straight = false;
        if (first < 0) first = int64_t(k);
        last = int64_t(k);
    }
    if (straight) {
        const double s = (b[size_t(last)].mean - b[size_t(first)].mean) / double(last - first);
        const int64_t half = int64_t(b.size()) / 2;
        for (int64_t k = 0; k < int64_t(b.size()) && straight; ++k) {
            if (!b[size_t(k)].count) continue;
            double slope = k < half ? (b[size_t(last)].mean - b[size_t(k)].mean) / double(last - k)
                                    : (b[size_t(k)].mean - b[size_t(first)].mean) / double(k - first);
            if (!(slope > s - 0.001 && slope < s + 0.001)) straight = false;
        }
    }
    if (!straight) host.ShowMessage(kZmMsgNotLine);
    return straight;
}
