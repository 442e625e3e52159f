/*
 * Checks a single cell without a table model around it. Most cases run down a table of inputs and
 * expected texts, so a new case is one more row. Text, entry attributes, diagonals, object
 * detection and tag edits are each read back as exact markup or flags. The two merge tests build
 * their cells with the clone calls, which also link them to a master, and then take the merge
 * apart from different places. They hold the cells in unique pointers, because a cell does not
 * delete the ones in its lists.
 */
#include "main/table/model/cell_edit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The size comes back with two decimals in the default paragraph: 12.0f is written as 12.00pt. The
// Latin name does not show up in that text.
const table_cell_font kGothicFont{"ＭＳ ゴシック", "Kelda Roman", 12.0f, "0,0,0"};

TEST(CellEdit, SetTextKeepsOnlyTheLeadingParagraphFormat) {
    struct row {
        std::u16string given, expected;
    };
    // Built once from the same font the cells get, so the rows that fall back to the default
    // compare against it; its literal form is checked after the loop.
    const std::u16string empty_default = MakeDefaultCellText(kGothicFont);
    const row rows[] = {
        {u"<para text-align=\"right\"><font name=\"a\" /><fscale x=\"90\" y=\"100\"/>あい<pend /></para>",
         u"<para text-align=\"right\"><font name=\"a\" /><fscale x=\"90\" y=\"100\"/><pend /></para>"},
        // A diagonal marker is no paragraph format.
        {u"<diag-a /><para><font name=\"a\" />x</para>", empty_default},
        {u"<para><diag-a />x</para>", u"<para><pend /></para>"},
        // Content first: the default paragraph in the new-cell font.
        {u"あ<para>", empty_default},
    };
    for (const row& r : rows) {
        CCellEdit c(&kGothicFont);
        c.SetText(r.given);
        // The number printed on failure is the index of the row, found by pointer distance from
        // the start of the array.
        EXPECT_EQ(c.GetText(), r.expected) << int(&r - rows);
    }
    EXPECT_EQ(empty_default, u"<para margin-left=\"0.0em\" text-align=\"left\"><font name=\"ＭＳ ゴシック\" "
                             u"size=\"12.00pt\" /><fscale x=\"100\" y=\"100\"/><pend /></para>");
}

TEST(CellEdit, EntryAttributesComeBackAsRead) {
    struct row {
        std::u16string tag, second;
        std::u16string frame;
        std::u16string align, valign, padding;
    };
    // Names the reader does not know fall back to fixed values: an unknown align reads as left, an
    // unknown valign as middle. A missing frame gives four thin sides and no diagonals.
    const row rows[] = {
        {u"<entry align=\"right\" valign=\"top\" frame=\"thick,double,dotted,dashed,thin,none,none\" "
         u"padding=\"1.0mm,2.0mm,-3.0mm,4.5mm\">",
         u"", u"thick,double,dotted,dashed,thin,none,none", u"right", u"top", u"1.0mm,2.0mm,0.0mm,4.5mm"},
        {u"<entry align=\"center\" valign=\"bottom\">", u"", u"thin,thin,thin,thin,none,none,none", u"center",
         u"bottom", u"0.0mm,0.0mm,0.0mm,0.0mm"},
        {u"<entry align=\"justify\" valign=\"whatever\">", u"", u"thin,thin,thin,thin,none,none,none", u"justify",
         u"middle", u"0.0mm,0.0mm,0.0mm,0.0mm"},
        {u"<entry align=\"other\">", u"", u"thin,thin,thin,thin,none,none,none", u"left", u"middle",
         u"0.0mm,0.0mm,0.0mm,0.0mm"},
        // An open top or bottom edge opens the border whatever the frame says.
        {u"<entry rowsep-t=\"0\" rowsep=\"0\" frame=\"thin,thin,thin,thin\">", u"",
         u"none,thin,none,thin,none,none,none", u"left", u"middle", u"0.0mm,0.0mm,0.0mm,0.0mm"},
        // An open left edge opens the border when the entry before it
        // leaves its right side open (or names none).
        {u"<entry colsep-l=\"0\">", u"", u"thin,thin,thin,none,none,none,none", u"left", u"middle",
         u"0.0mm,0.0mm,0.0mm,0.0mm"},
        {u"<entry colsep-l=\"0\">", u"<entry frame=\"thin,thin,thin,thin\">", u"thin,thin,thin,thin,none,none,none",
         u"left", u"middle", u"0.0mm,0.0mm,0.0mm,0.0mm"},
    };
    for (const row& r : rows) {
        CCellEdit c;
        c.ReadEntryAttributes(r.tag, r.second);
        EXPECT_EQ(c.GetBorderText(), r.frame) << int(&r - rows);
        EXPECT_EQ(c.GetAlignText(), r.align);
        EXPECT_EQ(c.GetVAlignText(), r.valign);
        EXPECT_EQ(c.GetPaddingText(), r.padding);
    }
}

TEST(CellEdit, TheEntryTagCarriesTheDiagonalMarkers) {
    struct row {
        int32_t rising, falling, third;
        std::u16string markers;
    };
    const row rows[] = {{0, 0, 0, u""},        {1, 0, 0, u"<diag-a />"},          {0, 2, 0, u"<diag-d />"},
                        {1, 1, 0, u"<diag-c />"}, {0, 0, 1, u"<diag-c />"}};
    for (const row& r : rows) {
        CCellEdit c;
        // The borders are set directly, without a start tag, so the markers depend on the three
        // values alone. Rising alone gives diag-a, falling alone diag-d, and both together, or the
        // third one, diag-c.
        c.borders[BORDER_RISING] = r.rising;
        c.borders[BORDER_FALLING] = r.falling;
        c.borders[BORDER_THIRD] = r.third;
        c.backgroundColour = r.third ? u"255,0,0" : u"";
        // The column is 0-based here and 1-based in the markup, so column 1 is written as colname
        // 2.
        const std::u16string tag = c.BuildEntryTag(1);
        EXPECT_TRUE(tag.starts_with(u"<entry colname=\"2\" align=\"left\" valign=\"middle\" colsep-l=\"1\" "));
        EXPECT_TRUE(tag.ends_with(u" >" + r.markers)) << int(&r - rows);
        // The colour is only set in the row with a third border; an empty colour must leave the
        // attribute out altogether, hence the comparison of the two conditions.
        EXPECT_EQ(tag.find(u"  bgcolor=\"255,0,0\" frame=") != std::u16string::npos, r.third == 1);
    }
}

TEST(CellEdit, ObjectsAndCharactersShowSomething) {
    struct row {
        std::u16string text;
        int empty;
    };
    const row rows[] = {{u"<para><font /><pend /></para>", 1},
                        {u"<para><font />a<pend /></para>", 0},
                        {u"<para><mobj id=\"1\" /><pend /></para>", 0},
                        {u"<para><figure /><pend /></para>", 0},
                        {u"<para><caret /><rep-s /></para>", 1}};
    for (const row& r : rows) {
        CCellEdit c;
        // Assigned directly because SetText would strip the characters and objects this test is
        // about.
        c.text = r.text;
        EXPECT_EQ(c.FindObjectTags(), r.empty) << int(&r - rows);
    }
}

TEST(CellEdit, CaretMarkersStylesAndTags) {
    CCellEdit c;
    c.text = u"<para><font /><pend /></para>";
    c.EnsureCaretMarker();
    EXPECT_EQ(c.text, u"<para><font /><pend /><caret /></para>");
    // The second call must find the marker of the first and change nothing, so a cell never
    // collects two.
    c.EnsureCaretMarker();
    EXPECT_EQ(c.text, u"<para><font /><pend /><caret /></para>");

    // Three paragraphs cover the cases: content after a font tag, no content, and content with no
    // format in front. The opening style goes behind the leading format tag, the closing one
    // before the paragraph end, and the empty paragraph stays as it was.
    c.text = u"<para><font />ab<mobj />c<pend /></para><para><font /><pend /></para><para>d</para>";
    c.WrapParagraphContent(u"<bold-s />", u"<bold-e />");
    EXPECT_EQ(c.text, u"<para><font /><bold-s />ab<mobj />c<pend /><bold-e /></para><para><font /><pend /></para>"
                      u"<para><bold-s />d<bold-e /></para>");
    // The name is matched as a beginning, so one call takes out both the bold-s and the bold-e
    // tags.
    c.RemoveTags(u"bold");
    EXPECT_EQ(c.text, u"<para><font />ab<mobj />c<pend /></para><para><font /><pend /></para><para>d</para>");
}

TEST(CellEdit, ReleasingAMasterHandsItsMergeOn) {
    CCellEdit m;
    CCellEdit* b = m.CloneCoveredRight();
    // Cloning from a covered cell still adds to the merge of its master, so c lands in the list of
    // m, not in one of b.
    CCellEdit* c = b->CloneCoveredRight();
    std::unique_ptr<CCellEdit> own_b(b), own_c(c);
    // The flag of the master is set by hand here; the list alone does not make it a horizontal
    // master.
    m.horizontallyMerged = 1;
    ASSERT_EQ(m.horizontalList, (std::vector<CCellEdit*>{b, c}));
    m.ReleaseHorizontalMerge();
    EXPECT_FALSE(m.horizontallyMerged);
    EXPECT_TRUE(m.horizontalList.empty());
    EXPECT_TRUE(b->IsHorizontalMaster());
    EXPECT_EQ(b->horizontalList, std::vector<CCellEdit*>{c});
    EXPECT_EQ(c->horizontalMaster, b);
    // c was the only cell b still covered, so releasing it ends the merge and both flags drop.
    c->ReleaseHorizontalMerge();
    EXPECT_FALSE(b->horizontallyMerged);
    EXPECT_FALSE(c->horizontallyMerged);
}

TEST(CellEdit, SplittingAVerticalMergeMakesTwo) {
    CCellEdit m;
    m.verticallyMerged = 1;
    std::vector<std::unique_ptr<CCellEdit>> below;
    CCellEdit* last = &m;
    for (int i = 0; i < 3; ++i) {
        below.emplace_back(last->CloneCoveredBelow());
        last = below.back().get();
    }
    // Cutting at the second of three covered cells leaves m with one cell below it and makes the
    // cut cell the master of the last.
    below[1]->SplitVerticalMerge();
    EXPECT_EQ(m.verticalList, std::vector<CCellEdit*>{below[0].get()});
    EXPECT_TRUE(below[1]->IsVerticalMaster());
    EXPECT_EQ(below[1]->verticalList, std::vector<CCellEdit*>{below[2].get()});
    // Cut at the last cell: it stands alone, the merge above keeps its rows.
    below[2]->SplitVerticalMerge();
    // The last cell was all that below[1] covered, so after this cut neither of them is merged.
    EXPECT_FALSE(below[2]->verticallyMerged);
    EXPECT_FALSE(below[1]->verticallyMerged);
}

}  // namespace
