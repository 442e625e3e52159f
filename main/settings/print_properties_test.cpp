/*
 * Drives the print-properties engine without a window, against a three-print document and a fake
 * worksheet that records what the engine asks for. The first two tests pass the converted document
 * straight to the flag reader and writer. The others follow the dialog's order: SelectPrint for
 * the tree use only, then OpenPrintProps, then changes to the state as a teacher would make them,
 * then AcceptPrintProps. Results are read from the print table, the header entries, the applied
 * texts, the rebuild count and the message numbers.
 */
#include "main/settings/print_properties.h"

#include <gtest/gtest.h>

#include "main/editengine/internal_form.h"
#include "main/settings/settings_test_support.h"

namespace {

// Three prints: frames 1 and 2, 3 and 4 (behind a break restarting the
// big-question numbers), 5 and 6 (behind one restarting the page numbers,
// written in capitals for the big-question numbers, which does not count).
constexpr std::string_view kThreePrints =
    "<fctext><frame type=\"ptheader\"><p>a</p></frame><frame type=\"mondai\"><p>b</p></frame>"
    "<ptbreak reset-page=\"false\" reset-daimon=\"true\" />"
    "<frame type=\"ptheader\"><p>c</p></frame><frame type=\"mondai\"><p>d</p></frame>"
    "<ptbreak reset-page=\"true\" reset-daimon=\"TRUE\" />"
    "<frame type=\"ptheader\"><p>e</p></frame><frame type=\"mondai\"><p>f</p></frame></fctext>";

// A failed conversion is reported with EXPECT, since ASSERT works only in functions returning
// void; the test then goes on with whatever out holds.
std::string internal_of(std::string_view doc) {
    std::string out, msg;
    EXPECT_EQ(fcmini_int_xml(doc, out, doc.size() * 10 + 64, msg), 0) << msg;
    return out;
}

TEST(PrintProperties, TheBreakDirectlyBeforeAFrame) {
    const std::string internal = internal_of(kThreePrints);
    struct row {
        int frame;
        bool found;
        int32_t daimon, page;
    };
    for (const row& r : {row{3, true, 1, 0}, row{5, true, 0, 1}, row{4, false, 9, 9}, row{1, false, 9, 9}}) {
        // Both outputs start at 9, which no flag takes, so the rows for frames 4 and 1 also prove
        // that a failed read leaves them untouched, and a 0 elsewhere was really written.
        int32_t d = 9, p = 9;
        EXPECT_EQ(ReadPrintBreakFlags(internal, r.frame, d, p), r.found) << r.frame;
        EXPECT_EQ(d, r.daimon) << r.frame;
        EXPECT_EQ(p, r.page) << r.frame;
    }
}

TEST(PrintProperties, SettingTheFlagsOfTheCaretsPrint) {
    const std::string internal = internal_of(kThreePrints);
    std::string out, msg;
    // Frame 4 is the second frame of its print, so the break to change is not directly before it:
    // the search has to go back past frame 3.
    ASSERT_EQ(SetPrintBreakFlags(internal, 4, 0, 1, out, msg), 1) << msg;
    // The rewritten break keeps the attribute order of the source, reset-page first. The `<pend
    // />` is not in kThreePrints; it comes with the round trip through the internal form.
    EXPECT_NE(out.find("<frame type=\"mondai\"><p>b<pend /></p></frame><ptbreak reset-page=\"true\" reset-daimon=\"false\" />"
                       "<frame type=\"ptheader\">"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("<target-frame />"), std::string::npos);
    // The capitals survive in the next break, which shows that only the break of the caret's print
    // is rewritten.
    EXPECT_NE(out.find("<ptbreak reset-page=\"true\" reset-daimon=\"TRUE\" />"), std::string::npos);
    // The first print has no break.
    EXPECT_EQ(SetPrintBreakFlags(internal, 2, 1, 1, out, msg), 0);
    // Text built from nothing puts reset-daimon first, unlike the breaks in the test document, so
    // the two forms cannot be compared as strings.
    EXPECT_EQ(PrintBreakText(1, 0), u"<ptbreak reset-daimon=\"true\" reset-page=\"false\" />");
    // The ideographic space U+3000 is cut like an ordinary one.
    EXPECT_EQ(TrimPrintName(u"  第2回\u3000 "), u"第2回");
}

// The callbacks capture this and env points at the members, so a copied or moved sheet would still
// work on the old object. Members may be changed after construction, since the callbacks read them
// when called.
struct props_sheet {
    recorded_ui rec;
    PrintTable table;
    print_table_env table_env;
    PrintHeaderSet headers;
    std::string internal = internal_of(kThreePrints);
    std::vector<std::string> applied;
    int rebuilds = 0;
    // An index from 0, so 2 is the print with id 3. It must agree with env.caret_frame_id: index 2
    // goes with frame 5, index 0 with frame 1 or 2.
    int32_t caret_print = 2;
    print_props_env env;
    props_sheet() {
        table_env.find_print_at_caret = [this](int32_t& i) {
            i = caret_print;
            return true;
        };
        table.count = 3;
        for (int i = 0; i < 3; ++i) {
            table.records[std::size_t(i)].print_id = i + 1;
            table.records[std::size_t(i)].print_name = ucs2_to_sjis(u"プリント" + std::u16string(1, char16_t(u'1' + i)));
            // One header entry per print, at the same index as its record. Entry 0 stays empty
            // because no break comes before the first print.
            headers.titles.push_back({});
        }
        // The last two values are the big-question flag and then the page flag, the reverse of the
        // attribute order in the text beside them.
        headers.titles[1] = {u"<ptbreak reset-page=\"false\" reset-daimon=\"true\" />", u"", 1, 0};
        headers.titles[2] = {u"<ptbreak reset-page=\"true\" reset-daimon=\"false\" />", u"", 0, 1};
        env.table = &table;
        env.table_env = &table_env;
        env.headers = &headers;
        env.name_at_caret = [this] { return SjisToWideString(table.records[std::size_t(caret_print)].print_name); };
        env.print_at_caret = [this](int32_t& i) {
            i = caret_print;
            return true;
        };
        env.caret_frame_id = 5;
        env.internal_text = [this] { return internal; };
        // The text is only recorded; internal stays as it was, so a later internal_text call still
        // gives the unedited document.
        env.apply_text = [this](const std::string& t) {
            applied.push_back(t);
            return 0;
        };
        env.rebuild = [this] { ++rebuilds; };
    }
    std::u16string name(int i) const { return SjisToWideString(table.records[std::size_t(i)].print_name); }
};

// The tree's print is not the caret's: its own header flags hold, the
// caret's print break is not read into it.
TEST(PrintProperties, TheTreeUseKeepsTheChosenPrintsFlags) {
    props_sheet s;
    print_props_state st;
    // Id 2 is found at index 1. The caret stays in print 3, whose flags are 0 and 1, so reading
    // the caret's break by mistake would turn the expected 1 and 0 around.
    SelectPrint(st, s.table, 2);
    EXPECT_EQ(st.print_index, 1);
    OpenPrintProps(st, s.env);
    EXPECT_EQ(st.name, u"プリント2");
    EXPECT_EQ(st.reset_daimon, 1);
    EXPECT_EQ(st.reset_page, 0);
    EXPECT_TRUE(st.boxes_enabled);
    st.name = u" 第2回 ";
    st.reset_page = 1;
    ASSERT_EQ(AcceptPrintProps(st, s.env, s.rec.ui), 1);
    EXPECT_EQ(s.name(1), u"第2回");
    EXPECT_EQ(s.headers.titles[1].breakTag, u"<ptbreak reset-daimon=\"true\" reset-page=\"true\" />");
    EXPECT_EQ(s.headers.titles[1].resetPage, 1);
    EXPECT_EQ(s.headers.titles[2].resetPage, 1);
    EXPECT_EQ(s.headers.titles[2].resetDaimon, 0);
    EXPECT_EQ(s.rebuilds, 1);
    // The tree use changes the header entry and rebuilds from it; the caret's edit path through
    // apply_text is not taken.
    EXPECT_TRUE(s.applied.empty());
    EXPECT_EQ(st.print_index, -1);
}

TEST(PrintProperties, TheFirstPrintAndBlankNames) {
    props_sheet s;
    print_props_state st;
    SelectPrint(st, s.table, 1);
    OpenPrintProps(st, s.env);
    EXPECT_FALSE(st.boxes_enabled);
    st.name = u"   ";
    // A name of spaces is empty once trimmed. The refusal returns 0 and leaves the state usable,
    // so the same st is accepted below with a proper name.
    EXPECT_EQ(AcceptPrintProps(st, s.env, s.rec.ui), 0);
    EXPECT_EQ(s.rec.numbers(), std::vector<int>{291});
    EXPECT_EQ(s.rec.messages[0].text, "[M0291] 設定したプリント名は正しくありません。");
    st.name = u"最初";
    ASSERT_EQ(AcceptPrintProps(st, s.env, s.rec.ui), 1);
    EXPECT_EQ(s.name(0), u"最初");
    EXPECT_EQ(s.headers.titles[0].breakTag, u"");
    EXPECT_EQ(s.rebuilds, 0);
}

TEST(PrintProperties, TheCaretUse) {
    props_sheet s;
    print_props_state st;
    // Without SelectPrint, print_index keeps its -1, and that makes this the caret use.
    OpenPrintProps(st, s.env);
    EXPECT_EQ(st.name, u"プリント3");
    EXPECT_EQ(st.reset_daimon, 0);  // "TRUE" in capitals
    EXPECT_EQ(st.reset_page, 1);
    st.reset_daimon = 1;
    st.name = u"三";
    ASSERT_EQ(AcceptPrintProps(st, s.env, s.rec.ui), 1);
    EXPECT_EQ(s.name(2), u"三");
    ASSERT_EQ(s.applied.size(), 1u);
    // Setting the flag replaces "TRUE" by "true", the only spelling that counts when the break is
    // read again.
    EXPECT_NE(s.applied[0].find("<ptbreak reset-page=\"true\" reset-daimon=\"true\" />"), std::string::npos);
    EXPECT_EQ(s.rebuilds, 1);
    // In the first print on its first page only the name changes.
    props_sheet first;
    first.caret_print = 0;
    first.env.caret_frame_id = 2;
    print_props_state f;
    f.caret_page = 1;
    OpenPrintProps(f, first.env);
    EXPECT_FALSE(f.boxes_enabled);
    f.name = u"一";
    ASSERT_EQ(AcceptPrintProps(f, first.env, first.rec.ui), 1);
    EXPECT_EQ(first.name(0), u"一");
    EXPECT_TRUE(first.applied.empty());
    // A failed store: M0316 and the undo.
    props_sheet failing;
    int undone = 0;
    // Nothing is edited between opening and OK, yet the document is still stored, so the failure
    // shows. The dialog closes all the same: the result is 1 after the message and one undo.
    failing.env.apply_text = [](const std::string&) { return -1; };
    failing.env.undo = [&] { ++undone; };
    print_props_state g;
    OpenPrintProps(g, failing.env);
    ASSERT_EQ(AcceptPrintProps(g, failing.env, failing.rec.ui), 1);
    EXPECT_EQ(failing.rec.numbers(), std::vector<int>{316});
    EXPECT_EQ(undone, 1);
}

TEST(PrintProperties, NamingANewPrint) {
    props_sheet s;
    varno_style style = builtin_style("高校");
    // Any start other than 1 would do; it makes the setting back to 1 visible.
    style.start_questnum = 4;
    s.env.document_style = &style;
    print_props_state st;
    st.new_print = true;
    OpenPrintProps(st, s.env);
    EXPECT_EQ(st.name, u"プリントNo.1");
    EXPECT_EQ(st.reset_daimon, 1);
    EXPECT_EQ(st.reset_page, 1);
    // Only the first question is declined, which must add no print. The second OK finds the queue
    // empty and is answered OK, so message 334 appears twice in the record.
    s.rec.answers = {SETTINGS_ANSWER_CANCEL};
    EXPECT_EQ(AcceptPrintProps(st, s.env, s.rec.ui), 0);
    EXPECT_EQ(s.table.count, 3);
    ASSERT_EQ(AcceptPrintProps(st, s.env, s.rec.ui), 1);
    EXPECT_EQ(style.start_questnum, 1);
    EXPECT_EQ(s.table.count, 4);
    EXPECT_EQ(s.name(3), u"プリントNo.1");
    EXPECT_EQ(s.rec.numbers(), (std::vector<int>{334, 334}));
}

}  // namespace
