#include "editors/figure/figure_services.h"

#include <cmath>

#include "platform/gdi/gdi_trace_dc.h"

namespace {

zm_view_services* g_view = nullptr;
zm_tool_services* g_tools = nullptr;

}  // namespace

zm_headless_view::zm_headless_view() : device_(std::make_unique<gdi_trace_dc>()) {}

zm_headless_view::~zm_headless_view() = default;

void zm_headless_view::prepare_dc(gdi_dc& dc) {
    zm_set_model_mapping(dc, 1.0);
}

zm_view_services& zm_view() {
    static zm_headless_view headless;
    return g_view ? *g_view : headless;
}

zm_tool_services& zm_tools() {
    static zm_tool_services none;
    return g_tools ? *g_tools : none;
}

void zm_set_view(zm_view_services* view) {
    g_view = view;
}

void zm_set_tools(zm_tool_services* tools) {
    g_tools = tools;
}

void zm_set_model_mapping(gdi_dc& dc, double zoom, gdi_point origin) {
    // The metric mode, then the anisotropic one with the y axis turned down;
    // the extents come from a million units, so that a small device (a
    // one-pixel measuring device) keeps the exact scale.
    dc.set_map_mode(GDI_MM_HIMETRIC);
    dc.set_map_mode(GDI_MM_ANISOTROPIC);
    constexpr int32_t kUnits = 1000000;
    const gdi_device_caps& caps = dc.caps();
    if (!(zoom > 0)) zoom = 1;
    dc.set_window_ext(kUnits, kUnits);
    dc.set_viewport_ext(int32_t(std::lround(kUnits * zoom / (caps.mm_per_pixel_x * 100))),
                        int32_t(std::lround(kUnits * zoom / (caps.mm_per_pixel_y * 100))));
    dc.set_window_org(origin.x, origin.y);
}
