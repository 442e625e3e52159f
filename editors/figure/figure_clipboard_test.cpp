// The figure clipboard: a list through the private format into another
// drawing gives the same objects and bytes; embedded-object figures alone
// are not copied; refused data pastes nothing; the school type stays.
#include "editors/figure/figure_clipboard.h"

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_ole_object.h"
#include "editors/figure/figure_test_support.h"

namespace {

class FigureClipboard : public FigureTest {
  protected:
    void SetUp() override {
        FigureTest::SetUp();
        zp_set_clipboard(&port);
    }
    void TearDown() override {
        zp_set_clipboard(nullptr);
        FigureTest::TearDown();
    }
    zp_memory_clipboard port;
};

}  // namespace

TEST_F(FigureClipboard, TheFirstFormatStays) {
    ZpClipboard c;
    std::string name;
    EXPECT_EQ(c.GetFormatName(name), 0);
    EXPECT_EQ(c.Register(kZpNeutralFormat), 1);
    EXPECT_EQ(c.Register(kZpEditFormat), 0);
    EXPECT_EQ(c.GetFormatName(name), 1);
    EXPECT_EQ(name, kZpNeutralFormat);
    ZpClipboard none;
    EXPECT_EQ(none.Register(""), 0);
}

TEST_F(FigureClipboard, AListGoesIntoAnotherDrawingWhole) {
    SetCurrentSchoolType(2);
    for (ZmObject* o : std::initializer_list<ZmObject*>{test_polygon::Box(0, 0, 1000, 1000),
                                                       figure_label({2000, 0}, "3x"), new ZmOleObject})
        db().AddObject(o, 0);
    std::vector<uint8_t> drawn = zqd_contents(db().Root());
    std::vector<ZmObject*> list;
    db().GetObjects(list);
    ZpClipboard copy;
    copy.Register(kZpNeutralFormat);
    EXPECT_EQ(copy.Copy({}), 0);
    EXPECT_FALSE(port.has_format(kZpNeutralFormat));
    ASSERT_EQ(copy.Copy(list), 1);

    // Another drawing, in another school type.
    ZpSingleton<ZmModelManager>::Destroy();
    SetCurrentSchoolType(3);
    ZpClipboard paste;
    paste.Register(kZpNeutralFormat);
    ASSERT_EQ(paste.CanPaste(), 1);
    std::vector<ZmObject*> got;
    ASSERT_EQ(paste.Paste(got), 1);
    EXPECT_EQ(GetCurrentSchoolType(), 3);
    ASSERT_EQ(got.size(), 3u);
    for (ZmObject* o : got)
        db().AddObject(o, 0);
    // Formulas store the editor-wide school type they are written under.
    SetCurrentSchoolType(2);
    EXPECT_EQ(zqd_contents(db().Root()), drawn);
    // The edit format's tool finds nothing of the neutral one's.
    ZpClipboard edit;
    edit.Register(kZpEditFormat);
    EXPECT_EQ(edit.CanPaste(), 0);
    std::vector<ZmObject*> none;
    EXPECT_EQ(edit.Paste(none), 1);
    EXPECT_TRUE(none.empty());
}

TEST_F(FigureClipboard, EmbeddedObjectsAloneAreNotCopied) {
    ZmOleObject a, b;
    ZpClipboard c;
    c.Register(kZpNeutralFormat);
    EXPECT_EQ(c.Copy({&a, &b}), 0);
    EXPECT_FALSE(port.has_format(kZpNeutralFormat));
}

TEST_F(FigureClipboard, RefusedDataPastesNothing) {
    std::unique_ptr<test_polygon> a(test_polygon::Box(0, 0, 100, 100));
    std::unique_ptr<test_polygon> b(test_polygon::Box(0, 0, 200, 200));
    ZpClipboard c;
    c.Register(kZpNeutralFormat);
    ASSERT_EQ(c.Copy({a.get(), b.get()}), 1);
    std::vector<uint8_t> good;
    port.get(kZpNeutralFormat, good);
    // Cut inside the second object: the first is not pasted alone.
    for (size_t n : {good.size() - 1, good.size() - 20, size_t(3)}) {
        port.set(kZpNeutralFormat, std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(n)));
        std::vector<ZmObject*> got{a.get()};
        EXPECT_EQ(c.Paste(got), 0) << n;
        EXPECT_EQ(got.size(), 1u);
    }
    // A count far beyond the data.
    auto huge = good;
    huge[0] = huge[1] = 0xFF;
    huge.insert(huge.begin() + 2, {0xFF, 0xFF, 0xFF, 0x7F});
    port.set(kZpNeutralFormat, huge);
    std::vector<ZmObject*> got;
    EXPECT_EQ(c.Paste(got), 0);
    EXPECT_TRUE(got.empty());
}
