// The editing commands as the teacher reaches them (the Edit menu's Delete,
// Cut, Copy, Paste, Select All, Undo and Redo, the Delete and Backspace
// keys, typed text in the view's bursts) on the builder's worksheet, each
// case checking the stored text (the engine's invariants and an outside XML
// reader), its composition, and that exactly the teacher's characters went.
#include <gtest/gtest.h>

#include <functional>

#include "main/app/menu_edit_test_support.h"

namespace {

std::string problem_frame(const std::string& text, const std::string& id) {
    return frame_with(text, "mondai-id=\"" + id + "\"");
}

// The table cell element whose text holds what.
std::string cell_holding(const std::string& text, std::string_view what) {
    const std::size_t at = text.find(what);
    if (at == std::string::npos) return {};
    const std::size_t open = text.rfind("<entry", at), close = text.find("</entry>", at);
    if (open == std::string::npos || close == std::string::npos) return {};
    return text.substr(open, close + 8 - open);
}

// The composed characters of the table cell that starts with the text, "↲"
// for a paragraph end.
std::u16string cell_chars(const menu_sheet& s, std::u16string_view first) {
    std::u16string chars;
    for (int i = s.at({std::u16string(first)}); i >= 0 && i < s.d.ctx.seg_count && s.seg(i).kind != FSEG_CELL; ++i)
        if (fseg_base_kind(s.seg(i).kind) == FSEG_CHAR && s.seg(i).chr.codes[0] > 0)
            chars += s.seg(i).chr.codes[0] == kParaEndMark ? u'↲' : char16_t(s.seg(i).chr.codes[0]);
    return chars;
}

}  // namespace

// Undo and Redo give back every state as it was made, also on a worksheet
// whose formula and figure objects are fitted to their pictures at every
// step: the fitting never becomes the base the older states are kept
// against.
TEST(MenuEdit, UndoAndRedoGiveBackEveryStateWithObjects) {
    struct step {
        const char* name;
        std::function<int(menu_sheet&)> edit;
    };
    const std::vector<step> steps = {
        {"Delete at 二番", [](menu_sheet& s) { s.caret(s.at({u"二番"}), 1); return s.key(false); }},
        {"Delete at 最後", [](menu_sheet& s) { s.caret(s.at({u"最後"}), 1); return s.key(false); }},
        {"Backspace behind 解く", [](menu_sheet& s) { s.caret(s.at({u"解く"}), 2); return s.key(true); }},
        {"typed 文字", [](menu_sheet& s) { s.caret(s.at({u"見よ"}), 1); return s.type("文字"); }},
        {"Delete of つ目の",
         [](menu_sheet& s) {
             s.select(s.at({u"つ目の"}), s.at({u"つ目の"}) + 2);
             return s.del();
         }},
    };
    for (bool resized : {false, true}) {
        menu_sheet s;
        // With the formula's picture drawn larger since the worksheet was
        // made, every undo and redo fits the object anew.
        if (resized) s.write_pictures(60);
        std::vector<std::string> states = {s.text()};
        for (const step& st : steps) {
            ASSERT_EQ(st.edit(s), 1) << st.name << ": " << s.last_shown() << s.failed_text;
            expect_sound(s, st.name);
            states.push_back(s.text());
        }
        const int fits_before = s.fits;
        for (std::size_t k = states.size() - 1; k > 0; --k) {
            ASSERT_TRUE(OnUpdateEditUndo(s.host)) << k;
            s.undo();
            EXPECT_EQ(s.commands.history().current_text(), states[k - 1]) << "undo to state " << k - 1;
            if (!resized) EXPECT_EQ(s.text(), states[k - 1]) << "undo to state " << k - 1;
            expect_sound(s, "undo", int(count_text(states[k - 1], "<caret />")));
        }
        EXPECT_FALSE(OnUpdateEditUndo(s.host));
        for (std::size_t k = 1; k < states.size(); ++k) {
            ASSERT_TRUE(OnUpdateEditRedo(s.host)) << k;
            s.redo();
            EXPECT_EQ(s.commands.history().current_text(), states[k]) << "redo to state " << k;
            if (!resized) EXPECT_EQ(s.text(), states[k]) << "redo to state " << k;
        }
        EXPECT_FALSE(OnUpdateEditRedo(s.host));
        EXPECT_GT(s.fits, fits_before) << "the restored states were fitted";
        if (resized) {
            // The document shows the fitted text: the formula at its new
            // size (45 × 22.5 pt), everything else as it was made.
            std::string fitted = states.back();
            const std::size_t at = fitted.find("fw=\"3000\" fh=\"1500\"");
            ASSERT_NE(at, std::string::npos);
            fitted.replace(at, 19, "fw=\"4500\" fh=\"2250\"");
            EXPECT_EQ(s.text(), fitted);
        }
        EXPECT_TRUE(s.shown.empty()) << s.last_shown();
    }
}

// Enter in a table cell splits the cell's para element; typed text in the
// cell goes where the caret stands.
TEST(MenuEdit, EnterInATableCellSplitsItsParagraph) {
    struct row {
        const char* name;
        sheet_place at;
        int side;
        const char* burst;
        std::u16string cell;  // the cell's characters after the edit, "↲" a paragraph end
    } rows[] = {
        {"in the middle", {u"の欄"}, 1, "\n", u"左↲の欄↲"},
        {"at the end", {u"欄", 0, 0, 0}, 2, "\n", u"左の欄↲↲"},
        {"text then Enter", {u"の欄"}, 1, "x\n", u"左x↲の欄↲"},
        {"Enter then text", {u"の欄"}, 1, "\ny", u"左↲yの欄↲"},
    };
    for (const row& r : rows) {
        menu_sheet s;
        s.caret(s.at(r.at), r.side);
        ASSERT_EQ(s.type(r.burst), TYPED_STORED) << r.name << ": " << s.last_shown() << s.failed_text;
        expect_sound(s, r.name);
        EXPECT_TRUE(s.shown.empty()) << r.name << ": " << s.last_shown();
        const std::string cell = cell_holding(s.text(), "左");
        EXPECT_EQ(count_text(cell, "<para "), 2u) << r.name << ": " << cell;
        EXPECT_EQ(cell.find("<p "), std::string::npos) << r.name << ": " << cell;
        EXPECT_EQ(cell_chars(s, u"左"), r.cell) << r.name;
        EXPECT_EQ(cell_holding(s.text(), "右"), "<entry><para margin-left=\"0.0em\" text-align=\"left\">右の欄</para></entry>")
            << r.name;
    }
}

// A line end typed in a burst (a character and Enter inside the view's
// 100 ms) splits the paragraph exactly as the same keys pressed one by one:
// the style runs open at the caret are closed before the split and opened
// again behind it.
TEST(MenuEdit, EnterInABurstSplitsAsTheEnterKey) {
    struct row {
        const char* name;
        sheet_place at;
        std::vector<std::string> keys;  // the presses one by one
        const char* run;                // the run the caret stands in
    } rows[] = {
        {"a and Enter in a bold run", {u"算"}, {"a", "\n"}, "<bold-s />"},
        {"Enter and b in a bold run", {u"算"}, {"\n", "b"}, "<bold-s />"},
        {"two lines in an italic run", {u"文です", 1}, {"c", "\n", "d", "\n"}, "<italic-s />"},
        {"a line in plain text", {u"つ目"}, {"e", "\n", "f"}, ""},
    };
    for (const row& r : rows) {
        std::string burst;
        for (const std::string& k : r.keys) burst += k;
        menu_sheet one_by_one, in_a_burst;
        for (menu_sheet* s : {&one_by_one, &in_a_burst})
            s->caret(s->at(r.at), 1);
        for (const std::string& k : r.keys)
            ASSERT_EQ(one_by_one.type(k), TYPED_STORED) << r.name << ": " << one_by_one.last_shown();
        ASSERT_EQ(in_a_burst.type(burst), TYPED_STORED) << r.name << ": " << in_a_burst.last_shown();
        expect_sound(in_a_burst, r.name);
        EXPECT_TRUE(in_a_burst.text() == one_by_one.text())
            << r.name << " " << where_they_differ(in_a_burst.text(), one_by_one.text());
        EXPECT_TRUE(in_a_burst.shown.empty()) << r.name << ": " << in_a_burst.last_shown();
        // Every paragraph the burst made opens its run again.
        const std::size_t lines = std::count(burst.begin(), burst.end(), '\n');
        if (*r.run)
            EXPECT_EQ(count_text(in_a_burst.text(), r.run), count_text(one_by_one.built.out, r.run) + lines) << r.name;
    }
}
