// The text, text-editing, embedded-object, vertex-name, grid and region
// tools fed through the view manager in model units with a tracing device:
// a click places an empty text and hands it to the editing tool, a click
// beside it leaves; an embedded object says it cannot be opened and stays;
// names go one a vertex outside the polygon's corners in one undo step;
// the grid builds only whole cells dragged towards the lower right; the
// region tool is there only for one number line.
#include <gtest/gtest.h>

#include "editors/figure/figure_ole_object.h"
#include "editors/figure/figure_test_support.h"
#include "editors/figure/graphs/grid_figure.h"
#include "editors/figure/graphs/number_line.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/shapes/shapes_string.h"
#include "editors/figureui/view_manager.h"
#include "editors/tools/angle_string_controller.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/domain_controller.h"
#include "editors/tools/figure_tools.h"
#include "editors/tools/figure_tools_test_support.h"
#include "editors/tools/grid_controller.h"
#include "editors/tools/neutral_controller.h"
#include "editors/tools/string_controller.h"
#include "platform/gdi/gdi_trace_dc.h"

namespace {

// Feeds commands, clicks and drags to the real manager and views, and reads the results from the
// database, the selection and the lines traced by the device.
class TextTools : public FigureToolsTest {
  protected:
    static ZcController* current() { return manager().GetCurrentController(); }
    void Drag(gdi_point from, gdi_point to) { PressAndDrag(from, to, 0); }
    static ZmPolygon* Polygon(const std::vector<gdi_point>& points) {
        // The database holds the polygon from AddObject on; the tests use the pointer but never
        // delete it.
        auto* p = new ZmPolygon;
        p->SetVertices(points);
        db().AddObject(p, 0);
        p->Update();
        return p;
    }
    ZcDrawAngleStringController* NameTool(const std::string& text) {
        manager().OnCommand(ZcDrawAngleStringController::kCommand);
        auto* tool = dynamic_cast<ZcDrawAngleStringController*>(current());
        // Null when the command did not bring up the tool, and the text is then not set. Callers
        // that drop the result learn of it only through their later checks.
        if (tool) tool->SetText(text);
        return tool;
    }
    // Collects the messages shown instead of waiting for a user. Each test has its own fixture
    // object, so texts() starts empty.
    zv_recording_answerer messages;
};

TEST_F(TextTools, AClickPlacesAnEmptyTextAndTheEditingToolTakesIt) {
    manager().OnCommand(ZcDrawStringController::kCommand);
    auto* tool = dynamic_cast<ZcDrawStringController*>(current());
    ASSERT_NE(tool, nullptr);
    // The figure kept for the click is never selected.
    ASSERT_NE(tool->Prepared(), nullptr);
    EXPECT_EQ(manager().GetSelection()->GetCount(), 0);
    views().FireClick(2000, 3000, 0, &dc);
    const std::vector<ZmString*> texts = All<ZmString>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Text(), "");
    // The box is the click plus 50 by 100. It can still be read after the handover because
    // Deactivate leaves the placement alone; only the next Activate clears it.
    EXPECT_EQ(tool->Placement(), (gdi_rect{2000, 3000, 2050, 3100}));
    // The text's origin is the middle of that box: 2000 + 25 and 3000 + 50.
    EXPECT_EQ(texts[0]->Origin(), (gdi_point{2025, 3050}));
    EXPECT_EQ(db().SnapshotCount(), 1u);
    auto* edit = dynamic_cast<ZcEditStringController*>(current());
    ASSERT_NE(edit, nullptr);
    // The cast above would also accept a derived class, so this rules out the vertex-name tool.
    EXPECT_EQ(dynamic_cast<ZcDrawAngleStringController*>(current()), nullptr);
    EXPECT_EQ(edit->Edited(), texts[0]);
    EXPECT_EQ(manager().GetSelection()->GetFigures(), (std::vector<ZmObject*>{texts[0]}));
}

TEST_F(TextTools, ADoubleClickedTextIsEditedUntilAClickBesideIt) {
    auto* s = new ZmString;
    s->SetTextRect(3000, 3000, 3050, 3100);
    s->SetTextAndUpdate("abc");
    db().AddObject(s, 0);
    // Read after the text is set, as the box then need not be the 50 by 100 given above.
    const gdi_rect box = s->BoundingRect();
    const gdi_point inside{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    views().FireLButtonDblClk(inside.x, inside.y, 0, &dc);
    auto* edit = dynamic_cast<ZcEditStringController*>(current());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Edited(), s);
    zc_text_record record;
    ASSERT_TRUE(edit->GetTextRecord(record));
    EXPECT_EQ(record.text, "abc");
    // A click within the text belongs to the editing and does not end it.
    views().FireClick(inside.x, inside.y, 0, &dc);
    EXPECT_EQ(current(), edit);
    views().FireClick(15000, 15000, 0, &dc);
    EXPECT_NE(dynamic_cast<ZcNeutralController*>(current()), nullptr);
    // The click beside the text both ends the editing and empties the selection.
    EXPECT_EQ(manager().GetSelection()->GetCount(), 0);
}

TEST_F(TextTools, AnEmbeddedObjectCannotBeOpenedAndStays) {
    auto* o = new ZmOleObject;
    o->SetRect({2000, 2000, 6000, 5000});
    db().AddObject(o, 0);
    // What a double click on it dispatches (it draws nothing to be hit).
    manager().GetSelection()->SelectOnly(o);
    manager().OpenFigure(o->GetTypeId(), o, {4000, 3000});
    // One attempt gives exactly one message, and afterwards the object is still in the drawing.
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0],
              "ｵﾌﾞｼﾞｪｸﾄの作成に失敗しました。ｼｽﾃﾑ ﾚｼﾞｽﾄﾘにｵﾌﾞｼﾞｪｸﾄが登録されているか確認してください。");
    EXPECT_NE(dynamic_cast<ZcNeutralController*>(current()), nullptr);
    EXPECT_EQ(All<ZmOleObject>(), (std::vector<ZmOleObject*>{o}));
}

TEST_F(TextTools, NamesGoOneAVertexOutsideItsCorner) {
    // Both polygons run down the left side first, anticlockwise on the page, so naming starts at
    // the first stored vertex.
    const std::vector<gdi_point> square = {{1000, 1000}, {1000, 5000}, {5000, 5000}, {5000, 1000}};
    const std::vector<gdi_point> triangle = {{1000, 1000}, {1000, 5000}, {5000, 5000}};
    // A full-width A, B and C in Shift-JIS.
    const std::string wide = "\x82\x60\x82\x61\x82\x62";
    // The labels expected are one a character, not one a byte: the six bytes of the wide text make
    // three names.
    struct name_case {
        std::vector<gdi_point> polygon;
        std::string text;
        std::vector<std::string> labels;
    };
    // Names and corners need not match in number: "ABC" leaves the square's fourth corner bare,
    // "ABCDE" loses D and E on a triangle, and an empty text names nothing.
    const std::vector<name_case> cases = {
        {square, "ABC", {"A", "B", "C"}},
        {triangle, "ABCDE", {"A", "B", "C"}},
        {triangle, wide, {"\x82\x60", "\x82\x61", "\x82\x62"}},
        {square, "", {}},
    };
    for (const name_case& c : cases) {
        // Clears the labels of the case before, so the count below is this case's alone.
        db().DeleteAll();
        ZmPolygon* p = Polygon(c.polygon);
        ZcDrawAngleStringController* tool = NameTool(c.text);
        ASSERT_NE(tool, nullptr);
        // While the tool waits, the selection holds its template label, not the polygon.
        EXPECT_EQ(manager().GetSelection()->GetFigures(), (std::vector<ZmObject*>{tool->Template()}));
        // Counted after the polygon is added and the tool chosen, so the difference is the click's
        // own.
        const size_t snapshots = db().SnapshotCount();
        // The point is on the left edge from (1000,1000) to (1000,5000), which the square and the
        // triangle share.
        views().FireClick(1000, 3000, 0, &dc);
        EXPECT_EQ(tool->LastPolygon(), p);
        const std::vector<ZmString*> labels = All<ZmString>();
        ASSERT_EQ(labels.size(), c.labels.size()) << c.text;
        std::vector<gdi_point> corners;
        // Labels are compared with the corners in this oriented order, which can differ from the
        // stored one.
        p->GetOrientedVertices(corners);
        // Each coordinate is divided before it is added, so the centre may be a unit low: the
        // triangle's x is 333 + 333 + 1666 = 2332 where 7000 / 3 is 2333. The tolerance of 2 below
        // covers this.
        gdi_point centre{};
        for (gdi_point v : corners)
            centre.x += v.x / int32_t(corners.size()), centre.y += v.y / int32_t(corners.size());
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i]->Text(), c.labels[i]);
            // The label's box is centred half its height out from its
            // corner, away from the centroid.
            const gdi_rect b = labels[i]->BoundingRect();
            const double mx = (b.left + b.right) / 2.0, my = (b.top + b.bottom) / 2.0;
            // For the square's corner (1000,1000) and centre (3000,3000) the offset is
            // (-2000,-2000), its length about 2828. A label 100 high would then be centred 50
            // units out, near (965,965).
            const double ox = corners[i].x - centre.x, oy = corners[i].y - centre.y;
            const double length = std::hypot(ox, oy);
            EXPECT_NEAR(mx, corners[i].x + b.height() / 2.0 * ox / length, 2.0) << i;
            EXPECT_NEAR(my, corners[i].y + b.height() / 2.0 * oy / length, 2.0) << i;
        }
        // One undo step for the whole click, none when nothing was named.
        EXPECT_EQ(db().SnapshotCount(), snapshots + (labels.empty() ? 0 : 1));
        // Leaves the naming tool, so the next case's command starts it afresh.
        manager().SetNeutral();
    }
}

TEST_F(TextTools, AClockwisePolygonIsNamedFromItsLastVertexAndUndoneAtOnce) {
    // Clockwise on the page (y down): a positive shoelace sum.
    ZmPolygon* p = Polygon({{1000, 1000}, {5000, 1000}, {5000, 5000}, {1000, 5000}});
    // The cross products of the stored vertices add up to +32,000,000, which is the clockwise
    // case, so the naming order begins at (1000,5000).
    NameTool("ABCD");
    views().FireClick(1000, 3000, 0, &dc);
    const std::vector<ZmString*> labels = All<ZmString>();
    ASSERT_EQ(labels.size(), 4u);
    // "A" sits by the last stored vertex, below and left of the square.
    const gdi_rect a = labels[0]->BoundingRect();
    // That corner is lower left of the centre (3000,3000), so the outward shift takes the label
    // left past x 1000 and down past y 5000.
    EXPECT_LT(a.left, 1000);
    EXPECT_GT(a.bottom, 5000);
    (void)p;
    // One Undo takes away all four labels together and leaves the polygon they were put on.
    ASSERT_TRUE(db().Undo());
    EXPECT_TRUE(All<ZmString>().empty());
    EXPECT_EQ(All<ZmPolygon>().size(), 1u);
}

TEST_F(TextTools, AClickBesideEveryPolygonAsksForOne) {
    Polygon({{1000, 1000}, {1000, 5000}, {5000, 5000}});
    NameTool("ABC");
    // Far outside the triangle, so no polygon is hit: the tool asks for one and adds no label.
    views().FireClick(15000, 15000, 0, &dc);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"多角形を選択してください。"}));
    EXPECT_TRUE(All<ZmString>().empty());
}

TEST_F(TextTools, TheGridHoldsOnlyWholeCellsDraggedTowardsTheLowerRight) {
    manager().OnCommand(ZcDrawGridController::kCommand);
    auto* tool = dynamic_cast<ZcDrawGridController*>(current());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetCellSize(), 1000);
    // A sum of zero means that neither the start nor the length can be fixed.
    EXPECT_EQ(tool->CanFixStart() + tool->CanFixLength(), 0);
    // 2500 by 1200 with cells of 1000 gives two whole cells across and one down; the remaining 500
    // and 200 get no lines.
    Drag({0, 0}, {2500, 1200});
    // The last band shows two by one cells: lines at x 0, 1000, 2000 down to
    // 1000 and at y 0 and 1000 across to 2000.
    for (const char* l : {"line 0,0 0,1000", "line 1000,0 1000,1000", "line 2000,0 2000,1000", "line 0,0 2000,0",
                          "line 0,1000 2000,1000"})
        EXPECT_NE(std::find_if(dc.lines.begin(), dc.lines.end(),
                               [&](const std::string& s) { return s.rfind(l, 0) == 0; }),
                  dc.lines.end())
            << l;
    // No band during the drag may reach a third cell, so no traced line starts at x 3000.
    EXPECT_EQ(std::count_if(dc.lines.begin(), dc.lines.end(),
                            [](const std::string& s) { return s.rfind("line 3000", 0) == 0; }),
              0);
    std::vector<ZmGrid*> grids = All<ZmGrid>();
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0]->Spacing(), 1000);
    const gdi_rect r = grids[0]->LocalRect();
    const gdi_point c = grids[0]->Centre();
    // The local rectangle is relative to the centre, so adding the centre gives page coordinates.
    // The figure keeps the whole dragged area, 2500 by 1200, not the 2000 by 1000 covered by
    // cells.
    EXPECT_EQ((gdi_rect{r.left + c.x, r.top + c.y, r.right + c.x, r.bottom + c.y}), (gdi_rect{0, 0, 2500, 1200}));
    EXPECT_EQ(tool->CurrentStep(), 1);
    // The tool is ready for another drag, with its pending grid selected.
    EXPECT_EQ(manager().GetSelection()->GetFigures(), (std::vector<ZmObject*>{tool->Pending()}));

    struct refused {
        gdi_point from, to;
    };
    // The first drag goes up and left; the second is 999 wide, one unit short of a cell, so its
    // height of five cells does not help.
    for (const refused& c : std::vector<refused>{{{1000, 1000}, {500, 500}}, {{0, 0}, {999, 5000}}}) {
        // The device keeps adding to its lines, so the earlier drag's must go before this one is
        // judged.
        dc.lines.clear();
        Drag(c.from, c.to);
        EXPECT_EQ(All<ZmGrid>().size(), 1u);
        // Only the backward drag is checked for drawing nothing at all.
        if (c.to.x < c.from.x) {
            EXPECT_TRUE(dc.lines.empty());
        }
    }
}

TEST_F(TextTools, TheRegionToolIsThereForOneNumberLineOnly) {
    auto* line = new ZmNumberLine;
    line->SetPosition(1000, 3000);
    db().AddObject(line, 0);
    auto* other = new ZmPolygon;
    other->SetVertices({{0, 0}, {100, 0}, {100, 100}});
    db().AddObject(other, 0);
    manager().GetSelection()->SelectOnly(line);
    // A number line is in the selection, but not alone, and that is enough to refuse the tool.
    manager().GetSelection()->Add(other);
    manager().OnCommand(ZcDrawDomainController::kCommand);
    EXPECT_NE(dynamic_cast<ZcNeutralController*>(current()), nullptr);
    manager().GetSelection()->SelectOnly(line);
    manager().OnCommand(ZcDrawDomainController::kCommand);
    auto* tool = dynamic_cast<ZcDrawDomainController*>(current());
    ASSERT_NE(tool, nullptr);
    // The tool works on the line that was selected when it was chosen.
    EXPECT_EQ(tool->NumberLine(), line);
    EXPECT_EQ(tool->CurrentStep(), 1);
    EXPECT_EQ(tool->guidance_id, 61467);
}

}  // namespace
