#include "main/commands/block_insert.h"

#include <gtest/gtest.h>

#include "main/commands/commands_test_support.h"
#include "main/compose/frame_types.h"

namespace {

// The caret before the first character of the frame of that type.
void caret_in_first(command_sheet& s, int32_t type) {
    for (int i = 0; i < s.ctx().seg_count; ++i) {
        const fseg& f = s.seg(i);
        if (f.kind != FSEG_FRAME || f.frame.frame_type != type) continue;
        for (int k = i + 1; k < s.ctx().seg_count; ++k)
            if (s.seg(k).kind == FSEG_CHAR && s.seg(k).owner_frame == f.owner_frame) {
                s.caret(k, 1);
                return;
            }
    }
    ADD_FAILURE() << "no frame of type " << type;
}

block_insert_env insert_env_of(command_sheet& s) {
    block_insert_env e;
    e.doc = &s.doc;
    e.commands = &s.commands;
    e.style = &s.style;
    e.problems = &s.d.problems;
    e.show = [&s](int n) { s.shown.push_back(std::to_string(n)); };
    return e;
}

}  // namespace

// A composition that fails after the new text was stored brings back the
// text before the command and leaves the history as it was: the teacher's
// previous edit is not undone with it.
TEST(BlockInsert, AFailedCompositionKeepsTheEarlierEdit) {
    command_sheet s;
    // An earlier edit, filed.
    std::string edited = s.text();
    const std::size_t at = edited.find("</p>");
    ASSERT_NE(at, std::string::npos);
    edited.insert(at, "前の編集");
    ASSERT_EQ(s.commands.ApplyEdit(edited, 0), 1);
    const std::string before = s.text();
    const std::size_t undo_count = s.commands.history().undo_count();

    // The large and the small problem block.
    for (auto* body : {&InsertLargeProblemBlock, &InsertSmallProblemBlock}) {
        caret_in_first(s, FRAME_MONDAI);
        block_insert_env env = insert_env_of(s);
        edit_commands_env ce = s.commands.env();
        int calls = 0;
        ce.compose = [&] { return ++calls == 1 ? 2 : s.doc.Recompose(2, s.style, 0); };
        s.commands.attach(ce);
        block_insert_result r;
        EXPECT_EQ(body(env, r), 0);
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(s.text(), before);
        EXPECT_EQ(s.commands.history().undo_count(), undo_count);
        EXPECT_NE(s.text().find("前の編集"), std::string::npos);
    }
}

// The new small problem's frames back among the problem's frames, with the
// caret in the large problem's own frames: after the own frame of each part,
// a part without one losing its frame unless the flags name a fallback; with
// the caret in small problem 1, after that small problem's frames.
TEST(BlockInsert, PendingSmallFramesFindTheirPlaces) {
    auto frame = [](std::string_view type, std::string_view seq, std::string_view body) {
        return "<frame mondai-id=\"00000001\"" + std::string(seq) + " type=\"" + std::string(type) + "\">" +
               std::string(body) + "</frame>";
    };
    pending_small_frames p;
    p.frames = {frame("mondai", "", "<ins><p><tab />n</p>"), frame("kotae", "", "<ins><p><tab />o</p>"),
                frame("kaito", "", "<ins><p><tab />k</p>")};
    const std::string n0 = frame("mondai", "", "<p><tab />n</p>"), n1 = frame("kotae", "", "<p><tab />o</p>"),
                      n2 = frame("kaito", "", "<p><tab />k</p>"), n1_untabbed = frame("kotae", "", "<p>o</p>"),
                      n2_untabbed = frame("kaito", "", "<p>k</p>");
    const std::string q = frame("mondai", "", "Q"), e = frame("kaito", "", "E"), a = frame("kotae", "", "A");
    const std::string q1 = frame("mondai", " seq=\"1\"", "q"), e1 = frame("kaito", " seq=\"1\"", "e");
    struct row {
        std::string doc;
        int32_t seq;
        bool no_parts, explanation_only;
        std::string want;
    };
    const row rows[] = {
        // Own question and explanation frames: no answer frame to follow.
        {"<fctext>" + q + p.frames[0] + e + p.frames[1] + p.frames[2] + "</fctext>", 0, false, false,
         "<fctext>" + q + "\r\n" + n0 + e + "\r\n" + n2 + "</fctext>"},
        // Every part has its own frame; a column break stays behind the anchor.
        {"<fctext>" + q + "<cbreak />" + p.frames[0] + a + p.frames[1] + e + p.frames[2] + "</fctext>", 0, false,
         false, "<fctext>" + q + "<cbreak />\r\n" + n0 + a + "\r\n" + n1 + e + "\r\n" + n2 + "</fctext>"},
        // Only explanations: the answer frame after the explanation, untabbed
        // (the new explanation frame right behind its anchor).
        {"<fctext>" + q + e + "</fctext>" + p.frames[1], 0, false, true,
         "<fctext>" + q + "\r\n" + n0 + e + "\r\n" + n2 + "\r\n" + n1_untabbed + "</fctext>"},
        // No answer parts: answer after the new question, explanation after it.
        {"<fctext>" + q + p.frames[0] + p.frames[1] + p.frames[2] + "</fctext>", 0, true, false,
         "<fctext>" + q + "\r\n" + n0 + "\r\n" + n1 + "\r\n" + n2_untabbed + "</fctext>"},
        // The caret in small problem 1: behind its frames.
        {"<fctext>" + q + q1 + frame("mondai", " seq=\"2\"", "r") + e + e1 + p.frames[0] + p.frames[2] + "</fctext>",
         1, false, false,
         "<fctext>" + q + q1 + n0 + frame("mondai", " seq=\"2\"", "r") + e + e1 + n2 + "</fctext>"},
    };
    mondai_array problems;
    problems.entries.resize(1);
    problems.count = 1;
    problems.entries[0].id = "00000001";
    problems.entries[0].subs.resize(2);
    for (const row& r : rows) {
        pending_small_frames flags = p;
        flags.no_parts = r.no_parts;
        flags.explanation_only = r.explanation_only;
        EXPECT_EQ(PlacePendingSmallFrames(r.doc, flags, r.seq, 1, &problems), r.want) << r.doc;
    }
}
