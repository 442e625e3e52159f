#include "main/commands/ui/system_clipboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include "main/commands/core/clipboard_block.h"

namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "commands_ui_test";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

}  // namespace

TEST(SystemClipboard, BlockAndPlainTextTravelSideBySide) {
    app();
    std::string block, msg;
    ASSERT_EQ(BuildClipboardBlock("<font name=\"x\" />文", "/w/Temp/0042", "", block, msg), 0);
    SystemClipboard clip;
    clip.put_block(block, std::string(BlockPlainText(block)));
    const clipboard_read r = clip.read();
    ASSERT_TRUE(r.readable);
    ASSERT_TRUE(r.own_block);
    EXPECT_EQ(*r.own_block, block);  // byte for byte, zero bytes included
    ASSERT_TRUE(r.text);
    EXPECT_EQ(*r.text, std::string(BlockPlainText(block)));
    text_clipboard_block back;
    EXPECT_EQ(ReadClipboardBlock(*r.own_block, back), 1);
    EXPECT_EQ(back.source_folder, "/w/Temp/0042");

    // Text another program put there is only text.
    QApplication::clipboard()->setText(QStringLiteral("a<b"));
    const clipboard_read plain = clip.read();
    EXPECT_FALSE(plain.own_block);
    EXPECT_EQ(plain.text.value_or(""), "a<b");
}
