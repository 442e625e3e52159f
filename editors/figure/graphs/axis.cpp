/*
 * Keeps a coordinate axis as one settings record, a corner, a reference point and a matrix, and
 * works out the rectangle and the crossing point from them on demand in GeometryFor. Changes of
 * position or range end in Update and are passed on to the functions of the held groups, which get
 * their own origin and clip rectangle. The groups are raw pointers: they leave through the
 * factory, or are deleted with the axis if still listed. Labels sit at fixed places less a stored
 * offset, which dragging an invisible helper rectangle changes. Loading fills the same members and
 * leaves tying the groups to the axis to AfterLoad.
 */
#include "editors/figure/graphs/axis.h"

#include <algorithm>
#include <cmath>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_invisible_rect.h"
#include "editors/figure/figure_services.h"
#include "editors/figure/graphs/function_graph.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/formula/formula_attribute.h"
#include "editors/formula/formula_root.h"
#include "platform/gdi/gdi_trace_dc.h"

const arc_class ZmAxis::klass{"ZmAxis", 101, &ZmArrowHeadBase::klass, []() -> arc_object* { return new ZmAxis; }};

namespace {

// "ＭＳ ゴシック" in Shift-JIS.
constexpr std::string_view kFaceGothic = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

// The arrow heads of new axes per school type: junior high school, high
// school (the four ends: left, right, bottom, top).
int32_t g_junior_arrows[4] = {0, 4, 0, 4};
int32_t g_high_arrows[4] = {0, 16, 0, 16};

zm_logfont label_font(std::string_view face, uint8_t charset, int32_t weight = 0) {
    zm_logfont f;
    f.lfHeight = -10;
    f.lfWeight = weight;
    f.lfCharSet = charset;
    f.lfOutPrecision = 4;
    f.lfQuality = 2;
    f.lfPitchAndFamily = 0x22;
    f.SetFaceName(face);
    return f;
}

}  // namespace

ZmMixedFontText zm_axis_label_text(bool school) {
    ZmMixedFontText t;
    t.Set(label_font(school ? kFaceRomanItalicJ : kFaceRomanItalic, 0), label_font(kFaceGothic, 128));
    return t;
}

ZmMixedFontText zm_axis_number_text() {
    ZmMixedFontText t;
    t.Set(label_font(kFaceRoman, 0), label_font(kFacePMincho, 128, 500));
    return t;
}

gdi_font zm_axis_origin_font() {
    gdi_font f;
    f.face = std::string(kFaceRoman);
    f.height = 350;
    return f;
}

ZmAxis::ZmAxis() : ZmArrowHeadBase(4, g_high_arrows, 4) {
    type_id_ = kTypeId;
    roman_label_text_ = zm_axis_label_text(false);
    school_label_text_ = zm_axis_label_text(true);
    number_text_ = zm_axis_number_text();
    // label_text_ points into this same object, so a memberwise copy would go on pointing at the
    // source's fonts.
    label_text_ = GetCurrentSchoolType() == 2 ? &school_label_text_ : &roman_label_text_;
}

ZmAxis::~ZmAxis() {
    // Groups never handed to the factory go with the axis.
    for (ZmFunctionGroup* g : groups_)
        delete g;
}

void ZmAxis::ResetDefaultArrowTypes() {
    const int32_t junior[4] = {0, 4, 0, 4}, high[4] = {0, 16, 0, 16};
    std::copy(junior, junior + 4, g_junior_arrows);
    std::copy(high, high + 4, g_high_arrows);
}

int32_t ZmAxis::GetDefaultArrowType(int end) {
    if (end < 0 || end > 3) return 0;
    return GetCurrentSchoolType() == 2 ? g_junior_arrows[end] : g_high_arrows[end];
}

// Only types 2 and 3 have an array to change; for other types GetDefaultArrowType still reads the
// high-school one. The answer is 1 even for an end out of range.
int ZmAxis::SetDefaultArrowType(int end, int32_t kind) {
    if (end < 0 || end > 3) return 1;
    int school = GetCurrentSchoolType();
    if (school == 2) g_junior_arrows[end] = kind;
    if (school == 3) g_high_arrows[end] = kind;
    return 1;
}

void ZmAxis::ApplySchoolType() {
    // Any other type keeps the fonts chosen before.
    int school = GetCurrentSchoolType();
    if (school == 2) label_text_ = &school_label_text_;
    if (school == 3) label_text_ = &roman_label_text_;
}

// ---- settings ----

void ZmAxis::SetPositionAndRange(int32_t x, int32_t y, const ZmAxisRange& r) {
    corner_ = {x, y};
    range = r;
    // The spans are taken in millimetres here: the reference point lies a
    // hundredth of the half-size away from the corner.
    auto half = [](int32_t at, double span) {
        // Halfway along the span, cut to whole units: at 1000 with a range of -5 to 5 and a scale
        // of 5 the span is 50, and the reference becomes 1000 + 50 / 2 = 1025. The difference is
        // taken in 64 bits so that it cannot overflow.
        return zp_trunc(double(at + (int64_t(zp_trunc(span + at)) - at) / 2));
    };
    reference_ = {half(x, (std::fabs(r.xTo) + std::fabs(r.xFrom)) * r.xScale),
                  half(y, (std::fabs(r.yTo) + std::fabs(r.yFrom)) * r.yScale)};
    // The matrix carries the reference point and the corner is then kept relative to it (1000 -
    // 1025 = -25 in the case above), so the mapped corner is (x, y) again.
    matrix_ = ZpMath::Multiply(ZpMatrix{}, ZpMath::TranslationMatrix(reference_.x, reference_.y));
    corner_.x -= reference_.x;
    corner_.y -= reference_.y;
    int school = GetCurrentSchoolType();
    if (school == 2 || school == 3)
        for (int end = 0; end < 4; ++end)
            SetArrowType(end, school == 2 ? g_junior_arrows[end] : g_high_arrows[end]);
    Update();
}

void ZmAxis::SetRange(const ZmAxisRange& r) {
    // Only the ends and scales alter the shape of a graph here; new colours, steps or captions
    // just redraw. The test has to come before range is overwritten.
    bool changed = range.xFrom != r.xFrom || range.xTo != r.xTo || range.yFrom != r.yFrom || range.yTo != r.yTo ||
                   range.xScale != r.xScale || range.yScale != r.yScale;
    range = r;
    Update();
    if (!changed) return;
    // Walks a copy, so a group that changes the list while it updates does not upset the loop.
    for (ZmFunctionGroup* g : std::vector<ZmFunctionGroup*>(groups_))
        g->UpdateFunction(this);
}

// ---- geometry ----

ZmAxis::geometry ZmAxis::GeometryFor(const zm_render_args& a) const {
    geometry g;
    g.corner = zm_map(*this, corner_, a);
    const ZmAxisRange& r = range;
    // The scales are in millimetres and a model unit is a hundredth of one, hence the factor 100.
    // With the corner at 0, x from -2 to 3 and a scale of 5, the width is 5 * 5 * 100 = 2500 and
    // the y axis stands at 2 * 5 * 100 = 1000. The x axis is measured from the top, so it uses
    // yTo.
    double w = (std::fabs(r.xFrom) + std::fabs(r.xTo)) * r.xScale * 100;
    double h = (std::fabs(r.yFrom) + std::fabs(r.yTo)) * r.yScale * 100;
    g.rect = {g.corner.x, g.corner.y, zp_trunc(w + g.corner.x), zp_trunc(h + g.corner.y)};
    g.x0 = zp_trunc(std::fabs(r.xFrom) * r.xScale * 100 + g.corner.x);
    g.y0 = zp_trunc(std::fabs(r.yTo) * r.yScale * 100 + g.corner.y);
    return g;
}

void ZmAxis::GetAxisRect(gdi_rect& out) {
    // Without scales out is left untouched, so callers set it beforehand.
    if (HasScales()) out = GeometryFor({}).rect;
}

void ZmAxis::ComputeOrigin(gdi_point& out) {
    if (!HasScales()) return;
    geometry g = GeometryFor({});
    out = {g.x0, g.y0};
}

void ZmAxis::GetRightTopExtent(int32_t& dx, int32_t& dy) {
    if (!HasScales()) return;
    geometry g = GeometryFor({});
    // With positive scales dx is zero or more and dy zero or less, because y grows downwards.
    dx = g.rect.right - g.x0;
    dy = g.rect.top - g.y0;
}

void ZmAxis::GetLeftBottomExtent(int32_t& dx, int32_t& dy) {
    geometry g = GeometryFor({});
    dx = g.rect.left - g.x0;
    dy = g.rect.bottom - g.y0;
}

void ZmAxis::ModelToAxis(int32_t x, int32_t y, float& u, float& v) {
    gdi_point o{};
    ComputeOrigin(o);
    // Both scales must be non-zero, as they divide. With the origin at (1000, 2000) and scales of
    // 5, the point (1750, 1500) gives u = 750 / 5 / 100 = 1.5 and v = 1; the sign of v turns
    // because model y grows downwards.
    double px = double(x) - o.x, py = double(y) - o.y;
    u = float(double(zp_trunc(px)) / range.xScale / 100);
    v = float(-(double(zp_trunc(py)) / range.yScale / 100));
}

// ---- function groups ----

void ZmAxis::AddFunctionGroup(ZmFunctionGroup* g) {
    if (!g) return;
    // The function is given the present crossing point before its group joins the list; a group
    // without a function is still listed.
    if (ZmFunction* f = g->GetFunction(g->kind)) {
        gdi_point o{};
        ComputeOrigin(o);
        f->SetOrigin(o.x, o.y);
    }
    groups_.push_back(g);
    Update();
}

void ZmAxis::RemoveFunctionGroup(ZmFunctionGroup* g) {
    if (!g) return;
    // The pointer leaves the list before the release, so the axis never holds a released group. A
    // group that was not listed is released all the same.
    auto it = std::find(groups_.begin(), groups_.end(), g);
    if (it != groups_.end()) groups_.erase(it);
    Update();
    zm_factory().ReleaseObject(g);
}

void ZmAxis::RemoveAllFunctionGroups() {
    std::vector<ZmFunctionGroup*> groups;
    // The list is emptied first, so anything that looks at the axis during the releases finds no
    // groups, and the destructor has none left to delete.
    groups.swap(groups_);
    for (ZmFunctionGroup* g : groups)
        zm_factory().ReleaseObject(g);
}

std::vector<ZmFunctionGroup*> ZmAxis::GetFunctionGroups() {
    return groups_;
}

void ZmAxis::UpdateFunctionGroups() {
    for (ZmFunctionGroup* g : std::vector<ZmFunctionGroup*>(groups_))
        if (g->kind != 7) g->UpdateFunction(this);
}

// ---- moving and scaling ----

void ZmAxis::Move(int32_t dx, int32_t dy) {
    // The base moves first, so that GetAxisRect below gives the new rectangle for clipping. The
    // graphs are only shifted, not recalculated.
    ZmObject::Move(dx, dy);
    gdi_rect r{};
    GetAxisRect(r);
    for (ZmFunctionGroup* g : groups_)
        if (ZmFunction* f = g->GetFunction(g->kind)) {
            f->Move(dx, dy);
            f->SetClipRect(r);
        }
    Update();
}

void ZmAxis::Scale(int32_t cx, int32_t cy, float sx, float sy) {
    gdi_rect b;
    GetBoundingRect(b);
    // Moves the top left of the bounds to its scaled distance from the centre: left 300, centre
    // 100 and factor 1.5 give 100 + 300 - 300, a move of 100 to 400.
    Move(zp_trunc(double(cx) + std::trunc((double(b.left) - cx) * sx) - b.left),
         zp_trunc(double(cy) + std::trunc((double(b.top) - cy) * sy) - b.top));
    // The unit lengths change in steps of 0.1 mm, never below 0.5 mm.
    ZmAxisRange r = range;
    // The factors are single-precision, and so is the product (1.26 times
    // 5 mm is 6.3 mm, not 6.2).
    r.xScale = std::max(0.5, double(std::trunc(sx * float(r.xScale) * 10.0f)) / 10);
    r.yScale = std::max(0.5, double(std::trunc(sy * float(r.yScale) * 10.0f)) / 10);
    // A factor too small for one step changes nothing: 1.01 times 5 mm is cut back to 5.0, and
    // SetRange then skips the recalculation.
    SetRange(r);
}

// ---- snapping and parts ----

int ZmAxis::SnapPoint(gdi_point& p) {
    // The answer is 0 on every path; the result is in p alone, which stays as it was outside the
    // box.
    if (!HitTestBox(p.x, p.y)) return 0;
    gdi_point o{};
    ComputeOrigin(o);
    int64_t dx = int64_t(p.x) - o.x, dy = int64_t(p.y) - o.y;
    int64_t gx = zp_trunc(range.xScale * 100 * range.xGridStep), gy = zp_trunc(range.yScale * 100 * range.yGridStep);
    // The step takes the sign of the distance, so that adding half a step and dividing rounds to
    // the nearest crossing on both sides. With a step of 500, 760 gives (760 + 250) / 500 = 2 and
    // so 1000, and -760 gives -1000.
    if (dx < 1) gx = -gx;
    if (dy < 1) gy = -gy;
    // A step of zero in either direction means no snapping, and would otherwise divide by zero.
    if (gx == 0 || gy == 0) return 0;
    // The nearest grid crossing, halves away from the origin.
    p.x = zp_trunc(double(gx * ((dx + gx / 2) / gx) + o.x));
    p.y = zp_trunc(double(gy * ((gy / 2 + dy) / gy) + o.y));
    return 0;
}

int ZmAxis::GetPartCount() {
    // Part 0 is the frame; part n is the group at n - 1.
    return int(groups_.size()) + 1;
}

int ZmAxis::GetRegion(unsigned part, gdi_region& out, const gdi_point area[4]) {
    (void)area;
    int count = GetPartCount();
    // A part past the end answers the count, a part that yields no region 0, and a filled out 1.
    if (part >= unsigned(count)) return count;
    gdi_trace_dc dc;
    // The part is drawn into a path on a recording device and the path turned into a region, so
    // the region follows the drawing code itself.
    dc.begin_path();
    if (part == 0) {
        DrawFrame(kZmRenderRegion, {}, &dc);
    } else if (ZmFunction* f = groups_[part - 1]->GetFunction(groups_[part - 1]->kind)) {
        f->RenderPlain(kZmRenderRegion, &dc);
    }
    dc.end_path();
    std::optional<gdi_region> r = dc.path_to_region();
    if (!r) return 0;
    out = std::move(*r);
    return 1;
}

// ---- labels ----

gdi_rect ZmAxis::GetXCaptionBox(int mode, const zm_render_args& a, gdi_dc* dc) {
    (void)mode;
    geometry g = GeometryFor(a);
    gdi_size s = label_text_->MeasureLetters(dc, range.xCaption);
    // Offsets count to the left and upwards, here and in the two boxes below. With the right end
    // at 2500, the x axis at 2000, no offset and letters of 300 by 350, the box is 2150 to 2450
    // across and 2100 to 2455 down.
    int32_t e = g.rect.right - x_caption_offset_.x, t = g.y0 - x_caption_offset_.y + 100;
    return {e - s.cx - 50, t, e - 50, t + s.cy + 5};
}

gdi_rect ZmAxis::GetYCaptionBox(int mode, const zm_render_args& a, gdi_dc* dc) {
    (void)mode;
    geometry g = GeometryFor(a);
    gdi_size s = label_text_->MeasureLetters(dc, range.yCaption);
    // The box ends 200 left of the y axis and starts 50 above the rectangle.
    int32_t x = g.x0 - y_caption_offset_.x, t = g.corner.y - y_caption_offset_.y - 50;
    return {x - s.cx - 200, t, x - 200, t + s.cy};
}

gdi_rect ZmAxis::GetOriginLabelBox(int mode, const zm_render_args& a, gdi_dc* dc) {
    (void)mode;
    geometry g = GeometryFor(a);
    gdi_size s = GetOriginLabelSize(dc, "O");
    int32_t x = g.x0 - origin_label_offset_.x, y = g.y0 - origin_label_offset_.y;
    return {x - s.cx - 50, y + 100, x - 50, y + 100 + s.cy};
}

gdi_size ZmAxis::GetOriginLabelSize(gdi_dc*, const std::string& text) {
    // A fixed square as large as the height in zm_axis_origin_font; the device is not asked.
    return text.empty() ? gdi_size{0, 0} : gdi_size{350, 350};
}

int ZmAxis::HitTestLabel(int32_t x, int32_t y, gdi_rect* box) {
    zm_view_services& view = zm_view();
    gdi_dc& dc = view.device();
    // prepare_dc works on the view's shared device, so its state is saved here and put back once
    // the boxes are measured.
    int level = dc.save_dc();
    view.prepare_dc(dc);
    gdi_rect boxes[3] = {GetXCaptionBox(kZmRenderScreen, {}, &dc), GetYCaptionBox(kZmRenderScreen, {}, &dc),
                         GetOriginLabelBox(kZmRenderScreen, {}, &dc)};
    dc.restore_dc(level);
    int result = 0;
    // There is no early exit: where boxes overlap the later one wins, the origin letter before the
    // y caption before the x caption.
    for (int i = 0; i < 3; ++i)
        if (zm_in_rect(boxes[i], x, y)) {
            result = i + 1;
            if (box) *box = boxes[i];
        }
    return result;
}

void ZmAxis::UpdateLabelHighlight(int32_t x, int32_t y) {
    int label = HitTestLabel(x, y, nullptr);
    // Moving the pointer within one label causes no redraw.
    if (label == highlighted_label_) return;
    highlighted_label_ = label;
    Update();
}

bool ZmAxis::BeginLabelDrag(int32_t x, int32_t y) {
    gdi_rect b{};
    // The label found is remembered here because MoveLabel picks the offset to change by it.
    highlighted_label_ = HitTestLabel(x, y, &b);
    if (highlighted_label_ == 0) return false;
    auto* rect = dynamic_cast<ZmUIInvisibleRect*>(zm_factory().CreateFigure(ZmUIInvisibleRect::kTypeId));
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    if (!rect || !db) {
        delete rect;
        return false;
    }
    rect->SetPoints({{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}});
    db->AddObject(rect, 0);
    zm_tools().select_only(rect);
    // The label follows the rectangle's displacement, measured on its bounds
    // (which stand a line width outside the label's box).
    gdi_rect start;
    rect->GetBoundingRect(start);
    // The callbacks hold plain pointers, so the axis must outlive the rectangle; start is a local
    // and is captured by value.
    rect->on_move = [this, rect, start] { MoveLabel(rect, start); };
    // The drag ends (moved or let go): the label is no longer lit and the
    // rectangle goes (last: removing it deletes this function).
    rect->on_finish = [this, db, rect] {
        highlighted_label_ = 0;
        Update();
        db->RemoveObject(rect, 0);
    };
    return true;
}

void ZmAxis::MoveLabel(ZmObject* rect, const gdi_rect& box) {
    gdi_rect c;
    rect->GetBoundingRect(c);
    gdi_point* offset = highlighted_label_ == 1   ? &x_caption_offset_
                        : highlighted_label_ == 2 ? &y_caption_offset_
                        : highlighted_label_ == 3 ? &origin_label_offset_
                                                  : nullptr;
    if (offset) {
        // Start minus present position, since offsets count to the left and upwards: a right edge
        // going from 2450 to 2350 adds 100, which moves the label 100 left.
        offset->x = zp_trunc(double(offset->x) + box.right - c.right);
        offset->y = zp_trunc(double(offset->y) + box.top - c.top);
    }
    // The selection goes back from the helper rectangle to the axis.
    zm_tools().clear_selection();
    zm_tools().select(this);
    Update();
}

gdi_point ZmAxis::LabelOffset(int label) const {
    return label == 1 ? x_caption_offset_ : label == 2 ? y_caption_offset_ : label == 3 ? origin_label_offset_
                                                                                         : gdi_point{};
}

// ---- storing ----

void ZmAxis::Serialize(arc_archive& ar) {
    // One routine both stores and loads, so the order of the calls is the stored format. A new
    // field needs its own version test and a value for older data.
    ZmArrowHeadBase::Serialize(ar);
    const int version = zm_context(ar).version;
    // Reads or writes two numbers from x on, which relies on y following x directly in the point.
    zm_coordinates(ar, &corner_.x, 2);
    zm_coordinates(ar, &reference_.x, 2);
    ZmAxisRange& r = range;
    ar.i32(r.showArrows);
    ar.i32(r.showNumbers);
    // Older data has no flag for the ticks; they then appear wherever the numbers do.
    if (version >= 111)
        ar.i32(r.showTicks);
    else if (ar.is_loading())
        r.showTicks = r.showNumbers;
    ar.i32(r.showLetters);
    ar.u32(r.gridColour);
    ar.u32(r.tickColour);
    ar.u32(r.axisColour);
    ar.u32(r.frameColour);
    ar.i32(r.tickColourChoice);
    ar.i32(r.gridColourChoice);
    ar.i32(r.gridChoice);
    ar.i32(r.axisColourChoice);
    ar.i32(r.frameColourChoice);
    ar.i32(r.frameChoice);
    // Before version 105 the ends of the ranges were whole numbers.
    auto ends = [&](double& to, double& from) {
        if (version >= 105) {
            ar.f64(to);
            ar.f64(from);
            return;
        }
        // Loading replaces t and f with the stored numbers; storing for an older version cuts
        // fractions off, so 2.5 is written as 2.
        int32_t t = zp_trunc(to), f = zp_trunc(from);
        ar.i32(t);
        ar.i32(f);
        to = t, from = f;
    };
    ar.f64(r.xScale);
    // The upper end comes before the lower one in the stored form.
    ends(r.xTo, r.xFrom);
    ar.f64(r.yScale);
    ends(r.yTo, r.yFrom);
    if (version >= 101) {
        ar.f64(r.xGridStep);
        ar.f64(r.yGridStep);
    } else if (ar.is_loading()) {
        // With steps of zero SnapPoint leaves points where they are.
        r.xGridStep = r.yGridStep = 0;
    }
    if (version >= 105) {
        ar.f64(r.xTickStep);
        ar.f64(r.yTickStep);
        ar.i32(r.xInDegrees);
    } else if (ar.is_loading()) {
        r.xTickStep = r.yTickStep = 5.0;
        r.xInDegrees = 0;
    }
    if (version >= 111)
        ar.i32(r.yImaginary);
    else if (ar.is_loading())
        r.yImaginary = 0;
    if (version >= 105) {
        ar.string(r.xCaption);
        ar.string(r.yCaption);
    } else if (ar.is_loading()) {
        r.xCaption = "x";
        r.yCaption = "y";
        // Only the right and top ends are set, replacing the types the base part has just read.
        SetArrowType(1, ZmArrowHead::TriangleSmall);
        SetArrowType(3, ZmArrowHead::TriangleSmall);
    }
    if (ar.is_storing()) {
        ar.put_count(uint32_t(groups_.size()));
        for (ZmFunctionGroup* g : groups_)
            ar.put_object(g);
    } else {
        // Null entries are skipped, as in AddFunctionGroup, so the loops over groups_ need no null
        // test. The groups go straight into the list because the rest of the axis is not read yet;
        // AfterLoad ties them to it.
        uint32_t n = ar.get_count(2);
        for (uint32_t i = 0; i < n; ++i)
            if (auto* g = ar.get<ZmFunctionGroup>(ZmFunctionGroup::klass)) groups_.push_back(g);
    }
    if (version >= 114) {
        zm_coordinates(ar, &x_caption_offset_.x, 2);
        zm_coordinates(ar, &y_caption_offset_.x, 2);
        zm_coordinates(ar, &origin_label_offset_.x, 2);
    } else if (ar.is_loading()) {
        // Zero offsets put the labels at their standard places.
        x_caption_offset_ = y_caption_offset_ = origin_label_offset_ = {};
    }
}

void ZmAxis::release_owned() {
    ZmArrowHeadBase::release_owned();
    // Only forgets the groups: after a failed read others delete them, and the destructor must not
    // do so again.
    groups_.clear();
}

void ZmAxis::owned_objects(std::vector<arc_object*>& out) const {
    // Names the groups as the axis's children, so that a load can check that its objects form a
    // tree.
    for (ZmFunctionGroup* g : groups_)
        out.push_back(g);
}

bool ZmAxis::AfterLoad(const zm_store_context& ctx) {
    if (!ZmArrowHeadBase::AfterLoad(ctx)) return false;
    // Each group finishes loading with its axis at hand. The first failure ends the loop, and
    // zm_read_tree then discards the whole tree.
    for (ZmFunctionGroup* g : groups_)
        if (!g->AfterLoadIn(ctx, this)) return false;
    return true;
}
