// ブロックを削除する: a header or footer frame by itself, a sub-problem with
// its frames, a whole problem, several problems or a text block. Deleting a
// problem (or sub-problem) in one part deletes its counterparts in the other
// parts the print style prints; problem frames stay hidden and flagged
// deleted, header and footer frames go.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "main/blocks/move_support.h"
#include "main/document/edit_blocks.h"
#include "main/document/print_doc.h"
#include "main/document/print_table.h"
#include "main/document/records/print_style.h"
#include "main/editengine/block_update.h"
#include "main/search/records/mondai.h"

namespace {

bool one_of(int32_t t, std::initializer_list<int32_t> kinds) {
    for (int32_t k : kinds)
        if (t == k) return true;
    return false;
}

// The side of a range by its first block's kind, as the deletion reads it.
int delete_side(int32_t kind) {
    if (one_of(kind, {FRAME_MONDAI, FRAME_B_QU_HEADER, FRAME_S_QU_HEADER, FRAME_S_QU_FOOTER, FRAME_TEXT}))
        return SIDE_QUESTION;
    if (one_of(kind, {FRAME_KAITO, FRAME_B_AN_HEADER, FRAME_S_AN_HEADER, FRAME_S_AN_FOOTER})) return SIDE_EXPLANATION;
    if (one_of(kind, {FRAME_KOTAE, FRAME_B_KO_HEADER, FRAME_S_KO_HEADER, FRAME_S_KO_FOOTER})) return SIDE_ANSWER;
    // Any kind not listed, the large-problem footers among them, has no side. delete_counterparts
    // then passes every "side is not this one" test and looks through each part the style shows.
    return SIDE_NONE;
}

// In a whole-problem scan seq stays 0, so keys of one problem compare equal whatever sub-problem
// their blocks belong to.
struct key {
    int32_t mondai = 0, seq = 0;
    bool operator==(const key&) const = default;
};

// The range's keys in scan order: a whole-problem range keys by problem,
// a sub-problem range by problem and seq, passing the part's own
// sub-problem header and footer kinds and the blocks of seq 0.
std::vector<key> scan_keys(const block_index_walk& w, int32_t first, int32_t last, bool whole, bool backward,
                           std::initializer_list<int32_t> passed, bool both_differ = false) {
    std::vector<block_info> blocks;
    // Both ends belong to the range. If last is not met from first on, the walk runs to the end of
    // the blocks, so first must not stand behind last.
    for (block_info b = w.at(first); !b.none(); b = w.next(b)) {
        blocks.push_back(b);
        if (b.id == last) break;
    }
    // Reversed before the repeats are dropped, so a backward scan starts with the key of the
    // range's last block. The callers use forward keys to find where a counterpart starts and
    // backward keys to find where it ends.
    if (backward) std::reverse(blocks.begin(), blocks.end());
    std::vector<key> keys;
    for (const block_info& b : blocks) {
        if (!whole && (one_of(b.type, passed) || b.seq <= 0)) continue;
        const key k{b.mondai, whole ? 0 : b.seq};
        // Only neighbours are compared: blocks (4,1) (4,1) (4,2) give two keys, but a key that
        // comes back after another one is listed again.
        if (!keys.empty()) {
            const key& before = keys.back();
            if (k == before) continue;
            // Stricter thinning: a key must differ from the last one kept in both problem and seq.
            // Read backward, (4,1) (4,2) (5,2) (5,3) gives (5,3) and (4,2). Whole-problem keys all
            // have seq 0, so only the first would survive; the flag is therefore passed for
            // sub-problem ranges alone.
            if (both_differ && (k.mondai == before.mondai || k.seq == before.seq)) continue;
        }
        keys.push_back(k);
    }
    return keys;
}

bool has_key(const block_info& b, const key& k, bool whole) {
    return b.mondai == k.mondai && (whole || b.seq == k.seq);
}

// The first block from `from` on that carries the first of the keys found
// and is of the part's kind or its sub-problem header (or, for a whole
// problem, its large-problem header); the question part's walk ends at a
// print boundary. -1 when there is none.
int32_t first_keyed(const block_index_walk& w, int32_t from, const std::vector<key>& keys, bool whole,
                    std::initializer_list<int32_t> kinds, int32_t large_header, bool stop_at_boundary) {
    // The order of the keys decides, not the order of the blocks: every key searches again from
    // `from`, and a later key is tried only when the earlier ones have no block there. With keys
    // 4, 5, 6 and a part without problem 4, the result is the first fitting block of 5.
    for (const key& k : keys)
        for (block_info b = w.at(from); !b.none() && !(stop_at_boundary && is_boundary_kind(b.type)); b = w.next(b))
            if (has_key(b, k, whole) && (one_of(b.type, kinds) || (whole && b.type == large_header))) return b.id;
    return -1;
}

}  // namespace

// Returns the block for the caret afterwards, or -1 when nothing was deleted. Problem, answer,
// explanation and text frames go through DeleteBlocks, which marks them; a header or footer takes
// the block-level edit below. Either way the new text is left in blockText.
int CBlockOperations::DeleteBlockAt(int32_t block) {
    listPlan.clear();
    const block_index_walk w = blocks();
    const block_info b = w.at(block);
    if (one_of(b.type, {FRAME_MONDAI, FRAME_KAITO, FRAME_KOTAE, FRAME_TEXT})) {
        int32_t met = 0;
        BlockRange r;
        GetBlockRangeAt(block, met, r);
        // A range of one block without a whole flag is no different from the block alone and falls
        // to the call below. That call passes whole as 0, so the counterparts are looked for by
        // problem and seq.
        if (r.first >= 0 && (r.first < r.last || r.wholeFlag || r.answerWholeFlag))
            return DeleteBlocks(block, r.first, r.last, r.wholeFlag || r.answerWholeFlag ? 1 : 0, 0);
        return DeleteBlocks(block, block, block, 0, 0);
    }
    // From here on only headers and footers are left; every other kind is refused before the edit
    // context is touched.
    if (b.none() || b.type <= 0 || !is_header_or_footer_kind(b.type)) return -1;
    if (!env_ || !env_->doc || !env_->view || !workText) return -1;

    // The header or footer frame goes through the block-level edit, which
    // also sets the space before the frame that follows.
    blockEditCtx = fcmini_edit_ctx{};
    blockEditCtx.start_frame = -1;
    blockEditCtx.end_frame = -1;
    blockEditCtx.block_op = BLOCK_DELETE_FRAME;
    blockEditCtx.ins_frame = block;
    blockEditCtx.block_frame_type = b.type;
    const varno_style& st = style();
    // The gaps are counted in lines, a line being the character size plus the line spacing. With
    // size 10, spacing 5 and a gap of 2 the text is "30.00pt".
    const float line = st.size + st.gyokan;
    char text[32];
    std::snprintf(text, sizeof text, "%0.2fpt", double(line * st.daimon_gap1));
    blockEditCtx.space_text_1 = text;
    std::snprintf(text, sizeof text, "%0.2fpt", double(line * st.shomon_gap));
    blockEditCtx.space_text_2 = text;
    std::snprintf(text, sizeof text, "%0.2fpt", double(line * st.daimon_gap2));
    blockEditCtx.space_text_3 = text;
    blockText.clear();
    std::string msg;
    const edit_env e = DocumentEditEnv(*env_->doc, *env_->view, env_->style);
    if (fcmini_update_text_block(env_->mid_file, *workText, blockText, blockEditCtx, env_->fin_file, msg, e) != 0)
        return -1;
    // The frame itself is gone from the new text, so the caret goes to its parent block.
    return b.parent;
}

// Marks in blockText the frames that belong to the range first..last in the other shown parts,
// leaving the range itself to DeleteBlocks, which must have loaded the text before. Returns 0 also
// when there is nothing to mark, -1 only when marking fails. The parts are found by print order:
// around the range itself when sub-problems alternate, otherwise by a search through each part.
int CBlockOperations::delete_counterparts(int32_t first, int32_t last, int32_t whole) {
    const block_index_walk w = blocks();
    const move_switches sw = switches_of(*this);
    const block_info F = w.at(first), L = w.at(last);
    const int side = delete_side(F.type);
    const bool sub = whole == 0;
    const bool separate = sw.order == MONDAITHENKAITO || sw.order == KAITOONLY;
    const bool alternate = sw.order == ALTERNATE && sw.alternate_shomon;
    // A whole problem in the alternate order meets neither condition, so nothing outside its range
    // is marked.
    const bool part_search = (!sub && separate) || (sub && (separate || (sw.order == ALTERNATE && !alternate)));
    const bool local_search = sub && alternate;
    if (!part_search && !local_search) return 0;
    // Tells the start searches below that a sub-problem's answers may stand right behind its
    // questions, so they may stop there instead of going on to the all-answers part.
    const bool close = sub && (sw.order == ALTERNATE || (sw.order == MONDAITHENKAITO && sw.both_hidden()));
    auto mark = [&](int32_t s, int32_t e) {
        // A part without the problem leaves one end at -1; that counts as success, so the
        // remaining parts are still handled.
        if (s < 0 || e < 0) return 0;
        return MarkRangeDeleted(blockText, s, e, 0, 0, whole ? 1 : 0) == -1 ? -1 : 0;
    };

    if (local_search) {
        int32_t seq = 0;
        for (block_info b = F; !b.none(); b = w.prev(b)) {
            if (b.mondai <= 0) continue;
            if (b.mondai != L.mondai) break;
            if (b.seq > 0) seq = b.seq;
        }
        if (seq != F.seq) return 0;
        auto within = [&](const block_info& b) { return b.mondai == L.mondai; };
        // Finds the first and last block of one kind group with this seq, without leaving the
        // problem or the print; blocks of no problem are passed over. Going backward, s is
        // overwritten until the problem ends, so it settles on the earliest block. With question
        // blocks 10 and 11 before answer 12, s becomes 11, then 10, and the second loop sets e to
        // 11.
        auto part = [&](int32_t group, bool backward) {
            int32_t s = -1, e = -1;
            for (block_info b = F; !b.none(); b = backward ? w.prev(b) : w.next(b)) {
                if (b.type == FRAME_PTHEADER) break;
                if (b.mondai <= 0) continue;
                if (!within(b)) break;
                if (FrameKindGroup(b.type) == group && b.seq == seq) {
                    s = b.id;
                    if (!backward) break;
                }
            }
            if (s < 0) return std::pair<int32_t, int32_t>{-1, -1};
            for (block_info b = w.at(s); !b.none(); b = w.next(b)) {
                if (b.type == FRAME_PTHEADER) break;
                if (b.mondai <= 0) continue;
                if (!within(b)) break;
                if (FrameKindGroup(b.type) == group && b.seq == seq) e = b.id;
            }
            return std::pair<int32_t, int32_t>{s, e};
        };
        if (sw.show_mondai && side != SIDE_QUESTION) {
            const auto [s, e] = part(FRAME_MONDAI, true);
            if (mark(s, e) != 0) return -1;
        }
        if (sw.show_kotae && side != SIDE_ANSWER) {
            const auto [s, e] = part(FRAME_KOTAE, false);
            if (mark(s, e) != 0) return -1;
        }
        if (sw.show_kaisetsu && side != SIDE_EXPLANATION) {
            const auto [s, e] = part(FRAME_KAITO, false);
            if (mark(s, e) != 0) return -1;
        }
        return 0;
    }

    // Question part.
    if (sw.show_mondai && side != SIDE_QUESTION) {
        // The walk back starts above the range, at the parent of its first block. A header's
        // parent is taken one level further up.
        block_info anchor = w.at(F.parent);
        if (one_of(F.type, {FRAME_B_AN_HEADER, FRAME_S_AN_HEADER, FRAME_B_KO_HEADER, FRAME_S_KO_HEADER}))
            anchor = w.at(anchor.parent);
        int32_t part_start = anchor.id;
        // Overwritten at each hit, so part_start ends as the earliest question block of this
        // print, or stays at the anchor when there is none.
        for (block_info b = anchor; !b.none() && b.type != FRAME_PTHEADER; b = w.prev(b))
            if (one_of(b.type, {FRAME_MONDAI, FRAME_B_QU_HEADER, FRAME_S_QU_HEADER})) part_start = b.id;
        int32_t start = -1, end = -1, part_end = -1;
        const std::vector<key> keys = scan_keys(w, first, last, !sub, false, {FRAME_S_QU_HEADER, FRAME_S_QU_FOOTER});
        start = first_keyed(w, part_start, keys, !sub, {FRAME_MONDAI, FRAME_S_QU_HEADER}, FRAME_B_QU_HEADER, true);
        // Last question frame or footer before the print boundary, from which the end of the
        // counterpart is searched backward.
        if (start >= 0)
            for (block_info b = w.at(start); !b.none() && !is_boundary_kind(b.type); b = w.next(b))
                if (one_of(b.type, {FRAME_MONDAI, FRAME_B_QU_FOOTER, FRAME_S_QU_FOOTER})) part_end = b.id;
        // The end belongs to the last key of the range that the part holds. For problems 4 to 6
        // with 6 absent here, the keys run 6, 5, 4 and the end is the last block of 5. In a
        // sub-problem range only a question frame or sub-problem footer can be the end.
        if (part_end >= 0)
            for (const key& k : scan_keys(w, first, last, !sub, true, {FRAME_S_QU_HEADER, FRAME_S_QU_FOOTER})) {
                for (block_info b = w.at(part_end); !b.none() && b.id >= part_start; b = w.prev(b))
                    if (has_key(b, k, !sub) && (!sub || b.type == FRAME_MONDAI || b.type == FRAME_S_QU_FOOTER)) {
                        end = b.id;
                        break;
                    }
                if (end >= 0) break;
            }
        if (mark(start, end) != 0) return -1;
    }

    // The search start of the answer and explanation parts: from the range
    // towards the all-answers part (each walk takes in the block it starts
    // at). In the close layout (answers right behind their problem) the
    // start is the last block of the problem met on the way.
    const bool question = side == SIDE_QUESTION;
    auto walk_from = [&]() { return question ? L : F; };
    auto step = [&](const block_info& b) { return question ? w.next(b) : w.prev(b); };
    // For whole problems. When both_hidden() holds, the first block of the question group is the
    // start; a question range whose last block is in that group thus starts at that block.
    // Reaching the print header first means there is no part to search.
    auto whole_start = [&]() -> int32_t {
        for (block_info b = walk_from(); !b.none(); b = step(b)) {
            if (b.type == FRAME_ZENKAITO) return b.id;
            if (b.type == FRAME_PTHEADER) return -1;
            if (sw.both_hidden() && FrameKindGroup(b.type) == FRAME_MONDAI) return b.id;
        }
        return -1;
    };
    // From a question range the walk passes the question blocks of the last problem and returns
    // the last of them: with questions 20 and 21 and answer 22, it returns 21. From an explanation
    // range it goes back to the nearest question block. Outside the close layout found stays -1,
    // and only the all-answers block gives a start.
    auto answer_start = [&]() -> int32_t {
        if (!sub) return whole_start();
        int32_t found = -1;
        for (block_info b = walk_from(); !b.none(); b = step(b)) {
            if (b.type == FRAME_ZENKAITO) return b.id;
            if (b.type == FRAME_PTHEADER) return found;
            if (!close) continue;
            const int32_t g = FrameKindGroup(b.type);
            const bool of_last = b.mondai == L.mondai;
            if (question) {
                if (g == FRAME_MONDAI && of_last) {
                    found = b.id;
                    continue;
                }
                return found;
            }
            if (g == FRAME_MONDAI) return b.id;
            if ((g == FRAME_KAITO || g == FRAME_KOTAE) && of_last) {
                found = b.id;
                continue;
            }
            return found;
        }
        return found;
    };
    // Like answer_start, but a question range also passes the problem's answer blocks, since
    // explanations come behind them. Going backward, the nearest question or answer block is the
    // start, and blocks of other kinds do not end the walk.
    auto explanation_start = [&]() -> int32_t {
        if (!sub) return whole_start();
        int32_t found = -1;
        for (block_info b = walk_from(); !b.none(); b = step(b)) {
            if (b.type == FRAME_ZENKAITO) return b.id;
            if (b.type == FRAME_PTHEADER) return found;
            if (!close) continue;
            const int32_t g = FrameKindGroup(b.type);
            const bool of_last = b.mondai == L.mondai;
            if (question) {
                if ((g == FRAME_MONDAI || g == FRAME_KOTAE) && of_last) {
                    found = b.id;
                    continue;
                }
                return found;
            }
            if (g == FRAME_MONDAI || g == FRAME_KOTAE) return b.id;
            if (g == FRAME_KAITO && of_last) found = b.id;
        }
        return found;
    };

    // Answer part.
    int32_t answer_part_end = -1;
    if (sw.show_kotae && side != SIDE_ANSWER) {
        const int32_t from = answer_start();
        int32_t start = -1, end = -1;
        if (from >= 0) {
            start = first_keyed(w, from, scan_keys(w, first, last, !sub, false, {FRAME_S_AN_HEADER, FRAME_S_AN_FOOTER}),
                                !sub, {FRAME_KOTAE, FRAME_S_KO_HEADER}, FRAME_B_KO_HEADER, false);
            if (start >= 0)
                for (block_info b = w.at(start); !b.none(); b = w.next(b)) {
                    // The answer part ends where explanations or the next print begin, so a later
                    // explanation of the same problem cannot become its end.
                    if (one_of(b.type, {FRAME_KAITO, FRAME_B_AN_HEADER, FRAME_S_AN_HEADER, FRAME_PTHEADER})) break;
                    answer_part_end = b.id;
                }
            if (answer_part_end >= 0)
                for (const key& k : scan_keys(w, first, last, !sub, true, {FRAME_S_AN_HEADER, FRAME_S_AN_FOOTER})) {
                    // The start block itself is left out here; it lies before the answers, being a
                    // question block or the all-answers block.
                    for (block_info b = w.at(answer_part_end); !b.none() && b.id > from; b = w.prev(b))
                        if (has_key(b, k, !sub)) {
                            end = b.id;
                            break;
                        }
                    if (end >= 0) break;
                }
        }
        if (mark(start, end) != 0) return -1;
    }

    // Explanation part.
    if (sw.show_kaisetsu && side != SIDE_EXPLANATION) {
        // Starting behind the answers just found saves the walk; otherwise the start is worked out
        // from the range.
        const int32_t from = answer_part_end >= 0 ? answer_part_end : explanation_start();
        int32_t start = -1, end = -1, part_end = -1;
        if (from >= 0) {
            start = first_keyed(w, from, scan_keys(w, first, last, !sub, false, {FRAME_S_AN_HEADER, FRAME_S_AN_FOOTER}),
                                !sub, {FRAME_KAITO, FRAME_S_AN_HEADER}, FRAME_B_AN_HEADER, false);
            // Nothing but a print header closes this part, so answer frames can lie within it and
            // have to be told apart in the search for the end.
            if (start >= 0)
                for (block_info b = w.at(start); !b.none() && b.type != FRAME_PTHEADER; b = w.next(b)) part_end = b.id;
            if (part_end >= 0)
                for (const key& k :
                     scan_keys(w, first, last, !sub, true, {FRAME_S_AN_HEADER, FRAME_S_AN_FOOTER}, sub)) {
                    for (block_info b = w.at(part_end); !b.none() && b.id > from; b = w.prev(b)) {
                        const bool answer_frame = one_of(b.type, {FRAME_KOTAE, FRAME_B_KO_FOOTER, FRAME_S_KO_FOOTER});
                        // For a whole problem an answer frame met on the way back ends the search
                        // for this key, and the next earlier key is tried.
                        if (!sub && answer_frame) break;
                        if (has_key(b, k, !sub)) {
                            // For a sub-problem, if the nearest block with the key is an answer
                            // frame, the key gives no end and the next one is tried; an answer
                            // frame is thus never taken as the end of the explanations.
                            if (!answer_frame) end = b.id;
                            break;
                        }
                    }
                    if (end >= 0) break;
                }
        }
        if (mark(start, end) != 0) return -1;
    }
    return 0;
}

// Marks the counterparts and then the range in blockText, and returns the block for the caret, or
// -1. After -1 blockText may already carry the marks of some parts, so it is to be used only on
// success. The caret argument serves only the question about an emptied print; with remove_all
// set, that question and the counterparts are both skipped.
int CBlockOperations::DeleteBlocks(int32_t caret, int32_t first, int32_t last, int32_t whole, int32_t remove_all) {
    listPlan.clear();
    if (!load_document_text()) return -1;
    const block_index_walk w = blocks();
    const block_info F = w.at(first), L = w.at(last);
    if (F.none() || L.none()) return -1;

    if (!remove_all && whole && env_ && env_->search_window && env_->problems) {
        // The only problem of a later print: deleting it would leave the
        // print empty.
        const block_info c = w.at(caret);
        const mondai_array& problems = *env_->problems;
        const int32_t e = c.mondai != -1 ? entry_of(&problems, c.mondai) : -1;
        // The first print has header index 0 and is never asked about.
        if (e >= 0 && problems.entries[std::size_t(e)].print_header_index > 0) {
            const std::vector<std::vector<int>> prints = problems_by_print(problems);
            const int p = print_holding(prints, e);
            if (p >= 0 && prints[std::size_t(p)].size() == 1) {
                const int32_t index = problems.entries[std::size_t(e)].print_header_index;
                std::u16string name;
                // The name stays empty when the print has no record; the question is still asked.
                if (env_->prints && index < env_->prints->count)
                    name = SjisToWideString(env_->prints->records[std::size_t(index)].print_name);
                // Without an ask_ok callback the deletion goes ahead. A refusal leaves here,
                // before anything is marked.
                if (env_->ask_ok && !env_->ask_ok(267, name)) return -1;
            }
        }
    }
    if (!remove_all && delete_counterparts(first, last, whole) != 0) return -1;
    if (MarkRangeDeleted(blockText, first, last, remove_all, 0, whole) == -1) return -1;

    // The caret goes to the nearest problem, text, answer or explanation
    // frame before the range.
    for (block_info b = w.prev(F); !b.none(); b = w.prev(b))
        if (one_of(b.type, {FRAME_MONDAI, FRAME_TEXT, FRAME_KOTAE, FRAME_KAITO})) return b.id;
    // No such frame stands before the range, for instance when it holds the first problem: the
    // caret takes the block just before it, or the first block of all when the range opens the
    // document.
    const block_info before = w.prev(F);
    return before.none() ? w.first().id : before.id;
}
