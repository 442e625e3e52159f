/*
 * Counts the values of each series into classes and draws the result as a ruled table, with a
 * combined column in place of the separate ones if asked. classes_ is the template: Recount copies
 * it for each series, has the copy counted, and sums the copies into combinedClasses_. Each change
 * of the classes or the series list therefore ends in Recount, and drawing reads the counted
 * copies. The table can also hand its classes and scale to a new histogram. The stored form keeps
 * the counts per series and derives the combined ones again on loading.
 */
#include "editors/figure/statistics/frequency_table.h"

#include "editors/figure/statistics/histogram.h"

#include "editors/formula/formula_attribute.h"
#include "platform/text/encoding.h"

const arc_class ZmFrequencyTable::klass{"ZmFrequencyTable", 100, &ZmStatisticsGraph::klass,
                                        []() -> arc_object* { return new ZmFrequencyTable; }};

namespace {

// The headings are written in UTF-8 here but drawn as Shift_JIS. Text that cannot be converted
// becomes an empty string.
std::string sjis(std::string_view utf8) {
    return utf8_to_sjis(utf8).value_or("");
}

// A text centred in a cell.
void centred(const ZmMixedFontText& rec, int mode, gdi_dc* dc, int32_t left, int32_t top, int32_t width,
             int32_t height, const std::string& text) {
    gdi_size s = rec.MeasureText(dc, text);
    // Half of the spare room goes on each side: a text 40 wide in a cell 100 wide starts at left +
    // 30. A text larger than its cell sticks out equally on both sides.
    int32_t x = left + (width - s.cx) / 2, y = top + (height - s.cy) / 2;
    rec.Draw(mode, dc, x, y, x + s.cx, y + s.cy, text);
}

}  // namespace

ZmFrequencyTableAttribute::defaults& ZmFrequencyTableAttribute::Defaults() {
    // One shared object, made on first use and returned by reference, so changes to it apply to
    // tables set up later.
    static defaults d;
    return d;
}

zm_logfont ZmFrequencyTableAttribute::DefaultFont() {
    zm_logfont f;
    f.lfHeight = -10;
    f.lfCharSet = 128;
    f.lfOutPrecision = 4;
    f.lfQuality = 2;
    f.lfPitchAndFamily = 0x22;
    f.SetFaceName(kFaceMincho);
    return f;
}

ZmFrequencyTable::ZmFrequencyTable() {
    type_id_ = kTypeId;
    fill_colour_ = kZmNoColour;
    line_style_ = 1;
    line_width_ = 25;
    line_colour_ = gdi_rgb(0, 0, 0);
}

// Takes the shared defaults but no classes, so the table has no class rows until SetClasses is
// called. The old counts are cleared before the base class sets up the frame and the data, and
// Recount then builds one table for each series now in the list.
void ZmFrequencyTable::InitializeAt(int32_t x, int32_t y, ZmStatisticsData* data) {
    const defaults& d = Defaults();
    line_width_ = d.lineWidth;
    name = d.name;
    startValue = d.startValue;
    classWidth = d.classWidth;
    showClasses = d.showClasses;
    showUnit = d.showUnit;
    unit = d.unit;
    showClassValues = d.showClassValues;
    showRelativeFrequencies = d.showRelativeFrequencies;
    combineSeries = d.combineSeries;
    showGrid = d.showGrid;
    SetFont(d.font, d.fontColour);
    classes_.clear();
    seriesClasses_.clear();
    seriesTotals_.clear();
    combinedClasses_.clear();
    center_ = {};
    combinedTotal_ = {};
    Initialise({x, y, x + 5000, y + 5000}, data);
    matrix_ = zm_scaled_about(matrix_, d.matrix, x, y);
    Recount();
    Update();
}

// Cuts the list to kMaxClasses, the limit Serialize also passes, and zeroes the results so that
// figures from an earlier count cannot remain in the template.
void ZmFrequencyTable::SetClasses(std::vector<ZmClassInterval> classes) {
    if (classes.size() > kMaxClasses) classes.resize(kMaxClasses);
    for (ZmClassInterval& c : classes) {
        c.frequency.SetIntValue(0);
        c.classMark.SetIntValue(0);
        c.relativeFrequency.SetIntValue(0);
    }
    classes_ = std::move(classes);
    Recount();
}

// Rebuilds the counts from the template, so it can be called at any time. The entry at an index in
// seriesClasses_ and seriesTotals_ belongs to the series at that index.
void ZmFrequencyTable::Recount() {
    seriesClasses_.clear();
    seriesTotals_.clear();
    for (ZpStatisticsData* s : series_) {
        std::vector<ZmClassInterval> copy = classes_;
        // A null series still adds an uncounted copy and a blank total, which keeps the three
        // lists aligned.
        ZpObservedValue total = s ? s->CountFrequencies(copy) : ZpObservedValue{};
        seriesClasses_.push_back(std::move(copy));
        seriesTotals_.push_back(total);
    }
    // The sum starts from a fresh copy of the template, so repeated calls do not add up.
    combinedClasses_ = classes_;
    combinedTotal_ = ZpStatisticsData::SumClassTables(combinedClasses_, seriesClasses_);
}

void ZmFrequencyTable::RefreshDataSeries() {
    ZmStatisticsGraph::RefreshDataSeries();
    Recount();
}

void ZmFrequencyTable::SetDataSeries(std::vector<ZpStatisticsData*> list) {
    ZmStatisticsGraph::SetDataSeries(std::move(list));
    // With no series left the classes go too, and the table falls back to having no class rows.
    if (series_.empty()) classes_.clear();
    Recount();
}

void ZmFrequencyTable::AddDataSeries(ZpStatisticsData* s) {
    ZmStatisticsGraph::AddDataSeries(s);
    Recount();
}

void ZmFrequencyTable::RemoveDataSeriesAt(int index) {
    ZmStatisticsGraph::RemoveDataSeriesAt(index);
    if (series_.empty()) classes_.clear();
    Recount();
}

// Divides the height in half rows: two for each class, two for the totals, one for the narrow line
// under the head, and two or four for the head. With H = 1500, n = 5 and k = 1 there are 15 of
// them, so u is 200, hh is 100 and hd is 200, and 200 + 100 + 5 * 200 + 200 fills the 1500. From
// two groups on, the head is doubled to hold the series names. The divisor is at least 5, even
// with no classes.
ZmFrequencyTable::rows ZmFrequencyTable::RowsOf(int32_t H, size_t n, size_t k) {
    int64_t hr = int64_t(2 * n) + (k >= 2 ? 6 : 4);
    rows r;
    r.u = int32_t(2 * int64_t(H) / (hr + 1));
    r.hh = int32_t(int64_t(H) / (hr + 1));
    r.hd = k >= 2 ? 2 * r.u : r.u;
    return r;
}

void ZmFrequencyTable::DrawGraph(int mode, const zm_render_args& a, gdi_dc* dc) {
    gdi_point tl, br;
    MappedFrame(a, tl, br);
    const int32_t L = tl.x, T = tl.y, R = br.x, B = br.y, W = R - L, H = B - T;
    auto rule = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        gdi_point p[2] = {{x1, y1}, {x2, y2}};
        DrawStyledPolyline(dc, p, 2, line_style_, line_width_);
    };
    gdi_pen pen{GDI_PS_SOLID, line_width_, line_colour_};
    gdi_pen old_pen = dc->select_pen(pen);
    rule(L, T, R, T);
    rule(R, B, L, B);
    if (showGrid) {
        rule(L, T, L, B);
        rule(R, T, R, B);
    }
    const bool combined = combineSeries != 0;
    const size_t k = combined ? 1 : seriesClasses_.size();
    const size_t n = classes_.size();
    const rows rw = RowsOf(H, n, k);
    const int32_t u = rw.u, hh = rw.hh, hd = rw.hd;
    // Column widths are shares of the table width. With classes, class values and one frequency
    // column V is 5 + 4 + 3 = 12, so a width of 1200 gives columns of 500, 400 and 300.
    const int64_t class_units = showClasses ? 5 : 0, value_units = showClassValues ? 4 : 0;
    const int64_t rel_units = showRelativeFrequencies ? 4 : 0;
    const int64_t V = class_units + value_units + (3 + rel_units) * int64_t(k);
    // Happens when no column is shown and there is no series; V is the divisor below. The pen has
    // to be put back here as well.
    if (V <= 0) {
        dc->select_pen(old_pen);
        return;
    }
    dc->intersect_clip_rect(L, T, R, B);
    const int32_t cw = int32_t(class_units * W / V), vw = int32_t(value_units * W / V);
    const int32_t fw = int32_t(3 * int64_t(W) / V), relw = int32_t(rel_units * W / V);
    const int32_t fx = L + cw + vw, rx = fx + int32_t(k) * fw;
    // Kept as a member because Serialize stores it.
    center_ = {L + W / 2, T + H / 2};
    rule(L, T + hd, R, T + hd);
    rule(L, B - u, R, B - u);

    zm_logfont font;
    gdi_color colour;
    GetFont(font, colour);
    zm_logfont roman = font, small = font;
    roman.SetFaceName(kFaceRoman);
    // Six tenths of the chosen size, for the line that is only half a row high: a height of -10
    // becomes -6.
    small.lfHeight = font.lfHeight * 6 / 10;
    ZmMixedFontText text, number, tiny;
    text.Set(font, font);
    number.Set(roman, font);
    tiny.Set(small, small);
    gdi_color old_colour = dc->set_text_color(colour);
    int old_mode = dc->set_bk_mode(GDI_TRANSPARENT);
    // The first class starts below the head and the half row. With the heights 200, 100 and 200
    // and T = 0, rows start at 300, 500 and so on, and five rows end at 1300, where the totals
    // begin.
    auto row_top = [&](size_t i) { return T + hd + hh + int32_t(i) * u; };
    const std::string tilde = sjis("～");

    if (showClasses) {
        std::string title = showUnit ? name + " " + unit : name;
        // The title may have several lines. They are all measured first, because the block can be
        // centred in the head only once its full height is known.
        CZpSeparateString split(title, "\n");
        const std::vector<std::string>& lines = split.Pieces();
        int32_t total_h = 0;
        std::vector<gdi_size> sizes;
        for (const std::string& l : lines) {
            sizes.push_back(text.MeasureText(dc, l));
            total_h += sizes.back().cy;
        }
        int32_t y = T + (hd - total_h) / 2;
        for (size_t i = 0; i < lines.size(); ++i) {
            int32_t x = L + (cw - sizes[i].cx) / 2;
            text.Draw(mode, dc, x, y, x + sizes[i].cx, y + sizes[i].cy, lines[i]);
            y += sizes[i].cy;
        }
        // The small line reads "at least ～ less than": the lower bound belongs to the class and
        // the upper one does not.
        centred(tiny, mode, dc, L, T + hd, cw, hh, sjis("以上～未満"));
        for (size_t i = 0; i < n; ++i)
            centred(number, mode, dc, L, row_top(i), cw, u,
                    classes_[i].lower.GetText() + tilde + classes_[i].upper.GetText());
        // The totals row, headed "total", is placed from the bottom edge, so pixels lost to
        // rounding fall above it and not below.
        centred(text, mode, dc, L, B - u, cw, u, sjis("合計"));
    }
    if (showClassValues) {
        rule(L + cw, T, L + cw, B);
        centred(text, mode, dc, L + cw, T, vw, hd, sjis("階級値"));
        // The marks are read from the combined table, because SetClasses zeroes them in classes_.
        for (size_t i = 0; i < n && i < combinedClasses_.size(); ++i)
            centred(number, mode, dc, L + cw, row_top(i), vw, u, combinedClasses_[i].classMark.GetText());
    }
    // With combined counts k is 1 and the index is ignored. The explicit return type makes this a
    // reference, so no list is copied.
    auto group_classes = [&](size_t j) -> const std::vector<ZmClassInterval>& {
        return combined ? combinedClasses_ : seriesClasses_[j];
    };
    auto group_total = [&](size_t j) { return combined ? combinedTotal_ : seriesTotals_[j]; };
    auto series_name = [&](size_t j) { return j < series_.size() && series_[j] ? series_[j]->GetName() : ""; };
    // One spanning heading over the k columns of a kind, and the series
    // names under it when there are several.
    auto column_heads = [&](int32_t x0, int32_t w, const std::string& head) {
        for (size_t j = 0; j < k; ++j) {
            int32_t x = x0 + int32_t(j) * w;
            // Only the first column line starts at the top edge; the others start one row lower,
            // so they do not cut through the heading that spans them.
            rule(x, j == 0 ? T : T + u, x, B);
            if (k > 1 && j == 0) rule(x0, T + u, x0 + int32_t(k) * w, T + u);
            if (j == 0) centred(text, mode, dc, x0, T, int32_t(k) * w, u, head);
            if (k > 1) centred(text, mode, dc, x, T + u, w, u, series_name(j));
        }
    };
    // The heading means "frequency".
    column_heads(fx, fw, sjis("度数"));
    for (size_t j = 0; j < k; ++j) {
        int32_t x = fx + int32_t(j) * fw;
        const auto& cls = group_classes(j);
        for (size_t i = 0; i < n && i < cls.size(); ++i) {
            // Each row line spans the whole table, so it is drawn in the first column's pass only.
            // The first row gets none.
            if (j == 0 && i > 0 && showGrid) rule(L, row_top(i), R, row_top(i));
            centred(number, mode, dc, x, row_top(i), fw, u, cls[i].frequency.GetText());
        }
        centred(number, mode, dc, x, B - u, fw, u, group_total(j).GetText());
    }
    if (showRelativeFrequencies && k > 0) {
        // The heading means "relative frequency".
        column_heads(rx, relw, sjis("相対度数"));
        for (size_t j = 0; j < k; ++j) {
            int32_t x = rx + int32_t(j) * relw;
            const auto& cls = group_classes(j);
            for (size_t i = 0; i < n && i < cls.size(); ++i)
                centred(number, mode, dc, x, row_top(i), relw, u, cls[i].relativeFrequency.GetText());
            // The total is a fixed text and not a sum of the cells, whose rounded values need not
            // add up to exactly one.
            centred(number, mode, dc, x, B - u, relw, u, "1.00");
        }
    }
    dc->set_bk_mode(old_mode);
    dc->set_text_color(old_colour);
    dc->select_pen(old_pen);
}

// Makes a histogram with the same classes and scale, or returns null if the factory yields no
// histogram. If this table owns its data, the histogram starts with data of its own and receives a
// copy of the series; otherwise both work on the same data figure.
ZmHistogram* ZmFrequencyTable::CreateHistogram(ZpStatisticsData* s) {
    auto* h = dynamic_cast<ZmHistogram*>(zm_factory().CreateFigure(ZmHistogram::kTypeId));
    if (!h) return nullptr;
    h->InitializeAt(0, 0, owns_data_ ? nullptr : data_);
    if (owns_data_ && s) {
        // From here on s is the copy inside the histogram's data, so the new figure does not
        // depend on a series this table owns.
        s = zm_copy_series_into(*h->Data(), *s);
    }
    // Counting works on a copy, which leaves the template classes_ unchanged. Without a series the
    // histogram gets the classes uncounted and an empty list.
    std::vector<ZmClassInterval> counted = classes_;
    std::vector<ZpStatisticsData*> list;
    if (s) {
        s->CountFrequencies(counted);
        list.push_back(s);
    }
    h->SetStartValue(startValue);
    h->SetClassWidth(classWidth);
    h->SetDataSeries(list);
    h->SetClassList(counted);
    // Comes last, once the scale, the series and the classes are in place.
    h->RebuildGraphs();
    return h;
}

ZmStatisticsNumericString* ZmFrequencyTable::CreateModeString(ZpStatisticsData* s) {
    ZpObservedValue mode = s ? s->GetMode(classes_) : ZpStatisticsData::GetModeOfClassTable(classes_);
    return zm_create_value_string(mode);
}

void ZmFrequencyTable::Serialize(arc_archive& ar) {
    ZmStatisticsGraph::Serialize(ar);
    ar.string(name);
    ar.i32(showClasses);
    ar.i32(showUnit);
    ar.string(unit);
    ar.i32(showClassValues);
    ar.i32(showRelativeFrequencies);
    ar.i32(combineSeries);
    ar.i32(showGrid);
    int32_t c[2] = {center_.x, center_.y};
    // Both coordinates need eight bytes; a shorter rest is reported as a fault before they are
    // read.
    if (ar.is_loading() && ar.bytes_left() < sizeof c) ar.fail(arc_fault::end_of_file, "Short table centre");
    zm_coordinates(ar, c, 2);
    center_ = {c[0], c[1]};
    zm_class_list(ar, classes_, kMaxClasses);
    if (ar.is_storing()) {
        // The class tables and the totals each carry their own count, so the two can differ in a
        // damaged file; that is checked at the end.
        ar.put_count(uint32_t(seriesClasses_.size()));
        for (auto& list : seriesClasses_)
            zm_class_list(ar, list, kMaxClasses);
        ar.put_count(uint32_t(seriesTotals_.size()));
        for (ZpObservedValue& t : seriesTotals_)
            t.serialize(ar);
    } else {
        uint32_t m = ar.get_count(4);
        std::vector<std::vector<ZmClassInterval>> lists(m);
        for (auto& list : lists)
            zm_class_list(ar, list, kMaxClasses);
        seriesClasses_ = std::move(lists);
        uint32_t t = ar.get_count(9);
        std::vector<ZpObservedValue> totals(t);
        for (ZpObservedValue& v : totals)
            v.serialize(ar);
        seriesTotals_ = std::move(totals);
    }
    startValue.serialize(ar);
    classWidth.serialize(ar);
    if (ar.is_loading()) {
        // Repeats the last step of Recount. The counts per series come from the file and are not
        // taken again here.
        combinedClasses_ = classes_;
        combinedTotal_ = ZpStatisticsData::SumClassTables(combinedClasses_, seriesClasses_);
        // Drawing pairs the classes of each group with the shown series.
        if (seriesTotals_.size() != seriesClasses_.size())
            ar.fail(arc_fault::bad_data, "Series totals and classes differ in number");
    }
}
