// The edit engine over a worksheet held by the document: the print-break
// marking and the copy body read the document's block index through the
// lookup the document fills.
#include "main/document/edit_blocks.h"

#include <gtest/gtest.h>

#include "main/document/document_test_support.h"
#include "main/editengine/copy_cut.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/marking.h"

namespace {

std::string frame_of(std::string_view type, int problem, std::string_view text) {
    const std::string id = problem > 0 ? "mondai-id=\"" + sample_problem_id(problem) + "\" " : "";
    return sheet_frame(id + "type=\"" + std::string(type) + "\" show=\"1\"", {std::string(text)});
}

// Two prints, the answers of each after its questions: frames 1 to 9 the
// first print (head, three questions, the answers heading, the answers of
// problem 1, two of problem 2, problem 3's), then a print break, frames 10
// to 12 the second print.
std::string answers_after_questions() {
    return worksheet_text({title_frame("第1回"), frame_of("mondai", 1, "問一"), frame_of("mondai", 2, "問二"),
                           frame_of("mondai", 3, "問三"), frame_of("zenkaito", 0, "解答"),
                           frame_of("kotae", 1, "答一"), frame_of("kotae", 2, "答二"),
                           frame_of("kaito", 2, "解説二"), frame_of("kotae", 3, "答三"),
                           "<ptbreak reset-page=\"false\" reset-daimon=\"false\" />", title_frame("第2回"),
                           frame_of("mondai", 4, "問四"), frame_of("kotae", 4, "答四")});
}

// One print whose answers follow each question: head, problem 1 and its
// answer, problem 2 with an answer and an explanation, problem 3.
std::string answers_after_each_question() {
    return worksheet_text({title_frame("第1回"), frame_of("mondai", 1, "問一"), frame_of("kotae", 1, "答一"),
                           frame_of("mondai", 2, "問二"), frame_of("kotae", 2, "答二"),
                           frame_of("kaito", 2, "解説二"), frame_of("mondai", 3, "問三")});
}

struct edit_doc : doc_fixture {
    edit_doc() {
        view.show_answers = 1;
        view.show_explanations = 1;
    }
};

// The markers written before the frames (1-based, by frame id) and right
// behind their start tags, as "id:marker" in document order.
std::vector<std::string> frame_markers(const std::string& doc) {
    std::vector<std::string> found;
    int frame = 0;
    for (std::size_t at = doc.find("<frame "); at != std::string::npos; at = doc.find("<frame ", at + 1)) {
        ++frame;
        for (std::string_view m : {kMarkPtbreakMondai, kMarkPtbreakKaito, kMarkDelBreak})
            if (at >= m.size() && std::string_view(doc).substr(at - m.size(), m.size()) == m)
                found.push_back(std::to_string(frame) + ":" + std::string(m));
        const std::size_t gt = doc.find('>', at);
        if (std::string_view(doc).substr(gt + 1).starts_with(kMarkPtbreakKaitoTemp))
            found.push_back(std::to_string(frame) + ":" + std::string(kMarkPtbreakKaitoTemp));
    }
    return found;
}

TEST(PrintBreakMarking, MarkersChosenByTheNeighbouringBlocks) {
    using markers = std::vector<std::string>;
    const std::string mondai(kMarkPtbreakMondai), kaito(kMarkPtbreakKaito), temp(kMarkPtbreakKaitoTemp),
        del(kMarkDelBreak);
    const struct {
        const char* name;
        bool interleaved;
        int insert, remove, temp_flag, answer_block, problem_block, remove_block;
        markers expected;
    } cases[] = {
        // A break before problem 2: its question and its first answer frame.
        {"break before problem 2", false, 1, 0, 0, -1, 3, 0, {"3:" + mondai, "7:" + kaito}},
        // The answer side named by a block of its own problem.
        {"answer block named", false, 1, 0, 0, 8, 3, 0, {"3:" + mondai, "7:" + kaito}},
        {"answer of another problem", false, 1, 0, 0, 9, 3, 0, {"3:" + mondai, "9:" + kaito}},
        // The first problem of the worksheet follows no problem.
        {"first problem", false, 1, 0, 0, -1, 2, 0, {"6:" + kaito}},
        // Insertion goes before removal.
        {"insert and remove", false, 1, 1, 0, -1, 3, 10, {"3:" + mondai, "7:" + kaito}},
        {"remove the second print's break", false, 0, 1, 0, -1, 0, 10, {"10:" + del}},
        {"remove names no print head", false, 0, 1, 0, -1, 0, 11, {}},
        {"remove the first print head", false, 0, 1, 0, -1, 0, 1, {"1:" + del}},
        {"nothing asked", false, 0, 0, 1, -1, 3, 10, {}},
        // Answers after each question: the answer frames follow their own
        // problem, so the temporary marker goes into problem 2's last one.
        {"temporary answer marker", true, 1, 0, 1, -1, 4, 0, {"4:" + mondai, "6:" + temp}},
        {"no temporary marker unasked", true, 1, 0, 0, -1, 4, 0, {"4:" + mondai}},
    };
    for (const auto& c : cases) {
        edit_doc f;
        ASSERT_EQ(f.compose(c.interleaved ? answers_after_each_question() : answers_after_questions()), 0)
            << f.w.msg;
        fcmini_edit_ctx ctx;
        ctx.pbreak_insert = c.insert;
        ctx.pbreak_remove = c.remove;
        ctx.pbreak_temp_flag = c.temp_flag;
        ctx.pbreak_answer_block = c.answer_block;
        ctx.pbreak_problem_block = c.problem_block;
        ctx.pbreak_remove_block = c.remove_block;
        std::string out, msg;
        ASSERT_EQ(mark_and_restore_pbreak(ctx, DocumentBlockLookup(f.doc), f.doc.m_internalXml, out, msg), 0)
            << c.name << ": " << msg;
        EXPECT_EQ(frame_markers(out), c.expected) << c.name << "\n" << out;
        // Apart from its markers the text is the restored document.
        std::string plain;
        ASSERT_EQ(mark_and_restore_target_frame(-1, f.doc.m_internalXml, plain, msg), 0);
        for (std::string_view m :
             {kMarkPtbreakMondai, kMarkPtbreakKaito, kMarkPtbreakKaitoTemp, kMarkDelBreak})
            remove_every(out, m);
        EXPECT_EQ(out, plain) << c.name;
    }
}

TEST(PrintBreakMarking, WithoutABlockIndexNothingIsMarked) {
    edit_doc f;
    ASSERT_EQ(f.compose(answers_after_questions()), 0) << f.w.msg;
    fcmini_edit_ctx ctx;
    ctx.pbreak_insert = 1;
    ctx.pbreak_answer_block = -1;
    ctx.pbreak_problem_block = 3;
    std::string out, msg;
    ASSERT_EQ(mark_and_restore_pbreak(ctx, {}, f.doc.m_internalXml, out, msg), 0);
    EXPECT_EQ(frame_markers(out), std::vector<std::string>{});
    // A damaged internal form fails as every restore does.
    std::string damaged = f.doc.m_internalXml;
    damaged.insert(damaged.find("<p>") + 3, "12");
    EXPECT_EQ(mark_and_restore_pbreak(ctx, DocumentBlockLookup(f.doc), damaged, out, msg), -1);
    EXPECT_EQ(msg, kMarkDamaged);
}

// A print head whose blank for the name is an underline without a frame
// kind: a copy from just before the underline's start into it carries the
// underline as a thin one, which the copy body knows by the caret block's
// type in the document's index.
TEST(CopyInAPrintHead, TheUnderlineGetsItsFrameKind) {
    edit_doc f;
    ASSERT_EQ(f.compose(worksheet_text(
                  {title_frame("氏名<ul-s />なまえらん<ul-e />"), frame_of("mondai", 1, "問一")})),
              0)
        << f.w.msg;
    // From behind "名" (before the underline's start) to "ま".
    const int first = f.w.find(u"名");
    const int last = f.w.find(u"ま");
    ASSERT_GT(first, 0);
    ASSERT_GT(last, first);
    const fseg& a = f.w.seg(first);
    const fseg& b = f.w.seg(last);
    auto copy = [&](const edit_env& env) {
        fcmini_edit_ctx ctx;
        ctx.start_frame = a.owner_frame;
        ctx.start_moji = a.moji_id;
        ctx.start_side = 2;
        ctx.end_frame = b.owner_frame;
        ctx.end_moji = b.moji_id;
        ctx.end_side = 2;
        ctx.caret_font_name = "ＭＳ 明朝";
        ctx.caret_font_size = 10.5f;
        f.w.ctx.anchor_rec = caret_pos{};
        f.w.ctx.anchor_rec.seg = first;
        f.w.ctx.anchor_rec.side = 2;
        f.w.ctx.caret_rec = caret_pos{};
        f.w.ctx.caret_rec.seg = last;
        f.w.ctx.caret_rec.side = 2;
        std::string out, msg;
        EXPECT_EQ(fcmini_update_text_copy(f.doc.m_internalXml, ctx, out, msg, env), 0) << msg;
        return ctx.copied_fragment;
    };
    const std::string in_head = copy(DocumentEditEnv(f.doc, f.view, &f.style));
    EXPECT_TRUE(in_head.starts_with("<ul-s frame=\"thin\" />")) << in_head;
    EXPECT_TRUE(in_head.ends_with("なま<ul-e />")) << in_head;
    // Without the document's index the block is unknown: the range alone.
    const std::string unknown = copy(edit_env{f.w.ctx, f.view, nullptr, &f.style});
    EXPECT_EQ(unknown.find("frame=\"thin\""), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("なま"), std::string::npos) << unknown;
}

}  // namespace
