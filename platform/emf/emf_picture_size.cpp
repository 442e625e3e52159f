#include "platform/emf/emf_picture_size.h"

#include <cmath>

namespace {

// Frame units (0.01 mm) to screen pixels along one axis, from the reference
// device's pixels over its millimetres.
int64_t to_pixels(int64_t frame, int64_t device_pixels, int64_t device_mm) {
    const double reference = double(frame) * double(device_pixels) / (double(device_mm) * 100.0);
    return std::llround(reference / EMF_UNITS_PER_PIXEL);
}

}  // namespace

bool emf_frame_size(const emf_header& header, int32_t& width, int32_t& height) {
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
    const int64_t pw = to_pixels(w, header.device.cx, header.millimeters.cx);
    const int64_t ph = to_pixels(h, header.device.cy, header.millimeters.cy);
    if (pw <= 0 || ph <= 0 || pw > INT32_MAX || ph > INT32_MAX) return false;
    width = int32_t(pw);
    height = int32_t(ph);
    return true;
}
