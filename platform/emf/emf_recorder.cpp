/*
 * Turns drawing calls into metafile records, appended one after another to a single byte vector. A
 * drawing hook converts its device pixels to metafile units, selects the pen, brush, font or
 * colours it needs, widens the running bounds and appends its record. What the records have
 * selected so far is mirrored in rec_, so a selection is written only when it changes, and table
 * objects are counted by their holders so that they can be deleted once dropped. finish() closes
 * the stream and fills in the header, which needs totals known only then; after it the hooks do
 * nothing. save() calls finish() itself and puts the result on disk.
 */
#include "platform/emf/emf_recorder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

#include "platform/gdi/gdi_bytes.h"
#include "platform/gdi/gdi_geometry.h"
#include "platform/gdi/gdi_mapping.h"

namespace {

// The reference device: 297 x 420 mm of 100 units each.
constexpr int32_t kDeviceWidth = 297 * EMF_UNITS_PER_MM;
constexpr int32_t kDeviceHeight = 420 * EMF_UNITS_PER_MM;
// The PDF conversion keeps at most this many points of one polyline.
constexpr size_t kPolylineChunk = 100;

gdi_device_caps recorder_caps() {
    gdi_device_caps c;
    c.dpi_x = c.dpi_y = 96;
    // This is 0.35278 mm, not the 25.4 / 96 = 0.2646 that the dpi would give. With it a metric
    // mapping turns 0.01 mm into 1 / 35.278 pixel, which to_mu turns back into exactly one unit.
    c.mm_per_pixel_x = c.mm_per_pixel_y = EMF_UNITS_PER_PIXEL / EMF_UNITS_PER_MM;
    c.width_px = c.height_px = 0;  // a picture has no edges
    return c;
}

// Rounds to whole units: 96 pixels are 96 * 35.278 = 3386.7, recorded as 3387. The limit of 2e9
// stays below the int32_t maximum of 2147483647.
int32_t to_mu(double px) {
    return gdi_round_clamped(px * EMF_UNITS_PER_PIXEL, 2e9);
}

// The smallest rectangle holding the points, right and bottom inclusive.
gdi_rect points_box(std::span<const gdi_point> pts) {
    // The first point seeds the box, so the span must not be empty.
    gdi_rect b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (auto q : pts)
        b = {std::min(b.left, q.x), std::min(b.top, q.y), std::max(b.right, q.x), std::max(b.bottom, q.y)};
    return b;
}

gdi_rect unite(const gdi_rect& a, const gdi_rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Decides whether a polyline can go out as 16-bit points. device_polygons does not ask, because
// the set also has a polygon record with wide coordinates.
bool fits16(gdi_point p) {
    return p.x >= INT16_MIN && p.x <= INT16_MAX && p.y >= INT16_MIN && p.y <= INT16_MAX;
}

}  // namespace

// The attribute device is kept as a plain pointer and not owned. It must outlive the drawing,
// since font_engine and create_compatible_dc go back to it.
emf_recorder::emf_recorder(const gdi_rect* frame, gdi_dc* attribute)
    : gdi_dc(recorder_caps()), attribute_(attribute) {
    if (frame) {
        has_frame_ = true;
        frame_ = *frame;
    }
    // The header has to be the first record, so its room is taken before anything is drawn.
    emf_put_header(out_, {});  // rewritten by finish
}

emf_recorder::~emf_recorder() = default;

gdi_font_engine& emf_recorder::font_engine() {
    return attribute_ ? attribute_->measure_engine() : gdi_simple_font_engine();
}

// Without an attribute device there is nothing to be compatible with, and the caller gets null.
std::unique_ptr<gdi_dc> emf_recorder::create_compatible_dc(gdi_bitmap& bitmap) {
    return attribute_ ? attribute_->create_compatible_dc(bitmap) : nullptr;
}

gdi_point emf_recorder::mu(gdi_pointf p) const {
    return {to_mu(p.x), to_mu(p.y)};
}

gdi_rect emf_recorder::mu_box(const gdi_rectf& box) const {
    // Mappings with y upwards or mirrored axes deliver swapped edges; they are put in order first.
    // Each edge is then rounded by itself, so two boxes sharing an edge still share it in the
    // file.
    gdi_rectf b = gdi_normalized(box);
    return {to_mu(b.left), to_mu(b.top), to_mu(b.right), to_mu(b.bottom)};
}

// ---- bounds ----

void emf_recorder::add_bounds(const gdi_rect& r, int32_t margin) {
    gdi_rect m{r.left - margin, r.top - margin, r.right + margin, r.bottom + margin};
    if (!has_bounds_) {
        bounds_ = m;
        has_bounds_ = true;
        return;
    }
    bounds_ = unite(bounds_, m);
}

void emf_recorder::add_points(std::span<const gdi_point> pts, int32_t margin) {
    for (auto p : pts)
        add_bounds({p.x, p.y, p.x, p.y}, margin);
}

// Half of the stroke lies outside the outline, so the bounds grow by half the pen width: 6 units
// for a pen of 12. The thinnest pen still counts 1, and a null pen adds nothing.
int32_t emf_recorder::pen_margin() const {
    if (pen().is_null()) return 0;
    return std::max<int32_t>(1, to_mu(device_pen_width() / 2));
}

// ---- objects ----

gdi_pen emf_recorder::recorded_pen() const {
    gdi_pen p = pen();
    // The width in metafile units; the one-pixel pen stays 0.
    p.width = p.width <= 0 ? 0 : std::max(1, to_mu(device_pen_width()));
    return p;
}

void emf_recorder::ref(uint32_t index) {
    // A holder is either the current selection or one saved state. Stock objects have no table
    // entry and are not counted.
    if (!(index & EMF_STOCK_FLAG) && index < objects_.size()) ++objects_[index].refs;
}

void emf_recorder::unref(uint32_t index) {
    if ((index & EMF_STOCK_FLAG) || index >= objects_.size()) return;
    object& o = objects_[index];
    // With the last holder gone the delete record is written and the entry becomes free (kind 0),
    // so a later object can take the same index.
    if (--o.refs > 0) return;
    emf_put_value(out_, EMR_DELETEOBJECT, index);
    o = {};
}

// Looks for an equal live object first, then for the lowest free entry, and only then extends the
// table. Entry 0 is skipped as the metafile's own. A new object starts with no holders, so the
// index must go to select, which adds the first.
uint32_t emf_recorder::object_index(const object& want) {
    for (uint32_t i = 1; i < objects_.size(); ++i) {
        const object& o = objects_[i];
        if (o.kind != want.kind) continue;
        if ((o.kind == 1 && o.pen == want.pen) || (o.kind == 2 && o.brush == want.brush) ||
            (o.kind == 3 && o.font == want.font))
            return i;
    }
    uint32_t index = 1;
    while (index < objects_.size() && objects_[index].kind != 0)
        ++index;
    if (index == objects_.size()) objects_.emplace_back();
    objects_[index] = want;
    objects_[index].refs = 0;
    switch (want.kind) {
        case 1:
            emf_put_create_pen(out_, {index, want.pen});
            break;
        case 2:
            if (want.brush.style == GDI_BS_PATTERN)
                emf_put_create_mono_brush(out_, {index, want.brush});
            else
                emf_put_create_brush(out_, {index, want.brush});
            break;
        case 3:
            emf_put_create_font(out_, {index, want.font});
            break;
    }
    return index;
}

// The order matters: the new object is selected before the old one is released, so the delete
// record never names an object that is still selected.
void emf_recorder::select(uint32_t& slot, uint32_t index) {
    if (slot == index) return;
    emf_put_value(out_, EMR_SELECTOBJECT, index);
    ref(index);
    uint32_t old = slot;
    slot = index;
    unref(old);
}

// Expects the width already in metafile units, as recorded_pen gives it. Called when a figure is
// drawn, so a pen that is chosen but never used leaves no record.
void emf_recorder::use_pen(const gdi_pen& p) {
    uint32_t index;
    if (p.is_null())
        index = EMF_STOCK_NULL_PEN;
    else if (p == gdi_pen{})
        index = EMF_STOCK_BLACK_PEN;
    else
        index = object_index({1, p, {}, {}, 0});
    select(rec_.pen, index);
}

void emf_recorder::use_brush(const gdi_brush& b) {
    uint32_t index;
    if (b.is_null())
        index = EMF_STOCK_NULL_BRUSH;
    else if (b == gdi_brush{})
        index = EMF_STOCK_WHITE_BRUSH;
    else {
        gdi_brush rb = b;
        // Only a pattern brush keeps its pattern; one left over from another style is not taken
        // into the object table.
        if (rb.style != GDI_BS_PATTERN) rb.pattern.reset();
        index = object_index({2, {}, rb, {}, 0});
    }
    select(rec_.brush, index);
    // Pattern and hatch brushes draw with the text colour and background mode.
    if (b.style == GDI_BS_PATTERN || b.style == GDI_BS_HATCHED) use_colors();
}

void emf_recorder::use_font() {
    uint32_t index = EMF_STOCK_SYSTEM_FONT;
    if (!(font() == gdi_font{})) {
        gdi_font f = font();
        gdi_device_font d = device_font();
        int32_t h = std::max(1, std::abs(to_mu(d.height)));
        // The sign is kept because it carries meaning in GDI: negative is the character height,
        // positive the cell height. A height of -14 pixels becomes -494. Zero asks for the default
        // size, so other heights are held to at least 1.
        f.height = d.height == 0 ? 0 : d.height < 0 ? -h : h;
        f.width = d.width == 0 ? 0 : std::max(1, std::abs(to_mu(d.width)));
        index = object_index({3, {}, {}, f, 0});
    }
    select(rec_.font, index);
}

void emf_recorder::use_colors() {
    if (rec_.text_color != text_color()) {
        emf_put_value(out_, EMR_SETTEXTCOLOR, text_color());
        rec_.text_color = text_color();
    }
    if (rec_.bk_mode != bk_mode()) {
        emf_put_value(out_, EMR_SETBKMODE, uint32_t(bk_mode()));
        rec_.bk_mode = bk_mode();
    }
}

// ---- state ----

void emf_recorder::device_saved() {
    if (!active()) return;
    emf_put_empty(out_, EMR_SAVEDC);
    // The saved copy holds its objects too. A pen selected before two saves has three holders;
    // choosing another pen leaves two, so it is not deleted while a restore can still bring it
    // back.
    rec_saved_.push_back(rec_);
    ref(rec_.pen);
    ref(rec_.brush);
    ref(rec_.font);
}

void emf_recorder::device_restored(int count) {
    if (!active()) return;
    // One record per level: the PDF conversion pairs each restore with one save.
    for (int i = 0; i < count && !rec_saved_.empty(); ++i) {
        // -1 means the most recent save.
        emf_put_value(out_, EMR_RESTOREDC, uint32_t(-1));
        recorded now = rec_;
        rec_ = rec_saved_.back();
        rec_saved_.pop_back();
        // Released only after the restore record, which is what deselects these objects. The holds
        // of the saved copy pass to rec_ unchanged, so nothing is counted again.
        unref(now.pen);
        unref(now.brush);
        unref(now.font);
    }
    // The restore also brings back the current position of the saved state, which is not tracked
    // here. The next line therefore writes its own move.
    position_known_ = false;
}

void emf_recorder::device_intersect_clip(const gdi_rect& l) {
    if (!active()) return;
    // The rectangle comes in logical units, unlike the regions of device_select_clip, which are in
    // device pixels.
    gdi_pointf a = to_device(l.left, l.top), b = to_device(l.right, l.bottom);
    emf_put_rect(out_, EMR_INTERSECTCLIPRECT, mu_box({a.x, a.y, b.x, b.y}));
}

void emf_recorder::device_select_clip(const gdi_region* r, int mode) {
    if (!active()) return;
    emr_region rec;
    rec.mode = uint32_t(mode);
    // Keeps a missing region apart from an empty one, which also has no rectangles.
    rec.has_region = r != nullptr;
    if (r)
        for (const auto& q : r->rects())
            rec.rects.push_back(mu_box({double(q.left), double(q.top), double(q.right), double(q.bottom)}));
    emf_put_clip_region(out_, rec);
}

// ---- figures ----

void emf_recorder::device_move(gdi_pointf to) {
    if (!active()) return;
    gdi_point p = mu(to);
    emf_put_point(out_, EMR_MOVETOEX, p);
    position_ = p;
    position_known_ = true;
}

void emf_recorder::device_line(gdi_pointf from, gdi_pointf to) {
    if (!active()) return;
    use_pen(recorded_pen());
    gdi_point a = mu(from), b = mu(to);
    // A move is written only if the records do not already stand at the start, so a chain of lines
    // costs one record per segment.
    if (!position_known_ || !(position_ == a)) emf_put_point(out_, EMR_MOVETOEX, a);
    emf_put_point(out_, EMR_LINETO, b);
    position_ = b;
    position_known_ = true;
    gdi_point pts[2] = {a, b};
    add_points(pts, pen_margin());
}

void emf_recorder::device_polyline(std::span<const gdi_pointf> points, bool closed) {
    if (!active() || points.empty()) return;
    use_pen(recorded_pen());
    std::vector<gdi_point> pts;
    for (auto p : points)
        pts.push_back(mu(p));
    // The set's polyline is open, so a closed one repeats its first point at the end.
    if (closed) pts.push_back(pts.front());
    add_points(pts, pen_margin());
    if (!std::all_of(pts.begin(), pts.end(), fits16)) {
        // Beyond the 16-bit range the set only has single lines.
        emf_put_point(out_, EMR_MOVETOEX, pts[0]);
        for (size_t i = 1; i < pts.size(); ++i)
            emf_put_point(out_, EMR_LINETO, pts[i]);
        // LINETO moves the current position, so it must be noted here. The polyline records below
        // leave it alone.
        position_ = pts.back();
        position_known_ = true;
        return;
    }
    // Neighbouring pieces share one point, or the line would have gaps. 250 points start at 0, 99
    // and 198 and give pieces of 100, 100 and 52 points.
    for (size_t start = 0; start + 1 < pts.size(); start += kPolylineChunk - 1) {
        size_t end = std::min(pts.size(), start + kPolylineChunk);
        emr_points rec;
        rec.points.assign(pts.begin() + long(start), pts.begin() + long(end));
        rec.bounds = points_box(rec.points);
        emf_put_points(out_, false, rec);
    }
}

void emf_recorder::device_polygons(std::span<const std::vector<gdi_pointf>> polygons, int fill_mode,
                                   bool fill, bool stroke) {
    if (!active()) return;
    std::vector<std::vector<gdi_point>> polys;
    for (const auto& poly : polygons) {
        // An outline of fewer than two points draws nothing and is dropped.
        if (poly.size() < 2) continue;
        std::vector<gdi_point> q;
        for (auto p : poly)
            q.push_back(mu(p));
        polys.push_back(std::move(q));
    }
    if (polys.empty()) return;
    if (polys.size() == 1) {
        // The polygon record both fills and strokes, so the part not wanted is switched off with a
        // null pen or null brush.
        use_pen(stroke ? recorded_pen() : gdi_pen{GDI_PS_NULL, 0, 0});
        use_brush(fill ? brush() : gdi_brush{GDI_BS_NULL, 0, 0, {}});
        emr_points rec;
        rec.points = polys[0];
        add_points(rec.points, stroke ? pen_margin() : 0);
        rec.bounds = points_box(rec.points);
        emf_put_points(out_, true, rec);
        return;
    }
    // Several outlines fill as one area (holes by the fill rule): a region.
    if (fill) {
        std::vector<std::vector<gdi_pointf>> mu_polys;
        for (const auto& q : polys) {
            std::vector<gdi_pointf> f;
            for (auto p : q)
                f.push_back({double(p.x), double(p.y)});
            mu_polys.push_back(std::move(f));
        }
        // The fill mode is settled here, as the region is already cut into rectangles. A square
        // with a square hole becomes the four rectangles around it.
        gdi_region region = gdi_region_from_polygons(mu_polys, fill_mode);
        if (!region.empty()) {
            use_brush(brush());
            emr_region rec;
            rec.rects = region.rects();
            gdi_rect bb = region.bounding_box();
            // The region's right and bottom edges are exclusive and the record's bounds inclusive,
            // hence the 1 taken off.
            rec.bounds = {bb.left, bb.top, bb.right - 1, bb.bottom - 1};
            add_bounds(rec.bounds, 0);
            emf_put_paint_region(out_, rec);
        }
    }
    // Stroked after the fill so that the outlines lie on top of it.
    if (stroke)
        for (const auto& poly : polygons)
            device_polyline(poly, true);
}

void emf_recorder::box_figure(uint32_t type, const gdi_rectf& box) {
    if (!active()) return;
    use_pen(recorded_pen());
    use_brush(brush());
    gdi_rect r = mu_box(box);
    add_bounds(r, pen_margin());
    emf_put_rect(out_, type, r);
}

void emf_recorder::device_rectangle(const gdi_rectf& box) {
    box_figure(EMR_RECTANGLE, box);
}

void emf_recorder::device_ellipse(const gdi_rectf& box) {
    box_figure(EMR_ELLIPSE, box);
}

void emf_recorder::device_arc(int kind, const gdi_rectf& box, gdi_pointf start, gdi_pointf end) {
    if (!active()) return;
    if (kind != GDI_ARC_OPEN) {
        gdi_dc::device_arc(kind, box, start, end);  // as a polygon
        return;
    }
    use_pen(recorded_pen());
    emr_arc a{mu_box(box), mu(start), mu(end)};
    // Boxes of mirrored mappings are normalised: the radials keep their side.
    add_bounds(a.box, pen_margin());
    emf_put_arc(out_, a);
}

void emf_recorder::device_text(const gdi_device_text& t) {
    if (!active()) return;
    use_font();
    use_colors();
    double a = t.angle * std::numbers::pi / 180;
    // Unit vectors along the baseline and down from it, with y growing downwards. At 0 degrees
    // they are (1, 0) and (0, 1); at 90 degrees the text runs up the page, (0, -1), and its down
    // side points right, (1, 0). Stepping back from the origin by the ascent gives the top-left
    // corner.
    gdi_pointf along{std::cos(a), -std::sin(a)}, down{std::sin(a), std::cos(a)};
    // The records place text by its top-left corner (the default alignment).
    gdi_pointf top{t.origin.x - down.x * t.metrics.ascent, t.origin.y - down.y * t.metrics.ascent};
    emr_text rec;
    rec.reference = mu(top);
    rec.text = t.text;
    rec.ex_scale = rec.ey_scale = 1.0f;
    // The running total is rounded, not the single advance, so errors do not add up. Three
    // advances of 0.5 pixel (17.64 units) become 18, 17 and 18, together 53; rounded singly they
    // would make 54.
    double cum = 0;
    int32_t placed = 0;
    for (double adv : t.advances) {
        cum += adv;
        int32_t next = to_mu(cum);
        rec.dx.push_back(next - placed);
        placed = next;
    }
    rec.options = t.options;
    rec.rect = (t.options & (GDI_ETO_OPAQUE | GDI_ETO_CLIPPED)) ? mu_box(t.rect) : gdi_rect{};
    double h = t.metrics.ascent + t.metrics.descent, w = t.total_advance();
    // All four corners are taken, since the box of turned text is not spanned by two of them.
    gdi_pointf corners[4] = {top,
                             {top.x + along.x * w, top.y + along.y * w},
                             {top.x + down.x * h, top.y + down.y * h},
                             {top.x + along.x * w + down.x * h, top.y + along.y * w + down.y * h}};
    gdi_point mu_corners[4];
    for (int i = 0; i < 4; ++i)
        mu_corners[i] = mu(corners[i]);
    gdi_rect b = points_box(mu_corners);
    rec.bounds = {b.left, b.top, b.right - 1, b.bottom - 1};
    if (!t.text.empty()) add_bounds(rec.bounds, 0);
    if (rec.options & GDI_ETO_OPAQUE) add_bounds(rec.rect, 0);
    emf_put_text(out_, rec);
}

void emf_recorder::device_fill_rects(std::span<const gdi_rectf> rects, const gdi_brush& b, int) {
    if (!active() || b.is_null()) return;
    emr_region rec;
    for (const auto& r : rects) {
        gdi_rect q = mu_box(r);
        // A rectangle thinner than a unit can round to nothing. If none is left the method returns
        // before use_brush, so no brush is created in vain.
        if (q.empty()) continue;
        rec.rects.push_back(q);
    }
    if (rec.rects.empty()) return;
    use_brush(b);
    gdi_rect bb = rec.rects.front();
    for (const auto& q : rec.rects)
        bb = unite(bb, q);
    rec.bounds = {bb.left, bb.top, bb.right - 1, bb.bottom - 1};
    add_bounds(rec.bounds, 0);
    emf_put_paint_region(out_, rec);
}

gdi_color emf_recorder::device_set_pixel(gdi_pointf p, gdi_color c) {
    if (!active()) return GDI_CLR_INVALID;
    gdi_point q = mu(p);
    add_bounds({q.x, q.y, q.x, q.y}, 0);
    emf_put_pixel(out_, q, c);
    return c & 0xFFFFFF;
}

void emf_recorder::device_blt(const gdi_rectf& dest, const gdi_bitmap& src, const gdi_rect& src_rect,
                              uint32_t rop) {
    if (!active()) return;
    emr_bitmap rec;
    gdi_point a = mu({dest.left, dest.top}), b = mu({dest.right, dest.bottom});
    // Left and right, top and bottom keep their order here, so a mirrored copy stays mirrored.
    // Only the bounds are normalised.
    rec.dest = {a.x, a.y, b.x, b.y};
    rec.src = src_rect;
    rec.rop = rop;
    gdi_rect n = mu_box(dest);
    rec.bounds = {n.left, n.top, n.right - 1, n.bottom - 1};
    add_bounds(rec.bounds, 0);
    rec.bitmap = src;
    emf_put_bitmap(out_, rec);
}

// ---- the file ----

std::vector<uint8_t> emf_recorder::finish() {
    // A second call, such as finish() followed by save(), gets the same bytes without another end
    // record.
    if (finished_) return out_;
    finished_ = true;
    emf_put_eof(out_);
    emf_header h;
    // With nothing drawn the inclusive bounds end before they begin, which marks them as empty.
    h.bounds = has_bounds_ ? bounds_ : gdi_rect{0, 0, -1, -1};
    h.frame = has_frame_ ? frame_ : has_bounds_ ? bounds_ : gdi_rect{};
    // Counts entry 0 as well: a picture with one pen of its own has 2 handles. The table never
    // shrinks, so its size covers the highest index used.
    h.handles = uint16_t(std::min<size_t>(objects_.size(), 0xFFFF));
    h.device = {kDeviceWidth, kDeviceHeight};
    h.millimeters = {kDeviceWidth / EMF_UNITS_PER_MM, kDeviceHeight / EMF_UNITS_PER_MM};
    h.micrometers = {kDeviceWidth * 10, kDeviceHeight * 10};
    // Count the records and write the header again in place (same size).
    uint32_t count = 0;
    // Each record holds its size at byte 4, and adding it leads to the next one. The count takes
    // in the header and the end record.
    for (size_t at = 0; at + 8 <= out_.size(); ++count) {
        at += gdi_le32(out_, at + 4);
    }
    h.records = count;
    h.bytes = uint32_t(out_.size());
    std::vector<uint8_t> header;
    emf_put_header(header, h);
    std::copy(header.begin(), header.end(), out_.begin());
    return out_;
}

int emf_recorder::save(const std::filesystem::path& path, std::string& msg) {
    std::vector<uint8_t> bytes = finish();
    std::filesystem::path tmp = path;
    // The temporary name lies in the same directory, so the rename stays within one file system
    // and an existing picture is replaced only by a completely written one.
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (f) f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Without the flush a full disk might show only when the stream closes, after the check
        // below.
        if (f) f.flush();
        if (!f) {
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            msg = "Cannot write metafile(emf_recorder_save)";
            return -1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        msg = "Cannot write metafile(emf_recorder_save)";
        return -1;
    }
    return 0;
}
