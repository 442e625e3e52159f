/*
 * Exercises the clipboard enablers and handlers on a small worksheet with a recording clipboard in
 * place of the system's. Each test puts the caret or selection at known text, sets the inputs or
 * hooks by hand and checks the result. The enabler tests change one condition at a time from an
 * enabled state, so that a refusal can be traced to its cause.
 */
#include "main/app/clipboard_commands.h"

#include <gtest/gtest.h>

#include "main/commands/core/block_clipboard_decode.h"
#include "main/commands/core/clipboard_block.h"
#include "main/commands/clipboard_test_support.h"

namespace {

// The block of the block commands: the text, its zero, the size and the
// folder field, no part lists.
std::string bare_block(const std::string& fragment) {
    std::string block, msg;
    EXPECT_EQ(BuildClipboardBlock(fragment, "/x/0001", "", block, msg), 0);
    // The last byte goes before the size is taken, so the size written below is that of the
    // shortened block.
    block.pop_back();
    // The first zero ends the text, and the four bytes after it take the size, lowest byte first:
    // 300 would be stored as 2C 01 00 00.
    const std::size_t n = block.find('\0');
    for (int i = 0; i < 4; ++i)
        block[n + 1 + size_t(i)] = char((block.size() >> (8 * i)) & 0xFF);
    return block;
}

// The inputs point into the sheet and the clipboard, so later changes to either are seen without
// building them again; both must outlive the result.
edit_command_inputs inputs(clip_sheet& s, const Clipboard& clip) {
    edit_command_inputs in;
    in.segs = &s.d.ctx;
    in.block_segment = s.env.block_segment;
    in.problems = &s.d.problems;
    in.has_document = true;
    in.clipboard = &clip;
    return in;
}

}  // namespace

TEST(ClipboardCommands, CopyEnabler) {
    data_root_dir root("app_clip_copy");
    recording_clipboard clip;
    clip_sheet s(root.work(), clip);
    edit_command_inputs in = inputs(s, clip);
    // A bare caret after a click on a character: Copy, Cut and Delete grey.
    s.caret_before({u"二番"});
    in.hit_object = s.d.find(u"二番");
    EXPECT_FALSE(OnUpdateEditCopy(in));
    // A click on a formula part enables them.
    in.hit_object = s.d.find_kind(FSEG_FORMULA);
    // A negative index would count as no hit and let the next check pass without testing a
    // formula.
    ASSERT_GE(in.hit_object, 0);
    EXPECT_TRUE(OnUpdateEditCopy(in));
    // A selection enables the command before the hit object is looked at.
    s.select({u"番の"}, {u"題文"});
    in.hit_object = -1;
    EXPECT_TRUE(OnUpdateEditCopy(in));
}

TEST(ClipboardCommands, PasteEnabler) {
    data_root_dir root("app_clip_paste");
    recording_clipboard clip;
    clip_sheet s(root.work(), clip);
    edit_command_inputs in = inputs(s, clip);
    s.caret_before({u"二番"});
    EXPECT_FALSE(OnUpdateEditPaste(in));  // nothing on the clipboard
    clip.put_text("文字");
    // This enabled state is the base for the refusals below; each switch is put back before the
    // next is tried.
    EXPECT_TRUE(OnUpdateEditPaste(in));
    in.select_all = 1;
    EXPECT_FALSE(OnUpdateEditPaste(in));
    in.select_all = 0;
    in.has_document = false;
    EXPECT_FALSE(OnUpdateEditPaste(in));
    in.has_document = true;

    // A selection over two frames greys Paste, not Copy.
    s.select({u"最初"}, {u"二番"});
    // The clipboard still holds the plain text accepted above, so the two frames are what refuses
    // the paste.
    EXPECT_FALSE(OnUpdateEditPaste(in));
    EXPECT_TRUE(OnUpdateEditCopy(in));

    // A whole-problem block greys it everywhere; so does text of frames.
    s.caret_before({u"二番"});
    clip.put_block(bare_block("<fctext><frame type=\"mondai\"></frame></fctext>"), "");
    EXPECT_FALSE(OnUpdateEditPaste(in));
    const fseg block_seg =
        CaretBlockSegment(s.d.ctx, in.block_segment, s.d.seg(s.d.ctx.caret_rec.seg).owner_frame);
    // Confirms the ground of the refusal: the block can be pasted whole at the caret's frame,
    // which turns the text paste off.
    EXPECT_EQ(CanPasteBlock(block_seg.frame.frame_type, clip), 1);
    clip.put_text("<frame type=\"mondai\">");
    EXPECT_EQ(ClipboardHoldsFrames(clip), 1);
    EXPECT_FALSE(OnUpdateEditPaste(in));
}

TEST(ClipboardCommands, OwnersAndCopyInfo) {
    data_root_dir root("app_clip_owner");
    recording_clipboard clip;
    clip_sheet s(root.work(), clip);
    EXPECT_EQ(FindOwnerFrameSegment(s.d.ctx, 0), 0);
    EXPECT_EQ(FindOwnerFrameSegment(s.d.ctx, -3), -1);
    const int c = s.d.find(u"二番");
    const int owner = FindOwnerFrameSegment(s.d.ctx, c);
    // The owner must be a real segment before its frame is read.
    ASSERT_GT(owner, 0);
    EXPECT_EQ(s.d.seg(owner).frame.mondai_id, 90000002);
    EXPECT_EQ(SelectionSpansTableCells(s.d.ctx), 0);

    s.select({u"最初"}, {u"二番"});
    // One entry per problem, in worksheet order, each as id, colon, number and a closing comma.
    const std::string list = CollectCopyInfoList(s.d.ctx, [](int32_t id) { return id == 90000001 ? 7 : 8; });
    EXPECT_EQ(list, "90000001:7,90000002:8,");
    // A problem whose number is 0 is left out, so here the list is empty.
    EXPECT_EQ(CollectCopyInfoList(s.d.ctx, [](int32_t) { return 0; }), "");

    // Inserting: a shown frame of a problem takes it.
    s.caret_before({u"二番"});
    // 0 lets the insert through; OnUpdateEditPaste refuses on 1.
    EXPECT_EQ(CheckCaretFrameForInsert(s.d.ctx, s.env.block_segment, s.d.problems, 1), 0);
}

TEST(ClipboardCommands, HandlersWriteTheCopyInfo) {
    data_root_dir root("app_clip_handlers");
    recording_clipboard clip;
    clip_sheet s(root.work(), clip);
    std::vector<std::string> written;
    int redraws = 0;
    edit_command_hooks hooks;
    hooks.redraw = [&] { ++redraws; };
    hooks.write_copy_info = [&](const std::string& l) { written.push_back(l); };
    hooks.problem_number = [](int32_t) { return 3; };
    s.select({u"番の"}, {u"題文"});
    ASSERT_EQ(OnEditCopy(s.env, hooks), 1);
    EXPECT_EQ(written, std::vector<std::string>{"90000002:3,"});
    // A copy leaves the worksheet as it was, so nothing is redrawn.
    EXPECT_EQ(redraws, 0);
    s.caret_before({u"二つ"});
    ASSERT_EQ(OnEditPaste(s.env, hooks), 1);
    EXPECT_EQ(redraws, 1);
    // The paste needed a bare caret, so the cut has to select its text again.
    s.select({u"番の"}, {u"題文"});
    ASSERT_EQ(OnEditCut(s.env, hooks), 1);
    EXPECT_EQ(redraws, 2);
    // One list from the copy and one from the cut; the paste between them added none.
    EXPECT_EQ(written.size(), 2u);
}
