/*
 * Decides whether a print break may stand before a problem, writes or removes that break in the
 * worksheet's XML text, and keeps the print numbering in step. The tests walk the block index
 * backwards from the caret or selection to see whether the problem already opens its print.
 * FindPrintBreakBlocks fills the marks that WritePrintBreak turns into markers, from which the
 * edit engine builds the new text. The print indexes in the problem array and the header titles
 * are changed by separate functions, so a caller has to apply those as well as the text change.
 */
#include "main/blocks/print_breaks.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "main/blocks/block_enablers.h"
#include "main/blocks/block_index_walk.h"
#include "main/blocks/block_operations.h"
#include "main/document/edit_blocks.h"
#include "main/document/print_doc.h"
#include "main/document/print_headers.h"
#include "main/document/records/print_style.h"
#include "main/document/print_table.h"
#include "main/document/records/view_state.h"
#include "main/editengine/block_builders.h"
#include "main/editengine/edit_context.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/marking.h"
#include "main/editengine/print_breaks.h"
#include "main/search/records/mondai.h"
#include "main/search/records/worksheet_tree.h"
#include "platform/text/encoding.h"

namespace {

using block_test = std::function<bool(const block_info&)>;

// A missing style and a stored order of 0 both count as MONDAITHENKAITO, so callers never compare
// against 0.
int32_t order_of(const varno_style* style) {
    const int32_t o = style ? style->order : 0;
    return o == 0 ? MONDAITHENKAITO : o;
}

bool question_kind(int32_t t) {
    return t == FRAME_MONDAI || (t >= FRAME_B_QU_HEADER && t <= FRAME_S_QU_FOOTER);
}
bool explanation_kind(int32_t t) {
    return t == FRAME_KAITO || (t >= FRAME_B_AN_HEADER && t <= FRAME_S_AN_FOOTER);
}
bool answer_kind(int32_t t) {
    return t >= FRAME_KOTAE && t <= FRAME_S_KO_FOOTER;
}

// The first block from b (itself included) in one direction that passes
// the test; the empty block when none does.
block_info find_from(const block_index_walk& w, block_info b, bool forwards, const block_test& test) {
    for (; !b.none(); b = forwards ? w.next(b) : w.prev(b))
        if (test(b)) return b;
    return {};
}

// `IsFrameAtPrintStart`: true when the frame before f, passing over the
// problem's own frames of types a (or 0) and, unless a is a text block, b,
// is a print head or an all-answers heading.
bool frame_at_print_start(const block_index_walk& w, const block_info& f, int32_t a, int32_t b) {
    // The first frame that is not passed over decides. For a question frame preceded by its own
    // large header and then a print head, the header is skipped and the head gives true.
    for (block_info p = w.prev(f); !p.none(); p = w.prev(p)) {
        if (p.mondai == f.mondai && (p.type == a || p.type == 0)) continue;
        if (a != FRAME_TEXT && p.mondai == f.mondai && p.type == b) continue;
        return p.type == FRAME_PTHEADER || p.type == FRAME_ZENKAITO;
    }
    // Running off the front of the document without meeting a head or heading does not count as a
    // print start.
    return false;
}

// Builds a test for the problem's own frames: seq 0 keeps sub-question frames out. The types are
// copied into a vector because the array behind an initializer_list is gone by the time the
// returned test runs.
block_test main_frame(int32_t mondai, std::initializer_list<int32_t> types) {
    const std::vector<int32_t> kinds(types);
    return [mondai, kinds](const block_info& b) {
        return b.mondai == mondai && b.seq == 0 && std::find(kinds.begin(), kinds.end(), b.type) != kinds.end();
    };
}

// Whether the problem of the frame opens its print, by the frame's group.
bool opens_print(const block_index_walk& w, const block_info& c, int32_t order, int32_t show_mondai) {
    const int32_t m = c.mondai;
    if (question_kind(c.type)) {
        // From the large header the main question frame lies ahead, from the other question kinds
        // it lies behind or is the block itself. If none is found, the block stands in for it.
        block_info ref = find_from(w, c, c.type == FRAME_B_QU_HEADER, main_frame(m, {FRAME_MONDAI}));
        if (ref.none()) ref = c;
        return frame_at_print_start(w, ref, FRAME_MONDAI, FRAME_B_QU_HEADER);
    }
    if (explanation_kind(c.type)) {
        // In alternating order with questions shown, the explanation follows its question, so the
        // question frame tells whether the problem opens the print.
        if (order == ALTERNATE && show_mondai == 1) {
            const block_info ref = find_from(w, c, false, main_frame(m, {FRAME_MONDAI}));
            return !ref.none() && frame_at_print_start(w, ref, FRAME_MONDAI, FRAME_B_QU_HEADER);
        }
        if (order == ALTERNATE) {
            const block_info ref = find_from(w, c, false, main_frame(m, {FRAME_KOTAE, FRAME_B_KO_HEADER}));
            return !ref.none() && frame_at_print_start(w, ref, FRAME_KOTAE, FRAME_B_KO_HEADER);
        }
        // An answer frame of the same problem further up is the earlier of the two, so it is
        // judged first; the explanation frame is used only when there is none.
        const block_info answer = find_from(w, c, false, main_frame(m, {FRAME_KOTAE}));
        if (!answer.none()) return frame_at_print_start(w, answer, FRAME_KOTAE, FRAME_B_KO_HEADER);
        block_info ref = find_from(w, c, c.type == FRAME_B_AN_HEADER, main_frame(m, {FRAME_KAITO}));
        if (ref.none()) ref = c;
        return frame_at_print_start(w, ref, c.type, FRAME_B_AN_HEADER);
    }
    if (answer_kind(c.type)) {
        block_info ref;
        if (order == ALTERNATE && show_mondai == 1) {
            ref = find_from(w, c, false, main_frame(m, {FRAME_MONDAI}));
            return !ref.none() && frame_at_print_start(w, ref, FRAME_MONDAI, FRAME_B_QU_HEADER);
        }
        // Without questions the alternating order starts a problem at its answer, or at the
        // answer's large header when that is met first.
        if (order == ALTERNATE)
            ref = find_from(w, c, false, main_frame(m, {FRAME_KOTAE, FRAME_B_KO_HEADER}));
        else
            ref = find_from(w, c, c.type == FRAME_B_KO_HEADER, main_frame(m, {FRAME_KOTAE}));
        return !ref.none() && frame_at_print_start(w, ref, FRAME_KOTAE, FRAME_B_KO_HEADER);
    }
    if (c.type == FRAME_TEXT) return frame_at_print_start(w, c, FRAME_TEXT, 0);
    return false;
}

// The final test on a block: never in a header, an all-answers heading, a
// page number or a print head; else by the caret's problem.
int final_test(CBlockOperations& ops, const block_info& b, int32_t order) {
    if (b.type == FRAME_HEADER || b.type == FRAME_ZENKAITO || b.type == FRAME_NOMBRE || b.type == FRAME_PTHEADER)
        return 0;
    const fcmini_ctx* ctx = ops.env() && ops.env()->doc ? ops.env()->doc->env.ctx : nullptr;
    // The block b can only rule the break out. The problem judged is the one at the caret's
    // segment, even when b is the anchor of a selection.
    return ctx ? CanBreakBeforeProblem(ops, ctx->caret_rec.seg, order) : 0;
}

// The next block behind a print head of the group a walk started in.
block_info next_of_group(const block_index_walk& w, const block_info& head, int32_t group) {
    // Questions and text blocks count as one group here, while answers and explanations each need
    // their own.
    for (block_info b = w.next(head); !b.none(); b = w.next(b)) {
        if (group == FRAME_MONDAI || group == FRAME_TEXT) {
            if (question_kind(b.type) || b.type == FRAME_TEXT) return b;
        } else if (group == FRAME_KAITO || group == FRAME_KOTAE) {
            if (FrameKindGroup(FrameKind(b.type)) == group) return b;
        } else {
            // For any other group the head itself is returned, so the caller judges by the head's
            // own problem number.
            return head;
        }
    }
    return {};
}

void insert_header(PrintHeaderSet& h, int32_t at) {
    // An index past the end appends and a negative one inserts in front, so the iterator stays
    // within the vector.
    at = std::clamp<int32_t>(at, 0, int32_t(h.titles.size()));
    h.titles.insert(h.titles.begin() + at, PrintHeader{});
}

}  // namespace

// Answers 0 only for a problem found to open its print. A missing context, a segment out of range,
// a block without a problem and the first block of the document all answer 1, so callers must rule
// those out themselves where they matter.
int CanBreakBeforeProblem(CBlockOperations& ops, int segment, int32_t order) {
    const block_env* env = ops.env();
    const fcmini_ctx* ctx = env && env->doc ? env->doc->env.ctx : nullptr;
    if (!ctx || segment < 0 || segment >= ctx->seg_count) return 1;
    const block_index_walk w = ops.blocks();
    const block_info c = w.at(ctx->segs[std::size_t(segment)].owner_frame);
    if (c.none() || c.mondai <= 0 || w.prev(c).none()) return 1;
    const int32_t show_mondai = env->style ? env->style->show_mondai : 1;
    return opens_print(w, c, order == 0 ? MONDAITHENKAITO : order, show_mondai) ? 0 : 1;
}

int CanInsertPrintBreak(CBlockOperations& ops) {
    block_env* env = ops.env();
    if (!env || !env->doc || !env->doc->env.ctx) return 0;
    const int32_t order = order_of(env->style);
    const block_index_walk w = ops.blocks();
    const block_selection s = SelectedBlocks(*env->doc->env.ctx);
    // Without a real range a single block is tested: the anchor if something is selected, else the
    // caret's block.
    if (!s.selected || s.anchor == s.caret) return final_test(ops, w.at(s.selected ? s.anchor : s.caret), order);
    BlockRange r;
    const block_info anchor = w.at(s.anchor), caret = w.at(s.caret);
    if (ops.GetSelectedBlockRange(s.anchor, s.caret, r) != 1) {
        // When no range can be formed, ends lying in different groups are refused in the orders
        // that keep the parts apart; otherwise the anchor alone decides.
        if ((order == MONDAITHENKAITO || order == KAITOONLY) &&
            FrameKindGroup(FrameKind(anchor.type)) != FrameKindGroup(FrameKind(caret.type)))
            return 0;
        return final_test(ops, anchor, order);
    }
    const block_info start = w.at(r.wholeFlag == 1 && r.wholeBlock > 0 ? r.wholeBlock : r.first);
    if (r.wholeFlag == 1) {
        const int32_t group = FrameKindGroup(FrameKind(start.type));
        // For whole problems the nearest earlier block with a problem number, or the nearest print
        // head, settles the answer. Blocks of the range's own problem are passed over.
        for (block_info b = w.prev(start);; b = w.prev(b)) {
            if (b.none()) return 0;
            if (b.type == FRAME_PTHEADER) {
                // Nothing but the problem's own blocks lay between the head and the range, so the
                // first block of the same group behind the head shows whether another problem
                // precedes it.
                const block_info n = next_of_group(w, b, group);
                if (n.none()) return 0;
                return n.mondai > 0 && n.mondai != start.mondai ? 1 : 0;
            }
            if (b.mondai > 0) {
                // An answer met while walking back from an explanation means the explanations part
                // starts here, so no earlier explanation is left to break after.
                if ((order == MONDAITHENKAITO || order == KAITOONLY) && group == FRAME_KAITO &&
                    FrameKindGroup(FrameKind(b.type)) == FRAME_KOTAE)
                    return 0;
                if (b.mondai != start.mondai) return 1;
            }
        }
    }
    // For sub-questions a different sub-question of the same problem must come before. With seq 3
    // after seq 2 the result is 1; with seq 1 after the main frame, whose seq is 0, it is 0.
    for (block_info b = w.prev(start);; b = w.prev(b)) {
        if (b.none() || b.type == FRAME_ZENKAITO) return 0;
        if (b.mondai > 0) {
            if (b.mondai != start.mondai || b.seq <= 0) return 0;
            if (b.seq != start.seq) return 1;
        }
    }
}

// Returns 0 with the marks filled, or -1 when the break is refused; after -1 the answer place is
// not set and the marks should not be written.
int FindPrintBreakBlocks(CBlockOperations& ops, int32_t caret_block, print_break_marks& marks) {
    block_env* env = ops.env();
    const block_index_walk w = ops.blocks();
    const block_info c = w.at(caret_block);
    marks = {};
    const int32_t problem = ops.JumpToProblem(caret_block);
    marks.problem_block = problem > 0 ? problem : caret_block;
    // The explanation is preferred and the answer is the fallback; a result of 0 or less means
    // there is none.
    int32_t answer = ops.JumpToExplanation(caret_block);
    if (answer <= 0) answer = ops.JumpToAnswer(caret_block);
    marks.answer_block = answer > 0 ? answer : -1;
    // An order set in the view overrides the style's. Only MONDAITHENKAITO goes on to look for a
    // substitute answer place.
    const int32_t view_order = env && env->view && env->view->order != 0 ? env->view->order : order_of(env ? env->style : nullptr);
    if (marks.answer_block > 0 || view_order != MONDAITHENKAITO) return 0;
    // A later problem of the print lends its answers' place.
    block_info stop = c;
    for (block_info b = w.next(c); !b.none(); b = w.next(b)) {
        // Keeps the last block visited, which is the next print head or, without one, the last
        // block of the document.
        stop = b;
        if (b.type == FRAME_PTHEADER) break;
        if (question_kind(b.type) && b.mondai > 0 && b.mondai != c.mondai) {
            int32_t a = ops.JumpToExplanation(b.id);
            if (a <= 0) a = ops.JumpToAnswer(b.id);
            if (a > 0) {
                marks.answer_block = a;
                return 0;
            }
        }
    }
    if (env && env->prints && env->prints->count > 1) {
        block_info b = c;
        while (!b.none() && b.type != FRAME_PTHEADER && b.type != FRAME_ZENKAITO) b = w.next(b);
        // The first head or heading from the caret on is directly followed by a print head, so
        // nothing stands between the two; a message is shown and the break is refused.
        if (!b.none() && w.next(b).type == FRAME_PTHEADER) {
            if (env->show) env->show(436);
            return -1;
        }
    }
    // No later problem has answers either, so the mark goes on the last block of this print, and
    // answer_at_end tells WritePrintBreak that the place is provisional.
    const block_info end = stop.type == FRAME_PTHEADER ? w.prev(stop) : stop;
    marks.answer_block = end.none() ? -1 : end.id;
    marks.answer_at_end = 1;
    return 0;
}

// Returns the one-based number of the print holding the problem, which equals the zero-based index
// of a print opened right behind it: a problem in the first print gives 1. Returns -1 when the
// problem is not found.
int32_t NewPrintNumber(const worksheet_tree* tree, const mondai_array& problems, int32_t mondai) {
    if (mondai < 1) return -1;
    auto is = [&](int32_t entry) {
        return entry >= 0 && std::size_t(entry) < problems.entries.size() &&
               std::atoi(problems.entries[std::size_t(entry)].id.c_str()) == mondai;
    };
    if (tree) {
        const tree_handle root = tree->GetRootItem();
        int32_t prints = 0;
        for (tree_handle p = root == kTreeNone ? kTreeNone : tree->GetChildItem(root); p != kTreeNone;
             p = tree->GetNextSiblingItem(p)) {
            // Only items with data below -1 are counted as prints; other items at this level are
            // passed over.
            if (tree->GetItemData(p) >= -1) continue;
            ++prints;
            // Item data is the entry index times 1000 for a whole problem: 12000 is entry 12,
            // while 12003 is skipped because it is no multiple of 1000.
            for (tree_handle q = tree->GetChildItem(p); q != kTreeNone; q = tree->GetNextSiblingItem(q))
                if (const int32_t data = tree->GetItemData(q); data >= 0 && data % 1000 == 0 && is(data / 1000))
                    return prints;
        }
        // Once a tree is given it alone decides; the problem list is not tried as a second source.
        return -1;
    }
    // The problem list in print order.
    std::vector<int32_t> order;
    for (std::size_t i = 0; i < problems.entries.size(); ++i)
        if (problems.entries[i].print_position >= 0) order.push_back(int32_t(i));
    // Stable sorting keeps the array order between entries with equal positions.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return problems.entries[std::size_t(a)].print_position < problems.entries[std::size_t(b)].print_position;
    });
    int32_t print = -1;
    for (const int32_t i : order) {
        // Only a print's first problem carries an index, so the last one seen is carried forward.
        // With indexes 0, -1, 1, -1 the fourth problem is in print 1 and gives 2. Before any index
        // is seen, the print counts as 0.
        if (problems.entries[std::size_t(i)].print_header_index >= 0) print = problems.entries[std::size_t(i)].print_header_index;
        if (is(i)) return std::max(print, 0) + 1;
    }
    return -1;
}

void OpenPrintAtProblem(mondai_array& problems, int32_t mondai, int32_t n) {
    // Later prints move up before the new index is set, otherwise the new print would be shifted
    // too. With n = 1, indexes 1 and 2 become 2 and 3, and then the problem takes 1.
    for (Mondai& m : problems.entries)
        if (m.print_header_index >= n) ++m.print_header_index;
    for (Mondai& m : problems.entries)
        if (std::atoi(m.id.c_str()) == mondai) {
            m.print_header_index = n;
            break;
        }
}

void AddPrintHeaders(PrintHeaderSet& headers, const varno_style& style, int32_t n) {
    if (style.show_mondai == 0) {
        insert_header(headers, n);
        return;
    }
    // With answers or explanations printed outside the alternating order, the header set stays
    // unchanged.
    if ((style.show_kotae == 1 || style.show_kaisetsu == 1) && style.order != ALTERNATE) return;
    const ZenkaitoHeader heading{utf8_to_ucs2(
                                     "<frame type=\"zenkaito\" multicol=\"true\" font=\"ＭＳ 明朝\" show=\"1\" "
                                     "font-size=\"14pt\" space-after=\"20pt\"><p text-align=\"center\"><font "
                                     "name=\"ＭＳ 明朝\" size=\"14pt\" /><ul-s frame=\"thin\" />答・解説<ul-e />"
                                     "</p></frame>")
                                     .value_or(u""),
                                 0};
    // Without headings yet, every print up to the new one gets its heading;
    // the titles gain the new print's only (one entry per print).
    if (headers.answerHeadings.empty()) {
        // For n = 1 this makes two headings, one for print 0 and one for print 1.
        headers.answerHeadings.assign(std::size_t(n + 1), heading);
        insert_header(headers, n);
        return;
    }
    const int32_t at = std::clamp<int32_t>(n, 0, int32_t(headers.answerHeadings.size()));
    headers.answerHeadings.insert(headers.answerHeadings.begin() + at, heading);
    insert_header(headers, n);
}

int WritePrintBreak(CBlockOperations& ops, const print_break_marks& marks, int32_t reset_daimon, int32_t reset_page,
                    std::string& result) {
    block_env* env = ops.env();
    if (!env || !env->doc || !env->style) return -1;
    CPrintDoc& doc = *env->doc;
    // The marking writes only the print-break markers: the selection ends
    // take no part.
    fcmini_edit_ctx ec;
    ec.pbreak_insert = 1;
    ec.pbreak_problem_block = marks.problem_block;
    ec.pbreak_answer_block = marks.answer_block;
    ec.pbreak_temp_flag = marks.answer_at_end;
    std::string marked, msg;
    // The marks become markers in the text here; a nonzero result ends the function before
    // anything is built.
    if (mark_and_restore_pbreak(ec, DocumentBlockLookup(doc), doc.m_internalXml, marked, msg) != 0) return -1;
    const varno_style& style = *env->style;
    const int32_t view_order = env->view && env->view->order != 0 ? env->view->order : order_of(&style);
    if (view_order == MONDAITHENKAITO && (style.show_kotae == 1 || style.show_kaisetsu == 1)) {
        // The temporary marker sits in the last block of the print. The real marker goes behind
        // that frame's closing tag, whose length is the 8 added, and then the temporary ones are
        // removed.
        const std::size_t temp = find_at(marked, kMarkPtbreakKaitoTemp);
        if (temp != npos) {
            const std::size_t end = find_at(marked, "</frame>", temp);
            if (end != npos) marked.insert(end + 8, kMarkPtbreakKaito);
            remove_every(marked, kMarkPtbreakKaitoTemp);
        }
        // If no answer marker exists by now, the answers' break is put at the very end of the
        // text.
        if (!holds(marked, kMarkPtbreakKaito)) replace_every(marked, "</fctext>", "<ptbreak-kaito /></fctext>");
    }
    print_break_request req;
    req.order = view_order;
    // Questions then answers with answers shown: the new print's questions
    // get their head and its answers their heading in the text written, so
    // the rebuild finds the new print's title with its break and settings.
    req.answer_override =
        view_order == MONDAITHENKAITO && (style.show_kotae == 1 || style.show_kaisetsu == 1) ? 1 : 0;
    req.kaito_shown = style.show_kaisetsu;
    req.kotae_shown = style.show_kotae;
    req.head_font_name = ucs2_to_utf8(style.daimon_jfont);
    // A size of 0 or less leaves the request's default in place.
    if (style.daimon_size > 0) req.head_font_size = style.daimon_size;
    req.reset_daimon = reset_daimon;
    req.reset_page = reset_page;
    return InsertPrintBreak(marked, req, result) == BLOCK_BUILT ? 0 : -1;
}

int RemovePrintBreakText(CBlockOperations& ops, int32_t head_block, std::string& result) {
    block_env* env = ops.env();
    if (!env || !env->doc) return -1;
    CPrintDoc& doc = *env->doc;
    // Only a print head can be removed; any other block number fails before the text is marked.
    if (ops.blocks().at(head_block).type != FRAME_PTHEADER) return -1;
    fcmini_edit_ctx ec;
    ec.pbreak_remove = 1;
    ec.pbreak_remove_block = head_block;
    std::string marked, msg;
    if (mark_and_restore_pbreak(ec, DocumentBlockLookup(doc), doc.m_internalXml, marked, msg) != 0) return -1;
    return RemovePrintBreak(marked, result) == BLOCK_BUILT ? 0 : -1;
}

// Joins print p to the one before it. The first print has none before it, so p below 1 changes
// nothing.
void ClosePrint(mondai_array& problems, PrintHeaderSet& headers, int32_t p) {
    if (p < 1) return;
    if (std::size_t(p) < headers.titles.size()) headers.titles.erase(headers.titles.begin() + p);
    // This has to be worked out before the loop, which changes the very indexes it reads.
    const bool before_holds = std::any_of(problems.entries.begin(), problems.entries.end(),
                                          [p](const Mondai& m) { return m.print_header_index == p - 1; });
    for (Mondai& m : problems.entries) {
        // With p = 1 and indexes 0, 1, 2, the opener of print 1 becomes an ordinary problem with
        // -1 and 2 becomes 1. If no problem opens print p - 1, the opener of p keeps its role and
        // moves down: with p = 2, indexes 0, 2, 3 become 0, 1, 2.
        if (before_holds && m.print_header_index == p)
            m.print_header_index = -1;
        else if (before_holds ? m.print_header_index > p : m.print_header_index >= p)
            --m.print_header_index;
    }
}
