/*
 * Runs a spray stroke across two threads. The press starts a worker and a repeating window timer;
 * the worker scatters dots about the latest mouse position and puts each in the stroke's list and
 * in a queue, which the timer empties onto the view. The release joins the worker, draws what is
 * left and commits the stroke. The lock guards the position and the queue; the stroke's list has
 * none and relies on order, being touched by the tool only before the worker starts or after it is
 * joined.
 */
#include "editors/tools/spray_tool.h"

#include <chrono>
#include <cmath>

#include "editors/figure/figure_database.h"
#include "editors/figure/shapes/shapes_spray.h"
#include "editors/figureui/view_manager.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/controller_table.h"
#include "editors/tools/core/window_port.h"

gdi_point zc_spray_offset(uint32_t radius, std::mt19937& random) {
    // A radius of 0 would give the distribution below an upper bound under its lower one, which it
    // does not allow.
    if (radius == 0) return {};
    const int32_t r = int32_t(radius);
    std::uniform_int_distribution<int32_t> side(-r, r - 1);
    for (;;) {
        const int32_t dx = side(random), dy = side(random);
        // Rejecting the square's corners keeps the dots even over the disc. For r = 300, (-300,
        // -300) is 424 away and is drawn again.
        if (std::sqrt(double(dx) * dx + double(dy) * dy) <= r) return {dx, dy};
    }
}

void zc_spray_dot(gdi_dc* dc, gdi_point p, gdi_color c) {
    if (!dc) return;
    if (c == kZmNoColour) c = 0;
    gdi_brush brush;
    brush.style = GDI_BS_SOLID;
    brush.color = c;
    gdi_pen pen;
    pen.style = GDI_PS_SOLID;
    pen.width = 0;
    pen.color = c;
    const gdi_brush old_brush = dc->select_brush(brush);
    const gdi_pen old_pen = dc->select_pen(pen);
    dc->rectangle(p.x - 20, p.y - 20, p.x + 20, p.y + 20);
    dc->set_pixel(p.x - 20, p.y - 20, c);
    dc->select_pen(old_pen);
    dc->select_brush(old_brush);
}

ZcDrawSprayController::ZcDrawSprayController() : zc_figure_tool(32860, 32948, 2, ZmSpray::kTypeId) {}

ZcDrawSprayController::~ZcDrawSprayController() {
    // Destroying a std::thread that is still joinable ends the program, so the worker is joined
    // here.
    Stop();
}

void ZcDrawSprayController::Activate() {
    zc_figure_tool::Activate();
    dots_.clear();
    position_ = {};
}

void ZcDrawSprayController::Deactivate() {
    Stop();
    dots_.clear();
    {
        std::lock_guard<std::mutex> hold(lock_);
        queued_.clear();
    }
    zc_figure_tool::Deactivate();
}

gdi_color ZcDrawSprayController::DotColour() const {
    auto* spray = static_cast<ZmFigure*>(pending_);
    const gdi_color c = spray ? spray->FillColour() : 0;
    return c == kZmNoColour ? 0 : c;
}

void ZcDrawSprayController::Work(uint32_t radius, int period_ms) {
    std::mt19937 random(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    while (running_.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(period_ms));
        // Checked again after the sleep, so that a stroke stopped meanwhile gains no late dot.
        if (!running_.load()) break;
        gdi_point at;
        {
            std::lock_guard<std::mutex> hold(lock_);
            at = position_;
        }
        const gdi_point d = zc_spray_offset(radius, random);
        const gdi_point dot{at.x + d.x, at.y + d.y};
        // Only the worker touches the stroke's list while it runs.
        dots_.push_back(dot);
        std::lock_guard<std::mutex> hold(lock_);
        queued_.push_back(dot);
    }
}

void ZcDrawSprayController::OnLButtonDown(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    if (running_.load()) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        position_ = {x, y};
        queued_.clear();
    }
    dots_.clear();
    SetStep(2);
    // Set before the thread starts; otherwise Work could find it false and return at once.
    running_.store(true);
    worker_ = std::thread(&ZcDrawSprayController::Work, this, radius_, period_ms_);
    zc_window().start_repeating(kPeriodMs, [this] { DrawQueuedDots(); });
}

void ZcDrawSprayController::OnDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        position_ = {x, y};
    }
    AutoScroll({x, y}, dc);
}

void ZcDrawSprayController::Stop() {
    if (running_.load()) running_.store(false);
    if (worker_.joinable()) worker_.join();
    zc_window().stop_repeating();
}

size_t ZcDrawSprayController::DrawQueuedDots(gdi_dc* dc) {
    std::vector<gdi_point> dots;
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Swapping keeps the lock short, so the worker is not held up while the dots are drawn.
        dots.swap(queued_);
    }
    if (dots.empty()) return 0;
    std::unique_ptr<gdi_dc> client;
    if (!dc) {
        ZvViewWindow* view = ZvViewManager::GetInstance()->GetActiveView();
        if (view) client = view->ClientDC();
        dc = client.get();
    }
    const gdi_color c = DotColour();
    for (gdi_point p : dots)
        zc_spray_dot(dc, p, c);
    return dots.size();
}

void ZcDrawSprayController::OnLButtonUp(int32_t, int32_t, uint32_t, gdi_dc* dc) {
    if (!worker_.joinable()) return;
    Stop();
    // The last dots the worker made before it stopped.
    DrawQueuedDots(dc);
    // The worker sleeps before its first dot, so a very short press may leave none, and then no
    // figure is added.
    if (!dots_.empty()) {
        Pending<ZmSpray>()->SetSprayPoints(dots_);
        CommitPending();
    }
    dots_.clear();
    {
        std::lock_guard<std::mutex> hold(lock_);
        position_ = {};
    }
    SetStep(1);
}

void zc_register_spray_tool(ZcControllerTable& table) {
    table.RegisterTool(ZcDrawSprayController::kCode, [](int) -> ZcController* { return new ZcDrawSprayController; });
}
