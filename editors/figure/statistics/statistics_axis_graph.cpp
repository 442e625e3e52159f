/*
 * Lays out, draws and stores the two axes of a statistics chart. DrawAxes lets a derived chart
 * fill in labels and values, measures how far their texts reach past a nominal square, shrinks the
 * mapped frame by those margins to get axisRect, and cuts dataRect out of it. Everything drawn
 * after that is placed from these two rectangles, so they hold useful values only once a draw has
 * run. The page fields steer both measuring and drawing, and travel as one ZmAxisSettings record.
 */
#include "editors/figure/statistics/statistics_axis_graph.h"

#include <algorithm>
#include <cmath>

#include "editors/figure/statistics/frequency_table.h"
#include "editors/formula/formula_attribute.h"
#include "platform/text/encoding.h"

const arc_class ZmStatisticsAxisGraph::klass{"ZmStatisticsAxisGraph", 100, &ZmStatisticsGraph::klass, nullptr};

// The chart's arrow heads: two ends of the shared default kinds, end 0 the
// kind 4; never in the drawing.
class ZmStatisticsAxisGraph::arrows : public ZmArrowHeadBase {
  public:
    arrows() : ZmArrowHeadBase(2, zm_shared_arrow_defaults(), 2) { SetArrowType(0, 4); }
    void Head(gdi_dc* dc, gdi_point from, gdi_point tip) { DrawHead(dc, 0, from, tip); }
    void SetWidth(int32_t w) { line_width_ = w; }
};

// Fields not assigned here keep the zeros of the struct: no names, no grid, labels in one row.
// Decimals start at -1, none chosen, whereas ResetPageFields sets them to 0.
ZmAxisSettings zm_initial_axis_settings() {
    ZmAxisSettings s;
    s.axesVisible = 1;
    s.arrowsVisible = 1;
    s.xAxisVisible = 1;
    s.xUnitVisible = 1;
    s.xUnit = "(x)";
    s.xTicksVisible = 1;
    s.xLabelsVisible = 1;
    s.xDecimals = -1;
    s.yAxisVisible = 1;
    s.yUnitVisible = 1;
    s.yUnit = "(y)";
    s.yTicksVisible = 1;
    s.yLabelsVisible = 1;
    s.yDecimals = -1;
    s.font = ZmFrequencyTableAttribute::DefaultFont();
    return s;
}

ZmStatisticsAxisGraph::ZmStatisticsAxisGraph() : arrows_(std::make_unique<arrows>()) {
    fill_colour_ = gdi_rgb(0, 0, 0);
    line_style_ = 1;
    line_width_ = 25;
    line_colour_ = gdi_rgb(0, 0, 0);
    fill_pattern_ = 0;
    arrows_->SetWidth(25);
    SetFont(ZmFrequencyTableAttribute::DefaultFont(), 0);
}

// Defaulted here and not in the header, because unique_ptr needs the complete arrows type to
// delete it, and the header only declares that type.
ZmStatisticsAxisGraph::~ZmStatisticsAxisGraph() = default;

void ZmStatisticsAxisGraph::ResetPageFields() {
    axesVisible = 1, arrowsVisible = 1, axisNamesVisible = 0, gridVisible = 0;
    xAxisVisible = 1, xUnitVisible = 1, xUnit = "(x)";
    xTicksVisible = 1, xLabelsVisible = 1, xDecimals = 0, xLabelLayout = 0;
    yAxisVisible = 1, yUnitVisible = 1, yUnit = "(y)";
    yTicksVisible = 1, yLabelsVisible = 1, yDecimals = 0;
}

void ZmStatisticsAxisGraph::Initialise(const gdi_rect& frame, ZmStatisticsData* data) {
    ResetPageFields();
    axisRect = dataRect = {};
    xLabels.clear();
    yLabels.clear();
    xValues.clear();
    yValues.clear();
    xMax = xMin = yMax = yMin = ZpObservedValue{};
    propertyPage = previousPropertyPage = 0;
    ZmStatisticsGraph::Initialise(frame, data);
}

// Mirror of CurrentAxisSettings: the record carries the page fields, line colour and font, but not
// the line width. A new setting has to be added to both methods.
void ZmStatisticsAxisGraph::ApplyAxisSettings(const ZmAxisSettings& s) {
    axesVisible = s.axesVisible, arrowsVisible = s.arrowsVisible, axisNamesVisible = s.axisNamesVisible;
    gridVisible = s.gridVisible, xAxisVisible = s.xAxisVisible, xUnitVisible = s.xUnitVisible, xUnit = s.xUnit;
    xTicksVisible = s.xTicksVisible, xLabelsVisible = s.xLabelsVisible, xDecimals = s.xDecimals;
    xLabelLayout = s.xLabelLayout, yAxisVisible = s.yAxisVisible, yUnitVisible = s.yUnitVisible;
    yUnit = s.yUnit, yTicksVisible = s.yTicksVisible, yLabelsVisible = s.yLabelsVisible, yDecimals = s.yDecimals;
    line_colour_ = s.lineColour;
    SetFont(s.font, s.fontColour);
}

ZmAxisSettings ZmStatisticsAxisGraph::CurrentAxisSettings() {
    ZmAxisSettings s;
    s.axesVisible = axesVisible, s.arrowsVisible = arrowsVisible, s.axisNamesVisible = axisNamesVisible;
    s.gridVisible = gridVisible, s.xAxisVisible = xAxisVisible, s.xUnitVisible = xUnitVisible, s.xUnit = xUnit;
    s.xTicksVisible = xTicksVisible, s.xLabelsVisible = xLabelsVisible, s.xDecimals = xDecimals;
    s.xLabelLayout = xLabelLayout, s.yAxisVisible = yAxisVisible, s.yUnitVisible = yUnitVisible;
    s.yUnit = yUnit, s.yTicksVisible = yTicksVisible, s.yLabelsVisible = yLabelsVisible, s.yDecimals = yDecimals;
    s.lineColour = line_colour_;
    GetFont(s.font, s.fontColour);
    return s;
}

int ZmStatisticsAxisGraph::SetLineWidth(int32_t width) {
    // The width has three holders: arrow_width_ for the gap DrawAxes leaves beside the heads, the
    // arrow object, and the base class. All are set before Update runs.
    arrow_width_ = width;
    arrows_->SetWidth(width);
    int r = ZmStatisticsGraph::SetLineWidth(width);
    Update();
    return r;
}

ZmString* ZmStatisticsAxisGraph::CreateCaption(const ZpStatisticsData* s, const zm_logfont& font, gdi_color colour) {
    if (!s) return nullptr;
    auto* caption = dynamic_cast<ZmString*>(zm_factory().CreateFigure(ZmString::kTypeId));
    if (!caption) return nullptr;
    caption->SetTextRect(0, 0, 50, 100);
    caption->SetFont(font, colour);
    caption->SetTextAndUpdate(s->GetName());
    caption->Update();
    return caption;
}

zm_logfont ZmStatisticsAxisGraph::CaptionFont() {
    zm_logfont f = ZmFrequencyTableAttribute::DefaultFont();
    f.SetFaceName(utf8_to_sjis("ＭＳ ゴシック").value_or(""));
    return f;
}

// A zero span would make placed divide by zero, and a NaN or infinite end gives a span that is not
// finite. A hi below lo passes: from 10 to 0, the value 0 still lands at the far end.
bool ZmStatisticsAxisGraph::UsableRange(const ZpObservedValue& lo, const ZpObservedValue& hi) {
    double span = hi.GetValue() - lo.GetValue();
    return std::isfinite(span) && span != 0;
}

void ZmStatisticsAxisGraph::MakeRecords(ZmMixedFontText& upright, ZmMixedFontText& italic) {
    zm_logfont font, roman, slanted;
    gdi_color colour;
    GetFont(font, colour);
    roman = slanted = font;
    roman.SetFaceName(kFaceRoman);
    slanted.SetFaceName(kFaceRomanItalic);
    upright.Set(roman, font);
    italic.Set(slanted, font);
}

namespace {

// Position i of n evenly spaced over a span (the first at 0).
int32_t spaced(int32_t span, size_t i, size_t n) {
    // With n = 3 and a span of 5000 the places are 0, 2500 and 5000. A single label sits at 0,
    // which avoids dividing by n - 1 = 0. The product is formed in 64 bits because it can exceed
    // 32.
    return n >= 2 ? int32_t(int64_t(span) * int64_t(i) / int64_t(n - 1)) : 0;
}

// A value's place over a span in proportion to its range, truncated.
int32_t placed(const ZpObservedValue& v, const ZpObservedValue& lo, const ZpObservedValue& hi, int32_t span) {
    // Callers test UsableRange first, as hi equal to lo would divide by zero. The value 50 between
    // 0 and 100 over a span of 7200 gives 3600.
    return zm_statistics_coordinate((v.GetValue() - lo.GetValue()) * double(span) / (hi.GetValue() - lo.GetValue()));
}

}  // namespace

gdi_rect ZmStatisticsAxisGraph::ComputeLabelMargins(gdi_dc* dc) {
    // Just the value 1 shows the axes, here and in DrawAxes, whereas the other visibility flags
    // count as set when nonzero. Hidden axes give zero margins.
    if (axesVisible != 1) return {};
    ZmMixedFontText upright, italic;
    MakeRecords(upright, italic);
    // The real label places depend on the axis rectangle, and that depends on the margins, so the
    // reach is measured around a nominal square. The axes meet at (0, 5000), with y growing
    // downwards.
    gdi_rect U{0, 0, 5000, 5000};
    auto unite = [&](int32_t x, int32_t y, gdi_size s) { U = zm_union(U, {x, y, x + s.cx, y + s.cy}); };
    if (axisNamesVisible) {
        gdi_size s = upright.MeasureText(dc, "O");
        unite(-50 - s.cx, 5000, s);
    }
    if (xAxisVisible) {
        size_t n = xLabels.size();
        if (xLabelsVisible) {
            int k = 0;
            for (size_t i = 0; i < n; ++i) {
                gdi_size s = upright.MeasureText(dc, xLabels[i]);
                // Labels are centred on their place, so the last of several, 300 wide, spans 4850
                // to 5150 and asks for a right margin of 150. In layout 1 every second non-empty
                // label drops one text height.
                unite(spaced(5000, i, n) - s.cx / 2, 5000 + (xLabelLayout == 1 ? (k % 2) * s.cy : 0), s);
                if (!xLabels[i].empty()) ++k;
            }
            if (UsableRange(xMin, xMax)) {
                k = 0;
                for (const ZpObservedValue& v : xValues) {
                    gdi_size s = upright.MeasureText(dc, v.Format());
                    unite(placed(v, xMin, xMax, 5000) - s.cx / 2, 5050 + (xLabelLayout == 1 ? (k % 2) * s.cy : 0),
                          s);
                    if (!v.Format().empty()) ++k;
                }
            }
        }
        int32_t c = 0;
        if (axisNamesVisible) {
            gdi_size s = italic.MeasureText(dc, "x");
            unite(5000, 4950, s);
            // The bottom of the name relative to the axis: with a height of 300 it covers 4950 to
            // 5250, c becomes 250 and the unit starts at 5250, right below it.
            c = s.cy - 50;
        }
        if (xUnitVisible) unite(5000, 5000 + c, italic.MeasureText(dc, xUnit));
    }
    if (yAxisVisible) {
        size_t m = yLabels.size();
        if (yLabelsVisible) {
            for (size_t i = 0; i < m; ++i) {
                gdi_size s = upright.MeasureText(dc, yLabels[i]);
                unite(-50 - s.cx, 5000 - s.cy / 2 - spaced(5000, i, m), s);
            }
            if (UsableRange(yMin, yMax))
                for (const ZpObservedValue& v : yValues) {
                    gdi_size s = upright.MeasureText(dc, v.Format());
                    unite(-50 - s.cx, 5000 - s.cy / 2 - placed(v, yMin, yMax, 5000), s);
                }
        }
        int32_t c = 0;
        if (axisNamesVisible) {
            gdi_size s = italic.MeasureText(dc, "y");
            unite(-50 - s.cx, -s.cy, s);
            // The left edge of the name, where the unit then ends: a name 150 wide gives c = -200,
            // and a unit 400 wide starts at -600. Without a name the unit ends at the axis.
            c = -50 - s.cx;
        }
        if (yUnitVisible) {
            gdi_size s = italic.MeasureText(dc, yUnit);
            unite(c - s.cx, -s.cy, s);
        }
    }
    // U began as the square itself, so no margin is negative. The result carries four distances,
    // not corners: a U.left of -350 returns as a left margin of 350.
    return {-U.left, -U.top, U.right - 5000, U.bottom - 5000};
}

void ZmStatisticsAxisGraph::DrawAxes(int mode, const zm_render_args& a, gdi_dc* dc) {
    // Both hooks must run before the margins are measured, since these come from the labels and
    // values. They do nothing in this class.
    BuildAxisLabels();
    BuildAxisValues();
    gdi_rect m = ComputeLabelMargins(dc);
    gdi_point tl, br;
    MappedFrame(a, tl, br);
    axisRect = {tl.x + m.left, tl.y + m.top, br.x - m.right, br.y - m.bottom};
    dataRect = axisRect;
    // With no margins a frame of 8000 by 6000 gives dataRect 0, 600, 7200, 6000. Left and bottom
    // stay shared with axisRect, so places computed in the data area also lie on the axis lines.
    dataRect.top += (axisRect.bottom - axisRect.top) / 10;
    dataRect.right -= (axisRect.right - axisRect.left) / 10;
    const int32_t extra = arrowsVisible ? 2 * arrow_width_ : 0;
    // The return comes after the rectangles are set, as GetCenter reads dataRect with hidden axes
    // too, and before the device is changed, so nothing has to be restored.
    if (axesVisible != 1) return;
    gdi_pen old_pen = dc->select_pen(gdi_pen{GDI_PS_SOLID, line_width_, line_colour_});
    zm_logfont font;
    gdi_color colour;
    GetFont(font, colour);
    gdi_color old_colour = dc->set_text_color(colour);
    int old_mode = dc->set_bk_mode(GDI_TRANSPARENT);
    ZmMixedFontText upright, italic;
    MakeRecords(upright, italic);
    auto put = [&](const ZmMixedFontText& rec, int32_t x, int32_t y, const std::string& t) {
        gdi_size s = rec.MeasureText(dc, t);
        rec.Draw(mode, dc, x, y, x + s.cx, y + s.cy, t);
    };
    auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        dc->move_to(x1, y1);
        dc->line_to(x2, y2);
    };
    const int32_t dw = dataRect.right - dataRect.left, dh = dataRect.bottom - dataRect.top;
    if (axisNamesVisible) {
        gdi_size s = upright.MeasureText(dc, "O");
        put(upright, axisRect.left - s.cx - 150, axisRect.bottom + 150, "O");
    }
    if (xAxisVisible) {
        line(axisRect.left, axisRect.bottom, axisRect.right, axisRect.bottom);
        if (arrowsVisible) arrows_->Head(dc, {axisRect.left, axisRect.bottom}, {axisRect.right, axisRect.bottom});
        size_t n = xLabels.size();
        if (xTicksVisible && n >= 2)
            for (size_t i = 1; i < n; ++i) {
                int32_t x = dataRect.left + spaced(dw, i, n);
                line(x, dataRect.bottom, x, dataRect.bottom - 100);
            }
        if (xLabelsVisible) {
            int k = 0;
            for (size_t i = 0; i < n; ++i) {
                gdi_size s = upright.MeasureText(dc, xLabels[i]);
                int32_t y = dataRect.bottom + 50 + (xLabelLayout == 1 ? (k % 2) * s.cy : 0);
                put(upright, dataRect.left + spaced(dw, i, n) - s.cx / 2, y, xLabels[i]);
                if (!xLabels[i].empty()) ++k;
            }
        }
        if (!xValues.empty() && UsableRange(xMin, xMax)) {
            int k = 0;
            for (const ZpObservedValue& v : xValues) {
                std::string t = v.Format();
                gdi_size s = upright.MeasureText(dc, t);
                int32_t y = dataRect.bottom + 50 + (xLabelLayout == 1 ? (k % 2) * s.cy : 0);
                put(upright, dataRect.left + placed(v, xMin, xMax, dw) - s.cx / 2, y, t);
                if (!t.empty()) ++k;
            }
        }
        // c is how far below the axis the unit starts. With arrows of width 25, extra is 50: alone
        // the unit starts at 50; with a name 300 high, the name starts at 0 and the unit at 300.
        int32_t c = extra;
        if (axisNamesVisible) {
            gdi_size s = italic.MeasureText(dc, "x");
            put(italic, axisRect.right, axisRect.bottom + extra - 50, "x");
            c = extra - 50 + s.cy;
        }
        if (xUnitVisible) put(italic, axisRect.right, axisRect.bottom + c, xUnit);
    }
    if (yAxisVisible) {
        line(axisRect.left, axisRect.bottom, axisRect.left, axisRect.top);
        if (arrowsVisible) arrows_->Head(dc, {axisRect.left, axisRect.bottom}, {axisRect.left, axisRect.top});
        size_t m2 = yLabels.size();
        if (yTicksVisible && m2 >= 2)
            for (size_t i = 1; i < m2; ++i) {
                int32_t y = dataRect.bottom - spaced(dh, i, m2);
                line(dataRect.left, y, dataRect.left + 100, y);
            }
        if (yLabelsVisible)
            for (size_t i = 0; i < m2; ++i) {
                gdi_size s = upright.MeasureText(dc, yLabels[i]);
                put(upright, dataRect.left - s.cx - 50, dataRect.bottom - s.cy / 2 - spaced(dh, i, m2), yLabels[i]);
            }
        if (!yValues.empty() && UsableRange(yMin, yMax))
            for (const ZpObservedValue& v : yValues) {
                std::string t = v.Format();
                gdi_size s = upright.MeasureText(dc, t);
                put(upright, dataRect.left - s.cx - 50, dataRect.bottom - s.cy / 2 - placed(v, yMin, yMax, dh), t);
            }
        int32_t c = -extra;
        if (axisNamesVisible) {
            gdi_size s = italic.MeasureText(dc, "y");
            put(italic, axisRect.left - extra - 50 - s.cx, axisRect.top - s.cy, "y");
            c = -extra - 50 - s.cx;
        }
        if (yUnitVisible) {
            gdi_size s = italic.MeasureText(dc, yUnit);
            put(italic, axisRect.left + c - s.cx, axisRect.top - s.cy, yUnit);
        }
    }
    // The grid follows the category labels, not the values, and is drawn even with ticks or labels
    // switched off. Index 0 is skipped because it would fall on the axis.
    if (gridVisible) {
        size_t n = xLabels.size(), m2 = yLabels.size();
        for (size_t i = 1; i < n; ++i) {
            int32_t x = dataRect.left + spaced(dw, i, n);
            line(x, dataRect.bottom, x, dataRect.top);
        }
        for (size_t i = 1; i < m2; ++i) {
            int32_t y = dataRect.bottom - spaced(dh, i, m2);
            line(dataRect.left, y, dataRect.right, y);
        }
    }
    // A new return between the select_pen above and these restores would leave the caller's device
    // with this pen, text colour and background mode.
    dc->set_bk_mode(old_mode);
    dc->set_text_color(old_colour);
    dc->select_pen(old_pen);
}

namespace {

// Loading appends to the list, so it has to be empty beforehand, as in a newly built chart. The
// count is checked before the first string is read; 1,000 labels pass and 1,001 fail.
void label_list(arc_archive& ar, std::vector<std::string>& list) {
    if (ar.is_storing()) {
        ar.put_count(uint32_t(list.size()));
        for (std::string& s : list)
            ar.string(s);
        return;
    }
    uint32_t n = ar.get_count(1);
    if (n > ZmStatisticsAxisGraph::kMaxLabels) ar.fail(arc_fault::bad_data, "Too many axis labels");
    for (uint32_t i = 0; i < n; ++i)
        list.push_back(ar.get_string());
}

}  // namespace

void ZmStatisticsAxisGraph::Serialize(arc_archive& ar) {
    ZmStatisticsGraph::Serialize(ar);
    // The order of these calls is the stored format, and the same calls read and write it, so a
    // field added or moved here shifts everything stored behind it.
    for (int32_t* v : {&axesVisible, &arrowsVisible, &axisNamesVisible, &gridVisible, &xAxisVisible, &xUnitVisible})
        ar.i32(*v);
    ar.string(xUnit);
    for (int32_t* v : {&xTicksVisible, &xLabelsVisible, &xDecimals, &xLabelLayout, &yAxisVisible, &yUnitVisible})
        ar.i32(*v);
    ar.string(yUnit);
    for (int32_t* v : {&yTicksVisible, &yLabelsVisible, &yDecimals})
        ar.i32(*v);
    label_list(ar, xLabels);
    label_list(ar, yLabels);
    if (ar.is_loading()) {
        // Held to the axis page's choices (none, or 0 to 5 places): a
        // damaged count of places would write numbers of millions of digits.
        xDecimals = std::clamp(xDecimals, -1, kMaxDecimals);
        yDecimals = std::clamp(yDecimals, -1, kMaxDecimals);
    }
}
