/*
 * Decides whether a large problem, a text block or a small problem can be inserted at the caret,
 * and inserts it. An insert reads the composed segments, turns the caret's frame into target frame
 * numbers in fcmini_edit_ctx, has those places marked in the internal XML, and lets a builder
 * splice new frames in at the markers. The finished text is then stored and composed. Frame
 * numbers describe the layout before the insert, so they are worked out before the new text is
 * stored. The inserts return 1 on success and 0 otherwise, and fill the new id and caret place
 * only after storing succeeded.
 */
#include "main/commands/block_insert.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "main/commands/core/problem_limit.h"
#include "main/commands/edit_commands.h"
#include "main/compose/frame_types.h"
#include "main/blocks/block_operations.h"
#include "main/blocks/missing_parts.h"
#include "main/blocks/problem_rewrite.h"
#include "main/builder/part_text.h"
#include "main/commands/command_selection.h"
#include "main/document/edit_blocks.h"
#include "main/document/print_at_caret.h"
#include "main/document/print_doc.h"
#include "main/document/records/print_style.h"
#include "main/editengine/block_builders.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/marking.h"
#include "main/editengine/small_problem_blocks.h"
#include "main/view/caret_model.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

bool one_of(int32_t t, std::initializer_list<int32_t> set) {
    return std::find(set.begin(), set.end(), t) != set.end();
}

// A frame of the worksheet at the top level, as the inserts walk them.
struct frame_ref {
    // An index into segs.segs; -1 stands for no frame, which is what a default-made value and
    // none() express. The other fields are copies of the segment's numbers: id is its owner_frame,
    // owner its body_frame. For an answer frame the owner is its question frame, for a header or
    // footer it is the main frame it belongs to.
    int seg = -1;
    int32_t id = 0, type = 0, mondai = 0, owner = 0, seq = 0;
    bool none() const { return seg < 0; }
};

frame_ref frame_at(const fcmini_ctx& segs, int i) {
    const fseg& s = segs.segs[std::size_t(i)];
    return {i, s.owner_frame, s.frame.frame_type, s.frame.mondai_id, s.frame.body_frame, s.frame.seq};
}

// Every top-level frame segment with a frame type, in array order (a frame
// split over pages has one segment per part; the first counts).
std::vector<frame_ref> top_frames(const fcmini_ctx& segs) {
    std::vector<frame_ref> out;
    // Bounded by both the count and the vector's size, so a count larger than the vector can't
    // index past its end.
    const int n = std::min<int>(segs.seg_count, int(segs.segs.size()));
    int32_t last_id = -1;
    for (int i = 0; i < n; ++i) {
        const fseg& s = segs.segs[std::size_t(i)];
        if (fseg_base_kind(s.kind) != FSEG_FRAME || s.frame.frame_type <= 0) continue;
        // A frame segment directly behind a cell or nest segment is not at the top level and is
        // passed over.
        const int32_t before = i > 0 ? fseg_base_kind(segs.segs[std::size_t(i - 1)].kind) : 0;
        if (before == FSEG_CELL || before == FSEG_NEST) continue;
        // Compares with the last frame taken, so neighbouring parts of a split frame collapse into
        // one entry. Skipped segments do not reset last_id.
        if (s.owner_frame == last_id) continue;
        last_id = s.owner_frame;
        out.push_back(frame_at(segs, i));
    }
    return out;
}

frame_ref first_frame_of_id(const std::vector<frame_ref>& frames, int32_t id) {
    for (const frame_ref& f : frames)
        if (f.id == id) return f;
    // The default value has seg -1, so callers test none() before they trust the other fields; id
    // 0 alone does not mean that nothing was found.
    return {};
}

// The last frame (document order) that matches.
template <typename Match>
int32_t last_frame(const std::vector<frame_ref>& frames, Match match) {
    // Stays -1 when nothing matches. Callers use that both as "no such part" and as the value for
    // a place that is not to be marked.
    int32_t found = -1;
    for (const frame_ref& f : frames)
        if (match(f)) found = f.id;
    return found;
}

// The last matching frame of the first run of the problem's frames that
// holds one.
int32_t last_of_run(const fcmini_ctx& segs, int32_t problem, std::initializer_list<int32_t> types) {
    // The walk stops at the first frame of another problem once a match is held. With matches 4
    // and 5 of the problem, then a frame of another problem, then a match 9, the result is 5. A
    // run without a match does not end the walk, so a later run can still supply one.
    int32_t result = -1;
    for (const frame_ref& f : top_frames(segs)) {
        if (result >= 0 && f.mondai != problem) break;
        if (f.mondai == problem && one_of(f.type, types)) result = f.id;
    }
    return result;
}

// The space before new frames of a large problem: the style's line pitch
// times its gap between large problems (what the builder last wrote of a
// finished worksheet is a large problem's end).
std::string spacing_text(const varno_style& st) {
    const float factor = st.daimon_gap2;
    char text[32];
    // Two decimals, as text for the builder: size 10, gyokan 5 and a gap of 2 give "30.00".
    std::snprintf(text, sizeof text, "%.2f", double((st.size + st.gyokan) * factor));
    return text;
}

// The part folder of a problem written in the worksheet, made when it is
// not a folder yet; failures are not reported.
void make_parts_folder(const fs::path& work_folder, const std::string& id) {
    if (work_folder.empty() || id.empty()) return;
    std::error_code ec;
    // The error_code overload keeps a file system failure from throwing, so the insert goes on
    // without the folder. An existing folder is no error.
    fs::create_directories(work_folder / "Original" / "Parts" / (id + "_D"), ec);
}

// Replaces every "</fctext>" by the marker and "</fctext>".
void append_marker(std::string& doc, std::string_view marker) {
    const std::string with = std::string(marker) + "</fctext>";
    // The search resumes behind the replacement. Resuming at the same place would find the closing
    // tag just written and never end. The 9 below is the length of that tag.
    for (std::size_t at = doc.find("</fctext>"); at != std::string::npos; at = doc.find("</fctext>", at + with.size()))
        doc.replace(at, 9, with);
}

// Stores and composes the new text; after a failed composition the text
// before is stored and composed again and the history stays as it was.
bool store_new_text(block_insert_env& env, const std::string& text) {
    CPrintDoc& doc = *env.doc;
    // A copy, because storing replaces the text that m_xmlText holds and the copy is needed if
    // composing fails.
    const std::string before = *doc.m_xmlText;
    // Refused before composing, so there is no restoring to do on this path.
    if (env.commands->StoreCommandText(text) != 1) return false;
    if (env.commands->Compose() == 0) return true;
    doc.SetXmlText(before);
    // Asks for a full pass, since the failed composition may have left segments that belong to the
    // rejected text.
    if (doc.env.ctx) doc.env.ctx->full_recompose = 1;
    // The result is not looked at: the function reports failure either way, because the new text
    // did not go in.
    env.commands->Compose();
    return false;
}

// A range is selected whose anchor stands in another frame than the caret.
bool anchor_elsewhere(const fcmini_ctx& segs, const fseg& caret) {
    // The anchor's segment index is checked against seg_count before it is used; an anchor outside
    // the segments counts as not elsewhere.
    return HasSelection(segs) && segs.anchor_rec.seg >= 0 && segs.anchor_rec.seg < segs.seg_count &&
           segs.segs[std::size_t(segs.anchor_rec.seg)].owner_frame != caret.owner_frame;
}

// The print that the caret's print head (or, with the questions hidden,
// its all-answers heading) opens: the number of such blocks up to it.
int32_t heads_up_to(CPrintDoc& doc, int32_t block, int32_t type) {
    // Counts from the given block backwards until an empty segment, the block itself included. On
    // the third head the result is 3, so callers treat 0 as "no print" and subtract 1 where they
    // need an index from 0.
    int32_t count = 0;
    for (fseg b = doc.GetBlockSegment(block); !IsEmptySegment(b); b = doc.GetPrevBlockSegment(b.frame.frame_no))
        if (b.frame.frame_type == type) ++count;
    return count;
}

}  // namespace

int32_t FindLastQuestionFrame(const fcmini_ctx& segs, int32_t problem) {
    // Headers are left out of the wanted types, so the result is the main frame or a footer behind
    // it, whichever comes last in the run. The two functions below do the same for the answer-side
    // parts.
    return last_of_run(segs, problem, {FRAME_MONDAI, FRAME_B_QU_FOOTER, FRAME_S_QU_FOOTER});
}
int32_t FindLastKaitoFrame(const fcmini_ctx& segs, int32_t problem) {
    return last_of_run(segs, problem, {FRAME_KAITO, FRAME_B_AN_FOOTER, FRAME_S_AN_FOOTER});
}
int32_t FindLastKotaeFrame(const fcmini_ctx& segs, int32_t problem) {
    return last_of_run(segs, problem, {FRAME_KOTAE, FRAME_B_KO_FOOTER, FRAME_S_KO_FOOTER});
}

std::string NextSeriesId(std::string_view internal, std::string_view prefix) {
    // An empty result has two causes, no internal text or a used-up series. Callers tell them
    // apart by testing the internal text themselves before they show a message.
    if (internal.empty()) return {};
    constexpr std::string_view kAttr = "mondai-id=\"";
    int32_t largest = 0;
    for (std::size_t at = internal.find(kAttr); at != std::string_view::npos; at = internal.find(kAttr, at + 1)) {
        // An id is eight characters, a two-character prefix and six digits. With prefix "90", the
        // ids 90000003 and 90000012 give 90000013, and a text without such ids gives 90000001.
        // Gaps are not filled, because the number follows the largest one found.
        const std::string_view v = internal.substr(at + kAttr.size(), 8);
        if (v.size() < 8 || v.substr(0, 2) != prefix) continue;
        int32_t n = 0;
        bool digits = true;
        for (char c : v.substr(2)) {
            // One character that is not a digit disqualifies the id for good; n is still computed
            // but then not used.
            digits = digits && c >= '0' && c <= '9';
            n = n * 10 + (c - '0');
        }
        if (digits) largest = std::max(largest, n);
    }
    // 999999 is the last number that fits six digits; one more would make the id nine characters
    // long.
    if (largest >= 999999) return {};
    char id[16];
    // The precision in "%.2s" stops reading after two characters, so the prefix, a string_view,
    // needs no terminating zero.
    std::snprintf(id, sizeof id, "%.2s%06d", prefix.data(), int(largest + 1));
    return id;
}

// Answers for the menu state without changing the document. "unchanged" is returned when there are
// no segments or the caret is in none of them, so there is nothing to judge by.
insert_state CanInsertLargeProblemBlock(const block_insert_env& env) {
    if (!env.doc || !env.doc->env.ctx) return insert_state::disable;
    const fcmini_ctx& segs = *env.doc->env.ctx;
    const CBlockCheck check(segs, DocumentBlockLookup(*env.doc), env.problems, env.work_mode);
    // This answer from the check settles the matter without looking at the caret's block: the
    // result then depends on the work mode and on has_visible_content.
    if (check.CheckCaretFrameForInsert() == 1) {
        if (env.work_mode == WORK_MODE_ANSWER_SHEET) return insert_state::disable;
        return env.has_visible_content ? insert_state::enable : insert_state::disable;
    }
    const command_selection sel = ReadSelection(segs);
    if (segs.seg_count <= 0) return insert_state::unchanged;
    const fseg* caret = segs.caret_rec.seg >= 0 && segs.caret_rec.seg < segs.seg_count
                            ? &segs.segs[std::size_t(segs.caret_rec.seg)]
                            : nullptr;
    if (!caret) return insert_state::unchanged;
    if (sel.has_selection) {
        const fseg* a = segs.anchor_rec.seg >= 0 && segs.anchor_rec.seg < segs.seg_count
                            ? &segs.segs[std::size_t(segs.anchor_rec.seg)]
                            : nullptr;
        // A selection that reaches into another frame gives no single place for the insert.
        if (a && a->owner_frame != caret->owner_frame) return insert_state::disable;
    }
    const fseg block = env.doc->GetBlockSegment(caret->owner_frame);
    const int32_t type = block.frame.frame_type;
    if (type == FRAME_ZENKAITO) return insert_state::disable;
    // On a print head the insert is possible only while no problem of the worksheet has a display
    // number equal to the print at the caret. Each frame that belongs to a problem is looked up,
    // and the first hit disables the command.
    if (type == FRAME_PTHEADER) {
        int32_t print = 0;
        FindPrintAtCaret(*env.doc, print);
        for (const frame_ref& f : top_frames(segs)) {
            int32_t at = 0;
            if (f.mondai > 0 && env.problems && GetProblemDisplayNumber(*env.problems, f.mondai, at) == 1 &&
                at == print)
                return insert_state::disable;
        }
        return insert_state::enable;
    }
    return env.select_all == 1 || env.display_state == 3 ? insert_state::disable : insert_state::enable;
}

// Places the new problem in two steps. The first moves from the caret's frame to the end of the
// part it belongs to, the second spreads that place over the question, explanation and answer
// markers as the answer order asks. Returns 1 after the text was stored and composed. A 0 may come
// from a refused precondition, a full id series, or a failed marking, build or store.
int InsertLargeProblemBlock(block_insert_env& env, block_insert_result& out) {
    // Cleared first, so an early return leaves no values of an earlier insert behind.
    out = {};
    if (!env.doc || !env.doc->env.ctx || !env.doc->m_xmlText || !env.commands || !env.style) return 0;
    CPrintDoc& doc = *env.doc;
    const fcmini_ctx& segs = *doc.env.ctx;
    const varno_style& st = *env.style;
    // Order 0 counts as MONDAITHENKAITO, so the branches below need no case for it.
    const int32_t order = st.order == 0 ? MONDAITHENKAITO : st.order;
    if (CheckProblemLimit(env.worksheet, 1, env.show) != 1) return 0;
    if (env.reset_format_toolbar) env.reset_format_toolbar();

    // The selection's start; without one the caret may stand outside every
    // frame only while the questions are hidden and some answers shown.
    const command_selection sel = ReadSelection(segs);
    if (sel.range.first_index < 0 &&
        !(sel.range.last_index < 0 && st.show_mondai == 0 && (st.show_kotae == 1 || st.show_kaisetsu == 1)))
        return 0;
    const std::vector<frame_ref> frames = top_frames(segs);
    const fseg* caret = segs.caret_rec.seg >= 0 && segs.caret_rec.seg < segs.seg_count
                            ? &segs.segs[std::size_t(segs.caret_rec.seg)]
                            : nullptr;
    fcmini_edit_ctx ec;
    block_request req;
    // An alias: changing ins changes the edit context that mark_and_restore_block reads later. The
    // same holds for m, k and ko further down.
    int32_t& ins = ec.ins_frame;
    ins = caret ? caret->owner_frame : 0;
    // T, M and O describe the caret's frame and are 0 when it is not among the top-level frames. R
    // is filled by the first placement for answer frames and holds the owner of the frame that was
    // found.
    frame_ref F = first_frame_of_id(frames, ins);
    int32_t T = F.none() ? 0 : F.type, M = F.none() ? 0 : F.mondai, O = F.none() ? 0 : F.owner, R = 0;
    req.current_frame_type = T;
    if (T > FRAME_PTHEADER) return 0;

    // M is captured by reference, so after take() has moved to another frame the lambda searches
    // that frame's problem.
    auto of_problem = [&](std::initializer_list<int32_t> types) {
        return last_frame(frames, [&](const frame_ref& f) { return f.mondai == M && one_of(f.type, types); });
    };
    auto owner_of = [&](int32_t id) {
        const frame_ref f = first_frame_of_id(frames, id);
        return f.none() ? 0 : f.owner;
    };
    auto at_heading = [&](bool kaito) {
        (kaito ? ec.ins_k_frame : ec.ins_ko_frame) = ins;
        ins = -1;
        req.at_answers_heading = 1;
    };
    // The first placement, by the caret's frame.
    auto place_first = [&]() -> bool {
        switch (T) {
            case FRAME_HEADER:
            case FRAME_NOMBRE:
                // Nothing can be inserted from a page header or a nombre frame; false ends the
                // command before anything has been changed.
                return false;
            case FRAME_MONDAI:
            case FRAME_S_QU_HEADER:
            case FRAME_S_QU_FOOTER:
                ins = of_problem({FRAME_MONDAI, FRAME_B_QU_HEADER, FRAME_B_QU_FOOTER, FRAME_S_QU_HEADER,
                                  FRAME_S_QU_FOOTER});
                return true;
            case FRAME_B_QU_HEADER:
            case FRAME_B_QU_FOOTER:
                // Matched by owner instead of by problem: the frames taken are those that hang on
                // the same main frame as the caret's header or footer. The caret's own frame is
                // among them, so a match exists.
                ins = last_frame(frames, [&](const frame_ref& f) {
                    return f.owner == O && one_of(f.type, {FRAME_MONDAI, FRAME_B_QU_HEADER, FRAME_B_QU_FOOTER,
                                                           FRAME_S_QU_HEADER, FRAME_S_QU_FOOTER});
                });
                return true;
            case FRAME_KAITO:
            case FRAME_B_AN_HEADER:
            case FRAME_B_AN_FOOTER:
            case FRAME_S_AN_HEADER:
            case FRAME_S_AN_FOOTER:
                ins = of_problem({FRAME_KAITO, FRAME_B_AN_HEADER, FRAME_B_AN_FOOTER, FRAME_S_AN_HEADER,
                                  FRAME_S_AN_FOOTER});
                // For a main explanation frame the owner is its question frame, which the second
                // placement uses as the question place.
                R = owner_of(ins);
                return true;
            case FRAME_KOTAE:
            case FRAME_B_KO_HEADER:
            case FRAME_B_KO_FOOTER:
            case FRAME_S_KO_HEADER:
            case FRAME_S_KO_FOOTER:
                ins = of_problem({FRAME_KOTAE, FRAME_B_KO_HEADER, FRAME_B_KO_FOOTER, FRAME_S_KO_HEADER,
                                  FRAME_S_KO_FOOTER});
                R = owner_of(ins);
                return true;
            case FRAME_ZENKAITO:
                at_heading(env.answers_shown == 0 && env.explanations_shown == 1);
                return true;
            default:
                return true;
        }
    };
    if (T == 0) {
        const bool a_part_hidden = env.answers_shown == 0 || env.explanations_shown == 0;
        auto take = [&](const frame_ref& f) {
            ins = f.id;
            // The caret's frame is replaced as a whole. T, M and O have to change together, since
            // the second placement and the choice of the caret's new frame read them as one
            // frame's values.
            T = f.type, M = f.mondai, O = f.owner;
            req.current_frame_type = T;
        };
        if (st.show_mondai == 0 && a_part_hidden) {
            const int32_t last = last_frame(frames, [](const frame_ref& f) {
                return f.type == FRAME_KAITO || f.type == FRAME_KOTAE;
            });
            // place_first runs on the frame just taken, so the place moves on from there to the
            // end of that problem's part.
            if (last > 0) {
                take(first_frame_of_id(frames, last));
                if (!place_first()) return 0;
            } else if (ins == 0) {
                for (const frame_ref& f : frames)
                    if (f.type == FRAME_ZENKAITO) {
                        take(f);
                        at_heading(env.explanations_shown != 0);
                        // at_heading has set this flag; it is taken back here because the heading
                        // was not reached from the caret.
                        req.at_answers_heading = 0;
                        break;
                    }
            }
        } else if (st.show_kotae == 1 && st.show_kaisetsu == 1 && ins == 0) {
            for (const frame_ref& f : frames)
                if (f.type == FRAME_ZENKAITO) {
                    take(f);
                    at_heading(false);
                    break;
                }
        }
    } else if (!place_first()) {
        return 0;
    }

    // The second placement, by the answer order.
    const frame_ref I = first_frame_of_id(frames, ins);
    // The first placement may have moved ins to a frame of another type, a footer for example, so
    // the type is read again. When ins names no frame, as after at_heading, the caret's type still
    // counts.
    const int32_t T2 = I.none() ? T : I.type;
    int32_t &m = ec.ins_m_frame, &k = ec.ins_k_frame, &ko = ec.ins_ko_frame;
    auto of_any = [&] { return last_frame(frames, [&](const frame_ref& f) { return f.mondai == M; }); };
    if (order == ALTERNATE) {
        // In the alternate order a problem's parts stand together, so one place behind the
        // problem's last frame of any part is enough and the separate answer places are switched
        // off.
        k = ko = -1;
        ins = of_any();
    } else if (order == MONDAITHENKAITO) {
        // Types 2 and 6 to 9 are question frames, 3 and 10 to 13 explanations, 14 to 18 answers.
        // In this order the new parts go to three places: the one the caret leads to is ins, the
        // other two are looked up as the last frame of their part for the same problem.
        if (one_of(T2, {2, 6, 7, 8, 9})) {
            m = ins, ko = FindLastKotaeFrame(segs, M), k = FindLastKaitoFrame(segs, M), ins = -1;
        } else if (T2 == FRAME_KAITO) {
            // Here R is the question frame, because a main explanation frame is owned by its
            // question. A header or footer is owned by the explanation frame instead, so the
            // branch below searches for the question part.
            m = R, k = ins, ko = FindLastKotaeFrame(segs, M), ins = -1;
        } else if (T2 >= 10 && T2 <= 13) {
            m = FindLastQuestionFrame(segs, M), k = ins, ko = FindLastKotaeFrame(segs, M), ins = -1;
        } else if (T2 == FRAME_KOTAE) {
            m = R, k = FindLastKaitoFrame(segs, M), ko = ins, ins = -1;
        } else if (T2 >= 15 && T2 <= 18) {
            m = FindLastQuestionFrame(segs, M), k = FindLastKaitoFrame(segs, M), ko = ins, ins = -1;
        } else if (T2 == FRAME_TEXT) {
            m = ins, ins = -1;
        } else if (T2 == FRAME_PTHEADER) {
            // Behind a print head the question goes to the frame number that follows the head.
            m = ins + 1, ins = -1, req.at_print_head = 1;
        }
        // Without answer places the new problem can't be split over the parts. It goes behind the
        // problem's last frame, and answers_at_end makes the marker step below add its marker at
        // the end of the document.
        if (k == -1 && ko == -1) {
            req.answers_at_end = 1;
            m = of_any();
        } else {
            req.answers_at_end = T2 == FRAME_TEXT ? 1 : 0;
        }
    } else if (order == KAITOONLY) {
        // With the questions not placed, the caret's part takes ins and the other answer part is
        // looked up. Question frames match none of these branches and keep the first placement.
        if (one_of(T2, {3, 10, 11, 12, 13})) {
            ko = FindLastKotaeFrame(segs, M), k = ins, ins = -1;
        } else if (T2 >= 14 && T2 <= 18) {
            ko = ins, k = FindLastKaitoFrame(segs, M), ins = -1;
        } else if (T2 == FRAME_PTHEADER) {
            if (st.show_kotae == 1) {
                ins = ins + 1;
            } else if (st.show_kaisetsu == 1) {
                k = ins + 1, ins = -1;
            }
        }
    }

    // The new problem's id: one more than the worksheet's largest own
    // problem; a full series adds nothing.
    req.mondai_id = NextSeriesId(doc.m_internalXml, "90");
    if (req.mondai_id.empty()) {
        // A message is shown only when the internal text exists, which means that the series is
        // full. With an empty text the command ends silently.
        if (!doc.m_internalXml.empty() && env.show) env.show(10);
        return 0;
    }
    ec.text = spacing_text(st);

    // The frame the caret goes into.
    int32_t N = 0;
    const bool q = one_of(T2, {2, 6, 7, 8, 9}), kai = one_of(T2, {3, 10, 11, 12, 13}), kot = T2 >= 14 && T2 <= 18;
    if (T2 == FRAME_TEXT) {
        N = m;
    } else if (T2 == FRAME_PTHEADER) {
        N = m - 1;
    } else if (order == MONDAIONLY) {
        if (q) N = m > 0 ? m : ins;
    } else if (order == MONDAITHENKAITO) {
        if (q) N = m;
        // New frames inserted ahead of the new explanation push it back. With k = 7, N is 9 and
        // the caret goes to frame 10.
        if (kai) N = k + 2;
        // When questions are shown, the new question frame stands ahead of the new answer and adds
        // one. With ko = 5 the caret goes to frame 7, with hidden questions to frame 6.
        if (kot) N = st.show_mondai == 1 ? ko + 1 : ko;
    } else if (order == ALTERNATE) {
        if (q) N = ins;
        if (kai) N = ins + 2;
        if (kot) N = st.show_mondai == 1 ? ins + 1 : ins;
    } else if (order == KAITOONLY) {
        if (kai) N = k;
        if (kot) N = ko > 0 ? ko : ins;
    }

    make_parts_folder(env.work_folder, req.mondai_id);
    ec.start_frame = ec.end_frame = -1;

    // The print the new problem opens.
    const fseg block = doc.GetBlockSegment(caret ? caret->owner_frame : 0);
    // The print's number counted from 1, with 0 meaning that the caret is not on a print's opening
    // frame.
    int32_t C = 0;
    if (st.show_mondai == 1 && block.frame.frame_type == FRAME_PTHEADER) {
        C = heads_up_to(doc, block.frame.frame_no, FRAME_PTHEADER);
    } else if (st.show_mondai == 0 && block.frame.frame_type == FRAME_ZENKAITO) {
        C = heads_up_to(doc, block.frame.frame_no, FRAME_ZENKAITO);
        // Writes into the result at once, before the text is built, so cleared_print can be set
        // even when a later step makes the command return 0.
        FindPrintAtCaret(doc, out.cleared_print);
    } else if (st.show_mondai == 0 && (st.show_kaisetsu == 1 || st.show_kotae == 1) && IsEmptySegment(block)) {
        FindPrintAtCaret(doc, out.cleared_print);
    }

    // The marked document, the markers the placement left unplaced at the
    // end, the new frames spliced in.
    std::string marked, msg;
    // Marks the places from ec in a copy of the internal text. Any ec place that names no frame
    // leaves its marker out, which the tests below find out with holds().
    if (mark_and_restore_block(ec, doc.m_internalXml, marked, msg) != 0) return 0;
    if (order == MONDAITHENKAITO) {
        if (req.answers_at_end) {
            append_marker(marked, kMarkIns);
        } else if (!req.at_print_head) {
            // At most one marker is added here: the question's is tried first, then the answer's,
            // then the explanation's. The chain stops at the first one missing.
            if (!holds(marked, kMarkInsM))
                append_marker(marked, kMarkInsM);
            else if (!holds(marked, kMarkInsKo))
                append_marker(marked, kMarkInsKo);
            else if (!holds(marked, kMarkInsK))
                append_marker(marked, kMarkInsK);
        }
    } else if (order == MONDAIONLY) {
        if (req.answers_at_end)
            append_marker(marked, kMarkInsM);
        else if (!holds(marked, kMarkInsK))
            append_marker(marked, kMarkInsK);
    } else if (order == KAITOONLY) {
        if (!holds(marked, kMarkInsM)) append_marker(marked, kMarkInsM);
    }
    std::string text;
    // The builder works on the marked text and writes its result to a separate string, so a failed
    // build has not touched the document.
    if (MakeDaimonBlock(marked, ec, st, req, text) != BLOCK_BUILT) return 0;
    if (!store_new_text(env, text)) return 0;
    out.new_id = req.mondai_id;
    out.caret_frame = N + 1;
    out.print_start = C > 0;
    // Turns the count from 1 into an index from 0: the third print gives index 2, and no print
    // gives -1.
    out.print_index = C > 0 ? C - 1 : -1;
    return 1;
}

// Follows the same steps as the large problem's test, but the caret has to be on a question or
// text frame or on a print head. Answer-side frames end in disable.
insert_state CanInsertTextBlock(const block_insert_env& env) {
    if (!env.doc || !env.doc->env.ctx) return insert_state::disable;
    const fcmini_ctx& segs = *env.doc->env.ctx;
    const CBlockCheck check(segs, DocumentBlockLookup(*env.doc), env.problems, env.work_mode);
    if (check.CheckCaretFrameForInsert() == 1)
        return env.work_mode != WORK_MODE_ANSWER_SHEET && env.header_switch != 0 ? insert_state::enable
                                                                                 : insert_state::disable;
    if (env.select_all == 1) return insert_state::disable;
    if (segs.seg_count <= 0 || segs.caret_rec.seg < 0 || segs.caret_rec.seg >= segs.seg_count)
        return insert_state::unchanged;
    const fseg& caret = segs.segs[std::size_t(segs.caret_rec.seg)];
    if (anchor_elsewhere(segs, caret)) return insert_state::disable;
    const frame_ref F = first_frame_of_id(top_frames(segs), caret.owner_frame);
    const int32_t T = F.none() ? 0 : F.type;
    if (T == FRAME_PTHEADER) {
        int32_t print = 0;
        FindPrintAtCaret(*env.doc, print);
        // The print head rule of the large problem: a problem already shown under the caret's
        // print number blocks the insert.
        for (const frame_ref& f : top_frames(segs)) {
            int32_t at = 0;
            if (f.mondai > 0 && env.problems && GetProblemDisplayNumber(*env.problems, f.mondai, at) == 1 &&
                at == print)
                return insert_state::disable;
        }
        return insert_state::enable;
    }
    if (one_of(T, {2, 6, 7, 8, 9, 19})) return env.display_state == 3 ? insert_state::disable : insert_state::enable;
    return insert_state::disable;
}

// Simpler than the large problem, because a text block has one place and no answer parts: ins is
// moved behind the question part, marked, and handed to the builder. The document is stored and
// restored by the same store_new_text.
int InsertTextBlock(block_insert_env& env, block_insert_result& out) {
    out = {};
    if (!env.doc || !env.doc->env.ctx || !env.doc->m_xmlText || !env.commands || !env.style) return 0;
    CPrintDoc& doc = *env.doc;
    const fcmini_ctx& segs = *doc.env.ctx;
    const varno_style& st = *env.style;
    const int32_t order = st.order == 0 ? MONDAITHENKAITO : st.order;
    if (CheckProblemLimit(env.worksheet, 1, env.show) != 1) return 0;
    if (env.reset_format_toolbar) env.reset_format_toolbar();
    const command_selection sel = ReadSelection(segs);
    // Unlike the large problem, this needs a selection start and a caret inside the segments;
    // nothing is looked up in their stead.
    if (sel.range.first_index < 0 || segs.caret_rec.seg < 0 || segs.caret_rec.seg >= segs.seg_count) return 0;
    const std::vector<frame_ref> frames = top_frames(segs);
    fcmini_edit_ctx ec;
    block_request req;
    int32_t& ins = ec.ins_frame;
    ins = segs.segs[std::size_t(segs.caret_rec.seg)].owner_frame;
    const frame_ref F = first_frame_of_id(frames, ins);
    const int32_t T = F.none() ? 0 : F.type, M = F.none() ? 0 : F.mondai;
    if (!one_of(T, {2, 6, 7, 8, 9, 19, 20})) return 0;
    ec.block_is_problem = ec.block_is_big = 1;
    req.current_frame_type = T;
    // Behind the problem's question part (its last frame of any part in
    // the alternate order); the caret's frame when the problem has none.
    const int32_t found =
        order == ALTERNATE
            ? last_frame(frames, [&](const frame_ref& f) { return M > 0 && f.mondai == M; })
            : last_frame(frames, [&](const frame_ref& f) {
                  return M > 0 && f.mondai == M && one_of(f.type, {FRAME_MONDAI, FRAME_B_QU_FOOTER, FRAME_S_QU_FOOTER});
              });
    if (found > 0) ins = found;
    req.mondai_id = NextSeriesId(doc.m_internalXml, "91");
    if (req.mondai_id.empty()) {
        if (!doc.m_internalXml.empty() && env.show) env.show(10);
        return 0;
    }
    ec.text = spacing_text(st);
    // Taken after ins was moved, so the caret goes to the frame behind the insertion place. If
    // question frames 4 and 5 end the part, N is 5 and the caret goes to frame 6.
    const int32_t N = ins;
    ec.start_frame = ec.end_frame = -1;
    make_parts_folder(env.work_folder, req.mondai_id);
    const fseg block = doc.GetBlockSegment(F.none() ? 0 : F.id);
    int32_t C = 0;
    if (st.show_mondai == 1 && block.frame.frame_type == FRAME_PTHEADER)
        C = heads_up_to(doc, block.frame.frame_no, FRAME_PTHEADER);
    std::string marked, msg, text;
    if (mark_and_restore_block(ec, doc.m_internalXml, marked, msg) != 0) return 0;
    if (MakeTextBlock(marked, ec, st, req, text) != BLOCK_BUILT) return 0;
    if (!store_new_text(env, text)) return 0;
    out.new_id = req.mondai_id;
    out.caret_frame = T == FRAME_PTHEADER ? N : N + 1;
    out.print_start = C > 0;
    out.print_index = C > 0 ? C : -1;
    return 1;
}

namespace {

// These three split the part types into question, explanation and answer. The ranges rest on the
// numeric order of the frame types, so renumbering those would change what is matched here and in
// the placements above.
bool question_type(int32_t t) { return t == FRAME_MONDAI || (t >= 6 && t <= 9); }
bool kaito_type(int32_t t) { return t == FRAME_KAITO || (t >= 10 && t <= 13); }
bool kotae_type(int32_t t) { return t >= FRAME_KOTAE && t <= 18; }

frame_ref first_frame_of(const std::vector<frame_ref>& frames, int32_t id, int32_t problem) {
    // Both id and problem have to agree; a frame with the right id but another problem does not
    // count.
    for (const frame_ref& f : frames)
        if (f.id == id && f.mondai == problem) return f;
    return {};
}

// The end of the answer-side group (kaito 3 with 12, 13; kotae 14 with
// 17, 18) of question frame A.
int32_t answer_group_end(const std::vector<frame_ref>& frames, int32_t a, int32_t problem, int32_t main_type,
                         int32_t header, int32_t footer) {
    // The chain runs from the question to its answer and on to that answer's header and footer.
    // Question 5 owns explanation 8, which owns footer 9: the result is 9, or 8 without the
    // footer. A start on a question header or footer is first led back to its owner.
    const frame_ref f = first_frame_of_id(frames, a);
    if (f.none()) return -1;
    const int32_t q = f.type == FRAME_MONDAI ? a : f.type >= 6 && f.type <= 9 ? f.owner : -1;
    if (q < 0) return -1;
    // Frame numbers above 0 are expected here; e stays 0 when the question has no such part, and
    // the e > 0 test then keeps unowned headers and footers from matching.
    int32_t e = 0;
    for (const frame_ref& g : frames)
        if (g.mondai == problem && g.type == main_type && g.owner == q) {
            e = g.id;
            break;
        }
    return last_frame(frames, [&](const frame_ref& g) {
        return g.mondai == problem && (g.id == e || ((g.type == header || g.type == footer) && g.owner == e && e > 0));
    });
}

std::string problem_id_text(int32_t p) {
    char id[16];
    // Padded to eight digits, the length ids have in the document, so the text can be compared
    // with an attribute value.
    std::snprintf(id, sizeof id, "%08d", int(p));
    return id;
}

// One frame of the document text: [begin, end).
struct text_frame {
    // Offsets into the text that was searched. They lose their meaning as soon as something is
    // inserted or removed in front of them.
    std::size_t begin = std::string::npos, end = std::string::npos;
};

// The frames of problem P in document order (a frame at the very start of
// the text is passed over; a frame without its end stops the walk).
std::vector<text_frame> frames_of(const std::string& d, const std::string& id_attr) {
    std::vector<text_frame> out;
    for (std::size_t pos = 0;;) {
        const std::size_t b = d.find("<frame", pos);
        if (b == std::string::npos) break;
        const std::size_t e = d.find("</frame>", b);
        if (e == std::string::npos) break;
        // The 8 is the length of the closing frame tag, so the end lies just behind it. The search
        // goes on from there, also after frames of other problems.
        pos = e + 8;
        if (b == 0) continue;
        // The attribute is looked for in the whole frame text, not just in its start tag.
        if (std::string_view(d).substr(b + 1, e + 8 - b - 1).find(id_attr) != std::string_view::npos)
            out.push_back({b, e + 8});
    }
    return out;
}

int frame_kind(std::string_view f) {
    // The number is the index used for the three-part arrays in this file: 0 question, 1 answer, 2
    // explanation. The first hit decides, and -1 means none of the three, so callers test the sign
    // before they index.
    if (f.find("type=\"mondai\"") != std::string_view::npos) return 0;
    if (f.find("type=\"kotae\"") != std::string_view::npos) return 1;
    if (f.find("type=\"kaito\"") != std::string_view::npos) return 2;
    return -1;
}

// Puts text after the frame ending at `end` (after a column break that
// directly follows it when `keep_break`).
void put_after(std::string& d, std::size_t end, const std::string& text, bool keep_break) {
    constexpr std::string_view kBreak = "<cbreak />";
    // Without this step the new frame would come between the old one and its column break, and the
    // break would then follow the new frame.
    if (keep_break && std::string_view(d).substr(end, kBreak.size()) == kBreak) end += kBreak.size();
    d.insert(end, text);
}

// The new small problem takes the number after the caret's small problem
// (after the large problem's own frames: 1), and the problem's small
// problems behind it move one number on: every start tag of the problem's
// frames in the text gets its seq anew, the new frames (marked by "<ins>"
// behind the start tag) seq after, the others one more than they had when
// that was above after.
void number_new_small_problem(std::string& text, const std::string& id_attr, int32_t after) {
    // The result is built in a second string, so the offsets and the views into text stay valid
    // during the walk. With after = 2, numbers 1 and 2 stay, 3 becomes 4, and the marked new
    // frames get 3. Frames without a number count as 0 and keep going without one unless they are
    // new.
    std::string out;
    out.reserve(text.size() + 64);
    std::size_t from = 0;
    for (std::size_t at = text.find("<frame "); at != std::string::npos; at = text.find("<frame ", at + 1)) {
        const std::size_t gt = text.find('>', at);
        if (gt == std::string::npos) break;
        std::string_view tag = std::string_view(text).substr(at, gt - at);
        if (tag.find(id_attr) == std::string_view::npos) continue;
        // The marker has to stand directly behind the start tag. It must therefore still be in the
        // text when this runs, and it is removed only later.
        const bool fresh = std::string_view(text).substr(gt + 1).starts_with(kMarkNewShomon);
        int32_t seq = 0;
        // The leading space keeps the search from hitting an attribute whose name merely ends in
        // seq. The 6 below skips to the first digit.
        std::size_t value = tag.find(" seq=\""), value_end = std::string_view::npos;
        if (value != std::string_view::npos) {
            value += 6;
            value_end = tag.find('"', value);
            if (value_end == std::string_view::npos) continue;
            for (char c : tag.substr(value, value_end - value))
                if (c >= '0' && c <= '9') seq = seq * 10 + (c - '0');
        }
        int32_t wanted = seq;
        if (fresh) wanted = after + 1;
        else if (seq > after) wanted = seq + 1;
        // Unchanged tags are not copied here; they go over with the next stretch of text, or with
        // the tail at the end.
        if (wanted == seq) continue;
        out.append(text, from, at - from);
        if (value_end != std::string_view::npos) {
            out.append(tag.substr(0, value));
            out += std::to_string(wanted);
            out.append(tag.substr(value_end));
        } else {
            // Behind the problem id, where the builder writes the number.
            const std::size_t id_end = tag.find(id_attr) + id_attr.size();
            out.append(tag.substr(0, id_end));
            out += " seq=\"" + std::to_string(wanted) + "\"";
            out.append(tag.substr(id_end));
        }
        // Continues at the closing bracket, which tag leaves out, so the bracket is copied with
        // the following text.
        from = gt;
    }
    // A changed tag sets from to a position above 0, so 0 means that no number changed and text
    // can stay as it is.
    if (from == 0) return;
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

}  // namespace

int32_t GetFramePartAndMain(const fcmini_ctx& segs, int32_t frame, int32_t problem, int32_t& kind, int32_t& main) {
    const frame_ref f = first_frame_of(top_frames(segs), frame, problem);
    // kind and main are left untouched when the frame is not found, so callers set them
    // beforehand.
    if (f.none()) return -1;
    const int32_t t = f.type;
    // Gives the type of the main frame for the whole group: 2 for a question with its headers and
    // footers, 3 for an explanation, 14 for an answer, 0 for the rest.
    kind = t == FRAME_MONDAI || (t >= 6 && t <= 9) ? 2 : (t == FRAME_KAITO || (t >= 10 && t <= 13)) ? 3
           : (t >= FRAME_KOTAE && t <= 18)                                                             ? 14
                                                                                                       : 0;
    if (t == FRAME_MONDAI || t == FRAME_KAITO || t == FRAME_KOTAE)
        main = frame;
    else if (kind != 0)
        main = f.owner;
    return f.seg;
}

int32_t FindMainFrameGroupEnd(const fcmini_ctx& segs, int32_t main, int32_t problem) {
    // The last of the main frame and the footers it owns: main frame 4 with a footer 6 gives 6,
    // without one 4. If the main frame does not exist for this problem either, the result is -1.
    return last_frame(top_frames(segs), [&](const frame_ref& f) {
        return f.mondai == problem &&
               (f.id == main || (one_of(f.type, {FRAME_B_QU_FOOTER, FRAME_B_AN_FOOTER, FRAME_B_KO_FOOTER}) &&
                                 f.owner == main));
    });
}

// Goes the other way round than answer_group_end: from an answer-side frame to its main frame,
// from there to the question that owns it, then to the end of that question's group. Problem comes
// before frame in this parameter list, while the two functions below take frame first; both are
// int32_t, so swapped arguments compile.
int32_t FindQuestionGroupEnd(const fcmini_ctx& segs, int32_t problem, int32_t frame) {
    const std::vector<frame_ref> frames = top_frames(segs);
    const frame_ref a = first_frame_of_id(frames, frame);
    if (a.none()) return -1;
    const int32_t main = a.type == FRAME_KAITO || a.type == FRAME_KOTAE      ? frame
                         : (a.type >= 10 && a.type <= 13) || (a.type >= 15 && a.type <= 18) ? a.owner
                                                                                            : -1;
    if (main < 0) return -1;
    int32_t q = -1;
    for (const frame_ref& f : frames)
        if (f.mondai == problem && (f.type == FRAME_KAITO || f.type == FRAME_KOTAE) && f.id == main) {
            q = f.owner;
            break;
        }
    if (q < 0) return -1;
    // From answer footer 9 owned by answer 8, and answer 8 owned by question 5 with footer 6, the
    // result is 6.
    return last_frame(frames, [&](const frame_ref& f) {
        return f.mondai == problem &&
               (f.id == q || (one_of(f.type, {FRAME_B_QU_HEADER, FRAME_B_QU_FOOTER}) && f.owner == q));
    });
}

int32_t FindKaitoGroupEnd(const fcmini_ctx& segs, int32_t frame, int32_t problem) {
    return answer_group_end(top_frames(segs), frame, problem, FRAME_KAITO, FRAME_B_AN_HEADER, FRAME_B_AN_FOOTER);
}

int32_t FindKotaeGroupEnd(const fcmini_ctx& segs, int32_t frame, int32_t problem) {
    return answer_group_end(top_frames(segs), frame, problem, FRAME_KOTAE, FRAME_B_KO_HEADER, FRAME_B_KO_FOOTER);
}

int32_t FindNextProblemAnswerEnds(const fcmini_ctx& segs, int32_t problem, int32_t frame, int32_t& kotae_end,
                                  int32_t& kaito_end) {
    // Set first, so both are -1 when no later problem has both parts.
    kotae_end = kaito_end = -1;
    for (const frame_ref& f : top_frames(segs)) {
        // Considers frames of other problems whose number lies above the given frame, in document
        // order. The first one with both an answer and an explanation decides; one that has a
        // single part is passed over.
        if (f.mondai == problem || f.id <= frame || f.mondai == 0) continue;
        const int32_t ko = FindKotaeGroupEnd(segs, f.id, f.mondai), k = FindKaitoGroupEnd(segs, f.id, f.mondai);
        if (ko < 0 || k < 0) continue;
        kotae_end = ko, kaito_end = k;
        return f.id;
    }
    return -1;
}

// A small problem needs a large one around it, so a text block or an unknown type at the caret
// disables the command. Nothing is changed in the document.
insert_state CanInsertSmallProblemBlock(const block_insert_env& env) {
    if (!env.doc || !env.doc->env.ctx) return insert_state::disable;
    const fcmini_ctx& segs = *env.doc->env.ctx;
    if (segs.seg_count <= 0 || segs.caret_rec.seg < 0 || segs.caret_rec.seg >= segs.seg_count)
        return insert_state::unchanged;
    const fseg& caret = segs.segs[std::size_t(segs.caret_rec.seg)];
    if (anchor_elsewhere(segs, caret)) return insert_state::disable;
    const fseg block = env.doc->GetBlockSegment(caret.owner_frame);
    const int32_t type = block.frame.frame_type;
    if (type == FRAME_TEXT || type == 0) return insert_state::disable;
    return env.select_all == 1 || env.display_state == 3 ? insert_state::disable : insert_state::enable;
}

std::string PlacePendingSmallFrames(std::string d, const pending_small_frames& pending, int32_t seq,
                                    int32_t problem, const mondai_array* problems) {
    const std::array<std::string, 3>& n = pending.frames;
    for (const std::string& f : n)
        if (!f.empty()) remove_every(d, f);
    const std::string id_attr = "mondai-id=\"" + problem_id_text(problem) + "\"";
    if (seq != 0) {
        // The caret's small problem's place among the problem's small
        // problems in their order before the last reordering.
        int32_t j = -1;
        // The array may be null or lack the problem; j then stays -1 and no small problem's place
        // is chosen.
        const int32_t e = problems ? find_mondai(*problems, problem_id_text(problem)) : -1;
        if (e >= 0) {
            const std::vector<mondai_sub>& subs = problems->entries[std::size_t(e)].subs;
            std::vector<int32_t> at(100, -1);
            for (std::size_t k = 0; k < subs.size(); ++k) {
                // Inverts the order: at[p] is the index of the small problem that stood at place
                // p. Places outside 0 to 99 are left out, and an entry without a committed place
                // uses its own index.
                const int32_t p = subs[k].committed_order >= 0 ? subs[k].committed_order : int32_t(k);
                if (p >= 0 && p < 100) at[std::size_t(p)] = int32_t(k);
            }
            for (int32_t p = 0; p < 100 && j < 0; ++p)
                if (at[std::size_t(p)] == seq - 1) j = p;
        }
        std::array<std::string, 3> anchors;
        std::array<int32_t, 3> counts{-1, -1, -1};
        for (const text_frame& f : frames_of(d, id_attr)) {
            const std::string_view text = std::string_view(d).substr(f.begin, f.end - f.begin);
            const int kind = frame_kind(text);
            if (kind < 0) continue;
            // The first frame of a type is the large problem's own; the
            // following ones count from 0.
            int32_t& c = counts[std::size_t(kind)];
            // The counter starts at -1, so the large problem's own frame is met at -1 and the
            // first small one at 0. With j = 2 the fourth frame of that type becomes the anchor.
            // The c >= 0 test keeps a j of -1 from picking the large problem's frame.
            if (c >= 0 && c == j) anchors[std::size_t(kind)] = text;
            ++c;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            if (anchors[k].empty() || n[k].empty()) continue;
            // Searched by text again, because the insertion for the previous part has shifted the
            // offsets found by frames_of.
            const std::size_t at = d.find(anchors[k]);
            if (at != std::string::npos) put_after(d, at + anchors[k].size(), n[k], true);
        }
    } else {
        std::array<std::string, 3> anchors;
        for (const text_frame& f : frames_of(d, id_attr)) {
            const std::string_view text = std::string_view(d).substr(f.begin, f.end - f.begin);
            const int kind = frame_kind(text);
            // Frames without a sequence number are the large problem's own. Later ones overwrite
            // earlier ones, so the last of each type is the anchor.
            if (kind >= 0 && text.find("seq=\"") == std::string_view::npos) anchors[std::size_t(kind)] = text;
        }
        auto after_anchor = [&](std::size_t k) {
            if (n[k].empty()) return;
            const std::size_t at = d.find(anchors[k]);
            if (at == std::string::npos) return;
            put_after(d, at + anchors[k].size(), "\r\n" + n[k], true);
        };
        auto untabbed = [](std::string f) {
            remove_every(f, "<tab />");
            return f;
        };
        auto after_text = [&](std::string_view what, bool last, const std::string& text) {
            if (what.empty() || text.empty()) return;
            const std::size_t at = last ? d.rfind(what) : d.find(what);
            if (at != std::string::npos) d.insert(at + what.size(), "\r\n" + text);
        };
        // The order question, answer, explanation matters: the fallbacks below look for the new
        // question or the new answer in d, which works once that frame has been put back.
        if (!anchors[0].empty()) after_anchor(0);
        if (!anchors[1].empty())
            after_anchor(1);
        else if (pending.explanation_only && !anchors[2].empty())
            after_text(anchors[2], false, untabbed(n[1]));
        else if (pending.no_parts)
            after_text(n[0], false, n[1]);
        if (!anchors[2].empty())
            after_anchor(2);
        else if (pending.answer_only || pending.no_parts)
            after_text(n[1], true, untabbed(n[2]));
    }
    // Comes last, since the searches above match the new frames with the marker still in their
    // text.
    remove_every(d, kMarkNewShomon);
    return d;
}

// Works on the builder's text before the renumbering, so pending holds the new frames with the
// same numbers as d does.
void RebuildProblemParts(block_insert_env& env, int32_t problem, std::string& d, const pending_small_frames& pending) {
    if (!env.blocks || !env.problems) return;
    const int32_t e = find_mondai(*env.problems, problem_id_text(problem));
    if (e < 0) return;
    const Mondai& m = env.problems->entries[std::size_t(e)];
    // In the index order of frame_kind: question, answer, explanation. If the problem has all
    // three texts there is nothing to rebuild.
    const bool absent[3] = {!m.q_body_text, !m.c_body_text, !m.p_body_text};
    if (!absent[0] && !absent[1] && !absent[2]) return;
    const std::string id_attr = "mondai-id=\"" + problem_id_text(problem) + "\"";
    const std::vector<text_frame> frames = frames_of(d, id_attr);
    // Each missing part goes before the new frame of its kind, unless an
    // older frame of the part stands before that one.
    std::array<std::size_t, 3> at{std::string::npos, std::string::npos, std::string::npos};
    for (std::size_t k = 0; k < 3; ++k) {
        if (!absent[k]) continue;
        const std::string& fresh = pending.frames[k];
        const std::size_t place = fresh.empty() ? std::string::npos : d.find(fresh);
        bool older = false;
        // With no new frame of this kind in d, place is npos and any frame of the kind counts as
        // older.
        for (const text_frame& f : frames)
            if ((place == std::string::npos || f.begin < place) &&
                frame_kind(std::string_view(d).substr(f.begin, f.end - f.begin)) == int(k))
                older = true;
        if (older) continue;
        // Three choices in turn: before the new frame of the kind, behind the problem's last
        // frame, or before the last closing fctext tag when the problem has no frame in the text.
        at[k] = place != std::string::npos ? place : frames.empty() ? d.rfind("</fctext>") : frames.back().end;
    }
    CBlockOperations ops(env.blocks);
    std::array<std::string, 3> parts;
    for (std::size_t k = 0; k < 3; ++k) {
        if (at[k] == std::string::npos) continue;
        // One request for each missing part, so each comes back as a text of its own and can go to
        // its own place.
        missing_parts_request req;
        req.problems = {problem};
        req.wanted[k] = true;
        req.large_of = problem;
        req.rewrite = [&](std::u16string_view frame, int32_t sequence) {
            return RewriteFrameForProblem(ops, frame, problem, problem, sequence);
        };
        parts[k] = ucs2_to_utf8(BuildMissingParts(ops, req));
    }
    // From the back, so the places found stay valid.
    std::array<std::size_t, 3> order{0, 1, 2};
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Places sort from the back to the front, and parts without a place go last. At equal
        // places the higher index comes first: inserting 2, then 1, then 0 at one offset leaves
        // them in the order 0, 1, 2.
        return at[a] == at[b] ? a > b : (at[a] == std::string::npos ? false : at[b] == std::string::npos || at[a] > at[b]);
    });
    for (std::size_t k : order)
        if (at[k] != std::string::npos && !parts[k].empty()) d.insert(at[k], parts[k]);
}

// Adds a small problem to the large problem at the caret, behind the caret's small problem. The
// large problem's id is kept; what is new is the sequence number. After the builder has run,
// missing parts are added, the frames renumbered and, where needed, placed anew, and then the text
// is stored.
int InsertSmallProblemBlock(block_insert_env& env, block_insert_result& out) {
    out = {};
    if (!env.doc || !env.doc->env.ctx || !env.doc->m_xmlText || !env.commands || !env.style || !env.problems)
        return 0;
    CPrintDoc& doc = *env.doc;
    const fcmini_ctx& segs = *doc.env.ctx;
    const varno_style& st = *env.style;
    const int32_t order = st.order == 0 ? MONDAITHENKAITO : st.order;
    if (env.reset_format_toolbar) env.reset_format_toolbar();
    const command_selection sel = ReadSelection(segs);
    if (sel.range.first_index < 0 || segs.caret_rec.seg < 0 || segs.caret_rec.seg >= segs.seg_count) return 0;
    const std::vector<frame_ref> frames = top_frames(segs);
    fcmini_edit_ctx ec;
    block_request req;
    int32_t& ins = ec.ins_frame;
    int32_t &m = ec.ins_m_frame, &k = ec.ins_k_frame, &ko = ec.ins_ko_frame;
    ins = segs.segs[std::size_t(segs.caret_rec.seg)].owner_frame;
    const frame_ref F = first_frame_of_id(frames, ins);
    // S is the caret's sequence number, 0 on the large problem's own frames. It decides both where
    // the new frames go and which number they get.
    const int32_t T = F.none() ? 0 : F.type, M = F.none() ? 0 : F.mondai, O = F.none() ? 0 : F.owner,
                  S = F.none() ? 0 : F.seq;
    req.current_frame_type = T;
    const int32_t caret_frame = ins;
    const int32_t P = last_frame(frames, [&](const frame_ref& f) { return f.id == caret_frame; }) < 0 ? 0 : M;

    const std::string id = problem_id_text(P);
    const int32_t entry = find_mondai(*env.problems, id);
    // A large problem holds at most 100 small ones. Either count reaching 100 ends the command
    // with a message, before anything is built.
    if (entry >= 0 && (env.problems->entries[std::size_t(entry)].subs.size() >= 100 ||
                       env.problems->entries[std::size_t(entry)].sub_count >= 100)) {
        if (env.show) env.show(263);
        return 0;
    }
    req.mondai_id = id;
    int32_t K = 0, A = 0;
    if (GetFramePartAndMain(segs, ins, M, K, A) <= 0) return 0;
    const int32_t R = FindMainFrameGroupEnd(segs, A, M);
    // The new part goes behind the whole group of the caret's main frame, so it does not land
    // between that frame and its footer.
    ins = R >= 0 ? R : caret_frame;

    // The last answer-side frame of the caret's small problem (or of the
    // large problem's own frames).
    auto last_of_seq = [&](int32_t type, int32_t fallback) {
        const int32_t found = last_frame(frames, [&](const frame_ref& f) {
            return f.mondai == M && f.type == type && (O == 0 ? f.owner == 0 : f.seq == S);
        });
        return found >= 0 ? found : fallback;
    };
    // When this holds, the answer parts are reached through the question frame that owns them.
    // With hidden questions there is no such frame to go through, and last_of_seq searches by
    // sequence number instead.
    const bool questions_first = (order == MONDAITHENKAITO || order == ALTERNATE) && st.show_mondai == 1;
    if (K == 2) {
        // The three separate places take over, so ins is set to 0 after m has been copied from it.
        m = ins, k = FindKaitoGroupEnd(segs, A, M), ko = FindKotaeGroupEnd(segs, A, M), ins = 0;
        if (k == -1 && ko == -1) {
            ec.answers_absent = 1;
            if (order == MONDAITHENKAITO) {
                m = R;
                // A problem without answers offers no place for new ones, so the ends of the next
                // problem that has both parts are used. If there is none, both stay -1 and the
                // marker step below takes care of it.
                FindNextProblemAnswerEnds(segs, M, R, ko, k);
            }
        }
    } else if (K == 3 && order != MONDAIONLY) {
        if (questions_first) {
            // m has to be found first, since the answer part is looked up from the question frame
            // it names.
            m = FindQuestionGroupEnd(segs, M, A), ko = FindKotaeGroupEnd(segs, m, M), k = ins;
        } else {
            ko = last_of_seq(FRAME_KOTAE, ko), k = ins;
        }
    } else if (K == 14 && order != MONDAIONLY) {
        if (questions_first) {
            m = FindQuestionGroupEnd(segs, M, A), k = FindKaitoGroupEnd(segs, m, M), ko = ins;
        } else {
            ko = ins, k = last_of_seq(FRAME_KAITO, k);
        }
    }

    ec.text = spacing_text(st);
    ec.start_frame = ec.end_frame = -1;

    // The frame the caret goes into.
    int32_t N = 0;
    if (question_type(T)) {
        if (order != KAITOONLY) N = m;
    } else if (kaito_type(T)) {
        if (order == MONDAITHENKAITO)
            N = st.show_mondai == 1 ? k + (st.show_kotae == 1 ? 2 : 1) : ins + 1;
        else if (order == ALTERNATE)
            N = st.alternate_shomon ? ins : ins + (st.show_kotae == 1 ? 2 : 1);
        else if (order == KAITOONLY)
            N = k;
    } else if (kotae_type(T)) {
        if (order == MONDAITHENKAITO)
            N = st.show_mondai == 1 ? ko + 1 : ko;
        else if (order == ALTERNATE)
            N = st.alternate_shomon ? ins : ins + (st.show_mondai == 1 ? 1 : 0);
        else if (order == KAITOONLY)
            N = ko;
    } else if (T == FRAME_TEXT || T == 20) {
        N = m;
    }

    std::string marked, msg;
    if (mark_and_restore_block(ec, doc.m_internalXml, marked, msg) != 0) return 0;
    if (order == MONDAIONLY) {
        // Adds the marker of the part this order does not place, without testing for it first. The
        // later branches test with holds() and add a marker only if it is missing.
        append_marker(marked, kMarkInsK);
    } else if (order == KAITOONLY) {
        append_marker(marked, kMarkInsM);
    } else if (st.show_mondai == 0) {
        if (!holds(marked, kMarkInsM)) append_marker(marked, kMarkInsM);
    } else if (order == MONDAITHENKAITO && ec.answers_absent == 1 && ko == -1 && k == -1) {
        if (!holds(marked, kMarkInsK)) append_marker(marked, kMarkInsK);
    } else if (ec.answers_absent == 0) {
        if (!holds(marked, kMarkInsK))
            append_marker(marked, kMarkInsK);
        else if (!holds(marked, kMarkInsKo))
            append_marker(marked, kMarkInsKo);
    }
    std::string text;
    shomon_result made;
    if (MakeShomonBlock(marked, ec, st, req, *env.problems, text, made) != BLOCK_BUILT) return 0;

    // The new frames in their places: placed among the problem's frames
    // when a part is hidden or the problem has no answer parts, else the
    // engine's places kept.
    RebuildProblemParts(env, P, text, {made.parts});
    // Numbered after the caret's small problem, those behind it moved on.
    const std::string id_attr = "mondai-id=\"" + id + "\"";
    number_new_small_problem(text, id_attr, S);
    // The separate copies get the same change as the text. PlacePendingSmallFrames removes and
    // finds them by exact text, and a copy with the old number would no longer match.
    for (std::string& part : made.parts) number_new_small_problem(part, id_attr, S);
    const int kinds = ClassifyProblemAnswers(*env.problems, id, order);
    pending_small_frames pending;
    pending.frames = made.parts;
    pending.no_parts = kinds == 1;
    pending.explanation_only = kinds == 3 && (order == MONDAIONLY || order == KAITOONLY);
    pending.answer_only = kinds == 4;
    const bool all_shown = st.show_mondai == 1 && st.show_kotae == 1 && st.show_kaisetsu == 1;
    // The placing is skipped when all parts are shown and the problem has answers to follow. In
    // that case just the marker is removed, which the other branch does by itself.
    if (!all_shown || pending.no_parts || (pending.answer_only && order == ALTERNATE))
        text = PlacePendingSmallFrames(std::move(text), pending, S, P, env.problems);
    else
        remove_every(text, kMarkNewShomon);
    // Done after the placing, which compares frame texts exactly and could miss a frame whose text
    // had been changed by added line breaks.
    replace_every(text, "</frame><frame", "</frame>\r\n<frame");

    if (!store_new_text(env, text)) return 0;
    // The entry is changed only after the text was stored, so a failed insert leaves the problem
    // list as it was at this point.
    if (entry >= 0) {
        Mondai& e = env.problems->entries[std::size_t(entry)];
        e.own_question = e.own_process = e.own_conclusion = 1;
    }
    out.new_id = id;
    out.caret_frame = N + 1;
    // The same number the new frames were given: with the caret in small problem 2, the new one is
    // 3.
    out.caret_seq = S + 1;
    return 1;
}
