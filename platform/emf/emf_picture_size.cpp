/*
 * Turns an EMF header's frame, held in hundredths of a millimetre, into a size in pixels, and
 * tells headers whose device size is an exact multiple of their millimetres from others. That
 * header test picks the pixel formula; the picture test adds a check of the record types.
 */
#include "platform/emf/emf_picture_size.h"

#include <cmath>

namespace {

// The reference device's millimetres along one axis, from the micrometres
// when the header has them (they are the finer figure).
double reference_mm(int32_t millimeters, int32_t micrometers) {
    return micrometers > 0 ? micrometers / 1000.0 : double(millimeters);
}

}  // namespace

bool emf_is_recorder_header(const emf_header& header) {
    return header.millimeters.cx > 0 && header.millimeters.cy > 0 &&
           int64_t(header.device.cx) == int64_t(header.millimeters.cx) * EMF_UNITS_PER_MM &&
           int64_t(header.device.cy) == int64_t(header.millimeters.cy) * EMF_UNITS_PER_MM;
}

bool emf_is_recorder_picture(const emf_file& file) {
    if (!emf_is_recorder_header(file.header)) return false;
    for (const emf_record_ref& r : file.records)
        if (!emf_in_record_set(r.type)) return false;
    return true;
}

bool emf_frame_size(const emf_header& header, int32_t& width, int32_t& height) {
    // Widened before subtracting, as the edges may lie further apart than 32 bits hold. An empty
    // or reversed frame fails and leaves width and height untouched.
    const int64_t w = int64_t(header.frame.right) - header.frame.left;
    const int64_t h = int64_t(header.frame.bottom) - header.frame.top;
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return false;
    width = int32_t(w);
    height = int32_t(h);
    return true;
}

bool emf_picture_pixels(const emf_header& header, int32_t& width, int32_t& height) {
    int32_t w = 0, h = 0;
    if (!emf_frame_size(header, w, h) || header.device.cx <= 0 || header.device.cy <= 0 ||
        header.millimeters.cx <= 0 || header.millimeters.cy <= 0)
        return false;
    double pw = 0, ph = 0;
    if (emf_is_recorder_header(header)) {
        pw = w / EMF_UNITS_PER_PIXEL;
        ph = h / EMF_UNITS_PER_PIXEL;
    } else {
        // Frame millimetres times the reference device's pixels a millimetre.
        pw = w / 100.0 * header.device.cx / reference_mm(header.millimeters.cx, header.micrometers.cx);
        // A frame 2540 high on a device of 1200 pixels and 317500 micrometres gives 25.4 * 1200 /
        // 317.5 = 96.
        ph = h / 100.0 * header.device.cy / reference_mm(header.millimeters.cy, header.micrometers.cy);
    }
    // From 0.5 up llround gives at least 1; the negated test also turns away a NaN.
    if (!(pw >= 0.5 && ph >= 0.5) || pw > INT32_MAX || ph > INT32_MAX) return false;
    width = int32_t(std::llround(pw));
    height = int32_t(std::llround(ph));
    return true;
}
