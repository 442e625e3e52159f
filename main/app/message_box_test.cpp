/*
 * Drives the message functions through recording_answerer objects and checks what was recorded,
 * which answers came back and which answerer is installed at each point. Both tests rely on the
 * answerer being uninstalled at scope end, as the second one starts by expecting none.
 */
#include "main/app/message_box.h"

#include <gtest/gtest.h>

#include "main/text/messages.h"

TEST(MessageBox, RecordsTheTableTextAndAnswersFromTheScript) {
    recording_answerer rec;
    EXPECT_EQ(ShowMessage(94), ANSWER_OK);
    EXPECT_EQ(ShowMessage(194, MSG_YES_NO, {"VARNO Version 2.1.1", "VARNO Version 2.0.5"}), ANSWER_YES);
    rec.script({ANSWER_NO, ANSWER_CANCEL});
    // Script entries go out in call order without regard to the buttons: ANSWER_NO goes here, and
    // ANSWER_CANCEL to the next box although that one has only OK.
    EXPECT_EQ(ShowMessage(98, MSG_YES_NO_CANCEL), ANSWER_NO);
    EXPECT_EQ(ShowMessageText("数式エディタの生成が失敗しました。"), ANSWER_CANCEL);
    ASSERT_EQ(rec.numbers(), (std::vector<int>{94, 194, 98, 0}));
    EXPECT_EQ(rec.messages[0].text, std::string(message_text(94)));
    EXPECT_EQ(rec.messages[1].text,
              "[M0194] VARNO Version 2.1.1起動後は，VARNO Version 2.0.5を起動できませんがよろしいですか?");
    EXPECT_EQ(rec.messages[1].icon, MSG_ICON_QUESTION);
    EXPECT_EQ(rec.messages[0].icon, MSG_ICON_NONE);
    EXPECT_TRUE(rec.shown(98));
    EXPECT_FALSE(rec.shown(95));
}

TEST(MessageBox, AnswerersNestAndNoAnswererTakesTheFirstButton) {
    EXPECT_EQ(current_message_answerer(), nullptr);
    EXPECT_EQ(ShowMessage(18, MSG_YES_NO_CANCEL), ANSWER_YES);
    {
        recording_answerer outer;
        {
            recording_answerer inner;
            inner.default_answer = ANSWER_CANCEL;
            EXPECT_EQ(ShowMessage(18, MSG_YES_NO_CANCEL), ANSWER_CANCEL);
            EXPECT_EQ(inner.messages.size(), 1u);
        }
        EXPECT_EQ(current_message_answerer(), &outer);
        ShowMessage(8);
        // Message 18 reached the inner answerer alone, so the outer list holds just 8.
        EXPECT_EQ(outer.numbers(), std::vector<int>{8});
    }
    EXPECT_EQ(current_message_answerer(), nullptr);
}
