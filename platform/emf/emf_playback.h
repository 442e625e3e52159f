// The inside of the metafile player (emf_player.h): the playback device
// context of [MS-EMF] (world transform, mapping, selected objects, colours
// and modes, current position, clip and meta regions, arc direction, the
// saved states) over a target device context. One run plays one picture;
// the driver (emf_player.cpp) reads the records in turn and hands each to
// the part that draws it: lines and figures (emf_play_figures.cpp), text
// (emf_play_text.cpp), bitmaps (emf_play_bitmaps.cpp) and clipping
// (emf_play_clip.cpp).
//
// Coordinates. A record's logical point goes through the world transform
// and the page mapping (window and viewport) into the reference device's
// pixels, from there through the frame (0.01 mm) onto the destination
// rectangle in the target's device pixels. The target is drawn on through a
// mapping of kTargetUnits logical units to its device pixel, so that the
// integer calls of the device context keep a 64th of a pixel; the
// transform is computed in doubles and every result is rounded and clamped
// once, so no stored coordinate or size of a record overflows an integer.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/emf/emf_picture_records.h"
#include "platform/emf/emf_reader.h"
#include "platform/gdi/gdi_dc.h"

namespace emf_playback {

// Target logical units to a target device pixel.
constexpr double kTargetUnits = 64;
// Coordinates beyond this, in target logical units, are clamped.
constexpr double kTargetLimit = 1 << 30;

// An affine transform: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
struct affine {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    gdi_pointf apply(double x, double y) const { return {m11 * x + m21 * y + dx, m12 * x + m22 * y + dy}; }
    gdi_pointf vector(double x, double y) const { return {m11 * x + m21 * y, m12 * x + m22 * y}; }
    double det() const { return m11 * m22 - m12 * m21; }
    // Whether the axes stay axes (scaling, mirroring, moving only).
    bool axis_aligned() const;
};
// `first` applied, then `then`.
affine compose(const affine& first, const affine& then);

// The pen of a record as the player keeps it: width in logical units.
struct pen_object {
    uint32_t style = GDI_PS_SOLID;  // with the cap, join and geometric bits
    double width = 0;
    gdi_color color = 0;
    bool cosmetic = true;   // one device pixel whatever the mapping
    bool geometric = false; // an extended geometric pen: dashes scale with its width
    // A user's dash style: its lengths, in logical units for a geometric
    // pen and in device pixels for a cosmetic one.
    std::vector<uint32_t> dashes = {};
};

// A brush; a hatch of 6 to 11 is one of [MS-WMF]'s solid colour hatches.
struct brush_object {
    gdi_brush brush;
};

struct font_object {
    gdi_font font;
    bool stock = false;  // a stock font: the reference device's default size
};

// A palette or colour space: it holds its slot of the object table.
struct other_object {};

using object = std::variant<std::monostate, pen_object, brush_object, font_object, other_object>;

// The parts of the playback state that a saved state keeps.
struct state {
    affine world;
    gdi_mapping page;
    pen_object pen;
    brush_object brush;
    font_object font;
    gdi_color text_color = 0;
    gdi_color bk_color = 0xFFFFFF;
    int bk_mode = GDI_OPAQUE;
    uint32_t text_align = GDI_TA_LEFT | GDI_TA_TOP;
    int rop2 = GDI_R2_COPYPEN;
    int fill_mode = GDI_ALTERNATE;
    double miter_limit = 10;
    bool clockwise = false;
    gdi_point position;
    // The picture's own clip and its meta region, in target device pixels;
    // none: not limited.
    std::optional<gdi_region> clip, meta;
};

class player {
  public:
    player(const emf_file& file, gdi_dc& dc, const gdi_rect& dest);
    bool frame_ok() const { return frame_w_ > 0 && frame_h_ > 0; }
    void run();

  private:
    // ---- emf_player.cpp: the driver and the state records ----
    void play(emf_bytes rec);
    bool play_state_record(emf_bytes rec, uint32_t type);
    bool play_object_record(emf_bytes rec, uint32_t type);
    void select(uint32_t index);
    void select_stock(uint32_t index);
    void restore(int32_t which);

    // The transform from logical units to target logical units, and to
    // target device pixels (recomputed after a change of the mapping or
    // the world transform).
    const affine& to_target();
    const affine& to_device();
    void transform_changed() { transform_valid_ = false; }
    gdi_point target_point(double x, double y);
    gdi_point target_point(gdi_point p) { return target_point(p.x, p.y); }
    std::vector<gdi_point> target_points(std::span<const gdi_point> points);
    // A reference device pixel in target device pixels.
    gdi_pointf reference_to_device(double x, double y) const;
    // Sets the target's pen, brush, colours and modes from the state.
    void realize();
    gdi_pen target_pen();
    gdi_brush target_brush(const brush_object& b);
    double logical_length(double width);

    // ---- emf_play_figures.cpp: lines, figures, paths, regions, gradients ----
    bool play_figure_record(emf_bytes rec, uint32_t type);
    void points_record(emf_bytes rec, uint32_t type);
    void poly_poly(emf_bytes rec, uint32_t type);
    void poly_draw(emf_bytes rec);
    void box_figure(uint32_t type, const gdi_rect& box, gdi_size corner);
    void arc_figure(uint32_t type, const gdi_rect& box, gdi_point start, gdi_point end);
    void angle_arc(emf_bytes rec);
    // A closed outline given in logical units, filled and stroked (or added
    // to the path under construction).
    void outline(const std::vector<gdi_pointf>& logical, bool closed, bool fill);
    void path_record(uint32_t type);
    void region_record(emf_bytes rec, uint32_t type);
    void gradient(emf_bytes rec);
    void fill_logical_rects(const std::vector<gdi_rect>& rects, const gdi_brush& brush, int rop2);
    void move_to_position();
    void position_from_target();

    // ---- emf_play_text.cpp ----
    void text_record(emf_bytes rec);
    gdi_font target_font(int graphics_mode, double& angle);

    // ---- emf_play_bitmaps.cpp ----
    void transfer(emf_bytes rec, uint32_t type);
    void pattern_transfer(const emr_transfer& t);
    void create_dib_brush(emf_bytes rec);
    // The destination rectangle of a transfer in target logical units: the
    // corners mapped (mirrored as they map), or the bounding box of a turned
    // one.
    gdi_rect target_box(double x, double y, double cx, double cy);

    // ---- emf_play_clip.cpp ----
    bool play_clip_record(emf_bytes rec, uint32_t type);
    void clip_rect(const gdi_rect& logical, int mode);
    void clip_region(const emr_region& r);
    void clip_path(uint32_t mode);
    void combine_clip(const gdi_region& region, int mode);
    void apply_clip();
    gdi_region logical_rect_region(const gdi_rect& r);

    const emf_file& file_;
    gdi_dc& dc_;
    gdi_rect dest_;                 // target device pixels
    gdi_rectf dest_device_;         // the same in doubles
    double frame_w_ = 0, frame_h_ = 0;
    double ref_x_ = 1, ref_y_ = 1;  // frame units (0.01 mm) a reference pixel
    state s_;
    std::vector<state> saved_;
    std::vector<object> objects_;
    gdi_region start_clip_;         // the destination within the target's clip
    bool clip_dirty_ = false;
    bool in_path_ = false;
    affine to_target_, to_device_;
    bool transform_valid_ = false;
    int base_level_ = 0;
};

}  // namespace emf_playback
