/*
 * Collects the frames of the wanted parts of the requested problems into one UTF-16 text. A
 * problem id is resolved to its array entry, the entry's stored frames are loaded on first use,
 * and then, part by part, the large piece and the small problems are added, from stored texts
 * where they exist and otherwise from output_mondai. Frames pass through the append lambda, which
 * applies the caller's rewrite; the large piece from the writer is the exception, since it is
 * rewritten before its number paragraph goes in. The started flags decide where a number frame is
 * needed, so the visiting order matters.
 */
#include "main/blocks/missing_parts.h"

#include "main/blocks/block_operations.h"
#include "main/blocks/move_support.h"
#include "main/builder/answer_part.h"
#include "main/builder/document_text.h"
#include "main/builder/number_frames.h"
#include "main/builder/part_text.h"
#include "main/compose/id_set.h"
#include "main/search/records/mondai.h"
#include "platform/text/encoding.h"

namespace {

// Member pointers let one loop serve the three parts, for large and small problems alike.
struct part {
    std::string_view tag, kind;
    frame_text Mondai::*header, Mondai::*body, Mondai::*footer;
    frame_text mondai_sub::*sub_header, mondai_sub::*sub_body, mondai_sub::*sub_footer;
};

// Row k belongs to request.wanted[k] and started[k], so the rows must keep the order of the
// MISSING_ values.
const part kParts[3] = {
    {"problem", "mondai", &Mondai::q_header_text, &Mondai::q_body_text, &Mondai::q_footer_text,
     &mondai_sub::sub_q_header_text, &mondai_sub::sub_q_body_text, &mondai_sub::sub_q_footer_text},
    {"conclusion", "kotae", &Mondai::c_header_text, &Mondai::c_body_text, &Mondai::c_footer_text,
     &mondai_sub::sub_c_header_text, &mondai_sub::sub_c_body_text, &mondai_sub::sub_c_footer_text},
    {"process", "kaito", &Mondai::p_header_text, &Mondai::p_body_text, &Mondai::p_footer_text,
     &mondai_sub::sub_p_header_text, &mondai_sub::sub_p_body_text, &mondai_sub::sub_p_footer_text},
};

// A text that cannot be converted becomes empty instead of raising an error, so without a rewrite
// it adds nothing to the output.
std::u16string wide(const std::string& s) {
    return utf8_to_ucs2(s).value_or(u"");
}

}  // namespace

std::u16string BuildMissingParts(CBlockOperations& ops, const missing_parts_request& request) {
    block_env* env = ops.env();
    if (!env || !env->problems || !env->builder || !env->style) return {};
    mondai_array& problems = *env->problems;
    varno_style style = *env->style;
    number_frame_env numbers{*env->builder, style, problems};
    std::u16string out;
    // Appends a frame; false when nothing was written.
    auto append = [&](std::u16string_view frame, int32_t sequence) {
        // The rewritten text decides the result: a frame the callback empties returns false and so
        // does not mark a part as started.
        std::u16string f = request.rewrite ? request.rewrite(frame, sequence) : std::u16string(frame);
        out += f;
        return !f.empty();
    };
    // The answer-part writer's piece for one frame, or an empty text.
    auto make_piece = [&](int entry, std::string_view tag, std::string_view kind, int mode, const line_range& range,
                          int32_t sub_number) -> std::u16string {
        Mondai& p = problems.entries[std::size_t(entry)];
        line_range found;
        // Narrows the range to the lines of this tag; on any result but 1 the writer is not
        // called.
        if (find_tag_lines(tag, range, found, p.lines) != 1) return {};
        std::string text, msg;
        id_set ids;
        worksheet_build b{text, style, problems, ids, *env->builder};
        output_mondai_request q;
        q.problem_id = p.id;
        q.part_kind = kind;
        q.mode = mode;
        q.number_format = mode == PART_ONE_SUB ? style.shomon_num : style.daimon_num;
        q.sub_number = sub_number;
        q.lines = &found;
        q.problem = entry;
        // Failure and an empty text look the same to the callers, and msg is dropped.
        if (output_mondai(b, q, msg) != 0 || text.empty()) return {};
        return wide(text);
    };

    // A part counts as started once a large-problem frame of it has been
    // written: for each problem of a copy, which carries every problem with
    // its own number; once for the one problem a merge makes. A large piece
    // that came out empty starts nothing, so the first small problem brings
    // the frame that carries the number.
    bool started[3] = {false, false, false};
    for (int32_t problem : request.problems) {
        const int32_t e = entry_of(&problems, problem);
        if (e < 0) continue;
        // With large_of 0 and problems 5 and 7, the flags are cleared before 7, so 7 gets its own
        // number. With large_of 5 they carry over, and 7's small problems follow 5's without a new
        // number frame.
        if (request.large_of == 0) started[0] = started[1] = started[2] = false;
        Mondai& p = problems.entries[std::size_t(e)];
        // Loading must come before the stored texts are read below. The mark is set even when
        // there is no loader, so later passes skip the attempt.
        if (p.frames_loaded == 0) {
            if (env->load_problem_frames) env->load_problem_frames(p.id);
            p.frames_loaded = 1;
        }
        const std::vector<int> positions = sub_number_table(p);
        for (int k = 0; k < 3; ++k) {
            if (!request.wanted[k]) continue;
            const part& pt = kParts[k];
            if (request.large_of == 0 || problem == request.large_of) {
                // An empty stored body counts as none and sends the part to the writer. Only a
                // written body marks the part as started; a header or footer does not.
                if ((p.*pt.body).has_value() && !(p.*pt.body)->empty()) {
                    if ((p.*pt.header).has_value()) append(wide(*(p.*pt.header)), 0);
                    if (append(wide(*(p.*pt.body)), 0)) started[k] = true;
                    if ((p.*pt.footer).has_value()) append(wide(*(p.*pt.footer)), 0);
                } else {
                    const std::u16string piece =
                        make_piece(e, pt.tag, pt.kind, PART_LARGE_TEXT, {p.first_line, p.last_line}, 0);
                    // The rewrite sees the piece without its number paragraph. A piece it empties
                    // gets no number paragraph and leaves the part unstarted.
                    const std::u16string rewritten =
                        piece.empty() || !request.rewrite ? piece : request.rewrite(piece, 0);
                    if (!rewritten.empty()) {
                        out += InsertNumberParagraph(numbers, p, rewritten, 1);
                        started[k] = true;
                    }
                }
            }
            for (int position = 0; position < p.sub_count && position < int(positions.size()); ++position) {
                const int j = positions[std::size_t(position)];
                if (j < 0 || std::size_t(j) >= p.subs.size()) continue;
                mondai_sub& s = p.subs[std::size_t(j)];
                // The sequence follows the index in subs, the writer's sub-number the position.
                // With positions {2, 0, 1}, subs[2] is written first, with sequence 3 and
                // sub-number 1.
                const int32_t sequence = j + 1;
                if ((s.*pt.sub_body).has_value()) {
                    if ((s.*pt.sub_header).has_value()) append(wide(*(s.*pt.sub_header)), sequence);
                    // If the number frame comes out empty, the flag stays false and the next small
                    // problem tries again.
                    if (!started[k]) started[k] = append(MakeNumberOnlyFrame(numbers, p, wide(*(s.*pt.sub_body))), 0);
                    append(wide(*(s.*pt.sub_body)), sequence);
                    if ((s.*pt.sub_footer).has_value()) append(wide(*(s.*pt.sub_footer)), sequence);
                } else {
                    const std::u16string piece =
                        make_piece(e, pt.tag, pt.kind, PART_ONE_SUB, {s.first_line, s.last_line}, position + 1);
                    if (piece.empty()) continue;
                    if (!started[k]) started[k] = append(MakeNumberOnlyFrame(numbers, p, piece), 0);
                    append(piece, sequence);
                }
            }
        }
    }
    return out;
}
