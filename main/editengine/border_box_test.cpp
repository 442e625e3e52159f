// Border boxes and character justification over the sample worksheet: the
// selection by text, the request, what the result holds; each result is
// checked, parsed and composed again.
#include "main/editengine/border_box.h"

#include <gtest/gtest.h>

#include <functional>

#include "main/editengine/jidori_edit.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/marking.h"
#include "main/editengine/wide_text.h"
#include "main/text/messages.h"
#include "tests/support/edit_sheets.h"

namespace {

constexpr std::string_view kImportant = "二番の重要な問題文です。";

// The sample with "重要" in problem 2's first paragraph.
void with_important(edit_sheet& s) {
    // The document is edited as a copy and then composed, so the sheet holds the new text together
    // with everything derived from it. The sentence must occur in the sample, as the position
    // found is used without a test.
    std::string doc = s.document;
    const std::size_t at = doc.find("二番の問題文です。");
    doc.replace(at, std::string_view("二番の問題文です。").size(), kImportant);
    // 6 is the length of the frame tag's opening without its blank; the inserted attribute brings
    // the blank along. The search runs backwards from the sentence to reach the frame that holds
    // it.
    doc.insert(doc.rfind("<frame", at) + 6, " edit-flg=\"1\"");
    ASSERT_EQ(s.compose(doc), 0) << s.w.msg;
}

using box_edit = std::function<int(edit_sheet&, fcmini_edit_ctx&, std::string&, std::string&)>;

// Gives update_kakomi the signature of box_edit, so that box and justification cases can share one
// table.
int box(edit_sheet& s, fcmini_edit_ctx& ctx, std::string& out, std::string& msg) {
    return update_kakomi(ctx, s.env(), s.w.internal, out, msg);
}
// The width chooses the function as the request would: 0 removes a jidori run, another value sets
// one.
int jidori(edit_sheet& s, fcmini_edit_ctx& ctx, std::string& out, std::string& msg) {
    return ctx.jidori_width != 0.0f ? updJidori(ctx, s.env(), s.w.internal, out, msg)
                                    : RemoveJidori(ctx, s.env(), s.w.internal, out, msg);
}

// One request and what must come of it. from and to name the selection by its text: "重要" with "要"
// selects both characters. Each string in expected must occur somewhere in the result, and a
// refusal leaves the list empty.
struct box_case {
    std::string name;
    bool important = false;
    sheet_place from, to;  // to.text empty: a caret behind from
    std::function<void(fcmini_edit_ctx&)> request;
    box_edit edit;
    std::vector<std::string> expected;
    int result = 0;
    int message = 0;  // the message a refusal returns
};

void run_cases(const std::vector<box_case>& cases) {
    for (const box_case& c : cases) {
        // A fresh sheet for each case keeps one case's edit out of the next.
        edit_sheet s;
        if (c.important) with_important(s);
        fcmini_edit_ctx ctx = c.to.text.empty() ? caret_after(s, s.at(c.from)) : select_places(s, c.from, c.to);
        c.request(ctx);
        // The preset text shows whether a refused edit wrote to out: it must still be there when
        // the result is not 0.
        std::string out = "untouched", msg;
        const int r = c.edit(s, ctx, out, msg);
        EXPECT_EQ(r, c.result) << c.name << ": " << msg;
        // A case with message 0 does not have its message text checked, which suits refusals that
        // are listed without a number.
        if (c.message) EXPECT_EQ(msg, message_text(c.message)) << c.name;
        if (r != 0) {
            EXPECT_EQ(out, "untouched") << c.name;
            continue;
        }
        for (const std::string& e : c.expected)
            EXPECT_NE(out.find(e), npos) << c.name << " lacks " << e << "\n" << out;
        // The working marks must be gone from a finished document. The plain caret mark is not
        // listed, because the expected results carry it.
        for (const char* gone : {"<pend />", "<rep-s />", "<rep-e />", "<caret-tmp />"})
            EXPECT_EQ(out.find(gone), npos) << c.name << " holds " << gone;
        expect_sound_document(s, out, c.name);
    }
}

// Leaves the margins alone; a case that needs one sets it after this call.
void kakomi(fcmini_edit_ctx& c, const char* frame, float width = 0.0f) {
    c.kakomi_frame = frame;
    c.jidori_width = width;
}

// The cases cover setting, changing and removing a box, the refusals, and the same for jidori
// runs. In the bold case the range takes the second of two bold characters, so the run is closed
// before the box and opened again inside it. For half a box the range holds the end tag without
// its start and is refused with 238. The unknown kind begins with a known one, which shows that
// the kind is compared whole.
TEST(BorderBoxes, SetChangeAndRemove) {
    // The font declaration expected again behind a justified range.
    const std::string font = "<font name=\"ＭＳ 明朝\" size=\"10.5pt\" color=\"0,0,0\" />";
    run_cases({
        {"boxing double at 4 em", true, {u"重要"}, {u"要"}, [](auto& c) { kakomi(c, "double", 4.0f); }, box,
         {"二番の<kakomi frame=\"double\"><jidori width=\"4.0em\">重要</jidori></kakomi><caret />な",
          "mondai-id=\"00000002\" update-flg=\"1\" space-before"}},
        {"one margin writes all four", true, {u"重要"}, {u"要"},
         [](auto& c) { kakomi(c, "dashed"), c.kakomi_margin_right = 2.5f; }, box,
         {"<kakomi frame=\"dashed\" margin=\"0.00,2.50,0.00,0.00\">重要</kakomi><caret />"}},
        {"a box over part of a bold run", false, {u"算を"}, {u"を"}, [](auto& c) { kakomi(c, "thin"); }, box,
         {"<bold-s />計<bold-e /><kakomi frame=\"thin\"><bold-s />算<bold-e />を</kakomi><caret />せよ"}},
        {"changing the sample's box", false, {u"か"}, {u"く"}, [](auto& c) { kakomi(c, "thick"); }, box,
         {"<p id=\"7-0\"><kakomi frame=\"thick\">かきく</kakomi><caret />け</p>"}},
        {"removing the sample's box", false, {u"か"}, {u"く"}, [](auto& c) { kakomi(c, "none"); }, box,
         {"<p id=\"7-0\">かきく<caret />け</p>"}},
        {"a range holding half a box", false, {u"か"}, {u"け"}, [](auto& c) { kakomi(c, "thin"); }, box, {}, -1,
         238},
        {"a range over a paragraph end", false, {u"表の下"}, {u"最後"}, [](auto& c) { kakomi(c, "thin"); }, box, {},
         -1, 238},
        {"an unknown line kind", true, {u"重要"}, {u"要"}, [](auto& c) { kakomi(c, "thin\" x=\""); }, box, {}, -1,
         238},
        {"justifying a range", true, {u"重要"}, {u"要"}, [](auto& c) { c.jidori_width = 1.5f; }, jidori,
         {"二番の<jidori width=\"1.5em\">重要</jidori><caret />" + font + "な"}},
        {"a caret alone names its whole run", false, {u"うえ"}, {}, [](auto& c) { c.jidori_width = 10.0f; }, jidori,
         {"あい<caret /><jidori width=\"10.0em\">うえ</jidori>お"}},
        {"removing the run around the caret", false, {u"うえ"}, {}, [](auto& c) { c.jidori_width = 0.0f; }, jidori,
         {"あい<caret />うえお</p>"}},
        {"a caret in no run", false, {u"二番"}, {}, [](auto& c) { c.jidori_width = 3.0f; }, jidori, {}, -1},
        {"removing with no run before the selection", false, {u"二番"}, {}, [](auto& c) { c.jidori_width = 0.0f; },
         jidori, {}, -1},
        {"justifying half a box", false, {u"か"}, {u"け"}, [](auto& c) { c.jidori_width = 2.0f; }, jidori, {}, -1,
         396},
    });
}

// Boxes a word and then asks for "none" on the same word, which must take out that box with its
// jidori run and no other.
TEST(BorderBoxes, TheBoxNoneRemovesIsTheOneNamedBack) {
    edit_sheet s;
    with_important(s);
    fcmini_edit_ctx ctx = select_places(s, {u"重要"}, {u"要"});
    kakomi(ctx, "double", 4.0f);
    std::string out, msg;
    ASSERT_EQ(update_kakomi(ctx, s.env(), s.w.internal, out, msg), 0) << msg;
    expect_sound_document(s, out, "boxed");
    ctx = select_places(s, {u"重要"}, {u"要"});
    kakomi(ctx, "none");
    ASSERT_EQ(update_kakomi(ctx, s.env(), s.w.internal, out, msg), 0) << msg;
    EXPECT_NE(out.find(std::string("二番の重要<caret />な")), npos) << out;
    // The one box and the two jidori runs that are left belong to the sample; had the added pair
    // stayed, the counts would be 2 and 3.
    EXPECT_EQ(CountSubstring(out, "<kakomi"), 1) << "the sample's own box stays";
    EXPECT_EQ(CountSubstring(out, "<jidori"), 2);
    expect_sound_document(s, out, "unboxed");
}

TEST(BorderBoxes, SplitTagAndTheEnclosingBox) {
    struct split_case {
        // expected is the three strings after the call, joined with "|", so one comparison shows
        // on which side of each cut a tag ended up.
        std::string head, range, tail, expected;
    } cases[] = {
        // A run that starts before the range and ends inside it.
        {"あ<bold-s />い", "う<bold-e />え", "お", "あ<bold-s />い<bold-e />|<bold-s />う<bold-e />え|お"},
        // Only tags between the run's start and the range: the start goes.
        {"あ<bold-s /><font name=\"x\" />", "う<bold-e />", "", "あ<font name=\"x\" />|<bold-s />う<bold-e />|"},
        // A run over the whole range that goes on.
        {"<bold-s />あ", "い", "う<bold-e />", "<bold-s />あ<bold-e />|<bold-s />い<bold-e />|<bold-s />う<bold-e />"},
        {"<bold-s />あ", "い", "<pend /><bold-e />う", "<bold-s />あ<bold-e />|<bold-s />い<bold-e />|<pend />う"},
        // A run that starts in the range and goes on.
        {"あ", "い<bold-s />う", "え<bold-e />", "あ|い<bold-s />う<bold-e />|<bold-s />え<bold-e />"},
    };
    // Taken by reference that can be written to, since splitTag edits the three strings in place.
    for (split_case& c : cases) {
        std::string msg;
        ASSERT_EQ(splitTag(c.head, c.range, c.tail, "<bold-s ", "<bold-e />", msg), 0);
        EXPECT_EQ(c.head + "|" + c.range + "|" + c.tail, c.expected);
    }
    // An underline start keeps its kind when reopened.
    std::string head = "<ul-s frame=\"double\" />あ", range = "い", tail = "う<ul-e />", msg;
    // The search prefix stops before the attributes, yet the whole start tag must come back in the
    // tail.
    splitTag(head, range, tail, "<ul-s ", "<ul-e />", msg);
    EXPECT_EQ(tail, "<ul-s frame=\"double\" />う<ul-e />");

    // The range is put inside the jidori run of a box, so the box starts and ends outside the
    // markers and both pairs have to go.
    const std::string doc = "<p>あ<kakomi frame=\"thin\">い<jidori width=\"3.0em\">う</jidori></kakomi>え</p>";
    std::u16string out_doc, out_box = u"none";
    std::string marked = doc;
    marked.insert(marked.find("う"), "<rep-s />");
    // Searched after the first insertion, which has moved the end tag.
    marked.insert(marked.find("</jidori>"), "<rep-e />");
    ASSERT_EQ(FindEnclosingBorderBox(out_doc, marked, out_box), 1);
    EXPECT_EQ(to_utf8(out_box), "<kakomi frame=\"thin\">い<jidori width=\"3.0em\"><rep-s />う<rep-e /></jidori></kakomi>");
    EXPECT_EQ(to_utf8(out_doc), "<p>あい<rep-s />う<rep-e />え</p>");
    // Before the box, or behind it: none, and the box untouched.
    for (const char* where : {"あ", "え"}) {
        marked = doc;
        marked.insert(marked.find(where), "<rep-s />");
        // The character is looked up again because the first marker has shifted it; 3 is the
        // length of one kana in UTF-8, so the end marker lands right behind it.
        marked.insert(marked.find(where) + 3, "<rep-e />");
        // Set anew in each round, so that a box written by mistake would show.
        out_box = u"none";
        EXPECT_EQ(FindEnclosingBorderBox(out_doc, marked, out_box), 0) << where;
        EXPECT_EQ(out_box, u"none");
        EXPECT_EQ(to_utf8(out_doc), marked);
    }
    EXPECT_EQ(to_utf8(FindTagFrom(0, u"x<jidori width=\"1em\">y", u"<jidori ")), "<jidori width=\"1em\">");
    // Start 5 lies beyond the three characters of the text, which must give an empty tag and not a
    // read outside it.
    EXPECT_TRUE(FindTagFrom(5, u"abc", u"<jidori ").empty());
}

}  // namespace
