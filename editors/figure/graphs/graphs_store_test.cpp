// The graph figures in documents: the gallery saved, reopened and saved to
// the same bytes and drawn from its stored data; the fixed defaults of older
// document versions; the recalculation of older axes; and stored values a
// document must not hold (a short group, foreign references, a truncation).
#include <cstring>

#include "editors/figure/figure_transfer.h"
#include "editors/figure/graphs/graphs_gallery_test_support.h"
#include "editors/figure/graphs/graphs_test_support.h"

namespace {

// Adapts the shapes' load to a yes or no: the base call answers 0 for success, so the comparison
// turns a status into true. Its message is dropped here, so a test that needs the text must call
// the base overload itself. This two-argument load hides the base one inside the class.
class GraphsStore : public GraphsTest {
  protected:
    // Reads document bytes; false when they are refused.
    static bool load(ZmGroup& into, const std::vector<uint8_t>& bytes) {
        std::string msg;
        return ShapesTest::load(into, bytes, msg) == 0;
    }
    using owned_group = loaded_group;
};

}  // namespace

// Stores the gallery, loads it and stores the copy again, then compares the bytes first and the
// graph data afterwards. A byte difference alone would not say which graph changed.
TEST_F(GraphsStore, TheGalleryReadsBackToTheSameBytes) {
    graphs_gallery::page page = graphs_gallery::make();
    EXPECT_EQ(page.refused, 1);  // x² - y = 0 is no straight line
    // The size is asserted before message 0 is read, because an empty list would make the index
    // invalid.
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_EQ(host->messages[0], "直線の式ではありません。");
    std::vector<uint8_t> first = store(page.figures);
    owned_group again;
    ASSERT_TRUE(load(again, first));
    std::vector<uint8_t> second = store(again.Children());
    // Compared apart from the bytes: mismatch stops at the end of the shorter range, so a second
    // store that only added bytes at its end would still leave differ.first at first.end().
    EXPECT_EQ(first.size(), second.size());
    auto differ = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    EXPECT_TRUE(differ.first == first.end()) << "first difference at " << (differ.first - first.begin());
    // The graphs come back with their data, drawn without a recalculation.
    auto* a = dynamic_cast<ZmAxis*>(page.figures[0]);
    // The gallery pushes its first axis before any other figure, so index 0 is the same axis on
    // both sides.
    auto* b = dynamic_cast<ZmAxis*>(again.Children()[0]);
    ASSERT_TRUE(a && b);
    // Groups and records are paired by index below, so unequal counts have to end the test here.
    ASSERT_EQ(a->GetFunctionGroups().size(), b->GetFunctionGroups().size());
    for (size_t i = 0; i < a->GetFunctionGroups().size(); ++i) {
        ZmFunctionGroup *ga = a->GetFunctionGroups()[i], *gb = b->GetFunctionGroups()[i];
        EXPECT_EQ(gb->kind, ga->kind);
        // A group is asked for the graph of its own kind, so one loop serves the formula, inverse
        // and point groups of this axis.
        const auto &da = ga->GetFunction(ga->kind)->GraphData(), &db_ = gb->GetFunction(gb->kind)->GraphData();
        ASSERT_EQ(da.size(), db_.size());
        for (size_t k = 0; k < da.size(); ++k) {
            EXPECT_EQ(da[k].x, db_[k].x);
            EXPECT_EQ(da[k].y, db_[k].y);
            EXPECT_EQ(da[k].gap, db_[k].gap);
        }
        // The reloaded graph must point at the reloaded axis. A link to any other axis would pass
        // the data checks above.
        EXPECT_EQ(gb->GetFunction(gb->kind)->Axis(), b);
    }
    EXPECT_EQ(trace(*a, kZmRenderScreen), trace(*b, kZmRenderScreen));
    // The page holds plain pointers and frees nothing itself. The figures are deleted last because
    // a and the traces above still use them.
    for (ZmObject* o : page.figures)
        delete o;
}

TEST_F(GraphsStore, OlderVersionsGetTheirDefaults) {
    // Each value set here differs from what the oldest row of the table expects, so the loaded
    // value shows whether it was read or replaced by a default. With a grid step of 0.5, for
    // example, version 100 gives 0 and version 104 gives 0.5.
    ZmAxisRange r = graphs_range(5, 10);
    r.xGridStep = r.yGridStep = 0.5;
    r.xTickStep = 2;
    r.showNumbers = 1;
    r.showTicks = 0;
    r.yImaginary = 1;
    r.xCaption = "θ";
    // Neighbouring rows lie on either side of a change in the format: the grid step is kept from
    // 104, the tick step, arrow head and caption are kept by 110, and the tick switch and
    // imaginary axis by 113. In the 104 row the grid step stays 0.5 while the tick step 2 comes
    // back as 5.
    const struct {
        int version;
        double grid, tick;
        int ticks, imaginary;
        int32_t head;
        const char* caption;
    } table[] = {
        {100, 0, 5, 1, 0, ZmArrowHead::TriangleSmall, "x"},
        {104, 0.5, 5, 1, 0, ZmArrowHead::TriangleSmall, "x"},
        {110, 0.5, 2, 1, 0, ZmArrowHead::SlenderSmall, "θ"},
        {113, 0.5, 2, 0, 1, ZmArrowHead::SlenderSmall, "θ"},
    };
    for (const auto& c : table) {
        std::unique_ptr<ZmAxis> a(graphs_axis(r));
        ZmFunctionGroup* g = graphs_group(a.get(), 1, graphs_text("x"));
        ASSERT_EQ(g->UpdateFunction(a.get()), 1);
        a->AddFunctionGroup(g);
        owned_group back;
        // The same version goes to the writer, so the bytes lack what that format did not hold and
        // the reader has to fill it in.
        ASSERT_TRUE(load(back, store({a.get()}, c.version))) << c.version;
        auto* b = dynamic_cast<ZmAxis*>(back.Children()[0]);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->range.xGridStep, c.grid) << c.version;
        EXPECT_EQ(b->range.xTickStep, c.tick) << c.version;
        EXPECT_EQ(b->range.showTicks, c.ticks) << c.version;
        EXPECT_EQ(b->range.yImaginary, c.imaginary) << c.version;
        EXPECT_EQ(b->StoredKinds()[1], c.head) << c.version;
        EXPECT_EQ(b->StoredKinds()[0], 0) << c.version;
        EXPECT_EQ(b->range.xCaption, c.caption) << c.version;
        EXPECT_EQ(b->LabelOffset(1), (gdi_point{})) << c.version;
        ZmFunctionGroup* bg = b->GetFunctionGroups()[0];
        EXPECT_EQ(bg->kind, 1);
        ZmFunctionNumericString* s = graphs_member(bg, 0);
        // Strings of 100 have no construct; strings below 111 no fill.
        EXPECT_EQ(s->GetConstruct() == nullptr, c.version < 101) << c.version;
        EXPECT_EQ(s->FillColour(), kZmNoColour);
    }
    // Function strings of 104 read no vector and of 106 no form.
    std::unique_ptr<ZmAxis> a(graphs_axis(r));
    ZmFunctionGroup* g = graphs_group(a.get(), 6, {});
    // Four different numbers, so that a swapped coordinate shows: x2 is the third and must come
    // back as 3.
    graphs_member(g, 13)->SetVectorPoints(1, 2, 3, 4);
    graphs_member(g, 0)->SetForm(1);
    a->AddFunctionGroup(g);
    // The versions surround two limits. 104 loses both the vector and the form, 106 returns x2 = 3
    // but form 0, and 107 returns 3 and 1.
    for (int version : {104, 106, 107}) {
        owned_group back;
        ASSERT_TRUE(load(back, store({a.get()}, version)));
        ZmFunctionGroup* bg = static_cast<ZmAxis*>(back.Children()[0])->GetFunctionGroups()[0];
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        graphs_member(bg, 13)->GetVectorPoints(x1, y1, x2, y2);
        EXPECT_EQ(x2, version < 105 ? 0 : 3) << version;
        EXPECT_EQ(graphs_member(bg, 0)->GetForm(), version < 107 ? 0 : 1) << version;
    }
    // A number line of 110 keeps its plus signs and reads no origin character.
    ZmNumberLine n;
    n.SetShowPlusSigns(1);
    n.SetOriginCharacter(1);
    for (auto [version, plus, origin] : {std::tuple{109, 0, 0}, {110, 1, 0}, {111, 1, 1}}) {
        ZmNumberLine back;
        // The number line is stored without a document around it, so the version travels in the
        // context. Writing and reading must share that context or the two sides would disagree
        // about the fields.
        zm_store_context ctx;
        ctx.version = version;
        ASSERT_TRUE(zm_load_object(back, zm_store_object(n, ctx), ctx));
        EXPECT_EQ(back.GetShowPlusSigns(), plus) << version;
        EXPECT_EQ(back.GetOriginCharacter(), origin) << version;
    }
}

TEST_F(GraphsStore, OlderAxesRecalculateAllButImplicitGraphs) {
    // 111 is the last version whose axes are recalculated on opening and 112 the first that keeps
    // its stored data.
    for (int version : {111, 112}) {
        ZmDocument doc;
        std::string msg;
        auto* a = graphs_axis(graphs_range(5, 10));
        ZmFunctionGroup* line = graphs_group(a, 1, graphs_text("x"));
        ZmFunctionGroup* curve = graphs_group(a, 7, graphs_text("x+y=0"));
        ZmFunctionNumericString* resolution = graphs_member(curve, 16);
        graphs_type(resolution->GetConstruct()->LeftBox(), "0.1", true);
        graphs_type(resolution->GetConstruct()->RightBox(), "0.1", true);
        // Both graphs are calculated before the formulas are changed below. That order leaves data
        // and formula in disagreement, which is how a recalculation becomes visible.
        ASSERT_EQ(line->UpdateFunction(a), 1);
        ASSERT_EQ(curve->UpdateFunction(a), 1);
        a->AddFunctionGroup(line);
        a->AddFunctionGroup(curve);
        // Both formulas change after their data were made.
        graphs_type(graphs_member(line, 0)->Body(), "+1");
        graphs_type(graphs_member(curve, 15)->Body(), "+1");
        // A copy of the records, since the axis that holds the originals is deleted before the
        // comparison.
        std::vector<GraphRecord> stored_curve = curve->GetFunction(7)->GraphData();
        std::vector<uint8_t> bytes = store({a}, version);
        delete a;
        // The bytes are opened through a document, not through the fixture's load, and the figures
        // are then fetched from the database.
        ASSERT_EQ(doc.OpenContents(bytes, msg), 1) << msg;
        std::vector<ZmObject*> objects;
        db().GetObjects(objects);
        auto* b = static_cast<ZmAxis*>(objects[0]);
        ZmFunction* l = b->GetFunctionGroups()[0]->GetFunction(1);
        ZmFunction* c = b->GetFunctionGroups()[1]->GetFunction(7);
        // y = x + 1 at x = -5 is -4 (recalculated); y = x gives -5.
        EXPECT_EQ(l->GraphData()[0].y, version < 112 ? 4000 : 5000) << version;
        // The implicit curve must keep its old records in both versions, although its formula
        // gained "+1" as well.
        ASSERT_EQ(c->GraphData().size(), stored_curve.size()) << version;
        EXPECT_EQ(c->GraphData()[0].x, stored_curve[0].x) << version;
        EXPECT_EQ(c->GraphData()[0].y, stored_curve[0].y) << version;
        // Empties the shared database so that the next version does not meet this round's figures.
        db().DeleteAll();
    }
}

TEST_F(GraphsStore, StoredValuesADocumentMustNotHold) {
    std::unique_ptr<ZmAxis> a(graphs_axis(graphs_range()));
    // A group of 26 members: the count written one short.
    std::unique_ptr<ZmFunctionGroup> g(graphs_group(a.get(), 1, graphs_text("x")));
    std::vector<uint8_t> bytes = zm_store_object(*g, zm_bare_transfer_context());
    // The member count 27 as two bytes, low byte first, with the two bytes that follow it. The
    // longer pattern makes a chance match earlier in the record less likely.
    const uint8_t mark[4] = {27, 0, 0xFF, 0xFF};
    auto at = std::search(bytes.begin(), bytes.end(), mark, mark + 4);
    ASSERT_NE(at, bytes.end());
    *at = 26;
    ZmFunctionGroup short_group;
    EXPECT_FALSE(zm_load_object(short_group, bytes, zm_bare_transfer_context()));
    *at = 27;
    // With the count restored the same bytes load, which shows that the count alone caused the
    // refusal.
    ZmFunctionGroup whole;
    EXPECT_TRUE(zm_load_object(whole, bytes, zm_bare_transfer_context()));
    // A point where a graph belongs.
    std::unique_ptr<ZmFunctionGroup> wrong(graphs_group(a.get(), 1, graphs_text("x")));
    ZmObject* graph = wrong->GetMembers()[2];
    ZmObject* point = wrong->GetMembers()[26];
    // The number of members stays right here and only the class in one place is wrong, so this
    // reaches a different check from the short count.
    wrong->ReplaceMember(graph, zm_factory().CreateFigure(ZmFunctionPoint::kFactoryId));
    delete graph;
    ZmFunctionGroup misplaced;
    EXPECT_FALSE(zm_load_object(misplaced, zm_store_object(*wrong, zm_bare_transfer_context()),
                                zm_bare_transfer_context()));
    (void)point;

    // A graph calculated from another group's formula, or for another axis.
    for (bool other_axis : {false, true}) {
        auto* first = graphs_axis(graphs_range());
        auto* second = graphs_axis(graphs_range(), {20000, 1000});
        ZmFunctionGroup* mine = graphs_group(first, 1, graphs_text("x"));
        ZmFunctionGroup* theirs = graphs_group(second, 1, graphs_text("2x"));
        // Either the formula or the axis is foreign, never both, so each reference is tested by
        // itself.
        if (other_axis)
            mine->GetFunction(1)->Recalculate(graphs_member(mine, 0), nullptr, graphs_member(mine, 1), second);
        else
            mine->GetFunction(1)->Recalculate(graphs_member(theirs, 0), nullptr, graphs_member(mine, 1), first);
        first->AddFunctionGroup(mine);
        second->AddFunctionGroup(theirs);
        owned_group back;
        // Both axes are in the document, so the foreign reference does find an object. It is
        // refused for belonging to the wrong group or axis.
        EXPECT_FALSE(load(back, store({first, second}))) << other_axis;
        delete first;
        delete second;
    }
    // A graph standing alone in a drawing refers to nothing: one whose
    // strings and axis came along as copies is refused.
    {
        auto* axis = graphs_axis(graphs_range());
        ZmFunctionGroup* g = graphs_group(axis, 1, graphs_text("x"));
        ASSERT_EQ(g->UpdateFunction(axis), 1);
        axis->AddFunctionGroup(g);
        owned_group back;
        EXPECT_FALSE(load(back, store({g->GetFunction(1)})));
        // The group's point is tried as well as its graph, so the rule is shown for both classes.
        EXPECT_FALSE(load(back, store({g->GetMembers()[26]})));
        delete axis;
    }
    // A cut document fails to load, leaving nothing.
    std::vector<uint8_t> cut = store({a.get()});
    cut.resize(cut.size() / 2);
    owned_group back;
    EXPECT_FALSE(load(back, cut));
    // Nothing read before the cut may stay behind as a child of the receiving group.
    EXPECT_EQ(back.GetChildCount(), 0);
}
