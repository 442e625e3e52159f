// What the tools that build one kind of figure from the mouse share: the
// pending figure (made by the factory and selected alone, so the property
// pages edit what the next figure gets; added with an undo step by the
// commit, which makes the next one), the tool's own command (back to the
// selection tool; enabled and checked), the cross cursor, the guidance
// values set on activation and reset, and drawing the feedback once in the
// XOR convention (again to erase it).
#pragma once

#include "editors/tools/draw_controller.h"

class ZmObject;

class zc_figure_tool : public ZcDrawController {
  public:
    zc_figure_tool(uint32_t command, int guidance, int steps, int figure_type);
    ~zc_figure_tool() override;

    void Activate() override;
    // The tool's reset, an empty selection, the pending figure released,
    // the drawing-tool base's leave.
    void Deactivate() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;

    ZmObject* PendingFigure() const { return pending_; }
    uint32_t Command() const { return command_; }

  protected:
    template <class Figure>
    Figure* Pending() const {
        return static_cast<Figure*>(pending_);
    }
    // Guidance id, tool name, step 1 and the declared step count.
    void Guidance();
    // The pending figure into the drawing with an undo step; the next one
    // made and selected alone, the view repainted.
    void CommitPending();
    // A new pending figure was made (the tool sets what its kind needs).
    virtual void OnNewPending() {}
    // The feedback once on the device (the view's client device when none
    // is given), XOR.
    void Xor(gdi_dc* dc) { DrawFeedbackXor(dc); }
    void BeginProgress() { SetInProgress(1); }
    void EndProgress() { SetInProgress(0); }

    uint32_t command_;
    int guidance_;
    int steps_;
    int figure_type_;
    ZmObject* pending_ = nullptr;
};

// Shift held: the point turned to the nearest of eight directions about
// the reference.
gdi_point zc_snap8(gdi_point reference, gdi_point p, uint32_t flags);
inline bool zc_is_zero(gdi_point p) {
    return p.x == 0 && p.y == 0;
}
