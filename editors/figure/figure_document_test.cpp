// The figure document: saved, loaded and saved again to the same bytes, as
// a compound file an outside reader lists; older and newer versions, wrong
// names and magics, embedded objects and damaged or hostile archives
// refused with their messages and the drawing unchanged; the close's
// hand-off files, and none after a failed open.
#include "editors/figure/figure_document.h"

#include <fstream>

#include "editors/figure/figure_ole_object.h"
#include "editors/figure/figure_test_support.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/emf_reader.h"
#include "platform/gdi/gdi_trace_dc.h"
#include "platform/storage/storage.h"
#include "tests/support/run_tool.h"

namespace {

// Gives each test a folder of its own name, emptied first so that files of an earlier run cannot
// satisfy a check. It works only while a test is running, since the name comes from the current
// test.
std::filesystem::path scratch() {
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "figure_document" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class FigureDocument : public FigureTest {
  protected:
    void SetUp() override {
        FigureTest::SetUp();
        // The document registers with the model manager, so the base fixture is set up first.
        // TearDown goes the other way round, because the document's destructor still uses the
        // database.
        doc = std::make_unique<ZmDocument>();
    }
    void TearDown() override {
        doc.reset();
        FigureTest::TearDown();
    }
    // A drawing of two polygons (one filled with a pattern), a group of one
    // more and a numeric string.
    void draw_sample() {
        // The order of the objects matters: the tests find the patterned box at index 0 and the
        // label at the end.
        auto* a = test_polygon::Box(1000, 1000, 3000, 2000);
        a->SetFillColor(0x00CC00);
        a->SetFillPattern(564);
        auto* b = test_polygon::Make({{6000, 1000}, {9000, 1500}, {7000, 4000}});
        b->SetLineStyle(3);
        b->SetLineWidth(100);
        auto* g = factory().CreateGroup(0);
        g->Add(test_polygon::Box(2000, 5000, 1000, 1000));
        g->Update();
        // Four separate additions, which RefusedFilesChangeNothing counts as four snapshots.
        for (ZmObject* o : std::initializer_list<ZmObject*>{a, b, g, figure_label({5000, 6000}, "12x")})
            db().AddObject(o, 1);
    }
    std::vector<uint8_t> contents() { return zqd_contents(db().Root()); }
    // The drawing as text: each object's class, bounds and stored bytes.
    std::string drawing() {
        std::string s;
        std::vector<ZmObject*> all;
        db().GetObjects(all);
        for (ZmObject* o : all) {
            gdi_rect r = o->BoundingRect();
            s += std::string(o->GetRuntimeClass().name) + " " + std::to_string(r.left) + "," +
                 std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom) + ";";
        }
        // The archive's length joins the bounds, so a field lost or gained shows even where
        // nothing moved.
        return s + std::to_string(contents().size());
    }
    std::filesystem::path write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        std::string msg;
        EXPECT_EQ(stg_write_stream(path, "Contents", bytes, msg), 0) << msg;
        return path;
    }
    // Opens the bytes as a document's "Contents".
    int open_bytes(const std::vector<uint8_t>& bytes, std::string& msg) { return doc->OpenContents(bytes, msg); }
    std::unique_ptr<ZmDocument> doc;
    // Initialised when the fixture is constructed, which is before SetUp but already within the
    // test that gives the folder its name.
    std::filesystem::path scratch_dir = scratch();
};

// The header and the root group's object part, then what a writer puts.
std::vector<uint8_t> handmade(const std::function<void(arc_archive&)>& body, std::string_view version = "VER 114") {
    // Follows the write order of zqd_contents, then writes the root group's matrix and five zeros
    // by hand. The body therefore starts at the count of children. If the stored form of a group
    // changes, this must change with it, or the cases below fail for the wrong reason.
    std::vector<uint8_t> out;
    arc_archive ar(&out, zm_registry());
    ar.put_string("ZQH");
    ar.put_string(" ");
    ar.put_string(version);
    ar.put_u32(0);
    ZpMatrix m;
    for (auto& row : m.m)
        for (double v : row)
            ar.f64(v);
    for (int i = 0; i < 5; ++i)
        ar.put_i32(0);
    body(ar);
    return out;
}

}  // namespace

TEST_F(FigureDocument, ANewDocumentStoresAnEmptyDrawing) {
    std::vector<uint8_t> bytes = contents();
    ZmGroup back;
    // Starts at 0, so the 114 checked below can only come from the reader.
    int version = 0;
    std::string msg;
    ASSERT_EQ(zqd_read_contents(back, bytes, true, version, msg), 0) << msg;
    EXPECT_EQ(back.GetChildCount(), 0);
    EXPECT_EQ(version, 114);
    EXPECT_EQ(doc->FileVersion(), "VER 114");
}

// Compares the "Contents" streams and not the whole files, so the layout of the compound file
// around them plays no part.
TEST_F(FigureDocument, SavedLoadedSavedGivesTheSameBytes) {
    draw_sample();
    auto path = scratch_dir / "frm001.zqd";
    std::string msg;
    ASSERT_EQ(doc->OnSaveDocument(path, msg), 1) << msg;
    EXPECT_FALSE(doc->IsModified());
    std::vector<uint8_t> first;
    ASSERT_EQ(stg_read_stream(path, "Contents", first, msg), 0);
    std::string before = drawing();
    // Emptied first, so that what the open shows comes from the file.
    db().DeleteAll();
    ASSERT_EQ(doc->OnOpenDocument(path, msg), 1) << msg;
    EXPECT_EQ(drawing(), before);
    // An opened drawing counts as modified until it is saved, and the open leaves nothing to undo.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(db().CanUndo(), 0);
    ASSERT_EQ(doc->OnSaveDocument(scratch_dir / "again.zqd", msg), 1) << msg;
    std::vector<uint8_t> second;
    ASSERT_EQ(stg_read_stream(scratch_dir / "again.zqd", "Contents", second, msg), 0);
    EXPECT_EQ(first, second);
    // A reader from outside the program checks that the file is a real compound file with the
    // stream in it.
    tool_run list = run_tool("/usr/bin/gsf", {"list", path.string()}, scratch_dir);
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("Contents"), std::string::npos);
    // The pattern and the numeric string came back.
    std::vector<ZmObject*> all;
    db().GetAllFigures(all);
    // The two polygons, the box inside the group and the label. The group itself is not counted,
    // and the label comes last at index 3.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(static_cast<ZmFigure*>(all[0])->FillPattern(), 564);
    auto* label = dynamic_cast<ZmNumericString*>(all[3]);
    ASSERT_NE(label, nullptr);
    // Three steps from the first child reach the last, so the box of "12x" came back with four
    // children.
    EXPECT_EQ(label->TopBox()->FirstChild()->GetNext()->GetNext()->GetNext(), label->TopBox()->LastChild());
    EXPECT_TRUE(label->Question()->IsInFormulaFrame());
}

TEST_F(FigureDocument, OlderVersionsLoadWithoutTheLaterFields) {
    auto* a = test_polygon::Box(0, 0, 1000, 1000);
    a->SetFillColor(0x112233);
    a->SetFillPattern(560);
    auto* s = figure_label({0, 2000}, "7");
    s->SetFillColor(0x445566);
    db().AddObject(a, 0);
    db().AddObject(s, 0);
    // The versions lie around two limits: the pattern is stored from 105 and the label's fill
    // colour from 111. So 104 loses both, 110 keeps the pattern alone, and 111 keeps both. The
    // box's fill colour survives in all three.
    for (int version : {104, 110, 111}) {
        SCOPED_TRACE(version);
        std::vector<uint8_t> bytes = zqd_contents(db().Root(), version);
        ZmGroup back;
        int read = 0;
        std::string msg;
        ASSERT_EQ(zqd_read_contents(back, bytes, true, read, msg), 0) << msg;
        EXPECT_EQ(read, version);
        auto* pa = static_cast<ZmFigure*>(back.GetChildAt(0));
        auto* ps = static_cast<ZmFigure*>(back.GetChildAt(1));
        EXPECT_EQ(pa->FillPattern(), version >= 105 ? 560 : 0);
        EXPECT_EQ(pa->FillColour(), 0x112233u);
        EXPECT_EQ(ps->FillColour(), version >= 111 ? 0x445566u : kZmNoColour);
        back.DestroyChildren();
    }
}

TEST_F(FigureDocument, RefusedFilesChangeNothing) {
    draw_sample();
    std::string before = drawing();
    std::vector<uint8_t> good = contents();
    auto newer = good;
    // Each string is stored as a length byte and its characters. "ZQH" takes bytes 0 to 3, the
    // separator 4 and 5, and the version 6 to 13, so byte 13 is its last digit.
    newer[13] = '5';  // "VER 115"
    auto magic = good;
    // Byte 0 is the length, so this turns "ZQH" into "XQH" and keeps the layout.
    magic[1] = 'X';
    auto ole = good;
    // The item count follows the version as four bytes, low byte first, so this makes it 1.
    ole[14] = 1;  // one embedded client item
    const struct {
        const char* name;
        std::function<int(std::string&)> open;
        const char* msg;
    } cases[] = {
        {"newer", [&](std::string& m) { return open_bytes(newer, m); }, kZqdMsgNewer},
        {"wrong magic", [&](std::string& m) { return open_bytes(magic, m); }, kZqdMsgWrongFormat},
        {"embedded items", [&](std::string& m) { return open_bytes(ole, m); }, kZqdMsgOleItems},
        {"upper-case name",
         [&](std::string& m) { return doc->OnOpenDocument(write(scratch_dir / "a.ZQD", good), m); },
         kZqdMsgWrongFormat},
        {"a text file",
         [&](std::string& m) { return doc->OnOpenDocument(write(scratch_dir / "a.txt", good), m); },
         kZqdMsgWrongFormat},
        {"missing", [&](std::string& m) { return doc->OnOpenDocument(scratch_dir / "none.zqd", m); },
         kZqdMsgCannotOpen},
        {"newer, from a file",
         [&](std::string& m) { return doc->OnOpenDocument(write(scratch_dir / "n.zqd", newer), m); }, kZqdMsgNewer},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string msg;
        EXPECT_EQ(c.open(msg), 0);
        EXPECT_EQ(msg, c.msg);
        EXPECT_EQ(drawing(), before);
        EXPECT_TRUE(doc->OpenFailed());
    }
    // One snapshot for each object of draw_sample: the refused opens neither added to the undo
    // list nor cleared it.
    EXPECT_EQ(db().SnapshotCount(), 4u);
}

TEST_F(FigureDocument, DamagedAndHostileArchivesAreRefused) {
    draw_sample();
    std::string before = drawing();
    std::vector<uint8_t> good = contents();
    std::string msg;
    // Every cut of the archive is refused.
    for (size_t n = 0; n < good.size(); n += 7) {
        // The cuts start with an empty archive and go on in steps of 7 bytes.
        EXPECT_EQ(open_bytes(std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(n)), msg), 0) << n;
    }
    EXPECT_EQ(drawing(), before);
    // A flipped bit loads a drawing or refuses, and a refusal changes nothing.
    for (size_t i = 0; i < good.size(); i += 3) {
        auto b = good;
        // The bit moves with the index: bytes 0, 3, 6 and 9 lose or gain bits 0, 3, 6 and 1. Since
        // 3 and 8 share no factor, eight flips in a row reach every bit position.
        b[i] ^= uint8_t(1 << (i % 8));
        // Taken anew in each round, because a flip that still loads replaces the drawing.
        std::string shown = drawing();
        if (open_bytes(b, msg) == 0) EXPECT_EQ(drawing(), shown) << i;
    }
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* msg;
    } hostile[] = {
        {"a huge count", handmade([](arc_archive& ar) { ar.put_count(0x7FFFFFFF); }), kZqdMsgBroken},
        {"a formula part in the drawing",
         handmade([](arc_archive& ar) {
             // The class is known to the registry but is no figure, so the refusal has to come
             // from the check of the tree.
             ar.put_count(1);
             CECharacter c;
             ar.put_object(&c);
         }),
         kZqdMsgBroken},
        {"an unknown class",
         [] {
             // The group's class name becomes "ZmXroup". Its length is unchanged, so the archive
             // stays well formed up to the name and the lookup of the class is what fails.
             auto b = handmade([](arc_archive& ar) {
                 ar.put_count(1);
                 ZmGroup g;
                 ar.put_object(&g);
             });
             auto at = std::search(b.begin(), b.end(), std::begin("ZmGroup"), std::end("ZmGroup") - 1);
             *(at + 2) = 'X';
             return b;
         }(),
         kZqdMsgBroken},
    };
    for (auto& h : hostile) {
        SCOPED_TRACE(h.name);
        EXPECT_EQ(open_bytes(h.bytes, msg), 0);
        EXPECT_EQ(msg, h.msg);
    }
}

TEST_F(FigureDocument, EmbeddedObjectsAreRefusedAndNestsHaveABound) {
    std::string msg;
    // An embedded-object figure that holds its client item.
    std::vector<uint8_t> ole = handmade([](arc_archive& ar) {
        ar.put_count(1);
        ZmOleObject o;
        // A class record written by hand: two 16-bit values, the length of the name, then the name
        // without a terminator. The lengths 11 here and 12 below must match the letters that
        // follow.
        ar.put_u16(0xFFFF);
        ar.put_u16(100);
        ar.put_u16(11);
        ar.put_bytes("ZmOleObject", 11);
        ZmFigure& f = o;
        // The qualified call writes the figure's part alone; the object's own fields follow as six
        // zeros.
        f.ZmFigure::Serialize(ar);
        for (int i = 0; i < 6; ++i)
            ar.put_i32(0);
        // The client item itself. The header's item count is 0 here, so the refusal comes from
        // within the tree and not from the header check.
        ar.put_u16(0xFFFF);
        ar.put_u16(0);
        ar.put_u16(12);
        ar.put_bytes("ZmClientItem", 12);
    });
    EXPECT_EQ(open_bytes(ole, msg), 0);
    EXPECT_EQ(msg, kZqdMsgOleItems);
    // Groups nested as deep as the archive follows load; deeper are refused.
    for (int depth : {900, 1100}) {
        SCOPED_TRACE(depth);
        ZmGroup root;
        ZmGroup* g = &root;
        // Each group goes into the one before, and the single box ends up in the innermost.
        for (int i = 0; i < depth; ++i) {
            auto* inner = new ZmGroup;
            g->Add(inner);
            g = inner;
        }
        g->Add(test_polygon::Box(0, 0, 10, 10));
        std::vector<uint8_t> bytes = zqd_contents(root);
        root.DestroyChildren();
        // The limit lies between the two depths, so 900 loads and 1100 is refused.
        EXPECT_EQ(open_bytes(bytes, msg), depth < kArcMaxNesting ? 1 : 0);
        if (depth < kArcMaxNesting) {
            gdi_trace_dc dc;
            // Drawing and listing walk the whole nest, so a depth that loads must also be one that
            // the recursive walks can stand.
            db().Draw(&dc, 1);
            std::vector<ZmObject*> figures;
            db().GetAllFigures(figures);
            EXPECT_EQ(figures.size(), 1u);
        }
    }
}

TEST_F(FigureDocument, TheCloseHandsBackThePictureAndTheInfo) {
    draw_sample();
    auto path = scratch_dir / "frm001.zqd";
    // School type 3 is handed back as code 2, and the zoom of 1.5 as 150.
    SetCurrentSchoolType(3);
    std::string msg;
    zm_close_request req;
    req.edit_path = path;
    req.zoom = 1.5;
    gdi_rect bounds;
    // Taken before the close, which empties the drawing.
    db().GetDrawingBounds(bounds);
    ASSERT_EQ(doc->OnCloseDocument(req, msg), 1) << msg;
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(read_whole(scratch_dir / "frm001.txt"), "zoom=150\r\nschool=2\r\n");
    emf_file emf;
    ASSERT_EQ(emf_read_file(scratch_dir / "frm001.emf", emf, msg), 0) << msg;
    // The frame: the drawing's bounds grown by 50 at the right and bottom.
    EXPECT_EQ(emf.header.frame.left, bounds.left);
    EXPECT_EQ(emf.header.frame.top, bounds.top);
    EXPECT_EQ(emf.header.frame.right, bounds.right + 50);
    EXPECT_EQ(emf.header.frame.bottom, bounds.bottom + 50);
    gdi_trace_dc play;
    // The picture must play back here and also convert in a tool from outside the program.
    EXPECT_EQ(emf_play(emf, play, {0, 0, 400, 400}, msg), 0) << msg;
    tool_run svg = run_tool("/usr/bin/emf2svg-conv",
                            {"-i", (scratch_dir / "frm001.emf").string(), "-o", (scratch_dir / "f.svg").string()},
                            scratch_dir);
    EXPECT_EQ(svg.status, 0) << svg.err;
    std::vector<ZmObject*> left;
    db().GetObjects(left);
    EXPECT_TRUE(left.empty());
}

TEST_F(FigureDocument, NoHandOffAfterAFailedOpenOrWithoutADocument) {
    auto path = scratch_dir / "frm002.zqd";
    // Has the right extension, so the open gets past the name check and fails on the content.
    std::ofstream(path) << "not a figure";
    std::string msg;
    EXPECT_EQ(doc->OnOpenDocument(path, msg), 0);
    // Gives the close something to hand back, so that the missing files are due to the failed open
    // and not to an empty drawing.
    db().AddObject(test_polygon::Box(0, 0, 100, 100), 1);
    zm_close_request req;
    req.edit_path = path;
    // The close itself succeeds; the failed open merely skips the hand-off.
    ASSERT_EQ(doc->OnCloseDocument(req, msg), 1);
    EXPECT_EQ(read_whole(path), "not a figure");
    EXPECT_FALSE(std::filesystem::exists(scratch_dir / "frm002.emf"));
    EXPECT_FALSE(std::filesystem::exists(scratch_dir / "frm002.txt"));
    // A plain start writes nothing either.
    ZmDocument plain;
    db().AddObject(test_polygon::Box(0, 0, 100, 100), 1);
    ASSERT_EQ(plain.OnCloseDocument(zm_close_request{}, msg), 1);
    // The one entry left is the unreadable file, so neither close wrote anything into the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_dir), {}), 1);
}

TEST_F(FigureDocument, AnEmptyDrawingHandsBackABlankPictureNotAnOldOne) {
    auto path = scratch_dir / "frm003.zqd";
    // A stale picture that is no metafile, so the read below succeeds only if the close replaced
    // it.
    std::ofstream(scratch_dir / "frm003.emf") << "the picture of an earlier edit";
    zm_close_request req;
    req.edit_path = path;
    std::string msg;
    ASSERT_EQ(doc->OnCloseDocument(req, msg), 1) << msg;
    emf_file emf;
    ASSERT_EQ(emf_read_file(scratch_dir / "frm003.emf", emf, msg), 0) << msg;
    // Empty bounds at the origin, grown by the same 50 at the right and bottom as in a drawing
    // with content.
    EXPECT_EQ(emf.header.frame, (gdi_rect{0, 0, 50, 50}));
}

TEST_F(FigureDocument, AHandOffFileThatCannotBeWrittenKeepsTheEditorOpen) {
    // A folder standing where a file must go cannot be replaced.
    for (const char* blocked : {"frm004.emf", "frm004.txt"}) {
        SCOPED_TRACE(blocked);
        // Cleared in each round, since the first leaves a saved document and the folder in the
        // picture's way. In the second round the document and the picture are written and the text
        // is what fails.
        std::filesystem::remove_all(scratch_dir);
        std::filesystem::create_directories(scratch_dir / blocked);
        db().AddObject(test_polygon::Box(0, 0, 100, 100), 1);
        zm_close_request req;
        req.edit_path = scratch_dir / "frm004.zqd";
        std::string msg;
        EXPECT_EQ(doc->OnCloseDocument(req, msg), 0);
        EXPECT_FALSE(msg.empty());
        std::vector<ZmObject*> left;
        db().GetObjects(left);
        // The object is still there, which shows that the drawing is emptied only after the last
        // file is written.
        EXPECT_EQ(left.size(), 1u);
        // Makes the count start from nothing in the next round.
        db().DeleteAll();
    }
}

TEST_F(FigureDocument, EveryChangeMarksTheDocumentModified) {
    auto* f = test_polygon::Box(0, 0, 100, 100);
    // The order counts: the polygon must be in the database for its move to reach the document,
    // and it is removed last.
    const std::function<void()> edits[] = {
        [&] { db().AddObject(f, 0); },
        [&] { f->Move(10, 10); },
        [&] { db().RemoveObject(f, 0); },
    };
    for (auto& e : edits) {
        // Cleared before each edit, so one edit cannot pass on the flag set by another.
        doc->SetModifiedFlag(false);
        e();
        EXPECT_TRUE(doc->IsModified());
    }
}
