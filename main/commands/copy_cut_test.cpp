#include "main/commands/copy_cut.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "main/commands/core/clipboard_block.h"
#include "main/commands/clipboard_test_support.h"

namespace {

std::string clipboard_fragment(const recording_clipboard& clip) {
    text_clipboard_block block;
    std::string text, msg;
    if (!clip.held.own_block || ReadClipboardBlock(*clip.held.own_block, block) != 1) return "(none)";
    if (UnscrambleBlockText(block.scrambled, text, msg) != 0) return "(unreadable)";
    return text;
}

}  // namespace

TEST(Copy, NothingSelectedDoesNothing) {
    data_root_dir root("commands_copy_none");
    recording_clipboard clip;
    clip_sheet s(root.work(), clip);
    s.caret_before({u"二番"});
    EXPECT_EQ(Copy(s.env), 0);
    EXPECT_EQ(clip.puts, 0);
    EXPECT_TRUE(s.shown.empty());
}

TEST(Copy, FragmentOfOneFrameWithItsFont) {
    data_root_dir root("commands_copy_font");
    recording_clipboard clip;
    clip_sheet s(root.work(), clip);
    const std::string before = s.text();
    s.select({u"番の"}, {u"題文"});
    ASSERT_EQ(Copy(s.env), 1) << ::testing::PrintToString(s.shown);
    EXPECT_EQ(s.text(), before);
    EXPECT_TRUE(s.undo.filed.empty());
    const std::string fragment = clipboard_fragment(clip);
    EXPECT_NE(fragment.find("番の問"), std::string::npos) << fragment;
    EXPECT_EQ(fragment.find("<font"), 0u) << fragment;
    // What readers of plain text see: the scrambled text, never the fragment.
    ASSERT_TRUE(clip.held.text);
    EXPECT_EQ(clip.held.text->find("番"), std::string::npos);
    EXPECT_EQ(*clip.held.text, std::string(BlockPlainText(*clip.held.own_block)));
}

TEST(Copy, FontElementAndBreaks) {
    EXPECT_EQ(FragmentFontElement("ＭＳ 明朝", 10.5f, nullptr),
              "<font name=\"ＭＳ 明朝\" size=\"10.5pt\" />");
    const std::string colour = "255,0,0";
    EXPECT_EQ(FragmentFontElement("ＭＳ 明朝", 12.0f, &colour),
              "<font name=\"ＭＳ 明朝\" size=\"12.0pt\" color=\"255,0,0\" />");
    EXPECT_EQ(RemoveBreaks("甲</p><cbreak /><p id=\"2\">乙</p><pgbreak /><p>丙"), "甲乙丙");
    EXPECT_EQ(RemoveBreaks("甲"), "甲");
}

TEST(Cut, OneUndoableEdit) {
    data_root_dir root("commands_cut");
    recording_clipboard clip;
    clip_sheet s(root.work(), clip);
    s.select({u"番の"}, {u"題文"});
    ASSERT_EQ(Cut(s.env), 1) << ::testing::PrintToString(s.shown);
    EXPECT_NE(clipboard_fragment(clip).find("番の問"), std::string::npos);
    EXPECT_NE(s.chars().find(u"二題文です。"), std::u16string::npos) << ucs2_to_utf8(s.chars());
    ASSERT_EQ(s.undo.filed.size(), 1u);
    EXPECT_EQ(s.undo.filed[0], s.text());
    tinyxml2::XMLDocument x;
    EXPECT_EQ(x.Parse(s.text().c_str(), s.text().size()), tinyxml2::XML_SUCCESS);
    EXPECT_EQ(s.modified, 1);
}

TEST(Cut, NoCharacterAtTheStart) {
    data_root_dir root("commands_cut_none");
    recording_clipboard clip;
    clip_sheet s(root.work(), clip);
    s.caret_before({u"二番"});
    s.env.selected_object = s.d.find_kind(FSEG_FRAME);
    const std::string before = s.text();
    EXPECT_EQ(Cut(s.env), 0);
    EXPECT_EQ(s.shown, std::vector<int>{88});
    EXPECT_EQ(s.text(), before);
}

TEST(Copy, SelectAllGoesThroughTheSectionCommand) {
    data_root_dir root("commands_copy_all");
    recording_clipboard clip;
    clip_sheet s(root.work(), clip);
    std::vector<int> modes;
    s.env.select_all = 1;
    s.env.selected_section = [&](int mode, std::string& fragment) {
        modes.push_back(mode);
        fragment = "<p>全体</p>";
        return 0;  // 1 whatever the section command achieved
    };
    EXPECT_EQ(Copy(s.env), 1);
    EXPECT_EQ(Cut(s.env), 1);
    EXPECT_EQ(modes, (std::vector<int>{3, 2}));
    EXPECT_EQ(clipboard_fragment(clip), "<p>全体</p>");
}
