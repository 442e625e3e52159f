/*
 * Composes small worksheets, places carets on characters looked up by their text, and checks the
 * format record and flags that come back. `format_sheet` joins the steps: `on` turns text and a
 * side into a caret record, `at` queries one end, and `selection` queries an anchor and a caret.
 * The last test works on a `drawn_sheet` directly, because it changes a composed line before
 * querying it.
 */
#include "main/view/caret_format.h"

#include <gtest/gtest.h>

#include "main/view/recompose_utils.h"
#include "tests/support/caret_sheets.h"

namespace {

struct format_sheet : drawn_sheet {
    explicit format_sheet(const std::vector<std::string>& paragraphs) {
        EXPECT_TRUE(build({nombre_frame(), title_frame(), caret_sheet_frame("mondai", 1, paragraphs)}));
    }
    // The caret before (side 1) or after (side 2) a character.
    caret_pos on(const char16_t* text, int side, int nth = 0) {
        caret_pos r;
        put_caret_on(r, ctx, find(text, nth), side);
        return r;
    }
    // Each call overwrites `last_flags`, so a test must read the flags before it calls `at` again.
    CaretInfo at(const caret_pos& end, const caret_pos& anchor = {}) {
        CaretInfo info;
        CaretContextFlags flags;
        EXPECT_EQ(GetCaretInfo(ctx, end, anchor, info, flags), 0);
        last_flags = flags;
        return info;
    }
    // Takes the anchor first, whereas `GetSelectionFormatState` takes the caret first. Mode 2
    // stands for any mode but 1, so the selection form is filled and `found` plays no part.
    CaretInfo selection(const caret_pos& anchor, const caret_pos& caret) {
        CaretInfo info;
        CaretContextFlags flags;
        int found = 0;
        EXPECT_EQ(GetSelectionFormatState(ctx, caret, anchor, 0, 2, info, found, flags), 0);
        return info;
    }
    CaretContextFlags last_flags;
};

const std::string kUnderline = "<ul-s frame=\"thin\" />";
const std::string kDotted = "<ul-s frame=\"dotted\" />";

}  // namespace

TEST(CaretFormat, CaretFormAtCharactersMarksAndCells) {
    format_sheet s({"あい<superscript-s />う<superscript-e />え", "<font size=\"12pt\" name=\"ＭＳ 明朝\" />お",
                    kUnderline + "下線<ul-e />普通",
                    "<table frame=\"all\"><tgroup cols=\"1\"><colspec colnum=\"1\" colwidth=\"30pt\" /><tbody>"
                    "<row><entry valign=\"bottom\">セル</entry></row></tbody></tgroup></table>"});
    // After a superscript character of 10.5 pt: 10.5, raised.
    CaretInfo info = s.at(s.on(u"う", 2));
    EXPECT_FLOAT_EQ(info.size, 10.5f);
    EXPECT_EQ(info.vertical, 1);
    // Before "え" the format is the character's before it.
    EXPECT_EQ(s.at(s.on(u"え", 1)).vertical, 1);
    // Side 2 reads "え" itself, which follows the end of the superscript.
    EXPECT_EQ(s.at(s.on(u"え", 2)).vertical, 0);
    // On a paragraph mark: the mark's own size.
    const int mark = s.line_end(s.find(u"お"));
    caret_pos r;
    put_caret_on(r, s.ctx, mark, 1);
    // The font tag before "お" sets 12 pt, so a size taken from the 10.5 pt text would show up
    // here.
    EXPECT_FLOAT_EQ(s.at(r).size, 12.0f);
    // Underlined text reports its style; the next text none.
    info = s.at(s.on(u"線", 2));
    EXPECT_EQ(info.underlined, 1);
    EXPECT_EQ(info.underline_style, 0);
    EXPECT_EQ(s.at(s.on(u"通", 2)).underlined, 0);
    // In a cell of vertical alignment code 3: the third cell button.
    info = s.at(s.on(u"ル", 2));
    EXPECT_EQ(s.last_flags.in_cell, 1);
    EXPECT_EQ(info.cell_valign, 3);
    // Codes and buttons do not run in parallel: 2, 3 and 4 give 4, 6 and 5.
    EXPECT_EQ(cell_align_button(info.cell_valign), 6);
    EXPECT_EQ(cell_align_button(7), -1);
}

TEST(CaretFormat, SelectionFormFindsCommonValues) {
    format_sheet s({"あい<font size=\"12pt\" name=\"ＭＳ 明朝\" />うえ",
                    kUnderline + "かき<ul-e />" + kDotted + "くけ<ul-e />", kUnderline + "さし<ul-e />"});
    // 10.5 pt and 12 pt: sizes differ.
    EXPECT_FLOAT_EQ(s.selection(s.on(u"あ", 1), s.on(u"え", 2)).size, -1.0f);
    EXPECT_FLOAT_EQ(s.selection(s.on(u"あ", 1), s.on(u"い", 2)).size, 10.5f);
    // All underlined with the same style, and mixed styles.
    CaretInfo info = s.selection(s.on(u"さ", 1), s.on(u"し", 2));
    EXPECT_EQ(info.underlined, 1);
    EXPECT_EQ(info.underline_style, 0);
    // The ends take in a thin and a dotted run, so there is no common style to report.
    info = s.selection(s.on(u"か", 1), s.on(u"け", 2));
    EXPECT_EQ(info.underline_style, -1);
    // Mode 1: a kind inside the selection.
    CaretInfo unused;
    CaretContextFlags flags;
    int found = 0;
    EXPECT_EQ(GetSelectionFormatState(s.ctx, s.on(u"え", 2), s.on(u"あ", 1), FSEG_CHAR, 1, unused, found, flags), 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(GetSelectionFormatState(s.ctx, s.on(u"え", 2), s.on(u"あ", 1), FSEG_TABLE, 1, unused, found, flags), -1);
    // 14 lies just past the range of kinds, 2 to 13, that mode 1 looks for.
    EXPECT_EQ(GetSelectionFormatState(s.ctx, s.on(u"え", 2), s.on(u"あ", 1), 14, 1, unused, found, flags), -1);
}

TEST(CaretFormat, IndentAtItsMinimum) {
    drawn_sheet s;
    ASSERT_TRUE(s.build({nombre_frame(), title_frame(), caret_sheet_frame("mondai", 1, {"あいう"})}));
    const int line = s.seg(s.find(u"い")).line_index;
    // Set on the composed line segment, so it must come after `build` and before the query.
    s.at(line).line.para_margin_left = -200;
    caret_pos r;
    put_caret_on(r, s.ctx, s.find(u"い"), 1);
    CaretInfo info;
    CaretContextFlags flags;
    ASSERT_EQ(GetCaretInfo(s.ctx, r, {}, info, flags), 0);
    EXPECT_EQ(flags.indent_at_minimum, 1);
    EXPECT_EQ(flags.indent_at_maximum, 0);
    // The sheet sets no paragraph spacing, and the minimum is 0. With the default limits the
    // maximum is trunc(0 × 5 × 100) = 0 as well, so checking a maximum needs limits passed in.
    EXPECT_EQ(flags.space_before_at_minimum, 1);
    fcmini_ctx empty;
    // `r` still carries a segment index from the other sheet; a context without segments must give
    // -1 whatever the record says.
    EXPECT_EQ(GetCaretInfo(empty, r, {}, info, flags), -1);
}
