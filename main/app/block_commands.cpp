/*
 * Carries out the block commands of the worksheet and answers whether each can run now. A command
 * starts with prepare, which takes the document level with the view; an editing command then has
 * CBlockOperations build a new text, stores and composes it, and ends in finish, which rebuilds
 * the view and puts the caret back. Frames get new numbers in the rebuild, so a block is carried
 * across it as a frame_key. The jumps and steps move only the caret and skip the store. A command
 * returns 1 when it was carried out and 0 when it was refused or taken back.
 */
#include "main/app/block_commands.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "main/app/command_ids.h"
#include "main/app/message_box.h"
#include "main/commands/core/block_clipboard_decode.h"
#include "main/commands/core/clipboard.h"
#include "main/commands/core/clipboard_block.h"
#include "main/commands/edit_commands.h"
#include "main/compose/caret_stops.h"
#include "main/compose/hit_testing.h"
#include "main/document/print_doc.h"
#include "main/document/records/print_style.h"
#include "main/document/records/work_modes.h"
#include "main/editengine/runs_to_text.h"
#include "main/view/view_state.h"

namespace {

// A block as the rebuilt worksheet finds it again (it numbers its frames
// anew).
struct frame_key {
    int32_t type = 0, mondai = 0, seq = 0;
    bool matches(const fseg& s, bool with_seq = true) const {
        return s.frame.frame_type == type && s.frame.mondai_id == mondai && (!with_seq || s.frame.seq == seq);
    }
};

// Valid only for a frame number of the document as it stands now, so the moment of the call
// matters: before the store for a block of the old text, after the composition for one of the new.
frame_key key_of(CPrintDoc& doc, int32_t block) {
    doc.m_blockIndexDirty = 1;
    const fseg s = doc.GetBlockSegment(block);
    return {s.frame.frame_type, s.frame.mondai_id, s.frame.seq};
}

// Returns the present frame number of the first match in index order, or -1. Without with_seq, the
// first block of the type and problem is taken whatever its sequence.
int32_t find_block(CPrintDoc& doc, const frame_key& key, bool with_seq = true) {
    doc.m_blockIndexDirty = 1;
    const int n = doc.GetBlockCount();
    for (int k = 0; k < n; ++k) {
        const fseg s = doc.GetBlockSegment(doc.GetBlockIdAt(k));
        if (key.matches(s, with_seq)) return s.frame.frame_no;
    }
    return -1;
}

// The current document, its block index fresh, the view's text taken level
// first; null when a command cannot run.
CPrintDoc* prepare(block_command_host& host) {
    // The document is fetched after sync, so the checks below see the state that sync leaves.
    // CBlockOperations works on host.env, whose doc is set here, so prepare has to run before the
    // commands use one.
    if (!host.commands || !host.ctx || (host.busy && *host.busy)) return nullptr;
    if (host.sync) host.sync();
    CPrintDoc* doc = host.commands->env().doc;
    if (!doc || !doc->m_xmlText || !doc->env.ctx) return nullptr;
    doc->m_blockIndexDirty = 1;
    host.ctx->full_recompose = 1;
    host.env.doc = doc;
    return doc;
}

bool mydb_print_view(const block_command_host& host) {
    return host.work_mode == WORK_MODE_MYDB && host.display_state == DISPLAY_PRINT;
}

// The block of a single-block command: the anchor's frame with a selection,
// the caret's without one.
int32_t command_block(const fcmini_ctx& ctx) {
    const block_selection s = SelectedBlocks(ctx);
    return s.selected ? s.anchor : s.caret;
}

// Stores and composes the body's text: true when composed. A store the
// document refuses ends the command (it showed M0043); a composition that
// fails shows the message and goes back to the document before.
bool store_and_compose(block_command_host& host, CPrintDoc& doc, const std::string& text, int message) {
    CEditCommands& commands = *host.commands;
    // A refused store leaves nothing to take back, so no undo step is pushed.
    if (doc.SetXmlText(text) != 1) return false;
    if (commands.Compose() == 0) return true;
    ShowMessage(message, MSG_OK, {}, MSG_ICON_ERROR);
    // The failed text is pushed as a step of its own so that Undo has this edit to take back and
    // not the one before it. The full recompose is asked for again so that the restored document
    // is composed as a whole.
    std::string failed = text, msg;
    commands.PushUndo(failed, msg);
    host.ctx->full_recompose = 1;
    commands.Undo(msg);
    return false;
}

// After a composed edit: what the body planned, the view's rebuild from
// the problems with the command's undo baseline, and the caret in the block
// of the key (found again in the rebuilt worksheet).
void finish(block_command_host& host, CPrintDoc& doc, CBlockOperations& ops, const frame_key& key,
            bool with_seq = true) {
    // The callbacks are optional, but their order matters: the block is looked up only after
    // rebuild_print, since a frame number from before it may belong to another block by then. When
    // the key finds nothing, the caret is not moved here and the repaint still follows.
    if (host.apply_plan) host.apply_plan(ops.listPlan);
    if (host.rebuild_print) host.rebuild_print();
    if (host.redraw) host.redraw();
    host.env.doc = &doc;
    const int32_t block = find_block(doc, key, with_seq);
    if (block > 0) ops.PlaceCaretInFrame(block);
    if (host.repaint) host.repaint();
}

}  // namespace

// Does not call prepare, so host.env.doc must already be set. A seq of 0 or more replaces the
// block's own: for a block with sequence 2 and seq 4, the caret goes to sequence 4 of the same
// type and problem; a negative seq keeps 2.
void ShowBlockAfterRebuild(block_command_host& host, int32_t block, int32_t seq) {
    CPrintDoc* doc = host.env.doc;
    if (!doc) return;
    CBlockOperations ops(&host.env);
    frame_key key = key_of(*doc, block);
    if (seq >= 0) key.seq = seq;
    finish(host, *doc, ops, key);
}

int OnCopyBlock(block_command_host& host) {
    CPrintDoc* doc = prepare(host);
    if (!doc || !host.clipboard) return 0;
    CBlockOperations ops(&host.env);
    // A selection inside one block, or none, copies that block alone. Only a selection across
    // blocks is resolved to a range, and a FRAME_PTHEADER anywhere in it refuses the copy before
    // the clipboard is touched.
    const block_selection s = SelectedBlocks(*host.ctx);
    int32_t first = s.selected ? s.anchor : s.caret, last = first;
    if (s.selected && s.anchor != s.caret) {
        BlockRange r;
        if (ops.GetSelectedBlockRange(s.anchor, s.caret, r) != 1 || r.first < 0 || r.last < 0) return 0;
        first = r.first;
        last = r.last;
        const block_index_walk w = ops.blocks();
        for (int32_t id = std::min(first, last); id <= std::max(first, last); ++id)
            if (w.at(id).type == FRAME_PTHEADER) return 0;
    }
    if (first <= 0 || ops.CopyBlock(first, last) != 0) return 0;
    host.clipboard->put_block(ops.clipboardBlock, std::string(BlockPlainText(ops.clipboardBlock)));
    if (host.write_copy_info) {
        // "%d:%d," for every problem of the copied blocks that has a number.
        std::string list;
        // One entry for a problem however many of its frames were copied: frames of problems 5, 5
        // and 7, numbered 1 and 2, give "5:1,7:2,". Problems without a number are left out, and
        // the list is handed over even when it is empty.
        const block_index_walk w = ops.blocks();
        std::vector<int32_t> seen;
        for (int32_t id = std::min(first, last); id <= std::max(first, last); ++id) {
            const int32_t mondai = w.at(id).mondai;
            if (mondai < 1 || std::find(seen.begin(), seen.end(), mondai) != seen.end()) continue;
            seen.push_back(mondai);
            const int number = host.problem_number ? host.problem_number(mondai) : 0;
            if (number != 0) list += std::to_string(mondai) + ":" + std::to_string(number) + ",";
        }
        host.write_copy_info(list);
    }
    return 1;
}

int OnPasteBlock(block_command_host& host) {
    CPrintDoc* doc = prepare(host);
    if (!doc || !host.clipboard) return 0;
    const block_selection s = SelectedBlocks(*host.ctx);
    // A paste needs one target block; a selection within a single block still counts as one.
    if (s.selected && s.anchor != s.caret) return 0;
    const int32_t block = s.selected ? s.anchor : s.caret;
    if (block <= 0) return 0;
    const clipboard_read r = host.clipboard->read();
    // Only a block in the program's own form is pasted here; other clipboard content ends the
    // command.
    if (!r.own_block) return 0;
    CBlockOperations ops(&host.env);
    // The block to show afterwards: the first one of the problem and frame
    // type of the block the paste was made at.
    const frame_key at = key_of(*doc, block);
    if (ops.PasteBlock(block, *r.own_block) < 0) return 0;
    // The rewriting works on a copy, before the store, so the document receives the final text in
    // one step. The last argument picks the runs: 1 the number runs, 0 the source runs.
    std::string text = ops.blockText;
    if (host.number_runs_as_text) RewriteNumberOrSourceRuns(text, 1);
    if (host.source_runs_as_text) RewriteNumberOrSourceRuns(text, 0);
    CEditCommands& commands = *host.commands;
    // Only what the paste itself registered has to go back here; the undo list has not been
    // touched yet.
    if (doc->SetXmlText(text) != 1) {
        ops.UndoPaste();
        return 0;
    }
    if (commands.Compose() != 0) {
        // The search window forgets what the paste registered, and the
        // problem array and part folders go back with the document.
        ops.UndoPaste();
        if (host.paste_failed) host.paste_failed();
        // The same way back as in store_and_compose, with the tree mark added between the push and
        // the Undo, and the message shown only once the document is back.
        std::string failed = text, msg;
        commands.PushUndo(failed, msg);
        commands.MarkTreeChanged();
        host.ctx->full_recompose = 1;
        commands.Undo(msg);
        ShowMessage(137, MSG_OK, {}, MSG_ICON_ERROR);
        return 0;
    }
    finish(host, *doc, ops, at, false);
    return 1;
}

int OnAddHeader(block_command_host& host) {
    CPrintDoc* doc = prepare(host);
    if (!doc) return 0;
    CBlockOperations ops(&host.env);
    const int32_t block = command_block(*host.ctx);
    // The edit is made on a work copy of the internal text and reaches the document only through
    // store_and_compose, so a negative result from AddHeader leaves the document as it was.
    if (block <= 0 || ops.SetWorkText(doc->m_internalXml) != 1) return 0;
    const int32_t shown = ops.AddHeader(block);
    if (shown < 0 || !store_and_compose(host, *doc, ops.blockText, 321)) return 0;
    // The key is read after the composition, so the returned number is looked up among the new
    // blocks.
    finish(host, *doc, ops, key_of(*doc, shown));
    return 1;
}

int OnAddFooter(block_command_host& host) {
    CPrintDoc* doc = prepare(host);
    if (!doc) return 0;
    CBlockOperations ops(&host.env);
    const int32_t block = command_block(*host.ctx);
    // Same order as OnAddHeader: load the work text, edit it, store and compose, then read the
    // key.
    if (block <= 0 || ops.SetWorkText(doc->m_internalXml) != 1) return 0;
    const int32_t shown = ops.AddFooter(block);
    if (shown < 0 || !store_and_compose(host, *doc, ops.blockText, 322)) return 0;
    finish(host, *doc, ops, key_of(*doc, shown));
    return 1;
}

int OnDeleteAnchoredImage(block_command_host& host, int32_t segment) {
    CPrintDoc* doc = prepare(host);
    if (!doc || segment < 0 || segment >= host.ctx->seg_count || std::size_t(segment) >= host.ctx->segs.size())
        return 0;
    // Taken before the edit, because the segment index means nothing once the worksheet has been
    // composed again.
    const frame_key key = key_of(*doc, host.ctx->segs[std::size_t(segment)].owner_frame);
    CBlockOperations ops(&host.env);
    if (ops.SetWorkText(doc->m_internalXml) != 1 || ops.DeleteAnchoredImage(segment) != 1) return 0;
    if (!store_and_compose(host, *doc, ops.blockText, 324)) return 0;
    finish(host, *doc, ops, key);
    return 1;
}

int OnDeleteBlock(block_command_host& host) {
    CPrintDoc* doc = prepare(host);
    if (!doc) return 0;
    fcmini_ctx& ctx = *host.ctx;
    CBlockOperations ops(&host.env);
    const block_index_walk w = ops.blocks();
    const block_selection s = SelectedBlocks(ctx);
    int32_t block = s.selected ? s.anchor : s.caret;
    // -1 stands for "no range": unless both ends are set below, the single block is deleted.
    int32_t first = -1, last = -1, whole = 0, group = 0;
    if (s.selected && s.anchor != s.caret) {
        const int32_t early = std::min(s.anchor, s.caret), late = std::max(s.anchor, s.caret);
        BlockRange r;
        // No range could be made of the selection. If it starts at one of the three headers, the
        // first FRAME_MONDAI, FRAME_KOTAE or FRAME_KAITO in it is deleted instead: with a header
        // at 5, FRAME_MONDAI at 6 and the anchor at 8, block 6 goes. Otherwise, or when there is
        // none, it is the anchor's block.
        if (ops.GetSelectedBlockRange(early, late, r) != 1) {
            const int32_t t = w.at(early).type;
            if (t == FRAME_S_QU_HEADER || t == FRAME_S_KO_HEADER || t == FRAME_S_AN_HEADER) {
                block = s.anchor;
                for (int32_t id = early; id <= late; ++id)
                    if (const int32_t k = w.at(id).type; k == FRAME_MONDAI || k == FRAME_KOTAE || k == FRAME_KAITO) {
                        block = id;
                        break;
                    }
            } else {
                block = s.anchor;
            }
        } else {
            block = s.anchor;
            if (r.headerFooterOnly) {
                first = r.first, last = r.last, group = 1;
            } else if (r.wholeFlag) {
                whole = 1;
                // Equal ends make "several" false below, so a single whole block goes through
                // DeleteBlockAt and the whole flag is not used.
                if (r.wholeBlock > 0)
                    first = last = r.wholeBlock;
                else
                    first = r.first, last = r.last;
            } else if (r.first != r.last) {
                // A footer at the early end or a header at the late end is taken into the range
                // even where r stops short of it: a footer at 4, r from 5 to 7 and a header at 8
                // give 4 to 8. When r holds one block only, the range stays unset and the anchor's
                // block is deleted.
                const int32_t et = w.at(early).type, lt = w.at(late).type;
                first = (et == FRAME_S_QU_FOOTER || et == FRAME_S_KO_FOOTER || et == FRAME_S_AN_FOOTER) ? early : r.first;
                last = (lt == FRAME_S_QU_HEADER || lt == FRAME_S_KO_HEADER || lt == FRAME_S_AN_HEADER) ? late : r.last;
            }
        }
    }
    if (block == 0) return 0;
    if (ops.SetWorkText(doc->m_internalXml) != 1) return 0;
    int32_t result = -1;
    const bool several = first >= 0 && last >= 0 && first != last;
    if (several) {
        result = ops.DeleteBlocks(block, first, last, whole, group);
    } else {
        // Reached with a range of one block, where first is that block, or with no range, where it
        // is the block chosen above.
        result = ops.DeleteBlockAt(first >= 0 ? first : block);
    }
    if (result < 0) return 0;
    // Read before the store, while the result still names a frame of the old document; the key
    // then finds the block in the rebuilt one.
    const frame_key shown = key_of(*doc, result);
    if (!store_and_compose(host, *doc, ops.blockText, 320)) return 0;
    ctx.full_recompose = 1;
    finish(host, *doc, ops, shown);
    return 1;
}

int OnMergeLargeProblems(block_command_host& host) {
    CPrintDoc* doc = prepare(host);
    if (!doc) return 0;
    fcmini_ctx& ctx = *host.ctx;
    CBlockOperations ops(&host.env);
    const block_selection s = SelectedBlocks(ctx);
    if (!s.selected || s.anchor == s.caret) return 0;
    BlockRange r;
    // Merging needs whole problems and at least two of them, so a range that comes down to one
    // whole block is refused.
    if (ops.GetSelectedBlockRange(s.anchor, s.caret, r) != 1 || !r.wholeFlag || r.wholeBlock > 0) return 0;
    const block_index_walk w = ops.blocks();
    // Every problem of the range must have a shown small problem.
    std::vector<std::pair<int32_t, bool>> problems;
    for (int32_t id = r.first; id <= r.last; ++id) {
        const block_info b = w.at(id);
        // Hidden frames, other frame types and frames without a problem are passed over, so they
        // neither add a problem to the list nor help one to pass.
        if ((b.type != FRAME_MONDAI && b.type != FRAME_KAITO && b.type != FRAME_KOTAE) || b.mondai <= 0 ||
            b.hidden)
            continue;
        auto it = std::find_if(problems.begin(), problems.end(), [&](const auto& p) { return p.first == b.mondai; });
        if (it == problems.end()) {
            problems.emplace_back(b.mondai, false);
            it = problems.end() - 1;
        }
        // A sequence above 0 marks a small problem. Frames (problem 5, seq 0), (5, 1) and (7, 0)
        // leave problem 7 without one, so the message is shown and nothing is merged.
        if (b.seq > 0) it->second = true;
    }
    for (const auto& [id, subs] : problems)
        if (!subs) {
            ShowMessage(221);
            return 0;
        }
    // MergeLargeProblems returns a problem id and not a frame number, so the key is put together
    // by hand: this group as the type, the merged problem, and sequence 0. The group is read
    // before the merge, while r still fits the blocks.
    const int32_t group = FrameKindGroup(w.at(r.first).type);
    const int32_t merged = ops.MergeLargeProblems(r.first, r.last);
    if (merged <= 0) return 0;
    if (!store_and_compose(host, *doc, ops.blockText, 323)) return 0;
    finish(host, *doc, ops, {group, merged, 0});
    return 1;
}

int OnJump(block_command_host& host, int kind) {
    CPrintDoc* doc = prepare(host);
    if (!doc) return 0;
    fcmini_ctx& ctx = *host.ctx;
    const fseg* at = caret_seg(ctx, ctx.caret_rec.seg);
    if (!at || at->owner_frame == 0) return 0;
    CBlockOperations ops(&host.env);
    const int32_t target = kind == JUMP_PROBLEM       ? ops.JumpToProblem(at->owner_frame)
                           : kind == JUMP_EXPLANATION ? ops.JumpToExplanation(at->owner_frame)
                                                      : ops.JumpToAnswer(at->owner_frame);
    if (target < 0) return 0;
    const block_info b = ops.blocks().at(target);
    const int first = doc->GetBlockFirstSegmentIndex(target);
    // The target's lines end where the next block's segments begin, or at the end of the array for
    // the last block. A next block without a first segment (-1) is clamped to 0, which leaves the
    // loops nothing to visit, and the jump returns 0.
    const block_info next = ops.blocks().next(b);
    const int n = caret_seg_count(ctx);
    const int end = next.none() ? n : std::min(n, std::max(0, doc->GetBlockFirstSegmentIndex(next.id)));
    // The line: for a problem the last of the lines that open with its
    // number (the first line when none does); for an explanation or answer
    // the first line, the second when the frame holds only its placeholder.
    int chosen = -1;
    if (kind == JUMP_PROBLEM) {
        for (int i = std::max(first, 0); i < end; ++i) {
            const fseg& s = ctx.segs[std::size_t(i)];
            if (fseg_base_kind(s.kind) != FSEG_LINE || s.owner_frame != target) continue;
            // The first line is held as the fallback, then the walk goes on while the segment
            // after a line has run_flag 1. With lines at 10, 14 and 18 and the flag after the
            // first two, 18 ends the walk and 14 is chosen.
            if (chosen < 0) chosen = i;
            const fseg* after = caret_seg(ctx, i + 1);
            if (!after || after->run_flag != 1) break;
            chosen = i;
        }
    } else {
        const varno_style& st = host.env.style ? *host.env.style : varno_style{};
        bool placeholder = false;
        // The frame is tested for its placeholder only under these conditions; in other cases the
        // first line is taken.
        if (b.seq == 0 || st.order == ALTERNATE || st.alternate_shomon == 1)
            placeholder = IsEmptyAnswerFrame(*doc->m_xmlText, b.mondai, b.type, b.seq) == 1;
        int skip = placeholder ? 1 : 0;
        int last_line = -1;
        for (int i = std::max(first, 0); i < end; ++i) {
            const fseg& s = ctx.segs[std::size_t(i)];
            if (fseg_base_kind(s.kind) != FSEG_LINE || s.owner_frame != target) continue;
            last_line = i;
            if (skip-- > 0) continue;
            chosen = i;
            break;
        }
        // Catches a placeholder frame with a single line: lines at 20 and 24 give 24, but a lone
        // line at 20 is skipped by the loop and chosen here.
        if (chosen < 0) chosen = last_line;
    }
    if (chosen < 0) return 0;
    caret_to_char_index(ctx.caret_rec, ctx.segs[std::size_t(chosen)].line_index, 0, ctx);
    // The anchor is reset so that no selection stretches from its old place to the jump's target.
    ctx.anchor_rec = caret_pos();
    if (host.rebuild_bitmaps) host.rebuild_bitmaps();
    if (host.scroll_caret) host.scroll_caret();
    return 1;
}

int OnBlockStep(block_command_host& host, bool by_problem, bool down) {
    CPrintDoc* doc = prepare(host);
    if (!doc) return 0;
    CBlockOperations ops(&host.env);
    // The result only tells whether there was a block to go to; moving the caret is left to the
    // step functions, and the view follows below.
    const int32_t target = by_problem ? (down ? ops.GotoNextProblem() : ops.GotoPreviousProblem())
                                      : (down ? ops.GotoNextBlock() : ops.GotoPreviousBlock());
    if (target < 0) return 0;
    if (host.rebuild_bitmaps) host.rebuild_bitmaps();
    if (host.scroll_caret) host.scroll_caret();
    return 1;
}

// Does not use prepare: asking for a state must not force a full recompose, and a busy host still
// gets an answer, only without the sync.
bool OnUpdateBlockCommand(block_command_host& host, int id, const block_rule_inputs& in) {
    if (!host.commands || !host.ctx) return false;
    // The document taken level with the view first, as the commands take
    // it: an opened worksheet is the view's alone until then.
    if (host.sync && !(host.busy && *host.busy)) host.sync();
    CPrintDoc* doc = host.commands->env().doc;
    if (!doc || !doc->m_xmlText || !doc->env.ctx) return false;
    doc->m_blockIndexDirty = 1;
    host.env.doc = doc;
    CBlockOperations ops(&host.env);
    // In the management of the own problems with the print view shown, copy,
    // paste and merge are off, and delete only while no whole problem
    // frame is selected.
    if (mydb_print_view(host)) {
        if (id == CMD_BLOCK_COPY || id == CMD_BLOCK_PASTE || id == CMD_MERGE_BIG_PROBLEMS) return false;
        // Decided here alone: neither the shown-problem test nor CanDeleteBlock below is asked in
        // this view.
        if (id == CMD_BLOCK_DELETE) return HasShownWholeProblem(ops) == 0;
    }
    if (IsOutsideShownProblem(ops) != 0) return false;
    switch (id) {
        case CMD_BLOCK_COPY: return CanCopyBlock(ops) == 1;
        case CMD_BLOCK_PASTE: {
            if (!host.clipboard) return false;
            const block_selection s = SelectedBlocks(*host.ctx);
            // Judged by the type of the block the paste would be made at, chosen as in
            // OnPasteBlock: the anchor's with a selection, else the caret's.
            return CanPasteBlock(ops.blocks().at(s.selected ? s.anchor : s.caret).type, *host.clipboard) == 1;
        }
        case CMD_BLOCK_DELETE: return CanDeleteBlock(ops) == 1;
        case CMD_BLOCK_ADD_HEADER: return CanAddHeader(ops) == 1;
        case CMD_BLOCK_ADD_FOOTER: return CanAddFooter(ops) == 1;
        case CMD_JUMP_PROBLEM: return CanJumpToProblem(ops) == 1;
        case CMD_JUMP_EXPLANATION: return CanJumpToExplanation(ops) == 1;
        case CMD_JUMP_ANSWER: return CanJumpToAnswer(ops) == 1;
        case CMD_MERGE_BIG_PROBLEMS: return CanMergeLargeProblems(ops) == 1;
        case CMD_SIMILAR_SEARCH:
            return CanSearchSimilar(ops, in.category, in.current_category, in.ticked_books) == 1;
        case CMD_PROBLEM_PROPERTIES: return CanShowProblemProperty(ops, in.category, in.current_category) == 1;
        // Ids that are not block commands are reported as off.
        default: return false;
    }
}
