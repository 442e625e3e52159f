// 問題にジャンプ, 解説にジャンプ, 答にジャンプ and the block steps of the keys
// (Ctrl+Down/Up by block, Alt+Shift+Down/Up by problem): they read the
// block index of the composed worksheet and put the caret at the start of
// a line of the target block; nothing is edited.
#include <string>

#include "main/blocks/block_operations.h"
#include "main/blocks/block_xml.h"
#include "main/compose/caret_stops.h"
#include "main/compose/hit_testing.h"
#include "main/document/print_doc.h"
#include "main/editengine/paragraph_runs.h"
#include "platform/text/encoding.h"

namespace {

// Works by number range, so the question header and footer kinds must keep their run from
// FRAME_B_QU_HEADER to FRAME_S_QU_FOOTER with no other kind in between; the two tests below lean
// on their runs in the same way.
bool question_side(int32_t t) {
    return t == FRAME_MONDAI || (t >= FRAME_B_QU_HEADER && t <= FRAME_S_QU_FOOTER);
}
bool explanation_side_header(int32_t t) {
    return t >= FRAME_B_AN_HEADER && t <= FRAME_S_AN_FOOTER;
}
bool answer_side_header(int32_t t) {
    return t >= FRAME_B_KO_HEADER && t <= FRAME_S_KO_FOOTER;
}

// The first block of the index that matches; -1 when none does or it is
// hidden.
template <typename Match>
int32_t first_match(const block_index_walk& w, Match match) {
    // The first match decides: when it is hidden the search stops there and no later match is
    // tried.
    for (block_info b = w.first(); !b.none(); b = w.next(b))
        if (match(b)) return b.hidden == 1 ? -1 : b.id;
    return -1;
}

}  // namespace

// The link to follow depends on the start: a question finds the explanation that names it as
// parent, a question header or footer the one that shares its parent, and an explanation or answer
// the one with equal mondai and seq. An explanation can therefore match itself, while an
// explanation header or footer gives -1.
int CBlockOperations::JumpToExplanation(int32_t block) {
    const block_index_walk w = blocks();
    const block_info S = w.at(block);
    if (S.none()) return -1;
    if (S.type == FRAME_MONDAI)
        return first_match(w, [&](const block_info& t) { return t.type == FRAME_KAITO && t.parent == block; });
    if (S.type == FRAME_KAITO || S.type == FRAME_KOTAE)
        return first_match(
            w, [&](const block_info& t) { return t.type == FRAME_KAITO && t.mondai == S.mondai && t.seq == S.seq; });
    if (question_side(S.type) && S.type != FRAME_MONDAI)
        return first_match(w, [&](const block_info& t) { return t.type == FRAME_KAITO && t.parent == S.parent; });
    if (answer_side_header(S.type)) {
        const block_info K = w.at(S.parent);
        return first_match(
            w, [&](const block_info& t) { return t.type == FRAME_KAITO && t.mondai == K.mondai && t.seq == K.seq; });
    }
    return -1;
}

// Follows the same links as JumpToExplanation with FRAME_KOTAE as the goal, except that a start on
// an answer block gives -1 instead of matching itself.
int CBlockOperations::JumpToAnswer(int32_t block) {
    const block_index_walk w = blocks();
    const block_info S = w.at(block);
    if (S.none()) return -1;
    if (S.type == FRAME_MONDAI)
        return first_match(w, [&](const block_info& t) { return t.type == FRAME_KOTAE && t.parent == block; });
    if (S.type == FRAME_KAITO)
        return first_match(
            w, [&](const block_info& t) { return t.type == FRAME_KOTAE && t.mondai == S.mondai && t.seq == S.seq; });
    if (question_side(S.type) && S.type != FRAME_MONDAI)
        return first_match(w, [&](const block_info& t) { return t.type == FRAME_KOTAE && t.parent == S.parent; });
    if (explanation_side_header(S.type)) {
        const block_info K = w.at(S.parent);
        return first_match(
            w, [&](const block_info& t) { return t.type == FRAME_KOTAE && t.mondai == K.mondai && t.seq == K.seq; });
    }
    return -1;
}

int CBlockOperations::JumpToProblem(int32_t block) {
    const block_index_walk w = blocks();
    const block_info S = w.at(block);
    if (S.none()) return -1;
    auto problem = [](const block_info& P) { return !P.none() && P.type == FRAME_MONDAI && P.hidden == 0 ? P.id : -1; };
    if (S.type == FRAME_KAITO || S.type == FRAME_KOTAE) return problem(w.at(S.parent));
    // Such a header or footer may belong to an explanation or answer, whose own parent is the
    // question (two steps up), or to the question directly (one step).
    if (explanation_side_header(S.type) || answer_side_header(S.type)) {
        const block_info P = w.at(S.parent);
        if (P.type == FRAME_KAITO || P.type == FRAME_KOTAE) return P.parent == -1 ? -1 : problem(w.at(P.parent));
        return problem(P);
    }
    return -1;
}

int IsEmptyAnswerFrame(std::string_view document, int32_t mondai, int32_t type, int32_t seq) {
    std::u16string_view icon;
    if (type == FRAME_KAITO || explanation_side_header(type))
        icon = kIconTagB;
    else if (type == FRAME_KOTAE || answer_side_header(type))
        icon = kIconTagA;
    else
        return 0;
    const std::string placeholder = "<p>" + ucs2_to_utf8(icon) + "</p>";
    std::string text(document), msg;
    TiXmlDocument doc;
    const TiXmlElement* root = parse_worksheet(text, doc, msg);
    if (!root) return 0;
    for (const TiXmlElement* e = root->FirstChildElement("frame"); e; e = e->NextSiblingElement("frame")) {
        if (frame_kind_of(e) != type || attribute_int(e, "mondai-id", 8) != mondai || attribute_int(e, "seq", 3) != seq)
            continue;
        // Prints the frame as one string without added indents or line breaks, the form in which
        // the placeholder is searched.
        TiXmlPrinter printer;
        printer.SetIndent("");
        printer.SetLineBreak("");
        e->Accept(&printer);
        return printer.Str().find(placeholder) != std::string::npos ? 1 : 0;
    }
    return 0;
}

void CBlockOperations::PlaceCaretInFrame(int32_t block) {
    if (block < 1 || !env_ || !env_->doc || !env_->doc->env.ctx) return;
    CPrintDoc& doc = *env_->doc;
    fcmini_ctx& ctx = *doc.env.ctx;
    const block_index_walk w = blocks();
    const block_info b = w.at(block);
    if (b.type == FRAME_HEADER || b.type == FRAME_ZENKAITO || b.type == FRAME_NOMBRE) return;
    const int n = std::min<int>(ctx.seg_count, int(ctx.segs.size()));
    const int first = std::max(doc.GetBlockFirstSegmentIndex(block), 0);
    const block_info next = w.next(b);
    // The scan runs up to the next block's first segment, or to the last segment when there is no
    // next block or its first segment is unknown (negative). The owner_frame test in the loop
    // keeps the lines of other blocks out.
    const int next_first = next.none() ? n : doc.GetBlockFirstSegmentIndex(next.id);
    const int end = next_first < 0 ? n : std::min(next_first, n);
    const int32_t group = FrameKindGroup(b.type);
    const bool placeholder = (group == FRAME_KAITO || group == FRAME_KOTAE) && doc.m_xmlText &&
                             IsEmptyAnswerFrame(*doc.m_xmlText, b.mondai, b.type, b.seq) == 1;
    // The placeholder takes up the first line, so the caret belongs on the second: skip is 1 at
    // the first line, which is passed, and 0 at the next, where the caret lands. With a single
    // line the loop ends and the caret stays where it was.
    int skip = placeholder ? 1 : 0;
    for (int i = first; i < end; ++i) {
        const fseg& s = ctx.segs[std::size_t(i)];
        if (fseg_base_kind(s.kind) != FSEG_LINE || s.owner_frame != block) continue;
        if (skip-- > 0) continue;
        if (i == 0) return;
        caret_to_char_index(ctx.caret_rec, s.line_index, 0, ctx);
        // An empty anchor means no selection; the old anchor would otherwise select everything up
        // to the new caret.
        ctx.anchor_rec = caret_pos();
        return;
    }
}

namespace {

// The value of a `mondai-id` attribute at the occurrence found (its first 8
// characters after the quote), 0 when there is none.
int32_t id_after(std::string_view text, std::size_t at) {
    if (at == std::string_view::npos) return 0;
    const std::size_t q = at + std::string_view("mondai-id=\"").size();
    int32_t v = 0;
    // At most 8 digits are read, so v stays at or below 99,999,999 and fits int32_t.
    for (std::size_t i = q; i < text.size() && i < q + 8 && text[i] >= '0' && text[i] <= '9'; ++i)
        v = v * 10 + (text[i] - '0');
    return v;
}

bool explanation_group(int32_t t) {
    return FrameKindGroup(t) == FRAME_KAITO;
}

}  // namespace

// The block the steps start from: the selection start's, else the caret's;
// 0 when there is none (or no document).
static int32_t step_start(CBlockOperations& ops) {
    block_env* env = ops.env();
    if (!env || !env->doc || !env->doc->env.ctx || !env->doc->m_xmlText) return 0;
    const fcmini_ctx& ctx = *env->doc->env.ctx;
    const bool selection = !caret_anchor_empty(ctx.anchor_rec) && !caret_same_place(ctx.anchor_rec, ctx.caret_rec);
    const caret_pos& r = selection ? ctx.anchor_rec : ctx.caret_rec;
    const fseg* s = caret_seg(ctx, r.seg);
    if (!s || s->owner_frame == 0) return 0;
    // block_step reads its problem ids from this copy; when the copy fails workText is left empty,
    // and block_step tests for that.
    ops.SetWorkText(*env->doc->m_xmlText);
    return s->owner_frame;
}

static int32_t place(CBlockOperations& ops, int32_t target) {
    // Catches both the id -1 of an empty block and the 0 reached by stepping up from block 1,
    // leaving the caret alone.
    if (target < 1) return -1;
    ops.PlaceCaretInFrame(target);
    return target;
}

// Ctrl+Down / Ctrl+Up: the block after (before) the start, past the
// all-answers heading; from the last problem's last block round to the first
// problem's first block and back.
static int32_t block_step(CBlockOperations& ops, bool down) {
    const int32_t start = step_start(ops);
    if (start == 0 || !ops.workText) return -1;
    const std::string_view text = *ops.workText;
    const int32_t first_id = id_after(text, text.find("mondai-id=\""));
    const int32_t last_id = id_after(text, text.rfind("mondai-id=\""));
    const block_index_walk w = ops.blocks();
    int32_t first_block = -1, last_block = -1;
    for (block_info b = w.first(); !b.none(); b = w.next(b)) {
        if (first_block < 0 && b.mondai == first_id) first_block = b.id;
        if (b.mondai == last_id) last_block = b.id;
    }
    const block_info S = w.at(start);
    if (down && start == last_block && S.mondai == last_id) return place(ops, first_block);
    if (!down && start == first_block && S.mondai == first_id) return place(ops, last_block);
    // The step counts block ids instead of following next() and prev(), so it relies on
    // neighbouring blocks having consecutive ids. Going down from block 7 with a FRAME_ZENKAITO at
    // 8, the target becomes 9.
    int32_t target = start + (down ? 1 : -1);
    if (w.at(target).type == FRAME_ZENKAITO) target += down ? 1 : -1;
    return place(ops, target);
}

int32_t CBlockOperations::GotoNextBlock() {
    return block_step(*this, true);
}

int32_t CBlockOperations::GotoPreviousBlock() {
    return block_step(*this, false);
}

// The print order picks the stops. In three orders one kind of frame stands for a problem;
// otherwise both questions and explanations are stops, since a problem can then be met twice. The
// walk goes from the start block to the next suitable stop, and round to the first one from the
// last problem.
int32_t CBlockOperations::GotoNextProblem() {
    const int32_t start = step_start(*this);
    if (start == 0) return -1;
    const block_index_walk w = blocks();
    const block_info S = w.at(start);
    const int32_t o = order();
    block_info last;
    // The index walk offers no last block, so it is found by running through to the end; with an
    // empty index last stays empty and last_of returns the empty block.
    for (block_info b = w.first(); !b.none(); b = w.next(b)) last = b;
    auto first_of = [&](auto is_stop) {
        for (block_info b = w.first(); !b.none(); b = w.next(b))
            if (is_stop(b.type)) return b;
        return block_info{};
    };
    auto last_of = [&](auto is_stop) {
        for (block_info b = last; !b.none(); b = w.prev(b))
            if (is_stop(b.type)) return b;
        return block_info{};
    };
    if (o == MONDAIONLY || o == ALTERNATE || o == KAITOONLY) {
        const int32_t stop_type = o == KAITOONLY ? FRAME_KAITO : FRAME_MONDAI;
        auto is_stop = [&](int32_t t) { return t == stop_type; };
        const block_info F = first_of(is_stop), L = last_of(is_stop);
        if (L.none() || S.mondai == L.mondai) return place(*this, F.id);
        for (block_info b = w.next(S); !b.none(); b = w.next(b))
            if (b.mondai >= 1 && b.mondai != S.mondai && is_stop(b.type)) return place(*this, b.id);
        return -1;
    }
    auto is_stop = [](int32_t t) { return t == FRAME_MONDAI || t == FRAME_KAITO; };
    const block_info F = first_of([](int32_t t) { return t == FRAME_MONDAI; });
    const block_info L = last_of(is_stop);
    const bool ends_with_explanation = L.type == FRAME_KAITO;
    // Goes round only from the part that holds the last stop. With questions 5, 6 followed by
    // explanations 5, 6, question 6 shares its id with L but is no explanation, so it goes on to
    // explanation 5; explanation 6 returns to question 5.
    if (S.mondai == L.mondai && explanation_group(S.type) == ends_with_explanation) return place(*this, F.id);
    const bool single = F.mondai == L.mondai;
    for (block_info b = w.next(S); !b.none(); b = w.next(b)) {
        if (b.mondai < 1 || !is_stop(b.type)) continue;
        // Further stops of the start's own problem are passed over. With a single problem there is
        // no other id to reach, so from its question the explanation with the same id is accepted.
        if (b.mondai != S.mondai || (single && !explanation_group(S.type) && b.type == FRAME_KAITO))
            return place(*this, b.id);
    }
    return -1;
}

int32_t CBlockOperations::GotoPreviousProblem() {
    const int32_t start = step_start(*this);
    if (start == 0) return -1;
    const block_index_walk w = blocks();
    const block_info S = w.at(start);
    const int32_t o = order();
    block_info last;
    for (block_info b = w.first(); !b.none(); b = w.next(b)) last = b;
    if (o == MONDAIONLY || o == ALTERNATE || o == KAITOONLY) {
        const int32_t stop_type = o == KAITOONLY ? FRAME_KAITO : FRAME_MONDAI;
        block_info W, F;
        for (block_info b = last; !b.none(); b = w.prev(b))
            if (b.type == stop_type) {
                W = b;
                break;
            }
        for (block_info b = w.first(); !b.none(); b = w.next(b))
            if (b.type == stop_type) {
                F = b;
                break;
            }
        if (!F.none() && S.mondai == F.mondai) return place(*this, W.id);
        // Walking backward can meet a problem's small frames before its own, so seq must be 0:
        // from problem 13, frames of problem 12 with seq 2 and 1 are passed and the one with seq 0
        // is taken.
        for (block_info b = w.prev(S); !b.none(); b = w.prev(b))
            if (b.type == stop_type && b.seq == 0 && b.mondai >= 1 && b.mondai != S.mondai) return place(*this, b.id);
        return -1;
    }
    auto is_stop = [](int32_t t) { return t == FRAME_MONDAI || t == FRAME_KAITO; };
    block_info W, F;
    for (block_info b = last; !b.none(); b = w.prev(b))
        if (is_stop(b.type)) {
            W = b;
            break;
        }
    for (block_info b = w.first(); !b.none(); b = w.next(b))
        if (is_stop(b.type)) {
            F = b;
            break;
        }
    const bool ends_with_explanation = W.type == FRAME_KAITO;
    const bool in_question = question_side(S.type);
    if (!F.none() && S.mondai == F.mondai && ends_with_explanation == in_question) return place(*this, W.id);
    const bool single = F.mondai == W.mondai;
    for (block_info b = w.prev(S); !b.none(); b = w.prev(b)) {
        if (b.seq != 0 || b.mondai < 1 || !is_stop(b.type)) continue;
        // With questions 5, 6 before explanations 5, 6, explanation 5 steps back to question 6.
        // With a single problem the ids are equal, so its question is accepted by kind and the
        // explanation can still step back to it.
        if (b.mondai != S.mondai || (single && b.type == FRAME_MONDAI)) return place(*this, b.id);
    }
    return -1;
}
