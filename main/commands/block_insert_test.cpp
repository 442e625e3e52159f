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

block_insert_env env_of(command_sheet& s) {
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

    caret_in_first(s, FRAME_MONDAI);
    block_insert_env env = env_of(s);
    edit_commands_env ce = s.commands.env();
    int calls = 0;
    ce.compose = [&] { return ++calls == 1 ? 2 : s.doc.Recompose(2, s.style, 0); };
    s.commands.attach(ce);
    block_insert_result r;
    EXPECT_EQ(InsertLargeProblemBlock(env, r), 0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(s.text(), before);
    EXPECT_EQ(s.commands.history().undo_count(), undo_count);
    EXPECT_NE(s.text().find("前の編集"), std::string::npos);
}
