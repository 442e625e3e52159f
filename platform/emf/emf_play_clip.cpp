// The clipping of a picture: clip rectangles in logical units, clip
// regions in the reference device's pixels, clip paths, the offset of the
// clip and the meta region; all of it within the picture's rectangle.
#include <algorithm>
#include <cmath>

#include "platform/emf/emf_playback.h"
#include "platform/gdi/gdi_mapping.h"

namespace emf_playback {

namespace {

// Target device pixels beyond this are not in any clip.
constexpr double kClipLimit = 1 << 28;

// Stands in for a missing clip where a region is needed to combine with, as when a rectangle is
// excluded before any clip was set.
gdi_region everything() {
    const int32_t limit = int32_t(kClipLimit);
    return gdi_region({-limit, -limit, limit, limit});
}

// Sorts the corners, since a mirroring mapping can swap left with right or top with bottom.
gdi_rect rounded_box(gdi_pointf a, gdi_pointf b) {
    auto r = [](double v) { return gdi_round_clamped(v, kClipLimit); };
    return {r(std::min(a.x, b.x)), r(std::min(a.y, b.y)), r(std::max(a.x, b.x)), r(std::max(a.y, b.y))};
}

}  // namespace

// The result is in device pixels. An axis-aligned mapping keeps a rectangle a rectangle; any other
// turns it into a four-cornered polygon.
gdi_region player::logical_rect_region(const gdi_rect& r) {
    const affine& d = to_device();
    if (d.axis_aligned()) return gdi_region(rounded_box(d.apply(r.left, r.top), d.apply(r.right, r.bottom)));
    std::vector<std::vector<gdi_pointf>> polygon{
        {d.apply(r.left, r.top), d.apply(r.right, r.top), d.apply(r.right, r.bottom), d.apply(r.left, r.bottom)}};
    for (gdi_pointf& p : polygon[0])
        p = {std::clamp(p.x, -kClipLimit, kClipLimit), std::clamp(p.y, -kClipLimit, kClipLimit)};
    return gdi_region_from_polygons(polygon, GDI_ALTERNATE);
}

// An empty s_.clip means no clip at all, not a clip that hides everything. A mode outside the
// range leaves the clip as it was. Changes only mark the clip dirty; apply_clip hands them to dc_.
void player::combine_clip(const gdi_region& region, int mode) {
    if (mode < GDI_RGN_AND || mode > GDI_RGN_COPY) return;
    if (mode == GDI_RGN_COPY)
        s_.clip = region;
    else
        s_.clip = gdi_region_combine(s_.clip ? *s_.clip : everything(), region, mode);
    clip_dirty_ = true;
}

void player::clip_rect(const gdi_rect& logical, int mode) {
    combine_clip(logical_rect_region(logical), mode);
}

// A record without a region removes the clip, whatever its mode says, but leaves the meta region
// in force.
void player::clip_region(const emr_region& r) {
    if (!r.has_region) {
        s_.clip.reset();
        clip_dirty_ = true;
        return;
    }
    std::vector<gdi_rect> rects;
    rects.reserve(r.rects.size());
    for (const gdi_rect& q : r.rects)
        rects.push_back(rounded_box(reference_to_device(q.left, q.top), reference_to_device(q.right, q.bottom)));
    combine_clip(gdi_region::from_rects(rects), int(r.mode));
}

// The fill mode must be set before the path becomes a region, because it decides which enclosed
// parts count as inside. The path counts as finished even when it yields no region.
void player::clip_path(uint32_t mode) {
    if (mode < GDI_RGN_AND || mode > GDI_RGN_COPY) return;
    dc_.set_poly_fill_mode(s_.fill_mode);
    if (std::optional<gdi_region> region = dc_.path_to_region()) combine_clip(*region, int(mode));
    in_path_ = false;
}

// Builds the clip afresh from start_clip_, so neither the meta region nor the clip can reach
// outside it.
void player::apply_clip() {
    gdi_region clip = start_clip_;
    if (s_.meta) clip = gdi_region_combine(clip, *s_.meta, GDI_RGN_AND);
    if (s_.clip) clip = gdi_region_combine(clip, *s_.clip, GDI_RGN_AND);
    dc_.select_clip_region(&clip, GDI_RGN_COPY);
    clip_dirty_ = false;
}

bool player::play_clip_record(emf_bytes rec, uint32_t type) {
    gdi_rect r;
    gdi_point p;
    uint32_t v = 0;
    switch (type) {
        case EMR_INTERSECTCLIPRECT:
        case EMR_EXCLUDECLIPRECT:
            if (emf_decode_rect(rec, r)) clip_rect(r, type == EMR_INTERSECTCLIPRECT ? GDI_RGN_AND : GDI_RGN_DIFF);
            return true;
        case EMR_EXTSELECTCLIPRGN: {
            emr_region rg;
            if (emf_decode_region(rec, rg)) clip_region(rg);
            return true;
        }
        case EMR_SELECTCLIPPATH:
            if (emf_decode_value(rec, v)) clip_path(v);
            return true;
        case EMR_OFFSETCLIPRGN:
            if (emf_decode_point(rec, p) && s_.clip) {
                // The offset goes through the mapping as a vector, because a translation must not
                // move the clip.
                const gdi_pointf d = to_device().vector(p.x, p.y);
                s_.clip->offset(gdi_round_clamped(d.x, kClipLimit), gdi_round_clamped(d.y, kClipLimit));
                clip_dirty_ = true;
            }
            return true;
        case EMR_SETMETARGN:
            // The clip moves into the meta region, which only shrinks here, and is then emptied.
            // Later clips start from nothing but still intersect with the meta region in
            // apply_clip.
            if (s_.clip) s_.meta = s_.meta ? gdi_region_combine(*s_.meta, *s_.clip, GDI_RGN_AND) : *s_.clip;
            s_.clip.reset();
            clip_dirty_ = true;
            return true;
    }
    return false;
}

}  // namespace emf_playback
