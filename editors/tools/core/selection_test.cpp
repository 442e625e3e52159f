// The selection tells its receivers in a fixed order, keeps an embedded
// object alone, and follows figures that leave the drawing.
#include "editors/figure/figure_test_support.h"
#include "editors/tools/core/tools_core_test_support.h"

namespace {

struct selection_log : ZcSelectionEventReceiver {
    std::string text;
    std::map<ZmObject*, std::string> names;
    void OnSelecting(ZmObject* f) override { text += "selecting:" + names[f] + " "; }
    void OnDeselected(ZmObject* f) override { text += "deselected:" + names[f] + " "; }
    void OnSelectionChanged(ZmGroup* g) override { text += "changed:" + std::to_string(g->GetChildCount()) + " "; }
};

// A figure that notes its deselect hook, of a type.
class hooked : public test_polygon {
  public:
    hooked(int type, std::string& log, std::string name) : log_(log), name_(std::move(name)) {
        type_id_ = type;
        SetPoints({{0, 0}, {1000, 0}, {1000, 1000}});
    }
    void OnDeselected() override { log_ += "hook:" + name_ + " "; }

  private:
    std::string& log_;
    std::string name_;
};

class Selection : public ToolsTest {
  protected:
    void SetUp() override {
        ToolsTest::SetUp();
        figure_test_app();
        zm_register_core_classes();
        test_polygon::Register();
        selection().AddReceiver(&seen);
    }
    void TearDown() override {
        selection().RemoveReceiver(&seen);
        for (auto* f : figures)
            delete f;
        ToolsTest::TearDown();
    }
    hooked* Figure(int type, const std::string& name) {
        auto* f = new hooked(type, seen.text, name);
        seen.names[f] = name;
        figures.push_back(f);
        return f;
    }
    static ZcSelection& selection() { return *manager().GetSelection(); }
    selection_log seen;
    std::vector<hooked*> figures;
};

}  // namespace

TEST_F(Selection, NoticesComeInTheirOrder) {
    hooked* a = Figure(5, "a");
    hooked* b = Figure(18, "b");
    selection().Add(a);
    selection().Add(b);
    EXPECT_EQ(seen.text, "selecting:a changed:1 selecting:b changed:2 ");
    EXPECT_EQ(selection().GetFigures(), (std::vector<ZmObject*>{a, b}));
    seen.text.clear();
    // SelectOnly of one of them: the other's hook runs, its own does not.
    selection().SelectOnly(a);
    EXPECT_EQ(seen.text, "deselected:a deselected:b hook:b selecting:a changed:1 ");
    seen.text.clear();
    selection().SelectOnly(a);
    EXPECT_EQ(seen.text, "deselected:a selecting:a changed:1 ");
    seen.text.clear();
    selection().Remove(b);  // not selected: the notices still run
    EXPECT_EQ(seen.text, "deselected:b hook:b changed:1 ");
    seen.text.clear();
    selection().Clear();
    selection().Clear();
    EXPECT_EQ(seen.text, "deselected:a hook:a changed:0 changed:0 ");
    // Adding twice lists the figure twice: tools ask Contains first.
    selection().Add(a);
    selection().Add(a);
    EXPECT_EQ(selection().GetCount(), 2);
}

TEST_F(Selection, AnEmbeddedObjectStaysAlone) {
    hooked* ole = Figure(27, "ole");
    hooked* rect = Figure(42, "rect");
    hooked* a = Figure(5, "a");
    selection().Add(ole);
    EXPECT_EQ(selection().GetCount(), 0);
    selection().SelectOnly(ole);
    seen.text.clear();
    selection().Add(a);
    EXPECT_EQ(seen.text, "");
    EXPECT_EQ(selection().GetFigures(), (std::vector<ZmObject*>{ole}));
    selection().SelectOnly(rect);
    EXPECT_EQ(selection().GetFigures(), (std::vector<ZmObject*>{rect}));
    selection().SelectOnly(a);
    selection().Add(rect);
    EXPECT_EQ(selection().GetFigures(), (std::vector<ZmObject*>{a}));
}

TEST_F(Selection, AFigureThatLeavesTheDrawingLeavesTheSelection) {
    manager().Initialize();
    ZmObjectDatabase& db = *ZmModelManager::GetObjectDatabase();
    auto* a = test_polygon::Box(0, 0, 1000, 1000);
    auto* b = test_polygon::Box(2000, 0, 1000, 1000);
    seen.names[a] = "a";
    seen.names[b] = "b";
    db.AddObject(a, 0);
    db.AddObject(b, 0);
    selection().Add(a);
    selection().Add(b);
    seen.text.clear();
    db.RemoveObject(a, 0);
    EXPECT_EQ(seen.text, "deselected:a changed:1 ");
    EXPECT_EQ(selection().GetFigures(), (std::vector<ZmObject*>{b}));
    manager().Reset();
    EXPECT_EQ(selection().GetCount(), 0);
}
