/*
 * Exercises the border command end to end: a fixture selects a word or places the caret,
 * `EditCharBorder` prepares the values in `state.border`, and `ApplyCharBorder` receives the texts
 * a dialog would hand over. Results are read back as document markup, as the messages the fixture
 * recorded and as the undo count. Apply works from what the preceding `EditCharBorder` left in the
 * state, so each test that applies opens the dialog first. The last two tests check the width and
 * frame-name helpers and the conditions under which the command is enabled.
 */
#include "main/format/border_dialog.h"

#include <gtest/gtest.h>

#include "main/format/format_test_support.h"

namespace {

// The line kinds in the order the option list gives them: 0 none, 1 thin,
// 2 thick, 3 dotted, 4 double, 5 dashed, 6 nothing.
std::vector<BorderKindEntry> all_kinds() {
    // The dialog passes a position in this list, not the kind code that comes first in each entry,
    // and the two differ: position 2 holds kind 5 and position 4 holds kind 1. Only the thin entry
    // carries the default mark.
    return {{-1, u"なし", 0}, {0, u"細線", 1}, {5, u"太線", 0}, {2, u"点線", 0},
            {1, u"二重線", 0}, {3, u"破線", 0}, {6, u"線なし", 0}};
}

// The margins are taken as top, left, bottom, right, while the document writes them as top, right,
// bottom, left; keep the two orders apart when reading the expected markup.
border_apply_values values(int position, bool fitting, std::u16string count, std::u16string top,
                           std::u16string left, std::u16string bottom, std::u16string right) {
    return {position, fitting, std::move(count), std::move(top), std::move(left), std::move(bottom),
            std::move(right)};
}

// The document without the caret the edit leaves in it.
std::string plain(std::string text) {
    // The search starts again from the front after each erase, so the loop ends only when no mark
    // is left anywhere in the text.
    for (std::size_t at; (at = text.find(kMarkCaret)) != std::string::npos;)
        text.erase(at, kMarkCaret.size());
    return text;
}

// Fills the inherited `kinds` with the fixed table above, so that the list positions used in the
// tests refer to known entries.
struct border_sheet : format_sheet {
    border_sheet() { kinds = all_kinds(); }
    // Opens the dialog on a word, as the command does.
    void open_on(const std::u16string& word) {
        select(word);
        // A failed ASSERT leaves only this helper, not the test that called it. The dialog count
        // is compared with exactly 1, so the helper suits the first opening on a sheet; a test
        // that opens again calls `EditCharBorder` itself.
        ASSERT_EQ(state.EditCharBorder(), 1);
        ASSERT_EQ(border_dialogs, 1);
    }
};

}  // namespace

TEST(CharBorder, NewBorderOnTwoCharactersStartsPlainAndWrapsThem) {
    border_sheet f;
    f.open_on(u"問題");
    // A reference into the live state, not a copy, so a later command on the same sheet can change
    // what it shows.
    const BorderDialogState& b = f.state.border;
    EXPECT_EQ(b.kind_position, 1);
    // The starting count is the number of characters selected, here two, even though fitting is
    // off.
    EXPECT_EQ(b.count, 2);
    EXPECT_EQ(b.fitting, 0);
    EXPECT_EQ(b.object_flag, 0);
    EXPECT_EQ((std::vector<double>{b.top, b.right, b.bottom, b.left}), (std::vector<double>{1, 1, 1, 1}));
    // Only lower bounds are checked here, because the exact figures follow from the sheet's frame
    // and text widths.
    EXPECT_GT(b.largest_count, 2) << "a worksheet frame holds many 10.5-point characters";
    EXPECT_GT(b.free_width, 2);

    // Taken after the dialog has opened and before the first Apply, so the difference of 2 checked
    // at the end belongs to the two Apply calls alone.
    const std::size_t undo = f.s.commands.history().undo_count();
    ASSERT_EQ(f.state.ApplyCharBorder(values(1, false, u"2", u"1", u"1", u"1", u"1")), 1) << f.state.lastError;
    EXPECT_NE(plain(f.s.text()).find("<kakomi frame=\"thin\" margin=\"1.00,1.00,1.00,1.00\">問題</kakomi>文"),
              std::string::npos)
        << f.s.text();
    expect_sound(f.s.text(), "new border");

    // A second Apply starts from the text the command marked: the box is
    // replaced, not nested, and files a second undo step.
    ASSERT_EQ(f.state.ApplyCharBorder(values(2, false, u"2", u"0", u"0", u"0", u"0")), 1) << f.state.lastError;
    EXPECT_NE(plain(f.s.text()).find("<kakomi frame=\"thick\">問題</kakomi>文"), std::string::npos)
        << f.s.text();
    // The pattern includes the margin attribute because the sheet already holds a box that opens
    // as the thin kind; a search for the frame name alone could match that one.
    EXPECT_EQ(f.s.text().find("frame=\"thin\" margin"), std::string::npos) << f.s.text();
    EXPECT_EQ(f.s.commands.history().undo_count(), undo + 2);
    EXPECT_TRUE(f.messages.empty());
}

TEST(CharBorder, AppliedMarkupByValues) {
    struct row {
        const char* name;
        border_apply_values v;
        // The neighbouring characters are part of the expected text, which shows that the box
        // takes in the word and nothing beside it.
        std::string expected;  // the text of the paragraph around the word
    };
    // The count matters only with the fitting flag: "4" becomes width 4.0em in a `jidori` inside
    // the box, or nothing at all without the flag. In the fourth row top 2, left 1, bottom 3 and
    // right 0 come out as 2.00,0.00,3.00,1.00.
    const row rows[] = {
        {"zero margins write none", values(1, false, u"2", u"0", u"0", u"0", u"0"),
         "の<kakomi frame=\"thin\">問題</kakomi>文"},
        {"fitting 4", values(1, true, u"4", u"0", u"0", u"0", u"0"),
         "の<kakomi frame=\"thin\"><jidori width=\"4.0em\">問題</jidori></kakomi>文"},
        {"a count without fitting", values(1, false, u"4", u"0", u"0", u"0", u"0"),
         "の<kakomi frame=\"thin\">問題</kakomi>文"},
        {"margins in order top, right, bottom, left", values(4, false, u"2", u"2", u"1", u"3", u"0"),
         "の<kakomi frame=\"double\" margin=\"2.00,0.00,3.00,1.00\">問題</kakomi>文"},
        {"none keeps the text", values(0, false, u"2", u"1", u"1", u"1", u"1"), "二番の問題文"},
    };
    for (const row& r : rows) {
        border_sheet f;
        f.open_on(u"問題");
        ASSERT_EQ(f.state.ApplyCharBorder(r.v), 1) << r.name << ": " << f.state.lastError;
        EXPECT_NE(plain(f.s.text()).find(r.expected), std::string::npos) << r.name << "\n" << f.s.text();
        if (r.v.position == 0) EXPECT_EQ(f.s.text().find("問題</kakomi>"), std::string::npos) << r.name;
        expect_sound(f.s.text(), r.name);
    }
}

TEST(CharBorder, RefusedValuesShowTheirMessageAndChangeNothing) {
    using args = std::vector<std::string>;
    struct row {
        const char* name;
        border_apply_values v;
        int message;
        args fields;
    };
    // The largest count depends on the sheet's frame, so it is read from a separate sheet before
    // the rows are built. Each row then opens a sheet of its own, and no message carries over.
    border_sheet probe;
    probe.open_on(u"問題");
    const int largest = probe.state.border.largest_count;
    const std::u16string above = [&] {
        const std::string t = std::to_string(largest + 1);
        return std::u16string(t.begin(), t.end());
    }();
    // The message caps the range at 30 even when the frame has room for more: a largest count of
    // 40 is shown as 30, one of 20 as 20. The count entered, one above the largest, is refused
    // either way.
    const std::string shown_largest = std::to_string(std::min(largest, 30));
    // Each row has a single value out of range, so the field named in the message can only be that
    // one. 31 is the first whole margin above the limit of 30.
    const row rows[] = {
        {"count above the largest", values(1, true, above, u"1", u"1", u"1", u"1"), 231,
         args{"字取り", "1以上" + shown_largest + "以下"}},
        {"top 31", values(1, false, u"2", u"31", u"1", u"1", u"1"), 231, args{"上マージン", "0以上30以下"}},
        {"bottom 31", values(1, false, u"2", u"1", u"1", u"31", u"1"), 231, args{"下マージン", "0以上30以下"}},
        {"left above 30", values(1, false, u"2", u"1", u"31", u"1", u"1"), 231, args{"左マージン", "0以上30以下"}},
        {"right above 30", values(1, false, u"2", u"1", u"1", u"1", u"31"), 231, args{"右マージン", "0以上30以下"}},
    };
    for (const row& r : rows) {
        border_sheet f;
        f.open_on(u"問題");
        const std::string before = f.s.text();
        EXPECT_EQ(f.state.ApplyCharBorder(r.v), 0) << r.name;
        ASSERT_EQ(f.messages.size(), 1u) << r.name;
        EXPECT_EQ(f.messages[0].first, r.message) << r.name;
        EXPECT_EQ(f.messages[0].second, r.fields) << r.name;
        // Compared without `plain`, so a refusal that altered the marks in the text would fail
        // here too.
        EXPECT_EQ(f.s.text(), before) << r.name;
    }
}

TEST(CharBorder, MarginsBesideANarrowFrameAreHeldToTheFreeWidth) {
    border_sheet f;
    // The widths are changed after opening, so the test relies on Apply reading them from the
    // state: 2900 / 283.5 is 10.2, truncated to 10, which takes the place of the fixed limit of
    // 30.
    f.open_on(u"問題");
    // The frame 29 pt wider than the text: 10 mm beside it.
    f.state.border.frame_width = f.state.border.text_width + 29;
    const std::string before = f.s.text();
    EXPECT_EQ(f.state.ApplyCharBorder(values(1, false, u"2", u"1", u"11", u"1", u"1")), 0);
    // Left 6 and right 5 each pass on their own, but together they need 11 of the 10 mm; the sum
    // has its own message, 239. The 5 and 5 applied last fill the 10 mm exactly and are accepted.
    EXPECT_EQ(f.state.ApplyCharBorder(values(1, false, u"2", u"1", u"6", u"1", u"5")), 0);
    ASSERT_EQ(f.messages.size(), 2u);
    EXPECT_EQ(f.messages[0], (std::pair<int, std::vector<std::string>>{231, {"左マージン", "0以上10以下"}}));
    EXPECT_EQ(f.messages[1], (std::pair<int, std::vector<std::string>>{239, {"10"}}));
    EXPECT_EQ(f.s.text(), before);
    EXPECT_EQ(f.state.ApplyCharBorder(values(1, false, u"2", u"1", u"5", u"1", u"5")), 1) << f.state.lastError;
}

TEST(CharBorder, ReopeningAnExistingBoxShowsItsValuesAndReplacesIt) {
    border_sheet f;
    f.open_on(u"問題");
    ASSERT_EQ(f.state.ApplyCharBorder(values(3, false, u"2", u"2", u"1", u"3", u"0")), 1) << f.state.lastError;
    ASSERT_NE(plain(f.s.text()).find("<kakomi frame=\"dotted\" margin=\"2.00,0.00,3.00,1.00\">問題</kakomi>"),
              std::string::npos)
        << f.s.text();

    f.caret_in(u"題");
    ASSERT_EQ(f.state.EditCharBorder(), 1);
    const BorderDialogState& b = f.state.border;
    EXPECT_EQ((std::vector<double>{b.top, b.right, b.bottom, b.left}), (std::vector<double>{2, 0, 3, 1}));
    EXPECT_EQ(b.kind_position, 3);
    EXPECT_EQ(b.fitting, 0);
    EXPECT_EQ(b.count, 1) << "counted from the caret";
    // The marked text already lacks the old box, so the next Apply wraps bare text and cannot put
    // one box inside another.
    EXPECT_EQ(f.state.borderSource.find(u"dotted"), std::u16string::npos) << "the box's tags come out";

    ASSERT_EQ(f.state.ApplyCharBorder(values(1, false, u"2", u"0", u"0", u"0", u"0")), 1) << f.state.lastError;
    EXPECT_NE(plain(f.s.text()).find("の<kakomi frame=\"thin\">問題</kakomi>文"), std::string::npos)
        << f.s.text();
    EXPECT_EQ(f.s.text().find("dotted"), std::string::npos) << f.s.text();
    expect_sound(f.s.text(), "replaced box");
}

TEST(CharBorder, ReopeningABoxWithFittingShowsTheCount) {
    border_sheet f;
    // This box comes with the sheet, not from an earlier Apply. Its fitting of 3 is read back as
    // the count, and the new 5 must replace the old `jidori` instead of surrounding it.
    f.caret_in(u"きく");
    ASSERT_EQ(f.state.EditCharBorder(), 1);
    EXPECT_EQ(f.state.border.fitting, 1);
    EXPECT_EQ(f.state.border.count, 3);
    EXPECT_EQ(f.state.border.kind_position, 1);
    ASSERT_EQ(f.state.ApplyCharBorder(values(1, true, u"5", u"0", u"0", u"0", u"0")), 1) << f.state.lastError;
    EXPECT_NE(
        plain(f.s.text()).find("<kakomi frame=\"thin\"><jidori width=\"5.0em\">かきく</jidori></kakomi>け"),
        std::string::npos)
        << f.s.text();
    expect_sound(f.s.text(), "refitted box");
}

TEST(CharBorder, FreeWidthAndFrameNames) {
    EXPECT_EQ(border_free_width(100, 71), 10);  // 29 pt is 10.2 mm
    EXPECT_EQ(border_free_width(100, 100), 0);
    // -2900 / 283.5 is -10.2, and truncation goes toward zero, giving -10 and not -11. Text wider
    // than its frame thus yields a negative room, not 0.
    EXPECT_EQ(border_free_width(100, 129), -10);
    const std::pair<const char16_t*, int> frames[] = {{u"none", 0}, {u"", 1},      {u"thin", 1},    {u"thick", 2},
                                                      {u"dotted", 3}, {u"double", 4}, {u"dashed", 5}, {u"nothing", 6},
                                                      {u"wavy", -1}};
    for (const auto& [name, position] : frames)
        EXPECT_EQ(border_position_of_frame(name), position);
}

TEST(CharBorder, CommandEnabledOnlyOverTextThatTakesABox) {
    border_sheet f;
    f.select(u"問題");
    EXPECT_TRUE(BorderDialogEnabled(f.s.ctx())) << "two characters";
    // The caret alone opens the dialog on the box it stands in.
    f.caret_in(u"問題");
    EXPECT_FALSE(BorderDialogEnabled(f.s.ctx())) << "the caret alone outside a box";
    f.caret_in(u"か");
    EXPECT_TRUE(BorderDialogEnabled(f.s.ctx())) << "the caret alone in a box";
    // The same selection as in the first check, so only the second argument can account for the
    // refusal.
    f.select(u"問題");
    EXPECT_FALSE(BorderDialogEnabled(f.s.ctx(), true)) << "the whole block";
    // From the paragraph above the table to the one below it: the table's
    // rule segment lies in the range.
    const int above = f.s.at({u"たち"}), below = f.s.at({u"表の下"});
    // Both places must be found before they are selected; otherwise the refusal below could come
    // from a bad range and not from the table.
    ASSERT_GE(above, 0);
    ASSERT_GE(below, 0);
    f.s.select(above, below);
    EXPECT_FALSE(BorderDialogEnabled(f.s.ctx())) << "across a table";
}
