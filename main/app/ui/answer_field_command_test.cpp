// 大問解答欄を追加 in the main window (QTest, offscreen) of a new user's
// program holding a built worksheet: the dialog's 作成 checks the rows
// against the caret's text and the page column, the field goes in at the
// caret, and one undo takes it away.
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "main/app/command_ids.h"
#include "main/app/ui/block_window_test_support.h"
#include "main/blocks/ui/add_new_daimon.h"

namespace {

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(AnswerFieldCommand, TheDialogThenTheFieldAtTheCaret) {
    sheet_window w(MONDAITHENKAITO, 3, 30);
    w.caret_in(FRAME_KOTAE, 2);
    ASSERT_TRUE(w.enabled(CMD_ANSWER_ADD_BIG));
    const std::string before = w.text();
    bool seen = false;
    std::vector<int> while_open;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CAddNewDaimon*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        // Fifteen boxes with their numbers are wider than the page column.
        d->grid()->EditCount(0, "15");
        d->OnCreateButton();
        while_open = w.s.rec.numbers();
        EXPECT_TRUE(d->isVisible());
        d->grid()->EditCount(0, "3");
        d->grid()->EditCount(1, "2");
        d->button(1)->click();
    });
    w.run(CMD_ANSWER_ADD_BIG);
    ASSERT_TRUE(seen);
    EXPECT_EQ(while_open, std::vector<int>{272});
    const std::string after = w.text();
    ASSERT_NE(after, before);
    EXPECT_EQ(count_of(after, "<table"), count_of(before, "<table") + 1);
    // The table stands in the caret problem's answer frame.
    const std::size_t table = after.find("<table");
    const std::size_t frame = after.rfind("<frame ", table);
    ASSERT_NE(frame, std::string::npos);
    const std::string head = after.substr(frame, after.find('>', frame) - frame);
    EXPECT_NE(head.find("mondai-id=\"00000002\""), std::string::npos) << head;
    EXPECT_NE(head.find("type=\"kotae\""), std::string::npos) << head;
    EXPECT_EQ(w.frame().edit().flags().modified, 1);
    w.run(CMD_EDIT_UNDO);
    EXPECT_EQ(w.text(), before);
}

// Cancel leaves the worksheet as it was.
TEST(AnswerFieldCommand, CancelChangesNothing) {
    sheet_window w(MONDAIONLY, 2, 30);
    w.caret_in(FRAME_MONDAI, 1);
    const std::string before = w.text();
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<CAddNewDaimon*>(QApplication::activeModalWidget())) d->reject();
    });
    w.run(CMD_ANSWER_ADD_BIG);
    EXPECT_EQ(w.text(), before);
    EXPECT_TRUE(w.s.rec.numbers().empty());
}
