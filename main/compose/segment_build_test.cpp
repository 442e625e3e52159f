#include "main/compose/segment_build.h"

#include <gtest/gtest.h>

#include "platform/text/encoding.h"
#include "tests/support/frame_fixture.h"

namespace {

TEST(BuildSegments, OneSegmentPerCharacter) {
    composed_frame f;
    f.style.column_width = 20000;
    ASSERT_GT(f.compose("<p>あいう<bold-s />abc<bold-e /><font color=\"255,0,0\" />（漢字）</p><p></p>"), 0)
        << f.msg;
    std::string why;
    ASSERT_EQ(f.validate(why), 0) << why;
    const fseg& frame = f.seg(f.frame_seg());
    EXPECT_EQ(frame.kind, FSEG_FRAME);
    EXPECT_EQ(frame.frame.frame_no, 7);
    EXPECT_EQ(frame.owner_frame, 7);
    EXPECT_EQ(frame.frame.seq, 1);
    const auto lines = f.lines();
    ASSERT_EQ(lines.size(), 2u);
    const std::u16string text = u"あいうabc（漢字）↲";
    ASSERT_EQ(lines[0].size(), text.size());
    int32_t moji = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const fseg& s = f.seg(lines[0][k]);
        SCOPED_TRACE(k);
        EXPECT_EQ(s.kind, FSEG_CHAR);
        EXPECT_EQ(s.width, 0);
        EXPECT_EQ(s.height, 0);
        EXPECT_EQ(s.chr.char_count, 1);
        EXPECT_EQ(s.chr.codes[0], text[k]);
        EXPECT_EQ(s.owner_frame, 7);
        EXPECT_EQ(s.para_no, 1);
        EXPECT_GT(s.moji_id, moji);  // the document's numbering, in reading order
        moji = s.moji_id;
        EXPECT_EQ(s.chr.font_size, 1000);
        const bool latin = k >= 3 && k < 6;
        EXPECT_EQ(s.chr.font, latin ? 1 : 0);
        EXPECT_EQ(s.chr.bold, latin ? 1 : 0);
        EXPECT_EQ(s.chr.colour, k >= 6 && k + 1 < text.size() ? 255 : 0);
    }
    // The record range and the paragraph end.
    EXPECT_EQ(f.seg(lines[0][0]).chr.codes[2], 1);
    EXPECT_EQ(f.seg(lines[1][0]).chr.codes[0], kParaEndMark);
    EXPECT_EQ(f.seg(lines[1][0]).chr.codes[3], 1);
    EXPECT_EQ(f.seg(lines[1][0]).para_no, 2);
    // Brackets keep their class on the segment; a Japanese character after
    // Latin text stands a quarter em away.
    EXPECT_EQ(f.seg(lines[0][6]).chr.pair_class, 1);
    EXPECT_EQ(f.seg(lines[0][9]).chr.pair_class, 2);
    EXPECT_EQ(f.seg(lines[0][3]).x, 3250);
    EXPECT_EQ(f.seg(lines[0][2]).chr.x_shift, 250);
    EXPECT_EQ(f.seg(lines[0][1]).chr.x_shift, 0);
}

TEST(BuildSegments, Underlines) {
    const struct {
        const char* style;
        int32_t pen_style;
    } cases[] = {{"", 0},
                 {" frame=\"thin\"", 0},
                 {" frame=\"double\"", 1},
                 {" frame=\"dotted\"", 2},
                 {" frame=\"dashed\"", 3},
                 {" frame=\"wavedash\"", 4}};
    for (const auto& c : cases) {
        composed_frame f;
        ASSERT_GT(f.compose(std::string("<p>あ<ul-s") + c.style + " />いう<ul-e />え</p>"), 0)
            << c.style << f.msg;
        const auto pens = f.of_kind(FSEG_PEN);
        ASSERT_EQ(pens.size(), 1u) << c.style;
        const fseg& p = f.seg(pens[0]);
        EXPECT_EQ(p.pen.pen_style, c.pen_style) << c.style;
        EXPECT_EQ(p.pen.pen_width, 34);
        EXPECT_EQ(p.x, 1000);
        EXPECT_EQ(p.width, 2000);
        EXPECT_EQ(p.y, 1000 + 34);
        EXPECT_EQ(f.state.keys[static_cast<std::size_t>(p.pen.pen_colour)].text, black_colour_key());
    }
    // A style the frame text does not know fails the frame without a message.
    composed_frame f;
    EXPECT_EQ(f.compose("<p><ul-s frame=\"bold\" />あ</p>"), -1);
    EXPECT_EQ(f.msg, "");
}

TEST(BuildSegments, ImageCutToTheFrame) {
    composed_frame f;
    f.style.column_width = 5000;
    ASSERT_GT(f.compose("<p><figure src=\"a.png\" width=\"80pt\" height=\"20pt\" /></p>"), 0) << f.msg;
    const auto images = f.of_kind(FSEG_IMAGE);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(f.seg(images[0]).width, 5000);
    EXPECT_EQ(f.seg(images[0]).height, 2000);
    // It starts at the frame's left edge: nothing of it lies left of the frame.
    EXPECT_EQ(f.seg(images[0]).x, 0);
}

TEST(BuildSegments, IconMarkOfAnAnswerFrame) {
    composed_frame f;
    f.state.cur_frame_type = FRAME_KAITO;
    ASSERT_GT(f.compose("<p><font name=\"Kelda icon\" />B</p><p><font name=\"Kelda icon\" />B</p><p>B</p>"),
              0)
        << f.msg;
    const auto lines = f.lines();
    ASSERT_EQ(lines.size(), 3u);
    const fseg& mark = f.seg(lines[0][0]);
    EXPECT_EQ(mark.chr.codes[0], 'B');
    EXPECT_EQ(mark.run_flag, 3);
    EXPECT_EQ(mark.no_caret, 1);
    EXPECT_EQ(f.seg(f.of_kind(FSEG_LINE)[0]).line.icon_line, 1);
    // The second line does not count, nor a "B" of the text font.
    EXPECT_EQ(f.seg(lines[1][0]).run_flag, 0);
    EXPECT_EQ(f.seg(lines[2][0]).run_flag, 0);
    // In a question frame the same mark is text.
    composed_frame q;
    ASSERT_GT(q.compose("<p><font name=\"Kelda icon\" />B</p>"), 0) << q.msg;
    EXPECT_EQ(q.seg(q.lines()[0][0]).run_flag, 0);
}

TEST(BuildSegments, NumberAndSourceRuns) {
    composed_frame f;
    ASSERT_GT(
        f.compose(
            "<p><number-s type=\"major\" aster=\"true\" />（1）<number-e />あ<source-s />い<source-e /></p>"),
        0)
        << f.msg;
    const auto l = f.lines()[0];
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(f.seg(l[static_cast<std::size_t>(k)]).run_flag, 1);
        EXPECT_EQ(f.seg(l[static_cast<std::size_t>(k)]).no_caret, 1);
        EXPECT_EQ(f.seg(l[static_cast<std::size_t>(k)]).chr.number_aster, 1);
        EXPECT_EQ(f.seg(l[static_cast<std::size_t>(k)]).chr.number_seq, 1);
    }
    EXPECT_EQ(f.seg(l[3]).run_flag, 0);
    EXPECT_EQ(f.seg(l[4]).run_flag, 2);
    // With every character a caret stop, none is skipped.
    composed_frame g;
    g.ctx.ctx_mode = 3;
    ASSERT_GT(g.compose("<p><number-s type=\"major\" />1<number-e /></p>"), 0) << g.msg;
    EXPECT_EQ(g.seg(g.lines()[0][0]).no_caret, 0);
}

TEST(BuildSegments, BoxLinksItsCharacters) {
    composed_frame f;
    ASSERT_GT(f.compose("<p>あ<kakomi>いう</kakomi>え</p>"), 0) << f.msg;
    std::string why;
    ASSERT_EQ(f.validate(why), 0) << why;
    const auto boxes = f.of_kind(FSEG_BOX);
    ASSERT_EQ(boxes.size(), 1u);
    const fseg& box = f.seg(boxes[0]);
    ASSERT_GT(box.anchor, 0);
    const fseg& block = f.seg(box.anchor);
    EXPECT_EQ(block.kind, FSEG_NEST);
    EXPECT_EQ(block.nest.nest_kind, 2);
    EXPECT_EQ(block.nest.object_index, boxes[0]);
    EXPECT_LT(box.anchor, f.frame_seg()) << "a nested block is written before its frame";
    EXPECT_EQ(f.seg(box.box.first_char).chr.codes[0], u'い');
    EXPECT_EQ(f.seg(box.box.last_char).chr.codes[0], u'う');
    EXPECT_EQ(f.seg(box.box.para_end).chr.codes[0], kParaEndMark);
    EXPECT_EQ(box.box.top_rule, 1);
    // Content 2 em and 0.5 pt margins: the box's size, the content offset.
    EXPECT_EQ(box.width, 2100);
    EXPECT_EQ(f.seg(box.anchor + 1).x, 50);
    EXPECT_EQ(f.seg(box.anchor + 1).y, 50);
    // The character after the box follows it.
    const auto l = f.lines()[0];
    EXPECT_EQ(f.seg(l.back() - 1).x, box.x + box.width);
}

TEST(BuildSegments, JidoriLinksItsCharacters) {
    composed_frame f;
    ASSERT_GT(f.compose("<p>あ<jidori width=\"4em\"><ul-s />いう<ul-e /></jidori>え</p>"), 0) << f.msg;
    std::string why;
    ASSERT_EQ(f.validate(why), 0) << why;
    const auto runs = f.of_kind(FSEG_JIDORI);
    ASSERT_EQ(runs.size(), 1u);
    const int j = runs[0];
    const fseg& run = f.seg(j);
    EXPECT_EQ(run.width, 4000);
    EXPECT_EQ(run.jidori.jidori_em, 400);
    EXPECT_EQ(run.jidori.anchor_copy, run.anchor);
    EXPECT_EQ(f.seg(run.anchor).nest.object_index, j);
    const fseg& first = f.seg(run.jidori.first_char);
    const fseg& last = f.seg(run.jidori.last_char);
    EXPECT_EQ(first.chr.codes[0], u'い');
    EXPECT_EQ(last.chr.codes[0], u'う');
    EXPECT_EQ(first.chr.object_link, j);
    EXPECT_EQ(first.chr.object_first, 1);
    EXPECT_EQ(last.chr.object_link, j);
    EXPECT_EQ(last.chr.object_last, 1);
    EXPECT_EQ(run.jidori.after_last, run.jidori.last_char + 1);
    // Spread over four em: the two characters stand at its ends.
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(last.x + last.chr.advance, 4000);
    // An underline inside the run is marked as such.
    const auto pens = f.of_kind(FSEG_PEN);
    ASSERT_EQ(pens.size(), 0u) << "the run's first content line draws no underline";
}

TEST(BuildSegments, TableRules) {
    composed_frame f;
    ASSERT_GT(
        f.compose("<p><table frame=\"all\"><tgroup cols=\"2\"><colspec colnum=\"1\" colwidth=\"30pt\" />"
                  "<colspec colnum=\"2\" colwidth=\"30pt\" /><tbody><row><entry>あ</entry>"
                  "<entry rowsep=\"0\">い</entry></row></tbody></tgroup></table></p>"),
        0)
        << f.msg;
    std::string why;
    ASSERT_EQ(f.validate(why), 0) << why;
    const auto tables = f.of_kind(FSEG_TABLE);
    ASSERT_EQ(tables.size(), 1u);
    const fseg& t = f.seg(tables[0]);
    EXPECT_EQ(t.width, 6000);
    EXPECT_EQ(t.table.top_rule, 1);
    EXPECT_EQ(t.table.left_rule, 1);
    EXPECT_EQ(t.table.row_count, 1);
    EXPECT_EQ(t.table.col_count, 2);
    const fseg& c1 = f.seg(t.table.first_cell);
    ASSERT_EQ(c1.kind, FSEG_CELL);
    const fseg& c2 = f.seg(c1.cell.next_cell);
    EXPECT_EQ(c2.cell.next_cell, -1);
    EXPECT_EQ(c1.cell.bottom_rule, 1);
    EXPECT_EQ(c2.cell.bottom_rule, 0);
    EXPECT_EQ(c2.cell.bottom_colour, -1);
    EXPECT_EQ(c1.cell.table_index, tables[0]);
    EXPECT_EQ(c2.x, 3000);
}

}  // namespace

namespace {

TEST(FcminiCompose, FailuresOfTheFrame) {
    {
        composed_frame f;
        f.style.font.jfont = "ＭＳ ゴシック";
        EXPECT_EQ(f.compose("<p>あ</p>"), -1);
        EXPECT_EQ(f.msg, "Japanese font \"ＭＳ ゴシック\" is not found");
    }
    {
        composed_frame f;
        f.style.font.lfont = "Times";
        EXPECT_EQ(f.compose("<p>a</p>"), -1);
        EXPECT_EQ(f.msg, "Latin font \"Times\" is not found");
    }
    {
        composed_frame f;
        for (int i = 0; i < kMaxStyleKeys; ++i)
            f.state.keys.push_back({1, "key" + std::to_string(i)});
        EXPECT_EQ(f.compose("<p>a</p>"), -1);
        EXPECT_EQ(f.msg, "Too many color value instances");
    }
    {
        // Room for the frame segment, its line and one character only.
        composed_frame f;
        f.capacity = 4;
        EXPECT_EQ(f.compose("<p>あい</p>"), -1);
        EXPECT_EQ(f.msg, "Final segments capacity over(3)");
    }
    {
        composed_frame f;
        f.capacity = 1;
        EXPECT_EQ(f.compose("<p><kakomi>あ</kakomi></p>"), -1);
        EXPECT_EQ(f.msg, "Final segments capacity over(4)");
    }
}

}  // namespace
