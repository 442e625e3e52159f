// The spray tool: while the left button is held a worker thread adds one
// random dot every 10 ms inside a disc about the mouse; releasing the
// button turns the stroke's dots into one spray figure. The worker only
// makes dots: it queues them, and the user-interface thread draws them
// onto the view as they come. The worker is joined (without a time limit)
// before the stroke's dots are read; a tool switch in the middle of a
// stroke discards it.
#pragma once

#include <atomic>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "editors/tools/figure_tool_base.h"

// An offset of the disc of radius r: a whole point of the square from -r
// to r - 1 drawn again until it lies within r of the centre.
gdi_point zc_spray_offset(uint32_t radius, std::mt19937& random);
// The mark of one dot in colour c (none counts as black): the 0.4 mm
// square and its corner pixel.
void zc_spray_dot(gdi_dc* dc, gdi_point p, gdi_color c);

class ZcDrawSprayController : public zc_figure_tool {
  public:
    static constexpr int kCode = 59;
    static constexpr int kPeriodMs = 10;
    ZcDrawSprayController();
    ~ZcDrawSprayController() override;

    void Activate() override;
    // A running stroke is stopped and its dots are not added.
    void Deactivate() override;
    void OnStepBack() override {}
    void OnLButtonDown(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnLButtonUp(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;

    // The spray size page writes it; a stroke keeps the radius it began with.
    void SetSprayRadius(uint32_t r) { radius_ = r; }
    uint32_t SprayRadius() const { return radius_; }
    // The time between two dots (10 ms); a stroke keeps the one it began with.
    void SetPeriod(int ms) { period_ms_ = ms > 0 ? ms : kPeriodMs; }
    bool Running() const { return running_.load(); }
    using running_flag = std::atomic<bool>;
    // The dots the worker made since the last call drawn on the device
    // (the view's client device when none is given); the number drawn.
    size_t DrawQueuedDots(gdi_dc* dc = nullptr);

  private:
    void Work(uint32_t radius, int period_ms);
    // Stops and joins the worker, if one runs.
    void Stop();
    gdi_color DotColour() const;

    std::vector<gdi_point> dots_;
    std::mutex lock_;
    gdi_point position_{};
    std::vector<gdi_point> queued_;
    // Written by the user-interface thread, polled by the worker: atomic,
    // so that the stop is always seen and the join always returns.
    running_flag running_{false};
    std::thread worker_;
    uint32_t radius_ = 300;
    int period_ms_ = kPeriodMs;
};

class ZcControllerTable;
void zc_register_spray_tool(ZcControllerTable& table);
