// The drawing view's press state: where a drag begins (more than 8 pixels
// in the figure editor, more than 1 in the control), clicks at the press
// point, the double click's release, hover moves, and the page limit.
#include <gtest/gtest.h>

#include <vector>

#include "editors/figureui/view_press.h"

namespace {

const char* name_of(zv_fire f) {
    switch (f) {
        case zv_fire::down: return "down";
        case zv_fire::move: return "move";
        case zv_fire::up: return "up";
        case zv_fire::click: return "click";
        case zv_fire::double_click: return "dbl";
        case zv_fire::hover: return "hover";
        case zv_fire::begin_drag: return "begin";
        case zv_fire::drag: return "drag";
        case zv_fire::end_drag: return "end";
    }
    return "?";
}

// A release is written {'u'} with its point left at 0, because zv_press_up takes no point.
struct Event {
    char kind;  // 'd' press, 'm' move, 'u' release, 'D' double click
    int32_t x = 0, y = 0;
};

// One state lives through the whole list, so each event is judged by those before it. Steps are
// written in the order they would be fired, with "@press" on those sent to the press point and
// "timer" after the steps of an event that restarts it.
std::string run(const std::vector<Event>& events, int threshold) {
    zv_press_state s;
    std::string out;
    for (const Event& e : events) {
        zv_steps steps;
        switch (e.kind) {
            case 'd': steps = zv_press_down(s, {e.x, e.y}); break;
            case 'm': steps = zv_press_move(s, {e.x, e.y}, threshold); break;
            case 'u': steps = zv_press_up(s); break;
            case 'D': steps = zv_press_double_click(s); break;
        }
        for (int i = 0; i < steps.count; ++i)
            out += std::string(name_of(steps.items[i].fire)) + (steps.items[i].at_press ? "@press " : " ");
        if (steps.restart_hover_timer) out += "timer ";
    }
    return out;
}

}  // namespace

// In the first row both differences are exactly 8, so no drag begins although the straight
// distance is about 11.3: x and y are tested separately. In the double-click row the move hovers,
// the release uses up the flag, and the press and release after it give a click again.
TEST(ViewPress, GesturesGiveTheirFanOuts) {
    struct {
        const char* name;
        int threshold;
        std::vector<Event> events;
        std::string expected;
    } cases[] = {
        {"8 pixels is not yet a drag", kZvFigureDragThreshold, {{'d', 100, 100}, {'m', 108, 92}, {'u'}},
         "down move up click@press "},
        {"9 pixels begins it at the press point", kZvFigureDragThreshold,
         {{'d', 100, 100}, {'m', 100, 109}, {'m', 120, 130}, {'u'}},
         "down move begin@press drag move drag up end "},
        {"in the control 1 pixel is not, 2 are", kZvControlDragThreshold,
         {{'d', 10, 10}, {'m', 11, 9}, {'m', 12, 10}, {'u'}}, "down move move begin@press drag up end "},
        {"the double click's release gives no click", kZvFigureDragThreshold,
         {{'d', 5, 5}, {'u'}, {'D', 5, 5}, {'m', 6, 6}, {'u'}, {'d', 5, 5}, {'u'}},
         "down up click@press dbl move hover timer up down up click@press "},
        {"moves with the button up are hover moves", kZvFigureDragThreshold, {{'m', 1, 1}, {'m', 50, 50}},
         "move hover timer move hover timer "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.events, c.threshold), c.expected);
    }
}

// The page is 210 by 297 mm in units of 0.01 mm. Each coordinate is limited by itself, so 25000
// becomes 21000 and 40000 becomes 29700, while negative ones pass through.
TEST(ViewPress, PointsAreLimitedToThePageOnlyInTheFigureEditor) {
    EXPECT_EQ(zv_clamp_to_page({25000, 40000}, 21000, 29700, false).x, 21000);
    EXPECT_EQ(zv_clamp_to_page({25000, 40000}, 21000, 29700, false).y, 29700);
    EXPECT_EQ(zv_clamp_to_page({-5, -6}, 21000, 29700, false).x, -5);
    EXPECT_EQ(zv_clamp_to_page({25000, 40000}, 21000, 29700, true).y, 40000);
}

TEST(ViewPress, TheStepsReachTheViewManagerAtTheirPoints) {
    struct Tool : ZvMouseEventReceiver {
        std::string log;
        void OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) override {
            log += "click " + std::to_string(x) + "," + std::to_string(y) + " ";
        }
        void OnLButtonUp(int32_t x, int32_t y, uint32_t, gdi_dc*) override {
            log += "up " + std::to_string(x) + "," + std::to_string(y) + " ";
        }
    } tool;
    // This kind of manager does not snap, so the points should arrive exactly as given.
    ZvViewManager vm(zv_variant::control);
    vm.AddMouseReceiver(&tool);
    zv_press_state s;
    // The returned steps are dropped on purpose: only the state is needed, and the tool should not
    // hear the press.
    zv_press_down(s, {3, 3});
    // The press was recorded at (3,3), yet the click must arrive at (30,30): the fan-outs use the
    // translated points passed in, not the device point in the state.
    zv_fire_steps(vm, zv_press_up(s), {40, 50}, {30, 30}, 0, nullptr);
    EXPECT_EQ(tool.log, "up 40,50 click 30,30 ");
}

TEST(ViewAreas, AChangedFigureRepaintsItsAreaGrownByEightPixels) {
    struct row {
        gdi_rect device, area;
    };
    // The second row swaps the corners of the first and must give the same area, 10 - 8 = 2 to 30
    // + 8 = 38 across. The third shows that an empty rectangle still repaints 16 by 16 pixels.
    for (row r : {row{{10, 20, 30, 40}, {2, 12, 38, 48}}, row{{30, 40, 10, 20}, {2, 12, 38, 48}},
                  row{{0, 0, 0, 0}, {-8, -8, 8, 8}}}) {
        const gdi_rect a = zv_update_area(r.device);
        EXPECT_EQ(a.left, r.area.left);
        EXPECT_EQ(a.top, r.area.top);
        EXPECT_EQ(a.right, r.area.right);
        EXPECT_EQ(a.bottom, r.area.bottom);
    }
}
