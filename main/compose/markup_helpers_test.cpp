/*
 * Checks the helpers that read and write paragraph markup, turn attribute words into codes, walk
 * segment arrays and cut a strip over pages. The tests call the helpers directly with literal
 * input and compare exact results, so a changed spelling or attribute order in the output fails
 * here. Several tests reuse one output object for successive calls, which also shows that a new
 * result replaces the old one. The table test is different: its calls share a buffer and an
 * in_table flag, so their order matters.
 */
#include "main/compose/markup_helpers.h"

#include <gtest/gtest.h>

#include "main/compose/segments.h"
#include "platform/text/encoding.h"

namespace {

TEST(MakePTag, AttributesInOrder) {
    std::string tag;
    p_tag_attrs a;
    a.space_after = "1";
    // The id is built as a number: the first three digits of "123456" times 1000000, plus 7, gives
    // 123000007. Leading zeros therefore vanish, and "000" with 0 gives plain "0-0" in the next
    // test.
    make_p_tag(tag, "123456", 7, a);
    EXPECT_EQ(tag, "<p id=\"123000007-0\" space-after=\"1\">");
    p_tag_attrs all;
    all.fig_only = true;
    all.space_before = "2pt";
    all.space_after = "3pt";
    all.text_align = "center";
    all.indent = "1em";
    all.indent2 = "-1em";
    all.gyokan = "5";
    all.margin_left = "2em";
    all.anchored_fig = "f";
    all.anchored_mobj = "m";
    make_p_tag(tag, "900", 1, all);
    EXPECT_EQ(tag,
              "<p id=\"900000001-0\" fig-only=\"TRUE\" space-before=\"2pt\" space-after=\"3pt\" "
              "text-align=\"center\" indent=\"1em\" indent2=\"-1em\" gyokan=\"5\" margin-left=\"2em\" "
              "anchored-fig=\"f\" anchored-mobj=\"m\">");
}

TEST(MakePTag, ListMarks) {
    std::string tag;
    p_tag_attrs a;
    // Mark 1 hangs the first line: the indent becomes -1em and the margin grows from 2em to 3em.
    // An indent given explicitly switches this off, and the margin stays at 2em. Mark 2 replaces
    // even an explicit indent and takes one em off the margin, from 2em to 1em.
    a.list_mark = 1;
    a.margin_left = "2em";
    make_p_tag(tag, "000", 0, a);
    EXPECT_EQ(tag, "<p id=\"0-0\" indent=\"-1em\" margin-left=\"3em\">");
    a.indent = "0.5em";
    make_p_tag(tag, "000", 0, a);
    EXPECT_EQ(tag, "<p id=\"0-0\" indent=\"0.5em\" margin-left=\"2em\">");
    a.list_mark = 2;
    make_p_tag(tag, "000", 0, a);
    EXPECT_EQ(tag, "<p id=\"0-0\" indent=\"-1em\" margin-left=\"1em\">");
}

TEST(AddEm, Values) {
    EXPECT_EQ(add_em("1.5em", 1), "2.5em");
    EXPECT_EQ(add_em("10pt", 1), "10pt");
    // A missing number counts as zero, so "" and "em" give just the added ems, and a number
    // without a unit is read as ems. A value in another unit comes back unchanged.
    EXPECT_EQ(add_em("", -1), "-1em");
    EXPECT_EQ(add_em("em", 2), "2em");
    EXPECT_EQ(add_em("2", 1), "3em");
}

TEST(ParseParaLine, AttributesAndListMarks) {
    para_line_info info;
    parse_para_line(info,
                    "<para itemized=\"TRUE\" star=\"true\" text-align=\"left\" gyokan=\"3\">A<figure "
                    "id=\"x\"/></para>");
    EXPECT_EQ(info.list_mark, 2);
    EXPECT_EQ(info.text_align, "left");
    EXPECT_EQ(info.gyokan, "3");
    EXPECT_EQ(info.content, "A<figure id=\"x\"/>");
    EXPECT_EQ(info.has_figure, 1);
    parse_para_line(info, "<para itemized=\"true\">x</para>");
    EXPECT_EQ(info.list_mark, 1);
    // An attribute only counts after a blank.
    parse_para_line(info, "<para xtext-align=\"left\">x</para>");
    EXPECT_EQ(info.text_align, "");
    // Without the closing tag nothing of the line is taken, not even the attributes of a complete
    // opening tag.
    parse_para_line(info, "<para text-align=\"left\">unclosed");
    EXPECT_EQ(info.content, "");
    EXPECT_EQ(info.text_align, "");
}

TEST(TableLines, CopiedOnlyInsideTables) {
    std::string buffer;
    int in_table = 0;
    // The result 1 means the line lies outside a table and is left to the caller. Inside a table
    // the result is 0 even for a line that was dropped for lack of room.
    EXPECT_EQ(copy_table_line(buffer, 100, in_table, "<p>x</p>"), 1);
    EXPECT_EQ(copy_table_line(buffer, 100, in_table, "<table>"), 0);
    EXPECT_EQ(copy_table_line(buffer, 100, in_table, std::string(200, 'x')), 0);  // does not fit: dropped
    EXPECT_EQ(copy_table_line(buffer, 100, in_table, "</table>"), 0);
    EXPECT_EQ(buffer, "<table></table>");
    EXPECT_EQ(check_table_end(in_table, "</table>"), 0);
    EXPECT_EQ(check_table_end(1, "<tr>"), 1);
    EXPECT_EQ(check_table_end(0, "</table>"), 0);
}

TEST(EscapeQuotedChars, OnlyInsideQuotes) {
    EXPECT_EQ(escape_quoted_chars("<a t=\"x<y>\">b</a>"), "<a t=\"x&lt;y&gt;\">b</a>");
    // A quote that never closes protects nothing, so the text after it keeps its angle bracket.
    EXPECT_EQ(escape_quoted_chars("<a t=\"<open>"), "<a t=\"<open>");
}

TEST(Codes, BordersLeadersAlignMarks) {
    EXPECT_EQ(border_code("Double"), 3);
    EXPECT_EQ(border_code("wavedash"), 6);
    EXPECT_EQ(border_code("dashed"), 6);
    EXPECT_EQ(border_code("nothing"), 7);
    EXPECT_EQ(border_code("solid"), 0);
    // An overlong word of 512 characters gives 0, the same as an unknown one such as "solid".
    EXPECT_EQ(border_code(std::string(511, 'a') + "x"), 0);
    EXPECT_EQ(leader_code("TwoDot"), 2);
    EXPECT_EQ(leader_code("dash"), 0);
    EXPECT_EQ(is_align_mark(0xF1028), 1);
    EXPECT_EQ(is_align_mark(0xF102A), 1);
    EXPECT_EQ(is_align_mark(0xF102B), 0);
}

// Gives a line head at index 0, one segment for each code from index 1, and an end mark last. For
// the four codes used below, the paragraph end is at 3, 'c' at 4 and the end mark at 5.
std::vector<fseg> line_of(std::initializer_list<int> codes) {
    std::vector<fseg> segs(1);
    init_fseg(&segs[0], FSEG_LINE, 0, 0, 0, 0, 0);
    for (int c : codes) {
        fseg s;
        init_fseg(&s, FSEG_CHAR, 0, 0, 0, 0, 0);
        s.chr.char_count = 1;
        s.chr.codes[0] = c;
        segs.push_back(s);
    }
    fseg end;
    init_fseg(&end, FSEG_END, 0, 0, 0, 0, 0);
    segs.push_back(end);
    return segs;
}

TEST(SegmentWalks, CharactersAndLines) {
    auto segs = line_of({'a', 'b', kParaEndMark, 'c'});
    int n = int(segs.size());
    EXPECT_EQ(first_char_seg(segs, n, 0), 1);
    EXPECT_EQ(last_char_seg(segs, n, 0), 2);
    EXPECT_EQ(first_char_seg(segs, n, 3), -1);  // the paragraph end
    EXPECT_EQ(first_char_seg(segs, n, 5), -1);  // the end mark
    EXPECT_EQ(count_lines_to_end(segs, n, 0), 1);
    segs[1].next = 4;  // reading order jumps over two characters
    EXPECT_EQ(last_char_seg(segs, n, 1), 2);
    EXPECT_EQ(count_lines_to_end(segs, 3, 0), 1);  // runs past the count
    segs[4].next = 1;                              // a loop ends like running past the array
    EXPECT_EQ(count_lines_to_end(segs, n, 1), 1);
}

TEST(MapStripToPages, PiecesOfPages) {
    page_strip s;
    // Pages of 100 with gaps of 10 begin at 0, 110 and 220. The strip from 50 to 150 covers the
    // last 50 of page 0, then the gap, then 150 - 110 = 40 of page 1, whose source rows start at
    // 110 - 50 = 60.
    s.page_height = 100;
    s.gap = 10;
    s.page_count = 3;
    s.total_height = 330;
    s.left = 5;
    s.width = 50;
    s.top = 50;
    s.height = 100;
    std::vector<strip_piece> pieces;
    // Zoom and page height chosen so that the pixel rounding corrects nothing.
    const float zoom = 1.0f;
    const int32_t page_pt = 7500;  // 100 px
    // The pixel numbers below hold only if this conversion does: 7500 hundredths of a point are 75
    // pt, or 100 pixels at 96 per inch. The ASSERT forms stop the test here and before pieces is
    // indexed.
    ASSERT_EQ(pt100_to_pixel(page_pt, zoom), 100);
    ASSERT_EQ(map_strip_to_pages(pieces, 100, s, zoom, page_pt), 2);
    EXPECT_EQ(pieces[0].page, 0);
    EXPECT_EQ(pieces[0].top, 50);
    EXPECT_EQ(pieces[0].bottom, 100);
    EXPECT_EQ(pieces[0].src_top, 0);
    EXPECT_EQ(pieces[0].src_bottom, 50);
    EXPECT_EQ(pieces[1].page, 1);
    EXPECT_EQ(pieces[1].top, 0);
    EXPECT_EQ(pieces[1].bottom, 40);
    EXPECT_EQ(pieces[1].src_top, 60);
    EXPECT_EQ(pieces[1].right, 55);
    // A strip beginning in the gap starts at the top of the lower page.
    s.top = 105;
    ASSERT_EQ(map_strip_to_pages(pieces, 100, s, zoom, page_pt), 1);
    EXPECT_EQ(pieces[0].page, 1);
    EXPECT_EQ(pieces[0].top, 0);
    EXPECT_EQ(pieces[0].src_top, 5);
    EXPECT_EQ(pieces[0].bottom, 95);
    // A strip within the gap shows no page; one below the pages neither.
    s.height = 3;
    EXPECT_EQ(map_strip_to_pages(pieces, 100, s, zoom, page_pt), 0);
    s.top = 330;
    EXPECT_EQ(map_strip_to_pages(pieces, 100, s, zoom, page_pt), 0);
}

TEST(StyleKeys, SplitIntoNumbers) {
    int32_t v[5];
    // The key has six numbers but the result is 5, the size of v.
    EXPECT_EQ(parse_style_key(v, "1_255_0_128_0_9"), 5);
    EXPECT_EQ(v[1], 255);
    EXPECT_EQ(v[3], 128);
    EXPECT_EQ(parse_style_key(v, "2_10"), 2);
    EXPECT_EQ(v[2], 0);
    std::string d;
    EXPECT_EQ(replace_copy(d, "a-b-c", "-", "+"), "a+b+c");
}

}  // namespace
