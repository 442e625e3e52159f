// The lines built by clicks rather than one drag: the broken line through
// clicked points (a double click ends it), the diagonal joining two corners
// of drawn figures (each corner given by its two sides), and the diameter
// or radius of a drawn circle in the direction the pointer shows.
#pragma once

#include <vector>

#include "editors/tools/draw_controller.h"
#include "editors/tools/draw_tool_support.h"

class ZmFigure;

inline constexpr const char* kZcMsgDeformedCircle = "変形した円には直径線･半径線を引くことができません";

class ZcDrawChartLineController : public ZcDrawController {
  public:
    static constexpr int kCode = 28;
    static constexpr uint32_t kCommand = 32828;
    ZcDrawChartLineController();
    int CanFixStart() override { return 0; }
    int CanFixLength() override { return 0; }
    void Activate() override;
    void Deactivate() override;
    void Reset() override;
    int OnCommand(uint32_t id) override { return zc_own_command(this, kCommand, id); }
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override { return zc_own_update(this, kCommand, id, ui); }
    void DrawFeedback(gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnLButtonDblClk(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnStepBack() override;
    void OnDeactivateView(gdi_dc*) override { OnStepBack(); }
    const std::vector<gdi_point>& Points() const { return points_; }
    ZmFigure* Pending() const { return pending_.get(); }

  private:
    void Show(gdi_dc* dc);
    zc_pending_figure pending_;
    std::vector<gdi_point> points_;
    std::vector<gdi_point> band_;
};

class ZcDrawDiagonalLineController : public ZcDrawController {
  public:
    static constexpr int kCode = 33;
    static constexpr uint32_t kCommand = 32996;
    ZcDrawDiagonalLineController();
    int CanFixStart() override { return 0; }
    int CanFixLength() override { return 0; }
    void Activate() override;
    void Deactivate() override;
    void Reset() override;
    int OnCommand(uint32_t id) override { return zc_own_command(this, kCommand, id); }
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override { return zc_own_update(this, kCommand, id, ui); }
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnStepBack() override;
    gdi_point FirstCorner() const { return corner1_; }
    ZmFigure* Pending() const { return pending_.get(); }

  private:
    void Light(ZmFigure* figure);
    zc_pending_figure pending_;
    gdi_point sides_[4][2]{};
    ZmFigure* lit_ = nullptr;
    gdi_point corner1_{}, corner2_{};
};

// The diameter (mode 0, tool 56) and the radius (mode 1, tool 57).
class ZcDrawDiameterLineController : public ZcDrawController {
  public:
    static constexpr int kCodes[2] = {56, 57};
    static constexpr uint32_t kCommands[2] = {32985, 32986};
    explicit ZcDrawDiameterLineController(int mode);
    int CanFixStart() override { return 0; }
    int CanFixLength() override { return 0; }
    void Activate() override;
    void Deactivate() override;
    void Reset() override;
    int OnCommand(uint32_t id) override { return zc_own_command(this, kCommands[mode_], id); }
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override {
        return zc_own_update(this, kCommands[mode_], id, ui);
    }
    void DrawFeedback(gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnStepBack() override;
    // The line's start for the end point: the centre, or its mirror image.
    gdi_point StartOf(gdi_point end) const;
    gdi_point EndPoint() const { return end_; }
    bool HasEndPoint() const { return has_end_; }
    ZmFigure* Pending() const { return pending_.get(); }

  private:
    void Show(gdi_dc* dc);
    int mode_;
    zc_pending_figure pending_;
    gdi_rect box_{};
    gdi_point centre_{};
    gdi_point end_{};
    bool has_end_ = false;
};
