/*
 * Runs the insert commands and the range helpers on a small composed sheet and compares the markup
 * they give. The functions text_file, table, image and formula pack a command with its arguments
 * into an insert_call, which run_insert calls with a copy of the edit context and view answers
 * derived from the sheet. insert_and_check adds the soundness checks and, unless told otherwise,
 * composes the result into the same sheet, so segment checks that follow it see the edited
 * document. Refused input goes through run_insert directly, because insert_and_check expects 0.
 */
#include <gtest/gtest.h>

#include "main/editengine/insert_image.h"
#include "main/editengine/insert_ranges.h"
#include "main/editengine/insert_object.h"
#include "main/editengine/insert_table.h"
#include "main/editengine/internal_form.h"
#include "main/editengine/insert_text_file.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/object_replace.h"
#include "main/editengine/view_answers.h"
#include "tests/support/edit_sheets.h"

namespace {

// The result starts at -1, so an entry that was not called passes for neither success (0) nor
// refusal (1).
struct inserted {
    int result = -1;
    std::string out, msg;
};

// The view's answers for a caret or a selection made by select_segments.
edit_view_answers answers_of(edit_sheet& s, float caret_size = 10.5f) {
    edit_view_answers a;
    a.caret_font_size = caret_size;
    // A range counts as a selection only when its two ends lie in different segments; within one
    // segment the answers are those of a bare caret.
    if (s.w.ctx.anchor_rec.seg >= 0 && s.w.ctx.anchor_rec.x != 0 &&
        s.w.ctx.anchor_rec.seg != s.w.ctx.caret_rec.seg) {
        a.has_selection = 1;
        // The anchor is taken as the first end without comparing positions, so tests have to
        // select from front to back.
        a.first_index = s.w.ctx.anchor_rec.seg;
        a.first_side = s.w.ctx.anchor_rec.side;
        a.last_index = s.w.ctx.caret_rec.seg;
        a.last_side = s.w.ctx.caret_rec.side;
    } else {
        a.first_index = a.last_index = s.w.ctx.caret_rec.seg;
        a.first_side = a.last_side = s.w.ctx.caret_rec.side;
    }
    return a;
}

using insert_call = std::function<int(edit_sheet&, fcmini_edit_ctx&, std::string&, std::string&, const edit_env&)>;

// The context comes by value: what the entry or the insert_call writes into it does not reach the
// caller's copy.
inserted run_insert(edit_sheet& s, fcmini_edit_ctx ctx, const insert_call& call, float caret_size = 10.5f) {
    const edit_view_answers a = answers_of(s, caret_size);
    edit_env env = s.env();
    // env holds a pointer to the local answers, which therefore have to live until the call is
    // over.
    env.answers = &a;
    inserted r;
    r.result = call(s, ctx, r.out, r.msg, env);
    return r;
}

// Each result is validated, parsed and composed; a formula element has no
// part file to compose from here, so those are validated and parsed only.
std::string insert_and_check(edit_sheet& s, const fcmini_edit_ctx& ctx, const insert_call& call,
                             const std::string& name, float caret_size = 10.5f, bool composed = true) {
    const inserted r = run_insert(s, ctx, call, caret_size);
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    // The checks below run even after a failed insertion.
    EXPECT_EQ(r.result, 0) << name << ": " << r.msg;
    if (composed) {
        expect_sound_document(s, r.out, name);
    } else {
        std::string why;
        EXPECT_EQ(validate_edited_document(r.out, why, 1), 0) << name << ": " << why << "\n" << r.out;
        tinyxml2::XMLDocument parsed;
        EXPECT_EQ(parsed.Parse(r.out.c_str(), r.out.size()), tinyxml2::XML_SUCCESS) << name;
    }
    return r.out;
}

insert_call text_file(std::string text) {
    // The text is captured by value, since the returned function outlives the parameter.
    return [text](edit_sheet& s, fcmini_edit_ctx& ctx, std::string& out, std::string& msg, const edit_env& env) {
        // The text goes in as it stands, without the escaping the command does beforehand, so a
        // test text with markup characters would be read as markup.
        ctx.paste_text = text;
        return fcmini_update_text_file(ctx, s.w.internal, out, msg, env);
    };
}

insert_call table(int columns, int rows, float width) {
    // s.w.internal is read when the call runs, not when it is made, so a sheet recomposed in
    // between is seen in its new form.
    return [=](edit_sheet& s, fcmini_edit_ctx& ctx, std::string& out, std::string& msg, const edit_env& env) {
        ctx.table_columns = columns;
        ctx.table_rows = rows;
        return fcmini_update_text_table("ＭＳ 明朝", ctx, out, s.w.internal, msg, width, env);
    };
}

insert_call image(std::string src) {
    return [src](edit_sheet& s, fcmini_edit_ctx& ctx, std::string& out, std::string& msg, const edit_env& env) {
        ctx.text = src;
        // The sizes are text and reach the figure element digit for digit, with pt appended.
        ctx.image_width = "60.000000";
        ctx.image_height = "40.000000";
        return fcmini_update_text_image(ctx, s.w.internal, out, msg, env);
    };
}

insert_call formula(std::string id, int width, int height, bool replace = false) {
    return [=](edit_sheet& s, fcmini_edit_ctx& ctx, std::string& out, std::string& msg, const edit_env& env) {
        ctx.object_kind = 11;
        ctx.text = id;
        // The same arguments serve both entries: replace re-imports a formula already in the
        // document under this id, otherwise a new one is inserted.
        return replace ? fcmini_update_text_object({}, s.w.internal, out, ctx, {}, msg, width, height, env)
                       : fcmini_update_text_insert_object({}, ctx, out, s.w.internal, {}, msg, width, height, env);
    };
}

// The document with one text replaced (the fixture's sheet recomposed).
void recompose_with(edit_sheet& s, std::string_view from, std::string_view to) {
    std::string doc = s.document;
    const std::size_t at = doc.find(from);
    // A failed ASSERT leaves this helper only; the test that called it goes on. The replacement
    // touches the first occurrence of the text.
    ASSERT_NE(at, std::string::npos) << from;
    doc.replace(at, from.size(), to);
    ASSERT_EQ(s.compose(doc), 0) << s.w.msg;
}

// The text of a problem's frame in a document.
TEST(InsertTextFile, LinesBecomeParagraphsOfTheirKind) {
    struct row {
        const char* name;
        const char* text;
    };
    // Both kinds of line end have to give the same paragraphs, since carriage returns are dropped
    // before the line feeds are replaced.
    for (const row& r : {row{"LF", "一行目\n二行目\n三行目"}, row{"CR LF", "一行目\r\n二行目\r\n三行目"}}) {
        edit_sheet s;
        // The + 1 puts the caret behind つ instead of 二, as the expected 二つ一行目 shows.
        const std::string out = insert_and_check(s, caret_after(s, s.at({u"二つ"}) + 1), text_file(r.text), r.name);
        // Two line feeds make three paragraphs: the first line joins the text in front of the
        // caret, the last one the text behind it.
        EXPECT_NE(frame_chars(s, 4).find(u"二つ一行目↲二行目↲三行目目の段落です。↲"), std::u16string::npos)
            << r.name << ": " << ucs2_to_utf8(frame_chars(s, 4));
        EXPECT_EQ(CountSubstring(problem_frame(out, "00000002"), "\r"), 0u) << r.name;
        // The last line ends with 目 and the old text goes on with 目. Both checks hold only when
        // the mark stands between the two: one segment earlier the neighbour would be 行, one later
        // the segment itself would be の.
        EXPECT_EQ(s.w.seg(caret_mark_segment(s)).chr.codes[0], u'目') << r.name;
        EXPECT_EQ(s.w.seg(caret_mark_segment(s) - 1).chr.codes[0], u'目') << r.name;
    }
    // In a centred paragraph the new paragraphs are centred too.
    edit_sheet c;
    const std::string out = insert_and_check(c, caret_after(c, c.at({u"中央"}) + 1), text_file("甲\n乙"), "para");
    // One line feed cuts the centred paragraph in two, and the second part repeats the start tag
    // with its alignment.
    EXPECT_EQ(CountSubstring(problem_frame(out, "00000002"), "text-align=\"center\""), 2u) << out;
    EXPECT_NE(frame_chars(c, 4).find(u"中央甲↲乙の段落"), std::u16string::npos) << ucs2_to_utf8(frame_chars(c, 4));

    // In a cell whose text stands in a para element, each line is a para.
    edit_sheet t;
    recompose_with(t, "<entry>甲</entry>", "<entry><para text-align=\"left\">甲</para></entry>");
    // This makes upd_xml_text_file break lines at the cell's para element instead of a p element,
    // which would cut through the cell.
    t.view.caret_in_table_cell = 1;
    std::string cell = insert_and_check(t, caret_after(t, t.at({u"甲"})), text_file("一\n二"), "para");
    EXPECT_NE(cell.find("甲一</para><para text-align=\"left\">二<caret />"), std::string::npos) << cell;
    // A cell whose text stands in no para element: the lines run on.
    edit_sheet u;
    // Here paragraph_breaks finds no open para and clears the split tags, so the line feed is
    // replaced by nothing and 一 and 二 run together.
    u.view.caret_in_table_cell = 1;
    cell = insert_and_check(u, caret_after(u, u.at({u"乙"})), text_file("一\n二"), "bare cell");
    EXPECT_NE(cell.find("<entry>乙一二<caret />"), std::string::npos) << cell;
}

TEST(InsertTextFile, EmptyFileDeletesTheSelectionAndLimits) {
    edit_sheet s;
    // With an empty text the body joins what stands around the range, so the insertion amounts to
    // a deletion. The range ends with 題, and 文 stays.
    insert_and_check(s, select_places(s, {u"問題"}, {u"題文"}), text_file(""), "empty");
    EXPECT_NE(frame_chars(s, 4).find(u"二番の文です。"), std::u16string::npos) << ucs2_to_utf8(frame_chars(s, 4));
    edit_sheet t;
    fcmini_edit_ctx ctx = caret_after(t, t.at({u"二つ"}));
    // One byte over the limit is the shortest text refused; the size is checked before the
    // document is marked.
    const inserted r = run_insert(t, ctx, text_file(std::string(kPasteTextLimit + 1, 'a')));
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.msg, "M0365");
}

TEST(InsertTable, TwoColumnsThreeRowsMidParagraph) {
    edit_sheet s;
    const std::string out = insert_and_check(s, caret_after(s, s.at({u"二つ"}) + 1), table(2, 3, 150.0f), "table");
    EXPECT_EQ(CountSubstring(out, "colwidth=\"150.00000pt\""), 2) << out;
    // Three rows are new and two belong to the table the sheet already has.
    EXPECT_EQ(CountSubstring(out, "<row>"), 3 + 2);
    // The caret stood in the middle of a paragraph, which has to end before the table begins.
    EXPECT_NE(out.find("二つ</p><table colsep"), std::string::npos) << out;
    const std::size_t end = out.find("</table><caret />");
    ASSERT_NE(end, std::string::npos) << out;
    // The rest of the old paragraph needs a start tag of its own in front of it. Without one the
    // left find gives npos, the largest value, and the comparison fails.
    EXPECT_TRUE(std::string_view(out).substr(end).find("<p ") < std::string_view(out).substr(end).find("目の段落"));
    // The sheet's own table and the new one, counted in the composed segments.
    EXPECT_EQ(s.w.of_kind(FSEG_TABLE).size(), 2u);
    // The template keeps to its limits and writes no quote of a font name.
    const std::string big = make_table_template(99, 99, 20.0f, "a\"b<c", 2);
    EXPECT_EQ(CountSubstring(big, "<colspec"), std::size_t(kTableColumnLimit));
    EXPECT_EQ(CountSubstring(big, "<row>"), std::size_t(kTableRowLimit));
    // The quote and the angle bracket are dropped from the font name and the letters around them
    // close up.
    EXPECT_NE(big.find("name=\"abc\""), std::string::npos);
    EXPECT_NE(big.find("align=\"center\""), std::string::npos);
}

TEST(InsertImage, OwnParagraphOrInlineInACell) {
    edit_sheet s;
    const std::string out = insert_and_check(s, caret_after(s, s.at({u"二つ"}) + 1), image("fig1.png"), "picture");
    // The paragraph is closed behind 二つ and the picture opens one of its own, with the caret
    // directly behind it.
    EXPECT_NE(out.find("二つ</p><p id=\"6-0\"><figure src=\"fig1.png\" width=\"60.000000pt\" height=\"40.000000pt\" />"
                       "<caret />"),
              std::string::npos)
        << out;
    EXPECT_EQ(s.w.of_kind(FSEG_IMAGE).size(), 1u);

    // In a table cell the command sets range_at_table: inline, no paragraph.
    edit_sheet t;
    t.view.caret_in_table_cell = 1;
    fcmini_edit_ctx cell = caret_after(t, t.at({u"甲"}));
    // Set by hand here, on a context of its own, before the insertion reads it.
    cell.range_at_table = 1;
    const std::string in_cell = insert_and_check(t, cell, image("fig1.png"), "cell");
    EXPECT_NE(in_cell.find("<entry>甲<figure src=\"fig1.png\" width=\"60.000000pt\" height=\"40.000000pt\" />"
                           "<caret />"),
              std::string::npos)
        << in_cell;

    // Paths that climb up or start at the root, characters with a meaning in markup and an empty
    // name are refused with the same message.
    for (const char* bad : {"../fig.png", "/tmp/fig.png", "a\"b.png", "a<b.png", "a&b.png", ""}) {
        edit_sheet u;
        const inserted r = run_insert(u, caret_after(u, u.at({u"二つ"})), image(bad));
        EXPECT_EQ(r.result, 1) << bad;
        EXPECT_EQ(r.msg, kImageRefused) << bad;
    }
}

TEST(InsertObject, FormulaSizesAndReimport) {
    edit_sheet s;
    std::string out =
        insert_and_check(s, caret_after(s, s.at({u"二つ"})), formula("90000001_frm001", 100, 50), "formula", 10.5f, false);
    // The element holds a hundred times the given size: 100 by 50 becomes 10000 by 5000.
    EXPECT_NE(out.find("fw=\"10000\" fh=\"5000\""), std::string::npos) << out;
    EXPECT_NE(out.find("cr-size=\"10.5\""), std::string::npos) << out;
    // A caret size of 0 writes 10.5, the size re-imports rescale from.
    edit_sheet z;
    out = insert_and_check(z, caret_after(z, z.at({u"二つ"})), formula("90000001_frm002", 100, 50), "size 0", 0.0f, false);
    EXPECT_NE(out.find("cr-size=\"10.5\""), std::string::npos) << out;

    // Re-importing one made at 12.0 with the caret at 10.5 keeps its id.
    // The composed segments are those of the sheet before the formula came
    // in (its part file is not at hand); the internal form holds it.
    edit_sheet r;
    fcmini_edit_ctx ctx = caret_after(r, r.at({u"二番"}));
    std::string doc = r.document;
    doc.replace(doc.find("二番の"), std::string_view("二番の").size(),
                "二番<mobj id=\"90000001_frm003\" fw=\"10000\" fh=\"5000\" cr-size=\"12.0\" bef-size=\"12.0\" />の");
    r.w.internal.clear();
    std::string m;
    // The form needs nine bytes for each UTF-16 unit of text, so one Latin byte grows ninefold;
    // the capacity of ten times the document plus 4096 leaves room for the ids added to tags.
    ASSERT_EQ(fcmini_int_xml(doc, r.w.internal, doc.size() * 10 + 4096, m), 0) << m;
    out = insert_and_check(r, ctx, formula("90000001_frm003", 120, 60, true), "re-import", 10.5f, false);
    // A count of one shows that the old element was replaced and no second one added beside it.
    EXPECT_EQ(CountSubstring(out, "id=\"90000001_frm003\""), 1u) << out;
    EXPECT_NE(out.find("cr-size=\"10.5\""), std::string::npos) << out;
    // Both sizes were 12.0 before. The caret's size goes into cr-size, while bef-size still reads
    // 12.0.
    EXPECT_NE(out.find("bef-size=\"12.0\""), std::string::npos) << out;

    for (const char* bad : {"../x", "90000001_../x", "abc", "1_a\"b"}) {
        edit_sheet u;
        const inserted e = run_insert(u, caret_after(u, u.at({u"二つ"})), formula(bad, 10, 10));
        EXPECT_EQ(e.result, 1) << bad;
        EXPECT_EQ(e.msg, kObjectRefused) << bad;
    }
}

TEST(SelectionTests, FiguresTablesAndColumnWidth) {
    edit_sheet s;
    // The second column is widened to 80pt so that the columns differ; at 40pt each, a lookup of
    // the wrong column would give the same number.
    recompose_with(s, "<colspec colnum=\"2\" colwidth=\"40pt\" />", "<colspec colnum=\"2\" colwidth=\"80pt\" />");
    std::string out, msg;
    fcmini_edit_ctx ctx = select_places(s, {u"あい"}, {u"表の下"});
    // The range begins at あい and ends at 表の下, with the table between them.
    EXPECT_EQ(fcmini_selection_has_table(s.w.internal, out, ctx, msg, s.env()), 1) << msg;
    ctx = select_places(s, {u"あい"}, {u"表の下"});
    EXPECT_EQ(fcmini_selection_has_figure(s.w.internal, out, ctx, msg, s.env()), 0) << msg;
    ctx = select_places(s, {u"二番"}, {u"二つ"});
    EXPECT_EQ(fcmini_selection_has_table(s.w.internal, out, ctx, msg, s.env()), 0) << msg;
    // The column of the cell that holds the range start, not the first.
    ctx = caret_at(s, s.at({u"乙"}), 1);
    // The conversion to int cuts the fraction off: 80 / 2.84571 is about 28.1 and gives 28, and
    // the 40pt column below gives 14.
    EXPECT_EQ(fcmini_get_range_column_width(s.w.internal, out, ctx, msg, s.env()), int(80 / 2.84571)) << msg;
    ctx = caret_at(s, s.at({u"甲"}), 1);
    EXPECT_EQ(fcmini_get_range_column_width(s.w.internal, out, ctx, msg, s.env()), int(40 / 2.84571)) << msg;
    ctx = caret_at(s, s.at({u"二番"}), 1);
    // A caret outside a table has no column, and the width is 0.
    EXPECT_EQ(fcmini_get_range_column_width(s.w.internal, out, ctx, msg, s.env()), 0) << msg;
}

}  // namespace

namespace {

TEST(InsertRanges, RangeMarksKeepElementsWhole) {
    const std::string f = "<font name=\"ＭＳ 明朝\" />";
    struct row {
        const char* name;
        std::string in, want;
    };
    // The end mark moves behind an enc element that directly follows it, provided that element is
    // closed. The start mark moves in front of a font element directly before it; in the third row
    // it stands further ahead and stays.
    const std::vector<row> enc = {
        {"both around", "あ" + f + "<rep-s />○<rep-e /><enc>1</enc>い", "あ<rep-s />" + f + "○<enc>1</enc><rep-e />い"},
        {"start before", "あ" + f + "<rep-s />□<enc>2</enc>い<rep-e />", "あ<rep-s />" + f + "□<enc>2</enc>い<rep-e />"},
        {"end behind", "<rep-s />あ" + f + "●<rep-e /><enc>3</enc>い", "<rep-s />あ" + f + "●<enc>3</enc><rep-e />い"},
        // Without a font tag the start and the teacher's mark stay.
        {"no font", "あ<rep-s />■<rep-e /><enc>4</enc>", "あ<rep-s />■<enc>4</enc><rep-e />"},
        {"no enc end", "あ<rep-s />○<rep-e /><enc>5", "あ<rep-s />○<rep-e /><enc>5"},
        {"plain", "<rep-s />あ<rep-e />", "<rep-s />あ<rep-e />"},
    };
    for (const row& r : enc) {
        std::string out;
        // The result is 0 whether or not a mark moved, so the text has to be compared as well.
        EXPECT_EQ(ExtendRepRangeOverEncMarks(out, r.in), 0);
        EXPECT_EQ(out, r.want) << r.name;
    }
    std::string out;
    // The range starts before the box and ends inside it, so its end moves behind the box.
    ASSERT_EQ(edit_kakomiXml("あ<rep-s /><kakomi frame=\"thin\">か<rep-e />き</kakomi>け", out), 0);
    EXPECT_EQ(out, "あ<rep-s /><kakomi frame=\"thin\">かき</kakomi><rep-e />け");
    // An end that stands in front of the box stays where it is.
    ASSERT_EQ(edit_kakomiXml("あ<rep-s />か<rep-e /><kakomi >き</kakomi>", out), 0);
    EXPECT_EQ(out, "あ<rep-s />か<rep-e /><kakomi >き</kakomi>");
    std::string t = "<table><rep-s /><tgroup cols=\"1\"></tgroup></table>あ<rep-e />";
    EXPECT_EQ(MoveRangeStartBehindTable(t), 1);
    EXPECT_EQ(t, "<table><tgroup cols=\"1\"></tgroup></table><rep-s />あ<rep-e />");
    // The second call finds the start already behind the table, reports 0 and moves nothing.
    EXPECT_EQ(MoveRangeStartBehindTable(t), 0);
}

}  // namespace

// A table, a picture or the lines of a text file inserted inside a style
// run: the run closes with the paragraph in front of the insertion and opens
// again behind it, so that every run stays inside its paragraph and the
// characters around keep their style.
TEST(InsertInsideAStyleRun, TheRunClosesAndOpensAgainAroundTheBlock) {
    // In each row the caret stands inside the bold run of 計算, behind 計. What differs is the piece
    // that follows the closed run and what stands before the run when it opens again.
    struct row {
        const char* name;
        insert_call call;
        const char* before;  // the text the run's first part ends with
        const char* after;   // and the text its second part begins with
        std::size_t runs;    // the bold runs of the paragraph's text now
    } rows[] = {
        {"a table", table(2, 1, 60.0f), "<bold-s />計<bold-e /></p><table ", "<bold-s /><font name=", 2},
        {"a picture", image("pic.png"), "<bold-s />計<bold-e /></p>",
         "<figure src=\"pic.png\" width=\"60.000000pt\" height=\"40.000000pt\" /><caret /><bold-s />", 2},
        {"a text file of two lines", text_file("一行\n二行"), "一行<bold-e /></p>", "<bold-s />二行", 2},
    };
    for (const row& r : rows) {
        edit_sheet s;
        const std::string out = insert_and_check(s, caret_after(s, s.at({u"計"})), r.call, r.name);
        const std::string_view one = problem_frame(out, "00000001");
        EXPECT_NE(one.find(r.before), std::string_view::npos) << r.name << ": " << one.substr(0, 1200);
        EXPECT_NE(one.find(r.after), std::string_view::npos) << r.name << ": " << one.substr(0, 1200);
        // One run cut once makes two. The two lines of the text file hold a single line feed and
        // so cut it once as well.
        EXPECT_EQ(CountSubstring(one, "<bold-s />"), int(r.runs)) << r.name;
        // The second part ends where the old run ended, so the text behind 算 does not turn bold.
        EXPECT_NE(one.find("算<bold-e />をせよ。"), std::string_view::npos) << r.name;
    }
}
