// The figure editor's launch against a stand-in editor built for the tests
// (tests/figure_editor_stand_in): its arguments, its exit codes, a missing
// program, a wait that fails; the width at the caret, the picture's size
// and the batch restyle record.
#include "main/view/figure_launch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>

#include "main/compose/segments.h"
#include "platform/emf/emf_recorder.h"
#include "platform/files/files_test_support.h"

namespace fs = std::filesystem;

namespace {

// Names scratch folders after the running test. GoogleTest returns a null current_test_info()
// outside a running test, so this may be called from a test body or from an object built there,
// but not from a static initialiser.
std::string test_name() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// A program folder whose Korrin/Plexa is the stand-in.
struct stand_in_folder {
    // Declaration order matters: program_folder and log are initialised from dir.root, so dir has
    // to stay above them.
    scratch_folder dir{"figure_launch_" + test_name()};
    fs::path program_folder = dir.root / "bin";
    fs::path log = dir.root / "args.log";
    std::vector<int> shown;
    figure_launch_env env;

    stand_in_folder() {
        fs::create_directories(program_folder / "Korrin");
        fs::create_symlink(fs::path(VARNO_BINARY_DIR) / "tests" / "figure_editor_stand_in",
                           program_folder / "Korrin" / "Plexa");
        env.program_folder = program_folder;
        env.area_width = 51037;
        env.school = 2;
        env.parent = 4242;
        // The lambda captures this, so the object must stay where it was built; a copy's env.show
        // would still push into the first object's shown. env.wait is left empty, so launches here
        // use the wait that runs no events.
        env.show = [this](int n) { shown.push_back(n); };
    }
    // One entry per newline-terminated line of the log; text after the last newline is dropped.
    std::vector<std::string> logged() const {
        std::vector<std::string> out;
        std::string all = file_bytes(log);
        for (std::size_t at = 0, nl; (nl = all.find('\n', at)) != std::string::npos; at = nl + 1)
            out.push_back(all.substr(at, nl - at));
        return out;
    }
};

}  // namespace

// The expected texts fix the scale at 283.5 area units a millimetre: 28350 / 283.5 = 100.00 and
// 51037 / 283.5 = 180.02. An exact 72 / 25.4 points a millimetre would give 100.01 and 180.05 and
// fail here.
TEST(FigureLaunch, TheArgumentsCarryTheDocumentAreaZoomSchoolAndParent) {
    struct arg_case {
        int32_t area;
        int zoom, school;
        const char* area_text;
    };
    const arg_case cases[] = {
        {51037, 100, 1, "/area:180.02mm"},  // 180.0247 mm
        {28350, 150, 2, "/area:100.00mm"},
        {0, 100, 3, "/area:0.00mm"},
        {142, 100, 1, "/area:0.50mm"},  // 0.5009 mm
    };
    for (const arg_case& c : cases) {
        SCOPED_TRACE(c.area_text);
        // The space in the folder name shows that the path stays one argument, with no quotes or
        // escapes added.
        const std::vector<std::string> args =
            FigureEditorArguments("/w/a b/frm004.zqd", c.area, c.zoom, c.school, 777);
        const std::vector<std::string> expected = {"/e:/w/a b/frm004.zqd", c.area_text,
                                                   "/zoom:" + std::to_string(c.zoom),
                                                   "/school:" + std::to_string(c.school), "/Collabo:777"};
        // Comparing whole vectors fixes the order and the number of arguments as well as their
        // text.
        EXPECT_EQ(args, expected);
    }
    EXPECT_EQ(FigureEditorPath("/opt/varno/bin"), fs::path("/opt/varno/bin/Korrin/Plexa"));
}

TEST(FigureLaunch, TheEditorRunsOnTheDocumentAndItsExitCodeComesBack) {
    stand_in_folder f;
    scoped_env log("FIGURE_STAND_IN_LOG", f.log.string());
    const fs::path doc = f.dir.root / "Parts" / "frm001.zqd";
    fs::create_directories(doc.parent_path());
    // Without a text file the zoom is 100; with one, its value.
    ASSERT_EQ(LaunchFigureEditor(f.env, doc), 0);
    // The stand-in tells what the document held when it was handed over
    // (nothing: a new part).
    EXPECT_EQ(f.logged(), (std::vector<std::string>{"/e:" + doc.string(), "/area:180.02mm", "/zoom:100",
                                                    "/school:2", "/Collabo:4242", "had:"}));
    part_image_size size;
    ASSERT_TRUE(ReadPartImageSize(size, f.dir.root / "Parts" / "frm001.emf"));
    EXPECT_GT(size.width, 0);
    EXPECT_EQ(file_bytes(f.dir.root / "Parts" / "frm001.txt"), "zoom=100\r\nschool=2\r\n");
    // With the first run's log gone, entry 2 below can only come from the second run.
    fs::remove(f.log);
    // The temporary stream closes at the end of this statement, so the new zoom is on disk before
    // the editor is launched. The text file is found by the document's stem: frm001.txt for
    // frm001.zqd.
    std::ofstream(f.dir.root / "Parts" / "frm001.txt", std::ios::binary) << "zoom=150\r\nschool=2\r\n";
    ASSERT_EQ(LaunchFigureEditor(f.env, doc), 0);
    EXPECT_EQ(f.logged().at(2), "/zoom:150");
    // An editor that ends with 2 (its parent not confirmed) answers 2 and
    // writes nothing.
    scoped_env code("FIGURE_STAND_IN_EXIT", "2");
    const fs::path second = f.dir.root / "Parts" / "frm002.zqd";
    EXPECT_EQ(LaunchFigureEditor(f.env, second), 2);
    EXPECT_FALSE(fs::exists(second));
    // An editor that ran and ended with a nonzero code shows no message; its code is only
    // returned.
    EXPECT_TRUE(f.shown.empty());
}

TEST(FigureLaunch, AMissingProgramSaysSoAndAFailedWaitIsAFailure) {
    stand_in_folder f;
    fs::remove(f.program_folder / "Korrin" / "Plexa");
    EXPECT_EQ(LaunchFigureEditor(f.env, f.dir.root / "frm001.zqd"), -1);
    EXPECT_EQ(f.shown, std::vector<int>{kFigureEditorNotStarted});
    // With the children reaped by the system the wait never sees the
    // editor's end: the run fails, though the editor wrote its part.
    stand_in_folder g;
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    // While SIGCHLD is ignored, POSIX systems keep no exit status for ended children, so waiting
    // for one fails with ECHILD.
    sigaction(SIGCHLD, &ignore, &old);
    const int r = LaunchFigureEditor(g.env, g.dir.root / "frm001.zqd");
    // The disposition belongs to the whole process, so it is put back before the checks; otherwise
    // later tests that wait for a child would fail too.
    sigaction(SIGCHLD, &old, nullptr);
    EXPECT_EQ(r, -1);
    // Both failures return -1; M0232 tells them apart, as it is shown only when the editor could
    // not be started.
    EXPECT_TRUE(g.shown.empty());
}

// Segment indices count from 0 here: 0 line, 1 frame, 2 character, 3 figure, 4 second frame, 5
// character.
TEST(FigureLaunch, TheAreaIsTheCaretsFrameLessTheFiguresMargins) {
    fcmini_ctx segs;
    auto add = [&](int32_t kind, int32_t width) {
        fseg s;
        s.kind = kind;
        s.width = width;
        segs.segs.push_back(s);
    };
    add(FSEG_LINE, 0);
    add(FSEG_FRAME, 51037);
    add(FSEG_CHAR, 0);
    add(FSEG_FIGURE, 0);
    // back() is the figure just added, so its margins must be set before the next add.
    segs.segs.back().figure.margin_left = 100;
    segs.segs.back().figure.margin_right = 37;
    // A kind of FSEG_FRAME + 100 also counts as a frame start: caret 5 gets this width, not 51037.
    add(FSEG_FRAME + 100, 30000);
    add(FSEG_CHAR, 0);
    segs.seg_count = int32_t(segs.segs.size());
    struct area_case {
        int caret;
        int32_t expected;
    };
    // Caret 0 has no frame at or before it and gets the page's 48000. Caret 1 stands on the frame
    // itself, which counts. Caret 3 stands on the figure, so 51037 - 100 - 37 = 50900.
    const area_case cases[] = {{0, 48000}, {2, 51037}, {3, 51037 - 137}, {5, 30000}, {1, 51037}};
    for (const area_case& c : cases) {
        segs.caret_rec.seg = c.caret;
        EXPECT_EQ(GetFigureAreaWidth(segs, 48000), c.expected) << c.caret;
    }
}

TEST(FormulaRestyleJob, PartsAreMeasuredByIndexAndOutsideTheListIsAnError) {
    scratch_folder dir("formula_restyle_" + test_name());
    FormulaRestyleJob job;
    job.AddFile(dir.root / "frm001.zqe");
    job.AddFile(dir.root / "frm002.zqe");
    EXPECT_EQ(job.GetPartName(1), dir.root / "frm002.emf");
    // A picture of 96 x 48 pixels.
    const gdi_rect frame{0, 0, int32_t(96 * EMF_UNITS_PER_PIXEL), int32_t(48 * EMF_UNITS_PER_PIXEL)};
    emf_recorder rec(&frame);
    // The drawing covers far less than the frame, so the 96 by 48 expected below shows that the
    // size comes from the frame, not from what was drawn.
    rec.rectangle(0, 0, 10, 10);
    std::string msg;
    ASSERT_EQ(rec.save(job.GetPartName(0), msg), 0) << msg;
    std::vector<int> shown;
    const auto show = [&](int n) { shown.push_back(n); };
    EXPECT_TRUE(job.MeasurePart(job.GetPartName(0), 0, show));
    EXPECT_EQ(job.GetSize(0).width, 96);
    EXPECT_EQ(job.GetSize(0).height, 48);
    std::ofstream(job.GetPartName(1), std::ios::binary) << "not a picture";
    EXPECT_FALSE(job.MeasurePart(job.GetPartName(1), 1, show));
    EXPECT_EQ(job.GetSize(1).width, 0);
    // One message in all: the readable picture added none.
    EXPECT_EQ(shown, std::vector<int>{kPartPictureUnreadable});
    EXPECT_THROW(job.GetFile(2), std::out_of_range);
    EXPECT_THROW(job.GetPartName(2), std::out_of_range);
    // The picture passed here is readable, so the exception comes from the index alone.
    EXPECT_THROW(job.MeasurePart(job.GetPartName(0), 2, show), std::out_of_range);
}
