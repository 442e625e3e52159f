// The device context: the drawing model that the worksheet view, the printer
// output, the formula editor and the figure editor draw through. Callers work
// in logical coordinates under a mapping mode, with a selected pen, brush and
// font, a text colour, background mode and colour, text alignment, a mix mode
// for pens and brushes, a polygon fill mode, a current position, a clip region
// and an optional path under construction; SaveDC and RestoreDC keep all of
// that on a stack.
//
// This class holds that state and turns every call into a device primitive in
// device coordinates (doubles). Back ends draw the primitives: the QPainter
// back end (platform/gdi/qt) onto images, widgets and printers, the metafile
// recorder (platform/emf) into an enhanced metafile, the trace back end into
// a text for tests.
//
// Pixel rules that follow the drawing model: a line excludes its last point;
// a rectangle, ellipse or region covers its left and top edges but not its
// right and bottom ones; a pen of width 0 is one device pixel wide whatever
// the mapping; dashed and dotted pen styles apply to pens at most one logical
// unit wide, wider pens of those styles draw solid.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi_font_engine.h"
#include "platform/gdi/gdi_mapping.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_types.h"

// A text run as it reaches a back end.
struct gdi_device_text {
    gdi_pointf origin;  // start of the baseline of the first character
    std::u16string text;
    std::vector<double> advances;  // one per UTF-16 unit, along the baseline
    gdi_device_font font;
    gdi_font_metrics metrics;
    double angle = 0;      // degrees of the baseline, counterclockwise on the page
    uint32_t options = 0;  // GDI_ETO_OPAQUE, GDI_ETO_CLIPPED, GDI_ETO_GLYPH_INDEX (text holds glyph numbers)
    gdi_rectf rect;        // the rectangle of those options
    double total_advance() const;
};

// One text of gdi_dc::text_out_each: its reference point in logical units.
struct gdi_text_at {
    int32_t x = 0, y = 0;
    std::u16string_view text;
};

// The parts of a device context that SaveDC keeps.
struct gdi_dc_state {
    gdi_mapping mapping;
    gdi_pen pen;
    gdi_brush brush;
    gdi_font font;
    gdi_color text_color = 0;
    gdi_color bk_color = 0xFFFFFF;
    int bk_mode = GDI_OPAQUE;
    uint32_t text_align = GDI_TA_LEFT | GDI_TA_TOP;
    int rop2 = GDI_R2_COPYPEN;
    int poly_fill_mode = GDI_ALTERNATE;
    // The longest miter of a join, in widths of the pen (the miter's length
    // from the join's inner corner to its tip over the pen's width); a join
    // whose miter is longer is bevelled.
    double miter_limit = 10;
    gdi_point position;
    std::optional<gdi_region> clip;  // device units; none: the whole surface
};

// The kinds of elliptic arc figures.
enum : int { GDI_ARC_OPEN = 0, GDI_ARC_CHORD = 1, GDI_ARC_PIE = 2 };

class gdi_dc {
  public:
    explicit gdi_dc(const gdi_device_caps& caps);
    virtual ~gdi_dc();
    gdi_dc(const gdi_dc&) = delete;
    gdi_dc& operator=(const gdi_dc&) = delete;

    const gdi_device_caps& caps() const { return state_.mapping.caps; }
    const gdi_dc_state& state() const { return state_; }

    // State stack. save_dc returns the new level (1 for the first save);
    // restore_dc takes a level (> 0) or a count back from the top (< 0).
    int save_dc();
    bool restore_dc(int which);
    int save_level() const { return int(saved_.size()); }

    // Mapping.
    int set_map_mode(int mode);
    int map_mode() const { return state_.mapping.mode; }
    gdi_point set_window_org(int32_t x, int32_t y);
    gdi_point set_viewport_org(int32_t x, int32_t y);
    gdi_point offset_window_org(int32_t dx, int32_t dy);
    gdi_point offset_viewport_org(int32_t dx, int32_t dy);
    gdi_size set_window_ext(int32_t cx, int32_t cy);
    gdi_size set_viewport_ext(int32_t cx, int32_t cy);
    gdi_point window_org() const { return state_.mapping.window_org; }
    gdi_point viewport_org() const { return state_.mapping.viewport_org; }
    gdi_size window_ext() const { return gdi_mapping_window_ext(state_.mapping); }
    gdi_size viewport_ext() const { return gdi_mapping_viewport_ext(state_.mapping); }
    void lp_to_dp(std::span<gdi_point> points) const;
    void dp_to_lp(std::span<gdi_point> points) const;
    gdi_pointf to_device(double x, double y) const { return gdi_mapping_to_device(state_.mapping, x, y); }

    // Selected objects; each call returns the object it replaces.
    gdi_pen select_pen(const gdi_pen& pen);
    gdi_brush select_brush(const gdi_brush& brush);
    gdi_font select_font(const gdi_font& font);
    const gdi_pen& pen() const { return state_.pen; }
    const gdi_brush& brush() const { return state_.brush; }
    const gdi_font& font() const { return state_.font; }

    // Attributes; each call returns the previous value.
    gdi_color set_text_color(gdi_color c);
    gdi_color set_bk_color(gdi_color c);
    int set_bk_mode(int mode);
    uint32_t set_text_align(uint32_t align);
    int set_rop2(int mode);
    int set_poly_fill_mode(int mode);
    // Takes a limit of at least 1; returns the previous one, or 0 for a limit
    // it refuses.
    double set_miter_limit(double limit);
    gdi_color text_color() const { return state_.text_color; }
    gdi_color bk_color() const { return state_.bk_color; }
    int bk_mode() const { return state_.bk_mode; }
    uint32_t text_align() const { return state_.text_align; }
    int rop2() const { return state_.rop2; }
    int poly_fill_mode() const { return state_.poly_fill_mode; }
    double miter_limit() const { return state_.miter_limit; }

    // Lines and figures. Figures are filled with the brush and outlined with
    // the pen; arcs run counterclockwise from the start radial to the end one.
    gdi_point move_to(int32_t x, int32_t y);
    gdi_point current_position() const { return state_.position; }
    bool line_to(int32_t x, int32_t y);
    bool polyline(std::span<const gdi_point> points);
    bool polyline_to(std::span<const gdi_point> points);
    bool polygon(std::span<const gdi_point> points);
    bool poly_bezier(std::span<const gdi_point> points);
    bool poly_bezier_to(std::span<const gdi_point> points);
    bool rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    bool round_rect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t ellipse_w,
                    int32_t ellipse_h);
    bool ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom);
    bool arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xs, int32_t ys, int32_t xe,
             int32_t ye);
    bool chord(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xs, int32_t ys, int32_t xe,
               int32_t ye);
    bool pie(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xs, int32_t ys, int32_t xe,
             int32_t ye);
    // The colour actually set, or GDI_CLR_INVALID outside the surface.
    gdi_color set_pixel(int32_t x, int32_t y, gdi_color c);
    // GDI_CLR_INVALID where the device cannot be read (a metafile, a widget).
    gdi_color get_pixel(int32_t x, int32_t y);

    // Areas. fill_rect and fill_region copy the brush, paint_region mixes the
    // selected brush by the mix mode; pat_blt takes GDI_PATCOPY, _PATINVERT,
    // _DSTINVERT, _BLACKNESS or _WHITENESS.
    bool fill_rect(const gdi_rect& r, const gdi_brush& brush);
    bool fill_region(const gdi_region& logical_region, const gdi_brush& brush);
    bool paint_region(const gdi_region& logical_region);
    bool pat_blt(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop);

    // Text in the selected font and text colour, placed by the text alignment.
    // The byte form decodes by the character set the font realises (a font of
    // the default set takes its face's: code page 932 for Japanese faces,
    // 1252 for the Latin ones, U+F000 + byte, the symbol cmap, for symbol
    // faces; gdi_decode_bytes).
    bool text_out(int32_t x, int32_t y, std::u16string_view text);
    bool text_out_bytes(int32_t x, int32_t y, std::string_view bytes);
    // The texts in turn, each as text_out draws it, handed to the back end
    // together (a page's characters of one font): the same drawing.
    bool text_out_each(std::span<const gdi_text_at> texts);
    // With GDI_ETO_GLYPH_INDEX among the options the text's units are glyph
    // numbers of the font, advancing by the glyphs' own widths without dx.
    bool ext_text_out(int32_t x, int32_t y, uint32_t options, const gdi_rect* rect, std::u16string_view text,
                      std::span<const int32_t> dx = {});
    std::u16string decode_bytes(std::string_view bytes);
    uint8_t realised_charset();
    gdi_size text_extent(std::u16string_view text);
    gdi_text_metrics text_metrics();
    // Single-line boxed text: GDI_DT_LEFT/_CENTER/_RIGHT, _TOP/_VCENTER/_BOTTOM,
    // _NOCLIP, _CALCRECT (only measures, setting the rectangle's right and
    // bottom). Returns the text height, 0 on failure.
    int draw_text(std::u16string_view text, gdi_rect& rect, uint32_t format);

    // Clipping. Regions given to select_clip_region are in device units; a
    // null region with GDI_RGN_COPY removes the clip. The results are the
    // region kinds: 1 empty, 2 one rectangle, 3 more, 0 on error.
    int intersect_clip_rect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    int exclude_clip_rect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    int select_clip_region(const gdi_region* device_region, int mode = GDI_RGN_COPY);
    gdi_rect clip_box() const;  // logical units
    const std::optional<gdi_region>& clip() const { return state_.clip; }

    // Paths. Between begin_path and end_path the figure calls add to the path
    // instead of drawing (text is not taken into paths).
    bool begin_path();
    bool end_path();
    bool abort_path();
    bool close_figure();
    bool stroke_path();
    bool fill_path();
    bool stroke_and_fill_path();
    // The closed path as a region in device units; the path is consumed.
    std::optional<gdi_region> path_to_region();
    bool select_clip_path(int mode);

    // Bitmap transfers by the ternary raster operations GDI_SRCCOPY, _SRCAND,
    // _SRCPAINT, _SRCINVERT, _NOTSRCCOPY (and the pattern ones of pat_blt),
    // and GDI_ALPHA_OVER for a source of premultiplied alpha.
    bool bit_blt(int32_t x, int32_t y, int32_t w, int32_t h, const gdi_bitmap& src, int32_t sx, int32_t sy,
                 uint32_t rop);
    bool stretch_blt(int32_t x, int32_t y, int32_t w, int32_t h, const gdi_bitmap& src, int32_t sx,
                     int32_t sy, int32_t sw, int32_t sh, uint32_t rop);

    // A device context of the same kind that draws into the bitmap (which must
    // outlive it), or none when this device cannot make one.
    virtual std::unique_ptr<gdi_dc> create_compatible_dc(gdi_bitmap& bitmap);

    // The engine that measures text on this device.
    gdi_font_engine& measure_engine() { return font_engine(); }

    // Device width of the selected pen: 0 for the one-pixel pen.
    double device_pen_width() const;
    // The selected font mapped to device units.
    gdi_device_font device_font() const;
    // The pen style that is drawn: wider pens of the dashed styles draw solid,
    // and so does a user style without a length.
    uint32_t effective_pen_style() const;
    // The dash and gap lengths of a GDI_PS_USERSTYLE pen, an even count of
    // them: in device units for a geometric pen, in pixels of the device's
    // one-pixel pen for a cosmetic one. Empty for other pens.
    std::vector<double> device_user_dashes() const;

  protected:
    // Primitives in device coordinates. Back ends read the pen, brush, mix
    // mode, colours and clip from state(). A stroke is drawn only with a pen
    // that is not null; a fill only with a brush that is not null.
    virtual void device_polyline(std::span<const gdi_pointf> points, bool closed) = 0;
    virtual void device_polygons(std::span<const std::vector<gdi_pointf>> polygons, int fill_mode, bool fill,
                                 bool stroke) = 0;
    // Boxes are as mapped (left may exceed right on mirrored mappings).
    virtual void device_rectangle(const gdi_rectf& box);
    virtual void device_round_rect(const gdi_rectf& box, double ellipse_w, double ellipse_h);
    virtual void device_ellipse(const gdi_rectf& box);
    virtual void device_arc(int kind, const gdi_rectf& box, gdi_pointf start, gdi_pointf end);
    virtual void device_line(gdi_pointf from, gdi_pointf to);
    virtual void device_move(gdi_pointf to);
    virtual void device_text(const gdi_device_text& text) = 0;
    // The runs of one text_out_each in order, all in one font; each as
    // device_text draws it (what the default does).
    virtual void device_texts(std::span<const gdi_device_text> texts);
    // rop2 is the mix of the brush with the pixels (GDI_R2_...).
    virtual void device_fill_rects(std::span<const gdi_rectf> rects, const gdi_brush& brush, int rop2) = 0;
    virtual gdi_color device_set_pixel(gdi_pointf p, gdi_color c) = 0;
    virtual gdi_color device_get_pixel(gdi_pointf p);
    virtual void device_blt(const gdi_rectf& dest, const gdi_bitmap& src, const gdi_rect& src_rect,
                            uint32_t rop) = 0;
    // Notices to back ends that keep their own copy of the state.
    virtual void device_clip_changed() {}
    virtual void device_saved() {}
    virtual void device_restored(int count) { (void)count; }
    // Clip calls before they change the device clip, in logical units, for
    // back ends that record them as such.
    virtual void device_intersect_clip(const gdi_rect& logical) { (void)logical; }
    virtual void device_select_clip(const gdi_region* device_region, int mode) {
        (void)device_region;
        (void)mode;
    }
    virtual gdi_font_engine& font_engine();
    // Tolerance, in device units, of the straight pieces of curves.
    virtual double flatness() const { return 0.25; }

    gdi_dc_state state_;

  private:
    struct path_figure {
        std::vector<gdi_pointf> points;
        bool closed = false;
    };
    void path_add_line(gdi_pointf from, gdi_pointf to);
    void path_add_points(std::span<const gdi_pointf> points, bool closed);
    void path_add_figure(std::vector<gdi_pointf> points);
    bool draw_text_run(gdi_pointf reference, uint32_t options, const gdi_rect* rect, std::u16string_view text,
                       std::span<const int32_t> dx, bool update_position);
    // The run a text drawn at the reference makes in the device font given
    // (moving the current position when asked); false when it draws nothing.
    bool prepare_text_run(gdi_device_text& t, const gdi_device_font& font, const gdi_font_metrics& metrics,
                          gdi_pointf reference, uint32_t options, const gdi_rect* rect, std::u16string_view text,
                          std::span<const int32_t> dx, bool update_position);
    void set_clip(std::optional<gdi_region> clip);
    gdi_rectf device_box(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    std::vector<gdi_pointf> device_points(std::span<const gdi_point> points) const;
    bool arc_figure(int kind, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xs,
                    int32_t ys, int32_t xe, int32_t ye);

    std::vector<gdi_dc_state> saved_;
    bool in_path_ = false;
    bool path_done_ = false;
    std::vector<path_figure> path_;
    std::vector<gdi_device_text> runs_;  // of text_out_each, kept for their buffers
};
