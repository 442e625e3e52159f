// プリント区切り and プリント区切りを解除する in the main window (QTest,
// offscreen) of a new user's program holding a built worksheet: where the
// command is offered, the new print's record, starts and break flags from
// the print properties dialog, one undo step, a failure that changes
// nothing, and a break released.
#include <QCheckBox>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "main/app/command_ids.h"
#include "main/app/ui/block_window_test_support.h"
#include "main/app/ui/common/bar_controls.h"
#include "main/app/ui/edit_wiring.h"
#include "main/document/print_table.h"
#include "main/editengine/marked_text.h"
#include "main/settings/ui/print_props_dialog.h"

namespace {

std::vector<int32_t> starts(CMainFrame& f) {
    std::vector<int32_t> out;
    for (const Mondai& m : f.problems().entries) out.push_back(m.print_header_index);
    return out;
}

// The print properties dialog answered when it opens: the two reset boxes
// set, OK.
void answer_dialog(bool reset_daimon, bool reset_page, bool* seen, bool ok = true) {
    QTimer::singleShot(0, [=] {
        auto* d = qobject_cast<CPrintPropsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        *seen = true;
        d->reset_daimon_box()->setChecked(reset_daimon);
        d->reset_page_box()->setChecked(reset_page);
        if (ok)
            d->accept();
        else
            d->reject();
    });
}

// The text without the caret's mark (the undo puts the caret elsewhere).
std::string without_caret(std::string text) {
    remove_every(text, "<caret/>");
    remove_every(text, "<caret />");
    return text;
}

}  // namespace

TEST(PrintBreakCommand, BeforeTheThirdProblem) {
    sheet_window w(MONDAITHENKAITO, 4, 30);
    PrintTable& prints = *w.view().host().prints;
    ASSERT_EQ(prints.count, 1);
    w.caret_in(FRAME_MONDAI, 1);
    EXPECT_FALSE(w.enabled(CMD_INSERT_PRINT_BREAK));
    w.caret_in(FRAME_KOTAE, 1);
    EXPECT_FALSE(w.enabled(CMD_INSERT_PRINT_BREAK));
    w.caret_in(FRAME_MONDAI, 3);
    ASSERT_TRUE(w.enabled(CMD_INSERT_PRINT_BREAK));
    const std::string before = w.text();
    const std::vector<int32_t> starts_before = starts(w.frame());
    bool seen = false;
    answer_dialog(true, false, &seen);
    w.run(CMD_INSERT_PRINT_BREAK);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(w.s.rec.numbers().empty());
    EXPECT_EQ(prints.count, 2);
    EXPECT_EQ(starts(w.frame()), (std::vector<int32_t>{0, -1, 1, -1}));
    // The rebuilt worksheet: the new print's break with the dialog's
    // settings and its own head, every answer frame still there once.
    EXPECT_EQ(CountSubstring(w.text(), "<ptbreak reset-page=\"false\" reset-daimon=\"true\"/>"), 1) << w.text();
    EXPECT_EQ(CountSubstring(w.text(), "type=\"ptheader\""), 2);
    EXPECT_EQ(CountSubstring(w.text(), "type=\"zenkaito\""), 2);
    EXPECT_EQ(CountSubstring(w.text(), "type=\"kotae\""), CountSubstring(before, "type=\"kotae\""));
    // The status bar names the print at the caret: the new one, and after
    // the undo the first again, not the print the undo removed.
    const std::u16string first = SjisToWideString(prints.records[0].print_name).substr(0, 15);
    w.caret_in(FRAME_MONDAI, 3);
    ShowPrintNameAtCaret(w.view(), w.doc());
    EXPECT_NE(w.frame().status()->print_name(), first);
    w.run(CMD_EDIT_UNDO);
    EXPECT_EQ(w.text(), before);
    EXPECT_EQ(prints.count, 1);
    EXPECT_EQ(starts(w.frame()), starts_before);
    EXPECT_EQ(w.frame().status()->print_name(), first);
}

// Cancel in the dialog changes nothing; the new print's head releases the
// break again after the question (its Cancel keeps it), one print again,
// and one undo step brings it back.
TEST(PrintBreakCommand, CancelledAndReleased) {
    sheet_window w(MONDAITHENKAITO, 4, 30);
    PrintTable& prints = *w.view().host().prints;
    w.caret_in(FRAME_MONDAI, 3);
    const std::string before = w.text();
    bool seen = false;
    answer_dialog(true, true, &seen, false);
    w.run(CMD_INSERT_PRINT_BREAK);
    ASSERT_TRUE(seen);
    EXPECT_EQ(w.text(), before);
    EXPECT_EQ(prints.count, 1);

    w.caret_in(FRAME_MONDAI, 3);
    seen = false;
    answer_dialog(false, false, &seen);
    w.run(CMD_INSERT_PRINT_BREAK);
    ASSERT_EQ(prints.count, 2);
    w.caret_in(FRAME_PTHEADER, 0, 0);
    EXPECT_FALSE(w.enabled(CMD_RELEASE_PRINT_BREAK));  // the first print's head
    // The caret in the last print head: the new print's.
    auto in_new_head = [&w] {
        CPrintDoc& d = w.doc();
        d.m_blockIndexDirty = 1;
        int32_t last = -1;
        for (int k = 0; k < d.GetBlockCount(); ++k) {
            const fseg g = d.GetBlockSegment(d.GetBlockIdAt(k));
            if (g.frame.frame_type == FRAME_PTHEADER) last = g.frame.frame_no;
        }
        return PlaceCaretInBlock(w.ctx(), last);
    };
    ASSERT_TRUE(in_new_head());
    ASSERT_TRUE(w.enabled(CMD_RELEASE_PRINT_BREAK));
    const std::string broken = w.text();
    w.s.rec.script({ANSWER_CANCEL});
    w.run(CMD_RELEASE_PRINT_BREAK);
    EXPECT_TRUE(w.s.rec.shown(279)) << testing::PrintToString(w.s.rec.numbers());
    EXPECT_EQ(w.text(), broken);
    EXPECT_EQ(prints.count, 2);
    ASSERT_TRUE(in_new_head());
    ASSERT_TRUE(w.enabled(CMD_RELEASE_PRINT_BREAK));
    w.s.rec.clear();
    w.s.rec.script({ANSWER_OK});
    w.run(CMD_RELEASE_PRINT_BREAK);
    EXPECT_TRUE(w.s.rec.shown(279));
    EXPECT_EQ(prints.count, 1);
    EXPECT_EQ(starts(w.frame()), (std::vector<int32_t>{0, -1, -1, -1}));
    EXPECT_EQ(CountSubstring(w.text(), "<ptbreak"), 0);
    EXPECT_EQ(CountSubstring(w.text(), "type=\"ptheader\""), 1);
    // One undo step brings the print back.
    w.run(CMD_EDIT_UNDO);
    EXPECT_EQ(without_caret(w.text()), without_caret(broken));
    EXPECT_EQ(prints.count, 2);
    EXPECT_EQ(CountSubstring(w.text(), "<ptbreak"), 1);
    EXPECT_EQ(CountSubstring(w.text(), "type=\"ptheader\""), 2);
}
