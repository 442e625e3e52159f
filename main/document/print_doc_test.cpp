#include "main/document/print_doc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "main/compose/frame_types.h"
#include "main/document/compose_width.h"
#include "main/document/print_table.h"
#include "main/text/messages.h"
#include "main/document/document_test_support.h"

namespace {

void check_index(CPrintDoc& doc) {
    std::string msg;
    EXPECT_EQ(doc.validate_block_index(msg), 0) << msg;
}

TEST(PrintDoc, RecomposePreparesTheText) {
    doc_fixture f;
    f.doc.m_firstComposePending = 1;
    const std::string question = sample_question(
        1, {"a<<b", "x<q>y", "1 <z a=\"1\"> 2", "30°", "<font size=\"10.5pt\" name=\"ＭＳ 明朝\" />式"},
        " edit-flg=\"1\"");
    ASSERT_EQ(f.compose(worksheet_text({title_frame(), question})), 0) << f.w.msg;
    EXPECT_TRUE(f.shown.empty());
    const std::string& text = *f.doc.m_xmlText;
    // A "<" before another "<" is stray; an unknown tag ending at its ">" is
    // escaped at both ends, one ending at a blank only at its "<"; known tags
    // stay.
    EXPECT_NE(text.find("<p>a&lt;&lt;b</p>"), std::string::npos);
    EXPECT_NE(text.find("<p>x&lt;q&gt;y</p>"), std::string::npos);
    EXPECT_NE(text.find("<p>1 &lt;z a=\"1\"> 2</p>"), std::string::npos);
    EXPECT_NE(text.find("<font size=\"10.5pt\" name=\"ＭＳ 明朝\" />式"), std::string::npos);
    // The degree sign is stored as U+309C.
    EXPECT_NE(text.find("30゜"), std::string::npos);
    EXPECT_EQ(text.find("°"), std::string::npos);
    // The edit flag leaves the internal form only.
    EXPECT_NE(text.find("edit-flg=\"1\""), std::string::npos);
    EXPECT_EQ(f.doc.m_internalXml.find("edit-flg"), std::string::npos);
    EXPECT_NE(f.doc.m_internalXml.find("<frame "), std::string::npos);
    // The first composition seeded the main window's copy and cleared the
    // print-start flag.
    EXPECT_EQ(f.doc.m_textSnapshotTaken, 1);
    EXPECT_FALSE(f.text_copy.empty());
    EXPECT_EQ(f.print_start, 0);
    EXPECT_EQ(f.doc.m_firstProblemId, 90000001);
    EXPECT_EQ(f.doc.m_questionDisplay, 1);
    EXPECT_EQ(f.w.check(), "");
}

TEST(PrintDoc, TooManyCharactersAndTooLongTexts) {
    doc_fixture f;
    EXPECT_EQ(f.compose(worksheet_text({sample_question(1, {std::string(100000, 'a')})})), -1);
    ASSERT_EQ(f.shown.size(), 1u);
    EXPECT_EQ(f.shown[0], message_text(180));
    EXPECT_EQ(f.doc.m_blockIndexDirty, 1);

    // A text over 8 MiB is refused and the previous text stays.
    f.shown.clear();
    ASSERT_EQ(f.doc.SetXmlText("previous"), 1);
    EXPECT_EQ(f.doc.SetXmlText(std::string(kDocumentTextLimit + 1, 'a')), 0);
    EXPECT_EQ(*f.doc.m_xmlText, "previous");
    ASSERT_EQ(f.shown.size(), 1u);
    EXPECT_EQ(f.shown[0], message_text(179));

    // So is one that the escapes push over: the text stays as stored.
    f.shown.clear();
    std::string near = worksheet_text({sample_question(1, {std::string(1000, '<') + "a"})});
    near.insert(near.size() - 12, kDocumentTextLimit - near.size() - 100, ' ');
    ASSERT_EQ(f.doc.SetXmlText(near), 1);
    EXPECT_EQ(f.doc.Recompose(2, f.style, 0), -1);
    EXPECT_EQ(*f.doc.m_xmlText, near);
    ASSERT_EQ(f.shown.size(), 1u);
    EXPECT_EQ(f.shown[0], message_text(179));
}

std::string typed_frame(std::string_view type, int problem, std::string_view extra, int paragraphs) {
    std::vector<std::string> ps;
    for (int i = 0; i < paragraphs; ++i)
        ps.push_back(sample_text(60, i));
    return sheet_frame("mondai-id=\"" + sample_problem_id(problem) + "\" type=\"" + std::string(type) +
                           "\" show=\"1\"" + std::string(extra),
                       ps);
}

TEST(BlockIndex, EntriesChainsAndFlags) {
    doc_fixture f;
    // Before any composition nothing is found.
    EXPECT_EQ(f.doc.GetBlockCount(), 0);
    EXPECT_EQ(f.doc.GetBlockIdAt(0), -1);
    EXPECT_EQ(f.doc.GetBlockFirstSegmentIndex(1), -1);
    EXPECT_EQ(IsEmptySegment(f.doc.GetBlockSegment(1)), 1);
    EXPECT_EQ(f.doc.GetBlockFlag(1), 0);
    EXPECT_EQ(IsEmptySegment(f.doc.m_emptySegment), 1);
    check_index(f.doc);

    // A question long enough to run over a page, a small problem, a header
    // and a text frame.
    ASSERT_EQ(f.compose(worksheet_text({title_frame(), typed_frame("mondai", 1, "", 160),
                                        typed_frame("mondai", 1, " seq=\"1\"", 1),
                                        typed_frame("b-qu-header", 2, "", 1), typed_frame("text", 2, "", 1)})),
              0);
    EXPECT_EQ(f.doc.m_blockIndexDirty, 1);
    ASSERT_EQ(f.doc.GetBlockCount(), 5);
    EXPECT_EQ(f.doc.m_blockIndexDirty, 0);
    check_index(f.doc);
    // The long question has frame parts on two pages or more, one entry.
    const int32_t question = f.doc.GetBlockIdAt(1);
    int parts = 0;
    for (int i = 0; i < f.w.ctx.seg_count; ++i)
        parts += f.w.seg(i).kind == FSEG_FRAME && f.w.seg(i).frame.frame_no == question;
    EXPECT_GE(parts, 2);
    const int32_t first = f.doc.GetBlockFirstSegmentIndex(question);
    EXPECT_EQ(f.w.seg(first).frame.frame_no, question);
    for (int i = 0; i < first; ++i)
        EXPECT_FALSE(f.w.seg(i).kind == FSEG_FRAME && f.w.seg(i).frame.frame_no == question);

    // Flags: a question opening its problem and a text frame 1, a small
    // problem and a header 0.
    const int flags[] = {0, 1, 0, 0, 1};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(f.doc.GetBlockFlag(f.doc.GetBlockIdAt(k)), flags[k]) << k;
    EXPECT_EQ(f.doc.GetBlockSegment(f.doc.GetBlockIdAt(4)).frame.frame_type, FRAME_TEXT);

    // The chain ends in the empty segment at both ends.
    EXPECT_EQ(IsEmptySegment(f.doc.GetPrevBlockSegment(f.doc.GetBlockIdAt(0))), 1);
    EXPECT_EQ(IsEmptySegment(f.doc.GetNextBlockSegment(f.doc.GetBlockIdAt(4))), 1);
    EXPECT_EQ(f.doc.GetNextBlockSegment(f.doc.GetBlockIdAt(0)).frame.frame_no, question);
    EXPECT_EQ(IsEmptySegment(f.doc.GetBlockSegment(question)), 0);
    EXPECT_EQ(f.doc.GetBlockIdAt(5), -1);
    EXPECT_EQ(f.doc.GetBlockIdAt(-1), -1);
    EXPECT_EQ(f.doc.GetBlockFirstSegmentIndex(999), -1);

    // The next composition marks it again; the next query rebuilds once.
    ASSERT_EQ(f.compose(*f.doc.m_xmlText), 0);
    EXPECT_EQ(f.doc.m_blockIndexDirty, 1);
    check_index(f.doc);
    EXPECT_EQ(f.doc.GetBlockCount(), 5);
    check_index(f.doc);
}

TEST(PrintDoc, StripEditFlags) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"<frame type=\"mondai\" edit-flg=\"1\" show=\"1\"><p edit-flg=\"1\">x</p></frame>",
         "<frame type=\"mondai\" show=\"1\"><p edit-flg=\"1\">x</p></frame>"},
        {"<frame edit-flg=\"1\">a</frame><frame   edit-flg=\"1\"  type=\"kaito\">",
         "<frame >a</frame><frame type=\"kaito\">"},
        {"<frame edit-flg=\"0\">", "<frame edit-flg=\"0\">"},
        {"<frame edit-flg=\"1\"", "<frame edit-flg=\"1\""},
    };
    for (const auto& c : cases) {
        std::string t = c.in;
        StripEditFlags(t);
        EXPECT_EQ(t, c.out);
    }
}

TEST(SegmentLinks, ComposedArraysStayAndBrokenLinksAreMended) {
    doc_fixture f;
    ASSERT_EQ(f.compose(worksheet_text(two_column_blocks(2, false))), 0) << f.w.msg;
    const std::vector<fseg> composed(f.w.ctx.segs.begin(), f.w.ctx.segs.begin() + f.w.ctx.seg_count);
    FixupSegmentLinks(f.w.ctx);
    ASSERT_EQ(f.w.ctx.seg_count, static_cast<int32_t>(composed.size()));
    for (int i = 0; i < f.w.ctx.seg_count; ++i)
        ASSERT_EQ(std::memcmp(&f.w.seg(i), &composed[size_t(i)], sizeof(fseg)), 0) << i;

    // A table left of its line, cells naming another table, a run's block
    // and characters pointing elsewhere.
    std::vector<fseg>& s = f.w.ctx.segs;
    int table = -1;
    for (int i = 0; i < f.w.ctx.seg_count && table < 0; ++i)
        if (s[size_t(i)].kind == FSEG_TABLE) table = i;
    ASSERT_GT(table, 0);
    s[size_t(table)].x = -40;
    const int32_t cell = s[size_t(table)].table.first_cell;
    ASSERT_GT(cell, 0);
    s[size_t(cell)].cell.table_index = 3;
    FixupSegmentLinks(f.w.ctx);
    EXPECT_EQ(s[size_t(table)].x, 0);
    EXPECT_EQ(s[size_t(cell)].cell.table_index, table);
}

}  // namespace

// The change told with an internal form holds only while the form is the
// one taken: any other text written into it drops it.
TEST(PrintDoc, TheChangeToldWithTheInternalFormHoldsForThatFormAlone) {
    text_change told;
    told.base = 4;
    told.serial = 5;
    told.base_size = 10;
    told.head = 3;
    const struct {
        const char* name;
        std::function<void(CPrintDoc&)> write;
        bool holds;
    } cases[] = {
        {"nothing written", [](CPrintDoc&) {}, true},
        {"another text assigned", [](CPrintDoc& d) { d.m_internalXml = std::string(4000, 'y'); }, false},
        {"bytes erased", [](CPrintDoc& d) { d.m_internalXml.erase(0, 1); }, false},
        {"bytes appended", [](CPrintDoc& d) { d.m_internalXml += "z"; }, false},
        {"forgotten by its writer", [](CPrintDoc& d) { d.forget_internal_change(); }, false},
    };
    for (const auto& c : cases) {
        CPrintDoc doc;
        std::string form(3000, 'x');
        doc.take_internal_form(form, told);
        EXPECT_EQ(doc.m_internalXml, std::string(3000, 'x'));
        c.write(doc);
        EXPECT_EQ(doc.internal_change().serial, c.holds ? 5u : 0u) << c.name;
    }
}
