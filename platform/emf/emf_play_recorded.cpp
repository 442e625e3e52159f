// Our own editors' pictures (the formula and figure parts, recorded in our
// recorder's units, with only the records the page conversion reads) play
// as they always played: through the target's own logical units, so that
// the page and the printer draw them to the same pixels as the editors'
// own drawing. Pictures of other programs go through the player of
// emf_playback.h.
#include "platform/emf/emf_play_recorded.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

#include "platform/gdi/gdi_mapping.h"

namespace emf_recorded {

struct no_object {};
using object = std::variant<no_object, gdi_pen, gdi_brush, gdi_font>;

int32_t to_int(double v) {
    return gdi_round_clamped(v, 1e9);
}

class player {
  public:
    player(const emf_file& f, gdi_dc& dc, const gdi_rect& dest) : file_(f), dc_(dc), dest_(dest) {
        const emf_header& h = f.header;
        // Millimetres per reference pixel, from the finer figure when given.
        double mm_x = h.micrometers.cx > 0 ? h.micrometers.cx / 1000.0 : double(h.millimeters.cx);
        double mm_y = h.micrometers.cy > 0 ? h.micrometers.cy / 1000.0 : double(h.millimeters.cy);
        map_.caps.mm_per_pixel_x = mm_x / h.device.cx;
        map_.caps.mm_per_pixel_y = mm_y / h.device.cy;
        map_.caps.width_px = h.device.cx;
        map_.caps.height_px = h.device.cy;
        frame_w_ = double(h.frame.right) - h.frame.left;
        frame_h_ = double(h.frame.bottom) - h.frame.top;
        objects_.resize(h.handles);
    }

    bool frame_ok() const { return frame_w_ > 0 && frame_h_ > 0; }

    void run() {
        base_level_ = dc_.save_dc();
        dc_.select_pen({});
        dc_.select_brush({});
        dc_.select_font({});
        dc_.set_text_color(0);
        dc_.set_bk_color(0xFFFFFF);
        dc_.set_bk_mode(GDI_OPAQUE);
        dc_.set_text_align(GDI_TA_LEFT | GDI_TA_TOP);
        dc_.set_rop2(GDI_R2_COPYPEN);
        dc_.set_poly_fill_mode(GDI_ALTERNATE);
        start_clip_ = dc_.clip();
        for (size_t i = 1; i < file_.records.size(); ++i) {
            if (file_.records[i].type == EMR_EOF) break;
            play(file_.record(i));
        }
        dc_.restore_dc(base_level_);
    }

  private:
    // Picture logical units to the target's logical units, per axis.
    double scale_x() const {
        return gdi_mapping_scale_x(map_) * map_.caps.mm_per_pixel_x * 100 * dest_w() / frame_w_;
    }
    double scale_y() const {
        return gdi_mapping_scale_y(map_) * map_.caps.mm_per_pixel_y * 100 * dest_h() / frame_h_;
    }
    double dest_w() const { return double(dest_.right) - dest_.left; }
    double dest_h() const { return double(dest_.bottom) - dest_.top; }

    gdi_pointf target(double x, double y) const {
        gdi_pointf d = gdi_mapping_to_device(map_, x, y);
        double fx = d.x * map_.caps.mm_per_pixel_x * 100, fy = d.y * map_.caps.mm_per_pixel_y * 100;
        return {dest_.left + (fx - file_.header.frame.left) * dest_w() / frame_w_,
                dest_.top + (fy - file_.header.frame.top) * dest_h() / frame_h_};
    }
    gdi_point tp(gdi_point p) const {
        gdi_pointf t = target(p.x, p.y);
        return {to_int(t.x), to_int(t.y)};
    }
    gdi_rect tr(const gdi_rect& r) const {
        gdi_point a = tp({r.left, r.top}), b = tp({r.right, r.bottom});
        return {a.x, a.y, b.x, b.y};
    }
    static gdi_rect normalized(const gdi_rect& r) {
        return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
    }
    // Picture device units to the target's device units.
    gdi_rect device_rect(const gdi_rect& r) const {
        auto conv = [this](double dx, double dy) {
            double fx = dx * map_.caps.mm_per_pixel_x * 100, fy = dy * map_.caps.mm_per_pixel_y * 100;
            gdi_pointf l{dest_.left + (fx - file_.header.frame.left) * dest_w() / frame_w_,
                         dest_.top + (fy - file_.header.frame.top) * dest_h() / frame_h_};
            return dc_.to_device(l.x, l.y);
        };
        gdi_pointf a = conv(r.left, r.top), b = conv(r.right, r.bottom);
        return normalized({to_int(a.x), to_int(a.y), to_int(b.x), to_int(b.y)});
    }

    gdi_pen scaled(gdi_pen p) const {
        if (p.width > 0) p.width = std::max(1, to_int(p.width * std::fabs(scale_x())));
        return p;
    }
    gdi_font scaled(gdi_font f) const {
        if (f.height != 0) {
            int32_t h = std::max(1, to_int(std::fabs(f.height * scale_y())));
            f.height = f.height < 0 ? -h : h;
        }
        if (f.width != 0) f.width = std::max(1, to_int(std::fabs(f.width * scale_x())));
        return f;
    }

    void select_stock(uint32_t index) {
        switch (index) {
            case EMF_STOCK_WHITE_BRUSH:
                dc_.select_brush({GDI_BS_SOLID, 0xFFFFFF, 0, {}});
                break;
            case 0x80000001:
                dc_.select_brush({GDI_BS_SOLID, 0xC0C0C0, 0, {}});
                break;
            case 0x80000002:
                dc_.select_brush({GDI_BS_SOLID, 0x808080, 0, {}});
                break;
            case 0x80000003:
                dc_.select_brush({GDI_BS_SOLID, 0x404040, 0, {}});
                break;
            case EMF_STOCK_BLACK_BRUSH:
                dc_.select_brush({GDI_BS_SOLID, 0, 0, {}});
                break;
            case EMF_STOCK_NULL_BRUSH:
                dc_.select_brush({GDI_BS_NULL, 0, 0, {}});
                break;
            case EMF_STOCK_WHITE_PEN:
                dc_.select_pen({GDI_PS_SOLID, 0, 0xFFFFFF});
                break;
            case EMF_STOCK_BLACK_PEN:
                dc_.select_pen({});
                break;
            case EMF_STOCK_NULL_PEN:
                dc_.select_pen({GDI_PS_NULL, 0, 0});
                break;
            default:
                // The stock fonts (0x8000000A to 0x80000011) are the default font.
                if (index >= 0x8000000A && index <= 0x80000011) dc_.select_font({});
                break;
        }
    }

    void select(uint32_t index) {
        if (index & EMF_STOCK_FLAG) {
            select_stock(index);
            return;
        }
        if (index >= objects_.size()) return;
        const object& o = objects_[index];
        if (auto* p = std::get_if<gdi_pen>(&o)) dc_.select_pen(scaled(*p));
        if (auto* b = std::get_if<gdi_brush>(&o)) dc_.select_brush(*b);
        if (auto* f = std::get_if<gdi_font>(&o)) {
            current_font_ = *f;
            dc_.select_font(scaled(*f));
        }
    }

    // The mapping changed: the selected pen and font follow the new scale.
    void rescale() {
        if (selected_pen_ < objects_.size())
            if (auto* p = std::get_if<gdi_pen>(&objects_[selected_pen_])) dc_.select_pen(scaled(*p));
        if (current_font_) dc_.select_font(scaled(*current_font_));
    }

    std::vector<gdi_point> points(const emr_points& p) const {
        std::vector<gdi_point> out;
        out.reserve(p.points.size());
        for (auto q : p.points)
            out.push_back(tp(q));
        return out;
    }

    void clip_region(const emr_region& r) {
        if (!r.has_region) {
            dc_.select_clip_region(start_clip_ ? &*start_clip_ : nullptr, GDI_RGN_COPY);
            return;
        }
        std::vector<gdi_rect> rects;
        for (const auto& q : r.rects)
            rects.push_back(device_rect(q));
        gdi_region region = gdi_region::from_rects(rects);
        if (r.mode == GDI_RGN_COPY) {
            if (start_clip_) region = gdi_region_combine(region, *start_clip_, GDI_RGN_AND);
            dc_.select_clip_region(&region, GDI_RGN_COPY);
            return;
        }
        dc_.select_clip_region(&region, int(r.mode));
        if (start_clip_) dc_.select_clip_region(&*start_clip_, GDI_RGN_AND);
    }

    void text(const emr_text& t) {
        gdi_point ref = tp(t.reference);
        std::vector<int32_t> dx;
        if (!t.dx.empty()) {
            double sx = std::fabs(scale_x()), cum = 0;
            int32_t placed = 0;
            for (int32_t d : t.dx) {
                cum += d * sx;
                int32_t next = to_int(cum);
                dx.push_back(next - placed);
                placed = next;
            }
        }
        uint32_t options = t.options & (GDI_ETO_OPAQUE | GDI_ETO_CLIPPED);
        gdi_rect rect = normalized(tr(t.rect));
        dc_.ext_text_out(ref.x, ref.y, options, options ? &rect : nullptr, t.text, dx);
    }

    void play(emf_bytes rec) {
        uint32_t type = emf_record_type(rec), v = 0;
        gdi_point p;
        gdi_rect r;
        gdi_color c;
        switch (type) {
            case EMR_SETMAPMODE:
                if (emf_decode_value(rec, v)) gdi_mapping_set_mode(map_, int(v));
                rescale();
                break;
            case EMR_SETWINDOWEXTEX:
                if (emf_decode_point(rec, p)) gdi_mapping_set_window_ext(map_, p.x, p.y);
                rescale();
                break;
            case EMR_SETVIEWPORTEXTEX:
                if (emf_decode_point(rec, p)) gdi_mapping_set_viewport_ext(map_, p.x, p.y);
                rescale();
                break;
            case EMR_SETWINDOWORGEX:
                if (emf_decode_point(rec, p)) map_.window_org = p;
                break;
            case EMR_SETVIEWPORTORGEX:
                if (emf_decode_point(rec, p)) map_.viewport_org = p;
                break;
            case EMR_SETPIXELV:
                if (emf_decode_pixel(rec, p, c)) {
                    gdi_point q = tp(p);
                    dc_.set_pixel(q.x, q.y, c);
                }
                break;
            case EMR_SETBKMODE:
                if (emf_decode_value(rec, v)) dc_.set_bk_mode(int(v));
                break;
            case EMR_SETTEXTCOLOR:
                if (emf_decode_value(rec, v)) dc_.set_text_color(v);
                break;
            case EMR_MOVETOEX:
                if (emf_decode_point(rec, p)) {
                    gdi_point q = tp(p);
                    dc_.move_to(q.x, q.y);
                }
                break;
            case EMR_LINETO:
                if (emf_decode_point(rec, p)) {
                    gdi_point q = tp(p);
                    dc_.line_to(q.x, q.y);
                }
                break;
            case EMR_INTERSECTCLIPRECT:
                if (emf_decode_rect(rec, r)) {
                    gdi_rect n = normalized(tr(r));
                    dc_.intersect_clip_rect(n.left, n.top, n.right, n.bottom);
                }
                break;
            case EMR_EXTSELECTCLIPRGN: {
                emr_region rg;
                if (emf_decode_region(rec, rg)) clip_region(rg);
                break;
            }
            case EMR_SAVEDC:
                dc_.save_dc();
                saved_.push_back({map_, selected_pen_, current_font_});
                break;
            case EMR_RESTOREDC: {
                if (!emf_decode_value(rec, v)) break;
                // 64-bit: the count comes from the file and may be the
                // most negative 32-bit value.
                int64_t n = int32_t(v);
                int64_t depth = int64_t(saved_.size());
                int64_t count = n < 0 ? -n : depth - n + 1;
                if (count < 1 || count > depth) break;
                dc_.restore_dc(-int(count));
                auto s = saved_[size_t(depth - count)];
                saved_.resize(size_t(depth - count));
                map_ = s.map;
                selected_pen_ = s.pen;
                current_font_ = s.font;
                break;
            }
            case EMR_SELECTOBJECT:
                if (!emf_decode_value(rec, v)) break;
                if (!(v & EMF_STOCK_FLAG) && v < objects_.size()) {
                    if (std::holds_alternative<gdi_pen>(objects_[v])) selected_pen_ = v;
                } else if (v == EMF_STOCK_BLACK_PEN || v == EMF_STOCK_WHITE_PEN || v == EMF_STOCK_NULL_PEN) {
                    selected_pen_ = SIZE_MAX;
                } else if (v >= 0x8000000A && v <= 0x80000011) {
                    current_font_.reset();
                }
                select(v);
                break;
            case EMR_CREATEPEN: {
                emr_create_pen cp;
                if (emf_decode_create_pen(rec, cp) && cp.index < objects_.size()) objects_[cp.index] = cp.pen;
                break;
            }
            case EMR_CREATEBRUSHINDIRECT: {
                emr_create_brush cb;
                if (emf_decode_create_brush(rec, cb) && cb.index < objects_.size())
                    objects_[cb.index] = cb.brush;
                break;
            }
            case EMR_CREATEMONOBRUSH: {
                emr_create_brush cb;
                if (emf_decode_create_mono_brush(rec, cb) && cb.index < objects_.size())
                    objects_[cb.index] = cb.brush;
                break;
            }
            case EMR_EXTCREATEFONTINDIRECTW: {
                emr_create_font cf;
                if (emf_decode_create_font(rec, cf) && cf.index < objects_.size())
                    objects_[cf.index] = cf.font;
                break;
            }
            case EMR_DELETEOBJECT:
                if (emf_decode_value(rec, v) && v < objects_.size()) objects_[v] = no_object{};
                break;
            case EMR_ELLIPSE:
            case EMR_RECTANGLE:
                if (emf_decode_rect(rec, r)) {
                    gdi_rect t = tr(r);
                    if (type == EMR_ELLIPSE)
                        dc_.ellipse(t.left, t.top, t.right, t.bottom);
                    else
                        dc_.rectangle(t.left, t.top, t.right, t.bottom);
                }
                break;
            case EMR_ARC: {
                emr_arc a;
                if (!emf_decode_arc(rec, a)) break;
                gdi_rect t = tr(a.box);
                gdi_point s = tp(a.start), e = tp(a.end);
                // A mirroring transform turns the arc's direction.
                if ((scale_x() < 0) != (scale_y() < 0)) std::swap(s, e);
                dc_.arc(t.left, t.top, t.right, t.bottom, s.x, s.y, e.x, e.y);
                break;
            }
            case EMR_POLYGON:
            case EMR_POLYGON16:
            case EMR_POLYLINE:
            case EMR_POLYLINE16: {
                emr_points pts;
                if (!emf_decode_points(rec, pts)) break;
                auto q = points(pts);
                if (type == EMR_POLYGON || type == EMR_POLYGON16)
                    dc_.polygon(q);
                else
                    dc_.polyline(q);
                break;
            }
            case EMR_PAINTRGN: {
                emr_region rg;
                if (!emf_decode_region(rec, rg)) break;
                std::vector<gdi_rect> rects;
                rects.reserve(rg.rects.size());
                for (const auto& q : rg.rects)
                    rects.push_back(normalized(tr(q)));
                dc_.paint_region(gdi_region::from_rects(rects));
                break;
            }
            case EMR_EXTTEXTOUTW: {
                emr_text t;
                if (emf_decode_text(rec, t)) text(t);
                break;
            }
            case EMR_STRETCHDIBITS: {
                emr_bitmap b;
                if (!emf_decode_bitmap(rec, b)) break;
                gdi_rect d = tr(b.dest);
                dc_.stretch_blt(d.left, d.top, d.width(), d.height(), b.bitmap, b.src.left, b.src.top,
                                b.src.width(), b.src.height(), b.rop);
                break;
            }
        }
    }

    struct saved {
        gdi_mapping map;
        size_t pen;
        std::optional<gdi_font> font;
    };

    const emf_file& file_;
    gdi_dc& dc_;
    gdi_rect dest_;
    gdi_mapping map_;
    double frame_w_ = 0, frame_h_ = 0;
    std::vector<object> objects_;
    std::vector<saved> saved_;
    size_t selected_pen_ = SIZE_MAX;
    std::optional<gdi_font> current_font_;
    std::optional<gdi_region> start_clip_;
    int base_level_ = 0;
};

}  // namespace emf_recorded

void emf_play_recorded(const emf_file& file, gdi_dc& dc, const gdi_rect& dest) {
    emf_recorded::player p(file, dc, dest);
    if (p.frame_ok()) p.run();
}
