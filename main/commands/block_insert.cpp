#include "main/commands/block_insert.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "main/commands/core/problem_limit.h"
#include "main/commands/edit_commands.h"
#include "main/compose/frame_types.h"
#include "main/builder/part_text.h"
#include "main/commands/command_selection.h"
#include "main/document/edit_blocks.h"
#include "main/document/print_at_caret.h"
#include "main/document/print_doc.h"
#include "main/document/records/print_style.h"
#include "main/editengine/block_builders.h"
#include "main/editengine/marking.h"
#include "main/view/caret_model.h"

namespace fs = std::filesystem;

namespace {

bool one_of(int32_t t, std::initializer_list<int32_t> set) {
    return std::find(set.begin(), set.end(), t) != set.end();
}

// A frame of the worksheet at the top level, as the inserts walk them.
struct frame_ref {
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
    const int n = std::min<int>(segs.seg_count, int(segs.segs.size()));
    int32_t last_id = -1;
    for (int i = 0; i < n; ++i) {
        const fseg& s = segs.segs[std::size_t(i)];
        if (fseg_base_kind(s.kind) != FSEG_FRAME || s.frame.frame_type <= 0) continue;
        const int32_t before = i > 0 ? fseg_base_kind(segs.segs[std::size_t(i - 1)].kind) : 0;
        if (before == FSEG_CELL || before == FSEG_NEST) continue;
        if (s.owner_frame == last_id) continue;
        last_id = s.owner_frame;
        out.push_back(frame_at(segs, i));
    }
    return out;
}

frame_ref first_frame_of_id(const std::vector<frame_ref>& frames, int32_t id) {
    for (const frame_ref& f : frames)
        if (f.id == id) return f;
    return {};
}

// The last frame (document order) that matches.
template <typename Match>
int32_t last_frame(const std::vector<frame_ref>& frames, Match match) {
    int32_t found = -1;
    for (const frame_ref& f : frames)
        if (match(f)) found = f.id;
    return found;
}

// The last matching frame of the first run of the problem's frames that
// holds one.
int32_t last_of_run(const fcmini_ctx& segs, int32_t problem, std::initializer_list<int32_t> types) {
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
    std::snprintf(text, sizeof text, "%.2f", double((st.size + st.gyokan) * factor));
    return text;
}

// The part folder of a problem written in the worksheet, made when it is
// not a folder yet; failures are not reported.
void make_parts_folder(const fs::path& work_folder, const std::string& id) {
    if (work_folder.empty() || id.empty()) return;
    std::error_code ec;
    fs::create_directories(work_folder / "Original" / "Parts" / (id + "_D"), ec);
}

// Replaces every "</fctext>" by the marker and "</fctext>".
void append_marker(std::string& doc, std::string_view marker) {
    const std::string with = std::string(marker) + "</fctext>";
    for (std::size_t at = doc.find("</fctext>"); at != std::string::npos; at = doc.find("</fctext>", at + with.size()))
        doc.replace(at, 9, with);
}

bool holds(const std::string& doc, std::string_view marker) {
    return doc.find(marker) != std::string::npos;
}

// Stores and composes the new text; after a failed composition the text
// before is stored and composed again and the history stays as it was.
bool store_new_text(block_insert_env& env, const std::string& text) {
    CPrintDoc& doc = *env.doc;
    const std::string before = *doc.m_xmlText;
    if (doc.SetXmlText(text) != 1) return false;
    if (env.commands->Compose() == 0) return true;
    doc.SetXmlText(before);
    if (doc.env.ctx) doc.env.ctx->full_recompose = 1;
    env.commands->Compose();
    return false;
}

// The print that the caret's print head (or, with the questions hidden,
// its all-answers heading) opens: the number of such blocks up to it.
int32_t heads_up_to(CPrintDoc& doc, int32_t block, int32_t type) {
    int32_t count = 0;
    for (fseg b = doc.GetBlockSegment(block); !IsEmptySegment(b); b = doc.GetPrevBlockSegment(b.frame.frame_no))
        if (b.frame.frame_type == type) ++count;
    return count;
}

}  // namespace

int32_t FindLastQuestionFrame(const fcmini_ctx& segs, int32_t problem) {
    return last_of_run(segs, problem, {FRAME_MONDAI, FRAME_B_QU_FOOTER, FRAME_S_QU_FOOTER});
}
int32_t FindLastKaitoFrame(const fcmini_ctx& segs, int32_t problem) {
    return last_of_run(segs, problem, {FRAME_KAITO, FRAME_B_AN_FOOTER, FRAME_S_AN_FOOTER});
}
int32_t FindLastKotaeFrame(const fcmini_ctx& segs, int32_t problem) {
    return last_of_run(segs, problem, {FRAME_KOTAE, FRAME_B_KO_FOOTER, FRAME_S_KO_FOOTER});
}

std::string NextSeriesId(std::string_view internal, std::string_view prefix) {
    if (internal.empty()) return {};
    constexpr std::string_view kAttr = "mondai-id=\"";
    int32_t largest = 0;
    for (std::size_t at = internal.find(kAttr); at != std::string_view::npos; at = internal.find(kAttr, at + 1)) {
        const std::string_view v = internal.substr(at + kAttr.size(), 8);
        if (v.size() < 8 || v.substr(0, 2) != prefix) continue;
        int32_t n = 0;
        bool digits = true;
        for (char c : v.substr(2)) {
            digits = digits && c >= '0' && c <= '9';
            n = n * 10 + (c - '0');
        }
        if (digits) largest = std::max(largest, n);
    }
    if (largest >= 999999) return {};
    char id[16];
    std::snprintf(id, sizeof id, "%.2s%06d", prefix.data(), int(largest + 1));
    return id;
}

insert_state CanInsertLargeProblemBlock(const block_insert_env& env) {
    if (!env.doc || !env.doc->env.ctx) return insert_state::disable;
    const fcmini_ctx& segs = *env.doc->env.ctx;
    const CBlockCheck check(segs, DocumentBlockLookup(*env.doc), env.problems, env.work_mode);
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
        if (a && a->owner_frame != caret->owner_frame) return insert_state::disable;
    }
    const fseg block = env.doc->GetBlockSegment(caret->owner_frame);
    const int32_t type = block.frame.frame_type;
    if (type == FRAME_ZENKAITO) return insert_state::disable;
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

int InsertLargeProblemBlock(block_insert_env& env, block_insert_result& out) {
    out = {};
    if (!env.doc || !env.doc->env.ctx || !env.doc->m_xmlText || !env.commands || !env.style) return 0;
    CPrintDoc& doc = *env.doc;
    const fcmini_ctx& segs = *doc.env.ctx;
    const varno_style& st = *env.style;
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
    int32_t& ins = ec.ins_frame;
    ins = caret ? caret->owner_frame : 0;
    frame_ref F = first_frame_of_id(frames, ins);
    int32_t T = F.none() ? 0 : F.type, M = F.none() ? 0 : F.mondai, O = F.none() ? 0 : F.owner, R = 0;
    req.current_frame_type = T;
    if (T > FRAME_PTHEADER) return 0;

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
                return false;
            case FRAME_MONDAI:
            case FRAME_S_QU_HEADER:
            case FRAME_S_QU_FOOTER:
                ins = of_problem({FRAME_MONDAI, FRAME_B_QU_HEADER, FRAME_B_QU_FOOTER, FRAME_S_QU_HEADER,
                                  FRAME_S_QU_FOOTER});
                return true;
            case FRAME_B_QU_HEADER:
            case FRAME_B_QU_FOOTER:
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
            T = f.type, M = f.mondai, O = f.owner;
            req.current_frame_type = T;
        };
        if (st.show_mondai == 0 && a_part_hidden) {
            const int32_t last = last_frame(frames, [](const frame_ref& f) {
                return f.type == FRAME_KAITO || f.type == FRAME_KOTAE;
            });
            if (last > 0) {
                take(first_frame_of_id(frames, last));
                if (!place_first()) return 0;
            } else if (ins == 0) {
                for (const frame_ref& f : frames)
                    if (f.type == FRAME_ZENKAITO) {
                        take(f);
                        at_heading(env.explanations_shown != 0);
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
    const int32_t T2 = I.none() ? T : I.type;
    int32_t &m = ec.ins_m_frame, &k = ec.ins_k_frame, &ko = ec.ins_ko_frame;
    auto of_any = [&] { return last_frame(frames, [&](const frame_ref& f) { return f.mondai == M; }); };
    if (order == ALTERNATE) {
        k = ko = -1;
        ins = of_any();
    } else if (order == MONDAITHENKAITO) {
        if (one_of(T2, {2, 6, 7, 8, 9})) {
            m = ins, ko = FindLastKotaeFrame(segs, M), k = FindLastKaitoFrame(segs, M), ins = -1;
        } else if (T2 == FRAME_KAITO) {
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
            m = ins + 1, ins = -1, req.at_print_head = 1;
        }
        if (k == -1 && ko == -1) {
            req.answers_at_end = 1;
            m = of_any();
        } else {
            req.answers_at_end = T2 == FRAME_TEXT ? 1 : 0;
        }
    } else if (order == KAITOONLY) {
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
        if (kai) N = k + 2;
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
    int32_t C = 0;
    if (st.show_mondai == 1 && block.frame.frame_type == FRAME_PTHEADER) {
        C = heads_up_to(doc, block.frame.frame_no, FRAME_PTHEADER);
    } else if (st.show_mondai == 0 && block.frame.frame_type == FRAME_ZENKAITO) {
        C = heads_up_to(doc, block.frame.frame_no, FRAME_ZENKAITO);
        FindPrintAtCaret(doc, out.cleared_print);
    } else if (st.show_mondai == 0 && (st.show_kaisetsu == 1 || st.show_kotae == 1) && IsEmptySegment(block)) {
        FindPrintAtCaret(doc, out.cleared_print);
    }

    // The marked document, the markers the placement left unplaced at the
    // end, the new frames spliced in.
    std::string marked, msg;
    if (mark_and_restore_block(ec, doc.m_internalXml, marked, msg) != 0) return 0;
    if (order == MONDAITHENKAITO) {
        if (req.answers_at_end) {
            append_marker(marked, kMarkIns);
        } else if (!req.at_print_head) {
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
    if (MakeDaimonBlock(marked, ec, st, req, text) != BLOCK_BUILT) return 0;
    if (!store_new_text(env, text)) return 0;
    out.new_id = req.mondai_id;
    out.caret_frame = N + 1;
    out.print_start = C > 0;
    out.print_index = C > 0 ? C - 1 : -1;
    return 1;
}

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
    if (HasSelection(segs) && segs.anchor_rec.seg >= 0 && segs.anchor_rec.seg < segs.seg_count &&
        segs.segs[std::size_t(segs.anchor_rec.seg)].owner_frame != caret.owner_frame)
        return insert_state::disable;
    const frame_ref F = first_frame_of_id(top_frames(segs), caret.owner_frame);
    const int32_t T = F.none() ? 0 : F.type;
    if (T == FRAME_PTHEADER) {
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
    if (one_of(T, {2, 6, 7, 8, 9, 19})) return env.display_state == 3 ? insert_state::disable : insert_state::enable;
    return insert_state::disable;
}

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
