#include "main/document/print_at_caret.h"

#include "main/compose/frame_types.h"
#include "main/document/print_doc.h"
#include "main/document/print_table.h"
#include "main/search/records/mondai.h"
#include "main/text/units.h"

namespace {

// The problems on the worksheet in print order: the entries whose print
// position lies inside the array, by that position.
std::vector<int32_t> print_order(const mondai_array& problems) {
    const int32_t count = std::min<int32_t>(problems.count, static_cast<int32_t>(problems.entries.size()));
    std::vector<int32_t> slots(static_cast<std::size_t>(std::max(count, 0)), -1);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t p = problems.entries[static_cast<std::size_t>(i)].print_position;
        if (p >= 0 && p < count) slots[static_cast<std::size_t>(p)] = i;
    }
    return slots;
}

// Walks the problems in print order up to the one with the id, keeping the
// last print index met (less one with two_headers). True when one was met.
bool print_of_problem(const mondai_array& problems, int32_t problem_id, bool two_headers, int32_t& index) {
    bool found = false;
    for (int32_t i : print_order(problems)) {
        if (i < 0) continue;
        const Mondai& p = problems.entries[static_cast<std::size_t>(i)];
        if (p.print_header_index >= 0) {
            index = p.print_header_index - (two_headers ? 1 : 0);
            found = true;
        }
        if (c_atoi(p.id) == problem_id) break;
    }
    return found;
}

struct caret_frame {
    int32_t type = 0, problem = 0, id = 0;
};

// The top-level frame segment of the frame: its type, problem id and
// frame id; all 0 when there is none.
caret_frame frame_of(CPrintDoc& doc, int32_t frame_id) {
    const fcmini_ctx& ctx = *doc.env.ctx;
    const int32_t first = doc.GetBlockFirstSegmentIndex(frame_id);
    auto take = [](const fseg& s) { return caret_frame{s.frame.frame_type, s.frame.mondai_id, s.frame.frame_no}; };
    if (first >= 0 && static_cast<std::size_t>(first) < ctx.segs.size() &&
        ctx.segs[static_cast<std::size_t>(first)].nest_depth == 0)
        return take(ctx.segs[static_cast<std::size_t>(first)]);
    const int count = std::min<int>(ctx.seg_count, static_cast<int>(ctx.segs.size()));
    for (int i = 0; i < count; ++i) {
        const fseg& s = ctx.segs[static_cast<std::size_t>(i)];
        if (s.kind == FSEG_FRAME && s.frame.frame_no == frame_id && s.nest_depth == 0) return take(s);
    }
    return {};
}

// Counts the delimiter frames (print titles, or all-answers headings on an
// answers-only sheet) in document order up to the caret's frame F. Each
// frame counts once, also when it is split over pages.
bool count_delimiters(CPrintDoc& doc, const caret_frame& caret, int32_t caret_type, bool stop_at_later,
                      int32_t& index) {
    const int32_t delimiter = doc.m_questionDisplay == 1 ? FRAME_PTHEADER : FRAME_ZENKAITO;
    int32_t counter = -1;
    const int blocks = doc.GetBlockCount();
    for (int k = 0; k < blocks; ++k) {
        const fseg s = doc.GetBlockSegment(doc.GetBlockIdAt(k));
        const int32_t type = s.frame.frame_type, id = s.frame.frame_no;
        if (stop_at_later) {
            // A print title (or heading) at or after the caret's frame ends
            // the count.
            if (type == delimiter) ++counter;
            if (id >= caret.id && type != 0) break;
        } else if (doc.m_questionDisplay == 1) {
            if (type != FRAME_PTHEADER) continue;
            if (caret_type == FRAME_ZENKAITO && id >= caret.id) break;
            ++counter;
            if (id == caret.id) break;
        } else {
            if (type != FRAME_ZENKAITO) continue;
            ++counter;
            if (id == caret.id) break;
        }
    }
    index = counter < 0 ? 0 : counter;
    return counter >= 0;
}

}  // namespace

int FindPrintIndexOfProblem(const mondai_array& problems, int32_t& index, int32_t problem_id) {
    index = 0;
    int32_t found = 0;
    if (!print_of_problem(problems, problem_id, false, found)) return 0;
    index = found;
    return 1;
}

bool FindPrintAtCaret(CPrintDoc& doc, int32_t& index) {
    index = 0;
    if (!doc.env.ctx || !doc.env.problems) return false;
    const fcmini_ctx& ctx = *doc.env.ctx;
    const int32_t at = ctx.caret_rec.seg;
    if (ctx.seg_count <= 0 || at < 0 || at >= ctx.seg_count || static_cast<std::size_t>(at) >= ctx.segs.size())
        return false;
    const caret_frame caret = frame_of(doc, ctx.segs[static_cast<std::size_t>(at)].owner_frame);
    int32_t problem = caret.problem;
    bool two_headers = false;

    if (problem == 0) {
        // A frame of no problem: the walk forward finds the problem whose
        // print holds it, counting the print titles passed.
        int32_t titles = 0;
        problem = -1;
        for (int32_t block = caret.id; block >= 0;) {
            const tagMapFsegBlockItem* e = doc.FindBlock(block);
            if (!e) break;
            const fseg s = doc.GetBlockSegment(block);
            if (block != caret.id && s.frame.mondai_id > 0) {
                problem = s.frame.mondai_id;
                break;
            }
            if (s.frame.frame_type == FRAME_PTHEADER && ++titles > 1) two_headers = true;
            block = e->next_block_id;
        }
    }
    if (problem <= 0) return count_delimiters(doc, caret, caret.type, false, index);

    if (caret.type == FRAME_PTHEADER || caret.type == FRAME_ZENKAITO)
        return count_delimiters(doc, caret, caret.type, true, index);
    int32_t result = -1;
    if (!print_of_problem(*doc.env.problems, problem, two_headers, result) || result < 0) return false;
    index = result;
    return true;
}

std::u16string GetPrintNameAtCaret(CPrintDoc& doc, const PrintTable* table) {
    int32_t index = 0;
    if (!FindPrintAtCaret(doc, index) || !table || index >= table->count ||
        static_cast<std::size_t>(index) >= table->records.size())
        return {};
    std::string name = table->records[static_cast<std::size_t>(index)].print_name;
    if (name.size() > kPrintNameBytes) name.resize(kPrintNameBytes);
    return SjisToWideString(name);
}
