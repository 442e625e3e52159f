// The graph of one function drawn inside a coordinate axis (type id 29).
// Its group hands it the formula string, an optional second formula and a
// range string (domain, parameter range or resolution) together with the
// axis; the graph then computes its data once: it samples the formula over
// the range at steps of 0.001 units (explicit, inverse, parametric, polar),
// takes the two points of a vector, or, for implicit equations and line
// equations, sweeps a sign grid in a worker thread under the progress
// dialog. The samples become model units relative to the axis origin, y
// downwards; points outside the axis box become gaps and points within
// 0.1 mm of the one kept before are dropped. Drawing uses only the stored
// data: clipped to the axis rectangle, split at the gaps, one pen inside the
// domain and another (when asked for) outside it; a vector ends in an arrow
// head and an implicit curve is drawn as dots.
//
// Stored after the arrow-head part (one end): the origin, the nine display
// words, the records (x, y doubles, the gap flag, the parameter, 28 bytes
// each), the three strings and the axis as objects, and the clip rectangle.
// Loading does not recalculate.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "editors/figure/shapes/shapes_arrow.h"

class ZmAxis;
class ZmFunctionNumericString;
class zm_sweep_link;

// One sample or one point of the graph data: raw samples hold the math x
// and the negated math y, graph data model units; gap 1 marks a break.
struct GraphRecord {
    double x = 0;
    double y = 0;
    double param = 0;
    int32_t gap = 0;
};

// The coordinate a gap record of the graph data carries.
constexpr double kZmGraphGap = 50000;
// A sweep at steps of 0.001 units takes at most this many samples.
constexpr double kZmMaxSweepSamples = 2000000;
// A grid sweep takes at most this many cells.
constexpr int64_t kZmMaxSweepCells = 16000000;

// The grid of a zero-set sweep: nx by ny points from (x0, y0) in steps of
// (sx, sy); the points of column i are x0 + i·sx, those of row j y0 + j·sy.
struct zm_sweep_grid {
    double x0 = 0, y0 = 0, sx = 0, sy = 0;
    int64_t nx = 0, ny = 0;
};

enum class zm_sweep_end { done, aborted, too_many };

// The points of the grid where f is 0 or changes sign against the point
// before it in its column or in its row, as raw records in column order
// (each at the one of the pair with the smaller |f|). f answers false where
// it has no value. The grid is first read every `block` points; only the
// blocks that the zero set can cross, and their neighbours, are read at
// every point, so that a smooth curve costs evaluations along its length.
// A block of 1 reads every point. `column` is told each column before it
// is read and answers false to give up; more than `limit` records end the
// sweep with too_many and no records.
zm_sweep_end zm_sweep_sign_grid(const zm_sweep_grid& grid, int64_t block,
                                const std::function<bool(double x, double y, double& f)>& f,
                                const std::function<bool(int64_t column)>& column, uint64_t limit,
                                std::vector<GraphRecord>& raw);
// The block the graphs sweep with.
constexpr int64_t kZmSweepBlock = 4;

// The messages of the graphs.
inline constexpr const char* kZmMsgFormulaError = "式に誤りがあります。";
inline constexpr const char* kZmMsgNotLine = "直線の式ではありません。";
inline constexpr const char* kZmMsgCannotDraw = "描画できません。";
inline constexpr const char* kZmMsgNoMemory = "メモリが足りません。分解能を大きくしてください。";
inline constexpr const char* kZmMsgOutOfRange = "グラフが範囲内にありません。";
inline constexpr const char* kZmMsgMakingData = "グラフデータを作成しています。";
inline constexpr const char* kZmCaptionLineEquation = "直線の方程式";

class ZmFunction : public ZmArrowHeadBase {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 29;
    ZmFunction();

    // ---- the display words the graph property dialog writes ----
    int32_t showOutside = 0;
    int32_t insideColourChoice = 0;
    int32_t outsideColourChoice = 0;
    int32_t insideStyle = 0;
    int32_t outsideStyle = 0;
    int32_t insideWidth = 0;
    int32_t outsideWidth = 0;
    gdi_color insideColour = 0;
    gdi_color outsideColour = 0;

    // ---- operations ----
    // Computes the graph data; 1, or 0 (the references are then cleared).
    virtual int Recalculate(ZmFunctionNumericString* formula, ZmFunctionNumericString* second,
                            ZmFunctionNumericString* range, ZmAxis* axis);
    // Draws one run of mapped points (the part of the array from first).
    virtual void DrawRun(int mode, gdi_dc* dc, const gdi_point* points, int count, const std::vector<int>& gaps,
                         int style, int32_t width, int first);
    virtual bool IsFunctionPoint() { return false; }

    void SetOrigin(int32_t x, int32_t y);
    bool BuildGraphData(std::vector<GraphRecord>& raw);
    bool CheckLineEquation(std::vector<GraphRecord>& raw);
    void ConvertToGraphData(const std::vector<GraphRecord>& raw);
    bool GetDomainUpper(double& out);
    bool GetDomainLower(double& out);
    bool GetDomainUpperUnits(int32_t& out);
    bool GetDomainLowerUnits(int32_t& out);
    bool EvaluateParametric(double t, double& x, double& y);
    bool EvaluatePolar(double theta, double& x, double& y);
    static void MapLineStyle(int& v);
    static void MapLineWidth(int& v);

    const std::vector<GraphRecord>& GraphData() const { return graph_data_; }
    gdi_point Origin() const { return origin_; }
    const gdi_rect& ClipRect() const { return clip_rect_; }
    void SetClipRect(const gdi_rect& r) { clip_rect_ = r; }
    ZmFunctionNumericString* Formula() const { return formula_; }
    ZmFunctionNumericString* SecondFormula() const { return second_; }
    ZmFunctionNumericString* RangeString() const { return range_; }
    ZmAxis* Axis() const { return axis_; }
    // The references a loaded graph keeps: each null or one of the group's
    // members, and the axis that owns the group (or null).
    bool ReferencesWithin(const std::vector<ZmObject*>& members, const ZmAxis* owner) const;
    // After a load as a member of a group, with its references checked
    // against the group's members and the group's axis.
    bool AfterLoadInGroup(const zm_store_context& ctx, const std::vector<ZmObject*>& members, const ZmAxis* owner);
    // Standing alone (outside a group) a stored graph refers to nothing.
    bool AfterLoad(const zm_store_context& ctx) override;

    // ---- ZmObject and ZmFigure ----
    void Serialize(arc_archive& ar) override;
    void ComputeBoundingRect() override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    int IsFillTransparent() override { return 1; }
    int CanSetFillColor() override { return 0; }
    int SetFillColor(gdi_color c) override;
    int GetFillColor(gdi_color& out) override;
    int GetLineWidth(int32_t& out) override;

  protected:
    // The samplers; each appends to raw and answers 1 or 0.
    int SampleExplicit(std::vector<GraphRecord>& raw);
    int SampleInverse(std::vector<GraphRecord>& raw);
    int SampleCurve(std::vector<GraphRecord>& raw, bool polar);
    int SampleVector(std::vector<GraphRecord>& raw);
    // The worker's sweep over the axis range into raw, cells of the steps.
    void SweepSignGrid(zm_sweep_link& link, std::vector<GraphRecord>& raw, double sx, double sy, int64_t nx,
                       int64_t ny);
    void DrawDots(gdi_dc* dc, const gdi_point* points, int count, const std::vector<int>& gaps, int32_t width,
                  int first);
    // A stretch of points as a polygon (region paths) or a styled polyline.
    void DrawStretch(int mode, gdi_dc* dc, const gdi_point* points, int count, int style, int32_t width);
    // The sweep of an x-or-y sampler from lo to hi: value(v, out) gives the
    // sampled coordinate, record(v, value) the record.
    template <class Value, class Make>
    int Sweep(std::vector<GraphRecord>& raw, double lo, double hi, Value value, Make make, bool jump_in_x);

    gdi_point origin_{};
    std::vector<GraphRecord> graph_data_;
    gdi_rect clip_rect_{};
    ZmFunctionNumericString* formula_ = nullptr;
    ZmFunctionNumericString* second_ = nullptr;
    ZmFunctionNumericString* range_ = nullptr;
    ZmAxis* axis_ = nullptr;
};
