// The zero sets of implicit equations and line equations: a grid of cells
// over the axis range, each cell holding |f| and the sign of f at its
// corner, swept column by column in a worker thread while the progress
// dialog runs. A cell where f is 0, or whose sign differs by 2 from its left
// or lower neighbour, is a hit at whichever of the two has the smaller |f|.
// Only the previous column is kept: the neighbours of a cell are the cell
// before it in its column and the cell beside it in the column before.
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

}  // namespace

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
    const double x0 = axis_->range.xFrom, y0 = axis_->range.yFrom;
    const uint64_t limit = uint64_t(nx) * uint64_t(ny) / 2;
    try {
        std::vector<double> prev_abs(static_cast<size_t>(ny)), cur_abs(static_cast<size_t>(ny));
        std::vector<int8_t> prev_sign(static_cast<size_t>(ny)), cur_sign(static_cast<size_t>(ny));
        for (int64_t i = 0; i < nx && !link.Aborted(); ++i) {
            link.Progress(int(i));
            for (int64_t j = 0; j < ny && !link.Aborted(); ++j) {
                double f = 0;
                const size_t k = size_t(j);
                bool ok = formula_->EvaluateXY(x0 + double(i) * sx, y0 + double(j) * sy, f);
                cur_abs[k] = std::fabs(f);
                if (!ok) {
                    cur_sign[k] = 0;
                    continue;
                }
                int8_t sign = f > 0 ? 1 : f < 0 ? -1 : 0;
                cur_sign[k] = sign;
                int64_t hi = -1, hj = -1;
                if (f == 0) {
                    hi = i, hj = j;
                } else {
                    if (i > 0 && std::abs(sign - prev_sign[k]) == 2) {
                        hi = prev_abs[k] > cur_abs[k] ? i : i - 1;
                        hj = j;
                    }
                    if (j > 0 && std::abs(sign - cur_sign[k - 1]) == 2) {
                        hj = cur_abs[k - 1] > cur_abs[k] ? j : j - 1;
                        hi = i;
                    }
                }
                if (hi < 0) continue;
                double hx = x0 + double(hi) * sx;
                raw.push_back({hx, -(y0 + double(hj) * sy), hx, 0});
                if (raw.size() > limit) {
                    // A dense or degenerate zero set fills no memory.
                    raw.clear();
                    link.Message(line ? kZmMsgNotLine : kZmMsgCannotDraw);
                    link.End(2);
                    return;
                }
            }
            prev_abs.swap(cur_abs);
            prev_sign.swap(cur_sign);
        }
    } catch (const std::bad_alloc&) {
        raw.clear();
        link.Message(kZmMsgNoMemory);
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
