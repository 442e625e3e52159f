#include "main/builder/problem_tidy.h"

#include <gtest/gtest.h>

#include <string>

#include "main/document/records/print_style.h"
#include "main/editengine/wide_text.h"

namespace {

using u16 = std::u16string;

struct text_case {
    u16 in, out;
};

u16 repeat(std::u16string_view piece, int n) {
    u16 out;
    for (int i = 0; i < n; ++i)
        out += piece;
    return out;
}

}  // namespace

TEST(RemoveUnpairedStyleMarkers, KeepsOnlyPairedMarkersOfEachKind) {
    const text_case cases[] = {
        {u"a<bold-e />b", u"ab"},
        {u"a<bold-s />b", u"ab"},
        {u"<bold-s />a<bold-e />", u"<bold-s />a<bold-e />"},
        // Two starts and one end: the first start goes.
        {u"<bold-s />a<bold-s />b<bold-e />", u"a<bold-s />b<bold-e />"},
        // One start and two ends: the second end goes.
        {u"<bold-s />a<bold-e />b<bold-e />", u"<bold-s />a<bold-e />b"},
        // Kinds do not pair with each other.
        {u"<italic-s />x<bold-e />", u"x"},
        {u"<italic-s />x<bold-e /><italic-e />", u"<italic-s />x<italic-e />"},
        {u"<superscript-s />2<superscript-e /><subscript-e /><subscript-s />",
         u"<superscript-s />2<superscript-e />"},
        {u"<bold-e /><bold-s />a<bold-e /><bold-s />", u"<bold-s />a<bold-e />"},
        {u"", u""},
    };
    for (const text_case& c : cases) {
        u16 text = c.in;
        EXPECT_EQ(RemoveUnpairedStyleMarkers(text), 0);
        EXPECT_EQ(to_utf8(text), to_utf8(c.out)) << to_utf8(c.in);
    }
}

TEST(CompleteFontTags, CarriesNameAndSize) {
    const text_case cases[] = {
        // Complete tags stay; a size-only tag takes the last name.
        {u"<font name=\"A\" size=\"9pt\" />x<font size=\"12pt\" />y",
         u"<font name=\"A\" size=\"9pt\" />x<font name=\"A\" size=\"12pt\" />y"},
        // The first tag without a name gets an empty one.
        {u"<font size=\"12pt\" />", u"<font name=\"\" size=\"12pt\" />"},
        // Name and colour but no size: the carried size, the colour kept, in
        // the order name, size, color; other attributes go.
        {u"<font name=\"A\" size=\"9pt\" /><font color=\"1,2,3\" name=\"B\" x=\"1\" />",
         u"<font name=\"A\" size=\"9pt\" /><font name=\"B\" size=\"9pt\" color=\"1,2,3\" />"},
        // A complete tag inside an enclosure takes the carried size, not its
        // own, and does not change the carried size.
        {u"<font name=\"A\" size=\"9pt\" /><kakomi><font name=\"B\" size=\"20pt\" />x</kakomi>"
         u"<enc><font name=\"C\" size=\"30pt\" /></enc><font name=\"D\" />",
         u"<font name=\"A\" size=\"9pt\" /><kakomi><font name=\"B\" size=\"9pt\" />x</kakomi>"
         u"<enc><font name=\"C\" size=\"9pt\" /></enc><font name=\"D\" size=\"9pt\" />"},
        // Not font tags: a longer name, and a "<font" whose "/>" lies behind
        // further markup.
        {u"<fonts size=\"1\" /><font>a<tab />", u"<fonts size=\"1\" /><font>a<tab />"},
    };
    for (const text_case& c : cases) {
        u16 text = c.in;
        EXPECT_EQ(CompleteFontTags(text), 0);
        EXPECT_EQ(to_utf8(text), to_utf8(c.out)) << to_utf8(c.in);
    }
}

TEST(PrepareProblemXml, AnchoredFiguresAndFormulaPartsFloatInTheirParagraph) {
    const std::u16string margin = u" margin=\"0mm,0mm,0mm,3.70mm\" />";
    const u16 figure = u"<figure src=\"g1.png\" width=\"120.5pt\" height=\"80pt\" float=\"right\"" + margin;
    const u16 formula =
        u"<mobj id=\"00012345_frm001\" pw=\"1250\" ph=\"900\" fw=\"1250\" fh=\"900\" float=\"right\"" +
        margin;
    struct {
        int placement;
        u16 in, out;
    } cases[] = {
        {0, u"<p text-align=\"left\" anchored-fig=\"g1.png,120.5pt,80pt\"><tab />a</p>",
         u"<p text-align=\"left\">" + figure + u"<tab />a</p>"},
        {1, u"<p anchored-fig=\"g1.png,120.5pt,80pt\" indent=\"1em\"><tab />a</p><p>b</p>",
         u"<p indent=\"1em\"><tab />a" + figure + u"</p><p>b</p>"},
        {1, u"<p anchored-mobj=\"00012345_frm001,12.5pt,9pt\"><font size=\"1pt\" />x</p>",
         u"<p><font size=\"1pt\" />x" + formula + u"</p>"},
        {0,
         u"<p anchored-fig=\"g1.png,120.5pt,80pt\"><b /></p><p anchored-fig=\"g1.png,120.5pt,80pt\"><c "
         u"/></p>",
         u"<p>" + figure + u"<b /></p><p>" + figure + u"<c /></p>"},
    };
    for (const auto& c : cases) {
        u16 text = c.in;
        ASSERT_EQ(PrepareProblemXml(text, c.placement, MONDAIONLY), 1) << to_utf8(c.in);
        EXPECT_EQ(to_utf8(text), to_utf8(c.out));
    }
}

// Values taken over from the old attributes can change neither the new
// element's attributes nor the markup around it.
TEST(PrepareProblemXml, OldAttributeValuesAreEscapedOrRefused) {
    u16 quoted = u"<p anchored-fig=\"a\" onload=\"x,1pt,2pt\"><b /></p>";
    ASSERT_EQ(PrepareProblemXml(quoted, 0, MONDAIONLY), 1);
    EXPECT_NE(quoted.find(u"<figure src=\"a&quot; onload=&quot;x\" width=\"1pt\""), u16::npos)
        << to_utf8(quoted);

    const u16 refused[] = {
        u"<p anchored-fig=\",1pt,2pt\"><b /></p>",                       // no source
        u"<p anchored-fig=\"a.png,1pt\"><b /></p>",                      // no height
        u"<p anchored-fig=\"a.png,1\" x=\"2pt,3pt\"><b /></p>",          // width "1\" x=\"2"
        u"<p anchored-mobj=\"00012345_frm001,1e3pt,2pt\"><b /></p>",     // width not decimal
        u"<p anchored-mobj=\"a\"/><script>_frm001,1pt,2pt\"><b /></p>",  // id not a part id
        u"<p anchored-mobj=\"00012345_img001,1pt,2pt\"><b /></p>",
        u"<p anchored-mobj=\"1_frm01,1pt,2pt\"><b /></p>",      // fewer than 3 after "m"
        u"<p anchored-mobj=\"1 m00_frm01,1pt,2pt\"><b /></p>",  // a blank
        u"<p anchored-fig=\"a.png,1pt,2pt\">text only",         // no paragraph end
    };
    for (const u16& in : refused) {
        u16 text = in;
        EXPECT_EQ(PrepareProblemXml(text, 1, MONDAIONLY), 0) << to_utf8(in);
    }
    u16 part = u"<p anchored-mobj=\"7m0001_frm12,1pt,2pt\"><b /></p>";
    EXPECT_EQ(PrepareProblemXml(part, 1, MONDAIONLY), 1);
}

TEST(PrepareProblemXml, HeaderFramesBecomeTitleFrames) {
    const text_case cases[] = {
        {u"<fctext>\r\n<frame type=\"header\"><p>A</p></frame>\r\n</fctext>",
         u"<fctext>\r\n<frame type=\"ptheader\"><p>A</p></frame>\r\n</fctext>"},
        // Two adjacent header frames are joined into one.
        {u"<frame type=\"header\"><p>A</p></frame>\r\n <frame space-after=\"1pt\" "
         u"type=\"header\"><p>B</p></frame>"
         u"<frame type=\"mondai\"><p>C</p></frame>",
         u"<frame type=\"ptheader\"><p>A</p><p>B</p></frame><frame type=\"mondai\"><p>C</p></frame>"},
        // Blocks between two header frames stay; both frames are converted.
        {u"<frame type=\"header\"><p>A</p></frame><frame type=\"mondai\"><p>C</p></frame>"
         u"<frame type=\"header\"><p>B</p></frame>",
         u"<frame type=\"ptheader\"><p>A</p></frame><frame type=\"mondai\"><p>C</p></frame>"
         u"<frame type=\"ptheader\"><p>B</p></frame>"},
        // A second frame with attributes after its type is not joined.
        {u"<frame type=\"header\"><p>A</p></frame><frame type=\"header\" show=\"1\"><p>B</p></frame>",
         u"<frame type=\"ptheader\"><p>A</p></frame><frame type=\"ptheader\" show=\"1\"><p>B</p></frame>"},
        // White space before the type goes with the blank.
        {u"<frame \r\n type=\"header\"><p>A</p></frame>", u"<frame type=\"ptheader\"><p>A</p></frame>"},
    };
    for (const text_case& c : cases) {
        u16 text = c.in;
        ASSERT_EQ(PrepareProblemXml(text, 1, MONDAIONLY), 1) << to_utf8(c.in);
        EXPECT_EQ(to_utf8(text), to_utf8(c.out)) << to_utf8(c.in);
    }
}

TEST(PrepareProblemXml, TablesGetAMargin) {
    const text_case cases[] = {
        {u"<table align=\"right\" text-wrap=\"true\" >\r\n<tgroup cols=\"1\">",
         u"<table align=\"right\" text-wrap=\"true\" margin=\"0mm,0mm,0mm,3.70mm\">\r\n<tgroup cols=\"1\">"},
        {u"<table align=\"right\"><tgroup cols=\"1\"><table><tgroup>",
         u"<table align=\"right\" margin=\"0mm,0mm,0mm,0mm\"><tgroup cols=\"1\"><table "
         u"margin=\"0mm,0mm,0mm,0mm\">"
         u"<tgroup>"},
        {u"<table margin=\"1mm,0mm,0mm,0mm\"><tgroup>", u"<table margin=\"1mm,0mm,0mm,0mm\"><tgroup>"},
    };
    for (const text_case& c : cases) {
        u16 text = c.in;
        ASSERT_EQ(PrepareProblemXml(text, 0, MONDAIONLY), 1) << to_utf8(c.in);
        EXPECT_EQ(to_utf8(text), to_utf8(c.out));
    }
    for (u16 text : {u16(u"<table><p>no group</p>"), u16(u"<table>x<tgroup>")})
        EXPECT_EQ(PrepareProblemXml(text, 0, MONDAIONLY), 0) << to_utf8(text);
}

TEST(PrepareProblemXml, ExplanationHeadingOnlyUnderAlternate) {
    const u16 heading = u"<p><ul-s />解　説<ul-e /></p>";
    const u16 mark = u"<p><font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />B</p>";
    const u16 in = u"<frame type=\"kaito\" mondai-id=\"1\">" + heading +
                   u"<p>x</p></frame><frame type=\"kaito\"><p>y</p>" + heading +
                   u"</frame><frame type=\"mondai\">" + heading + u"</frame>";
    u16 alternate = in;
    ASSERT_EQ(PrepareProblemXml(alternate, 1, ALTERNATE), 1);
    EXPECT_EQ(to_utf8(alternate), to_utf8(u"<frame type=\"kaito\" mondai-id=\"1\">" + mark +
                                          u"<p>x</p></frame><frame type=\"kaito\"><p>y</p>" + heading +
                                          u"</frame><frame type=\"mondai\">" + heading + u"</frame>"));
    for (int order : {MONDAIONLY, MONDAITHENKAITO, KAITOONLY}) {
        u16 text = in;
        ASSERT_EQ(PrepareProblemXml(text, 1, order), 1);
        EXPECT_EQ(text, in);
    }
}

TEST(PrepareProblemXml, RunawayTextsFail) {
    const std::u16string_view figure = u"<p anchored-fig=\"a,1pt,1pt\"><b /></p>";
    u16 rounds = repeat(figure, 2001);
    EXPECT_EQ(PrepareProblemXml(rounds, 0, MONDAIONLY), 1);
    rounds = repeat(figure, 2002);
    EXPECT_EQ(PrepareProblemXml(rounds, 0, MONDAIONLY), 0);

    const std::u16string_view table = u"<table><tgroup></tgroup></table>";
    u16 tables = repeat(table, 2001);
    EXPECT_EQ(PrepareProblemXml(tables, 0, MONDAIONLY), 1);
    tables = repeat(table, 2002);
    EXPECT_EQ(PrepareProblemXml(tables, 0, MONDAIONLY), 0);

    const u16 frame = u"<frame type=\"kaito\"><p>x</p></frame>";
    u16 frames = u"<p><ul-s />解　説<ul-e /></p>" + repeat(frame, 2002);
    EXPECT_EQ(PrepareProblemXml(frames, 0, ALTERNATE), 0);
    frames = u"<p><ul-s />解　説<ul-e /></p>" + repeat(frame, 2001);
    EXPECT_EQ(PrepareProblemXml(frames, 0, ALTERNATE), 1);
}

TEST(ProblemTidy, MillimetresAndReverseFind) {
    EXPECT_EQ(to_utf8(FormatPointsAsMillimetres(10.5f)), "3.70");
    EXPECT_EQ(to_utf8(FormatPointsAsMillimetres(28.35f)), "10.00");
    EXPECT_EQ(ReverseFindString(u"abcabc", u"bc"), 4);
    EXPECT_EQ(ReverseFindString(u"aaa", u"aa"), 1);
    EXPECT_EQ(ReverseFindString(u"abc", u"x"), -1);
    EXPECT_EQ(ReverseFindString(u"abc", u""), -1);
}

TEST(ProblemTidy, CallersTidyAndReportConversionFailures) {
    // A problem text without older constructs is still tidied.
    std::string problem = "<p><bold-e /><font size=\"9pt\" />x<caret /></p>", msg;
    ASSERT_EQ(TidyProblemText(problem, MONDAIONLY, msg), 0);
    EXPECT_EQ(problem, "<p><font name=\"\" size=\"9pt\" />x<caret /></p>");

    // A worksheet loses its caret marks and has its header frames converted.
    std::string sheet = "<fctext><frame type=\"header\"><p><caret />題</p></frame></fctext>";
    ASSERT_EQ(TidyWorksheetText(sheet, MONDAIONLY, msg), 0);
    EXPECT_EQ(sheet, "<fctext><frame type=\"ptheader\"><p>題</p></frame></fctext>");

    // A problem gets its figures at the start of the paragraph.
    std::string figure = "<p anchored-fig=\"f.png,1pt,2pt\"><b /></p>";
    ASSERT_EQ(TidyProblemText(figure, MONDAIONLY, msg), 0);
    EXPECT_TRUE(figure.starts_with("<p><figure src=\"f.png\"")) << figure;

    const std::string failing[] = {"<table><p>x</p></table>", std::string("\xff\xfe<p>"),
                                   "<p anchored-mobj=\"x,1pt,2pt\"><b /></p>"};
    for (const std::string& in : failing) {
        for (auto tidy : {TidyProblemText, TidyWorksheetText}) {
            std::string text = in;
            msg.clear();
            EXPECT_EQ(tidy(text, MONDAIONLY, msg), -1) << in;
            EXPECT_EQ(text, in);
            EXPECT_EQ(msg, "[M0222] ファイルの変換に失敗しました。");
        }
    }
    // Tidying may not make a problem text outgrow its buffer.
    std::string long_problem = "<p>" + std::string(999970, 'a') + "<font size=\"9pt\" /></p>";
    EXPECT_EQ(TidyProblemText(long_problem, MONDAIONLY, msg), -1);
}
