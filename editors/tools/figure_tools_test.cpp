// The line and selection tools fed through the view manager in model units
// with a tracing device: the rubber band and its caption drawn twice to
// erase, the commit with its undo step (a drag from the model's origin
// included), Shift's eight directions, the fix options' clicks, the step
// guidance; click, Shift-click and box selection, the arrow keys' growing
// steps, a paste 4 mm away, and a deletion that takes the dependants with
// it once each in one undo step.
#include <gtest/gtest.h>

#include "editors/figure/shapes/shapes_line.h"
#include "editors/tools/figure_tools_test_support.h"
#include "editors/tools/line_controller.h"
#include "editors/tools/neutral_controller.h"

namespace {

// A box that takes other figures with it when it is deleted.
class leader_polygon : public test_polygon {
  public:
    std::vector<ZmObject*> followers;
    int CollectReferenced(std::vector<ZmObject*>& list) override {
        list.insert(list.end(), followers.begin(), followers.end());
        return 1;
    }
};

// Reads each removed object's area, as the drawing view does to repaint it.
struct area_reader : ZmModelEventReceiver {
    int removed = 0;
    int64_t area = 0;
    void OnObjectRemoved(ZmObject* o) override {
        if (!o) return;
        ++removed;
        area += o->BoundingRect().width();
    }
};

class FigureTools : public FigureToolsTest {
  protected:
    void Prepare() override { test_polygon::Register(); }
    ZcDrawLineController* LineTool() {
        manager().OnCommand(ZcDrawLineController::kCommand);
        return dynamic_cast<ZcDrawLineController*>(manager().GetCurrentController());
    }
    void Drag(gdi_point from, gdi_point to, uint32_t flags = 0) { PressAndDrag(from, to, flags); }
    std::vector<ZmLine*> Lines() { return All<ZmLine>(); }
    // A line's two ends on the page.
    static std::pair<gdi_point, gdi_point> Ends(ZmLine* l) {
        const gdi_point o = l->Origin();
        return {{l->End(0).x + o.x, l->End(0).y + o.y}, {l->End(1).x + o.x, l->End(1).y + o.y}};
    }
    static ZcCmdUI State(uint32_t id) {
        ZcCmdUI ui;
        manager().OnUpdateCmdUI(id, &ui);
        return ui;
    }
};

TEST_F(FigureTools, ALineIsDraggedWithItsBandAndCommittedWithAnUndoStep) {
    ZcDrawLineController* line = LineTool();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(State(ZcDrawLineController::kCommand).check, 1);
    EXPECT_EQ(manager().GetSelection()->GetFirst(), line->Pending());
    views().FireBeginDrag(1000, 2000, 0, &dc);
    EXPECT_EQ(line->CurrentStep(), 2);
    EXPECT_EQ(line->CanUndo(), 0);
    views().FireDrag(3000, 2000, 0, &dc);
    views().FireEndDrag(5000, 2000, 0, &dc);
    EXPECT_EQ(line->CurrentStep(), 1);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Ends(Lines()[0]).first, (gdi_point{1000, 2000}));
    EXPECT_EQ(Ends(Lines()[0]).second, (gdi_point{5000, 2000}));
    EXPECT_EQ(line->CanUndo(), 1);
    // Every band was drawn dotted and grey, each one twice (drawn, erased):
    // at the press, at the drag and at the release.
    int bands = 0;
    for (const std::string& l : dc.lines)
        if (l.find("pen=2/") != std::string::npos) {
            EXPECT_NE(l.find("808080"), std::string::npos) << l;
            ++bands;
        }
    EXPECT_EQ(bands, 4);
    // The length captions are inverted images, twice each like the band:
    // the release erases the last one too.
    int captions = 0;
    for (const std::string& l : dc.lines)
        captions += l.rfind("blt", 0) == 0;
    EXPECT_EQ(captions, 4);
    ASSERT_TRUE(db().Undo());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(FigureTools, TheLengthCaptionStandsAtTheBandsMiddleOnAScrolledView) {
    // The view's mapping scrolled 50 pixels right and 300 down: a tenth of
    // a pixel a unit.
    dc.set_map_mode(GDI_MM_ANISOTROPIC);
    dc.set_window_ext(1000, 1000);
    dc.set_viewport_ext(100, 100);
    dc.set_viewport_org(-50, -300);
    ASSERT_NE(LineTool(), nullptr);
    views().FireBeginDrag(1000, 2000, 0, &dc);
    views().FireDrag(5000, 2000, 0, &dc);
    // The band's middle (3000, 2000) is the device point (250, -100).
    std::vector<std::string> captions;
    for (const std::string& l : dc.lines)
        if (l.rfind("blt", 0) == 0) captions.push_back(l);
    // Drawn at the press, erased and drawn again at the drag.
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions.back().rfind("blt 250,-100 ", 0), 0u) << captions.back();
}

TEST_F(FigureTools, ADragFromTheOriginIsALineToo) {
    ZcDrawLineController* line = LineTool();
    Drag({0, 0}, {0, 3000});
    EXPECT_EQ(line->CurrentStep(), 1);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(line->CanUndo(), 1);
}

TEST_F(FigureTools, ShiftSnapsAndTheFixOptionsDrawFromTheLastLine) {
    ZcDrawLineController* line = LineTool();
    views().FireBeginDrag(1000, 1000, ZV_MK_SHIFT, &dc);
    views().FireEndDrag(4000, 1100, ZV_MK_SHIFT, &dc);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Ends(Lines()[0]).second.y, 1000);
    struct click_case {
        int fix_start, fix_length;
        gdi_point click;
        bool draws;
        gdi_point from, to;
    };
    const gdi_point end = line->End();
    const std::vector<click_case> cases = {
        {0, 0, {9000, 9000}, false, {}, {}},
        {1, 0, {1000, 5000}, true, {1000, 1000}, {1000, 5000}},
        {0, 1, {2000, 6000}, true, {2000, 6000}, {2000 + end.x - 1000, 6000}},
        {1, 1, {1000, 9000}, true, {1000, 1000}, {1000, 1000 + (end.x - 1000)}},
    };
    for (const click_case& c : cases) {
        line->SetFixStart(c.fix_start);
        line->SetFixLength(c.fix_length);
        const size_t before = Lines().size();
        views().FireClick(c.click.x, c.click.y, 0, &dc);
        ASSERT_EQ(Lines().size(), before + (c.draws ? 1 : 0)) << c.fix_start << c.fix_length;
        if (!c.draws) continue;
        EXPECT_EQ(Ends(Lines().back()).first, c.from);
        EXPECT_EQ(Ends(Lines().back()).second, c.to);
    }
}

TEST_F(FigureTools, TheLineToolsStepsAreItsInstructions) {
    ZcDrawLineController* line = LineTool();
    EXPECT_EQ(line->GetToolName(), "ﾌﾘｰ直線");
    const std::string one = line->GetStepText(-1);
    EXPECT_EQ(one.find("★"), std::string::npos) << one;
    EXPECT_EQ(one.rfind("①描画したい直線の始点で", 0), 0u) << one;
    EXPECT_NE(one.find("\r\n\r\n【ヒント】\r\n［始点を固定する］"), std::string::npos);
    EXPECT_EQ(line->GetStepText(1).rfind("②終点でボタンを離します", 0), 0u);
    EXPECT_EQ(line->GetStepText(2), "");
    // Choosing the line again goes back to the selection tool, which
    // selects the line drawn last.
    Drag({1000, 1000}, {2000, 1000});
    manager().OnCommand(ZcDrawLineController::kCommand);
    EXPECT_NE(dynamic_cast<ZcNeutralController*>(manager().GetCurrentController()), nullptr);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(manager().GetSelection()->GetFigures(), (std::vector<ZmObject*>{Lines()[0]}));
}

TEST_F(FigureTools, ClickShiftAndBoxSelect) {
    auto* a = test_polygon::Box(1000, 1000, 1000, 1000);
    auto* b = test_polygon::Box(4000, 1000, 1000, 1000);
    auto* c = test_polygon::Box(8000, 8000, 1000, 1000);
    for (ZmObject* o : {static_cast<ZmObject*>(a), static_cast<ZmObject*>(b), static_cast<ZmObject*>(c)})
        db().AddObject(o, 0);
    ZcSelection& sel = *manager().GetSelection();
    using list = std::vector<ZmObject*>;
    struct step {
        gdi_point at;
        uint32_t flags;
        list want;
    };
    const std::vector<step> steps = {
        // Clicks on the boxes' outlines.
        {{1000, 1500}, 0, {a}},
        {{4000, 1500}, ZV_MK_SHIFT, {a, b}},
        {{4000, 1500}, 0, {a, b}},  // a click on a selected figure keeps the rest
        {{1000, 1500}, ZV_MK_SHIFT, {b}},
        {{20000, 20000}, ZV_MK_SHIFT, {b}},
        {{20000, 20000}, 0, {}},
    };
    for (const step& s : steps) {
        views().FireLButtonDown(s.at.x, s.at.y, s.flags, &dc);
        EXPECT_EQ(sel.GetFigures(), s.want) << s.at.x << "," << s.at.y;
    }
    // A box from empty space around a and b.
    Drag({500, 500}, {6000, 3000});
    EXPECT_EQ(sel.GetFigures(), (list{a, b}));
    int boxes = 0;
    for (const std::string& l : dc.lines)
        boxes += l.find("pen=2/") != std::string::npos;
    EXPECT_EQ(boxes % 2, 0);
}

TEST_F(FigureTools, ArrowsMoveInGrowingStepsUntilTheKeyIsReleased) {
    auto* a = test_polygon::Box(1000, 1000, 1000, 1000);
    db().AddObject(a, 0);
    manager().GetSelection()->SelectOnly(a);
    std::vector<int32_t> moves;
    int32_t left = a->BoundingRect().left;
    for (int i = 0; i < 5; ++i) {
        views().FireKeyDown(39, 1, 0, &dc);
        moves.push_back(a->BoundingRect().left - left);
        left = a->BoundingRect().left;
    }
    EXPECT_EQ(moves, (std::vector<int32_t>{20, 20, 20, 40, 40}));
    views().FireKeyUp(39, 1, 0, &dc);
    const int32_t top = a->BoundingRect().top;
    views().FireKeyDown(38, 1, 0, &dc);
    EXPECT_EQ(a->BoundingRect().top - top, -20);
}

TEST_F(FigureTools, APasteLandsFourMillimetresAwayAndUndoesInOneStep) {
    auto* a = test_polygon::Box(1000, 1000, 1000, 1000);
    db().AddObject(a, 0);
    manager().GetSelection()->SelectOnly(a);
    auto* neutral = dynamic_cast<ZcNeutralController*>(manager().GetCurrentController());
    ASSERT_NE(neutral, nullptr);
    ASSERT_EQ(manager().OnCommand(57634), 1);  // copy
    ASSERT_EQ(manager().OnCommand(57637), 1);  // paste
    std::vector<ZmObject*> all;
    db().GetObjects(all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->BoundingRect().left, a->BoundingRect().left + 400);
    EXPECT_EQ(all[1]->BoundingRect().top, a->BoundingRect().top + 400);
    EXPECT_EQ(manager().GetSelection()->GetFigures(), (std::vector<ZmObject*>{all[1]}));
    ASSERT_EQ(manager().OnCommand(57643), 1);  // undo
    db().GetObjects(all);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(FigureTools, ADeletionTakesItsDependantsOnceInOneUndoStep) {
    auto* lead = new leader_polygon;
    lead->SetPoints({{0, 0}, {1000, 0}, {1000, 1000}});
    auto* graph = test_polygon::Box(2000, 0, 500, 500);
    auto* other = test_polygon::Box(5000, 0, 500, 500);
    // The dependant is selected too, and named twice.
    lead->followers = {graph, graph};
    for (ZmObject* o : {static_cast<ZmObject*>(lead), static_cast<ZmObject*>(graph), static_cast<ZmObject*>(other)})
        db().AddObject(o, 0);
    manager().GetSelection()->SelectOnly(lead);
    manager().GetSelection()->Add(graph);
    const size_t snapshots = db().SnapshotCount();
    area_reader reader;
    db().AddReceiver(&reader);
    ASSERT_EQ(manager().OnCommand(32772), 1);
    db().RemoveReceiver(&reader);
    EXPECT_EQ(reader.removed, 2);
    std::vector<ZmObject*> all;
    db().GetObjects(all);
    EXPECT_EQ(all, (std::vector<ZmObject*>{other}));
    EXPECT_EQ(db().SnapshotCount(), snapshots + 1);
    ASSERT_TRUE(db().Undo());
    db().GetObjects(all);
    EXPECT_EQ(all.size(), 3u);
}

}  // namespace
