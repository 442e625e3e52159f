/*
 * Drags, inserts and deletes vertices of the first selected figure, with an inverted square on
 * each vertex. Activate takes the figure, registers for events and builds the squares; the mouse
 * handlers then save an undo snapshot and write the new vertex list back to the figure. Squares
 * and outline are toggled on the screen, so whatever was drawn must be drawn again at the same
 * place before a position changes. Leave takes the set-up back, whether the tool is deactivated or
 * finds nothing to edit.
 */
#include "editors/tools/vertex_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editors/figure/figure_database.h"
#include "editors/figure/shapes/shapes_polyline.h"
#include "editors/figureui/tracker_manager.h"
#include "editors/figureui/view_manager.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/controller_table.h"
#include "editors/tools/core/window_port.h"
#include "editors/tools/curve_tool.h"
#include "editors/tools/draw_tool_support.h"
#include "platform/text/encoding.h"

namespace {

// These are compared with GetTypeId. DrawOutline has a case each for polygon and spline, and the
// polyline takes its default branch.
constexpr int kPolygonType = 5;
constexpr int kPolylineType = 6;
constexpr int kSplineType = 8;
// Half the side of a vertex square in device pixels.
constexpr int32_t kSquareHalf = 4;
// Model units per device pixel at zoom 1 (0.01 mm at 96 pixels per inch).
constexpr double kUnitsPerPixel = 2540.0 / 96.0;

ZcSelection* vertex_tools_selection() {
    return ZcControllerManager::GetInstance()->GetSelection();
}

// The adding and deleting tools derive from ZcEditVertex, so one cast recognises all three.
bool is_vertex_tool(ZcController* c) {
    return dynamic_cast<ZcEditVertex*>(c) != nullptr;
}

// The angle at the vertex between the rays to a and b, "%.0f°", left of
// and below the vertex.
void angle_caption(gdi_dc* dc, gdi_point vertex, gdi_point a, gdi_point b) {
    const double ax = a.x - vertex.x, ay = a.y - vertex.y, bx = b.x - vertex.x, by = b.y - vertex.y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    double degrees = 0;
    // Rounding can push the quotient just past 1 or -1, where acos yields NaN, hence the clamp.
    // Rays (100,0) and (0,100) give 90. The result has no sign and stays within 0 to 180, so a 270
    // degree inner corner also reads 90. A ray of length zero leaves 0.
    if (la > 0 && lb > 0) degrees = std::acos(std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0)) * 180.0 / M_PI;
    char text[32];
    std::snprintf(text, sizeof text, "%.0f°", degrees);
    const gdi_size size = dc->text_extent(utf8_to_ucs2(text).value_or(u""));
    DrawXorText(dc, text, vertex.x - size.cx - 100, vertex.y + 100);
}

void length_captions(gdi_dc* dc, const std::vector<gdi_point>& p, bool closed) {
    for (size_t i = 0; i + 1 < p.size(); ++i)
        DrawLengthCaption(dc, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y);
    // With two points the closing edge is the single edge again, and its caption would be drawn a
    // second time.
    if (closed && p.size() >= 3) DrawLengthCaption(dc, p[0].x, p[0].y, p.back().x, p.back().y);
}

void angle_captions(gdi_dc* dc, const std::vector<gdi_point>& p, bool closed) {
    const size_t n = p.size();
    if (n < 3) return;
    for (size_t i = 0; i + 2 < n; ++i)
        angle_caption(dc, p[i + 1], p[i], p[i + 2]);
    if (!closed) return;
    // The loop covers only corners with a neighbour on both sides in the list. For four points it
    // does 1 and 2; these two calls wrap round for 3 and 0.
    angle_caption(dc, p[n - 1], p[n - 2], p[0]);
    angle_caption(dc, p[0], p[n - 1], p[1]);
}

}  // namespace

// ---- the squares ----

zc_vertex_square::zc_vertex_square(gdi_point p) : tracker_(std::make_unique<ZvVertexTracker>()) {
    tracker_->SetVertex(p.x, p.y);
}

void zc_vertex_square::Draw(gdi_dc* dc) {
    if (!dc) return;
    // From here on HitTest asks the tracker instead of working out a rectangle from the zoom.
    was_drawn_ = true;
    gdi_brush solid;
    solid.style = GDI_BS_SOLID;
    solid.color = 0;
    gdi_pen pen;
    pen.style = GDI_PS_SOLID;
    pen.width = 0;
    pen.color = 0;
    const gdi_brush old_brush = dc->select_brush(solid);
    const gdi_pen old_pen = dc->select_pen(pen);
    // This mode inverts the pixels below whatever the pen and brush colours are, which is why a
    // second drawing restores them. The caller's mode, pen and brush are put back afterwards.
    const int rop = dc->set_rop2(GDI_R2_NOT);
    tracker_->Draw(dc);
    dc->set_rop2(rop);
    dc->select_pen(old_pen);
    dc->select_brush(old_brush);
}

bool zc_vertex_square::HitTest(gdi_point p) const {
    if (was_drawn_) return tracker_->HitTest(p.x, p.y) == 1;
    const float zoom = zc_window().view_zoom();
    // At zoom 1 this is 4 * 26.458, cut to 105 model units; at zoom 2 it is 52, so the square
    // keeps its size on screen. A zoom of zero or less counts as 1.
    const int32_t half = int32_t(kSquareHalf * kUnitsPerPixel / (zoom > 0 ? zoom : 1.0f));
    const gdi_point v = Position();
    return p.x >= v.x - half && p.x <= v.x + half && p.y >= v.y - half && p.y <= v.y + half;
}

// The place is found by value, not by index: A, B, C with before = B becomes A, point, B, C. If
// several vertices are equal to before, the first one counts. A caller can tell a failed search by
// the unchanged size.
std::vector<gdi_point> zc_insert_vertex(const std::vector<gdi_point>& vertices, gdi_point before, gdi_point point) {
    std::vector<gdi_point> out = vertices;
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] == before) {
            out.insert(out.begin() + long(i), point);
            return out;
        }
    return out;
}

// ---- the tools ----

ZcEditVertex::ZcEditVertex() : ZcEditVertex(32850, 32934, 2) {}

ZcEditVertex::ZcEditVertex(uint32_t command, int guidance, int steps)
    : command_(command), guidance_(guidance), steps_(steps) {
    owner = this;
}

// Only the first selected object is examined, the same one Activate takes.
int ZcEditVertex::IsAvailable() {
    if (dynamic_cast<ZcDrawController*>(ZcControllerManager::GetInstance()->GetCurrentController())) return 0;
    ZmObject* first = vertex_tools_selection()->GetFirst();
    if (!first) return 0;
    const int type = first->GetTypeId();
    return type == kPolygonType || type == kPolylineType || type == kSplineType ? 1 : 0;
}

std::vector<gdi_point> ZcEditVertex::Positions() const {
    std::vector<gdi_point> out;
    out.reserve(squares_.size());
    for (const zc_vertex_square& s : squares_)
        out.push_back(s.Position());
    return out;
}

// New squares have not been drawn yet, so until the next repaint they are hit by the zoom
// rectangle.
void ZcEditVertex::Rebuild(const std::vector<gdi_point>& vertices) {
    squares_.clear();
    for (gdi_point p : vertices)
        squares_.emplace_back(p);
}

void ZcEditVertex::DrawSquares(gdi_dc* dc) {
    if (!dc) return;
    for (size_t i = 0; i < squares_.size(); ++i)
        if (int(i) != active_) squares_[i].Draw(dc);
}

// The choice matters where squares overlap: if squares 1 and 4 both hold the point, dragging takes
// 4 and deleting takes 1.
int ZcEditVertex::HitSquare(gdi_point p, bool last) const {
    int found = -1;
    for (size_t i = 0; i < squares_.size(); ++i)
        if (squares_[i].HitTest(p)) {
            found = int(i);
            if (!last) break;
        }
    return found;
}

void ZcEditVertex::Activate() {
    ZcGeneralController::Activate();
    guidance_id = guidance_;
    tool_name_id = int(command_);
    SetStep(1);
    declared_steps = steps_;
    // The squares stand in for the selection handles.
    if (ZvTrackerManager* trackers = ZvViewManager::GetInstance()->GetTrackerManager()) trackers->SetHidden(true);
    // The flag pairs each registration with one removal in Leave, however often either method
    // runs.
    if (!registered_) {
        ZvViewManager* views = ZvViewManager::GetInstance();
        views->AddViewReceiver(this);
        views->AddMouseReceiver(this);
        views->AddGuidanceStepReceiver(this);
        registered_ = true;
    }
    active_ = -1;
    figure_ = vertex_tools_selection()->GetFirst();
    std::vector<gdi_point> vertices;
    if (figure_) figure_->GetWorldVertices(vertices);
    // With no figure, or one without vertices, the registrations just made are taken back at once.
    if (vertices.empty()) {
        Leave();
        return;
    }
    Rebuild(vertices);
    // The repaint draws the squares over the figure.
    shown_ = true;
    zc_window().invalidate_view();
}

void ZcEditVertex::Leave() {
    zc_window().invalidate_view();
    SetStep(1);
    // When another vertex tool comes next, the selection handles stay hidden; that tool builds
    // squares of its own in Activate.
    if (!is_vertex_tool(ZcControllerManager::GetInstance()->GetIncomingController())) {
        if (ZvTrackerManager* trackers = ZvViewManager::GetInstance()->GetTrackerManager()) trackers->SetHidden(false);
        shown_ = false;
        squares_.clear();
    }
    if (registered_) {
        ZvViewManager* views = ZvViewManager::GetInstance();
        views->RemoveViewReceiver(this);
        views->RemoveMouseReceiver(this);
        views->RemoveGuidanceStepReceiver(this);
        registered_ = false;
    }
}

void ZcEditVertex::Deactivate() {
    // A drag cut short by a change of tool leaves no active vertex behind. The figure still has
    // its old vertices, as only OnEndDrag writes them.
    active_ = -1;
    Leave();
}

int ZcEditVertex::OnCommand(uint32_t id) {
    return zc_own_command(this, command_, id);
}

int ZcEditVertex::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return zc_own_update(this, command_, id, ui);
}

void ZcEditVertex::OnDrawForeground(gdi_dc* dc) {
    if (!shown_ || !dc) return;
    DrawSquares(dc);
    // A repaint while a vertex is dragged shows its outline again too.
    if (active_ >= 0) {
        // DrawSquares left this one out, so it is still toggled just once per repaint, and the
        // next OnDrag can erase both it and the outline.
        squares_[size_t(active_)].Draw(dc);
        DrawOutline(dc);
    }
}

void ZcEditVertex::OnSetCursor(gdi_point*, gdi_dc*) {
    ZvViewManager::GetInstance()->SetCursor(zv_cursor::arrow);
}

// Toggles the outline through the current square positions, not the figure's own vertices, which
// stay unchanged during a drag. Calls must come in pairs with the same positions, or traces remain
// on the screen.
void ZcEditVertex::DrawOutline(gdi_dc* dc) {
    if (!dc || !figure_) return;
    zc_xor_feedback pen(*dc);
    const std::vector<gdi_point> p = Positions();
    switch (figure_->GetTypeId()) {
        case kPolygonType:
            if (p.size() >= 2) dc->polygon(p);
            length_captions(dc, p, true);
            angle_captions(dc, p, true);
            break;
        case kSplineType: {
            auto* curve = dynamic_cast<ZmSplineCurve*>(figure_);
            // The curve is previewed from its control squares, with kind 1 if the cast fails, and
            // carries no captions.
            const std::vector<gdi_point> line = zc_curve_preview(p, curve ? curve->CurveKind() : 1);
            if (line.size() >= 2) dc->polyline(line);
            break;
        }
        default:
            if (p.size() >= 2) dc->polyline(p);
            length_captions(dc, p, false);
            angle_captions(dc, p, false);
            break;
    }
}

void ZcEditVertex::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    const int hit = HitSquare({x, y}, true);
    // A miss leaves active_ as it was.
    if (hit >= 0) active_ = hit;
}

void ZcEditVertex::OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    // If no click has picked a vertex yet, the starting point of the drag does.
    if (active_ < 0) OnClick(x, y, flags, dc);
    if (active_ < 0) return;
    // The drag is an edit of its own: undo after it restores the vertex.
    ZmModelManager::GetObjectDatabase()->SaveUndoSnapshot();
    // The square stays drawn and follows the mouse with the outline.
    DrawOutline(dc);
    SetStep(2);
}

void ZcEditVertex::OnDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (active_ < 0) return;
    // The order matters: outline and square are erased at the old position first, the view scrolls
    // while neither is on screen, and only then does the square move and both are drawn again.
    DrawOutline(dc);
    squares_[size_t(active_)].Draw(dc);
    AutoScroll({x, y}, dc);
    squares_[size_t(active_)].SetPosition({x, y});
    squares_[size_t(active_)].Draw(dc);
    DrawOutline(dc);
}

void ZcEditVertex::OnEndDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (active_ < 0) return;
    DrawOutline(dc);
    squares_[size_t(active_)].Draw(dc);
    squares_[size_t(active_)].SetPosition({x, y});
    // Cleared before the repaint, so that DrawSquares includes this square again and no outline is
    // drawn.
    active_ = -1;
    if (figure_) {
        figure_->SetWorldVertices(Positions());
        figure_->Update();
    }
    SetStep(1);
    zc_window().invalidate_view();
}

void ZcAddVertex::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    auto* figure = dynamic_cast<ZmFigure*>(figure_);
    if (!figure) return;
    std::vector<gdi_point> edge;
    if (!figure->HitPart(x, y, edge) || edge.size() < 2) return;
    std::vector<gdi_point> vertices;
    figure->GetWorldVertices(vertices);
    // edge[1] is taken as the far end of the clicked piece, so the new vertex lands between its
    // two ends, exactly at the clicked point.
    const std::vector<gdi_point> added = zc_insert_vertex(vertices, edge[1], {x, y});
    // Leaving before the snapshot avoids an undo step that changes nothing.
    if (added.size() == vertices.size()) return;
    ZmModelManager::GetObjectDatabase()->SaveUndoSnapshot();
    figure->SetWorldVertices(added);
    figure->Update();
    Rebuild(added);
    zc_window().invalidate_view();
}

void ZcDeleteVertex::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    // At least three are needed, so that two remain afterwards.
    if (squares_.size() < 3 || !figure_) return;
    const int hit = HitSquare({x, y}, false);
    if (hit < 0) return;
    ZmModelManager::GetObjectDatabase()->SaveUndoSnapshot();
    // Squares and vertices share one order, so dropping a square and writing the rest back deletes
    // the vertex: A, B, C, D with hit 1 leaves A, C, D.
    squares_.erase(squares_.begin() + hit);
    figure_->SetWorldVertices(Positions());
    figure_->Update();
    zc_window().invalidate_view();
}

// Each request creates a new tool; the factory's int argument is ignored, as the code alone
// decides the class.
void zc_register_vertex_tools(ZcControllerTable& table) {
    table.RegisterTool(ZcEditVertex::kCode, [](int) -> ZcController* { return new ZcEditVertex; });
    table.RegisterTool(ZcDeleteVertex::kCode, [](int) -> ZcController* { return new ZcDeleteVertex; });
    table.RegisterTool(ZcAddVertex::kCode, [](int) -> ZcController* { return new ZcAddVertex; });
}
