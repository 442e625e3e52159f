/*
 * Turns two constant coordinate strings into a marked point and draws it with lines to its feet on
 * the axes. Recalculate stores three records in the order P, Q, R, and DrawRun depends on that
 * order when the converted points come back to it. DrawRun queues the coordinate texts instead of
 * drawing them, and DrawQueuedLabels paints them later through the device context saved with each
 * entry, so that context and the texts must still exist then.
 */
#include "editors/figure/graphs/function_point.h"

#include "editors/figure/figure_base_string.h"
#include "editors/figure/graphs/axis.h"
#include "editors/figure/graphs/function_graph_host.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_string.h"

const arc_class ZmFunctionPoint::klass{"ZmFunctionPoint", 100, &ZmFunction::klass,
                                       []() -> arc_object* { return new ZmFunctionPoint; }};

namespace {

// Keys 1 to 5 are filled and 6 to 10 hollow, with the same diameters from 100 to 300: key 8 is a
// hollow marker 200 wide. Key 0 has a row of its own with no diameter, so it does not fall back to
// the first row.
constexpr zm_point_style kStyles[] = {{1, 100, true},  {2, 150, true},  {3, 200, true},  {4, 250, true},
                                      {5, 300, true},  {6, 100, false}, {7, 150, false}, {8, 200, false},
                                      {9, 250, false}, {10, 300, false}, {0, 0, false}};
constexpr gdi_color kPointWhite = 0xFFFFFF;

}  // namespace

// These line settings apply to the guides; the marker is drawn in point_colour_ instead.
ZmFunctionPoint::ZmFunctionPoint() {
    SetLineColor(0);
    SetLineStyle(3);
    SetLineWidth(25);
}

zm_point_style ZmFunctionPoint::GetPointStyleEntry(int32_t key) {
    for (const zm_point_style& s : kStyles)
        if (s.key == key) return s;
    return kStyles[0];
}

// Needs axis_, which Recalculate sets before converting. With an xScale of 5, x = 2 becomes 2 * 5
// * 100 = 1000.
GraphRecord ZmFunctionPoint::ConvertPoint(const GraphRecord& m) const {
    const ZmAxisRange& r = axis_->range;
    return {m.x * r.xScale * 100, m.y * r.yScale * 100, m.param, m.gap};
}

int ZmFunctionPoint::Recalculate(ZmFunctionNumericString* formula, ZmFunctionNumericString* second,
                                 ZmFunctionNumericString* range, ZmAxis* axis) {
    // A missing range is accepted, since a point has no parameter interval.
    if (!formula || !second || !axis) return 0;
    // Origin and clip rectangle follow the axis even when a formula fails below and the call
    // returns 0.
    gdi_point o{};
    axis->ComputeOrigin(o);
    SetOrigin(o.x, o.y);
    axis->GetAxisRect(clip_rect_);
    // A coordinate that does not compile leaves the point as it was.
    if (!formula->CompileFormula() || !second->CompileFormula()) {
        zm_graph_ui().ShowMessage(kZmMsgFormulaError);
        return 0;
    }
    formula_ = formula;
    second_ = second;
    range_ = range;
    axis_ = axis;
    // The coordinates are constants, so the parameter 0 is a mere placeholder. If evaluation
    // fails, the old graph_data_ stays.
    double x = 0, y = 0;
    if (!EvaluateParametric(0, x, y)) return 0;
    // For the point (3, 2) with both scales 5 this gives P (1500, 1000), Q (0, 1000) and R (1500,
    // 0).
    graph_data_ = {ConvertPoint({x, y, 0, 0}), ConvertPoint({0, y, 0, 0}), ConvertPoint({x, 0, 0, 0})};
    Update();
    return 1;
}

void ZmFunctionPoint::DrawRun(int mode, gdi_dc* dc, const gdi_point* points, int count, const std::vector<int>&,
                              int, int32_t, int) {
    // Cleared before the early returns, so labels of an earlier drawing cannot be painted after
    // this one.
    label_queue_.clear();
    if (mode == kZmRenderMove || mode == kZmRenderScale || mode == kZmRenderRotate || mode == kZmRenderPreview)
        return;
    if (count < 3) return;
    const gdi_point P = points[0], Q = points[1], R = points[2];
    bool white = mode == kZmRenderRegion || mode == kZmRenderBounds || mode == kZmRenderHitMask;
    // The guides.
    if (show_x_guide_ || show_y_guide_) {
        gdi_pen pen = line_colour_ == kZmNoColour
                          ? gdi_pen{GDI_PS_NULL, 0, 0}
                          : gdi_pen{GDI_PS_SOLID, line_width_, white ? kPointWhite : line_colour_};
        gdi_pen old_pen = dc->select_pen(pen);
        gdi_brush old_brush = dc->select_brush(zm_solid_brush(fill_colour_));
        if (show_x_guide_) DrawStyledLine(dc, P.x, P.y, R.x, R.y, line_style_, line_width_);
        if (show_y_guide_) DrawStyledLine(dc, P.x, P.y, Q.x, Q.y, line_style_, line_width_);
        dc->select_brush(old_brush);
        dc->select_pen(old_pen);
    }
    // The coordinate labels at the feet.
    if ((show_x_label_ || show_y_label_) && group_) {
        std::vector<ZmObject*> members = group_->GetMembers();
        auto text = [&](size_t i) {
            return i < members.size() ? dynamic_cast<ZmBaseString*>(members[i]) : nullptr;
        };
        auto place = [&](ZmBaseString* t, int32_t left, int32_t top) {
            const gdi_rect& b = t->BoundingRect();
            // In bounds mode the label's box is drawn at once, so that the measured area includes
            // it.
            if (mode == kZmRenderBounds) {
                gdi_point box[4] = {{left, top}, {left + b.width(), top}, {left + b.width(), top + b.height()},
                                    {left, top + b.height()}};
                dc->polygon(box);
            } else {
                label_queue_.push_back({t, left, top, dc});
            }
        };
        if (ZmBaseString* t = show_x_label_ ? text(alternative_text_ ? 24 : 22) : nullptr) {
            int32_t w = t->BoundingRect().width(), h = t->BoundingRect().height();
            // The text is centred on the foot, on the side of the x axis away from P. With R.y =
            // 5000 and a height of 400, a P above gives top 5100; otherwise the top is 4500, which
            // leaves the same gap of 100.
            place(t, R.x - w / 2, P.y < R.y ? R.y + 100 : R.y - 100 - h);
        }
        if (ZmBaseString* t = show_y_label_ ? text(alternative_text_ ? 25 : 23) : nullptr) {
            int32_t w = t->BoundingRect().width(), h = t->BoundingRect().height();
            place(t, P.x < Q.x ? Q.x + 100 : Q.x - 100 - w, Q.y - h / 2);
        }
    }
    // The marker.
    zm_point_style style = GetPointStyleEntry(point_style_);
    gdi_pen old_pen = dc->select_pen(gdi_pen{GDI_PS_SOLID, 0, white ? kPointWhite : point_colour_});
    // A hollow marker is filled with white, so it covers the guides that meet at its centre.
    gdi_brush old_brush =
        dc->select_brush(white || !style.filled ? zm_solid_brush(kPointWhite) : zm_solid_brush(point_colour_));
    int32_t d = style.diameter;
    dc->ellipse(P.x - d / 2, P.y - d / 2, P.x + d / 2, P.y + d / 2);
    dc->select_brush(old_brush);
    dc->select_pen(old_pen);
}

void ZmFunctionPoint::DrawQueuedLabels() {
    // The label's box goes to the queued place: its text line moves with it.
    for (const queued_label& l : label_queue_) {
        // DrawAt takes the text's origin, not its box corner. If the origin lies 10 right of the
        // box's left edge, a queued left of 1000 becomes 1010.
        const gdi_rect& b = l.text->BoundingRect();
        gdi_point anchor = l.text->Origin();
        l.text->DrawAt(l.dc, l.left + (anchor.x - b.left), l.top + (anchor.y - b.top));
    }
    label_queue_.clear();
}

// Reading and writing share this sequence, so its order is the stored format.
void ZmFunctionPoint::Serialize(arc_archive& ar) {
    ZmFunction::Serialize(ar);
    ar.i32(point_style_);
    ar.u32(point_colour_);
    auto flag = [&](bool& v) {
        uint8_t b = v ? 1 : 0;
        ar.u8(b);
        v = b != 0;
    };
    flag(show_x_guide_);
    flag(show_y_guide_);
    flag(show_x_label_);
    flag(show_y_label_);
    if (ar.is_storing())
        ar.put_object(group_);
    else
        group_ = ar.get<ZmFunctionGroup>(ZmFunctionGroup::klass);
    flag(alternative_text_);
}
