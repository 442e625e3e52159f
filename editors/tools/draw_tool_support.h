// What the drawing tools share beyond their base: the pending figure that
// the next commit fills (created through the factory, selected alone so
// that the property bar edits the attributes it will get, added with one
// undo step, released when the tool is left), the tool's own command that
// leads back to the selection tool, a client device of the active view for
// the steps that come without one (the step bar's buttons), and the XOR
// figures of the feedback.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "editors/figure/figure_math.h"
#include "platform/gdi/gdi_types.h"

class ZmFigure;
class ZmObject;
class ZmObjectDatabase;
class ZcSelection;
struct ZcCmdUI;
class ZcGeneralController;
class gdi_dc;
class ZvViewEventReceiver;
class ZvMouseEventReceiver;
class ZvGuidanceStepDlgEventReceiver;

class zc_pending_figure {
  public:
    explicit zc_pending_figure(int type) : type_(type) {}
    ~zc_pending_figure();
    zc_pending_figure(const zc_pending_figure&) = delete;
    zc_pending_figure& operator=(const zc_pending_figure&) = delete;

    // A figure made when there is none; selected alone.
    ZmFigure* Prepare();
    // The selection emptied and the figure given back to the factory.
    void Release();
    // The figure added with an undo step; the next one prepared and
    // selected alone. The added figure comes back.
    ZmFigure* Commit();
    ZmFigure* get() const { return figure_; }
    template <class T>
    T* as() const {
        return dynamic_cast<T*>(figure_);
    }

  private:
    int type_;
    ZmFigure* figure_ = nullptr;
};

ZmObjectDatabase* zc_db();
ZcSelection* zc_selection();
// Whether the figure is still in the drawing, groups included (a figure a
// tool picked and lit may have gone with an undo).
bool zc_still_drawn(const ZmObject* figure);
// The tool's own command while it is current leads back to the selection
// tool; other commands go to the general tool.
int zc_own_command(ZcGeneralController* tool, uint32_t own, uint32_t id);
// The own command is enabled and checked.
int zc_own_update(ZcGeneralController* tool, uint32_t own, uint32_t id, ZcCmdUI* ui);
// The same for a tool with a second command of its own (an alias).
int zc_own_command(ZcGeneralController* tool, uint32_t own, uint32_t alias, uint32_t id);
int zc_own_update(ZcGeneralController* tool, uint32_t own, uint32_t alias, uint32_t id, ZcCmdUI* ui);
// A tool's view, mouse and step receivers, added to the view manager once
// while it is current and removed when it is left.
void zc_add_receivers(ZvViewEventReceiver* view, ZvMouseEventReceiver* mouse, ZvGuidanceStepDlgEventReceiver* step,
                      bool& registered);
void zc_remove_receivers(ZvViewEventReceiver* view, ZvMouseEventReceiver* mouse,
                         ZvGuidanceStepDlgEventReceiver* step, bool& registered);
// The figure drawn last becomes the selection, as on leaving a drawing tool.
void zc_select_last_drawn();
// A device of the active view's client area; none without a view.
std::unique_ptr<gdi_dc> zc_client_dc();
// Announces a change of the in-progress state of the tool's guidance.
void zc_announce(ZcGeneralController* tool);
// The active view's zoom (1 without a view).
float zc_view_zoom();

// XOR figures in the feedback convention (each call draws once).
void zc_xor_line(gdi_dc* dc, gdi_point a, gdi_point b);
void zc_xor_ellipse(gdi_dc* dc, const gdi_rect& box);
void zc_xor_polyline(gdi_dc* dc, std::span<const gdi_point> points);
void zc_xor_polygon(gdi_dc* dc, std::span<const gdi_point> points);
void zc_xor_rectangle(gdi_dc* dc, gdi_point a, gdi_point b);

// A box from two corners in any order.
gdi_rect zc_normal_box(int32_t l, int32_t t, int32_t r, int32_t b);
