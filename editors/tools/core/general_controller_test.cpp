// The commands every tool shares: their states as the figure editor's and
// the control's frames ask them, the zoom and area checks, the view
// commands through the window port, leaving without saving, and inserting
// figures with one undo step for them all.
#include "editors/figure/figure_test_support.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/tools_core_test_support.h"

namespace {

// The windows as the tools see them: a view at a zoom and width, bars.
struct fake_windows : zc_window_port {
    float zoom = 1.0f;
    int32_t width = 18000;
    std::set<int> bars;
    bool grid = false, grid_shown = false;
    int quits = 0, focus = 0;
    std::string calls;
    void focus_view() override { ++focus; }
    bool has_view() override { return true; }
    float view_zoom() override { return zoom; }
    void set_view_zoom(float f) override { zoom = f; }
    int32_t page_width() override { return width; }
    bool set_page_width(int32_t w) override {
        width = w;
        return true;
    }
    bool has_grid() override { return grid; }
    bool grid_visible() override { return grid_shown; }
    void set_grid_visible(bool on) override { grid_shown = on; }
    bool bar_visible(int bar) override { return bars.count(bar) != 0; }
    void toggle_bar(int bar) override {
        if (!bars.erase(bar)) bars.insert(bar);
    }
    void quit_without_saving() override { ++quits; }
};

class GeneralCommands : public ToolsTest {
  protected:
    void SetUp() override {
        ToolsTest::SetUp();
        figure_test_app();
        zm_register_core_classes();
        test_polygon::Register();
        zc_set_window(&windows);
    }
    // The state of a command as the frame reads it with the tool current.
    static ZcCmdUI State(ZcController& tool, uint32_t id, int* answer = nullptr) {
        ZcCmdUI ui;
        const int a = tool.OnUpdateCommand(id, &ui);
        if (answer) *answer = a;
        return ui;
    }
    fake_windows windows;
};

}  // namespace

TEST_F(GeneralCommands, TheZoomAndAreaItemsCheckTheViewsState) {
    ZcGeneralController tool;
    struct zoom_row {
        float zoom;
        uint32_t checked;  // 0: none
    };
    for (zoom_row r : {zoom_row{0.3f, 33012}, {0.31f, 0}, {0.296f, 33012}, {1.0f, 32815}, {1.5f, 33013},
                       {5.0f, 33017}, {2.004f, 33014}, {2.006f, 0}}) {
        windows.zoom = r.zoom;
        for (uint32_t id : {32815u, 33011u, 33012u, 33013u, 33014u, 33015u, 33016u, 33017u}) {
            ZcCmdUI ui = State(tool, id);
            EXPECT_EQ(ui.enabled, 1);
            EXPECT_EQ(ui.check, id == r.checked ? 1 : 0) << r.zoom << " " << id;
        }
    }
    struct area_row {
        int32_t width;
        uint32_t checked;
    };
    for (area_row r : {area_row{8500, 33056}, {15200, 33057}, {18000, 33055}, {7100, 33058}, {12345, 33055}}) {
        windows.width = r.width;
        for (uint32_t id : {33055u, 33056u, 33057u, 33058u})
            EXPECT_EQ(State(tool, id).check, id == r.checked ? 1 : 0) << r.width << " " << id;
    }
    // The commands set the view.
    EXPECT_EQ(tool.OnCommand(33012), 1);
    EXPECT_FLOAT_EQ(windows.zoom, 0.3f);
    EXPECT_EQ(tool.OnCommand(33057), 1);
    EXPECT_EQ(windows.width, 15200);
    EXPECT_EQ(tool.OnCommand(32811), 1);
    EXPECT_EQ(State(tool, 32811).check, 1);
    EXPECT_EQ(State(tool, 32810).check, 0);
}

TEST_F(GeneralCommands, ADrawingToolGreysTheEditCommands) {
    ZcGeneralController tool;
    struct row {
        uint32_t id;
        int enabled;
    };
    // Nothing to copy, cut, delete or select; no clipboard format; nothing
    // to undo; a copy as an object has nothing embedded to copy; a parts
    // file and clip art can always be pasted.
    for (row r : {row{57634, -1}, {57635, -1}, {32772, -1}, {57637, -1}, {57643, -1}, {32998, 0}, {32968, 1},
                  {32972, 1}, {32969, -1}}) {
        int answer = -1;
        ZcCmdUI ui = State(tool, r.id, &answer);
        EXPECT_EQ(ui.enabled, r.enabled) << r.id;
    }
    int answer = -1;
    State(tool, 57642, &answer);
    EXPECT_EQ(answer, 0);
    // Without a background grid the grid commands are off.
    EXPECT_EQ(State(tool, 33004).enabled, 0);
    windows.grid = true;
    windows.grid_shown = true;
    EXPECT_EQ(State(tool, 33004).check, 1);
    EXPECT_EQ(tool.OnCommand(33004), 1);
    EXPECT_FALSE(windows.grid_shown);
    // Delete focuses the view first.
    EXPECT_EQ(tool.OnCommand(32772), 1);
    EXPECT_EQ(windows.focus, 1);
}

TEST_F(GeneralCommands, LeavingWithoutSavingAsksFirst) {
    ZcGeneralController tool;
    zv_recording_answerer answers;
    answers.answers = {ZV_ID_NO, ZV_ID_YES};
    EXPECT_EQ(tool.OnCommand(33048), 1);
    EXPECT_EQ(windows.quits, 0);
    EXPECT_EQ(tool.OnCommand(33048), 1);
    EXPECT_EQ(windows.quits, 1);
    ASSERT_EQ(answers.messages.size(), 2u);
    EXPECT_EQ(answers.messages[0].text, "編集された内容を破棄して、VARNOに戻ります。よろしいですか？");
    EXPECT_EQ(answers.messages[0].buttons, ZV_MB_YESNO);
}

TEST_F(GeneralCommands, InsertedFiguresAreAddedSelectedAndUndoneTogether) {
    manager().Initialize();
    ZcGeneralController tool;
    ZmObjectDatabase& db = *ZmModelManager::GetObjectDatabase();
    std::vector<ZmObject*> list = {test_polygon::Box(0, 0, 500, 500), test_polygon::Box(1000, 0, 500, 500)};
    EXPECT_EQ(tool.InsertFigures(list), 1);
    EXPECT_EQ(db.Root().GetChildCount(), 2);
    EXPECT_EQ(manager().GetSelection()->GetFigures(), list);
    EXPECT_EQ(db.SnapshotCount(), 1u);
    std::vector<ZmObject*> nothing = {nullptr};
    EXPECT_EQ(tool.InsertFigures(nothing), 0);
    // More figures than the undo history is deep: one step still takes
    // them all back, and the step before stays.
    std::vector<ZmObject*> many;
    for (int i = 0; i < int(kZmUndoDepth) + 2; ++i)
        many.push_back(test_polygon::Box(i * 600, 2000, 500, 500));
    EXPECT_EQ(tool.InsertFigures(many), 1);
    EXPECT_EQ(db.SnapshotCount(), 2u);
    ASSERT_TRUE(db.Undo());
    EXPECT_EQ(db.Root().GetChildCount(), 2);
    ASSERT_TRUE(db.Undo());
    EXPECT_EQ(db.Root().GetChildCount(), 0);
}

TEST_F(GeneralCommands, TheControlsToolsHandleTheControlsIds) {
    Fresh(zc_variant::control);
    ZcGeneralController tool;
    struct row {
        uint32_t id;
        float zoom;
    };
    for (row r : {row{32817, 2.0f}, {32818, 0.5f}, {32819, 1.0f}, {32820, 3.0f}, {32821, 4.0f}, {32822, 5.0f},
                  {32823, 0.3f}}) {
        EXPECT_EQ(tool.OnCommand(r.id), 1) << r.id;
        EXPECT_FLOAT_EQ(windows.zoom, r.zoom);
        EXPECT_EQ(State(tool, r.id).check, 1) << r.id;
        EXPECT_EQ(State(tool, 32817 + (r.id == 32817)).check, 0) << r.id;
    }
    // The figure editor's zoom and area ids are not the control's.
    EXPECT_EQ(tool.OnCommand(33014), 0);
    EXPECT_EQ(tool.OnCommand(33055), 0);
    // The formula collection's registration greys unless the tool can.
    EXPECT_EQ(State(tool, 33049).enabled, -1);
    EXPECT_EQ(tool.OnCommand(32813), 1);
    EXPECT_EQ(State(tool, 32813).check, 1);
}
