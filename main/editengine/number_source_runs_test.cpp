#include "main/editengine/number_source_runs.h"

#include <gtest/gtest.h>

namespace {

const std::u16string kNum = u"<number-s type=\"major\" aster=\"false\" />1<number-e />";
const std::u16string kSrc = u"<source-s />本<source-e />";
const std::u16string kBreak(kSourceParagraphBreak);

TEST(NumberSourceRuns, RemoveRunModes) {
    // Number run only: no source run to remove; the position is behind the
    // number run, where a source run would stand.
    std::u16string t = u"<p>" + kNum + u"問</p>";
    int pos = -1;
    EXPECT_EQ(RemoveRun(t, 0, pos), 0);
    EXPECT_EQ(pos, 3 + static_cast<int>(kNum.size()));
    EXPECT_EQ(RemoveRun(t, 1, pos), 1);
    EXPECT_EQ(t, u"<p>問</p>");

    // Mode 0 takes the source paragraph break too, joining the text back.
    const std::u16string with_src = u"<p>" + kNum + kSrc + kBreak + u"問</p>";
    t = with_src;
    EXPECT_EQ(RemoveRun(t, 0, pos), 1);
    EXPECT_EQ(t, u"<p>" + kNum + u"問</p>");
    t = with_src;
    EXPECT_EQ(RemoveRun(t, 2, pos), 1);
    EXPECT_EQ(t, u"<p>" + kNum + kBreak + u"問</p>");

    // An end marker before the start marker deletes nothing but reports 1.
    t = u"<number-e />x<number-s a=\"1\" />";
    EXPECT_EQ(RemoveRun(t, 1, pos), 1);
    EXPECT_EQ(pos, 13);
    EXPECT_EQ(t, u"<number-e />x<number-s a=\"1\" />");
}

TEST(NumberSourceRuns, BlocksAndRanges) {
    const std::u16string t = u"<p>" + kNum + kSrc + u"</p>";
    int s = 0, e = 0;
    EXPECT_TRUE(FindRunBlockBounds(t, s, e));
    EXPECT_EQ(t.substr(s, e - s), kNum + kSrc);
    EXPECT_TRUE(FindRunBlockBounds(u"x" + kNum, s, e));
    EXPECT_EQ(s, 1);
    EXPECT_FALSE(FindRunBlockBounds(u"plain", s, e));
    EXPECT_EQ(s, -1);

    std::string out = "untouched";
    EXPECT_EQ(CopyRunBlock("<p>no runs</p>", out), 1);
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(CopyRunBlock("<p><source-s />本<source-e />x</p>", out), 0);
    EXPECT_EQ(out, "<source-s />本<source-e />");

    // Mode 2 with the number run behind the source run starts at the
    // number run and looks for the source end from there.
    const std::u16string swapped = kSrc + u"a" + kNum + u"b" + kSrc;
    EXPECT_EQ(FindRunRange(swapped, 0, 2, s, e), 1);
    EXPECT_EQ(s, static_cast<int>(kSrc.size()) + 1);
    EXPECT_EQ(e, static_cast<int>(swapped.size()));
    EXPECT_EQ(FindRunRange(swapped, 0, 1, s, e), 1);
    EXPECT_EQ(FindRunRange(swapped, -1, 1, s, e), 0);
    EXPECT_EQ(s, 0);

    std::u16string run;
    EXPECT_EQ(ExtractNumberOrSourceRun(run, t, 0), 1);
    EXPECT_EQ(run, kSrc);
}

TEST(NumberSourceRuns, DecorationAndAsterisk) {
    EXPECT_EQ(GetRunDecoration(u"<kakomi frame=\"x\">a</kakomi>"), -1);
    EXPECT_EQ(GetRunDecoration(kNum + u"<kakomi frame=\"x\">a</kakomi>"), 1);
    EXPECT_EQ(GetRunDecoration(kNum + u"<enc>1</enc>"), 2);
    EXPECT_EQ(GetRunDecoration(kNum), 0);
    EXPECT_EQ(HasAsteriskedNumber(kNum + u"<number-s type=\"major\" aster=\"true\" />2*<number-e />"), 1);
    EXPECT_EQ(HasAsteriskedNumber(kNum), 0);
}

TEST(NumberSourceRuns, DeleteRangeEndMovesOutOfALiveRun) {
    const std::u16string marked = u"<p><rep-s />" + kNum + u"<source-s />本<rep-e />書<source-e />x</p>";
    std::u16string out;
    EXPECT_EQ(ExtendDeleteRangeOverRun({}, marked, out), 1);
    EXPECT_EQ(out, u"<p><rep-s />" + kNum + u"<source-s />本書<source-e /><rep-e />x</p>");
    // Sources as text: only the number run is considered.
    EXPECT_EQ(ExtendDeleteRangeOverRun({0, 1}, marked, out), 0);
    EXPECT_EQ(out, marked);
    EXPECT_EQ(ExtendDeleteRangeOverRun({1, 1}, marked, out), 0);

    int s = 0, e = 0;
    EXPECT_TRUE(FindLiveRunSpan({}, kNum + kSrc, 0, s, e));
    EXPECT_EQ(e, static_cast<int>((kNum + kSrc).size()) - 12);
    EXPECT_TRUE(FindLiveRunSpan({0, 1}, kNum + kSrc, 0, s, e));
    EXPECT_EQ(e, static_cast<int>(kNum.size()) - 12);
    EXPECT_FALSE(FindLiveRunSpan({1, 1}, kNum + kSrc, 0, s, e));
}

TEST(NumberSourceRuns, InsertAndPastedBlocks) {
    std::u16string t = u"ab";
    EXPECT_EQ(InsertRunAt(u"X", 9, t), 1);
    EXPECT_EQ(t, u"abX");
    EXPECT_EQ(InsertRunAt(u"", 0, t), 0);
    EXPECT_EQ(InsertRunAt(u"Y", -1, t), 0);

    std::string out;
    EXPECT_EQ(RemoveSourceRuns("<?xml version=\"1.0\" encoding=\"UTF-8\"?><fctext><frame><p><source-s />a"
                               "<source-e /><source-s />b<source-e /></p></frame><frame></frame></fctext>",
                               out),
              1);
    EXPECT_EQ(out,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><fctext><frame><p><source-s />b<source-e /></p>"
              "</frame><frame></frame></fctext>");
    EXPECT_EQ(RemoveSourceRuns("\xff<frame>x</frame>", out), 1);
    EXPECT_EQ(out, "\xff<frame>x</frame>");
}

}  // namespace
