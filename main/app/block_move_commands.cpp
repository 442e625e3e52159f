#include "main/app/block_move_commands.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "main/app/message_box.h"
#include "main/blocks/block_enablers.h"
#include "main/commands/edit_commands.h"
#include "main/compose/caret_stops.h"
#include "main/document/print_doc.h"
#include "main/search/records/mondai.h"

namespace {

struct block_move_commands_frame_key {
    int32_t type = 0, mondai = 0, seq = 0;
};

// The block the body is to run on, or the range of several blocks: the
// selection's whole-block range when its ends lie in different frames.
struct move_target {
    int32_t block = 0;
    int32_t first = -1, last = -1;
    int32_t whole = 0;
    bool range() const { return first >= 0 && last >= 0 && first != last; }
};

move_target target_of(CBlockOperations& ops, const fcmini_ctx& ctx) {
    move_target t;
    const block_selection s = SelectedBlocks(ctx);
    t.block = s.selected ? s.anchor : s.caret;
    if (!s.selected || s.anchor == s.caret) return t;
    BlockRange r;
    if (ops.GetSelectedBlockRange(s.anchor, s.caret, r) != 1 || (r.first == r.last && r.first >= 0)) return t;
    const block_index_walk w = ops.blocks();
    int32_t first = r.first, last = r.last;
    int32_t whole = r.wholeFlag;
    bool found = false;
    if (r.headerFooterOnly || (!r.wholeFlag && r.first > 0 && r.last > 0)) {
        // A large problem's header or footer among them stands for its
        // problem.
        for (block_info b = w.at(r.first); !b.none(); b = w.next(b)) {
            if (is_large_header_or_footer_kind(b.type)) {
                if (b.parent > 0) first = last = b.parent;
                whole = 1;
                found = true;
                break;
            }
            if (b.id == r.last) break;
        }
    }
    if (!found && whole && r.wholeBlock > 0) first = last = r.wholeBlock;
    if (first == last) {
        t.block = first;
        return t;
    }
    t.first = first;
    t.last = last;
    t.whole = whole;
    return t;
}

// The problem's sub-problems take the order their frames now have in the
// worksheet: the rebuild writes sub-problems by their numbers, so a moved
// sub-question keeps its new place.
void follow_sub_order(CPrintDoc& doc, mondai_array& problems, int32_t problem) {
    char id[16];
    std::snprintf(id, sizeof id, "%08d", int(problem));
    const int32_t e = find_mondai(problems, id);
    if (e < 0) return;
    Mondai& m = problems.entries[std::size_t(e)];
    std::vector<int32_t> order;
    const int n = doc.GetBlockCount();
    for (int k = 0; k < n; ++k) {
        const fseg s = doc.GetBlockSegment(doc.GetBlockIdAt(k));
        const int32_t seq = s.frame.seq;
        if (s.frame.mondai_id != problem || seq <= 0 || seq > int32_t(m.subs.size())) continue;
        if (std::find(order.begin(), order.end(), seq - 1) == order.end()) order.push_back(seq - 1);
    }
    // Entries without a frame keep their places behind the others.
    std::vector<int32_t> rest;
    for (int32_t i = 0; i < int32_t(m.subs.size()); ++i)
        if (std::find(order.begin(), order.end(), i) == order.end()) rest.push_back(i);
    std::sort(rest.begin(), rest.end(), [&](int32_t a, int32_t b) {
        return m.subs[std::size_t(a)].sub_number < m.subs[std::size_t(b)].sub_number;
    });
    order.insert(order.end(), rest.begin(), rest.end());
    for (std::size_t position = 0; position < order.size(); ++position)
        m.subs[std::size_t(order[position])].sub_number = int32_t(position);
}

int run_move(block_command_host& host, bool down) {
    if (!host.commands || !host.ctx || (host.busy && *host.busy)) return 0;
    if (host.sync) host.sync();
    CEditCommands& commands = *host.commands;
    CPrintDoc* doc = commands.env().doc;
    if (!doc || !doc->m_xmlText) return 0;
    // The index describes the composition the view holds.
    doc->m_blockIndexDirty = 1;
    fcmini_ctx& ctx = *host.ctx;
    ctx.full_recompose = 1;
    host.env.doc = doc;
    CBlockOperations ops(&host.env);
    const move_target t = target_of(ops, ctx);
    if (t.block == 0 && !t.range()) return 0;
    int32_t result = -1;
    if (t.range())
        result = down ? ops.MoveBlocksDown(t.block, t.first, t.last, t.whole)
                      : ops.MoveBlocksUp(t.block, t.first, t.last, t.whole);
    else
        result = down ? ops.MoveProblemDown(t.block) : ops.MoveProblemUp(t.block);
    if (result < 0) return 0;

    // Store and compose; the history files nothing yet: the rebuild's
    // baseline makes the command one undo step.
    if (doc->SetXmlText(ops.blockText) != 1) return 0;
    if (commands.Compose() != 0) {
        ShowMessage(down ? 319 : 318, MSG_OK, {}, MSG_ICON_ERROR);
        std::string failed = ops.blockText, msg;
        commands.PushUndo(failed, msg);
        ctx.full_recompose = 1;
        commands.Undo(msg);
        return 0;
    }
    doc->m_blockIndexDirty = 1;
    const fseg moved = doc->GetBlockSegment(result);
    const block_move_commands_frame_key key{moved.frame.frame_type, moved.frame.mondai_id, moved.frame.seq};
    if (host.env.problems) follow_sub_order(*doc, *host.env.problems, key.mondai);
    if (host.apply_plan) host.apply_plan(ops.listPlan);
    if (host.rebuild_print) host.rebuild_print();
    if (host.redraw) host.redraw();
    // The rebuilt worksheet numbers its frames anew: the caret goes to the
    // frame that holds the moved one, where the redraw has placed it.
    doc->m_blockIndexDirty = 1;
    const int n = doc->GetBlockCount();
    for (int k = 0; k < n; ++k) {
        const fseg s = doc->GetBlockSegment(doc->GetBlockIdAt(k));
        if (s.frame.frame_type == key.type && s.frame.mondai_id == key.mondai && s.frame.seq == key.seq) {
            PlaceCaretInBlock(ctx, s.frame.frame_no);
            break;
        }
    }
    if (host.repaint) host.repaint();
    return 1;
}

}  // namespace

bool PlaceCaretInBlock(fcmini_ctx& ctx, int32_t block) {
    for (int i = 0; i < ctx.seg_count && std::size_t(i) < ctx.segs.size(); ++i) {
        const fseg& s = ctx.segs[std::size_t(i)];
        if (s.owner_frame != block || !is_caret_stop_kind(s.kind) || s.no_caret == 1 || s.run_flag == 1) continue;
        ctx.anchor_rec = caret_pos();
        caret_place(ctx.caret_rec, ctx, i, 1);
        return true;
    }
    return false;
}

int OnMoveProblemUp(block_command_host& host) {
    return run_move(host, false);
}

int OnMoveProblemDown(block_command_host& host) {
    return run_move(host, true);
}

move_command_state OnUpdateMoveProblem(block_command_host& host, bool down) {
    move_command_state state;
    if (!host.commands || !host.ctx || !host.commands->env().doc) return state;
    // The document taken level with the view first, as the command takes
    // it: an opened worksheet is the view's alone until then.
    if (host.sync && !(host.busy && *host.busy)) host.sync();
    CPrintDoc* doc = host.commands->env().doc;
    if (!doc->m_xmlText || !doc->env.ctx) return state;
    doc->m_blockIndexDirty = 1;
    host.env.doc = doc;
    CBlockOperations ops(&host.env);
    if (IsOutsideShownProblem(ops) != 0) return state;
    const block_selection s = SelectedBlocks(*host.ctx);
    const bool text_block = ops.blocks().at(s.caret).type == FRAME_TEXT;
    state.text = text_block ? (down ? kMoveTextBlockDownText : kMoveTextBlockUpText)
                            : (down ? kMoveDownText : kMoveUpText);
    state.enabled = (down ? CanMoveProblemDown(ops) : CanMoveProblemUp(ops)) == 1;
    return state;
}
