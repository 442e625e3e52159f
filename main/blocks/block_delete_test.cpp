#include <gtest/gtest.h>

#include "main/blocks/block_enablers.h"
#include "main/blocks/blocks_test_support.h"
#include "main/blocks/mark_deleted.h"

namespace {

// Deletes the block (or the range to it) as the command decides: one
// block by DeleteBlockAt, a range by DeleteBlocks. The caret block's
// (type, problem, seq) after the store, or all -1 when nothing changed.
struct deleted {
    int32_t result = -1;
    std::string after;
    int32_t type = -1, problem = -1;
};

deleted delete_at(block_fixture& f, int32_t block) {
    deleted d;
    f.ops.SetWorkText(f.doc.m_internalXml);
    d.result = f.ops.DeleteBlockAt(block);
    if (d.result < 0) return d;
    d.after = frames_layout(f.ops.blockText);
    const fseg before = f.doc.GetBlockSegment(d.result);
    d.type = before.frame.frame_type;
    d.problem = before.frame.mondai_id;
    EXPECT_EQ(f.store(f.ops.blockText), 0) << f.w.msg;
    return d;
}

const std::vector<block_problem> kSheet = {{"00000001", 2}, {"00000002", 0, -1, true}, {"00000003", 0}};

}  // namespace

TEST(DeleteBlocks, WholeProblemsAndTheirCounterparts) {
    struct row {
        const char* name;
        int order;
        int show_kotae, show_kaisetsu;
        int32_t type, problem, seq;
        std::string after;
    };
    const row rows[] = {
        {"order 2, all parts printed", 2, 1, 1, FRAME_MONDAI, 3, 0,
         "P m1 m1.1 m1.2 H2 m2 F2 m3-x z o1 o1.1 o1.2 o2 o3-x k1 k1.1 k1.2 k2 k3-x"},
        {"order 2 from the explanation", 2, 1, 1, FRAME_KAITO, 3, 0,
         "P m1 m1.1 m1.2 H2 m2 F2 m3-x z o1 o1.1 o1.2 o2 o3-x k1 k1.1 k1.2 k2 k3-x"},
        {"order 2, headers of the problem removed", 2, 1, 1, FRAME_MONDAI, 2, 0,
         "P m1 m1.1 m1.2 m2-x m3 z o1 o1.1 o1.2 o2-x o3 k1 k1.1 k1.2 k2-x k3"},
        {"order 2, questions only printed", 2, 0, 0, FRAME_MONDAI, 3, 0, "P m1 m1.1 m1.2 H2 m2 F2 m3-x"},
        {"order 1", 1, 1, 1, FRAME_MONDAI, 3, 0, "P m1 m1.1 m1.2 H2 m2 F2 m3-x"},
        {"order 3: the whole problem is one unit", 3, 1, 1, FRAME_MONDAI, 3, 0,
         "P m1 m1.1 m1.2 o1 o1.1 o1.2 k1 k1.1 k1.2 H2 m2 F2 o2 k2 m3-x o3-x k3-x"},
    };
    for (const row& r : rows) {
        block_fixture f(r.order, kSheet);
        f.built.style.show_kotae = r.show_kotae;
        f.built.style.show_kaisetsu = r.show_kaisetsu;
        f.build();
        const deleted d = delete_at(f, f.block(r.type, r.problem, r.seq));
        ASSERT_GE(d.result, 0) << r.name;
        EXPECT_EQ(d.after, r.after) << r.name;
        tinyxml2::XMLDocument parsed;
        EXPECT_EQ(parsed.Parse(f.ops.blockText.c_str(), f.ops.blockText.size()), tinyxml2::XML_SUCCESS) << r.name;
        // The caret goes to the nearest problem frame before the range.
        EXPECT_NE(d.problem, r.problem) << r.name;
    }
}

TEST(DeleteBlocks, SubProblemsWithTheirAnswersAndExplanations) {
    struct row {
        const char* name;
        int order, alternate;
        int32_t type, seq;
        std::string after;
    };
    const row rows[] = {
        {"order 2, a sub-question from its question", 2, 0, FRAME_MONDAI, 1,
         "P m1 m1.1-x m1.2 H2 m2 F2 m3 z o1 o1.1-x o1.2 o2 o3 k1 k1.1-x k1.2 k2 k3"},
        {"order 2, from its answer", 2, 0, FRAME_KOTAE, 2,
         "P m1 m1.1 m1.2-x H2 m2 F2 m3 z o1 o1.1 o1.2-x o2 o3 k1 k1.1 k1.2-x k2 k3"},
        {"order 3 alternate, the first sub-question", 3, 1, FRAME_MONDAI, 1,
         "P m1 m1.1-x o1 o1.1-x k1 k1.1-x m1.2 o1.2 k1.2 H2 m2 F2 o2 k2 m3 o3 k3"},
        {"order 3 alternate, a later sub-question: its own frames", 3, 1, FRAME_KOTAE, 2,
         "P m1 m1.1 o1 o1.1 k1 k1.1 m1.2-x o1.2-x k1.2-x H2 m2 F2 o2 k2 m3 o3 k3"},
    };
    for (const row& r : rows) {
        block_fixture f(r.order, kSheet);
        f.build(r.alternate);
        const deleted d = delete_at(f, f.block(r.type, 1, r.seq));
        ASSERT_GE(d.result, 0) << r.name;
        EXPECT_EQ(d.after, r.after) << r.name;
    }
}

// A header or footer frame goes by itself; the caret goes to the frame it
// belonged with.
TEST(DeleteBlocks, AHeaderFrameByItself) {
    block_fixture f(2, kSheet);
    f.build();
    const int32_t m2 = f.block(FRAME_MONDAI, 2);
    const deleted d = delete_at(f, f.block(FRAME_B_QU_HEADER, 2));
    ASSERT_EQ(d.result, m2);
    EXPECT_EQ(d.after, "P m1 m1.1 m1.2 m2 F2 m3 z o1 o1.1 o1.2 o2 o3 k1 k1.1 k1.2 k2 k3");
    EXPECT_EQ(d.type, FRAME_MONDAI);
    EXPECT_EQ(d.problem, 2);
}

// With remove-all, only the range changes and every frame of it goes.
TEST(DeleteBlocks, RemoveAllTakesTheRangeOut) {
    block_fixture f(2, kSheet);
    f.build();
    const int32_t h = f.block(FRAME_B_QU_HEADER, 2), m = f.block(FRAME_MONDAI, 2);
    ASSERT_GE(f.ops.DeleteBlocks(h, h, m, 0, 1), 0);
    EXPECT_EQ(frames_layout(f.ops.blockText), "P m1 m1.1 m1.2 F2 m3 z o1 o1.1 o1.2 o2 o3 k1 k1.1 k1.2 k2 k3");
}

// The only problem of a later print asks M0267 before it goes; Cancel
// leaves the worksheet as it was.
TEST(DeleteBlocks, TheOnlyProblemOfALaterPrintAsksFirst) {
    block_fixture f(2, {{"00000001", 0}, {"00000002", 0}, {"00000003", 0, 1}}, {u"第1回", u"第2回"});
    f.build();
    const std::string before = f.text();
    const int32_t three = f.block(FRAME_MONDAI, 3);
    f.answer_ok = false;
    f.ops.SetWorkText(f.doc.m_internalXml);
    EXPECT_EQ(f.ops.DeleteBlockAt(three), -1);
    EXPECT_EQ(f.asked, std::vector<int>{267});
    EXPECT_TRUE(f.ops.listPlan.empty());
    EXPECT_EQ(f.text(), before);
    f.answer_ok = true;
    const deleted d = delete_at(f, three);
    ASSERT_GE(d.result, 0);
    EXPECT_EQ(d.after, "P m1 m2 z o1 o2 k1 k2 | P m3-x z o3-x k3-x");
    // Deleting a problem of the first print asks nothing.
    f.asked.clear();
    EXPECT_GE(delete_at(f, f.block(FRAME_MONDAI, 2)).result, 0);
    EXPECT_TRUE(f.asked.empty());
}

// The first problem of the worksheet: the caret goes to the block before
// the range, the print head.
TEST(DeleteBlocks, TheFirstProblemPutsTheCaretBeforeIt) {
    block_fixture f(1, kSheet);
    f.build();
    const deleted d = delete_at(f, f.block(FRAME_MONDAI, 1));
    ASSERT_GE(d.result, 0);
    EXPECT_EQ(d.type, FRAME_PTHEADER);
}

// A document without a worksheet root and blocks that are not there delete
// nothing.
TEST(DeleteBlocks, NothingToDelete) {
    block_fixture f(2, kSheet);
    f.build();
    f.ops.SetWorkText(f.doc.m_internalXml);
    EXPECT_EQ(f.ops.DeleteBlockAt(9999), -1);
    EXPECT_EQ(f.ops.DeleteBlocks(9999, 9999, 9999, 1, 0), -1);
    EXPECT_EQ(f.ops.DeleteBlockAt(f.block(FRAME_PTHEADER, 0)), -1);
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><other><frame type=\"mondai\" /></other>";
    const std::string kept = text;
    const int32_t m = f.block(FRAME_MONDAI, 3);
    EXPECT_EQ(f.ops.MarkRangeDeleted(text, m, m, 0, 0, 1), -1);
    EXPECT_EQ(text, kept);
}

TEST(CollectHiddenLargeFrameIds, HiddenLargeFramesOnly) {
    const std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><fctext>"
        "<frame type=\"mondai\" mondai-id=\"00000001\" show=\"0\"><p>a</p></frame>"
        "<frame type=\"mondai\" mondai-id=\"00000002\" show=\"0\" seq=\"1\"><p>b</p></frame>"
        "<frame type=\"kaito\" mondai-id=\"00000003\" show=\"0\"><p>c</p></frame>"
        "<frame type=\"mondai\" mondai-id=\"00000004\" show=\"1\"><p>d</p></frame>"
        "<frame type=\"ptheader\" mondai-id=\"00000005\" show=\"0\"><p>e</p></frame>"
        "</fctext>";
    struct row {
        int flag;
        int32_t kind;
        std::unordered_set<int32_t> want;
    };
    const row rows[] = {
        {0, -1, {1, 3}},
        {1, -1, {}},
        {0, FRAME_MONDAI, {1}},
        {0, FRAME_B_AN_HEADER, {3}},
    };
    for (const row& r : rows) {
        std::unordered_set<int32_t> ids;
        CollectHiddenLargeFrameIds(doc, ids, r.flag, r.kind);
        EXPECT_EQ(ids, r.want) << r.flag << " " << r.kind;
    }
}

// A rewritten worksheet past the 8,388,608 bytes it may hold is refused
// with M0179, the text as it was, instead of being cut.
TEST(DeleteBlocks, AnOversizedResultIsRefused) {
    block_fixture f(1, kSheet);
    f.build();
    std::string text = f.text();
    text.insert(text.find("</p>"), std::string(8388608, 'x'));
    const std::string kept = text;
    const int32_t m = f.block(FRAME_MONDAI, 3);
    EXPECT_EQ(f.ops.MarkRangeDeleted(text, m, m, 0, 0, 0), -1);
    EXPECT_EQ(text, kept);
    EXPECT_EQ(f.shown, std::vector<int>{179});
}
