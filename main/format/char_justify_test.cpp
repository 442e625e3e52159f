/*
 * Checks the width arithmetic, the labels and both steps of the justification command on a
 * composed sheet. The command tests select text or place the caret and run EditCharJustify to fill
 * the state; those that change the worksheet go on to ApplyCharJustify. Between them they compare
 * the worksheet text, the selection, the undo count and the number of dialogs opened.
 */
#include "main/format/char_justify.h"

#include <gtest/gtest.h>

#include "main/format/format_test_support.h"
#include "main/text/messages.h"

TEST(CharJustify, WidthsAndLabels) {
    struct row {
        int32_t extent, reference;
        double minimum;
    };
    // Four 10.5-point characters squeeze to 0.8; a remainder rounds up.
    const row rows[] = {{4200, 1050, 0.8}, {3150, 1050, 0.6}, {1000, 1050, 0.2}, {4200, 0, 0.0}, {0, 1050, 0.0}};
    // The third row has the remainder: 1000 x 20 / 1050 is 19, which becomes 2 tenths. A zero
    // reference or extent gives 0.0.
    for (const row& r : rows)
        EXPECT_DOUBLE_EQ(char_justify_minimum(r.extent, r.reference), r.minimum) << r.extent << "/" << r.reference;
    EXPECT_EQ(char_justify_range_text(0.8, 39), "0.8以上39以下");
    EXPECT_EQ(char_justify_target_label(u"問題", 2.0), u"問題（2.0字）");
    // Twelve is above the limit of ten, so the label is cut; the next case is exactly ten and
    // stays whole.
    EXPECT_EQ(char_justify_target_label(u"一二三四五六七八九十壱弐", 12.0), u"一二三四五六七八九十...（12.0字）");
    EXPECT_EQ(char_justify_target_label(u"一二三四五六七八九十", 10.0), u"一二三四五六七八九十（10.0字）");
    EXPECT_EQ(char_justify_width_label(4.0), u"4.0字");
}

TEST(CharJustify, PlainSelectionIsMeasuredAndWrapped) {
    format_sheet f;
    f.select(u"問題");
    ASSERT_EQ(f.state.EditCharJustify(), 1);
    EXPECT_EQ(f.justify_dialogs, 1);
    const CharJustifyState& j = f.state.justify;
    EXPECT_EQ(j.justified, 0);
    EXPECT_EQ(j.target, u"問題");
    EXPECT_DOUBLE_EQ(j.natural_width, 2.0);
    EXPECT_DOUBLE_EQ(j.new_width, 2.0) << "the natural width without a run";
    EXPECT_GT(j.reference_width, 0);
    // The extent comes from the layout and may fall up to a tenth short of two reference widths:
    // at 1050 the bound is 1890.
    EXPECT_GE(j.run_extent, 2 * j.reference_width * 9 / 10);
    EXPECT_GT(j.max_width, 10) << "a worksheet frame holds many 10.5-point characters";

    // Taken after the dialog step, so that the apply step alone must account for the one new undo
    // entry.
    const std::size_t undo = f.s.commands.history().undo_count();
    ASSERT_EQ(f.state.ApplyCharJustify(4.0), 1) << f.state.lastError;
    EXPECT_NE(without_caret(f.s.text()).find("二番の<jidori width=\"4.0em\">問題</jidori>"),
              std::string::npos)
        << f.s.text();
    expect_sound(f.s.text(), "new run");
    EXPECT_EQ(f.s.commands.history().undo_count(), undo + 1);
    // The new run is selected: before and behind its segment.
    const fcmini_ctx& s = f.s.ctx();
    ASSERT_GT(s.anchor_rec.seg, 0);
    EXPECT_EQ(s.segs[std::size_t(s.anchor_rec.seg)].kind, FSEG_JIDORI);
    EXPECT_EQ(s.anchor_rec.seg, s.caret_rec.seg);
    EXPECT_EQ(s.anchor_rec.side, 1);
    EXPECT_EQ(s.caret_rec.side, 2);

    // Opened again over the selected run: it is the justified run.
    ASSERT_EQ(f.state.EditCharJustify(), 1);
    EXPECT_EQ(f.state.justify.justified, 1);
    EXPECT_DOUBLE_EQ(f.state.justify.new_width, 4.0);
    EXPECT_EQ(f.state.justify.target, u"問題");
}

TEST(CharJustify, ExistingRunAtTheCaretIsChangedOrRemoved) {
    struct row {
        const char* name;
        double width;
        std::string expected;
    };
    // Width 0.0 is the request to remove the run; its characters have to stay.
    const row rows[] = {
        {"changed", 3.5, "あい<jidori width=\"3.5em\">うえ</jidori>お"},
        {"removed", 0.0, "あいうえお"},
    };
    for (const row& r : rows) {
        // Each row needs a new sheet, because applying a width changes the run that both rows
        // start from.
        format_sheet f;
        f.caret_in(u"え");
        ASSERT_EQ(f.state.EditCharJustify(), 1) << r.name;
        const CharJustifyState& j = f.state.justify;
        EXPECT_EQ(j.justified, 1) << r.name;
        EXPECT_DOUBLE_EQ(j.new_width, 4.0) << r.name << ": the run's own width";
        EXPECT_DOUBLE_EQ(j.natural_width, 2.0) << r.name;
        EXPECT_EQ(j.target, u"うえ") << r.name;
        ASSERT_EQ(f.state.ApplyCharJustify(r.width), 1) << r.name << ": " << f.state.lastError;
        EXPECT_NE(without_caret(f.s.text()).find(r.expected), std::string::npos) << r.name << "\n"
                                                                                 << f.s.text();
        // The old spelling without a decimal must be gone in both rows, as the apply step leaves
        // either 3.5em or no run.
        EXPECT_EQ(f.s.text().find("width=\"4em\">うえ"), std::string::npos) << r.name;
        expect_sound(f.s.text(), r.name);
    }
}

TEST(CharJustify, NoRunNoDialog) {
    format_sheet f;
    const std::string before = f.s.text();
    // The caret alone outside any run.
    f.caret_in(u"問題");
    EXPECT_EQ(f.state.EditCharJustify(), 0);
    // A selection that starts on a line segment: nothing is measured, so
    // there is no reference width to take the minimum from.
    int line = f.s.at({u"二番"});
    ASSERT_GT(line, 0);
    while (line > 0 && f.s.seg(line).kind != FSEG_LINE)
        --line;
    ASSERT_GT(line, 0);
    // Copying the caret record gives the anchor the caret's other fields, and segment and side are
    // set afterwards. The range covers line to line + 3, and measuring breaks off at its first
    // segment.
    f.s.ctx().anchor_rec = f.s.ctx().caret_rec;
    f.s.ctx().anchor_rec.seg = line;
    f.s.ctx().anchor_rec.side = 1;
    f.s.ctx().caret_rec.seg = line + 3;
    f.s.ctx().caret_rec.side = 2;
    EXPECT_EQ(f.state.EditCharJustify(), 0);
    EXPECT_EQ(f.justify_dialogs, 0);
    EXPECT_EQ(f.s.text(), before);
}

TEST(CharJustify, RefusedCompositionRollsBack) {
    format_sheet f;
    // A 10 mm table column cannot hold a run 30 characters wide.
    std::string text = f.s.text();
    const std::size_t at = text.find("colwidth=\"40pt\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string("colwidth=\"40pt\"").size(), "colwidth=\"28.35pt\"");
    // The reload comes first, because the text and the undo count to compare with must be those of
    // the narrowed sheet.
    f.reload(text);
    const std::string before = f.s.text();
    const std::size_t undo = f.s.commands.history().undo_count();
    f.select(u"甲");
    ASSERT_EQ(f.state.EditCharJustify(), 1);
    // Thirty characters need 30 x 10.5 = 315 pt in a column of 28.35 pt.
    EXPECT_EQ(f.state.ApplyCharJustify(30.0), 0);
    EXPECT_EQ(f.s.last_shown(), message_text(396));
    EXPECT_EQ(f.s.text(), before);
    EXPECT_EQ(f.s.commands.history().undo_count(), undo);
}
