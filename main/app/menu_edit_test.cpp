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
        EXPECT_EQ(cell_holding(s.text(), "右"),
                  "<entry><para margin-left=\"0.0em\" text-align=\"left\">右の欄<figure src=\"cell.png\" "
                  "width=\"20pt\" height=\"10pt\" /></para></entry>")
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

// Delete of a range whose ends lie in different frames, over a table, from a
// border box, a jidori run or an enclosed character: the start frame is cut
// at the range, the end frame keeps its text behind it, exactly the
// teacher's characters go (a jidori run or an enclosed character the range
// cuts into goes whole, as a unit); a range that starts inside a table cell
// is refused with a message. Never nothing at all.
TEST(MenuEdit, DeleteAcrossFramesOverTablesBoxesAndRuns) {
    struct row {
        const char* name;
        sheet_place from, to;  // the first and the last character selected
        std::vector<std::string> removed;  // the visible text that goes
        const char* start_frame_end;       // how problem 1 (or 2) ends now
        const char* refused = "";          // the message when it is refused
    } rows[] = {
        {"over the table of problem 1",
         {u"算"},
         {u"二番の"},
         {"算をせよ。あいうえおかきくけそ○1たち甲乙丙丁表の下の文です。最後の文です。", "二番の"},
         "計<caret /><bold-e /></p></frame>"},
        {"from a border box's first character",
         {u"か"},
         {u"二番"},
         {"かきくけそ○1たち甲乙丙丁表の下の文です。最後の文です。", "二番"},
         "<p id=\"7-0\"><caret /></p></frame>"},
        {"from inside a border box",
         {u"きく", 0, 0, 1},
         {u"二番"},
         {"きくけそ○1たち甲乙丙丁表の下の文です。最後の文です。", "二番"},
         "<kakomi frame=\"thin\">か</kakomi><caret /></p></frame>"},
        {"from a jidori run's second character",
         {u"え"},
         {u"二番"},
         {"うえおかきくけそ○1たち甲乙丙丁表の下の文です。最後の文です。", "二番"},
         "あい<caret /></p></frame>"},
        {"from the enclosed character's glyph",
         {u"○"},
         {u"二番"},
         {"○1たち甲乙丙丁表の下の文です。最後の文です。", "二番"},
         "そ<caret /></p></frame>"},
        {"from inside the enclosed character",
         {u"1", 1},
         {u"二番"},
         {"○1たち甲乙丙丁表の下の文です。最後の文です。", "二番"},
         "そ<font name=\"ＭＳ 明朝\" size=\"10.5pt\" color=\"0,0,0\" /><caret /></p></frame>"},
        {"from problem 2 into problem 3's table and behind it",
         {u"中央"},
         {u"表の後"},
         {"中央の段落です。", "式を解く。図を見よ。左の欄右の欄表の後"},
         "<p id=\"7-0\" text-align=\"center\"><caret /></p></frame>"},
        {"from a table cell", {u"乙"}, {u"二番"}, {}, "", "[M0093] 選択範囲は削除できません。"},
    };
    for (const row& r : rows) {
        menu_sheet s;
        const std::string before = s.text();
        s.select(s.at(r.from), s.at(r.to) + int(r.to.text.size()) - 1);
        const int deleted = s.del();
        if (*r.refused) {
            EXPECT_EQ(deleted, 0) << r.name;
            EXPECT_EQ(s.last_shown(), r.refused) << r.name;
            EXPECT_EQ(s.text(), before) << r.name;
            continue;
        }
        ASSERT_EQ(deleted, 1) << r.name << ": " << s.last_shown() << "\n" << s.failed_text;
        EXPECT_TRUE(s.shown.empty()) << r.name << ": " << s.last_shown();
        expect_sound(s, r.name);
        EXPECT_EQ(visible_text(s.text()), without_pieces(before, r.removed)) << r.name;
        EXPECT_NE(s.text().find(r.start_frame_end), std::string::npos)
            << r.name << ": " << s.text().substr(s.text().find("<caret />") - 200, 300);
        // One undoable step, back byte for byte.
        s.undo();
        EXPECT_TRUE(s.text() == before) << r.name << " " << where_they_differ(s.text(), before);
    }
}

// The style runs the text behind a range across frames opens with are those
// open at the range's end in its own frame: a run the range closed stays
// closed, a run the range ends inside is opened again.
TEST(MenuEdit, DeleteAcrossFramesReopensOnlyTheRunsOpenAtTheEnd) {
    struct row {
        const char* name;
        sheet_place from, to;
        const char* end_frame;  // the problem whose frame the range ends in
        const char* kept;       // how the end frame's text goes on now
        std::size_t bold_runs;  // the bold runs left in that frame
    } rows[] = {
        {"a bold run closed in the range, ending in plain text", {u"算"}, {u"番"}, "00000002",
         "<number-e />の<bold-s />問題<bold-e />文です。", 1},
        {"a bold run closed in the range, ending before an object", {u"題文"}, {u"式"}, "90000003",
         "<number-e /><mobj ", 0},
        {"ending inside a bold run", {u"算"}, {u"問"}, "00000002", "<number-e /><bold-s />題<bold-e />文です。", 1},
    };
    for (const row& r : rows) {
        menu_sheet s;
        const std::string before = s.text();
        s.select(s.at(r.from), s.at(r.to));
        ASSERT_EQ(s.del(), 1) << r.name << ": " << s.last_shown() << "\n" << s.failed_text;
        expect_sound(s, r.name);
        const std::string frame = problem_frame(s.text(), r.end_frame);
        EXPECT_NE(frame.find(r.kept), std::string::npos) << r.name << ": " << frame;
        EXPECT_EQ(count_text(frame, "<bold-s />"), r.bold_runs) << r.name << ": " << frame;
    }
}

// Cut across frames is the copy of the range and the same deletion as the
// Delete command's; Copy across frames puts the same fragment on the
// clipboard and leaves the worksheet as it is.
TEST(MenuEdit, CutAndCopyAcrossFramesAreTheRangeDeletion) {
    struct row {
        const char* name;
        sheet_place from, to;
        const char* fragment_text;  // the visible text of the fragment
    } rows[] = {
        {"from a bold run into the next problem's bold run", {u"算"}, {u"問"},
         "算をせよ。あいうえおかきくけそ○1たち甲乙丙丁表の下の文です。最後の文です。二番の問"},
        {"from problem 2 over problem 3's objects", {u"つ目"}, {u"図"}, "つ目の段落です。中央の段落です。式を解く。図"},
    };
    for (const row& r : rows) {
        menu_sheet deleted, cut, copied;
        const std::string before = cut.text();
        for (menu_sheet* s : {&deleted, &cut, &copied})
            s->select(s->at(r.from), s->at(r.to));
        ASSERT_EQ(deleted.del(), 1) << r.name << ": " << deleted.last_shown();
        ASSERT_EQ(cut.cut(), 1) << r.name << ": " << cut.last_shown() << "\n" << cut.failed_text;
        EXPECT_TRUE(cut.shown.empty()) << r.name << ": " << cut.last_shown();
        expect_sound(cut, r.name);
        EXPECT_TRUE(cut.text() == deleted.text()) << r.name << " " << where_they_differ(cut.text(), deleted.text());
        const std::string fragment = clipboard_fragment(cut);
        std::string why;
        EXPECT_EQ(validate_edited_document("<fctext><frame>" + fragment + "</frame></fctext>", why, 0), 0)
            << r.name << ": " << why << "\n" << fragment;
        EXPECT_NE(visible_text(fragment).find(r.fragment_text), std::string::npos)
            << r.name << ": " << visible_text(fragment);
        cut.undo();
        EXPECT_TRUE(cut.text() == before) << r.name << " " << where_they_differ(cut.text(), before);

        ASSERT_EQ(copied.copy(), 1) << r.name << ": " << copied.last_shown();
        EXPECT_EQ(copied.text(), before) << r.name;
        // The same fragment; a copy's font element also names the colour.
        const std::string copy = clipboard_fragment(copied);
        EXPECT_EQ(copy.substr(copy.find("/>")), fragment.substr(fragment.find("/>"))) << r.name;
        EXPECT_NE(copy.find("color=\"0,0,0\" />"), std::string::npos) << r.name;
        EXPECT_FALSE(OnUpdateEditUndo(copied.host)) << r.name;
    }
}

// Deleting within one frame every character of a jidori run, of a border
// box or the inner character of an enclosed character: the emptied element
// goes with them (the composer takes no empty one); a range from inside a
// box to behind it keeps the box with the characters before the range.
TEST(MenuEdit, DeleteEmptyingARunOrABoxTakesItWhole) {
    struct row {
        const char* name;
        sheet_place from, to;  // the first and the last segment of the selection
        std::vector<std::string> removed;
        const char* paragraph;  // the paragraph that held them, now
    } rows[] = {
        {"a jidori run's characters", {u"う"}, {u"え"}, {"うえ"}, "<p id=\"6-0\">あい<caret />お</p>"},
        {"the jidori run in a box", {u"き"}, {u"く"}, {"きく"},
         "<p id=\"7-0\"><kakomi frame=\"thin\">か<caret /></kakomi>け</p>"},
        {"a box's whole text", {u"か"}, {u"か", 0, 0, 1}, {"かきく"}, "<p id=\"7-0\"><caret />け</p>"},
        {"the inner character of the enclosed character", {u"1", 1}, {u"1", 1}, {"○1"},
         "<p id=\"8-0\">そ<font name=\"ＭＳ 明朝\" size=\"10.5pt\" color=\"0,0,0\" /><caret />"},
        {"from inside a box to behind it", {u"く"}, {u"け"}, {"きくけ"},
         "<p id=\"7-0\"><kakomi frame=\"thin\">か</kakomi><caret /></p>"},
        {"from a box's first character to behind it", {u"か"}, {u"け"}, {"かきくけ"}, "<p id=\"7-0\"><caret /></p>"},
    };
    for (const row& r : rows) {
        menu_sheet s;
        const std::string before = s.text();
        s.select(s.at(r.from), s.at(r.to));
        ASSERT_EQ(s.del(), 1) << r.name << ": " << s.last_shown() << "\n" << s.failed_text;
        EXPECT_TRUE(s.shown.empty()) << r.name << ": " << s.last_shown();
        expect_sound(s, r.name);
        EXPECT_EQ(visible_text(s.text()), without_pieces(before, r.removed)) << r.name;
        EXPECT_NE(s.text().find(r.paragraph), std::string::npos)
            << r.name << ": " << s.text().substr(s.text().find("<caret />") - 150, 250);
    }

    // The Delete key character by character empties the run the same way.
    menu_sheet s;
    const std::string before = s.text();
    for (int k = 0; k < 2; ++k) {
        s.caret(s.at({u"う"}) >= 0 ? s.at({u"う"}) : s.at({u"え"}), 1);
        ASSERT_EQ(s.key(false), 1) << k << ": " << s.last_shown() << "\n" << s.failed_text;
        expect_sound(s, "the Delete key");
    }
    EXPECT_EQ(visible_text(s.text()), without_pieces(before, {"うえ"}));
    EXPECT_EQ(s.text().find("<jidori width=\"4em\">"), std::string::npos);
}

// Paste of a fragment that spans a paragraph end into a table cell: its
// paragraphs become para paragraphs of the cell; elsewhere they stay p
// paragraphs.
TEST(MenuEdit, PasteAcrossAParagraphEndIntoATableCell) {
    struct row {
        const char* name;
        const char* plain;     // plain text from another program, or
        sheet_place from, to;  // the range copied before
        sheet_place at;        // the caret of the paste, before this text
        const char* pasted;    // the visible text that comes in
        const char* tag;       // the kind of paragraph that takes its paragraph end
    } rows[] = {
        {"a copied paragraph end into a cell", "", {u"段落です。"}, {u"中央"}, {u"の欄"}, "段落です。中央", "<para "},
        {"two lines of plain text into a cell", "甲\r\n乙", {}, {}, {u"の欄"}, "甲乙", "<para "},
        {"a copied paragraph end into a paragraph", "", {u"段落です。"}, {u"中央"}, {u"の後"}, "段落です。中央",
         "<p "},
    };
    for (const row& r : rows) {
        menu_sheet s;
        if (*r.plain) {
            s.clipboard.put_text(r.plain);
        } else {
            s.select(s.at(r.from), s.at(r.to) + int(r.to.text.size()) - 1);
            ASSERT_EQ(s.copy(), 1) << r.name;
        }
        const std::string before = s.text();
        s.caret(s.at(r.at), 1);
        ASSERT_EQ(s.paste(), 1) << r.name << ": " << s.last_shown() << "\n" << s.failed_text;
        EXPECT_TRUE(s.shown.empty()) << r.name << ": " << s.last_shown();
        expect_sound(s, r.name);
        std::string expected = visible_text(before);
        expected.insert(expected.find(ucs2_to_utf8(r.at.text)), r.pasted);
        EXPECT_EQ(visible_text(s.text()), expected) << r.name;
        EXPECT_EQ(count_text(s.text(), r.tag), count_text(before, r.tag) + 1) << r.name;
        EXPECT_EQ(cell_holding(s.text(), "左").find("<p "), std::string::npos) << r.name;
    }
}

// Select All and Delete take the section that holds the caret: with the
// answers printed on sheets of their own, the questions of the print and
// its answers are two sections.
TEST(MenuEdit, SelectAllTakesTheQuestionsOrTheAnswersOfAPrint) {
    struct row {
        const char* name;
        int order;
        sheet_place at;
        std::vector<std::string> kept, removed;
    } rows[] = {
        {"the questions, answers on separate sheets", MONDAITHENKAITO, {u"二つ目"},
         {"二番の答です。", "二番の解説です。"}, {"二つ目の段落です。", "計算", "式を解く"}},
        {"a print of questions only", MONDAIONLY, {u"二つ目"}, {}, {"二つ目の段落です。", "計算", "式を解く"}},
    };
    for (const row& r : rows) {
        menu_sheet s(r.order);
        const std::string before = s.text();
        s.caret(s.at(r.at), 1);
        s.select_all();
        ASSERT_EQ(s.flags.select_all, 1) << r.name;
        ASSERT_EQ(s.del(), 1) << r.name << ": " << s.last_shown() << "\n" << s.failed_text;
        expect_sound(s, r.name, int(count_text(s.text(), "<caret />")));
        for (const std::string& k : r.kept)
            EXPECT_NE(visible_text(s.text()).find(k), std::string::npos) << r.name << ": " << k << " kept";
        for (const std::string& k : r.removed)
            EXPECT_EQ(visible_text(s.text()).find(k), std::string::npos) << r.name << ": " << k << " removed";
        s.undo();
        EXPECT_TRUE(s.text() == before) << r.name;
    }
}

// A range within one frame that takes in the frame's last paragraph end
// (and a paragraph end before it): the caret's paragraph stays closed in
// front of the frame's end.
TEST(MenuEdit, DeleteThroughTheFramesLastParagraphEnd) {
    struct row {
        const char* name;
        sheet_place from;
        std::vector<std::string> removed;
        const char* frame_end;
        const char* after = "";
    } rows[] = {
        {"the last paragraph's end", {u"す。", 1}, {"す。"}, "最後の<italic-s />文<italic-e />で<caret /></p></frame>",
         "最後の文で"},
        {"two paragraphs' ends", {u"下の文"}, {"下の文です。最後の文です。"}, "表の<caret /></p></frame>"},
        {"a whole last paragraph", {u"最後"}, {"最後の文です。"}, "<caret /></p></frame>"},
        {"the last paragraph end alone", {u"最後", 0, 0, 7}, {}, "<italic-e />です。<caret /></p></frame>"},
    };
    for (const row& r : rows) {
        menu_sheet s;
        const std::string before = s.text();
        // Through the paragraph end mark behind problem 1's last sentence.
        const int last = s.at({u"最後"}) + 7;
        ASSERT_EQ(s.seg(last).chr.codes[0], kParaEndMark) << r.name;
        s.select(s.at(r.from), last);
        ASSERT_EQ(s.del(), 1) << r.name << ": " << s.last_shown() << "\n" << s.failed_text;
        EXPECT_TRUE(s.shown.empty()) << r.name << ": " << s.last_shown();
        expect_sound(s, r.name);
        EXPECT_EQ(visible_text(s.text()), without_pieces(before, r.removed, r.after)) << r.name;
        EXPECT_NE(problem_frame(s.text(), "00000001").find(r.frame_end), std::string::npos)
            << r.name << ": " << problem_frame(s.text(), "00000001").substr(1000);
    }

    // Enter behind the frame's last sentence, then the new empty
    // paragraph's end selected and deleted: it has nothing to join; the
    // paragraph stays closed.
    menu_sheet s;
    const std::string before = s.text();
    s.caret(s.at({u"最後"}) + 6, 2);
    ASSERT_EQ(s.type("\n"), TYPED_STORED) << s.last_shown();
    int last_end = -1;
    for (int i = 0; i < s.d.ctx.seg_count; ++i)
        if (s.seg(i).kind == FSEG_CHAR && s.seg(i).chr.codes[0] == kParaEndMark &&
            s.seg(i).owner_frame == s.seg(s.at({u"最後"})).owner_frame)
            last_end = i;
    ASSERT_GT(last_end, s.at({u"最後"}) + 7);
    s.select(last_end, last_end);
    ASSERT_EQ(s.del(), 1) << s.last_shown() << "\n" << s.failed_text;
    EXPECT_TRUE(s.shown.empty()) << s.last_shown();
    expect_sound(s, "Enter, then Delete");
    EXPECT_EQ(visible_text(s.text()), visible_text(before));
}

// A range from outside a table into one of its cells cannot be cut there:
// Delete and Cut refuse it with their messages and change nothing.
TEST(MenuEdit, ARangeIntoATableCellIsRefused) {
    struct row {
        const char* name;
        sheet_place from, to;
        const char* cut_message;  // none: the table editor's selection, which Cut leaves alone
    } rows[] = {
        {"from a sentence into a cell", {u"解く"}, {u"の欄"}, "[M0088] 選択範囲は切り取りできません。"},
        {"from a cell into the sentence behind the table", {u"の欄"}, {u"表の後"},
         "[M0088] 選択範囲は切り取りできません。"},
        {"from one cell into the other", {u"の欄"}, {u"右の"}, ""},
    };
    for (const row& r : rows) {
        menu_sheet s;
        const std::string before = s.text();
        s.select(s.at(r.from), s.at(r.to));
        EXPECT_EQ(s.del(), 0) << r.name;
        EXPECT_EQ(s.last_shown(), "[M0093] 選択範囲は削除できません。") << r.name;
        s.shown.clear();
        EXPECT_EQ(s.cut(), 0) << r.name;
        EXPECT_EQ(s.last_shown(), r.cut_message) << r.name;
        EXPECT_EQ(s.text(), before) << r.name;
        EXPECT_FALSE(OnUpdateEditUndo(s.host)) << r.name;
    }
}

// A copy whose range ends inside a border box carries the box's part whole
// (its start and end tag), so that the fragment pastes.
TEST(MenuEdit, ACopyEndingInsideABoxPastesWholeBoxes) {
    menu_sheet s;
    s.select(s.at({u"お"}), s.at({u"か"}));
    ASSERT_EQ(s.copy(), 1);
    std::string fragment = clipboard_fragment(s);
    // (The paste drops the paragraph-end marks the fragment carries.)
    for (std::size_t at = fragment.find("<pend />"); at != std::string::npos; at = fragment.find("<pend />"))
        fragment.erase(at, 8);
    std::string why;
    EXPECT_EQ(validate_edited_document("<fctext><frame><p>" + fragment + "</p></frame></fctext>", why, 0), 0)
        << why << "\n" << fragment;
    EXPECT_NE(fragment.find("<kakomi frame=\"thin\">か</kakomi>"), std::string::npos) << fragment;
    const std::string before = s.text();
    s.caret(s.at({u"つ目"}), 1);
    ASSERT_EQ(s.paste(), 1) << s.last_shown() << "\n" << s.failed_text;
    expect_sound(s, "the paste");
    std::string expected = visible_text(before);
    expected.insert(expected.find("つ目"), visible_text(fragment));
    EXPECT_EQ(visible_text(s.text()), expected);
}

// A copy or cut that ends on an enclosed character takes the character with
// what it encloses, the enclosure closed in the fragment.
TEST(MenuEdit, ACopyEndingOnAnEnclosedCharacterClosesTheEnclosure) {
    for (const bool cut : {false, true}) {
        menu_sheet s;
        s.select(s.at({u"そ"}), s.at({u"○"}));
        ASSERT_EQ(cut ? s.cut() : s.copy(), 1) << cut << " " << s.last_shown();
        std::string fragment = clipboard_fragment(s);
        for (std::size_t at = fragment.find("<pend />"); at != std::string::npos; at = fragment.find("<pend />"))
            fragment.erase(at, 8);
        EXPECT_NE(fragment.find("○<enc>1</enc>"), std::string::npos) << cut << " " << fragment;
        std::string why;
        EXPECT_EQ(validate_edited_document("<fctext><frame><p>" + fragment + "</p></frame></fctext>", why, 0), 0)
            << cut << " " << why << "\n" << fragment;
    }
}

// Typing or pasting over a range that ends on an enclosed character
// replaces the character with its inner text; a range ending before it
// keeps it whole.
TEST(MenuEdit, TypingOrPastingOverAnEnclosedCharacterTakesItWhole) {
    struct row {
        const char* name;
        sheet_place from, to;  // the first and the last segment of the selection
        const char* visible;   // the paragraph's characters after the typing
        bool enclosed;         // the enclosed character is left
    } rows[] = {
        {"ending on the enclosed character", {u"そ"}, {u"○"}, "Xたち", false},
        {"ending before it", {u"そ"}, {u"そ"}, "X○1たち", true},
    };
    for (const bool paste : {false, true})
    for (const row& r : rows) {
        menu_sheet s;
        s.select(s.at(r.from), s.at(r.to));
        if (paste) {
            s.clipboard.put_text("X");
            ASSERT_EQ(s.paste(), 1) << r.name << ": " << s.last_shown() << "\n" << s.failed_text;
        } else {
            ASSERT_EQ(s.type("X"), TYPED_STORED) << r.name << ": " << s.last_shown();
        }
        expect_sound(s, r.name);
        const std::string& doc = s.text();
        const std::size_t p = doc.find("<p id=\"8-0\">");
        ASSERT_NE(p, std::string::npos) << r.name;
        const std::string paragraph = doc.substr(p, doc.find("</p>", p) - p);
        EXPECT_EQ(visible_text(paragraph), r.visible) << r.name << ": " << paragraph;
        EXPECT_EQ(paragraph.find("<enc>") != std::string::npos, r.enclosed) << r.name << ": " << paragraph;
    }
}

// Typing over a text box's whole content replaces the box with the text.
TEST(MenuEdit, TypingOverABoxsWholeTextReplacesTheBox) {
    menu_sheet s;
    s.select(s.at({u"か"}), s.at({u"か", 0, 0, 1}));
    ASSERT_EQ(s.type("X"), TYPED_STORED) << s.last_shown();
    expect_sound(s, "whole box");
    const std::string& doc = s.text();
    const std::size_t p = doc.find("<p id=\"7-0\">");
    ASSERT_NE(p, std::string::npos);
    const std::string paragraph = doc.substr(p, doc.find("</p>", p) - p);
    EXPECT_EQ(visible_text(paragraph), "Xけ") << paragraph;
}

// The Delete key without a selection at a table or a picture: the image
// test comes first and takes a picture alone, never the table that holds
// one in a cell; before a table the table goes whole; behind a table the
// key does nothing.
TEST(MenuEdit, TheDeleteKeyAtATableOrAPicture) {
    struct row {
        const char* name;
        int kind;  // the segment the caret stands at, the first from
        const char16_t* from;  // the text on
        int side;
        int deleted;
        std::vector<std::string> removed;
        std::size_t tables, figures;  // left in the worksheet
    } rows[] = {
        {"before the table with a picture in a cell", FSEG_TABLE, u"解く", 1, 1, {"左の欄右の欄"}, 1, 0},
        {"behind the table", FSEG_TABLE, u"解く", 2, 0, {}, 2, 1},
        {"before the picture in the cell", FSEG_IMAGE, u"右の欄", 1, 1, {}, 2, 0},
    };
    for (const row& r : rows) {
        menu_sheet s;
        const std::string before = s.text();
        int at = s.at({r.from});
        while (at < s.d.ctx.seg_count && s.seg(at).kind != r.kind)
            ++at;
        ASSERT_LT(at, s.d.ctx.seg_count) << r.name;
        s.caret(at, r.side);
        EXPECT_EQ(s.key(false), r.deleted) << r.name << ": " << s.last_shown() << "\n" << s.failed_text;
        EXPECT_TRUE(s.shown.empty()) << r.name << ": " << s.last_shown();
        if (r.deleted) expect_sound(s, r.name);
        EXPECT_EQ(visible_text(s.text()), without_pieces(before, r.removed, "解く")) << r.name;
        EXPECT_EQ(count_text(s.text(), "<table"), r.tables) << r.name;
        EXPECT_EQ(count_text(s.text(), "<figure"), r.figures) << r.name;
        if (!r.deleted) EXPECT_EQ(s.text(), before) << r.name;
    }
}
