// 大問を１つにまとめる: two or more consecutive large problems become one new
// large problem written in the worksheet ("90" and six digits). It keeps the
// first (base) problem's large-problem frames, holds the small problems of
// all of them renumbered 1, 2, 3 … and their part files renumbered in its
// own parts folder, and stands in every part of the worksheet behind the
// merged problems' frames, which stay hidden and flagged deleted. A part
// the worksheet does not show is built from the problem entries and put at
// the end of the document.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "main/blocks/block_xml.h"
#include "main/blocks/merge_files.h"
#include "main/blocks/missing_parts.h"
#include "main/blocks/move_support.h"
#include "main/blocks/problem_rewrite.h"
#include "main/builder/answer_part.h"
#include "main/builder/document_text.h"
#include "main/builder/number_frames.h"
#include "main/builder/part_text.h"
#include "main/compose/id_set.h"
#include "main/document/print_doc.h"
#include "main/search/records/mondai.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

// Indexes of the merged[3] flags in MergeLargeProblems.
enum : int { PART_QUESTION = 0, PART_ANSWER = 1, PART_EXPLANATION = 2 };

// Footers and other kinds give -1. With that as the selection's part, MergeLargeProblems looks for
// no counterpart section and merges just the selected range.
int part_of(int32_t t) {
    if (t == FRAME_MONDAI || t == FRAME_B_QU_HEADER || t == FRAME_S_QU_HEADER || t == FRAME_TEXT)
        return PART_QUESTION;
    if (t == FRAME_KAITO || t == FRAME_B_AN_HEADER || t == FRAME_S_AN_HEADER) return PART_EXPLANATION;
    if (t == FRAME_KOTAE || t == FRAME_B_KO_HEADER || t == FRAME_S_KO_HEADER) return PART_ANSWER;
    return -1;
}

bool main_frame(int32_t t) {
    return t == FRAME_MONDAI || t == FRAME_KAITO || t == FRAME_KOTAE;
}

// A frame's problem and small-problem number; seq 0 stands for the large problem itself. The same
// pair turns up in the question, answer and explanation parts, which lets the counterpart searches
// find a selected frame's partners.
struct pair_key {
    int32_t mondai = 0, seq = 0;
    bool operator==(const pair_key&) const = default;
};

// The pairs of the selected main frames in order, each run of one pair
// once.
std::vector<pair_key> main_pairs(const block_index_walk& w, int32_t first, int32_t last) {
    std::vector<pair_key> pairs;
    for (block_info b = w.at(first); !b.none(); b = w.next(b)) {
        if (main_frame(b.type)) {
            const pair_key k{b.mondai, b.seq};
            // Where question, answer and explanation of one small problem follow each other, the
            // three frames give one pair.
            if (pairs.empty() || !(pairs.back() == k)) pairs.push_back(k);
        }
        if (b.id == last) break;
    }
    return pairs;
}

bool has_pair(const block_info& b, const pair_key& k) {
    return b.mondai == k.mondai && b.seq == k.seq;
}

// The new problem's id: one more than the highest "90" id on the
// worksheet, at least 90000001.
int32_t new_problem_id(const mondai_array* problems) {
    int32_t id = 90000001;
    if (!problems) return id;
    for (int i : print_order(*problems)) {
        const std::string& text = problems->entries[std::size_t(i)].id;
        if (!text.starts_with("90")) continue;
        const int32_t n = std::atoi(text.c_str());
        // With "90000041" on the worksheet the result is 90000042.
        if (n >= id) id = n + 1;
    }
    return id;
}

}  // namespace

// Works on blockText in three steps: the sections of the other parts that show the same problems,
// then the selected range, then append_missing_parts for what is still absent. The block ids found
// in w serve all steps although the text grows in between, since MergeSectionBlocks finds the
// frames in the XML by identity. Returns the new id, with the result in blockText, or -1.
int CBlockOperations::MergeLargeProblems(int32_t first, int32_t last) {
    clear_merge_state();
    listPlan.clear();
    if (!env_ || !env_->doc) return -1;
    if (env_->build_print_headers) env_->build_print_headers();
    mergedSubCount = 0;
    const block_index_walk w = blocks();
    const move_switches sw = switches_of(*this);
    const block_info F = w.at(first), L = w.at(last);

    int32_t previous = 0;
    for (block_info b = F; !b.none(); b = w.next(b)) {
        // selectedProblems answers membership; mergeProblems keeps the order of first appearance,
        // which append_missing_parts passes on.
        if (b.mondai >= 1 && b.mondai != previous && !selectedProblems.count(b.mondai)) {
            selectedProblems.insert(b.mondai);
            mergeProblems.push_back(b.mondai);
        }
        if (b.mondai >= 1) previous = b.mondai;
        if (b.id == last) break;
    }
    const int32_t new_id = new_problem_id(env_->problems);
    const fs::path new_folder = merged_parts_folder(*env_, new_id);
    // Whatever fails leaves no state for the next merge, and no parts folder
    // of the new id behind for the next merge of that id to find.
    auto fail = [&]() {
        clear_merge_state();
        std::error_code ec;
        if (!fs::is_symlink(new_folder, ec)) fs::remove_all(new_folder, ec);
        return -1;
    };
    // A merge needs different problems at its two ends; these refusals show no message.
    if (F.none() || L.none() || first == last || F.mondai == L.mondai) return fail();
    if (!load_document_text()) return fail();

    auto merge_range = [&](int32_t s, int32_t e) {
        // The order matters: the copies take over the show value of their sources, so marking the
        // range deleted first would hide the new frames too.
        return MergeSectionBlocks(blockText, s, e, new_id) == 0 && MarkRangeDeleted(blockText, s, e, 0, 1, 1) == 0;
    };
    const int selection_part = part_of(F.type);
    const std::vector<pair_key> pairs = main_pairs(w, first, last);
    bool merged[3] = {false, false, false};

    // The searches below expect a section of its own for each part. In other orders they are
    // skipped, and the selected range and append_missing_parts supply the parts.
    if (sw.order == 0 || sw.order == MONDAITHENKAITO || sw.order == KAITOONLY) {
        // Question counterpart.
        if (sw.show_mondai && (selection_part == PART_ANSWER || selection_part == PART_EXPLANATION)) {
            block_info anchor = F;
            // A header takes two parent steps to the anchor, a main frame one.
            if (anchor.type == FRAME_B_AN_HEADER || anchor.type == FRAME_S_AN_HEADER ||
                anchor.type == FRAME_B_KO_HEADER || anchor.type == FRAME_S_KO_HEADER)
                anchor = w.at(anchor.parent);
            anchor = w.at(anchor.parent);
            int32_t section_start = -1;
            // section_start is overwritten on the way back, so it ends as the earliest question
            // frame behind the print header.
            for (block_info b = anchor; !b.none() && b.type != FRAME_PTHEADER; b = w.prev(b))
                if (b.type == FRAME_MONDAI || b.type == FRAME_B_QU_HEADER || b.type == FRAME_S_QU_HEADER)
                    section_start = b.id;
            int32_t start = -1, section_end = -1, end = -1;
            if (section_start >= 0)
                for (const pair_key& k : pairs) {
                    for (block_info b = w.at(section_start); !b.none() && !is_boundary_kind(b.type); b = w.next(b))
                        if (has_pair(b, k) &&
                            (b.type == FRAME_MONDAI || b.type == FRAME_B_QU_HEADER || b.type == FRAME_S_QU_HEADER)) {
                            start = b.id;
                            break;
                        }
                    if (start >= 0) break;
                }
            if (start >= 0)
                for (block_info b = w.at(start); !b.none() && !is_boundary_kind(b.type); b = w.next(b))
                    if (b.type == FRAME_MONDAI || b.type == FRAME_B_QU_FOOTER || b.type == FRAME_S_QU_FOOTER)
                        section_end = b.id;
            if (section_end >= 0)
                for (auto k = pairs.rbegin(); k != pairs.rend() && end < 0; ++k)
                    for (block_info b = w.at(section_end); !b.none() && b.id >= section_start; b = w.prev(b))
                        if (has_pair(b, *k)) {
                            end = b.id;
                            break;
                        }
            if (start >= 0 && end >= 0) {
                if (!merge_range(start, end)) return fail();
                merged[PART_QUESTION] = true;
            }
        }
        // The boundary of an answer or explanation counterpart: the
        // all-answers heading towards the answers part.
        auto boundary_towards_answers = [&]() -> int32_t {
            // From a question selection the answers lie ahead, so the walk goes forward from L;
            // from an answer or explanation it goes back from F.
            const bool forward = selection_part == PART_QUESTION;
            for (block_info b = forward ? L : F; !b.none(); b = forward ? w.next(b) : w.prev(b)) {
                if (b.type == FRAME_ZENKAITO) return b.id;
                // With answers and explanations both hidden, the nearest question frame serves as
                // the boundary.
                if (env_->answers_hidden == 1 && env_->explanations_hidden == 1 &&
                    (b.type == FRAME_MONDAI || (b.type >= FRAME_B_QU_HEADER && b.type <= FRAME_S_QU_FOOTER)))
                    return b.id;
                // A print header ends the search. The callers find no start for a boundary of -1
                // and leave their part unmerged, so append_missing_parts builds it.
                if (b.type == FRAME_PTHEADER) return -1;
            }
            return -1;
        };
        int32_t explanation_boundary = -1;
        if (sw.show_kotae && (selection_part == PART_QUESTION || selection_part == PART_EXPLANATION)) {
            const int32_t boundary = boundary_towards_answers();
            int32_t start = -1, section_end = -1, end = -1;
            if (boundary >= 0)
                for (const pair_key& k : pairs) {
                    for (block_info b = w.at(boundary); !b.none(); b = w.next(b))
                        if (has_pair(b, k) &&
                            (b.type == FRAME_KOTAE || b.type == FRAME_B_KO_HEADER || b.type == FRAME_S_KO_HEADER)) {
                            start = b.id;
                            break;
                        }
                    if (start >= 0) break;
                }
            if (start >= 0) {
                for (block_info b = w.at(start); !b.none(); b = w.next(b)) {
                    // The answer section ends before the first explanation frame or print header.
                    if (b.type == FRAME_KAITO || b.type == FRAME_B_AN_HEADER || b.type == FRAME_S_AN_HEADER ||
                        b.type == FRAME_PTHEADER)
                        break;
                    section_end = b.id;
                }
                for (auto k = pairs.rbegin(); k != pairs.rend() && end < 0; ++k)
                    for (block_info b = w.at(section_end); !b.none() && b.id > boundary; b = w.prev(b))
                        if (has_pair(b, *k)) {
                            end = b.id;
                            break;
                        }
                if (end >= 0) {
                    if (!merge_range(start, end)) return fail();
                    merged[PART_ANSWER] = true;
                }
                // Set even when no end was found: the explanations are searched from the last
                // block of the answer section on, not from the heading.
                explanation_boundary = section_end;
            }
        }
        if (sw.show_kaisetsu && (selection_part == PART_QUESTION || selection_part == PART_ANSWER)) {
            const int32_t boundary = explanation_boundary >= 0 ? explanation_boundary : boundary_towards_answers();
            int32_t start = -1, section_end = -1, end = -1;
            if (boundary >= 0)
                for (const pair_key& k : pairs) {
                    for (block_info b = w.at(boundary); !b.none(); b = w.next(b))
                        if (has_pair(b, k) &&
                            (b.type == FRAME_KAITO || b.type == FRAME_B_AN_HEADER || b.type == FRAME_S_AN_HEADER)) {
                            start = b.id;
                            break;
                        }
                    if (start >= 0) break;
                }
            if (start >= 0) {
                for (block_info b = w.at(start); !b.none() && b.type != FRAME_PTHEADER; b = w.next(b))
                    section_end = b.id;
                for (auto k = pairs.rbegin(); k != pairs.rend() && end < 0; ++k)
                    for (block_info b = w.at(section_end); !b.none() && b.id > boundary; b = w.prev(b)) {
                        // Going back, an answer frame marks the front of the explanations. The
                        // break gives up on this pair and lets the one before it be tried; without
                        // it the end could land among the answers.
                        if (b.type == FRAME_KOTAE || b.type == FRAME_B_KO_FOOTER || b.type == FRAME_S_KO_FOOTER)
                            break;
                        if (has_pair(b, *k)) {
                            end = b.id;
                            break;
                        }
                    }
                if (end >= 0) {
                    if (!merge_range(start, end)) return fail();
                    merged[PART_EXPLANATION] = true;
                }
            }
        }
    }

    // The parts the selection holds.
    for (block_info b = F; !b.none(); b = w.next(b)) {
        // A range can mix parts, so its frames are grouped one by one until all three flags are
        // set.
        const int32_t g = FrameKindGroup(b.type);
        if (g == FRAME_MONDAI || g == FRAME_TEXT) merged[PART_QUESTION] = true;
        if (g == FRAME_KAITO) merged[PART_EXPLANATION] = true;
        if (g == FRAME_KOTAE) merged[PART_ANSWER] = true;
        if (b.id == last || (merged[0] && merged[1] && merged[2])) break;
    }
    if (!merge_range(first, last)) return fail();
    if (!(merged[PART_QUESTION] && merged[PART_ANSWER] && merged[PART_EXPLANATION]) &&
        append_missing_parts(new_id, F.mondai, merged) != 0)
        return fail();

    // The state has to last until here: the frame rewriting in append_missing_parts still reads
    // seqMap and partNumberMap.
    clear_merge_state();
    return new_id;
}

// The parts of the new problem that no section of the worksheet shows,
// built from the merged problems' entries (their stored texts, else the
// texts the answer-part writer makes from their lines) and appended at the
// end of the document.
int CBlockOperations::append_missing_parts(int32_t new_id, int32_t base, const bool merged[3]) {
    missing_parts_request req;
    req.problems = mergeProblems;
    req.wanted[MISSING_QUESTION] = !merged[PART_QUESTION];
    req.wanted[MISSING_ANSWER] = !merged[PART_ANSWER];
    req.wanted[MISSING_EXPLANATION] = !merged[PART_EXPLANATION];
    req.large_of = base;
    // Gives a built frame the new id and the numbers the merged sections have already assigned, so
    // that built and copied parts agree.
    req.rewrite = [&](std::u16string_view frame, int32_t sequence) {
        return RewriteFrameForProblem(*this, frame, new_id, base, sequence);
    };
    const std::u16string frames = BuildMissingParts(*this, req);
    // Nothing built counts as success and leaves blockText as it is.
    if (frames.empty()) return 0;
    // An XML document needs one root element, so the bare frames are wrapped before parsing.
    std::u16string generated = u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?><fctext>" + frames;
    generated += u"</fctext>";

    std::string gen = ucs2_to_utf8(generated), msg;
    TiXmlDocument gdoc, doc;
    const TiXmlElement* groot = parse_worksheet(gen, gdoc, msg);
    TiXmlElement* root = parse_worksheet(blockText, doc, msg);
    // A parser message alone is no failure: the work goes on as long as both roots exist.
    if (!msg.empty()) show(43);
    if (!root || !groot) return -1;
    // InsertEndChild adds a clone, so gdoc keeps its own nodes and the sibling walk stays valid.
    for (const TiXmlNode* n = groot->FirstChild(); n; n = n->NextSibling()) root->InsertEndChild(*n);
    if (print_worksheet(doc, blockText) != 0) {
        show(179);
        return -1;
    }
    return 0;
}
