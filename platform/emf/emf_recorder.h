// Recording drawing into an enhanced metafile: the pictures of formulas and
// figures that the worksheet places on its pages.
//
// The recorder is a 96-pixel-per-inch device for its callers, as the screen
// is, and writes every coordinate in metafile units of 1/47.037 pt, 35.278 to
// its pixel (see emf_records.h): the mapping modes of the callers are applied
// while recording, so the records never carry a mapping of their own and the
// PDF conversion reads them at 47.037 units per point. Its metric mapping
// modes count 0.01 mm of the reference device as one unit, so a caller that
// draws in 0.01 mm (the formula and figure models) is recorded unchanged.
//
// Only the records of the shared set are written (emf_records.h): ellipses,
// rectangles and arcs as themselves, chords, pies, rounded rectangles and
// Bezier curves as polygons and polylines, fills of rectangles and regions as
// painted regions, text as wide text at its top-left corner. Mix modes,
// polygon fill modes and the background colour have no record in the set
// and are not recorded (figures and formulas draw with the defaults).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/emf/emf_records.h"
#include "platform/gdi/gdi_dc.h"

class emf_recorder : public gdi_dc {
  public:
    // frame: the picture's frame in metafile units, or none for the bounds of
    // what is drawn. attribute: the device whose fonts measure the text (the
    // screen the picture is made from), or none for the simple engine.
    explicit emf_recorder(const gdi_rect* frame = nullptr, gdi_dc* attribute = nullptr);
    ~emf_recorder() override;

    // Ends the recording and returns the metafile; later drawing is ignored.
    std::vector<uint8_t> finish();
    // Ends the recording and writes the metafile to a temporary name beside
    // the path, then renames it. Returns 0, or -1 with the message
    // "Cannot write metafile(emf_recorder_save)".
    int save(const std::filesystem::path& path, std::string& msg);

    std::unique_ptr<gdi_dc> create_compatible_dc(gdi_bitmap& bitmap) override;

  protected:
    void device_polyline(std::span<const gdi_pointf> points, bool closed) override;
    void device_polygons(std::span<const std::vector<gdi_pointf>> polygons, int fill_mode, bool fill,
                         bool stroke) override;
    void device_rectangle(const gdi_rectf& box) override;
    void device_ellipse(const gdi_rectf& box) override;
    void device_arc(int kind, const gdi_rectf& box, gdi_pointf start, gdi_pointf end) override;
    void device_line(gdi_pointf from, gdi_pointf to) override;
    void device_move(gdi_pointf to) override;
    void device_text(const gdi_device_text& text) override;
    void device_fill_rects(std::span<const gdi_rectf> rects, const gdi_brush& brush, int rop2) override;
    gdi_color device_set_pixel(gdi_pointf p, gdi_color c) override;
    void device_blt(const gdi_rectf& dest, const gdi_bitmap& src, const gdi_rect& src_rect,
                    uint32_t rop) override;
    void device_saved() override;
    void device_restored(int count) override;
    void device_intersect_clip(const gdi_rect& logical) override;
    void device_select_clip(const gdi_region* device_region, int mode) override;
    gdi_font_engine& font_engine() override;
    double flatness() const override { return 0.02; }

  private:
    // What the records have selected so far (stock indexes included).
    struct recorded {
        uint32_t pen = EMF_STOCK_BLACK_PEN;
        uint32_t brush = EMF_STOCK_WHITE_BRUSH;
        uint32_t font = EMF_STOCK_SYSTEM_FONT;
        gdi_color text_color = 0;
        int bk_mode = GDI_OPAQUE;
    };
    struct object {
        int kind = 0;  // 0 free, 1 pen, 2 brush, 3 font
        gdi_pen pen;
        gdi_brush brush;
        gdi_font font;
        int refs = 0;
    };
    gdi_point mu(gdi_pointf p) const;
    gdi_rect mu_box(const gdi_rectf& box) const;
    void use_pen(const gdi_pen& device_pen);
    void use_brush(const gdi_brush& brush);
    void use_font();
    void use_colors();
    gdi_pen recorded_pen() const;
    uint32_t object_index(const object& o);
    void select(uint32_t& slot, uint32_t index);
    void ref(uint32_t index);
    void unref(uint32_t index);
    // A rectangle or an ellipse with the selected pen and brush.
    void box_figure(uint32_t type, const gdi_rectf& box);
    void add_bounds(const gdi_rect& r, int32_t margin);
    void add_points(std::span<const gdi_point> pts, int32_t margin);
    int32_t pen_margin() const;
    bool active() const { return !finished_; }

    gdi_dc* attribute_;
    std::vector<uint8_t> out_;
    recorded rec_;
    std::vector<recorded> rec_saved_;
    std::vector<object> objects_{1};  // index 0 is the metafile itself
    gdi_rect bounds_{};
    bool has_bounds_ = false;
    bool has_frame_ = false;
    gdi_rect frame_{};
    bool finished_ = false;
    gdi_point position_{};  // the current position the records have set
    bool position_known_ = false;
};
