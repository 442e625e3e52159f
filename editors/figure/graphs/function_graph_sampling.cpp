// The samplers of the explicit, inverse, parametric and polar graphs and
// the two points of a vector.
//
// A sweep runs at a fixed step of 0.001 units from the lower end (the axis
// range, or the parameter range typed). A sample whose formula cannot be
// evaluated, or whose coordinate reaches 50000, is a gap and clears the
// remembered values. A change of sign by more than a quarter of the axis
// extent against the remembered value is a jump: the interval before it is
// scanned at 98 points 0.00001 apart, and a point where the formula fails
// there breaks the curve, so that 1/x is not joined across its pole.
#include <cerrno>
#include <cfenv>
#include <cmath>

#include "editors/figure/graphs/axis.h"
#include "editors/figure/graphs/function_graph.h"
#include "editors/figure/graphs/function_graph_host.h"
#include "editors/figure/graphs/function_string.h"

namespace {

// One sample: the stored coordinates (y negated) or a failure.
struct sample {
    bool ok = false;
    double x = 0, y = 0;
};

bool jumps(double now, double before, double extent) {
    if (before == 0) return false;
    return (now > 0 && before < 0 && now - before > extent / 4) || (now < 0 && before > 0 && before - now > extent / 4);
}

}  // namespace

// The sweep shared by the four samplers: at(v) samples the value v, make
// builds the record of a good sample; test_x and test_y choose the
// coordinates that take part in the jump test.
template <class At, class Make>
int ZmFunction::Sweep(std::vector<GraphRecord>& raw, double lo, double hi, At at, Make make, bool test_x) {
    const ZmAxisRange& r = axis_->range;
    // A range that the fixed step cannot walk in reason draws nothing.
    double count = (hi - lo) * 1000;
    if (!(count <= kZmMaxSweepSamples)) {
        zm_graph_ui().ShowMessage(kZmMsgCannotDraw);
        return 0;
    }
    bool test_y = !test_x || formula_->kind == 3 || formula_->kind == 5;
    double x_extent = r.xTo - r.xFrom, y_extent = r.yTo - r.yFrom;
    double prev_x = 0, prev_y = 0;
    for (double b = lo * 1000; b <= hi * 1000; b += 1) {
        double v = b / 1000;
        sample s = at(v);
        if (!s.ok || std::fabs(s.x) >= kZmGraphGap || std::fabs(s.y) >= kZmGraphGap) {
            raw.push_back({s.x, s.y, v, 1});
            prev_x = prev_y = 0;
            continue;
        }
        bool jump = (test_x && jumps(s.x, prev_x, x_extent)) || (test_y && jumps(s.y, prev_y, y_extent));
        if (jump)
            for (int i = 1; i <= 98; ++i)
                if (!at(((b - 1) * 100 + i) / 100000).ok) {
                    raw.push_back({0, 0, 0, 1});
                    break;
                }
        raw.push_back(make(v, s));
        prev_x = s.x;
        prev_y = s.y;
    }
    return 1;
}

int ZmFunction::SampleExplicit(std::vector<GraphRecord>& raw) {
    if (!formula_->CompileFormula()) {
        zm_graph_ui().ShowMessage(kZmMsgFormulaError);
        return 0;
    }
    auto at = [&](double x) {
        sample s;
        double y = 0;
        s.ok = formula_->Evaluate(x, y);
        s.x = x;
        s.y = -y;
        return s;
    };
    auto make = [](double v, const sample& s) { return GraphRecord{s.x, s.y, v, 0}; };
    return Sweep(raw, axis_->range.xFrom, axis_->range.xTo, at, make, false);
}

int ZmFunction::SampleInverse(std::vector<GraphRecord>& raw) {
    if (!formula_->CompileFormula()) {
        zm_graph_ui().ShowMessage(kZmMsgFormulaError);
        return 0;
    }
    auto at = [&](double v) {
        sample s;
        double u = 0;
        s.ok = formula_->Evaluate(v, u);
        s.x = u;
        s.y = -v;
        return s;
    };
    auto make = [](double v, const sample& s) { return GraphRecord{s.x, s.y, v, 0}; };
    return Sweep(raw, axis_->range.yFrom, axis_->range.yTo, at, make, true);
}

bool ZmFunction::EvaluateParametric(double t, double& x, double& y) {
    double yt = 0;
    if (!formula_ || !second_ || !formula_->Evaluate(t, x) || !second_->Evaluate(t, yt)) return false;
    y = -yt;
    return true;
}

bool ZmFunction::EvaluatePolar(double theta, double& x, double& y) {
    double r = 0;
    if (!formula_ || !formula_->Evaluate(theta, r)) return false;
    // The error state is cleared before the products are formed.
    errno = 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    x = std::cos(theta) * r;
    y = -(std::sin(theta) * r);
    return errno == 0 && !std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

int ZmFunction::SampleCurve(std::vector<GraphRecord>& raw, bool polar) {
    bool compiled = formula_->CompileFormula() && (polar || (second_ && second_->CompileFormula()));
    double lo = 0, hi = 0;
    if (!compiled || !GetDomainLower(lo) || !GetDomainUpper(hi)) {
        zm_graph_ui().ShowMessage(kZmMsgFormulaError);
        return 0;
    }
    auto at = [&](double t) {
        sample s;
        s.ok = polar ? EvaluatePolar(t, s.x, s.y) : EvaluateParametric(t, s.x, s.y);
        return s;
    };
    auto make = [](double v, const sample& s) { return GraphRecord{s.x, s.y, v, 0}; };
    return Sweep(raw, lo, hi, at, make, true);
}

int ZmFunction::SampleVector(std::vector<GraphRecord>& raw) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    formula_->GetVectorPoints(x1, y1, x2, y2);
    const ZmAxisRange& r = axis_->range;
    double m = (y1 - y2) / (x1 - x2), m2 = (x1 - x2) / (y1 - y2);
    // The ends are pulled back into the range by whole units along the line.
    auto pull_x = [&](double& x, double& y) {
        if (x > r.xTo) {
            double k = std::trunc(x - r.xTo);
            x -= k;
            y -= k * m;
        }
        if (r.xFrom > x) {
            double k = std::trunc(r.xFrom - x);
            x += k;
            y += k * m;
        }
    };
    auto pull_y = [&](double& x, double& y) {
        if (y > r.yTo) {
            double k = std::trunc(y - r.yTo);
            y -= k;
            x -= k * m2;
        }
        if (r.yFrom > y) {
            double k = std::trunc(r.yFrom - y);
            y += k;
            x += k * m2;
        }
    };
    pull_x(x1, y1);
    pull_x(x2, y2);
    pull_y(x1, y1);
    pull_y(x2, y2);
    raw.push_back({x1, -y1, 0, 0});
    raw.push_back({x2, -y2, 0, 0});
    return 1;
}
