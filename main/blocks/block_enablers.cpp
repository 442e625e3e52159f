/*
 * Turns the caret and anchor of the composition context into block ids, looks those blocks up in
 * the block index, and answers 1 or 0 for a menu command. The shared steps come first: segment to
 * owner frame, owner frames to a selection, selection to one block or a run of blocks. The add and
 * jump tests then walk the index for a related frame; finding one refuses an added header or
 * footer but is required for a jump. Print style and environment are read afresh on each call, so
 * no state is kept between calls.
 */
#include "main/blocks/block_enablers.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "main/blocks/block_operations.h"
#include "main/blocks/move_support.h"
#include "main/compose/segments.h"
#include "main/document/print_doc.h"
#include "main/document/records/print_style.h"
#include "main/search/records/mondai.h"

namespace {

// Both the context's own count and the vector's size bound the index, so a count larger than the
// stored segments cannot read past the end. A segment out of range yields 0, the same value as an
// unset owner.
int32_t owner_of(const fcmini_ctx& ctx, int seg) {
    if (seg < 0 || seg >= ctx.seg_count || std::size_t(seg) >= ctx.segs.size()) return 0;
    return ctx.segs[std::size_t(seg)].owner_frame;
}

// Follows the bounds of owner_of, so a bad segment gives the pair (0, 0) from the two helpers
// together; SelectedBlocks depends on that pair to recognise an unset anchor.
int32_t moji_of(const fcmini_ctx& ctx, int seg) {
    if (seg < 0 || seg >= ctx.seg_count || std::size_t(seg) >= ctx.segs.size()) return 0;
    return ctx.segs[std::size_t(seg)].moji_id;
}

// Null when the environment, its document or the document's context is absent; selection_of then
// falls back to an unselected block_selection with both ids 0.
const fcmini_ctx* context_of(CBlockOperations& ops) {
    const block_env* e = ops.env();
    return e && e->doc ? e->doc->env.ctx : nullptr;
}

block_selection selection_of(CBlockOperations& ops) {
    const fcmini_ctx* ctx = context_of(ops);
    return ctx ? SelectedBlocks(*ctx) : block_selection{};
}

bool block_enablers_one_of(int32_t t, std::initializer_list<int32_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), t) != kinds.end();
}

// The single block of a test: the caret's, or the selection's when both
// ends lie in one block; the empty block for a selection over two.
block_info single_block(CBlockOperations& ops) {
    const block_selection s = selection_of(ops);
    // Only block ids are compared, so a selection of several characters inside one frame still
    // counts as that single block.
    if (s.selected && s.anchor != s.caret) return {};
    return ops.blocks().at(s.caret);
}

// The blocks from a to b (ordered) along the index.
template <typename F>
bool all_blocks(const block_index_walk& w, int32_t a, int32_t b, F test) {
    // Selecting backwards gives an anchor id above the caret id; swapping lets the walk run
    // forward either way.
    if (a > b) std::swap(a, b);
    // If the start lookup gives the empty block, no block is tested and the result is true, so
    // callers must not read true as proof that a block exists. The id bound also ends the walk
    // when it steps past b without meeting it.
    for (block_info x = w.at(a); !x.none() && x.id <= b; x = w.next(x)) {
        if (!test(x)) return false;
        if (x.id == b) break;
    }
    return true;
}

}  // namespace

block_selection SelectedBlocks(const fcmini_ctx& ctx) {
    block_selection s;
    const caret_pos& a = ctx.anchor_rec;
    const caret_pos& c = ctx.caret_rec;
    s.caret = owner_of(ctx, c.seg);
    const int32_t af = owner_of(ctx, a.seg), am = moji_of(ctx, a.seg);
    // The character id separates a real selection from a bare caret within one frame. With the
    // anchor at frame 5, character 2, a caret at frame 5, character 2 is no selection, while a
    // caret at frame 5, character 3 is one, with both block ids 5.
    const bool unset = (a.x == 0 && a.y == 0) || (af == 0 && am == 0) ||
                       (af == s.caret && am == moji_of(ctx, c.seg));
    s.selected = !unset;
    // Without a selection the anchor copies the caret, so callers can walk from anchor to caret
    // without checking the flag and visit just the caret's block.
    s.anchor = s.selected ? af : s.caret;
    return s;
}

int IsOutsideShownProblem(CBlockOperations& ops) {
    const block_selection s = selection_of(ops);
    const block_info b = ops.blocks().at(s.selected ? s.anchor : s.caret);
    return b.type > 0 && b.mondai > 0 && b.hidden == 0 ? 0 : 1;
}

int HasShownWholeProblem(CBlockOperations& ops) {
    const block_selection s = selection_of(ops);
    // The predicate is negated: the walk stops at the first shown whole frame, and that early stop
    // becomes the answer 1. A sub-question has a seq above 0 and so does not count.
    return all_blocks(ops.blocks(), s.anchor, s.caret, [](const block_info& x) {
               return !(block_enablers_one_of(x.type, {FRAME_MONDAI, FRAME_KAITO, FRAME_KOTAE}) && x.mondai > 0 && x.hidden == 0 &&
                        x.seq == 0);
           })
               ? 0
               : 1;
}

int CanDeleteBlock(CBlockOperations& ops) {
    const block_selection s = selection_of(ops);
    const block_index_walk w = ops.blocks();
    int32_t block = s.caret;
    if (s.selected && s.anchor != s.caret) {
        BlockRange r;
        // When a range is resolved, every block between the ends must be deletable, not just the
        // ends. Otherwise the anchor's block alone goes on to the final kind test.
        if (ops.GetSelectedBlockRange(s.anchor, s.caret, r) == 1) {
            if (!all_blocks(w, s.anchor, s.caret, [](const block_info& x) {
                    return !block_enablers_one_of(x.type, {FRAME_UNKNOWN, FRAME_HEADER, FRAME_ZENKAITO, FRAME_NOMBRE});
                }))
                return 0;
            block = std::min(s.anchor, s.caret);
        } else {
            block = s.anchor;
        }
        // Under these print orders both ends must belong to the same frame group, so a selection
        // running from one group into another is refused even if each block could be deleted by
        // itself.
        const int32_t o = ops.style().order;
        if ((o == 0 || o == MONDAITHENKAITO || o == KAITOONLY) &&
            FrameKindGroup(w.at(s.anchor).type) != FrameKindGroup(w.at(s.caret).type))
            return 0;
    }
    // The print head is not in this list, so deletion can be offered on it, whereas CanCopyBlock
    // refuses it.
    return block_enablers_one_of(w.at(block).type, {FRAME_UNKNOWN, FRAME_HEADER, FRAME_ZENKAITO, FRAME_NOMBRE}) ? 0 : 1;
}

int CanCopyBlock(CBlockOperations& ops) {
    const block_selection s = selection_of(ops);
    const block_index_walk w = ops.blocks();
    if (s.selected) {
        const int32_t o = ops.style().order;
        if ((o == 0 || o == MONDAITHENKAITO || o == KAITOONLY) &&
            FrameKindGroup(w.at(s.anchor).type) != FrameKindGroup(w.at(s.caret).type))
            return 0;
    }
    // With no selection both ids are equal and this tests the caret's block alone. One refused
    // kind anywhere in the run is enough to grey the command.
    return all_blocks(w, s.anchor, s.caret, [](const block_info& x) {
               return !block_enablers_one_of(x.type,
                              {FRAME_UNKNOWN, FRAME_HEADER, FRAME_ZENKAITO, FRAME_NOMBRE, FRAME_PTHEADER});
           })
               ? 1
               : 0;
}

int CanMergeLargeProblems(CBlockOperations& ops) {
    const block_selection s = selection_of(ops);
    if (!s.selected || s.anchor == s.caret) return 0;
    BlockRange r;
    // The range call fills r, so its result has to be checked before the fields are read.
    if (ops.GetSelectedBlockRange(s.anchor, s.caret, r) != 1 || r.wholeFlag != 1 || r.wholeBlock >= 1) return 0;
    // Walks the resolved range rather than the raw selection ends. A text block anywhere in it
    // blocks the merge, as with two whole problems that have a text block between them.
    return all_blocks(ops.blocks(), r.first, r.last, [](const block_info& x) { return x.type != FRAME_TEXT; }) ? 1
                                                                                                              : 0;
}

int CanAddHeader(CBlockOperations& ops) {
    const block_info b = single_block(ops);
    const int32_t t = b.type;
    if (t < FRAME_MONDAI || t > FRAME_S_KO_FOOTER || block_enablers_one_of(t, {FRAME_HEADER, FRAME_ZENKAITO, FRAME_NOMBRE})) return 0;
    // A header can be added from a question, explanation or answer frame, or from a footer. Header
    // frames are left out because the header is already there.
    if (!block_enablers_one_of(t, {FRAME_MONDAI, FRAME_KAITO, FRAME_KOTAE, FRAME_B_QU_FOOTER, FRAME_S_QU_FOOTER, FRAME_B_AN_FOOTER,
                    FRAME_B_KO_FOOTER, FRAME_S_AN_FOOTER, FRAME_S_KO_FOOTER}))
        return 0;
    const block_index_walk w = ops.blocks();
    // Looks for a header that would clash with the new one; the first clash refuses, and reaching
    // the end of the index allows the command.
    for (block_info x = w.first(); !x.none(); x = w.next(x)) {
        bool fails = false;
        switch (t) {
            case FRAME_MONDAI: fails = x.parent == b.id && block_enablers_one_of(x.type, {FRAME_B_QU_HEADER, FRAME_S_QU_HEADER}); break;
            case FRAME_KAITO:
            case FRAME_KOTAE:
                // Besides headers directly inside this frame, a whole explanation or answer also
                // clashes with a large header of its own kind that belongs to the same problem but
                // sits under another frame.
                fails = (x.parent == b.id &&
                         block_enablers_one_of(x.type, {FRAME_B_AN_HEADER, FRAME_S_AN_HEADER, FRAME_B_KO_HEADER, FRAME_S_KO_HEADER})) ||
                        (b.whole == 1 && x.parent != b.id && x.mondai == b.mondai &&
                         x.type == (t == FRAME_KAITO ? FRAME_B_AN_HEADER : FRAME_B_KO_HEADER));
                break;
            // A question's header and footer are siblings, so the shared parent ties them
            // together.
            case FRAME_B_QU_FOOTER: fails = x.type == FRAME_B_QU_HEADER && x.parent == b.parent; break;
            case FRAME_S_QU_FOOTER: fails = x.type == FRAME_S_QU_HEADER && x.parent == b.parent; break;
            case FRAME_B_AN_FOOTER:
            case FRAME_B_KO_FOOTER:
                // Matched by problem number instead of parent, so a large header under a different
                // frame of the same problem still counts.
                fails = x.mondai == b.mondai && x.type == (t == FRAME_B_AN_FOOTER ? FRAME_B_AN_HEADER : FRAME_B_KO_HEADER);
                break;
            case FRAME_S_AN_FOOTER:
            case FRAME_S_KO_FOOTER:
                fails = x.parent == b.parent && block_enablers_one_of(x.type, {FRAME_S_AN_HEADER, FRAME_S_KO_HEADER});
                break;
            default: fails = true;
        }
        if (fails) return 0;
    }
    return 1;
}

// Works as CanAddHeader does with the roles exchanged: the search is for an existing footer, and
// footer frames are refused. Every match here goes by parent, so a footer under another frame of
// the same problem does not count.
int CanAddFooter(CBlockOperations& ops) {
    const block_info b = single_block(ops);
    const int32_t t = b.type;
    if (!block_enablers_one_of(t, {FRAME_MONDAI, FRAME_KAITO, FRAME_KOTAE, FRAME_B_QU_HEADER, FRAME_S_QU_HEADER, FRAME_B_AN_HEADER,
                    FRAME_B_KO_HEADER, FRAME_S_AN_HEADER, FRAME_S_KO_HEADER}))
        return 0;
    const block_index_walk w = ops.blocks();
    for (block_info x = w.first(); !x.none(); x = w.next(x)) {
        bool fails = false;
        switch (t) {
            case FRAME_MONDAI: fails = x.parent == b.id && block_enablers_one_of(x.type, {FRAME_B_QU_FOOTER, FRAME_S_QU_FOOTER}); break;
            case FRAME_KAITO:
            case FRAME_KOTAE:
                fails = x.parent == b.id &&
                        block_enablers_one_of(x.type, {FRAME_B_AN_FOOTER, FRAME_S_AN_FOOTER, FRAME_B_KO_FOOTER, FRAME_S_KO_FOOTER});
                break;
            case FRAME_B_QU_HEADER: fails = x.type == FRAME_B_QU_FOOTER && x.parent == b.parent; break;
            case FRAME_S_QU_HEADER: fails = x.type == FRAME_S_QU_FOOTER && x.parent == b.parent; break;
            case FRAME_B_AN_HEADER:
            case FRAME_B_KO_HEADER: fails = x.parent == b.parent && block_enablers_one_of(x.type, {FRAME_B_AN_FOOTER, FRAME_B_KO_FOOTER}); break;
            case FRAME_S_AN_HEADER:
            case FRAME_S_KO_HEADER: fails = x.parent == b.parent && block_enablers_one_of(x.type, {FRAME_S_AN_FOOTER, FRAME_S_KO_FOOTER}); break;
            default: fails = true;
        }
        if (fails) return 0;
    }
    return 1;
}

int CanJumpToProblem(CBlockOperations& ops) {
    if (ops.style().show_mondai == 0) return 0;
    const block_info b = single_block(ops);
    const block_index_walk w = ops.blocks();
    int32_t target = -1;
    if (b.type == FRAME_KAITO || b.type == FRAME_KOTAE) {
        // The parent of an explanation or answer is taken as its question; the last line confirms
        // that the frame really is a question and is shown.
        target = b.parent;
    } else if ((b.type >= FRAME_B_AN_HEADER && b.type <= FRAME_S_AN_FOOTER) ||
               (b.type >= FRAME_B_KO_HEADER && b.type <= FRAME_S_KO_FOOTER)) {
        // From a header or footer the question is two steps up: first the explanation or answer
        // that holds it, then that frame's parent. The range tests above rely on the header and
        // footer kinds of each part being numbered together.
        const block_info p = w.at(b.parent);
        if ((p.type != FRAME_KAITO && p.type != FRAME_KOTAE) || p.parent == -1) return 0;
        target = p.parent;
    } else {
        return 0;
    }
    const block_info x = w.at(target);
    return x.type == FRAME_MONDAI && x.hidden == 0 ? 1 : 0;
}

namespace {

// The first block of kind `kind` that the test accepts, or the empty block.
template <typename F>
block_info first_of_kind(const block_index_walk& w, int32_t kind, F test) {
    for (block_info x = w.first(); !x.none(); x = w.next(x))
        if (x.type == kind && test(x)) return x;
    return {};
}

}  // namespace

int CanJumpToExplanation(CBlockOperations& ops) {
    const block_env* e = ops.env();
    // Two switches can grey the jump: the print style leaving explanations out, and the view
    // hiding them. A missing environment counts as not hidden.
    if (ops.style().show_kaisetsu == 0 || (e && e->explanations_hidden == 1)) return 0;
    const block_info b = single_block(ops);
    const block_index_walk w = ops.blocks();
    block_info x;
    if (b.type == FRAME_MONDAI) {
        x = first_of_kind(w, FRAME_KAITO, [&](const block_info& k) { return k.parent == b.id; });
    } else if (b.type >= FRAME_B_QU_HEADER && b.type <= FRAME_S_QU_FOOTER) {
        // A question's header or footer lies beside the explanation, under the same question, so
        // their parents are compared.
        x = first_of_kind(w, FRAME_KAITO, [&](const block_info& k) { return k.parent == b.parent; });
    } else if (b.type == FRAME_KOTAE) {
        // Answers and explanations are paired by problem number and seq, so the answer to
        // sub-question 2 leads to the explanation of sub-question 2.
        x = first_of_kind(w, FRAME_KAITO, [&](const block_info& k) { return k.mondai == b.mondai && k.seq == b.seq; });
    } else if (b.type >= FRAME_B_KO_HEADER && b.type <= FRAME_S_KO_FOOTER) {
        const block_info p = w.at(b.parent);
        x = first_of_kind(w, FRAME_KAITO, [&](const block_info& k) { return k.mondai == p.mondai && k.seq == p.seq; });
    } else {
        return 0;
    }
    // Only the first match is considered; if it is hidden, no later one is tried.
    return !x.none() && x.hidden == 0 ? 1 : 0;
}

int CanJumpToAnswer(CBlockOperations& ops) {
    const block_env* e = ops.env();
    if (ops.style().show_kotae == 0 || (e && e->answers_hidden == 1)) return 0;
    const block_info b = single_block(ops);
    const block_index_walk w = ops.blocks();
    // Finds the answer with the same problem number and seq as the given frame, for cases where
    // the parent link does not lead to it directly.
    auto by_parent_pair = [&](const block_info& p) {
        return first_of_kind(w, FRAME_KOTAE, [&](const block_info& k) { return k.mondai == p.mondai && k.seq == p.seq; });
    };
    block_info x;
    if (b.type == FRAME_MONDAI) {
        x = first_of_kind(w, FRAME_KOTAE, [&](const block_info& k) { return k.parent == b.id; });
        // A question with no answer directly under it falls back to the answer paired with its
        // parent frame.
        if (x.none()) x = by_parent_pair(w.at(b.parent));
    } else if (b.type >= FRAME_B_QU_HEADER && b.type <= FRAME_S_QU_FOOTER) {
        x = first_of_kind(w, FRAME_KOTAE, [&](const block_info& k) { return k.parent == b.parent; });
    } else if (b.type >= FRAME_B_AN_HEADER && b.type <= FRAME_S_AN_FOOTER) {
        x = by_parent_pair(w.at(b.parent));
    } else if (b.type == FRAME_KAITO) {
        x = first_of_kind(w, FRAME_KOTAE, [&](const block_info& k) { return k.mondai == b.mondai && k.seq == b.seq; });
    } else {
        return 0;
    }
    return !x.none() && x.hidden == 0 ? 1 : 0;
}

int CanSearchSimilar(CBlockOperations& ops, const problem_category_fn& category, int32_t current,
                     std::string_view ticked) {
    const block_selection s = selection_of(ops);
    const block_index_walk w = ops.blocks();
    block_info b = w.at(s.caret);
    if (s.selected && s.anchor != s.caret) {
        int32_t id = 0;
        // The first positive problem number fixes the one the rest must share, and blocks without
        // a problem are passed over. Numbers 1, 0, 1 are accepted; 1, 2 are refused.
        if (!all_blocks(w, s.anchor, s.caret, [&](const block_info& x) {
                if (x.mondai <= 0) return true;
                if (id == 0) id = x.mondai;
                return x.mondai == id;
            }))
            return 0;
        b = w.at(std::min(s.anchor, s.caret));
    }
    if (block_enablers_one_of(b.type, {FRAME_HEADER, FRAME_ZENKAITO, FRAME_NOMBRE, FRAME_TEXT}) || b.original == 1) return 0;
    char id[16];
    // Zero padding gives the eight-digit form used for lookups: 1 becomes "00000001", while
    // 80000001 stays as it is. The leading digit 8 then marks an own problem, which is refused
    // here.
    std::snprintf(id, sizeof id, "%08d", int(b.mondai));
    if (id[0] == '8') return 0;
    // An empty std::function throws when called, so it has to be tested first.
    if (!category || category(id) != current) return 0;
    // The problem's book must be one of the ticked books.
    const block_env* e = ops.env();
    std::string book;
    if (e && e->problems) {
        const int32_t i = find_mondai(*e->problems, id);
        if (i >= 0) book = e->problems->entries[std::size_t(i)].book_folder;
    }
    // A problem missing from the list, or one without a book folder, cannot match a ticked book.
    if (book.empty()) return 0;
    // Tokens are compared whole, so part of a folder name never matches. For "00000007," the comma
    // is at 8, the token is the eight characters before it, and the next start, 9, equals the
    // length and ends the loop. A list without a trailing comma works too, since the end stands in
    // for the comma.
    for (std::size_t at = 0; at < ticked.size();) {
        std::size_t comma = ticked.find(',', at);
        if (comma == std::string_view::npos) comma = ticked.size();
        const std::string_view token = ticked.substr(at, comma - at);
        if (!token.empty() && token[0] != ' ' && token == book) return 1;
        at = comma + 1;
    }
    return 0;
}

int CanShowProblemProperty(CBlockOperations& ops, const problem_category_fn& category, int32_t current) {
    const block_info b = single_block(ops);
    if (b.none() || block_enablers_one_of(b.type, {FRAME_HEADER, FRAME_ZENKAITO, FRAME_NOMBRE})) return 0;
    char id[16];
    std::snprintf(id, sizeof id, "%08d", int(b.mondai));
    // Own problems are accepted before the category is asked for, so they pass even when the
    // category function would give -1.
    if (id[0] == '8') return 1;
    const int32_t c = category ? category(id) : -1;
    // The explicit -1 test keeps a problem without a category from matching when current is itself
    // -1.
    return c != -1 && c == current ? 1 : 0;
}
