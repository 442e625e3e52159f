// The export without a window: each document's picture beside it, the frame
// the figure's bounds grown by 50, read by an outside converter; documents
// that cannot be opened or hold nothing skipped with a line each.
#include "editors/plexa/plexa_batch.h"

#include <sstream>

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_test_support.h"
#include "editors/figure/shapes/shapes_classes.h"
#include "editors/figure/shapes/shapes_line.h"
#include "platform/emf/emf_reader.h"
#include "platform/files/files_test_support.h"
#include "platform/gdi/gdi_region.h"
#include "platform/storage/storage.h"
#include "tests/support/run_tool.h"

namespace {

class PlexaBatch : public FigureViewTest {};

TEST_F(PlexaBatch, EachDocumentGetsItsMetafile) {
    scratch_folder dir{std::string("plexa_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::string msg;
    gdi_rect a_bounds, b_bounds;
    {
        ZmDocument doc;
        doc.OnNewDocument();
        db().AddObject(test_polygon::Box(1000, 2000, 4000, 4000), 1);
        db().GetDrawingBounds(a_bounds);
        ASSERT_EQ(doc.OnSaveDocument(dir.root / "a.zqd", msg), 1) << msg;
        db().AddObject(test_polygon::Box(6000, 2000, 1000, 1000), 1);
        db().GetDrawingBounds(b_bounds);
        ASSERT_EQ(doc.OnSaveDocument(dir.root / "b.zqd", msg), 1) << msg;
        doc.OnNewDocument();
        ASSERT_EQ(doc.OnSaveDocument(dir.root / "empty.zqd", msg), 1) << msg;
    }
    dir.write("broken.zqd", "not a figure");
    std::ostringstream err;
    std::vector<std::string> list = {(dir.root / "a.zqd").string(), "/ZOOM:200", (dir.root / "broken.zqd").string(),
                                     (dir.root / "empty.zqd").string(), (dir.root / "b.zqd").string()};
    EXPECT_EQ(RunBatchExport(list, err), 2);
    EXPECT_NE(err.str().find("/ZOOM:200"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("broken.zqd"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("エラー：メタファイル出力に失敗しました。"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir.root / "broken.emf"));
    EXPECT_FALSE(std::filesystem::exists(dir.root / "empty.emf"));

    emf_file emf;
    ASSERT_EQ(emf_read_file(dir.root / "a.emf", emf, msg), 0) << msg;
    // The frame: the figures' bounds (their pens included) grown by 50.
    EXPECT_EQ(emf.header.frame, (gdi_rect{a_bounds.left, a_bounds.top, a_bounds.right + 50, a_bounds.bottom + 50}));
    ASSERT_EQ(emf_read_file(dir.root / "b.emf", emf, msg), 0) << msg;
    EXPECT_EQ(emf.header.frame, (gdi_rect{b_bounds.left, b_bounds.top, b_bounds.right + 50, b_bounds.bottom + 50}));
    for (const char* name : {"a", "b"}) {
        tool_run svg = run_tool("/usr/bin/emf2svg-conv",
                                {"-i", (dir.root / (std::string(name) + ".emf")).string(), "-o",
                                 (dir.root / (std::string(name) + ".svg")).string()},
                                dir.root);
        EXPECT_EQ(svg.status, 0) << svg.err;
    }
    // Nothing stays in the drawing after the export.
    std::vector<ZmObject*> left;
    db().GetObjects(left);
    EXPECT_TRUE(left.empty());
}

// A dashed triangle's document with one stored value made infinite (each
// 1.0 of its archive in turn, a byte of its exponent changed): the drawing
// that opens is exported with the dashes that show, a few hundred records,
// however far the value throws a side.
TEST_F(PlexaBatch, ADocumentWithAValueMadeInfiniteExportsTheDashesThatShow) {
    scratch_folder dir{std::string("plexa_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::string msg;
    std::vector<uint8_t> good;
    {
        ZmDocument doc;
        doc.OnNewDocument();
        test_polygon* triangle = test_polygon::Make({{1000, 1000}, {5000, 1000}, {3000, 4000}});
        triangle->SetLineStyle(2);
        db().AddObject(triangle, 1);
        ASSERT_EQ(doc.OnSaveDocument(dir.root / "a.zqd", msg), 1) << msg;
        ASSERT_EQ(stg_read_stream(dir.root / "a.zqd", "Contents", good, msg), 0) << msg;
        doc.OnNewDocument();
    }
    const uint8_t one[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    int exported = 0;
    for (size_t i = 0; i + 8 <= good.size(); ++i) {
        if (!std::equal(one, one + 8, good.begin() + std::ptrdiff_t(i))) continue;
        std::vector<uint8_t> bytes = good;
        bytes[i + 7] = 0x7F;
        SCOPED_TRACE("1.0 at byte " + std::to_string(i));
        const auto path = dir.root / "b.zqd";
        ASSERT_EQ(stg_write_stream(path, "Contents", bytes, msg), 0) << msg;
        std::ostringstream err;
        if (RunBatchExport({path.string()}, err) != 1) continue;
        ++exported;
        emf_file emf;
        ASSERT_EQ(emf_read_file(dir.root / "b.emf", emf, msg), 0) << msg;
        EXPECT_LT(emf.records.size(), 2000u);
    }
    EXPECT_GT(exported, 0);
}

// An arrow's document with its stored line width damaged (the second byte
// of each 25 of its archive made 0xFF, a width of 65 cm): the heads of the
// drawing that opens are measured without filling their rows, and the
// export's regions scan no more rows than a drawing a worksheet shows
// however far the width throws the heads.
TEST_F(PlexaBatch, AnArrowWithItsLineWidthDamagedIsMeasuredByWhatShows) {
    zm_register_shape_classes();
    scratch_folder dir{std::string("plexa_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::string msg;
    std::vector<uint8_t> good;
    {
        ZmDocument doc;
        doc.OnNewDocument();
        auto* arrow = new ZmLine;
        arrow->SetLine(1000, 1000, 5000, 3000);
        arrow->SetLineWidth(25);
        arrow->SetArrowType(0, ZmArrowHead::SlenderLarge);
        arrow->SetArrowType(1, ZmArrowHead::TriangleLarge);
        db().AddObject(arrow, 1);
        ASSERT_EQ(doc.OnSaveDocument(dir.root / "a.zqd", msg), 1) << msg;
        ASSERT_EQ(stg_read_stream(dir.root / "a.zqd", "Contents", good, msg), 0) << msg;
        doc.OnNewDocument();
    }
    const uint8_t width[4] = {25, 0, 0, 0};
    int exported = 0, widest = 0;
    for (size_t i = 0; i + 4 <= good.size(); ++i) {
        if (!std::equal(width, width + 4, good.begin() + std::ptrdiff_t(i))) continue;
        std::vector<uint8_t> bytes = good;
        bytes[i + 1] = 0xFF;
        SCOPED_TRACE("25 at byte " + std::to_string(i));
        const auto path = dir.root / "b.zqd";
        ASSERT_EQ(stg_write_stream(path, "Contents", bytes, msg), 0) << msg;
        std::ostringstream err;
        const uint64_t rows = gdi_region_rows_scanned();
        if (RunBatchExport({path.string()}, err) != 1) continue;
        ++exported;
        EXPECT_LT(gdi_region_rows_scanned() - rows, uint64_t(4 * kZpWidestDrawing));
        emf_file emf;
        ASSERT_EQ(emf_read_file(dir.root / "b.emf", emf, msg), 0) << msg;
        widest = std::max(widest, emf.header.frame.right - emf.header.frame.left);
    }
    EXPECT_GT(exported, 0);
    // The changed byte is the line width's: the heads reach far past a page.
    EXPECT_GT(widest, 10 * kZpWidestDrawing);
}

}  // namespace

