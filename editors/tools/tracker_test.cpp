// The selection handles fed through the view manager in model units with a
// tracing device (one device pixel is one unit, so a handle is 8 units
// across): the modes and values a drag on each handle gives, Shift's
// constraints, the page limits of a move, move-only figures, the order in
// which the receivers hear the trackers, the one undo step of a drag, a
// receiver that changes the selection while it hears the end; then the
// selection tool through the handles: the group resize, Ctrl's copies, Shift
// switching the preview, and the handle cursors.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "editors/figure/shapes/shapes_string.h"
#include "editors/tools/figure_tools_test_support.h"
#include "editors/tools/neutral_controller.h"

namespace {

// What the tracker receivers hear: the slot and the tracked figure's place
// in a list, with the tracker's effective values after UpdateConstrained.
struct track_log : ZvTrackerEventReceiver {
    std::vector<ZmObject*> figures;
    std::string text;
    int mode = -1;
    float sx = 0, sy = 0, angle = 0;
    gdi_point offset{}, anchor{};
    std::function<void(ZvTracker*)> on_end;
    void put(const char* slot, ZvTracker* t) {
        auto it = std::find(figures.begin(), figures.end(), t->GetFigure());
        text += std::string(slot) + std::to_string(it - figures.begin()) + " ";
        t->UpdateConstrained();
        mode = t->GetMode();
        sx = t->GetScaleX();
        sy = t->GetScaleY();
        angle = t->GetAngle();
        offset = t->GetOffset();
        anchor = t->GetHandleAnchor();
    }
    void OnBeginTrack(ZvTracker* t, gdi_dc*) override { put("begin", t); }
    void OnTrack(ZvTracker* t, gdi_dc*) override { put("track", t); }
    void OnEndTrack(ZvTracker* t, gdi_dc*) override {
        put("end", t);
        if (on_end) on_end(t);
    }
};

class Trackers : public FigureToolsTest {
  protected:
    void Prepare() override { test_polygon::Register(); }
    void SetUp() override {
        FigureToolsTest::SetUp();
        views().AttachTrackerManager();
        views().cursor_hook = [this](zv_cursor c) { cursor = int(c); };
        views().resource_cursor_hook = [this](int id) { cursor = id; };
    }
    void TearDown() override {
        views().DetachTrackerManager();
        FigureToolsTest::TearDown();
    }
    static ZvTrackerManager& trackers() { return *views().GetTrackerManager(); }
    static ZcSelection& selection() { return *manager().GetSelection(); }
    // A rectangle in the drawing, selected with the ones before it; its
    // handles placed as the view's paint places them.
    test_polygon* Box(int32_t x, int32_t y, int32_t w, int32_t h) {
        test_polygon* b = test_polygon::Box(x, y, w, h);
        db().AddObject(b, 0);
        selection().Add(b);
        trackers().Draw(&dc);
        return b;
    }
    void Drag(gdi_point from, gdi_point to, uint32_t flags = 0) {
        views().FireLButtonDown(from.x, from.y, flags, &dc);
        views().FireBeginDrag(from.x, from.y, flags, &dc);
        views().FireDrag((from.x + to.x) / 2, (from.y + to.y) / 2, flags, &dc);
        views().FireDrag(to.x, to.y, flags, &dc);
        views().FireLButtonUp(to.x, to.y, flags, &dc);
        views().FireEndDrag(to.x, to.y, flags, &dc);
    }
    // A receiver of the handles in place of the tools.
    track_log& Log() {
        manager().GetCurrentController()->Deactivate();
        trackers().AddTrackerReceiver(&log);
        return log;
    }
    static gdi_point Corner(const ZmObject* o, int handle) {
        const gdi_rect b = o->BoundingRect();
        const gdi_point c[4] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
        return c[handle];
    }
    // A point on a box's top edge, a quarter along: on the outline, off the
    // small handles.
    static gdi_point OnTop(const test_polygon* o) {
        const std::vector<gdi_point> w = o->World();
        return {w[0].x + (w[1].x - w[0].x) / 4, w[0].y};
    }
    static gdi_point Centre(const ZmObject* o) {
        const gdi_rect b = o->BoundingRect();
        return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    }
    track_log log;
    int cursor = -1;
};

TEST_F(Trackers, ACornerResizesAboutTheOppositeCornerAndShiftTakesTheScaleFartherFromOne) {
    struct {
        const char* name;
        bool shift;
        gdi_point by;  // from the bottom-right corner
        float sx, sy;
    } cases[] = {
        {"free", false, {4000, 1000}, 0, 0},
        {"Shift, x farther from 1", true, {4000, 1000}, 0, 0},
        {"Shift, y farther from 1", true, {1000, 4000}, 0, 0},
        {"Shift, a shrink counts as far", true, {-3000, 1000}, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_polygon* b = Box(1000, 1000, 4000, 2000);
        track_log& l = Log();
        const gdi_rect r = b->BoundingRect();
        const float w = float(r.width()), h = float(r.height());
        const float fx = (w + c.by.x) / w, fy = (h + c.by.y) / h;
        const float farther = std::fabs(fx - 1) > std::fabs(fy - 1) ? fx : fy;
        if (c.shift) views().FireKeyDown(16, 1, 0, &dc);
        const gdi_point from = Corner(b, 2);
        views().FireBeginDrag(from.x + 2, from.y - 3, 0, &dc);  // inside the handle, off its centre
        views().FireDrag(from.x + c.by.x, from.y + c.by.y, 0, &dc);
        EXPECT_EQ(l.mode, kZvTrackBottomRight);
        EXPECT_EQ(l.anchor, (gdi_point{r.left, r.top}));
        EXPECT_FLOAT_EQ(l.sx, c.shift ? farther : fx);
        EXPECT_FLOAT_EQ(l.sy, c.shift ? farther : fy);
        views().FireEndDrag(from.x + c.by.x, from.y + c.by.y, 0, &dc);
        views().FireKeyUp(16, 1, 0, &dc);
        trackers().RemoveTrackerReceiver(&l);
        selection().Clear();
        db().RemoveObject(b, 0);
        log = {};
    }
}

TEST_F(Trackers, RotationWithShiftStepsByFortyFiveDegreesTowardZero) {
    struct {
        double degrees;
        bool shift;
        float reported;
    } cases[] = {{100, true, 90}, {-100, true, -90}, {44.9, true, 0}, {100, false, 100}, {-30, false, -30}};
    test_polygon* b = Box(3000, 3000, 4000, 2000);
    track_log& l = Log();
    trackers().SetRotationMode(true);
    trackers().Draw(&dc);
    // From the top-right corner a turn of 100 degrees either way stays
    // within the half turns atan2 gives.
    const gdi_point c = Centre(b), from = Corner(b, 1);
    const double start = std::atan2(double(c.y) - from.y, double(from.x) - c.x);
    for (auto& k : cases) {
        SCOPED_TRACE(k.degrees);
        const double a = start + k.degrees * std::numbers::pi / 180;
        const gdi_point to{int32_t(c.x + 100000 * std::cos(a)), int32_t(c.y - 100000 * std::sin(a))};
        if (k.shift) views().FireKeyDown(16, 1, 0, &dc);
        views().FireBeginDrag(from.x, from.y, 0, &dc);
        EXPECT_EQ(l.mode, kZvTrackRotate);
        views().FireDrag(to.x, to.y, 0, &dc);
        EXPECT_NEAR(l.angle, k.reported, 0.01);
        views().FireEndDrag(to.x, to.y, 0, &dc);
        views().FireKeyUp(16, 1, 0, &dc);
    }
    // An edge handle takes the drag and changes nothing.
    const gdi_rect r = b->BoundingRect();
    l.text.clear();
    views().FireBeginDrag(r.left, (r.top + r.bottom) / 2, 0, &dc);
    EXPECT_EQ(l.mode, kZvTrackNone);
    EXPECT_EQ(l.text, "begin0 ");
}

TEST_F(Trackers, AMoveAgainstThePagesTopLeftStopsFiftyUnitsFromTheEdges) {
    test_polygon* b = Box(1000, 1000, 2000, 2000);
    track_log& l = Log();
    const gdi_rect r = b->BoundingRect();
    views().FireBeginDrag(Centre(b).x, Centre(b).y, 0, &dc);
    EXPECT_EQ(l.mode, kZvTrackMove);
    views().FireDrag(-5000, -5000, 0, &dc);
    EXPECT_EQ(l.offset, (gdi_point{50 - r.left, 50 - r.top}));
    // The page's width and height bound it on the other side.
    views().FireDrag(90000, 90000, 0, &dc);
    EXPECT_EQ(l.offset, (gdi_point{21000 - r.right, 29700 - r.bottom}));
    views().FireEndDrag(90000, 90000, 0, &dc);
    // With the grid's snap (Alt, a grid of 5 mm shown) the moved top-left
    // corner lands on the grid, and a resize handle follows grid points.
    views().snap_state = [] { return zv_snap_state{true, false, true, 5}; };
    const gdi_point c = Centre(b);
    views().FireBeginDrag(c.x, c.y, 0, &dc);
    views().FireDrag(c.x + 1234, c.y + 2345, 0, &dc);
    EXPECT_EQ((r.left + l.offset.x) % 500, 0) << l.offset.x;
    EXPECT_EQ((r.top + l.offset.y) % 500, 0) << l.offset.y;
    views().FireEndDrag(c.x + 1234, c.y + 2345, 0, &dc);
    const gdi_point corner = Corner(b, 2);
    views().FireBeginDrag(corner.x, corner.y, 0, &dc);
    views().FireDrag(7777, 8888, 0, &dc);
    EXPECT_FLOAT_EQ(l.sx, float(r.width() + 7500 - corner.x) / float(r.width()));
    EXPECT_FLOAT_EQ(l.sy, float(r.height() + 8500 - corner.y) / float(r.height()));
    views().FireEndDrag(7777, 8888, 0, &dc);
    views().snap_state = nullptr;
}

TEST_F(Trackers, AStringShowsFourCornersAndEveryHandleMovesIt) {
    auto* s = new ZmString;
    s->SetTextRect(2000, 2000, 4000, 3000);
    db().AddObject(s, 0);
    selection().Add(s);
    gdi_trace_dc drawn;
    trackers().Draw(&drawn);
    int squares = 0;
    for (const std::string& line : drawn.lines)
        squares += line.starts_with("rectangle");
    EXPECT_EQ(squares, 4);
    track_log& l = Log();
    ZvTracker* t = trackers().FindTracker(s);
    ASSERT_NE(t, nullptr);
    for (int handle = 0; handle < 9; ++handle) {
        const gdi_rect& h = t->HandleRects()[handle];
        views().FireBeginDrag((h.left + h.right) / 2, (h.top + h.bottom) / 2, 0, &dc);
        EXPECT_EQ(l.mode, kZvTrackMove) << handle;
        views().FireEndDrag((h.left + h.right) / 2, (h.top + h.bottom) / 2, 0, &dc);
    }
}

TEST_F(Trackers, TheReceiversHearEachTrackerOnceFirstFigureFirstAndTheEndTakesOneUndoStep) {
    test_polygon* a = Box(1000, 1000, 2000, 2000);
    test_polygon* b = Box(6000, 1000, 2000, 2000);
    track_log& l = Log();
    l.figures = {a, b};
    const size_t steps = db().SnapshotCount();
    Drag(Corner(b, 2), {Corner(b, 2).x + 500, Corner(b, 2).y + 500});
    EXPECT_EQ(l.text, "begin0 begin1 track0 track1 track0 track1 end0 end1 ");
    EXPECT_EQ(db().SnapshotCount(), steps + 1);
    // The second figure's handle gave both trackers its mode and scales.
    EXPECT_EQ(l.mode, kZvTrackBottomRight);
    ZvTracker* first = trackers().FindTracker(a);
    EXPECT_EQ(first->GetMode(), kZvTrackBottomRight);
    EXPECT_FLOAT_EQ(first->GetScaleX(), l.sx);
    // A drag off the handles is the tools'.
    l.text.clear();
    Drag({15000, 15000}, {16000, 16000});
    EXPECT_EQ(l.text, "");
    EXPECT_EQ(db().SnapshotCount(), steps + 1);
}

TEST_F(Trackers, AReceiverThatChangesTheSelectionAtTheEndLeavesNoTrackerBehind) {
    test_polygon* a = Box(1000, 1000, 2000, 2000);
    test_polygon* b = Box(6000, 1000, 2000, 2000);
    test_polygon* c = Box(11000, 1000, 2000, 2000);
    track_log& l = Log();
    l.figures = {a, b, c};
    // The first end clears the selection: the trackers of all three go
    // while the pass still holds them.
    l.on_end = [&](ZvTracker*) { selection().Clear(); };
    Drag(Centre(a), {Centre(a).x + 300, Centre(a).y});
    EXPECT_EQ(l.text.substr(l.text.find("end")), "end0 end1 end2 ");
    EXPECT_TRUE(trackers().Trackers().empty());
    EXPECT_EQ(trackers().GetActiveTracker(), nullptr);
    // Selected again, the figures get new trackers and drags work.
    l.on_end = nullptr;
    selection().Add(b);
    trackers().Draw(&dc);
    l.text.clear();
    Drag(Centre(b), {Centre(b).x + 300, Centre(b).y});
    EXPECT_EQ(l.text, "begin1 track1 track1 end1 ");
}

TEST_F(Trackers, AFigureOutsideTheDrawingGetsNoTrackerAndHiddenHandlesTakeNoDrag) {
    test_polygon* pending = test_polygon::Box(1000, 1000, 2000, 2000);
    selection().Add(pending);
    EXPECT_TRUE(trackers().Trackers().empty());
    selection().Clear();
    delete pending;
    test_polygon* b = Box(1000, 1000, 2000, 2000);
    EXPECT_TRUE(trackers().HitAnyHandle(Corner(b, 0).x, Corner(b, 0).y));
    EXPECT_FALSE(trackers().HitAnyHandle(Centre(b).x, Centre(b).y));  // the body is no small handle
    // Without an active view the flag stays as it was.
    trackers().SetHidden(true);
    EXPECT_FALSE(trackers().IsHidden());
}

// ---- the selection tool through the handles ----

TEST_F(Trackers, TwoFiguresResizedByOneHandleScaleTogetherAboutTheGroupsAnchor) {
    for (int count : {1, 2}) {
        SCOPED_TRACE(count);
        selection().Clear();
        db().DeleteAll();
        test_polygon* a = count == 2 ? Box(1000, 1000, 2000, 1000) : nullptr;
        test_polygon* b = Box(4000, 3000, 2000, 2000);
        const gdi_rect ra = a ? a->BoundingRect() : gdi_rect{};
        const gdi_rect rb = b->BoundingRect();
        const gdi_rect group = a ? zm_union(ra, rb) : rb;
        const gdi_point from = Corner(b, 2);
        Drag(from, {from.x + group.width(), from.y + group.height()});
        // Both doubled about the group's top-left corner.
        auto scaled = [&](const gdi_rect& r) {
            return gdi_rect{group.left + 2 * (r.left - group.left), group.top + 2 * (r.top - group.top),
                            group.left + 2 * (r.right - group.left), group.top + 2 * (r.bottom - group.top)};
        };
        auto near = [](const gdi_rect& x, const gdi_rect& y) {
            return std::abs(x.left - y.left) <= 60 && std::abs(x.top - y.top) <= 60 &&
                   std::abs(x.right - y.right) <= 60 && std::abs(x.bottom - y.bottom) <= 60;
        };
        EXPECT_TRUE(near(b->BoundingRect(), scaled(rb))) << b->BoundingRect().left << "," << b->BoundingRect().top;
        if (a) EXPECT_TRUE(near(a->BoundingRect(), scaled(ra))) << a->BoundingRect().right;
        auto* tool = dynamic_cast<ZcNeutralController*>(manager().GetCurrentController());
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->TemporaryGroup(), nullptr);
        EXPECT_EQ(tool->Transforming(), 0);
        EXPECT_EQ(selection().GetCount(), count);
    }
}

TEST_F(Trackers, ACtrlDragCopiesLeavingTheOriginalsAndOneUndoPutsTheDrawingBack) {
    test_polygon* a = Box(1000, 1000, 2000, 2000);
    test_polygon* b = Box(5000, 1000, 2000, 2000);
    const std::vector<gdi_point> wa = a->World(), wb = b->World();
    const size_t steps = db().SnapshotCount();
    Drag(OnTop(a), {OnTop(a).x + 1000, OnTop(a).y + 3000}, ZV_MK_LBUTTON | ZV_MK_CONTROL);
    std::vector<ZmObject*> all;
    db().GetObjects(all);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(a->World(), wa);
    EXPECT_EQ(b->World(), wb);
    ASSERT_EQ(selection().GetCount(), 2);
    EXPECT_FALSE(selection().Contains(a));
    EXPECT_FALSE(selection().Contains(b));
    auto* copy = dynamic_cast<test_polygon*>(selection().GetAt(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->World()[0], (gdi_point{wa[0].x + 1000, wa[0].y + 3000}));
    // One step for the whole drag, whatever the number of copies.
    EXPECT_EQ(db().SnapshotCount(), steps + 1);
    auto* tool = dynamic_cast<ZcNeutralController*>(manager().GetCurrentController());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->Undo(), 1);
    all.clear();
    db().GetObjects(all);
    EXPECT_EQ(all.size(), 2u);
    // Without Ctrl the figures themselves move.
    selection().Clear();
    test_polygon* c = Box(12000, 12000, 1000, 1000);
    const std::vector<gdi_point> wc = c->World();
    Drag(OnTop(c), {OnTop(c).x + 500, OnTop(c).y});
    EXPECT_EQ(c->World()[0], (gdi_point{wc[0].x + 500, wc[0].y}));
    EXPECT_TRUE(selection().Contains(c));
}

TEST_F(Trackers, ShiftDuringAResizeSwitchesThePreviewAtOnce) {
    test_polygon* b = Box(1000, 1000, 4000, 2000);
    const gdi_point from = Corner(b, 2);
    views().FireLButtonDown(from.x, from.y, ZV_MK_LBUTTON, &dc);
    views().FireBeginDrag(from.x, from.y, ZV_MK_LBUTTON, &dc);
    views().FireDrag(from.x + 4000, from.y + 1000, ZV_MK_LBUTTON, &dc);
    ZvTracker* t = trackers().FindTracker(b);
    EXPECT_NE(t->GetScaleX(), t->GetScaleY());
    auto previews = [&] {
        int n = 0;
        for (const std::string& l : dc.lines)
            n += l.find("808080") != std::string::npos;
        return n;
    };
    const int before = previews();
    views().FireKeyDown(16, 1, 0, &dc);
    EXPECT_FLOAT_EQ(t->GetScaleX(), t->GetScaleY());
    EXPECT_EQ(previews(), before + 2);  // erased and drawn again
    views().FireKeyUp(16, 1, 0, &dc);
    EXPECT_NE(t->GetScaleX(), t->GetScaleY());
    EXPECT_EQ(previews(), before + 4);
    views().FireEndDrag(from.x + 4000, from.y + 1000, 0, &dc);
    EXPECT_GT(b->BoundingRect().width(), b->BoundingRect().height() * 2);
}

TEST_F(Trackers, TheCursorNamesWhatAPressThereWouldDo) {
    test_polygon* b = Box(1000, 1000, 4000, 2000);
    const gdi_rect r = b->BoundingRect();
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    struct {
        gdi_point at;
        int cursor;
    } cases[] = {
        {{r.left, r.top}, int(zv_cursor::size_nwse)},    {{r.right, r.top}, int(zv_cursor::size_nesw)},
        {{r.right, r.bottom}, int(zv_cursor::size_nwse)}, {{r.left, r.bottom}, int(zv_cursor::size_nesw)},
        {{r.left, cy}, int(zv_cursor::size_we)},          {{cx, r.top}, int(zv_cursor::size_ns)},
        {{r.right, cy}, int(zv_cursor::size_we)},         {{cx, r.bottom}, int(zv_cursor::size_ns)},
        {OnTop(b), int(zv_cursor::size_all)},  // on the outline
        {{15000, 15000}, int(zv_cursor::arrow)},
    };
    for (auto& c : cases) {
        gdi_point p = c.at;
        views().FireSetCursor(&p, &dc);
        EXPECT_EQ(cursor, c.cursor) << p.x << "," << p.y;
    }
    trackers().SetRotationMode(true);
    gdi_point corner{r.left, r.top}, edge{r.left, cy};
    views().FireSetCursor(&corner, &dc);
    EXPECT_EQ(cursor, ZcNeutralController::kRotateCursor);
    views().FireSetCursor(&edge, &dc);
    EXPECT_EQ(cursor, int(zv_cursor::arrow));
}

}  // namespace

namespace {

struct repaint_log : ZvViewWindow {
    std::vector<gdi_rect> areas;
    int painted = 0;
    void SetFocus() override {}
    void InvalidateModelArea(const gdi_rect& r) override { areas.push_back(r); }
    void UpdateNow() override { ++painted; }
};

TEST_F(Trackers, AVertexMarkerIsAnEightPixelSquareHitInsideAndRepaintedAtOnce) {
    ZvVertexTracker marker;
    marker.SetVertex(3000, 2000);
    EXPECT_EQ(marker.GetVertex(), (gdi_point{3000, 2000}));
    EXPECT_EQ(marker.Matrix(), ZpMath::TranslationMatrix(3000, 2000));
    gdi_trace_dc drawn;
    marker.Draw(&drawn);
    EXPECT_EQ(marker.MarkRect(), (gdi_rect{2996, 1996, 3004, 2004}));
    ASSERT_EQ(drawn.lines.size(), 1u);
    EXPECT_TRUE(drawn.lines[0].starts_with("rectangle")) << drawn.lines[0];
    EXPECT_EQ(marker.HitTest(3003, 1996), 1);
    EXPECT_EQ(marker.HitTest(3004, 2000), 0);
    repaint_log window;
    views().SetActiveView(&window);
    marker.Redraw();
    ASSERT_EQ(window.areas.size(), 1u);
    EXPECT_EQ(window.areas[0], marker.MarkRect());
    EXPECT_EQ(window.painted, 1);
    views().SetActiveView(nullptr);
}

TEST_F(Trackers, TheRotationModeTurnsEveryTrackerAndDrawsRoundCorners) {
    test_polygon* b = Box(1000, 1000, 2000, 2000);
    repaint_log window;
    views().SetActiveView(&window);
    trackers().SetRotationMode(true);
    EXPECT_TRUE(trackers().IsRotationMode());
    EXPECT_EQ(trackers().FindTracker(b)->GetMode(), kZvTrackRotate);
    EXPECT_FALSE(window.areas.empty());
    gdi_trace_dc drawn;
    trackers().Draw(&drawn);
    int circles = 0, squares = 0;
    for (const std::string& l : drawn.lines) {
        circles += l.starts_with("ellipse");
        squares += l.starts_with("rectangle");
    }
    EXPECT_EQ(circles, 4);
    EXPECT_EQ(squares, 4);
    trackers().SetRotationMode(false);
    EXPECT_EQ(trackers().FindTracker(b)->GetMode(), kZvTrackMove);
    // Hidden handles draw nothing and take no drag.
    trackers().SetHidden(true);
    gdi_trace_dc none;
    trackers().Draw(&none);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_FALSE(views().GetTrackerManager()->BeginDrag(1000, 1000, 0, &dc));
    trackers().SetHidden(false);
    views().SetActiveView(nullptr);
}

}  // namespace

namespace {

TEST_F(Trackers, ACornerTurnedInRotationModeTurnsTheFigureAboutItsCentre) {
    test_polygon* b = Box(3000, 3000, 4000, 2000);
    repaint_log window;
    views().SetActiveView(&window);
    trackers().SetRotationMode(true);
    trackers().Draw(&dc);
    const gdi_point c = Centre(b), from = Corner(b, 1);
    const std::vector<gdi_point> w = b->World();
    // A quarter turn counter-clockwise on the screen (y grows downward).
    const double start = std::atan2(double(c.y) - from.y, double(from.x) - c.x);
    const double a = start + std::numbers::pi / 2;
    const gdi_point to{int32_t(c.x + 100000 * std::cos(a)), int32_t(c.y - 100000 * std::sin(a))};
    Drag(from, to);
    const gdi_point top_left = b->World()[0];
    // The top-left vertex, left of and above the centre, goes below it.
    EXPECT_NEAR(top_left.x, c.x + (w[0].y - c.y), 3);
    EXPECT_NEAR(top_left.y, c.y - (w[0].x - c.x), 3);
    views().SetActiveView(nullptr);
}

}  // namespace

// The drawing tools undo straight through the database, without emptying the
// selection first as the selection tool does: the figures the undo replaces
// leave the selection, and their handles with them, before the factory
// deletes them.
TEST_F(Trackers, AnUndoOfAnotherToolTakesTheReplacedFiguresOutOfTheSelectionAndTheirHandles) {
    test_polygon* a = Box(1000, 1000, 2000, 2000);
    ASSERT_TRUE(db().SaveUndoSnapshot());
    Box(5000, 1000, 2000, 2000);
    ASSERT_EQ(trackers().Trackers().size(), 2u);
    const gdi_point grab = OnTop(a);
    ASSERT_TRUE(db().Undo());
    zm_factory().OnIdle();
    EXPECT_EQ(selection().GetCount(), 0);
    EXPECT_TRUE(trackers().Trackers().empty());
    trackers().Draw(&dc);
    Drag(grab, {grab.x + 500, grab.y});
    std::vector<ZmObject*> all;
    db().GetObjects(all);
    EXPECT_EQ(all.size(), 1u);
}
