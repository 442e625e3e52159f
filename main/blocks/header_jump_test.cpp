// ヘッダを追加する, フッタを追加する and the anchored picture's 削除 over a
// built worksheet (where the new frame goes, and the block the caret is put
// in), and the jumps and block steps by their tables of cases.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "main/blocks/blocks_test_support.h"

namespace fs = std::filesystem;

namespace {

std::string id8(int n) {
    char id[16];
    std::snprintf(id, sizeof id, "%08d", n);
    return id;
}

// Problem 1 whole, problem 2 with two small problems, problem 3 whole, in
// the order given, every part shown.
struct head_sheet : block_fixture {
    fs::path work = fs::temp_directory_path() / ("blocks_head_" + std::to_string(getpid()));
    int resets = 0;
    explicit head_sheet(int order = MONDAITHENKAITO)
        : block_fixture(order, {{id8(1), 0}, {id8(2), 2}, {id8(3), 0}}) {
        fs::create_directories(work);
        env.mid_file = work / "mid.xml";
        env.fin_file = work / "fin.xml";
        env.reset_format_toolbar = [this] { ++resets; };
        build();
    }
    ~head_sheet() { fs::remove_all(work); }
    // The layout after adding to the block: the new text's frames.
    std::string added(bool header, int32_t block) {
        EXPECT_EQ(ops.SetWorkText(doc.m_internalXml), 1);
        const int32_t r = header ? ops.AddHeader(block) : ops.AddFooter(block);
        if (r < 0) return "-";
        return frames_layout(ops.blockText);
    }
};

}  // namespace

// Where a header or footer goes by the caret's frame: a large problem's
// footer after its small problems, a header from a footer in front of the
// footer's problem, a small explanation's footer behind that frame alone.
TEST(HeadersAndFooters, ByTheCaretsFrame) {
    head_sheet s;
    const std::string plain = frames_layout(s.text());
    ASSERT_NE(plain.find("m1 m2 m2.1 m2.2 m3"), std::string::npos) << plain;
    struct row {
        bool header;
        int32_t type, mondai, seq;
        std::string expect;  // the stretch the new frame stands in
    };
    const row rows[] = {
        {true, FRAME_MONDAI, 2, 0, "m1 H2 m2 m2.1"},
        {false, FRAME_MONDAI, 2, 0, "m2.2 F2 m3"},
        {false, FRAME_MONDAI, 2, 1, "m2.1 F2.1 m2.2"},
        {true, FRAME_KOTAE, 2, 1, "o2 H2.1 o2.1"},
        {false, FRAME_KAITO, 2, 2, "k2.2 F2.2 k3"},
        {true, FRAME_KAITO, 3, 0, "k2.2 H3 k3"},
    };
    for (const row& r : rows) {
        const std::string l = s.added(r.header, s.block(r.type, r.mondai, r.seq));
        EXPECT_NE(l.find(r.expect), std::string::npos) << r.expect << " in " << l;
    }
    EXPECT_EQ(s.resets, int(std::size(rows)));
    // From a footer, the header goes in front of the footer's problem.
    ASSERT_EQ(s.store(s.ops.blockText.empty() ? s.text() : s.text()), 0);
    s.added(false, s.block(FRAME_MONDAI, 2));
    ASSERT_EQ(s.store(s.ops.blockText), 0) << s.w.msg;
    const int32_t footer = s.block(FRAME_B_QU_FOOTER, 2);
    ASSERT_GT(footer, 0);
    EXPECT_NE(s.added(true, footer).find("m1 H2 m2 m2.1"), std::string::npos);
    // No rule for a print head or the all-answers heading: nothing changes.
    EXPECT_EQ(s.added(true, s.block(FRAME_PTHEADER, 0)), "-");
    EXPECT_EQ(s.added(false, s.block(FRAME_ZENKAITO, 0)), "-");
}

// The spacing texts of the new frame always have two decimals.
TEST(HeadersAndFooters, SpacingHasTwoDecimals) {
    head_sheet s;
    ASSERT_EQ(s.ops.SetWorkText(s.doc.m_internalXml), 1);
    ASSERT_GT(s.ops.AddHeader(s.block(FRAME_MONDAI, 2, 1)), 0);
    for (const std::string& t :
         {s.ops.blockEditCtx.space_text_1, s.ops.blockEditCtx.space_text_2, s.ops.blockEditCtx.space_text_3}) {
        const std::size_t dot = t.find('.');
        ASSERT_NE(dot, std::string::npos) << t;
        EXPECT_EQ(t.substr(dot + 3), "pt") << t;
    }
}

// Nothing to remove: the anchored picture's 削除 reports failure and leaves
// the block text empty.
TEST(HeadersAndFooters, RemovingNoAnchoredPictureStoresNothing) {
    head_sheet s;
    ASSERT_EQ(s.ops.SetWorkText(s.doc.m_internalXml), 1);
    const int c = s.first_char(s.block(FRAME_MONDAI, 2));
    EXPECT_EQ(s.ops.DeleteAnchoredImage(c), 0);
    EXPECT_TRUE(s.ops.blockText.empty());
    EXPECT_EQ(s.ops.DeleteAnchoredImage(-1), 0);
}

TEST(BlockJumps, ByTheCaretsFrame) {
    head_sheet s;
    struct row {
        int kind;  // 0 problem, 1 explanation, 2 answer
        int32_t from_type, mondai, seq;
        int32_t to_type, to_seq;  // 0: no jump
    };
    const row rows[] = {
        {1, FRAME_MONDAI, 2, 0, FRAME_KAITO, 0},  {1, FRAME_MONDAI, 2, 1, FRAME_KAITO, 1},
        {1, FRAME_KOTAE, 2, 2, FRAME_KAITO, 2},   {2, FRAME_MONDAI, 1, 0, FRAME_KOTAE, 0},
        {2, FRAME_KAITO, 2, 1, FRAME_KOTAE, 1},   {0, FRAME_KOTAE, 2, 2, FRAME_MONDAI, 2},
        {0, FRAME_KAITO, 3, 0, FRAME_MONDAI, 0},  {2, FRAME_KOTAE, 2, 0, 0, 0},
        {0, FRAME_MONDAI, 2, 0, 0, 0},            {1, FRAME_PTHEADER, 0, 0, 0, 0},
    };
    for (const row& r : rows) {
        const int32_t from = s.block(r.from_type, r.mondai, r.seq);
        const int32_t got = r.kind == 0 ? s.ops.JumpToProblem(from)
                            : r.kind == 1 ? s.ops.JumpToExplanation(from)
                                          : s.ops.JumpToAnswer(from);
        const int32_t want = r.to_type ? s.block(r.to_type, r.mondai, r.to_seq) : -1;
        EXPECT_EQ(got, want) << r.kind << " from " << r.from_type << "/" << r.mondai << "." << r.seq;
    }
    // A hidden explanation is no target.
    std::string text = s.text();
    const std::string kaito = "type=\"kaito\" mondai-id=\"" + id8(1) + "\"";
    std::size_t at = text.find("mondai-id=\"" + id8(1) + "\"", text.find("type=\"kaito\""));
    (void)kaito;
    ASSERT_NE(at, std::string::npos);
    const std::size_t tag = text.rfind("<frame ", at);
    const std::size_t show = text.find("show=\"1\"", tag);
    ASSERT_LT(show, text.find('>', tag));
    text.replace(show, 8, "show=\"0\"");
    ASSERT_EQ(s.store(text), 0) << s.w.msg;
    EXPECT_EQ(s.ops.JumpToExplanation(s.block(FRAME_MONDAI, 1)), -1);
}

// The placeholder paragraph of an explanation or answer frame.
TEST(BlockJumps, EmptyAnswerFrames) {
    const std::string icon = "<font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />";
    const std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><fctext>"
                            "<frame type=\"kaito\" mondai-id=\"00000002\"><p>" + icon + "B</p><p></p></frame>"
                            "<frame type=\"kotae\" mondai-id=\"00000002\" seq=\"1\"><p>" + icon + "A</p></frame>"
                            "<frame type=\"kotae\" mondai-id=\"00000002\"><p>答</p></frame></fctext>";
    EXPECT_EQ(IsEmptyAnswerFrame(doc, 2, FRAME_KAITO, 0), 1);
    EXPECT_EQ(IsEmptyAnswerFrame(doc, 2, FRAME_KOTAE, 1), 1);
    EXPECT_EQ(IsEmptyAnswerFrame(doc, 2, FRAME_KOTAE, 0), 0);
    EXPECT_EQ(IsEmptyAnswerFrame(doc, 3, FRAME_KAITO, 0), 0);
    EXPECT_EQ(IsEmptyAnswerFrame(doc, 2, FRAME_MONDAI, 0), 0);
}

// Ctrl+Down from the last problem's last block comes round to the first
// problem's first block and never stops on the all-answers heading;
// Alt+Shift+Down visits the questions, then the explanations.
TEST(BlockJumps, StepsByBlockAndByProblem) {
    head_sheet s;
    const block_index_walk w = s.ops.blocks();
    std::vector<block_info> blocks;
    for (block_info b = w.first(); !b.none(); b = w.next(b)) blocks.push_back(b);
    int32_t first_problem = -1, last_problem = -1;
    for (const block_info& b : blocks) {
        if (first_problem < 0 && b.mondai == 1) first_problem = b.id;
        if (b.mondai == 3) last_problem = b.id;
    }
    s.caret_in(last_problem);
    EXPECT_EQ(s.ops.GotoNextBlock(), first_problem);
    s.caret_in(first_problem);
    EXPECT_EQ(s.ops.GotoPreviousBlock(), last_problem);
    const int32_t heading = s.block(FRAME_ZENKAITO, 0);
    ASSERT_GT(heading, 1);
    s.caret_in(heading - 1);
    EXPECT_EQ(s.ops.GotoNextBlock(), heading + 1);

    // By problem, from the first question: every question, then every
    // explanation (the large problem's), then the first question again.
    std::vector<std::string> visited;
    int32_t at = s.block(FRAME_MONDAI, 1);
    for (int k = 0; k < 7; ++k) {
        s.caret_in(at);
        at = s.ops.GotoNextProblem();
        ASSERT_GT(at, 0);
        const block_info b = w.at(at);
        visited.push_back((b.type == FRAME_MONDAI ? "m" : b.type == FRAME_KAITO ? "k" : "?") +
                          std::to_string(b.mondai) + (b.seq ? "." + std::to_string(b.seq) : ""));
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"m2", "m3", "k1", "k2", "k3", "m1", "m2"}));
    // Backwards lands on each problem's large block.
    s.caret_in(s.block(FRAME_KAITO, 1));
    EXPECT_EQ(s.ops.GotoPreviousProblem(), s.block(FRAME_MONDAI, 3));
    s.caret_in(s.block(FRAME_MONDAI, 3));
    EXPECT_EQ(s.ops.GotoPreviousProblem(), s.block(FRAME_MONDAI, 2));
}
