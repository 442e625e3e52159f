// What the engines ask of the drawing view, answered by one view: the
// figure model's view services (the device the figures measure their text
// on, the view's mapping, repainting) and the tools' window port (focus,
// zoom, page width, the frame's bars, the wait cursor). The editor's frame
// installs both for its active view.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>

#include "editors/figure/figure_services.h"
#include "editors/figureui/ui/view.h"
#include "editors/tools/core/window_port.h"

class zv_view_services : public zm_view_services, public zc_window_port {
  public:
    explicit zv_view_services(ZvView& view);
    ~zv_view_services() override;
    zv_view_services(const zv_view_services&) = delete;
    zv_view_services& operator=(const zv_view_services&) = delete;

    // Makes these the figure model's and the tools' services; Uninstall
    // (and the destructor) puts the defaults back when they still are.
    void Install();
    void Uninstall();
    // The frame's bars by id, shown and hidden by the bar commands.
    void SetBar(int id, QWidget* bar) { bars_[id] = bar; }

    // ---- zm_view_services ----
    gdi_dc& device() override;
    gdi_size client_size() override;
    void prepare_dc(gdi_dc& dc) override { view_.prepare_dc(dc); }
    int32_t page_width() override { return view_.PageWidth(); }
    void invalidate(const gdi_rect* device_rect, bool erase) override;
    bool alt_down() override;

    // ---- zc_window_port ----
    void focus_view() override { view_.SetFocus(); }
    bool has_view() override { return true; }
    bool pointer_in_view() override;
    float view_zoom() override { return view_.GetViewScale(); }
    void set_view_zoom(float factor) override { view_.SetViewScale(factor); }
    bool set_page_width(int32_t width) override;
    void invalidate_view() override { view_.InvalidateAll(); }
    bool scroll_geometry(gdi_dc& dc, gdi_rect& client, gdi_size& line, gdi_size& line_device) override;
    void scroll_view(bool horizontal, int32_t device_position) override { view_.scroll(horizontal, device_position); }
    void prepare_view_dc(gdi_dc& dc) override { view_.prepare_dc(dc); }
    bool bar_visible(int bar) override;
    void toggle_bar(int bar) override;
    void wait_cursor(bool on) override;
    bool start_repeating(int period_ms, std::function<void()> tick) override;
    void stop_repeating() override;

  private:
    ZvView& view_;
    gdi_bitmap device_bitmap_{1, 1};
    std::unique_ptr<gdi_dc> device_;
    std::map<int, QPointer<QWidget>> bars_;
    int waits_ = 0;
    std::unique_ptr<QTimer> repeat_;
};
