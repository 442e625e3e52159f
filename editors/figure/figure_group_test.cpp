// Groups: their answers for all children, order changes, the stored form
// (persistent children only, copies read back as groups), duplicates, and
// the archive copies undo is built on, which replace nothing when they fail.
#include "editors/figure/figure_group.h"

#include "editors/figure/figure_invisible_rect.h"
#include "editors/figure/figure_numeric_string.h"
#include "editors/figure/figure_test_support.h"
#include "editors/figure/figure_transfer.h"

namespace {

class FigureGroup : public FigureTest {
  protected:
    // A group owned by the test: its children are deleted with it.
    struct owned_group : ZmGroup {
        ~owned_group() override { DestroyChildren(); }
    };
};

std::vector<ZmObject*> children(const ZmGroup& g) {
    std::vector<ZmObject*> out;
    g.GetChildren(out);
    return out;
}

}  // namespace

TEST_F(FigureGroup, AnEmptyGroupCanMoveButHasNoAttributes) {
    ZmGroup g;
    EXPECT_EQ(g.CanMove(), 1);
    EXPECT_EQ(g.CanRotate(), 1);
    EXPECT_EQ(g.CanFlip(), 1);
    EXPECT_EQ(g.HasAttributes(), 1);
    EXPECT_EQ(g.CanSetFillColor(), 0);
    EXPECT_EQ(g.CanSetLineWidth(), 0);
    gdi_color c;
    int32_t w;
    EXPECT_EQ(g.GetLineColor(c), 0);
    EXPECT_EQ(g.GetLineWidth(w), 0);
    EXPECT_EQ(g.IndexOf(&g), 2147483647);
    EXPECT_EQ(g.GetChildAt(0), nullptr);
}

TEST_F(FigureGroup, AttributesAnswerForEveryChild) {
    owned_group g;
    auto* a = test_polygon::Box(0, 0, 100, 100);
    auto* b = test_polygon::Box(200, 0, 100, 100);
    g.Add(a);
    g.Add(b);
    EXPECT_EQ(g.SetLineColor(0x0000FF), 1);
    gdi_color c = 0;
    EXPECT_EQ(g.GetLineColor(c), 1);
    EXPECT_EQ(c, 0x0000FFu);
    b->SetLineColor(0xFF0000);
    EXPECT_EQ(g.GetLineColor(c), 0);
    EXPECT_EQ(c, 0x0000FFu);
    EXPECT_EQ(g.CanSetFillColor(), 1);
    // One child that stores no attribute words, nested one level down.
    auto* inner = new ZmGroup;
    inner->Add(new ZmUIInvisibleRect);
    g.Add(inner);
    EXPECT_EQ(g.HasAttributes(), 0);
}

TEST_F(FigureGroup, OrderChangesStopAtTheEnds) {
    owned_group g;
    auto* a = test_polygon::Box(0, 0, 10, 10);
    auto* b = test_polygon::Box(0, 0, 10, 10);
    auto* c = test_polygon::Box(0, 0, 10, 10);
    for (auto* o : {a, b, c})
        g.Add(o);
    const struct {
        const char* what;
        std::function<void()> op;
        std::vector<ZmObject*> order;
    } steps[] = {
        {"head one back", [&] { g.MoveStep(a, -1); }, {a, b, c}},
        {"tail one forward", [&] { g.MoveStep(c, 1); }, {a, b, c}},
        {"head one forward", [&] { g.MoveStep(a, 1); }, {b, a, c}},
        {"to the back", [&] { g.SendToBack(c); }, {c, b, a}},
        {"to the front", [&] { g.BringToFront(c); }, {b, a, c}},
        {"absent", [&] { g.BringToFront(&g); }, {b, a, c}},
    };
    for (auto& s : steps) {
        s.op();
        EXPECT_EQ(children(g), s.order) << s.what;
    }
}

TEST_F(FigureGroup, TransformsAndHitsGoToTheChildren) {
    owned_group g;
    auto* a = test_polygon::Box(0, 0, 1000, 1000);
    g.Add(a);
    g.Update();
    g.Move(500, 0);
    EXPECT_EQ(a->World()[0], (gdi_point{500, 0}));
    EXPECT_EQ(g.Matrix(), ZpMath::TranslationMatrix(500, 0));
    g.Update();
    EXPECT_EQ(g.BoundingRect(), a->BoundingRect());
    EXPECT_EQ(g.HitTestBox(1000, 500), 1);
    EXPECT_EQ(g.HitTestBox(100, 500), 0);
    // Snapping empties the group's own rectangle.
    gdi_point p{0, 0};
    EXPECT_EQ(g.SnapPoint(p), 0);
    EXPECT_TRUE(g.BoundingRect().empty());
}

TEST_F(FigureGroup, StoredGroupsKeepOnlyPersistentChildren) {
    owned_group g;
    g.Add(test_polygon::Box(0, 0, 10, 10));
    g.Add(new ZmUIInvisibleRect);
    g.Add(test_polygon::Box(0, 0, 20, 20));
    owned_group back;
    ASSERT_TRUE(zm_load_object(back, zm_store_object(g, {}), {}));
    EXPECT_EQ(back.GetChildCount(), 2);
    // The formula control's form keeps every child.
    zm_store_context control;
    control.control_form = true;
    owned_group all;
    ASSERT_TRUE(zm_load_object(all, zm_store_object(g, control), control));
    EXPECT_EQ(all.GetChildCount(), 3);
    // A copy buffer holds duplicates and stores as a group.
    ZmCopy copies;
    copies.Add(g.GetChildAt(0));
    copies.Add(g.GetChildAt(1));  // no duplicate: a null entry
    ASSERT_EQ(copies.GetChildCount(), 2);
    EXPECT_NE(copies.GetChildAt(0), g.GetChildAt(0));
    EXPECT_EQ(copies.GetChildAt(1), nullptr);
    EXPECT_EQ(&copies.GetRuntimeClass(), &ZmGroup::klass);
    copies.DestroyChildren();
}

TEST_F(FigureGroup, DuplicatesLeaveOutWhatCannotBeCopied) {
    owned_group g;
    g.Add(test_polygon::Box(0, 0, 10, 10));
    g.Add(ZmNumericString::New());  // no copy of its own
    std::unique_ptr<ZmGroup> copy(static_cast<ZmGroup*>(g.Duplicate(&g)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetChildCount(), 1);
    copy->DestroyChildren();
}

TEST_F(FigureGroup, CopiesReplaceNothingWhenTheyFail) {
    owned_group source;
    source.Add(test_polygon::Box(0, 0, 100, 100));
    source.Add(test_polygon::Box(200, 0, 100, 100));
    owned_group target;
    target.Add(test_polygon::Box(5, 5, 5, 5));
    // An empty source copies nothing and changes nothing.
    owned_group empty;
    EXPECT_TRUE(target.CopyFrom(&empty));
    EXPECT_EQ(target.GetChildCount(), 1);
    EXPECT_TRUE(target.CopyFrom(&source));
    EXPECT_EQ(target.GetChildCount(), 2);
    EXPECT_NE(target.GetChildAt(0), source.GetChildAt(0));
    // A child that cannot be read back fails the whole copy.
    source.Add(test_polygon::Make({{kZmMaxStoredCoordinate + 1, 0}, {0, 0}, {0, 10}}));
    ZmObject* kept = target.GetChildAt(0);
    EXPECT_FALSE(target.CopyFrom(&source));
    EXPECT_EQ(target.GetChildCount(), 2);
    EXPECT_EQ(target.GetChildAt(0), kept);
    EXPECT_FALSE(source.RestoreInto(&target));
    EXPECT_EQ(target.GetChildAt(0), kept);
}
