// The paragraph properties command and its dialog's logic over the editing
// commands' real worksheet: what the dialog opens with over two paragraphs
// that differ, the range checks, and what an Apply writes.
#include <gtest/gtest.h>

#include "main/format/format_test_support.h"
#include "main/editengine/wide_text.h"
#include "main/format/paragraph_properties.h"

namespace {

// Prepares a sheet in which two paragraphs have different left margins, and keeps a copy of each
// state the command hands to its dialog callback, so that a test can go on with it after the
// command has returned.
struct paragraph_sheet : format_sheet {
    std::vector<ParagraphDialogState> opened;
    paragraph_command_env env;
    paragraph_sheet() {
        std::string t = s.text();
        // The assertion sits in a lambda because a fatal gtest assertion needs a function that
        // returns void, which a constructor is not. When it fails it leaves only the lambda, and
        // the message names the text that was not found.
        const auto put = [&](const std::string& from, const std::string& to) {
            const std::size_t at = t.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            t.replace(at, from.size(), to);
        };
        put("<p id=\"6-0\">二つ目", "<p id=\"6-0\" margin-left=\"1.00em\">二つ目");
        // The replacement also drops the centre alignment, so that the alignment does not come out
        // as mixed beside the margins.
        put("<p id=\"7-0\" text-align=\"center\">中央", "<p id=\"7-0\" margin-left=\"2.00em\">中央");
        s.ctx().full_recompose = 1;
        reload(t);
        env.commands = &s.commands;
        // push_back copies the state, which is needed because the reference leads to a local of
        // the command.
        env.open_dialog = [this](ParagraphDialogState& st) { opened.push_back(st); };
        env.ui = state.env().ui;
    }
    // 0 stands for no message at all. Streamed into the assertions, it tells why an Apply was
    // refused.
    int last() const { return messages.empty() ? 0 : messages.back().first; }
};

}  // namespace

// Margins of 1 and 2 load as mixed and show as an empty box. Applying that box changes neither,
// and 1.5 then replaces both.
TEST(ParagraphProperties, DifferingMarginsOpenEmptyAndOneValueSetsBoth) {
    paragraph_sheet f;
    f.s.select(f.s.at({u"二つ目"}), f.s.at({u"中央"}));
    ASSERT_EQ(OpenParagraphProperties(f.env), 1);
    ASSERT_EQ(f.opened.size(), 1u);
    ParagraphDialogState st = f.opened.back();
    const paragraph_shown_values shown = ShowParagraphValues(st);
    EXPECT_TRUE(shown.left_indent.empty());
    // Paragraphs without an alignment of their own read as justified.
    EXPECT_EQ(shown.alignment, u"両端揃え");
    EXPECT_EQ(shown.first_line, u"なし");
    // Without a value the paragraphs keep their own margins.
    const std::size_t undo = f.s.commands.history().undo_count();
    paragraph_apply_values v = shown;
    ASSERT_EQ(ApplyParagraphValues(st, v, f.s.commands, f.state.env().ui), 1) << f.last();
    EXPECT_NE(f.s.text().find("margin-left=\"1.00em\""), std::string::npos) << f.s.text();
    EXPECT_NE(f.s.text().find("margin-left=\"2.00em\""), std::string::npos);
    // 1.5 goes into both.
    v.left_indent = u"1.5";
    // Goes on with the same state and record, as a dialog that stays open between two applies
    // would.
    ASSERT_EQ(ApplyParagraphValues(st, v, f.s.commands, f.state.env().ui), 1) << f.last();
    EXPECT_EQ(f.s.text().find("margin-left=\"1.00em\""), std::string::npos);
    EXPECT_EQ(f.s.text().find("margin-left=\"2.00em\""), std::string::npos);
    std::size_t both = 0;
    // Searching on from one place behind each hit counts all occurrences; exactly two means that
    // no third paragraph took the value.
    for (std::size_t at = f.s.text().find("margin-left=\"1.50em\""); at != std::string::npos;
         at = f.s.text().find("margin-left=\"1.50em\"", at + 1))
        ++both;
    EXPECT_EQ(both, 2u);
    EXPECT_EQ(f.s.commands.history().undo_count(), undo + 2);
    expect_sound(f.s.text(), "margins");
}

TEST(ParagraphProperties, TheRangesRefuseWithTheLinesWidth) {
    paragraph_sheet f;
    f.caret_in(u"二つ目");
    ASSERT_EQ(OpenParagraphProperties(f.env), 1);
    ParagraphDialogState st = f.opened.back();
    // A limit above 1 shows that the command did not fall into the narrow range of 0 to 1.
    ASSERT_GT(st.indent_max, 1);
    EXPECT_EQ(st.indent_min, -2);
    const std::string before = f.s.text();
    paragraph_apply_values v = ShowParagraphValues(st);
    // The limit depends on the sheet's line width, so the bad value is derived from it: n + 5 is
    // out of range for every n.
    const int n = int(st.indent_max);
    v.left_indent = to_wide(std::to_string(n + 5));
    EXPECT_EQ(ApplyParagraphValues(st, v, f.s.commands, f.state.env().ui), 0);
    ASSERT_FALSE(f.messages.empty());
    EXPECT_EQ(f.messages.back(),
              (std::pair<int, std::vector<std::string>>{225, {"左インデント", "-2以上" + std::to_string(n)}}));
    // Built afresh to get rid of the bad indent. The checks stop at the first failure, and the
    // indent comes before the spacing.
    v = ShowParagraphValues(st);
    v.space_before = u"6";
    EXPECT_EQ(ApplyParagraphValues(st, v, f.s.commands, f.state.env().ui), 0);
    EXPECT_EQ(f.messages.back().second, (std::vector<std::string>{"段落前間隔", "0以上5以下"}));
    // A refused Apply returns before the commit, so the text must be equal character for
    // character.
    EXPECT_EQ(f.s.text(), before);
}

TEST(ParagraphProperties, TheFirstLineIndentGoesIntoTheTags) {
    paragraph_sheet f;
    f.caret_in(u"二つ目");
    ASSERT_EQ(OpenParagraphProperties(f.env), 1);
    ParagraphDialogState st = f.opened.back();
    paragraph_apply_values v = ShowParagraphValues(st);
    v.first_line = u"字下げ";
    v.first_line_width = u"1.5";
    ASSERT_EQ(ApplyParagraphValues(st, v, f.s.commands, f.state.env().ui), 1) << f.last();
    const std::size_t p = f.s.text().find("二つ目");
    // Goes back from the paragraph's text to its own start tag and cuts at the next ">", so that
    // attributes of other paragraphs cannot satisfy the checks.
    const std::size_t tag = f.s.text().rfind("<p ", p);
    const std::string start = f.s.text().substr(tag, f.s.text().find('>', tag) - tag);
    EXPECT_NE(start.find("indent=\"1.50em\""), std::string::npos) << start;
    EXPECT_NE(start.find("indent2=\"0.00em\""), std::string::npos) << start;
    // A width without a kind is refused.
    v.first_line.clear();
    // Only the kind was cleared. The width box still holds 1.5, and that is what brings up message
    // 333.
    EXPECT_EQ(ApplyParagraphValues(st, v, f.s.commands, f.state.env().ui), 0);
    EXPECT_EQ(f.last(), 333);
    EXPECT_EQ(ParagraphAlignmentChoice(u"中央揃え"), 4);
    EXPECT_EQ(ParagraphAlignmentChoice(u"?"), 5);
    EXPECT_EQ(FirstLineKindChoice(u"ぶら下げ"), 2);
}
