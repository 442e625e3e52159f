/*
 * Drives the formatting commands end to end over a small worksheet and checks what they store,
 * compose and show. The command tests build their own `format_sheet`, place a selection or caret,
 * write the wanted value into the format state and then call the command, which takes the value
 * from there and gets a code for which attribute to apply. Results are read from the document
 * text, the composed segments, the undo history, and what the sheet recorded of messages,
 * questions and callbacks. Refused or failed commands must return 0 and leave the text as it was.
 * The last two tests cover the border kind table and the message texts without a sheet.
 */
#include "main/format/text_border_state.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "main/format/format_test_support.h"
#include "main/editengine/edit_validate.h"
#include "main/document/records/scrambler.h"
#include "main/text/messages.h"
#include "platform/files/files_test_support.h"

namespace {

// Returns the nearest start tag beginning with `<p` before the first occurrence of `text`, up to
// and including its `>`. The prefix search also finds `<para`, which the `para` test relies on.
// Text that is not in the document gives an empty string, so a positive check on the result then
// fails; text that is found must have such a tag somewhere before it.
std::string paragraph_tag_before(const std::string& doc, const std::string& text) {
    const std::size_t at = doc.find(text);
    if (at == std::string::npos) return {};
    const std::size_t p = doc.rfind("<p", at);
    return doc.substr(p, doc.find('>', p) + 1 - p);
}

}  // namespace

TEST(FormatCommands, BoldOnUndoAndOff) {
    format_sheet f;
    const std::string before = f.s.text();
    // The sample may already have history, so later checks compare against this count rather than
    // a fixed number.
    const std::size_t undo = f.s.commands.history().undo_count();
    f.select(u"問題文");
    f.format.bold = 1;
    ASSERT_EQ(f.state.ToggleCharStyle(0, 0), 1) << f.state.lastError;
    EXPECT_NE(f.s.text().find("二番の<bold-s />問題文<bold-e />"), std::string::npos) << f.s.text();
    // Splitting the run for the new tags must not leave an empty pair behind, which would stay in
    // the stored text without styling anything.
    EXPECT_EQ(f.s.text().find("<bold-s /><bold-e />"), std::string::npos);
    EXPECT_EQ(f.s.commands.history().undo_count(), undo + 1);
    // The text check alone would pass if the sheet had not been recomposed; this one reads the
    // composed segment.
    EXPECT_GT(f.s.seg(f.s.at({u"問題文"})).chr.bold, 0) << "composed bold";
    EXPECT_EQ(f.format.current_format_command, -1);
    expect_sound(f.s.text(), "bold on");

    ASSERT_EQ(f.s.commands.Undo(), 1);
    EXPECT_EQ(f.s.text(), before) << "byte for byte";
    // Redo brings the bold document back, so the second half takes off real bold markup.
    ASSERT_EQ(f.s.commands.Redo(), 1);

    f.select(u"問題文");
    f.format.bold = 0;
    ASSERT_EQ(f.state.ToggleCharStyle(0, 0), 1);
    EXPECT_EQ(f.s.text().find("<bold-s />問題文"), std::string::npos) << f.s.text();
    EXPECT_EQ(f.s.text().find("<bold-s /><bold-e />"), std::string::npos);
    EXPECT_EQ(f.s.seg(f.s.at({u"問題文"})).chr.bold, 0);
    expect_sound(f.s.text(), "bold off");
}

// A bare caret is no range to restyle: the command returns 0 and stores nothing, but leaves the
// format state alone.
TEST(FormatCommands, EmptySelectionChangesNothing) {
    format_sheet f;
    const std::string before = f.s.text();
    f.caret_in(u"問題文");
    f.format.bold = 1;
    EXPECT_EQ(f.state.ToggleCharStyle(0, 0), 0);
    EXPECT_EQ(f.s.text(), before);
    EXPECT_EQ(f.format.bold, 1) << "the toggle keeps its new state for typing";
}

// The two scripts exclude each other, and superscript applied to a subscript run cancels it: the
// text ends with neither tag, not with the new one.
TEST(FormatCommands, SuperscriptOverSubscriptTakesItOff) {
    format_sheet f;
    f.select(u"問題文");
    f.format.subscript = 1;
    ASSERT_EQ(f.state.ToggleCharStyle(4, 0), 1);
    ASSERT_NE(f.s.text().find("<subscript-s />問題文<subscript-e />"), std::string::npos) << f.s.text();
    f.select(u"問題文");
    f.format.subscript = 0;
    f.format.superscript = 1;
    ASSERT_EQ(f.state.ToggleCharStyle(3, 0), 1);
    EXPECT_EQ(f.s.text().find("subscript-s"), std::string::npos) << f.s.text();
    EXPECT_EQ(f.s.text().find("superscript-s"), std::string::npos) << f.s.text();
    // The whole list is compared, so by the end of both toggles exactly these two buttons were
    // released, in this order.
    EXPECT_EQ(f.released, (std::vector<int>{32956, 32957}));
    expect_sound(f.s.text(), "script exchange");
}

TEST(FormatCommands, CentreAndOffAndLeadingFormula) {
    format_sheet f;
    f.caret_in(u"二つ目");
    f.format.align = 2;
    ASSERT_EQ(f.state.AlignParagraph(6), 1) << f.state.lastError;
    EXPECT_NE(paragraph_tag_before(f.s.text(), "二つ目").find("text-align=\"center\""), std::string::npos)
        << f.s.text();
    // The caret is placed again because the first command has stored and recomposed a new
    // document.
    f.caret_in(u"二つ目");
    f.format.align = 0;
    ASSERT_EQ(f.state.AlignParagraph(6), 1);
    // Turning the alignment off keeps the attribute with an empty value; it is not removed from
    // the tag.
    EXPECT_NE(paragraph_tag_before(f.s.text(), "二つ目").find("text-align=\"\""), std::string::npos)
        << f.s.text();

    // A formula position before the range start in its paragraph.
    std::string text = f.s.text();
    const std::size_t at = text.find("表の下の文です。");
    ASSERT_NE(at, std::string::npos);
    // Positions and lengths here are UTF-8 byte counts, and both come from the same literal, so
    // the replacement covers whole characters.
    text.replace(at, std::string("表の下の文です。").size(), "表の<cpos moji=\"=\" />下の文です。");
    f.reload(text);
    // Taken after the reload, so the comparison is with the text that holds the formula position.
    const std::string before = f.s.text();
    const std::size_t undo = f.s.commands.history().undo_count();
    f.select(u"下の文");
    f.format.align = 2;
    EXPECT_EQ(f.state.AlignParagraph(6), 0);
    EXPECT_EQ(f.s.last_shown(), message_text(184));
    EXPECT_EQ(f.s.text(), before);
    EXPECT_EQ(f.s.commands.history().undo_count(), undo);
}

// A `para` paragraph takes the alignment in its own start tag.
TEST(FormatCommands, AlignsAParaParagraph) {
    format_sheet f;
    std::string text = f.s.text();
    const std::string plain = "<p id=\"6-0\">二つ目の段落です。</p>";
    const std::size_t at = text.find(plain);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, plain.size(), "<para id=\"6-0\">二つ目の段落です。</para>");
    f.reload(text);
    f.caret_in(u"二つ目");
    f.format.align = 3;
    ASSERT_EQ(f.state.AlignParagraph(7), 1);
    // Confirms that the tag found is the `para` one, so the conversion survived the reload and the
    // command.
    EXPECT_NE(paragraph_tag_before(f.s.text(), "二つ目").find("<para"), std::string::npos);
    EXPECT_NE(f.s.text().find("text-align=\"right\""), std::string::npos) << f.s.text();
    EXPECT_EQ(paragraph_tag_before(f.s.text(), "二番の").find("right"), std::string::npos)
        << "the paragraph before stays";
}

// Two steps up give one full line, so a step is half a line. The attribute is stored in points:
// the expected value is the frame's line height printed with two decimals, the form the tag must
// match exactly.
TEST(FormatCommands, SpaceBeforeSteps) {
    format_sheet f;
    f.caret_in(u"二つ目");
    ASSERT_EQ(f.state.StepSpaceBefore(1), 1);
    f.caret_in(u"二つ目");
    ASSERT_EQ(f.state.StepSpaceBefore(1), 1);
    const double height = FrameLineHeight(u"mondai", paragraph_context_of(f.s.ctx(), &f.s.style, 0));
    char want[32];
    std::snprintf(want, sizeof want, "space-before=\"%0.2fpt\"", height);
    EXPECT_NE(paragraph_tag_before(f.s.text(), "二つ目").find(want), std::string::npos) << f.s.text();
    f.caret_in(u"二つ目");
    CParagraphAttr check;
    check.context = paragraph_context_of(f.s.ctx(), &f.s.style, 0);
    // Parses the stored tag back, followed by the selection start mark. The points must come out
    // as 1.0 line again, which shows that writing and reading use the same line height.
    check.ParseSelectionUtf8(paragraph_tag_before(f.s.text(), "二つ目") + "<rep-s />");
    EXPECT_DOUBLE_EQ(check.GetSpaceBefore(), 1.0);
    expect_sound(f.s.text(), "space before");

    // − at nothing changes nothing.
    const std::string before = f.s.text();
    f.caret_in(u"二番の");
    // Direction 2 steps down. With no space before the paragraph there is nothing to take away, so
    // the command returns 0 instead of storing a negative value.
    EXPECT_EQ(f.state.StepSpaceBefore(2), 0);
    EXPECT_EQ(f.s.text(), before);
}

TEST(FormatCommands, BorderOnInDefaultKindAndOffInsideABox) {
    format_sheet f;
    f.select(u"問題文");
    f.format.border = 1;
    ASSERT_EQ(f.state.ToggleCharStyle(11, 0), 1) << f.state.lastError << testing::PrintToString(f.s.shown) << f.s.doc.m_composeMessage;
    // No kind is chosen in the test, so the frame value comes from the default entry of the border
    // kinds.
    EXPECT_NE(f.s.text().find("<kakomi frame=\"thin\">"), std::string::npos) << f.s.text();
    expect_sound(f.s.text(), "border on");

    // Inside the sample's box: the box goes with its leading jidori run.
    f.caret_in(u"きく");
    f.format.border = 0;
    ASSERT_EQ(f.state.ToggleCharStyle(11, 0), 1) << f.state.lastError;
    EXPECT_EQ(f.s.text().find("<jidori width=\"3em\">"), std::string::npos) << f.s.text();
    // Only the markup goes: the characters of the box stay and now stand next to each other
    // without a tag between them.
    EXPECT_NE(f.s.text().find("かきく"), std::string::npos) << f.s.text();
    expect_sound(f.s.text(), "border off");
}

// A box that closed before the range is not removed.
TEST(FormatCommands, BorderOffOutsideAnyBoxChangesNothing) {
    format_sheet f;
    const std::string before = f.s.text();
    // This selection lies in no box, so turning the border off finds nothing to remove.
    f.select(u"たち");
    f.format.border = 0;
    EXPECT_EQ(f.state.ToggleCharStyle(11, 0), 0);
    EXPECT_EQ(f.s.text(), before);
}

TEST(FormatCommands, BorderAsksFirstOverABaseAlignment) {
    format_sheet f;
    const int a = f.s.at({u"問題文"});
    f.select(u"問題文");
    // The composer marks a base-character alignment on its formula segment.
    f.s.ctx().segs[std::size_t(a + 1)].kind = FSEG_FORMULA;
    // Only the composed segment is altered, not the text; the question therefore depends on the
    // composed segments. An unset answer counts as OK, so the refusal has to be set explicitly.
    f.s.ctx().segs[std::size_t(a + 1)].formula.formula_attr_a = 1;
    f.answer_ok = false;
    const std::string before = f.s.text();
    f.format.border = 1;
    EXPECT_EQ(f.state.ToggleCharStyle(11, 0), 0);
    // One question, number 370, and its refusal ends the command before anything is stored.
    EXPECT_EQ(f.asked, (std::vector<int>{370}));
    EXPECT_EQ(f.s.text(), before);
}

TEST(FormatCommands, SizeThenJapaneseFont) {
    format_sheet f;
    f.select(u"問題文");
    f.format.size = 10.5f;
    ASSERT_EQ(f.state.ApplyFontAttribute(3), 1) << f.state.lastError;
    EXPECT_NE(f.s.text().find("size=\"10.5pt\""), std::string::npos);
    // Changing the size also has the formulas of the selection restyled, with the same kind number
    // 3.
    EXPECT_EQ(f.restyled, (std::vector<int>{3}));
    f.select(u"問題文");
    f.format.jfont = "ＭＳ ゴシック";
    ASSERT_EQ(f.state.ApplyFontAttribute(1), 1) << f.state.lastError;
    const fseg& g = f.s.seg(f.s.at({u"問題文"}));
    EXPECT_EQ(f.s.ctx().fonts[std::size_t(g.chr.font)].face, "ＭＳ ゴシック");
    // Composed sizes are in hundredths of a point: 10.5 pt is 1050. It still holds after the font
    // change, so the second command kept the size of the first.
    EXPECT_EQ(g.chr.font_size, 1050);
    expect_sound(f.s.text(), "fonts");
}

TEST(FormatCommands, SizeOverSelectAllClearsBothDefaultSizes) {
    format_sheet f;
    f.defaults.question_size = 10.5f;
    f.defaults.answer_size = 9.0f;
    f.defaults.question_jfont = "ＭＳ 明朝";
    f.caret_in(u"問題文");
    f.s.commands.SelectAll();
    // The test sets the view's flag itself, next to the selection made by the call above.
    f.s.flags.select_all = 1;
    f.format.size = 12.0f;
    ASSERT_EQ(f.state.ApplyFontAttribute(3), 1) << f.state.lastError << " " << f.s.ctx().anchor_rec.seg << " "
                                                 << f.s.ctx().caret_rec.seg;
    // With everything selected, the explicit size replaces both defaults, and 0 marks a default as
    // cleared: 10.5 and 9.0 both end at 0.
    EXPECT_EQ(f.defaults.question_size, 0.0f);
    EXPECT_EQ(f.defaults.answer_size, 0.0f);
    EXPECT_EQ(f.defaults.question_jfont, "ＭＳ 明朝") << "a size leaves the font names";
}

// The composer refuses the size: the message, and document, history and
// defaults as before; Redo offers the refused document.
TEST(FormatCommands, RefusedCompositionRollsBack) {
    format_sheet f;
    // A box in a table column of 10 mm: a box of 48 pt characters does not
    // fit in it.
    std::string text = f.s.text();
    const std::size_t at = text.find("colwidth=\"40pt\"");
    ASSERT_NE(at, std::string::npos);
    // 28.35 pt is 10 mm (10 / 25.4 × 72), well below the width of one 48 pt character.
    text.replace(at, std::string("colwidth=\"40pt\"").size(), "colwidth=\"28.35pt\"");
    const std::size_t cell = text.find("<entry>甲</entry>");
    ASSERT_NE(cell, std::string::npos);
    text.replace(cell, std::string("<entry>甲</entry>").size(), "<entry><kakomi frame=\"thin\">甲</kakomi></entry>");
    f.reload(text);
    f.defaults.question_size = 10.5f;
    const std::string before = f.s.text();
    const std::size_t undo = f.s.commands.history().undo_count();
    f.select(u"甲");
    f.format.size = 48.0f;
    EXPECT_EQ(f.state.ApplyFontAttribute(3), 0);
    EXPECT_EQ(f.s.last_shown(), message_text(103));
    EXPECT_EQ(f.s.text(), before);
    EXPECT_EQ(f.s.commands.history().undo_count(), undo);
    EXPECT_EQ(f.defaults.question_size, 10.5f) << "the defaults come back";
    // The refused document was filed and then undone: the undo count is back where it was, while
    // the redo side now holds an entry.
    EXPECT_TRUE(f.s.commands.CanRedo());

    // A failing edit: no message, no step.
    const std::size_t shown = f.s.shown.size();
    f.select(u"甲");
    f.format.underline = 1;
    // Here the edit itself fails, before any document is stored, so unlike the refused composition
    // above there is no message.
    EXPECT_EQ(f.state.ToggleCharStyle(1, 9), 0) << "no such underline kind";
    EXPECT_EQ(f.s.shown.size(), shown);
    EXPECT_EQ(f.s.text(), before);
}

TEST(FormatCommands, BorderKindsFromTheOptionList) {
    scratch_folder dir("format_border_kinds");
    const std::filesystem::path options = dir.root / "options.lst";
    // Lines with other keys stand before and after the wanted one, so the loader has to pick its
    // line by key.
    ASSERT_EQ(write_scrambled_text("dansu\t1\t1,2\r\ncharacter_border_type\t0\t1|細線,2|太線,3|二重線,4|点線,6|破線,7|なし\r\n"
                                   "empty_border\t0\t\r\n",
                                   options),
              0);
    std::vector<BorderKindEntry> table;
    ASSERT_EQ(LoadBorderKinds(table, options), 6);
    std::vector<int32_t> kinds;
    for (const BorderKindEntry& e : table)
        kinds.push_back(e.kind);
    // The numbers in the list are not the stored kinds, but the order is kept: 1, 2, 3, 4, 6, 7
    // become 0, 5, 1, 2, 3, 6.
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 5, 1, 2, 3, 6}));
    EXPECT_EQ(table[1].name, u"太線");
    std::string name = "unchanged";
    EXPECT_EQ(GetDefaultBorderKind(table, name), 0);
    EXPECT_EQ(name, "thin");
    // With this flag cleared no entry is the default: the lookup gives -1 and must leave the
    // caller's name untouched.
    table[0].is_default = 0;
    name = "unchanged";
    EXPECT_EQ(GetDefaultBorderKind(table, name), -1);
    EXPECT_EQ(name, "unchanged");
    EXPECT_EQ(LoadBorderKinds(table, dir.root / "missing.lst"), -1);
}

TEST(FormatCommands, Messages) {
    EXPECT_EQ(message_text(102).back(), ' ');
    EXPECT_EQ(message_text(107).back(), ' ');
    // The prefix is seven characters for a three-digit number, for example `[M0184]` for 184.
    for (int n : {101, 103, 104, 110, 184, 192, 193, 207, 212, 215, 370})
        EXPECT_EQ(message_text(n).substr(0, 7), "[M0" + std::to_string(n) + "]") << n;
}
