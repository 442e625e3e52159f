#include "main/compose/layout_access.h"

#include <gtest/gtest.h>

#include "main/compose/frame_types.h"
#include "main/search/records/mondai.h"
#include "tests/support/segment_builder.h"

namespace {

// Two pages: a frame of two characters, a hidden frame, a frame whose last
// segment jumps over a column rule to the page-number frame, and a second
// page. Returns the indexes of interest.
struct two_pages {
    int page1 = 0, hidden = 0, second = 0, rule = 0, nombre = 0, page2 = 0, last = 0;
};

two_pages build_two_pages(fcmini_ctx& ctx) {
    segment_builder b(ctx);
    two_pages t;
    t.page1 = b.frame(4252, 4252, 20000, 3000, FRAME_MONDAI, 1);
    b.line(0, 0, 20000, 1500);
    b.text(u"あい", 0, 0);
    t.hidden = b.frame(4252, 7252, 20000, 1500, FRAME_KAITO, 1);
    b.at(t.hidden).frame.hidden = 1;
    t.second = b.frame(4252, 7252, 20000, 1500, FRAME_MONDAI);
    int last = b.line(0, 0, 20000, 1500);
    t.rule = b.add(FSEG_COLUMN_RULE, 30000, 0, 0, 70000);
    t.nombre = b.add(FSEG_FRAME + FSEG_NOMBRE_BASE, 4252, 80000, 20000, 1500);
    b.at(t.nombre).frame.frame_type = FRAME_NOMBRE;
    b.at(last).next = t.nombre;
    t.last = b.add(FSEG_CHAR + FSEG_NOMBRE_BASE, 0, 0, 1050, 1050);
    t.page2 = b.frame(4252, 4252, 20000, 1500, FRAME_MONDAI, 1);
    b.line(0, 0, 20000, 1500);
    b.end();
    b.finish();
    return t;
}

TEST(LayoutAccess, CountsAndWalksPages) {
    fcmini_ctx ctx;
    two_pages t = build_two_pages(ctx);
    FCAccess a(&ctx);
    EXPECT_EQ(a.CountPages(), 2);
    EXPECT_EQ(a.GetPageStartIndex(1), t.page1);
    EXPECT_EQ(a.GetPageStartIndex(2), t.page2);  // the hidden frame starts no page
    EXPECT_EQ(a.GetPageStartIndex(3), -1);
    EXPECT_EQ(a.GetPageStartIndex(0), -1);
    EXPECT_EQ(a.PageStartIndices(), (std::vector<int>{t.page1, t.page2}));

    std::vector<int> walk;
    for (int i = a.GetPageStartIndex(1); i >= 0; i = a.NextSegment(i))
        walk.push_back(i);
    // The jump passes over the column rule to the page-number frame.
    std::vector<int> expected;
    for (int i = t.page1; i <= t.second + 1; ++i)
        expected.push_back(i);
    expected.push_back(t.nombre);
    expected.push_back(t.last);
    EXPECT_EQ(walk, expected);
    EXPECT_EQ(a.NextSegment(t.last), -1);       // before the next page's frame
    EXPECT_EQ(a.NextSegment(t.page2 + 1), -1);  // before the end mark
    EXPECT_EQ(a.NextSegment(-1), -1);
    EXPECT_EQ(a.NextSegment(ctx.seg_count), -1);

    int32_t w = 0, h = 0;
    a.GetPageSize(w, h);
    EXPECT_EQ(w, 59541);
    EXPECT_EQ(h, 84207);
    EXPECT_EQ(a.GetSegment(0), &ctx.segs[0]);
    EXPECT_EQ(a.GetSegment(ctx.seg_count), nullptr);
    EXPECT_EQ(a.GetSegment(-1), nullptr);
}

TEST(LayoutAccess, AllHiddenFramesAndNoContextGiveEmptyAnswers) {
    fcmini_ctx ctx;
    segment_builder b(ctx);
    int f = b.frame(0, 0, 100, 100, FRAME_MONDAI, 1);
    b.at(f).frame.hidden = 1;
    b.end();
    b.finish();
    FCAccess a(&ctx);
    EXPECT_EQ(a.CountPages(), 0);
    EXPECT_EQ(a.GetPageStartIndex(1), -1);

    FCAccess none(nullptr);
    int32_t w = 5, h = 5;
    none.GetPageSize(w, h);
    gdi_rect r{1, 2, 3, 4}, out;
    none.ScaleRect(r, out);
    gdi_font font;
    fseg seg;
    EXPECT_EQ(w + h, 0);
    EXPECT_EQ(none.CountPages(), 0);
    EXPECT_EQ(none.NextSegment(0), -1);
    EXPECT_EQ(none.GetSegment(0), nullptr);
    EXPECT_EQ(none.ToDevice(7500), 0);
    EXPECT_EQ(out, gdi_rect{});
    EXPECT_EQ(none.CreateSegmentFont(seg, 720, font), -1);
    EXPECT_TRUE(none.GetSegmentText(seg).empty());
    EXPECT_EQ(none.HasOverflowLine(), 0);
    EXPECT_TRUE(none.BuildPartEmfPath(1, 0).empty());
}

TEST(LayoutAccess, RectanglesPixelsAndFonts) {
    fcmini_ctx ctx;
    segment_builder b(ctx);
    int bold = b.font("ＭＳ 明朝");
    int c = b.chr(u'国', 300, 600, 1050, bold);
    b.finish();
    FCAccess a(&ctx);
    gdi_rect r;
    a.GetSegmentRect(r, {1000, 2000}, ctx.segs[size_t(c)]);
    EXPECT_EQ(r, (gdi_rect{1300, 2600, 2350, 3650}));
    EXPECT_EQ(a.ToDevice(7500), 100);
    EXPECT_EQ(a.ToDevice(-7500), -100);
    gdi_rect px;
    a.ScaleRect(r, px);
    EXPECT_EQ(px, (gdi_rect{17, 34, 31, 48}));

    gdi_font f;
    ASSERT_EQ(a.CreateSegmentFont(ctx.segs[size_t(c)], 720, f), 0);
    EXPECT_EQ(f.height, -14);
    EXPECT_EQ(f.face, "ＭＳ 明朝");
    EXPECT_EQ(f.weight, GDI_FW_NORMAL);
    EXPECT_FALSE(f.italic);
    ctx.segs[size_t(c)].chr.bold = 1;
    ctx.segs[size_t(c)].chr.italic = 1;
    ctx.zoom = 2.0f;
    ASSERT_EQ(a.CreateSegmentFont(ctx.segs[size_t(c)], 720, f), 0);
    EXPECT_EQ(f.height, -28);
    EXPECT_EQ(f.weight, GDI_FW_BOLD);
    EXPECT_TRUE(f.italic);
    EXPECT_EQ(a.CreateSegmentFont(ctx.segs[size_t(c)], 0, f), -1);
}

TEST(LayoutAccess, SegmentTextKeepsLineEndMarksOnRequest) {
    fcmini_ctx ctx;
    segment_builder b(ctx);
    int c = b.chr(u'あ', 0, 0);
    b.finish();
    FCAccess a(&ctx);
    fseg& s = ctx.segs[size_t(c)];
    s.chr.char_count = 2;
    s.chr.codes[1] = kParaEndMark;
    EXPECT_EQ(a.GetSegmentText(s), u"あ");
    EXPECT_EQ(a.GetSegmentTextMarks(s, 1), u"あ\u21B2");
    EXPECT_EQ(a.GetSegmentTextMarks(s, 0), u"あ");
    s.chr.char_count = 9;  // read no further than the five slots
    s.chr.codes[2] = u'い';
    s.chr.codes[3] = u'う';
    s.chr.codes[4] = u'え';
    EXPECT_EQ(a.GetSegmentTextMarks(s, 1), u"あ\u21B2いうえ");
}

TEST(LayoutAccess, OverflowLinesAnywhereInTheLayout) {
    fcmini_ctx ctx;
    segment_builder b(ctx);
    // A table cell's list comes before the frame that holds the table; its
    // end mark does not end the search.
    b.add(FSEG_CELL, 0, 0, 1000, 1000);
    b.frame(0, 0, 1000, 1000, 0);
    b.line(0, 0, 1000, 1000);
    b.end();
    b.frame(0, 0, 20000, 1500, FRAME_MONDAI, 1);
    int wide = b.line(0, 0, 20000, 1500);
    b.end();
    b.finish();
    FCAccess a(&ctx);
    EXPECT_EQ(a.HasOverflowLine(), 0);
    ctx.segs[size_t(wide)].line.overflow = 1;
    EXPECT_EQ(a.HasOverflowLine(), 1);
}

struct LayoutPaths : ::testing::Test {
    fcmini_ctx ctx;
    mondai_array problems;
    part_path_view view;
    fseg part, picture;

    void SetUp() override {
        ctx.temp_root = "/w";
        ctx.marker_folder = "/prog/image";
        view.process_id = 42;
        view.prints = {{7, 1}, {9, 2}};
        view.problems = &problems;
        Mondai m;
        m.id = "12345678";
        m.folder_name = "20000002";
        problems.entries.push_back(m);
        problems.count = 1;
        init_fseg(&part, FSEG_FORMULA, 0, 0, 100, 100, 0);
        part.formula.problem_no = 12345678;
        part.formula.part_index = 2;
        init_fseg(&picture, FSEG_IMAGE, 0, 0, 100, 100, 0);
        picture.image.image_key = 0;
        ctx.style_keys = {{0, "fig.png"}, {0, "kaito.gif"}};
    }
    std::string load_path(int mode, int doc_mode, int32_t problem, int head, int print = 2) {
        view.work_mode = mode;
        ctx.doc_mode = doc_mode;
        part.formula.problem_no = problem;
        return FCAccess(&ctx, &view).LoadPartMetafilePath(part, 30000003, head, print).string();
    }
};

TEST_F(LayoutPaths, PartMetafilesPerWorkMode) {
    view.print_choice = 9;
    struct {
        int mode, doc_mode;
        int32_t problem;
        int head;
        const char* path;
    } cases[] = {
        {1, 2, 12345678, 0, "/w/0042/30000003/Parts/12345678_D/frm003.emf"},
        {1, 2, 12345678, 1, "/w/0042/Printhead/009/QuestHead/frm003.emf"},  // print 2 is id 9
        {1, 2, 12345678, 2, "/w/0042/Printhead/009/AnswerHead/frm003.emf"},
        {1, 2, 12345678, 3, ""},
        {0, 1, 12345678, 0, "/w/0042/30000003/Parts2/12345678_D/frm003.emf"},
        {0, 2, 12345678, 1, "/w/0042/Printhead/009/QuestHead/frm003.emf"},
        // Problems of the worksheet itself, in every mode but the answer sheet.
        {1, 2, 90000001, 2, "/w/0042/Original/Parts/90000001_D/frm003.emf"},
        {0, 1, 91000001, 0, "/w/0042/Original/Parts/91000001_D/frm003.emf"},
        {6, 3, 90000001, 0, "/w/0042/AnswerPrint/009/Parts/frm003.emf"},
        {6, 3, 12345678, 1, "/w/0042/Printhead/009/AnswerSheetHead/frm003.emf"},
        {6, 3, 12345678, 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(load_path(c.mode, c.doc_mode, c.problem, c.head), c.path)
            << c.mode << " " << c.problem << " " << c.head;
    EXPECT_EQ(load_path(1, 2, 12345678, 1, 3), "");  // there is no third print
    view.mydb_edit = 1;
    EXPECT_EQ(load_path(7, 1, 12345678, 0), "/w/0042/30000003/Parts/12345678_D/frm003.emf");

    FCAccess a(&ctx, &view);
    std::filesystem::path p;
    view.work_mode = 1;
    part.formula.problem_no = 12345678;
    EXPECT_EQ(a.GetPartMetafilePath(1, part, p, 0), 0);
    EXPECT_EQ(p.string(), "/w/0042/20000002/Parts/12345678_D/frm003.emf");
    EXPECT_EQ(a.GetPartMetafilePath(1, part, p, 2), 0);
    EXPECT_EQ(p.string(), "/w/0042/Printhead/007/AnswerHead/frm003.emf");
    EXPECT_EQ(a.GetPartMetafilePath(1, part, p, 4), -1);
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(a.BuildPartEmfPath(12345678, 0).string(), "/w/0042/20000002/Parts/12345678_D/frm001.emf");
    EXPECT_EQ(a.GetPartMetafilePath(1, picture, p, 0), -1);  // not a part
}

TEST_F(LayoutPaths, ImagesPerWorkMode) {
    FCAccess a(&ctx, &view);
    std::string name;
    std::filesystem::path path;
    view.work_mode = 1;
    ASSERT_EQ(a.GetImagePath(name, picture, 12345678, path, 0, 0), 0);
    EXPECT_EQ(name, "fig.png");
    EXPECT_EQ(path.string(), "/w/0042/20000002/Parts/12345678_D/fig.png");
    // Not in the problem array: the id text stands for the folder.
    ASSERT_EQ(a.GetImagePath(name, picture, 12121212, path, 0, 0), 0);
    EXPECT_EQ(path.string(), "/w/0042/12121212/Parts/12121212_D/fig.png");
    ASSERT_EQ(a.GetImagePathIn(picture, "55555555", 12345678, name, path, 1, 1), 0);
    EXPECT_EQ(path.string(), "/w/0042/Printhead/007/QuestHead/fig.png");
    view.work_mode = 0;
    ASSERT_EQ(a.GetImagePathIn(picture, "55555555", 12345678, name, path, 0, 0), 0);
    EXPECT_EQ(path.string(), "/w/0042/55555555/Parts2/12345678_D/fig.png");
    ASSERT_EQ(a.GetImagePathIn(picture, "55555555", 91000000, name, path, 0, 0), 0);
    EXPECT_EQ(path.string(), "/w/0042/Original/Parts/91000000_D/fig.png");
    view.work_mode = 6;
    view.print_choice = 7;
    ASSERT_EQ(a.GetImagePathIn(picture, "55555555", 12345678, name, path, 1, 0), 0);
    EXPECT_EQ(path.string(), "/w/0042/Printhead/007/AnswerSheetHead/fig.png");
    EXPECT_EQ(a.GetImagePathIn(picture, "55555555", 12345678, name, path, 2, 0), -1);
    // Marker pictures come from the program's picture folder.
    picture.image.image_key = 1;
    ASSERT_EQ(a.GetImagePathIn(picture, "55555555", 12345678, name, path, 0, 0), 0);
    EXPECT_EQ(path.string(), "/prog/image/kaito.gif");
}

TEST_F(LayoutPaths, ImageNamesStayInsideTheirFolder) {
    FCAccess a(&ctx, &view);
    view.work_mode = 1;
    const char* hostile[] = {"../../etc/passwd", "/etc/passwd",     "a/b.png", "..", ".", "",
                             "sub\\x.png",       "..\\..\\boot.ini"};
    for (const char* src : hostile) {
        ctx.style_keys[0].key = src;
        std::string name = "x";
        std::filesystem::path path = "x";
        EXPECT_EQ(a.GetImagePath(name, picture, 12345678, path, 0, 0), -1) << src;
        EXPECT_TRUE(name.empty() && path.empty()) << src;
    }
    ctx.style_keys[0].key = std::string("a\0b.png", 7);
    std::string name;
    std::filesystem::path path;
    EXPECT_EQ(a.GetImagePath(name, picture, 12345678, path, 0, 0), -1);
    // Names with dots, blanks and Japanese letters are names like others.
    for (const char* ok : {"..png", "図 1.png", "a..b.jpg"}) {
        ctx.style_keys[0].key = ok;
        ASSERT_EQ(a.GetImagePath(name, picture, 12345678, path, 0, 0), 0) << ok;
        EXPECT_EQ(path.filename().string(), ok);
        EXPECT_EQ(path.parent_path().string(), "/w/0042/20000002/Parts/12345678_D");
    }
    picture.image.image_key = 5;  // no such key
    EXPECT_EQ(a.GetImagePath(name, picture, 12345678, path, 0, 0), -1);
}

}  // namespace
