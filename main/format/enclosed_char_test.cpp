// Enclosed characters over the editing commands' real worksheet: what the
// command reads of the selection, the markup each Apply writes, and the
// refusals with their messages.
#include <gtest/gtest.h>

#include "main/format/enclosed_char.h"
#include "main/format/format_test_support.h"

namespace {

// The sheet with half-width text in problem 2's first paragraph.
struct enc_sheet : format_sheet {
    enc_sheet() {
        std::string t = s.text();
        const std::size_t at = t.find("二番の問題文です。");
        EXPECT_NE(at, std::string::npos);
        t.replace(at, std::string("二番の問題文です。").size(), "12番と3456の問題です。");
        // A text changed behind the composer's back composes whole.
        s.ctx().full_recompose = 1;
        reload(t);
    }
    int occurrences(const std::string& what) const {
        int n = 0;
        for (std::size_t at = s.text().find(what); at != std::string::npos; at = s.text().find(what, at + 1))
            ++n;
        return n;
    }
    int last_message() const { return messages.empty() ? 0 : messages.back().first; }
};

}  // namespace

TEST(EnclosedChar, TwoDigitsGoIntoACircleAsOneCharacter) {
    enc_sheet f;
    f.select(u"12", 1);
    ASSERT_EQ(f.state.EditEnclosedChar(), 1);
    EXPECT_EQ(f.enclosed_dialogs, 1);
    const EnclosedCharState& st = f.state.enclosed;
    EXPECT_EQ(st.mode, ENCLOSED_MODE_PLAIN);
    EXPECT_EQ(st.target, u"12");
    EXPECT_EQ(st.style, ENCLOSED_STYLE_CHAR_SIZE);
    EXPECT_EQ(st.shape, u"○");
    EXPECT_FLOAT_EQ(st.size, 10.5f);
    const std::size_t undo = f.s.commands.history().undo_count();

    EXPECT_EQ(f.state.ApplyEnclosedChar(u"12"), 1) << f.last_message();
    const std::string want =
        "<font name=\"ＭＳ 明朝\" size=\"14.7pt\" color=\"0,0,0\" /><fscale x=\"100\" y=\"100\" />○<enc>"
        "<font name=\"Kelda Roman\" size=\"10.5pt\" color=\"0,0,0\" /><fscale x=\"100\" y=\"100\" />12</enc>";
    EXPECT_NE(f.s.text().find(want), std::string::npos) << f.s.text();
    EXPECT_EQ(f.s.text().find("12番"), std::string::npos);
    expect_sound(f.s.text(), "two digits");
    // The frame before the change is flagged exactly once.
    const std::size_t frame = f.s.text().rfind("<frame ", f.s.text().find(want));
    const std::string tag = f.s.text().substr(frame, f.s.text().find('>', frame) - frame);
    EXPECT_EQ(tag.find("update-flg=\"1\""), tag.rfind("update-flg=")) << tag;
    EXPECT_NE(tag.find("update-flg=\"1\""), std::string::npos) << tag;

    // A second Apply edits the character it wrote: still one, two undo steps.
    f.state.enclosed.shape = u"□";
    f.state.enclosed.width = 150;
    EXPECT_EQ(f.state.ApplyEnclosedChar(u"12"), 1) << f.last_message();
    EXPECT_EQ(f.occurrences("<enc>"), 2);  // the sheet's own and the new one
    EXPECT_NE(f.s.text().find("<fscale x=\"150\" y=\"100\" />□<enc>"), std::string::npos) << f.s.text();
    EXPECT_EQ(f.s.text().find("○<enc><font name=\"Kelda Roman\""), std::string::npos);
    EXPECT_EQ(f.s.commands.history().undo_count(), undo + 2);
    expect_sound(f.s.text(), "second apply");
}

TEST(EnclosedChar, TheSelectionIsHeldToThreeHalfWidthsOnOneLine) {
    enc_sheet f;
    f.select(u"3456");
    ASSERT_EQ(f.state.EditEnclosedChar(), 1);
    EXPECT_EQ(f.last_message(), 327);
    EXPECT_EQ(f.state.enclosed.target, u"345");

    // From the end of one paragraph into the next: asked, and Cancel ends.
    f.messages.clear();
    f.answer_ok = false;
    const int from = f.s.at({u"です。"}), to = f.s.at({u"二つ目"});
    ASSERT_GE(from, 0);
    ASSERT_GE(to, 0);
    f.s.select(from + 2, to);
    f.enclosed_dialogs = 0;
    EXPECT_EQ(f.state.EditEnclosedChar(), 0);
    EXPECT_EQ(f.last_message(), 367);
    EXPECT_EQ(f.enclosed_dialogs, 0);
    // OK keeps the range up to the line's end.
    f.answer_ok = true;
    EXPECT_EQ(f.state.EditEnclosedChar(), 1);
    EXPECT_EQ(f.state.enclosed.target, u"。");

    // The target box's own limit and the width box's range.
    EXPECT_EQ(LimitToThreeHalfWidths(u"1あ2"), u"1あ");
    EXPECT_EQ(LimitToThreeHalfWidths(u"ｱｲｳｴ"), u"ｱｲｳ");
    EXPECT_EQ(enclosed_width_clamp(20), 33);
    EXPECT_EQ(enclosed_width_clamp(250), 200);
    EXPECT_EQ(enclosed_width_clamp(120), 120);
}

TEST(EnclosedChar, BlackShapesTakeWhiteTextAndTheStyleNoneLeavesPlainRuns) {
    struct shape_case {
        const char16_t* shape;
        int32_t style;
        const char* run;
    };
    const shape_case cases[] = {
        {u"●", ENCLOSED_STYLE_FRAME_SIZE, "<font name=\"Kelda Roman\" size=\"7.5pt\" color=\"255,255,255\" />"},
        {u"■", ENCLOSED_STYLE_CHAR_SIZE, "<font name=\"Kelda Roman\" size=\"10.5pt\" color=\"255,255,255\" />"},
        {u"○", ENCLOSED_STYLE_FRAME_SIZE, "<font name=\"Kelda Roman\" size=\"7.5pt\" color=\"0,0,0\" />"},
    };
    for (const shape_case& c : cases) {
        enc_sheet f;
        f.select(u"12", 1);
        ASSERT_EQ(f.state.EditEnclosedChar(), 1);
        f.state.enclosed.shape = c.shape;
        f.state.enclosed.style = c.style;
        ASSERT_EQ(f.state.ApplyEnclosedChar(u"12"), 1);
        EXPECT_NE(f.s.text().find(std::string(c.run) + "<fscale"), std::string::npos) << f.s.text();
    }

    // なし over the sheet's own enclosed character: its text alone, as a run
    // without a scale.
    enc_sheet f;
    const int shape = f.s.at({u"○"});
    ASSERT_GE(shape, 0);
    f.s.select(shape, shape);
    ASSERT_EQ(f.state.EditEnclosedChar(), 1);
    EXPECT_EQ(f.state.enclosed.mode, ENCLOSED_MODE_ENCLOSED);
    EXPECT_EQ(f.state.enclosed.target, u"1");
    f.state.enclosed.style = ENCLOSED_STYLE_NONE;
    ASSERT_EQ(f.state.ApplyEnclosedChar(u"1"), 1) << f.last_message();
    EXPECT_EQ(f.occurrences("<enc>"), 0) << f.s.text();
    EXPECT_NE(f.s.text().find("そ<font name=\"Kelda Roman\" size=\"10.5pt\" color=\"0,0,0\" />1"),
              std::string::npos)
        << f.s.text();
    expect_sound(f.s.text(), "none");
}

TEST(EnclosedChar, AnEmptyTargetChangesNothing) {
    enc_sheet f;
    f.select(u"12", 1);
    ASSERT_EQ(f.state.EditEnclosedChar(), 1);
    const std::string before = f.s.text();
    EXPECT_EQ(f.state.ApplyEnclosedChar(u""), -1);
    EXPECT_EQ(f.last_message(), 331);
    EXPECT_EQ(f.s.text(), before);
}

// A refused composition leaves the dialog's text as it was: the next Apply
// at the caret writes one character, not a second one beside the first.
TEST(EnclosedChar, ARefusedCompositionDoesNotDoubleTheNextApply) {
    enc_sheet f;
    f.caret_in(u"番と");
    ASSERT_EQ(f.state.EditEnclosedChar(), 1);
    EXPECT_EQ(f.state.enclosed.mode, ENCLOSED_MODE_CARET);
    refuse_next_composition(f.s.commands, f.s.doc, f.s.style);
    const std::string before = f.s.text();
    EXPECT_EQ(f.state.ApplyEnclosedChar(u"7"), 0);
    EXPECT_EQ(f.s.last_shown().substr(0, 7), "[M0328]");
    EXPECT_EQ(f.s.text(), before);
    EXPECT_EQ(f.state.ApplyEnclosedChar(u"7"), 1);
    EXPECT_EQ(f.occurrences(">7</enc>"), 1) << f.s.text();
    expect_sound(f.s.text(), "after a refusal");
}

TEST(EnclosedChar, TheBlockingRuleOfTheCommand) {
    enc_sheet f;
    const int one = f.s.at({u"12", 1});
    ASSERT_GE(one, 0);
    EXPECT_EQ(SelectionBlocksEnclosedCharacters(f.s.ctx(), one, 1, one + 1, 2), 0);
    EXPECT_EQ(SelectionBlocksEnclosedCharacters(f.s.ctx(), -1, 1, one, 2), 0);
    // A range starting at the enclosed character's shape and running into
    // plain text mixes nested content with other content.
    const int shape = f.s.at({u"○"});
    EXPECT_EQ(SelectionBlocksEnclosedCharacters(f.s.ctx(), shape - 1, 1, shape + 6, 2), 1);
    EXPECT_TRUE(IsInlineTag(u"<font name=\"x\" />"));
    EXPECT_FALSE(IsInlineTag(u"<p id=\"1\">"));
    EXPECT_FALSE(IsInlineTag(u"<entry>"));
    EXPECT_TRUE(HasStyleStartTag(u"a<ul-s frame=\"thin\" />b"));
    EXPECT_FALSE(HasStyleStartTag(u"a<bold-e />"));
}
