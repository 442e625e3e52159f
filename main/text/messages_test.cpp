#include "main/text/messages.h"

#include <gtest/gtest.h>

namespace {

TEST(Messages, TableTextsAsShown) {
    EXPECT_EQ(message_text(94), "[M0094] VARNOは既に起動されています。");
    EXPECT_EQ(message_text(102), "[M0102] 欧文フォントの設定に失敗しました。 ");  // ends in a blank
    EXPECT_EQ(
        message_text(439),
        "[M0439] "
        "ファイルが壊れているため修復して開きます。\n修復によって，出題順序が変更される場合があります。");
    EXPECT_EQ(message_text(432), "[M0432] 最大入力可能値は\"%d\"です。");
    EXPECT_TRUE(message_text(0).empty());
    EXPECT_TRUE(message_text(9999).empty());
    EXPECT_EQ(message_resource_id(94), 10094);
    for (int i = 1; i < message_table_size; ++i)
        ASSERT_LT(message_table[i - 1].number, message_table[i].number);
    for (int i = 0; i < message_table_size; ++i)
        EXPECT_EQ(message_number(message_table[i].text), message_table[i].number) << message_table[i].text;
}

TEST(Messages, NumbersAndDisplay) {
    struct {
        const char* text;
        int number;
    } cases[] = {{"M0180", 180},   {"[M0094] x", 94}, {"M018", -1}, {"M01800", -1},
                 {"[M0094 x", -1}, {"X0180", -1},     {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(message_number(c.text), c.number) << c.text;
    EXPECT_EQ(message_for_display("M0094"), "[M0094] VARNOは既に起動されています。");
    EXPECT_EQ(message_for_display("M9999"), "M9999");
    EXPECT_EQ(message_for_display("Final segments capacity over(2)"), "Final segments capacity over(2)");
}

TEST(Messages, FieldsFilledInOrder) {
    EXPECT_EQ(format_message(246, {"a.vnus", "40"}),
              "[M0246] a.vnus\nこのファイル名は長すぎます。\n40文字以内のファイル名にしてください。");
    EXPECT_EQ(format_message(432, {}), "[M0432] 最大入力可能値は\"%d\"です。");
    EXPECT_EQ(format_message(9999, {"x"}), "");
}

}  // namespace
