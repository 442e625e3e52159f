// The view manager's fan-outs: passes over a copy of the list, the
// selection handles first at drags and keys, snapping and the raw point,
// focus before the palette fan-outs, and the control's kind of manager.
#include <gtest/gtest.h>

#include <memory>

#include "editors/figureui/view_manager.h"
#include "editors/tools/core/controller_manager.h"

namespace {

// Recorders, the view and the tracker all write to this one string, so a test can compare the
// order of calls across objects. Each entry ends with a space, and the expected strings keep it.
std::string g_log;

// A single object can be put in several of the manager's lists at once, so one log shows which
// fan-outs ran and in what order. Operations not overridden here leave no entry, so their absence
// from the log proves nothing.
struct Recorder : ZvMouseEventReceiver, ZvKeyEventReceiver, ZvNumStringDlgEventReceiver,
                  ZvGuidanceStepDlgEventReceiver, ZvFunctionDlgEventReceiver, ZvMainFrameEventReceiver,
                  ZvViewEventReceiver, ZpWindowEventReceiver {
    explicit Recorder(std::string n) : name(std::move(n)) {}
    std::string name;
    // Runs inside OnClick once the entry is logged, which lets a test change the receiver lists
    // while a pass is still under way. Left empty, it is skipped.
    std::function<void()> on_click;
    void put(const std::string& what, int32_t x, int32_t y) {
        g_log += name + "." + what + "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
    }
    void put(const std::string& what) { g_log += name + "." + what + " "; }
    void OnMouseMove(int32_t x, int32_t y, uint32_t, gdi_dc*) override { put("move", x, y); }
    void OnLButtonDown(int32_t x, int32_t y, uint32_t, gdi_dc*) override { put("down", x, y); }
    void OnLButtonUp(int32_t x, int32_t y, uint32_t, gdi_dc*) override { put("up", x, y); }
    void OnRButtonDown(int32_t x, int32_t y, uint32_t, gdi_dc*) override { put("right", x, y); }
    void OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) override {
        put("click", x, y);
        if (on_click) on_click();
    }
    void OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc*) override { put("begin", x, y); }
    void OnDrag(int32_t x, int32_t y, uint32_t, gdi_dc*) override { put("drag", x, y); }
    void OnEndDrag(int32_t x, int32_t y, uint32_t, gdi_dc*) override { put("end", x, y); }
    // Only the key code is logged, joined to the word: key 16 gives "keydown16". The repeat count
    // and the flags are dropped.
    void OnKeyDown(uint32_t k, uint32_t, uint32_t, gdi_dc*) override { put("keydown" + std::to_string(k)); }
    void OnInputCode(int c) override { put("code" + std::to_string(c)); }
    void OnInputText(int, std::string text) override {
        put("text:" + text);
        // Written after logging, to the by-value parameter. If receivers shared one string, the
        // next one would log "text:spoilt".
        text = "spoilt";
    }
    void OnBlankFrameSettings(int, int, int, int, int, int) override { put("frames"); }
    void OnStepExtra() override { put("extra"); }
    void OnFunctionKindSelected(int) override { put("kind"); }
    void OnPaletteSelected(int) override { put("palette"); }
    void OnDrawBackground(gdi_dc*) override { put("background"); }
    void OnIdle() override { put("idle"); }
};

struct View : ZvViewWindow {
    void SetFocus() override { g_log += "focus "; }
};

// One flag answers all three drag steps, so a test decides whether the handles take a whole
// gesture or refuse it. The drag steps log nothing; a key press does, so that its place before the
// tools shows.
struct Tracker : ZvTrackerPort {
    bool on_handle = false;
    bool BeginDrag(int32_t, int32_t, uint32_t, gdi_dc*) override { return on_handle; }
    bool Drag(int32_t, int32_t, uint32_t, gdi_dc*) override { return on_handle; }
    bool EndDrag(int32_t, int32_t, uint32_t, gdi_dc*) override { return on_handle; }
    void KeyDown(uint32_t, uint32_t, uint32_t, gdi_dc*) override { g_log += "tracker.keydown "; }
    void KeyUp(uint32_t, uint32_t, uint32_t, gdi_dc*) override {}
};

struct FakeDrawing : ZvViewModel {
    void Draw(gdi_dc*, int) override {}
    std::vector<gdi_point> vertices;
    // Left at zeros it holds no point, since the right and bottom edges count as outside; the fake
    // then snaps nothing.
    gdi_rect axis{};  // a point inside moves to the 1000-unit grid
    // Rounds to the nearest 1000: 1400 gives 1900 / 1000 * 1000 = 1000, and 2600 gives 3100 / 1000
    // * 1000 = 3000. Handing the point back unchanged is how a drawing says that no axis took it.
    gdi_point SnapToFigures(gdi_point p) override {
        if (p.x < axis.left || p.x >= axis.right || p.y < axis.top || p.y >= axis.bottom) return p;
        return {(p.x + 500) / 1000 * 1000, (p.y + 500) / 1000 * 1000};
    }
    void GetVertices(std::vector<gdi_point>& out) override { out = vertices; }
};

class ViewManager : public ::testing::Test {
  protected:
    // The log is global and outlives a test, so entries left by one must be dropped before the
    // next.
    void SetUp() override { g_log.clear(); }
    // Empties the log as it reads it, so each expectation covers only the calls made since the
    // previous one.
    std::string take() {
        std::string s = g_log;
        g_log.clear();
        return s;
    }
};

}  // namespace

TEST_F(ViewManager, APassReachesTheReceiversListedWhenItBegan) {
    ZvViewManager vm(zv_variant::figure_editor);
    Recorder old_tool("old"), new_tool("new"), bar("bar");
    vm.AddMouseReceiver(&old_tool);
    vm.AddMouseReceiver(&old_tool);  // listed once
    vm.AddMouseReceiver(&bar);
    vm.RemoveMouseReceiver(&new_tool);  // not listed: harmless
    // The click switches tools: the old tool leaves, the new one comes in.
    old_tool.on_click = [&] {
        vm.RemoveMouseReceiver(&old_tool);
        vm.AddMouseReceiver(&new_tool);
    };
    // The pass walks old and bar even though old's handler has just removed itself and added new.
    // So bar still hears this click and new does not; a second listing of old would show as a
    // repeated entry.
    vm.FireClick(10, 20, 0, nullptr);
    EXPECT_EQ(take(), "old.click(10,20) bar.click(10,20) ");
    // The next pass sees the changed list. The new tool was added after the bar, so it comes last.
    vm.FireMouseMove(11, 21, 0, nullptr);
    EXPECT_EQ(take(), "bar.move(11,21) new.move(11,21) ");
}

TEST_F(ViewManager, ADragOnAHandleGoesToTheHandlesAlone) {
    ZvViewManager vm(zv_variant::figure_editor);
    Tracker tracker;
    vm.AttachTrackerManager(&tracker);
    Recorder tool("tool");
    vm.AddMouseReceiver(&tool);
    vm.AddKeyReceiver(&tool);
    tracker.on_handle = true;
    // A full gesture on a handle: press, move and release still reach the tool, and only the
    // begin, drag and end steps are withheld, because the tracker answers true to them.
    vm.FireLButtonDown(5, 5, ZV_MK_LBUTTON, nullptr);
    vm.FireBeginDrag(5, 5, ZV_MK_LBUTTON, nullptr);
    vm.FireMouseMove(50, 50, ZV_MK_LBUTTON, nullptr);
    vm.FireDrag(50, 50, ZV_MK_LBUTTON, nullptr);
    vm.FireEndDrag(50, 50, 0, nullptr);
    vm.FireLButtonUp(50, 50, 0, nullptr);
    EXPECT_EQ(take(), "tool.down(5,5) tool.move(50,50) tool.up(50,50) ");
    // Off the handles the tools get the drag; past the page's left and top
    // edges they get 0, while the begin-drag point is handed on as it is.
    tracker.on_handle = false;
    vm.FireBeginDrag(-3, 4, ZV_MK_LBUTTON, nullptr);
    vm.FireDrag(-30, -40, ZV_MK_LBUTTON, nullptr);
    vm.FireEndDrag(7, -1, 0, nullptr);
    // Each coordinate is raised by itself: the end at (7,-1) becomes (7,0) and keeps its x.
    EXPECT_EQ(take(), "tool.begin(-3,4) tool.drag(0,0) tool.end(7,0) ");
    // The Shift key goes to the handles before the tools.
    vm.FireKeyDown(16, 1, 0, nullptr);
    // The port's KeyDown returns nothing, so the handles cannot keep the key to themselves and the
    // tool hears it as well.
    EXPECT_EQ(take(), "tracker.keydown tool.keydown16 ");
}

TEST_F(ViewManager, SnappingTakesTheAxisTheGridThenTheNearestVertex) {
    FakeDrawing drawing;
    // Points with both coordinates from 0 up to 4999 snap to the fake axis; one such as
    // (7600,7600) falls through to the grid or the vertices.
    drawing.axis = {0, 0, 5000, 5000};
    // The nearest vertex is never the first listed, so taking the first would fail. From
    // (7000,7000), (6100,6100) is about 1273 away and (9000,9000) about 2828; from (15000,1000),
    // (20000,0) is about 5099 away and the others 10000 or more.
    drawing.vertices = {{9000, 9000}, {6100, 6100}, {20000, 0}};
    struct {
        const char* name;
        // In order: Alt, Ctrl, grid shown, grid spacing in mm. A spacing of 5 is a step of 500
        // units, so 12999 loses its remainder 499 and gives 12500, while -7600 has remainder -100
        // and gives -7500.
        zv_snap_state keys;
        gdi_point raw, snapped;
    } cases[] = {
        {"no key", {}, {1234, 1234}, {1234, 1234}},
        {"Alt on an axis", {true, false, true, 5}, {1400, 2600}, {1000, 3000}},
        {"Alt off the axes, grid shown", {true, false, true, 5}, {7600, 12999}, {7500, 12500}},
        {"Alt, negative coordinates move up to 0", {true, false, true, 5}, {-7600, -100}, {-7500, 0}},
        {"Alt without a grid does nothing", {true, false, false, 5}, {7600, 7600}, {7600, 7600}},
        {"Alt, a grid of no spacing", {true, false, true, 0}, {7600, 7600}, {7600, 7600}},
        {"Ctrl: the nearest vertex", {false, true, false, 5}, {7000, 7000}, {6100, 6100}},
        {"Alt wins over Ctrl when it moves the point", {true, true, true, 5}, {7600, 7600}, {7500, 7500}},
        {"Alt changing nothing gives Ctrl its turn", {true, true, false, 5}, {15000, 1000}, {20000, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each row keeps the raw point of the row before from satisfying the
        // checks below.
        ZvViewManager vm(zv_variant::figure_editor);
        vm.SetModel(&drawing);
        vm.snap_state = [&] { return c.keys; };
        Recorder tool("t");
        vm.AddMouseReceiver(&tool);
        vm.FireLButtonDown(c.raw.x, c.raw.y, 0, nullptr);
        EXPECT_EQ(take(), "t.down(" + std::to_string(c.snapped.x) + "," + std::to_string(c.snapped.y) + ") ");
        // The receiver got the snapped point, but the manager remembers the point as it was before
        // snapping.
        EXPECT_EQ(vm.GetLastRawPoint().x, c.raw.x);
        EXPECT_EQ(vm.GetLastRawPoint().y, c.raw.y);
        // The right press keeps the view's point and records nothing.
        vm.FireRButtonDown(3, 4, ZV_MK_CONTROL, nullptr);
        // The row's keys still apply here. With Alt on the axis, (3,4) would have become (0,0), so
        // the unchanged point shows that a right press is not snapped.
        EXPECT_EQ(take(), "t.right(3,4) ");
        EXPECT_EQ(vm.GetLastRawPoint().x, c.raw.x);
    }
    FakeDrawing empty;
    // Ctrl with a drawing that has no vertices must give the raw point back.
    EXPECT_EQ(zv_snap_point({7, 8}, {false, true, false, 5}, &empty).x, 7);
}

TEST_F(ViewManager, PaletteFanOutsGiveTheViewTheFocusFirst) {
    ZvViewManager vm(zv_variant::figure_editor);
    Recorder a("a"), b("b");
    // Both are added in the order a, b to three lists, and the passes below follow that order.
    for (Recorder* r : {&a, &b}) {
        vm.AddNumStringReceiver(r);
        vm.AddViewReceiver(r);
        vm.AddWindowReceiver(r);
    }
    vm.FireInputCode(1650);  // no active view yet: no focus
    EXPECT_EQ(take(), "a.code1650 b.code1650 ");
    View view;
    vm.SetActiveView(&view);
    vm.FireInputCode(1651);
    vm.FireDrawBackground(nullptr);
    vm.FireIdle();
    // Focus is given once for the whole input-code pass, not once for each receiver. Drawing the
    // background and idling do not touch it, although a view is active.
    EXPECT_EQ(take(), "focus a.code1651 b.code1651 a.background b.background a.idle b.idle ");
    // Each receiver gets its own copy of the text.
    vm.FireInputText(2903, "12");
    // No "focus" entry here: this fan-out leaves the keyboard focus alone even with an active
    // view.
    EXPECT_EQ(take(), "a.text:12 b.text:12 ");
}

TEST_F(ViewManager, TheControlsManagerHasItsOwnFanOuts) {
    Recorder r("r");
    Tracker tracker;
    tracker.on_handle = true;
    FakeDrawing drawing;
    drawing.vertices = {{0, 0}};
    for (zv_variant v : {zv_variant::figure_editor, zv_variant::control}) {
        ZvViewManager vm(v);
        vm.AttachTrackerManager(&tracker);
        vm.SetModel(&drawing);
        // Alt, Ctrl and a 500-unit grid are all on, so any snapping would show. The fake's axis is
        // empty, so (777,888) goes to the grid at (500,500); had Ctrl decided, it would be the
        // vertex (0,0).
        vm.snap_state = [] { return zv_snap_state{true, true, true, 5}; };
        vm.AddMouseReceiver(&r);
        vm.AddNumStringReceiver(&r);
        vm.AddGuidanceStepReceiver(&r);
        vm.AddFunctionDlgReceiver(&r);
        vm.AddMainFrameReceiver(&r);
        vm.FireBlankFrameSettings(1, 2, 3, 4, 5, 6);
        vm.FireStepExtra();
        vm.FireFunctionKindSelected(3);
        vm.FirePaletteSelected(1);
        vm.FireMouseMove(777, 888, 0, nullptr);
        vm.FireDrag(-5, -6, 0, nullptr);
        if (v == zv_variant::figure_editor) {
            // The blank-frame and extra-step calls reach nobody in this kind, and the drag is
            // missing because the tracker took it.
            EXPECT_EQ(take(), "r.kind r.palette r.move(500,500) ");
        } else {
            // Seven lists, no snapping, no raw point, no handles, no raising.
            EXPECT_EQ(vm.GetTrackerManager(), nullptr);
            // The function and palette calls are silent instead. The drag arrives with its
            // negative coordinates, since the attached tracker was not kept.
            EXPECT_EQ(take(), "r.frames r.extra r.move(777,888) r.drag(-5,-6) ");
            EXPECT_EQ(vm.GetLastRawPoint().x, 0);
        }
    }
    // The singleton is made in the kind asked for before its first use.
    ZvViewManager::next_variant = zv_variant::control;
    // The kind is read when the instance is made, so no ZvViewManager singleton may be alive
    // before this line.
    EXPECT_TRUE(ZvViewManager::GetInstance()->IsControl());
    // Setting next_variant back would not change a living instance, so this one is destroyed first
    // and later users get the figure editor's kind.
    ZpSingleton<ZvViewManager>::Destroy();
    ZvViewManager::next_variant = zv_variant::figure_editor;
}

TEST(ViewReceivers, TheDefaultsDoNothingButCancelDrawingReturnsToTheNeutralTool) {
    struct neutral : ZcController {};
    // Starts from a new controller manager, whose current controller is null; one left by another
    // test could already have a tool selected.
    ZpSingleton<ZcControllerManager>::Destroy();
    ZcControllerTable* table = ZcControllerManager::GetInstance()->GetControllerTable();
    // Tool 1 is the one the neutral selection picks, so it must be registered before drawing is
    // cancelled.
    table->RegisterTool(1, [](int) -> ZcController* { return new neutral; });
    ZvGuidanceStepDlgEventReceiver guidance;
    ZvMainFrameEventReceiver frame;
    ZvKeyEventReceiver keys;
    ZvMouseEventReceiver mouse;
    guidance.OnStepBack();
    frame.OnAddFavourite(32775, 0);
    keys.OnKeyDown(0x25, 1, 0, nullptr);
    mouse.OnClick(0, 0, 0, nullptr);
    // Still null after the four calls above, so none of those defaults selected a tool.
    EXPECT_EQ(ZcControllerManager::GetInstance()->GetCurrentController(), nullptr);
    guidance.OnCancelDrawing();
    EXPECT_EQ(ZcControllerManager::GetInstance()->GetCurrentController(), table->GetController(1));
    ZpSingleton<ZcControllerManager>::Destroy();
}
