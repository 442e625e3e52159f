// The drawing: adding and removing with their notifications, ten undo
// snapshots, grouping and ungrouping with undo, picks past paint regions,
// the paint-region refresh, the factory's table and its deletion at idle.
#include "editors/figure/figure_database.h"

#include "editors/figure/figure_invisible_rect.h"
#include "editors/figure/figure_numeric_string.h"
#include "editors/figure/figure_ole_object.h"
#include "editors/figure/figure_test_support.h"

namespace {

class FigureDatabase : public FigureViewTest {
  protected:
    // A new list on each call. Undo replaces the drawing's objects, so tests ask again after it
    // instead of using pointers from before.
    std::vector<ZmObject*> objects() {
        std::vector<ZmObject*> out;
        db().GetObjects(out);
        return out;
    }
};

// A paint region: the figure of type 20, which counts its updates.
struct paint_region : test_polygon {
    // The type id alone makes this a paint for the database, which asks GetTypeId and not the
    // class.
    paint_region() { type_id_ = kZmPaintTypeId; }
    void Update() override {
        ++updates;
        test_polygon::Update();
    }
    int updates = 0;
};

paint_region* paint_box(int32_t x, int32_t y, int32_t w, int32_t h) {
    auto* p = new paint_region;
    p->SetFillColor(0xCCCCCC);
    p->SetPoints({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
    return p;
}

// A figure that counts its releases and deletions.
struct counted : test_polygon {
    // Shared by all instances and kept from test to test, so a test sets them to 0 before it
    // counts.
    static inline int released = 0, deleted = 0;
    counted() { SetPoints({{0, 0}, {10, 0}, {0, 10}}); }
    ~counted() override { ++deleted; }
    void OnReleased() override { ++released; }
};

struct ole_counted : ZmOleObject {
    int school = 0;
    // Only counts the call; the base class's own work is not done.
    void ApplySchoolType() override { ++school; }
};

}  // namespace

TEST_F(FigureDatabase, TenEditsCanBeUndone) {
    for (int i = 0; i < 11; ++i)
        db().AddObject(test_polygon::Box(i * 100, 0, 50, 50), 1);
    // Eleven adds take snapshots of 0 to 10 boxes. The first, of the empty drawing, has dropped
    // out, so ten undos end at the drawing with one box, the one at x 0.
    EXPECT_EQ(db().SnapshotCount(), kZmUndoDepth);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(db().Undo());
    ASSERT_EQ(objects().size(), 1u);
    EXPECT_EQ(static_cast<test_polygon*>(objects()[0])->World()[0], (gdi_point{0, 0}));
    EXPECT_EQ(db().CanUndo(), 0);
    EXPECT_FALSE(db().Undo());
    EXPECT_EQ(objects().size(), 1u);
}

TEST_F(FigureDatabase, UndoTellsEachRestoredFigureChanged) {
    db().AddObject(test_polygon::Box(0, 0, 50, 50), 1);
    db().AddObject(test_polygon::Box(100, 0, 50, 50), 1);
    figure_recorder rec;
    // Added after both boxes, so the recorder holds only what Undo sends.
    db().AddReceiver(&rec);
    ASSERT_TRUE(db().Undo());
    // The snapshot from before the second add holds one box, hence one change.
    EXPECT_EQ(rec.count("changed"), 1);
    EXPECT_EQ(rec.count("added") + rec.count("removed") + rec.count("removed none"), 0);
    // The recorder is a local object and must leave the list before it goes out of scope.
    db().RemoveReceiver(&rec);
}

TEST_F(FigureDatabase, AFailedSnapshotIsNotKept) {
    // Records the empty drawing, the only good snapshot in this test.
    db().AddObject(test_polygon::Box(0, 0, 50, 50), 1);
    // A figure whose stored form cannot be read back.
    db().AddObject(test_polygon::Make({{kZmMaxStoredCoordinate + 1, 0}, {0, 0}, {0, 10}}), 0);
    size_t before = db().SnapshotCount();
    EXPECT_FALSE(db().SaveUndoSnapshot());
    EXPECT_EQ(db().SnapshotCount(), before);
    // Undo goes back to the last good snapshot, never to an emptied drawing.
    db().AddObject(test_polygon::Box(300, 0, 50, 50), 1);
    // The unreadable figure is still in the drawing, so this add gets no snapshot either, though
    // its box goes in.
    EXPECT_EQ(db().SnapshotCount(), before);
    ASSERT_TRUE(db().Undo());
    // Nothing is left because the good snapshot was taken before the first box; the undo takes
    // back all three adds at once.
    EXPECT_EQ(objects().size(), 0u);
}

TEST_F(FigureDatabase, AddingAndRemovingTell) {
    auto* f = test_polygon::Box(0, 0, 50, 50);
    figure_recorder rec;
    db().AddReceiver(&rec);
    db().AddObject(f, 1);
    db().RemoveObject(f, 1);
    std::vector<std::string> whats;
    for (auto& e : rec.events)
        whats.push_back(e.what);
    EXPECT_EQ(whats, (std::vector<std::string>{"added", "removed", "removed none"}));
    // The object has been released by now: its address is compared, never followed.
    EXPECT_EQ(rec.events[1].object, f);
    // One snapshot for the add and one for the removal.
    EXPECT_EQ(db().SnapshotCount(), 2u);
    // An embedded-object figure applies the school type but records no snapshot.
    auto* ole = new ole_counted;
    db().AddObject(ole, 1);
    EXPECT_EQ(ole->school, 1);
    EXPECT_EQ(db().SnapshotCount(), 2u);
    db().RemoveReceiver(&rec);
}

TEST_F(FigureDatabase, GroupingKeepsTheOrderAndUndoes) {
    auto* a = test_polygon::Box(0, 0, 100, 100);
    auto* b = test_polygon::Box(200, 0, 100, 100);
    auto* c = test_polygon::Box(400, 0, 100, 100);
    for (auto* o : {a, b, c})
        db().AddObject(o, 0);
    auto* g = factory().CreateGroup(0);
    // Listed against their order in the drawing, to show below that the drawing's order wins.
    g->Add(c);
    g->Add(a);
    db().GroupObjects(g);
    ASSERT_EQ(objects(), (std::vector<ZmObject*>{b, g}));
    EXPECT_EQ(g->GetChildAt(0), a);
    EXPECT_EQ(g->GetChildAt(1), c);
    ASSERT_TRUE(db().Undo());
    ASSERT_EQ(objects().size(), 3u);
    // The restored boxes are new objects, so they are told apart by their left edges and not by a,
    // b and c.
    std::vector<int32_t> lefts;
    for (ZmObject* o : objects())
        lefts.push_back(static_cast<test_polygon*>(o)->World()[0].x);
    EXPECT_EQ(lefts, (std::vector<int32_t>{0, 200, 400}));
    // Ungrouping and undoing brings the group back with its members.
    auto* g2 = factory().CreateGroup(0);
    g2->Add(objects()[0]);
    g2->Add(objects()[1]);
    db().GroupObjects(g2);
    db().Ungroup(g2);
    EXPECT_EQ(objects().size(), 3u);
    // Grouping and ungrouping recorded a step each; this takes back only the second. The root then
    // holds the box left out and, in front of it, the group.
    ASSERT_TRUE(db().Undo());
    ASSERT_EQ(objects().size(), 2u);
    EXPECT_EQ(objects()[1]->GetKind(), kZmKindGroup);
    EXPECT_EQ(static_cast<ZmGroup*>(objects()[1])->GetChildCount(), 2);
}

TEST_F(FigureDatabase, PicksPastPaintRegions) {
    auto* rect = test_polygon::Box(1000, 1000, 3000, 3000);
    rect->SetFillColor(0x00FF00);
    db().AddObject(rect, 0);
    // Added last, so it lies in front of the rectangle, which is found all the same.
    auto* paint = paint_box(0, 0, 8000, 8000);
    db().AddObject(paint, 0);
    EXPECT_EQ(db().FindObjectAt(2000, 2000), rect);
    // The rectangle ends at 4000, so only the paint is hit here.
    EXPECT_EQ(db().FindObjectAt(6000, 6000), paint);
    EXPECT_EQ(db().FindObjectAt(20000, 20000), nullptr);
    // A figure inside a group: the group is the object, the figure the figure.
    auto* inner = test_polygon::Box(10000, 1000, 1000, 1000);
    auto* g = factory().CreateGroup(0);
    g->Add(inner);
    g->Update();
    db().AddObject(g, 0);
    // The point lies on the left edge of the inner box, halfway down its upper half.
    EXPECT_EQ(db().FindObjectAt(10000, 1500), g);
    EXPECT_EQ(db().FindFigureAt(10000, 1500), inner);
    std::vector<gdi_point> ends;
    ZmFigure* picked = nullptr;
    EXPECT_EQ(db().PickFigure(10000, 1500, ends, picked), 1);
    EXPECT_EQ(picked, inner);
    // The two ends of the edge that was hit, the left one, running from the last corner back to
    // the first.
    EXPECT_EQ(ends, (std::vector<gdi_point>{{10000, 2000}, {10000, 1000}}));
}

TEST_F(FigureDatabase, PaintRegionsFollowTheFiguresOverThem) {
    auto* paint = paint_box(0, 0, 5000, 5000);
    auto* other = paint_box(20000, 0, 1000, 1000);
    auto* line = test_polygon::Box(1000, 1000, 100, 100);
    for (ZmObject* o : std::initializer_list<ZmObject*>{paint, other, line})
        db().AddObject(o, 0);
    // Adding the line already updated the paint under it, so counting starts again here.
    paint->updates = other->updates = 0;
    // The box goes from 1000 to 1200, and both places lie in the first paint, which is still
    // updated only once. The other paint starts at 20000 and is not touched.
    line->Move(200, 0);
    EXPECT_EQ(paint->updates, 1);
    EXPECT_EQ(other->updates, 0);
    paint->Move(10, 0);
    // One more, from the paint's own move: a changed paint does not refresh paints, itself
    // included.
    EXPECT_EQ(paint->updates, 2);
    EXPECT_EQ(other->updates, 0);
}

TEST_F(FigureDatabase, DrawingWithoutADeviceSetsTheModeOnly) {
    // 8 differs from the starting mode 1, so reading it back shows that the call set it.
    db().Draw(nullptr, 8);
    int mode = 0;
    db().GetDrawMode(mode);
    EXPECT_EQ(mode, 8);
}

TEST_F(FigureDatabase, TheFactoryMakesByTypeIdAndDeletesAtIdle) {
    // Ids without a class give null, the negative one too.
    for (int id : {0, 2, 39, 43, -1})
        EXPECT_EQ(factory().CreateFigure(id), nullptr) << id;
    std::unique_ptr<ZmObject> rect(factory().CreateFigure(42));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->GetTypeId(), 42);
    std::unique_ptr<ZmObject> s(factory().CreateFigure(26));
    EXPECT_EQ(s->GetTypeId(), 26);

    counted::released = counted::deleted = 0;
    // Without this the factory would not hear notify_idle below, and the object would stay
    // undeleted.
    ZmModelManager::GetInstance()->RegisterFactory();
    auto* c = new counted;
    factory().ReleaseObject(c);
    // A second release of the same object changes nothing: one OnReleased and, at idle, one
    // deletion.
    factory().ReleaseObject(c);
    EXPECT_EQ(counted::released, 1);
    EXPECT_EQ(c->GetTypeId(), test_polygon::kTypeId);  // still usable
    view->notify_idle();
    EXPECT_EQ(counted::deleted, 1);
    EXPECT_EQ(factory().ReleasedCount(), 0u);
    // Takes the factory off the view's receivers again, undoing RegisterFactory.
    ZmModelManager::GetInstance()->Shutdown();
}

TEST_F(FigureDatabase, ClonesComeBackAsTheirClasses) {
    auto* g = factory().CreateGroup(0);
    g->Add(test_polygon::Box(0, 0, 100, 100));
    g->Add(ZmNumericString::New());
    std::unique_ptr<ZmGroup> clone(static_cast<ZmGroup*>(factory().CloneObject(g)));
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->GetChildCount(), 2);
    // Compared by address, since each class has one class object; an equal type id would not prove
    // the class.
    EXPECT_EQ(&clone->GetChildAt(0)->GetRuntimeClass(), &test_polygon::klass);
    EXPECT_EQ(&clone->GetChildAt(1)->GetRuntimeClass(), &ZmNumericString::klass);
    // Neither group is in the drawing, so the test destroys the children itself before the groups
    // go.
    clone->DestroyChildren();
    g->DestroyChildren();
    delete g;
    // A type id without a class clones into nothing.
    struct stranger : test_polygon {
        // 39 is one of the ids CreateFigure refuses above, so there is nothing to clone into,
        // although the object itself is a working polygon.
        stranger() { type_id_ = 39; }
    } s;
    EXPECT_EQ(factory().CloneObject(&s), nullptr);
}
