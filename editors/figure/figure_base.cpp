/*
 * Turns the overridable Render into screen drawing, drag feedback, hit tests, bounds and regions
 * by changing the device and mode it is given: the caller's device context, a small bitmap, a
 * collector of points or a path. A new figure copies the process-wide defaults, after which its
 * setters change its own copy and call Update. ComputeBoundingRect writes bounds_, and the bitmap
 * hit tests consult it before they draw, so bounds that lag behind the geometry make them miss.
 * Loading takes two steps, Serialize and then AfterLoad, which applies the line width again where
 * Serialize asked for it.
 */
#include "editors/figure/figure_base.h"

#include <algorithm>
#include <cmath>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_services.h"
#include "platform/gdi/gdi_trace_dc.h"

const arc_class ZmFigure::klass{"ZmFigure", 100, &ZmObject::klass, nullptr};

namespace {

struct figure_defaults {
    gdi_color fill = kZmNoColour;
    int style = 1;
    int32_t width = 25;
    gdi_color line = 0;
    int32_t pattern = 0;
};

// The one shared set of defaults, built on first call, so a figure constructed during static
// initialisation still copies valid values. Changing it leaves existing figures as they are.
figure_defaults& defaults() {
    static figure_defaults d;
    return d;
}

constexpr gdi_color kWhite = 0xFFFFFF;

}  // namespace

// ---- the default attributes ----

void ZmFigureAttribute::ResetDefaults() {
    defaults() = figure_defaults{};
}

int ZmFigureAttribute::SetDefaultFillColor(gdi_color c) {
    defaults().fill = c;
    return 1;
}
gdi_color ZmFigureAttribute::GetDefaultFillColor() {
    return defaults().fill;
}
int ZmFigureAttribute::SetDefaultLineStyle(int style) {
    defaults().style = style;
    return 1;
}
int ZmFigureAttribute::GetDefaultLineStyle() {
    return defaults().style;
}
int ZmFigureAttribute::SetDefaultLineWidth(int32_t width) {
    defaults().width = width;
    return 1;
}
int32_t ZmFigureAttribute::GetDefaultLineWidth() {
    return defaults().width;
}
int ZmFigureAttribute::SetDefaultLineColor(gdi_color c) {
    defaults().line = c;
    return 1;
}
int32_t ZmFigureAttribute::GetDefaultFillPattern() {
    return defaults().pattern;
}
int ZmFigureAttribute::SetDefaultFillPattern(int32_t pattern) {
    defaults().pattern = pattern;
    return 1;
}
gdi_color ZmFigureAttribute::GetDefaultLineColor() {
    return defaults().line;
}

// ---- ZmFigure ----

ZmFigure::ZmFigure()
    : fill_colour_(defaults().fill),
      line_style_(defaults().style),
      line_width_(defaults().width),
      line_colour_(defaults().line),
      fill_pattern_(defaults().pattern) {
    // kind_ is inherited, so it cannot go in the initialiser list and is set once the base part
    // exists.
    kind_ = kZmKindFigure;
}

// The same calls store and load, so their order is the file layout. A file of version 104 holds no
// pattern: loading sets 0 and leaves reapply_width_ false. At 105 the pattern is read and the flag
// is raised for AfterLoad.
void ZmFigure::Serialize(arc_archive& ar) {
    ZmObject::Serialize(ar);
    if (HasAttributes() != 1) return;
    const zm_store_context& ctx = zm_context(ar);
    ar.u32(fill_colour_);
    ar.i32(line_style_);
    ar.i32(line_width_);
    ar.u32(line_colour_);
    // Both ends are allowed: 0 and kZmMaxLineWidth pass, -1 fails. The check runs on loading only,
    // once the value has been read.
    if (ar.is_loading() && (line_width_ < 0 || line_width_ > kZmMaxLineWidth))
        ar.fail(arc_fault::bad_data, "Line width out of range");
    if (ctx.control_form) return;
    if (ctx.version >= 105) {
        ar.i32(fill_pattern_);
        if (ar.is_loading()) reapply_width_ = true;
    } else if (ar.is_loading()) {
        fill_pattern_ = 0;
    }
}

bool ZmFigure::AfterLoad(const zm_store_context& ctx) {
    if (!ZmObject::AfterLoad(ctx)) return false;
    if (reapply_width_) {
        reapply_width_ = false;
        // SetLineWidth is virtual, so this reaches a derived figure's own version, which is why it
        // waits until the base part's AfterLoad has succeeded. The flag is cleared first, so a
        // second AfterLoad does not repeat it.
        SetLineWidth(line_width_);
    }
    return true;
}

gdi_brush zm_solid_brush(gdi_color c) {
    gdi_brush b;
    b.style = GDI_BS_SOLID;
    b.color = c;
    return b;
}

gdi_brush zm_null_brush() {
    gdi_brush b;
    b.style = GDI_BS_NULL;
    return b;
}

// Transparency wins over any pattern. Pattern 0, or one that zp_pattern_brush does not supply,
// falls back to a solid brush of the fill colour.
gdi_brush zm_fill_brush(gdi_color fill, int32_t pattern, bool transparent) {
    gdi_brush b;
    if (transparent) {
        b.style = GDI_BS_NULL;
        return b;
    }
    if (pattern != 0 && zp_pattern_brush(pattern, b)) return b;
    b.style = GDI_BS_SOLID;
    b.color = fill;
    return b;
}

// Saves the text colour, brush and pen and puts them back at the end, so figures drawn one after
// another on the same device do not inherit each other's state.
void ZmFigure::Draw(gdi_dc* dc) {
    if (!dc) return;
    gdi_color old_text = dc->text_color();
    bool transparent = IsFillTransparent() != 0;
    gdi_brush brush = zm_fill_brush(fill_colour_, fill_pattern_, transparent);
    if (brush.style == GDI_BS_PATTERN) dc->set_text_color(fill_colour_);
    gdi_pen pen = line_colour_ == kZmNoColour ? gdi_pen{GDI_PS_NULL, 0, 0}
                                              : gdi_pen{GDI_PS_SOLID, line_width_, line_colour_};
    gdi_brush old_brush = dc->select_brush(brush);
    gdi_pen old_pen = dc->select_pen(pen);
    int mode = kZmRenderScreen;
    if (ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase()) db->GetDrawMode(mode);
    // This pen is solid even when the figure has no line colour, so an outline that is normally
    // invisible shows while highlighted. A red figure is highlighted in black, as red on red would
    // not be seen.
    gdi_pen highlight{GDI_PS_SOLID, line_width_, line_colour_ == kZmHighlightRed ? gdi_color(0) : kZmHighlightRed};
    // The hover highlight is the screen's: the figure's picture (the hand-off
    // and the exports) is always drawn plain.
    if (highlight_ == 0 || mode == kZmRenderPicture) {
        // Without an object database the mode is still kZmRenderScreen here.
        RenderPlain(mode, dc);
    } else if (picked_ == gdi_point{}) {
        // A picked point of (0, 0) stands for no particular part, so the whole figure is drawn in
        // the highlight pen.
        dc->select_pen(highlight);
        RenderPlain(mode, dc);
    } else {
        // The plain figure goes first so that the highlighted part lies on top. Only a straight
        // line between the part's two end points is drawn over it.
        RenderPlain(mode, dc);
        dc->select_pen(highlight);
        std::vector<gdi_point> ends;
        if (HitPart(picked_.x, picked_.y, ends) == 1 && ends.size() >= 2) {
            dc->move_to(ends[0].x, ends[0].y);
            dc->line_to(ends[1].x, ends[1].y);
        }
    }
    dc->select_pen(old_pen);
    dc->select_brush(old_brush);
    dc->set_text_color(old_text);
}

// XOR with the same pen undoes itself: a white pixel 0xFFFFFF becomes 0x7F7F7F, and 0xFFFFFF again
// on the second pass. The erasing call must therefore repeat the arguments of the drawing call.
// The transparent background mode keeps the gaps between the dots untouched, and the null brush
// does the same for the interior.
void ZmFigure::DrawFeedback(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                            int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    if (!dc) return;
    gdi_pen old_pen = dc->select_pen(gdi_pen{GDI_PS_DOT, 0, 0x808080});
    gdi_brush old_brush = dc->select_brush(zm_null_brush());
    int old_rop = dc->set_rop2(GDI_R2_XORPEN);
    int old_bk = dc->set_bk_mode(GDI_TRANSPARENT);
    Render(mode, dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees, dc);
    dc->set_bk_mode(old_bk);
    dc->set_rop2(old_rop);
    dc->select_brush(old_brush);
    dc->select_pen(old_pen);
}

void ZmFigure::DrawMoveFeedback(int32_t dx, int32_t dy, gdi_dc* dc) {
    // Each of the three feedback calls passes neutral values for the transforms it does not use:
    // offset 0, scale 1, angle 0.
    DrawFeedback(kZmRenderMove, dx, dy, 0, 0, 1.0f, 1.0f, 0, 0, 0.0f, dc);
}

void ZmFigure::DrawScaleFeedback(int32_t cx, int32_t cy, float sx, float sy, gdi_dc* dc) {
    DrawFeedback(kZmRenderScale, 0, 0, cx, cy, sx, sy, 0, 0, 0.0f, dc);
}

void ZmFigure::DrawRotateFeedback(int32_t cx, int32_t cy, float degrees, gdi_dc* dc) {
    DrawFeedback(kZmRenderRotate, 0, 0, 0, 0, 1.0f, 1.0f, cx, cy, degrees, dc);
}

// With left 47, cx 50 and sx 0.5, the offset -3 scales to -1.5 and is cut towards zero to -1, so
// the new left is 49 and the figure moves by 2. The copy of the bounds keeps both differences
// relative to the old corner, whatever Move does to bounds_.
void ZmFigure::MoveByScaledCorner(int32_t cx, int32_t cy, float sx, float sy) {
    gdi_rect b = bounds_;
    int32_t nx = zp_trunc(double(cx) + double(std::trunc(float(double(b.left) - cx) * sx)));
    int32_t ny = zp_trunc(double(cy) + double(std::trunc(float(double(b.top) - cy) * sy)));
    Move(nx - b.left, ny - b.top);
    Update();
}

// ---- hit tests, bounds and regions ----

zm_hit_mask::zm_hit_mask(int32_t x, int32_t y) : mask_(kSize, kSize, 0xFF000000) {
    zm_view_services& view = zm_view();
    gdi_size client = view.client_size();
    if (client.cx <= 0 || client.cy <= 0) return;
    // The pixel under the point in the view's mapping (device points round
    // to the nearest pixel, as the figures' points do when they are drawn)
    // must lie in the client area. Only a small bitmap around that pixel is
    // drawn.
    std::unique_ptr<gdi_dc> dc = view.device().create_compatible_dc(mask_);
    if (!dc) return;
    view.prepare_dc(*dc);
    gdi_pointf at = dc->to_device(x, y);
    // For a client width of 800 this admits -0.5 < x < 799.5, which rounds to pixels 0 to 799.
    // Writing the test as a negation also turns away NaN.
    if (!(at.x > -0.5 && at.y > -0.5 && at.x < client.cx - 0.5 && at.y < client.cy - 0.5)) return;
    int32_t px = int32_t(std::lround(at.x)), py = int32_t(std::lround(at.y));
    gdi_point org = dc->viewport_org();
    // Shifts the origin so that the wanted pixel lands in the middle of the bitmap: with origin 0
    // and px 300 the new origin is -292, and pixel 300 falls on 8.
    dc->set_viewport_org(org.x - px + kSize / 2, org.y - py + kSize / 2);
    // dc_ is set only after every check has passed, so each early return leaves ok() false.
    dc_ = std::move(dc);
}

// dc_ is declared after mask_ and so is destroyed first; the bitmap outlives the device context
// created for it.
zm_hit_mask::~zm_hit_mask() = default;

void zm_hit_mask::prepare(int32_t pen_width, bool fill) {
    if (!dc_) return;
    dc_->select_pen(gdi_pen{GDI_PS_SOLID, pen_width, kWhite});
    dc_->select_brush(fill ? zm_solid_brush(kWhite) : zm_null_brush());
}

// Reads the one pixel that the constructor's shift put under the point. Anything other than opaque
// black counts, which is why prepare draws in white.
bool zm_hit_mask::hit() const {
    return dc_ && mask_.at(kSize / 2, kSize / 2) != 0xFF000000u;
}

void zm_hit_mask::clear() {
    std::fill(mask_.pixels.begin(), mask_.pixels.end(), 0xFF000000u);
}

// The bounds test comes first because it is cheap and spares the bitmap and the rendering for
// distant points. It works on a normalised copy and leaves bounds_ alone.
int ZmFigure::BitmapHit(int32_t x, int32_t y, int32_t pen_width, bool fill) {
    gdi_rect grown = zm_inflated(zm_normalized(bounds_), line_width_);
    if (!zm_in_rect(grown, x, y)) return 0;
    zm_hit_mask mask(x, y);
    if (!mask.ok()) return 0;
    mask.prepare(pen_width, fill);
    RenderPlain(kZmRenderHitMask, mask.dc());
    return mask.hit() ? 1 : 0;
}

int ZmFigure::HitTest(int32_t x, int32_t y) {
    // A figure without fill is hit on its outline only, so a click inside it can reach what lies
    // behind. HitTestArea counts the interior regardless.
    return BitmapHit(x, y, line_width_, IsFillTransparent() == 0);
}

int ZmFigure::HitTestArea(int32_t x, int32_t y) {
    return BitmapHit(x, y, line_width_, true);
}

int ZmFigure::HitTestOutline(int32_t x, int32_t y) {
    return BitmapHit(x, y, line_width_, false);
}

int ZmFigure::HitTestNear(int32_t x, int32_t y) {
    return BitmapHit(x, y, 200, IsFillTransparent() == 0);
}

int ZmFigure::HitTestBox(int32_t x, int32_t y) {
    bounds_ = zm_normalized(bounds_);
    return zm_in_rect(bounds_, x, y) ? 1 : 0;
}

// The union with r equals r only if the bounds add nothing to it. Bounds (10, 10, 20, 20) in r (0,
// 0, 50, 50) answer 1; against r (0, 0, 15, 15) the union reaches 20 and the answer is 0. Like
// HitTestBox, this stores the normalised bounds back.
int ZmFigure::IsInsideRect(const gdi_rect& r) {
    bounds_ = zm_normalized(bounds_);
    gdi_rect u = zm_union(bounds_, r);
    return u == r && !u.empty() ? 1 : 0;
}

namespace {

// The region of what a figure renders into a path, on a device whose units
// are the model's.
std::optional<gdi_region> path_region(ZmFigure& f, int mode) {
    gdi_trace_dc dc;
    dc.begin_path();
    f.RenderPlain(mode, &dc);
    dc.end_path();
    return dc.path_to_region();
}

}  // namespace

// The outline a figure renders for its bounds, taken as the points of what
// it draws on a device whose units are the model's: the box of the region
// that the outline's path would enclose, without building that region (whose
// bands grow with the figure's height, at 0.01 mm a band). An outline that
// encloses no area gives no box.
class bounds_collector : public gdi_dc {
  public:
    bounds_collector() : gdi_dc(gdi_device_caps{}) {
        select_pen(gdi_pen{GDI_PS_SOLID, 0, 0});
        select_brush(zm_solid_brush(0));
    }
    bool has_area() const { return area_; }
    gdi_rect box() const {
        // Rounds to the nearest unit with halves going up: 2.5 gives 3 and -2.5 gives -2.
        auto at = [](double v) { return zp_trunc(std::floor(v + 0.5)); };
        return {at(min_x_), at(min_y_), at(max_x_), at(max_y_)};
    }

  protected:
    void device_polyline(std::span<const gdi_pointf> points, bool) override { add(points); }
    void device_polygons(std::span<const std::vector<gdi_pointf>> polygons, int, bool, bool) override {
        for (const auto& p : polygons)
            add(p);
    }
    // Text adds nothing to the box.
    void device_text(const gdi_device_text&) override {}
    void device_fill_rects(std::span<const gdi_rectf> rects, const gdi_brush&, int) override {
        for (const auto& r : rects) {
            gdi_pointf corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
            add(corners);
        }
    }
    gdi_color device_set_pixel(gdi_pointf p, gdi_color c) override {
        add({&p, 1});
        return c;
    }
    void device_blt(const gdi_rectf& dest, const gdi_bitmap&, const gdi_rect&, uint32_t) override {
        gdi_pointf corners[4] = {{dest.left, dest.top}, {dest.right, dest.top}, {dest.right, dest.bottom},
                                 {dest.left, dest.bottom}};
        add(corners);
    }

  private:
    // The points, and whether the figure they close encloses area.
    void add(std::span<const gdi_pointf> points) {
        double twice = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const gdi_pointf& a = points[i];
            const gdi_pointf& b = points[(i + 1) % points.size()];
            twice += a.x * b.y - b.x * a.y;
            // A NaN point stays out of the box, and the sum it has already turned into NaN fails
            // the area test below.
            if (std::isnan(a.x) || std::isnan(a.y)) continue;
            min_x_ = std::min(min_x_, a.x);
            min_y_ = std::min(min_y_, a.y);
            max_x_ = std::max(max_x_, a.x);
            max_y_ = std::max(max_y_, a.y);
        }
        if (std::fabs(twice) >= 1) area_ = true;
    }
    double min_x_ = HUGE_VAL, min_y_ = HUGE_VAL, max_x_ = -HUGE_VAL, max_y_ = -HUGE_VAL;
    bool area_ = false;
};

void ZmFigure::ComputeBoundingRect() {
    bounds_collector dc;
    RenderPlain(kZmRenderBounds, &dc);
    // Without area, as for a single straight line, bounds_ keeps its previous value.
    if (!dc.has_area()) return;
    bounds_ = zm_inflated(dc.box(), line_width_);
}

int ZmFigure::GetRegion(unsigned part, gdi_region& out, const gdi_point area[4]) {
    (void)area;
    int count = GetPartCount();
    // The sign is tested before the conversion: a count of -1 would become the largest unsigned
    // value and admit nearly every part number.
    if (count < 0 || part >= unsigned(count)) return count;
    // The part number only passes the range check; every valid part gets the region of the whole
    // outline. An override is needed for regions that differ by part.
    std::optional<gdi_region> r = path_region(*this, kZmRenderRegion);
    if (!r) return 0;
    out = std::move(*r);
    return 1;
}

// ---- the attribute words ----

int ZmFigure::SetFillColor(gdi_color c) {
    // This and the other setters store the value before calling Update, so whatever Update
    // triggers already sees the new attribute.
    fill_colour_ = c;
    Update();
    return 1;
}
int ZmFigure::GetFillColor(gdi_color& out) {
    out = fill_colour_;
    return 1;
}
int ZmFigure::SetLineStyle(int style) {
    line_style_ = style;
    Update();
    return 1;
}
int ZmFigure::GetLineStyle(int& out) {
    out = line_style_;
    return 1;
}
int ZmFigure::SetLineWidth(int32_t width) {
    line_width_ = width;
    Update();
    return 1;
}
int ZmFigure::GetLineWidth(int32_t& out) {
    out = line_width_;
    return 1;
}
int ZmFigure::SetLineColor(gdi_color c) {
    line_colour_ = c;
    Update();
    return 1;
}
int ZmFigure::GetLineColor(gdi_color& out) {
    out = line_colour_;
    return 1;
}
int ZmFigure::SetFillPattern(int32_t pattern) {
    fill_pattern_ = pattern;
    Update();
    return 1;
}
int ZmFigure::GetFillPattern(int32_t& out) {
    out = fill_pattern_;
    return 1;
}
