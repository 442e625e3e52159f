#include "main/compose/nested_block.h"

#include <gtest/gtest.h>

#include "main/compose/markup_helpers.h"
#include "tests/support/drawn_sheet.h"
#include "tests/support/frame_fixture.h"

namespace {

// The nested block segments of the frame, in array order.
std::vector<int> blocks(const composed_frame& f) {
    return f.of_kind(FSEG_NEST);
}

TEST(Kakomi, ScaledOnlyWhenItDoesNotFit) {
    const struct {
        int32_t width;
        int32_t scale;
    } cases[] = {{3100, 100}, {3099, 99}};
    for (const auto& c : cases) {
        composed_frame f;
        f.style.column_width = c.width;
        ASSERT_GT(f.compose("<p><kakomi>あいう</kakomi></p>"), 0) << f.msg;
        const auto b = blocks(f);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(f.seg(b[0] + 1).frame.scale, c.scale) << c.width;
        EXPECT_EQ(f.seg(f.of_kind(FSEG_BOX)[0]).width, std::min(3100, c.width));
    }
    // Inside a table cell a box that would need scaling asks for a wider
    // column instead.
    composed_frame f;
    EXPECT_EQ(f.compose("<p><table><tgroup cols=\"1\"><colspec colnum=\"1\" colwidth=\"20pt\" /><tbody><row>"
                        "<entry><kakomi>あいうえ</kakomi></entry></row></tbody></tgroup></table></p>"),
              -1);
    EXPECT_EQ(f.ctx.cell_error, -16);
    EXPECT_EQ(f.ctx.cell_error_seg, 4000);
}

TEST(Jidori, SetToItsWidth) {
    const struct {
        const char* text;
        int32_t scale;  // of the run's content, 0 when the frame fails
    } cases[] = {
        {"<jidori width=\"4em\">あい</jidori>", 100},      // spread
        {"<jidori width=\"2em\">あいうえ</jidori>", 50},   // compressed
        {"<jidori width=\"1\">あいうえおか</jidori>", 0},  // less than a fifth
        {"<jidori width=\"3em\"><bold-s /></jidori>", 0},  // no text
    };
    for (const auto& c : cases) {
        composed_frame f;
        int r = f.compose(std::string("<p>") + c.text + "</p>");
        if (c.scale == 0) {
            EXPECT_EQ(r, -1) << c.text;
            EXPECT_EQ(f.msg, "") << c.text;
            continue;
        }
        ASSERT_GT(r, 0) << c.text << f.msg;
        const auto j = f.of_kind(FSEG_JIDORI);
        ASSERT_EQ(j.size(), 1u);
        EXPECT_EQ(f.seg(f.seg(j[0]).anchor + 1).frame.scale, c.scale) << c.text;
        EXPECT_EQ(f.seg(f.seg(j[0]).anchor).nest.nest_kind, 3);
    }
    // Wider than the line: the frame asks for the width.
    composed_frame f;
    EXPECT_EQ(f.compose("<p><jidori width=\"12em\">あい</jidori></p>"), -1);
    EXPECT_EQ(f.ctx.cell_error, -18);
    EXPECT_EQ(f.ctx.cell_error_seg, 12000);
}

TEST(Enc, SetInsideTheEnclosingCharacter) {
    const struct {
        const char* text;
        int32_t x, y, width;
        int32_t enc_scale;
    } cases[] = {
        {"○<enc>1</enc>", 500 / 2 + 1000 * 50 / 1470, 0, 500, 0},
        {"○<enc>12</enc>", 1000 * 50 / 1470, 0, 1000, 0},
        {"○<enc>123</enc>", 0, 0, 1000, 0x10000 + 66},  // squeezed into one em
    };
    for (const auto& c : cases) {
        composed_frame f;
        ASSERT_GT(f.compose(std::string("<p>") + c.text + "</p>"), 0) << f.msg;
        const auto b = blocks(f);
        ASSERT_EQ(b.size(), 1u);
        const fseg& block = f.seg(b[0]);
        EXPECT_EQ(block.nest.nest_kind, 1);
        EXPECT_EQ(block.nest.enc_flag, 1);
        const fseg& frame = f.seg(b[0] + 1);
        EXPECT_EQ(frame.x, c.x) << c.text;
        EXPECT_EQ(frame.y, c.y) << c.text;
        EXPECT_EQ(frame.frame.nest_width, c.width) << c.text;
        const fseg& owner = f.seg(block.nest.object_index);
        EXPECT_EQ(owner.chr.codes[0], u'○') << c.text;
        EXPECT_EQ(owner.anchor, b[0]);
        const fseg& first = f.seg(b[0] + 3);
        EXPECT_EQ(first.chr.enc_scale, c.enc_scale) << c.text;
        EXPECT_EQ(first.no_caret, 1);
    }
}

// The problem numbers of the builder: digits at 10.5 pt in a mark of 16.8
// pt. The line of the enclosed text is as high as the mark; the digits are
// centred once, in the mark, whatever their number.
TEST(Enc, DigitsCentredOnceInALargerMark) {
    const struct {
        const char* mark;
        const char* digits;
        int32_t x;
    } cases[] = {
        {"○", "12", (1680 - 1050) / 2 + 1680 * 50 / 1470},
        {"○", "1", (1680 - 525) / 2 + 1680 * 50 / 1470},
        {"□", "12", (1680 - 1050) / 2 + 1680 * 50 / 1470},
        {"○", "123", (1680 - 1050) * 3 / 4},  // squeezed into one size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mark) + c.digits);
        composed_frame f;
        ASSERT_GT(f.compose(std::string("<p><font size=\"16.80pt\" name=\"ＭＳ 明朝\" />") + c.mark +
                            "<enc><font size=\"10.5pt\" name=\"Kelda Roman\" />" + c.digits + "</enc></p>"),
                  0)
            << f.msg;
        const auto b = blocks(f);
        ASSERT_EQ(b.size(), 1u);
        const fseg& mark = f.seg(f.seg(b[0]).nest.object_index);
        EXPECT_EQ(mark.chr.font_size, 1680);
        const fseg& frame = f.seg(b[0] + 1);
        EXPECT_EQ(frame.x, c.x);
        const int first = first_block_char(f.ctx.segs, b[0], f.end);
        ASSERT_GT(first, 0);
        const fseg& digit = f.seg(first);
        EXPECT_EQ(digit.chr.font_size, 1050);
        EXPECT_EQ(frame.y + digit.y, 315);
    }
}

TEST(Ruby, SpreadsTheNarrowerText) {
    composed_frame f;
    ASSERT_GT(f.compose("<p>あ<ruby dist-mode=\"2\"><rb>漢</rb><rt>かんじ</rt></ruby>い</p>"), 0) << f.msg;
    const auto b = blocks(f);
    ASSERT_EQ(b.size(), 2u);
    const int base = b[0], anno = b[1];
    // The base character moves to the middle, and the reading, hung from it,
    // moves back so that it starts with the ruby.
    const fseg& base_char = f.seg(base + 3);
    EXPECT_EQ(base_char.x, 250);
    EXPECT_EQ(base_char.anchor, anno);
    EXPECT_EQ(f.seg(anno + 1).x, -250);
    EXPECT_EQ(f.seg(anno + 1).y, -f.seg(anno + 1).height);
    // The ruby stands in the line as one character of the wider width.
    const auto l = f.lines()[0];
    EXPECT_EQ(f.seg(l[1]).chr.codes[0], 0x3000);
    EXPECT_EQ(f.seg(l[1]).chr.advance, 1500);
    EXPECT_EQ(f.seg(base).nest.object_index, l[1]);
}

TEST(Ruby, AtTheLineEndsTheBaseMeetsTheEdge) {
    const struct {
        const char* text;
        int32_t base_x, reading_x;
    } cases[] = {
        {"<p><ruby dist-mode=\"1\"><rb>漢</rb><rt>かんじ</rt></ruby>い</p>", 0, 0},
        {"<p>あ<ruby dist-mode=\"1\"><rb>漢</rb><rt>かんじ</rt></ruby></p>", 500, -500},
    };
    for (const auto& c : cases) {
        composed_frame f;
        ASSERT_GT(f.compose(c.text), 0) << f.msg;
        const auto b = blocks(f);
        ASSERT_EQ(b.size(), 2u);
        EXPECT_EQ(f.seg(b[0] + 3).x, c.base_x) << c.text;
        EXPECT_EQ(f.seg(b[1] + 1).x, c.reading_x) << c.text;
    }
}

// The ruby of a single base character under a longer reading, as the page
// drawing places it (the reading hangs from the base's first character):
// within a line the base is centred under the reading in every mode; at
// the line's start both begin with the ruby's place, at its end both end
// with it.
TEST(Ruby, DrawnOverItsBase) {
    const std::string ruby = "<ruby dist-mode=\"%\"><rb>東</rb><rt>ひがし</rt></ruby>";
    enum { MIDDLE, START, END };
    std::string full_line;  // 44 characters and the ruby end the line
    for (int k = 0; k < 44; ++k)
        full_line += "漢";
    const struct {
        std::string before;
        const char* after;
        int where;
    } places[] = {{"読み", "です。", MIDDLE}, {"", "です。", START}, {full_line, "", END}};
    for (const char* mode : {"1", "2", "3"})
        for (const auto& p : places) {
            std::string text = ruby;
            text.replace(text.find('%'), 1, mode);
            SCOPED_TRACE(std::string(mode) + ": " + p.before + text + p.after);
            drawn_sheet w;
            ASSERT_TRUE(w.build(
                {nombre_frame(), sheet_frame("type=\"mondai\" show=\"1\"", {p.before + text + p.after})}));
            const int base = w.find(u"東"), reading = w.find(u"ひがし"), place = w.find(u"\u3000");
            ASSERT_GT(base, 0);
            ASSERT_GT(reading, 0);
            ASSERT_GT(place, 0);
            const fseg& b = w.seg(base);
            const fseg& r0 = w.seg(reading);
            const fseg& r2 = w.seg(reading + 2);
            const int32_t base_left = b.drawn_x, base_right = b.drawn_x + b.chr.advance;
            const int32_t reading_left = r0.drawn_x, reading_right = r2.drawn_x + r2.chr.advance;
            // The reading fills the ruby's place in the line.
            EXPECT_EQ(reading_left, w.seg(place).drawn_x);
            EXPECT_EQ(reading_right - reading_left, w.seg(place).chr.advance);
            if (p.where == MIDDLE) {
                EXPECT_LE(std::abs((base_left + base_right) - (reading_left + reading_right)), 1);
            }
            if (p.where == START) {
                EXPECT_EQ(base_left, reading_left);
            }
            if (p.where == END) {
                EXPECT_EQ(base_right, reading_right);
            }
        }
}

TEST(Mlg, ReflowsToTheLinesAsked) {
    composed_frame f;
    ASSERT_GT(f.compose("<p><mlg>あいうえ</mlg></p>"), 0) << f.msg;
    const auto b = blocks(f);
    ASSERT_EQ(b.size(), 1u) << "the first attempt's segments are gone";
    EXPECT_EQ(count_lines_to_end(f.ctx.segs, f.end, b[0] + 1), 2);
    const auto l = f.lines()[0];
    ASSERT_EQ(l.size(), 4u);  // parentheses around the block, and the paragraph end
    EXPECT_EQ(f.seg(l[1]).chr.advance, 1200);
    EXPECT_EQ(f.seg(l[0]).chr.font_size, f.seg(b[0] + 1).height);
    // An explicit line break is kept as it is.
    composed_frame g;
    ASSERT_GT(g.compose("<p><mlg lines=\"3\">あ<br />い</mlg></p>"), 0) << g.msg;
    EXPECT_EQ(count_lines_to_end(g.ctx.segs, g.end, blocks(g)[0] + 1), 2);
}

TEST(ComposeTable, Layout) {
    composed_frame f;
    f.style.column_width = 30000;
    ASSERT_GT(f.compose("<p><table><tgroup cols=\"3\"><colspec colnum=\"3\" colwidth=\"0\" /><tbody>"
                        "<row><entry morerows=\"1\">あ</entry><entry padding=\"0mm,0mm,0mm,0mm\">い</entry>"
                        "<entry bgcolor=\"#ff0000\">う</entry></row>"
                        "<row><entry>え</entry><entry>お</entry></row></tbody></tgroup></table></p>"),
              0)
        << f.msg;
    std::string why;
    ASSERT_EQ(f.validate(why), 0) << why;
    const auto cells = f.of_kind(FSEG_CELL);
    ASSERT_EQ(cells.size(), 5u);
    // Equal columns; the spanned cell leaves its column to the next row's
    // first entry.
    const fseg& a = f.seg(cells[0]);
    EXPECT_EQ(a.width, 10000);
    EXPECT_EQ(a.cell.row_span, 2);
    const fseg& e = f.seg(cells[3]);
    EXPECT_EQ(e.cell.col_no, 2);
    EXPECT_EQ(e.x, 10000);
    // Zero padding keeps 2.6 pt above and below.
    EXPECT_EQ(f.seg(cells[1]).cell.pad_top, 260);
    EXPECT_EQ(f.seg(cells[1]).cell.pad_bottom, 260);
    EXPECT_EQ(f.seg(cells[1] + 1).y, 260);
    EXPECT_EQ(f.seg(cells[2]).cell.has_bg, 1);
    // The spanning cell reaches down through both rows.
    EXPECT_EQ(a.height, f.seg(cells[1]).height + f.seg(cells[3]).height);
    const fseg& t = f.seg(f.of_kind(FSEG_TABLE)[0]);
    EXPECT_EQ(t.table.first_cell, cells[0]);
    EXPECT_EQ(t.height, a.height);
}

TEST(ComposeTable, CellFramesStyleAndOpenRuledSides) {
    composed_frame f;
    f.style.column_width = 30000;
    ASSERT_GT(f.compose("<p><table><tgroup cols=\"2\"><colspec colnum=\"2\" colwidth=\"0\" /><tbody><row>"
                        "<entry colsep-l=\"1\" rowsep-t=\"1\" colsep=\"1\" rowsep=\"1\" "
                        "frame=\"thin,none,double,none,none,none,none\">あ</entry>"
                        "<entry colsep-l=\"0\" rowsep-t=\"1\" colsep=\"1\" rowsep=\"1\" "
                        "frame=\"dotted,thick,none,thin,none,none,none\">い</entry>"
                        "</row></tbody></tgroup></table></p>"),
              0)
        << f.msg;
    const auto cells = f.of_kind(FSEG_CELL);
    ASSERT_EQ(cells.size(), 2u);
    const fseg_cell& a = f.seg(cells[0]).cell;
    EXPECT_EQ(a.top_rule, 1);
    EXPECT_EQ(a.right_rule, 0);  // "none" opens a ruled side
    EXPECT_EQ(a.bottom_rule, 3);
    EXPECT_EQ(a.left_rule, 0);
    const fseg_cell& b = f.seg(cells[1]).cell;
    EXPECT_EQ(b.top_rule, 4);
    EXPECT_EQ(b.right_rule, 2);
    EXPECT_EQ(b.bottom_rule, 0);
    EXPECT_EQ(b.left_rule, 0);  // a side that is off stays off
}

TEST(ComposeTable, StructureErrors) {
    const struct {
        const char* table;
        const char* msg;
    } cases[] = {
        {"<table></table>", "Table structure error(1)"},
        {"<table><tgroup cols=\"1\" /><tgroup cols=\"1\" /></table>", "Table structure error(2)"},
        {"<table><tbody /></table>", "Table structure error(3)"},
        {"<table><tgroup cols=\"51\" /></table>", "cols_num（実際の列数）がMAX_COLS_NUMを超えています。"},
        {"<table><tgroup cols=\"1\"><colspec colnum=\"2\" colwidth=\"1pt\" /></tgroup></table>",
         "Table structure error(4)"},
        {"<table><tgroup cols=\"1\"><colspec colnum=\"1\" colwidth=\"wide\" /></tgroup></table>",
         "Table structure error(5)"},
        {"<table><tgroup cols=\"1\"><colspec colnum=\"1\" colwidth=\"1pt\" /></tgroup></table>",
         "Table structure error(6)"},
        {"<table><tgroup cols=\"1\"><tbody><entry /></tbody></tgroup></table>", "Table structure error(7)"},
        {"<table><tgroup cols=\"1\"><tbody><row><p /></row></tbody></tgroup></table>",
         "Table structure error(8)"},
        {"<table><tgroup cols=\"1\"><thead /></tgroup></table>", "要素 thead には未対応です(compose_table)"},
        {"<table><tgroup cols=\"1\"><colspec colnum=\"1\" colwidth=\"10pt\" /><tbody><row>"
         "<entry padding=\"1mm,2.2mm\">あ</entry></row></tbody></tgroup></table>",
         "左右の[padding]設定がセルの行長を超えました！！！"},
    };
    for (const auto& c : cases) {
        composed_frame f;
        EXPECT_EQ(f.compose(std::string("<p>") + c.table + "</p>"), -1) << c.table;
        EXPECT_EQ(f.msg, c.msg);
    }
}

}  // namespace
