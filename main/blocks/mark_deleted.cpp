// Deleted blocks in the worksheet text: problem frames stay hidden and
// flagged deleted (so the search window and the problem array can follow
// the change), header and footer frames are removed.
#include "main/blocks/mark_deleted.h"

#include <vector>

#include "main/blocks/block_operations.h"
#include "main/blocks/block_xml.h"
#include "main/blocks/move_support.h"
#include "main/document/print_doc.h"
#include "main/search/records/mondai.h"

namespace {

// Kinds that neither the hidden-frame list nor a deletion touches; a frame of unknown kind is left
// as it is too.
bool skipped_kind(FrameKind k) {
    return k == FRAME_UNKNOWN || k == FRAME_HEADER || k == FRAME_ZENKAITO || k == FRAME_NOMBRE ||
           k == FRAME_PTHEADER;
}

// Header and footer kinds a deletion removes; the others (problem frames,
// text blocks and the large explanation and answer headers) it marks.
bool removed_kind(FrameKind k) {
    // Asked only when no problems are selected and remove_all is 0. With a selection, even these
    // kinds are marked instead of removed.
    switch (k) {
        case FRAME_B_QU_HEADER:
        case FRAME_B_QU_FOOTER:
        case FRAME_S_QU_HEADER:
        case FRAME_S_QU_FOOTER:
        case FRAME_B_AN_FOOTER:
        case FRAME_S_AN_HEADER:
        case FRAME_S_AN_FOOTER:
        case FRAME_B_KO_FOOTER:
        case FRAME_S_KO_HEADER:
        case FRAME_S_KO_FOOTER: return true;
        default: return false;
    }
}

}  // namespace

// Text that cannot be parsed gives an empty list, the same as text with no hidden frames.
std::vector<hidden_large_frame> ReadHiddenLargeFrames(std::string_view text) {
    std::vector<hidden_large_frame> frames;
    std::string copy(text), msg;
    TiXmlDocument doc;
    const TiXmlElement* root = parse_worksheet(copy, doc, msg);
    if (!root) return frames;
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const FrameKind k = frame_kind_of(e);
        if (skipped_kind(k)) continue;
        const char* show = e->Attribute("show");
        // A missing show attribute counts as shown. Only the absence of seq makes a frame a large
        // one; its value is not looked at.
        if (show && std::string_view(show) == "0" && !e->Attribute("seq") && e->Attribute("mondai-id"))
            frames.push_back({k, attribute_int(e, "mondai-id", 8)});
    }
    return frames;
}

void CollectHiddenLargeFrameIds(const std::vector<hidden_large_frame>& frames, std::unordered_set<int32_t>& ids,
                                int flag, int32_t kind) {
    const int32_t group = kind == -1 ? 0 : FrameKindGroup(kind);
    // Adds to ids without clearing it, and the set merges a problem whose question and explanation
    // are both hidden. The flag matters only when kind is -1.
    for (const hidden_large_frame& f : frames)
        if (kind == -1 ? flag == 0 : f.kind == group) ids.insert(f.mondai);
}

void CollectHiddenLargeFrameIds(std::string_view text, std::unordered_set<int32_t>& ids, int flag, int32_t kind) {
    CollectHiddenLargeFrameIds(ReadHiddenLargeFrames(text), ids, flag, kind);
}

// The hidden large-problem frames of the current document's internal form,
// read once per command (the text does not change while a body runs).
const std::vector<hidden_large_frame>& CBlockOperations::hidden_frames() {
    // The cache is matched by address and length, not by content, so it relies on the text staying
    // unchanged during a command. Without a document the list is empty.
    const std::string_view text = env_ && env_->doc ? std::string_view(env_->doc->m_internalXml) : std::string_view();
    if (!hiddenCache_ || hiddenCacheSize_ != text.size() || hiddenCacheData_ != text.data()) {
        hiddenCache_ = ReadHiddenLargeFrames(text);
        hiddenCacheSize_ = text.size();
        hiddenCacheData_ = text.data();
    }
    return *hiddenCache_;
}

// Finds the range by block number in the current document, then matches its ends by identity among
// the frames of text. All edits go to a parsed copy, and text is replaced only once that copy has
// been printed, so a return of -1 leaves it as it was.
int CBlockOperations::MarkRangeDeleted(std::string& text, int32_t first, int32_t last, int32_t remove_all,
                                       int32_t keep_placement, int32_t tree_flag) {
    const block_index_walk w = blocks();
    const block_info F = w.at(first), L = w.at(last);
    // The blocks are checked before anything else changes.
    if (F.none() || L.none()) return -1;

    std::string work = text, msg;
    TiXmlDocument doc;
    TiXmlElement* root = parse_worksheet(work, doc, msg);
    if (!msg.empty()) show(43);
    if (!root) return -1;
    std::unordered_set<int32_t> hidden;
    CollectHiddenLargeFrameIds(hidden_frames(), hidden, 0, -1);

    const frame_identity first_id = identity_of(F), last_id = identity_of(L);
    bool started = false, in_last = false, skipped_hidden = false;
    std::vector<TiXmlElement*> removed;
    int changed = 0;
    for (TiXmlElement* e = root->FirstChildElement("frame"); e; e = e->NextSiblingElement("frame")) {
        const FrameKind k = frame_kind_of(e);
        if (skipped_kind(k)) continue;
        const frame_identity id = identity_of(e);
        // One hidden large frame shields its whole problem: if only the explanation of problem 2
        // is hidden, its question and small problems are passed over as well.
        if (hidden.count(id.mondai)) {
            skipped_hidden = true;
            continue;
        }
        if (!started) {
            if (!(id == first_id)) continue;
            started = true;
        }
        // Several frames in a row may share the last identity. All of them are handled, and the
        // first frame with another identity ends the range.
        if (id == last_id) {
            in_last = true;
        } else if (in_last) {
            break;
        }
        if (!selectedProblems.empty()) {
            if (!selectedProblems.count(id.mondai)) continue;
        } else if (remove_all || removed_kind(k)) {
            removed.push_back(e);
            continue;
        }
        // A frame without seq marked here counts as hidden when ReadHiddenLargeFrames next reads
        // the text.
        e->SetAttribute("delete-flg", "1");
        e->SetAttribute("show", "0");
        ++changed;
    }
    // Removal waits until the walk is over, because RemoveChild deletes the element and the loop
    // still needs it to reach the next sibling.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) root->RemoveChild(*it);
    changed += int(removed.size());
    if (changed == 0) return skipped_hidden ? 0 : -1;
    if (print_worksheet(doc, work) != 0) {
        show(179);
        return -1;
    }
    text.swap(work);

    // The print the deleted problem opened is opened by the problem that
    // follows it.
    if (tree_flag && env_ && env_->search_window && env_->problems) plan_placement(F.mondai, L.mondai, keep_placement);
    return 0;
}

void CBlockOperations::plan_placement(int32_t first_problem, int32_t last_problem, int32_t keep_placement) {
    const mondai_array& problems = *env_->problems;
    const int32_t e = entry_of(&problems, first_problem);
    if (e < 0) return;
    const int32_t index = problems.entries[std::size_t(e)].print_header_index;
    if (index < 0) return;
    // A pair is an entry and its new print header index, -1 meaning it opens no print. This one is
    // recorded even with keep_placement, which only stops the start being passed on.
    listPlan.print_starts.emplace_back(e, -1);
    if (keep_placement) return;
    const std::vector<std::vector<int>> prints = problems_by_print(problems);
    const int p = print_holding(prints, e);
    if (p < 0) return;
    const std::vector<int>& mine = prints[std::size_t(p)];
    std::size_t k = 0;
    while (k < mine.size() && mine[k] != e) ++k;
    auto no_start = [&](int i) { return problems.entries[std::size_t(i)].print_header_index < 0; };
    // With entries 4, 5 and 6 in one print and index 2 on entry 4, deleting 4 alone plans (4, -1)
    // and (5, 2), if 5 opens no print itself.
    if (first_problem == last_problem) {
        for (std::size_t j = k + 1; j < mine.size(); ++j)
            if (no_start(mine[j])) {
                listPlan.print_starts.emplace_back(mine[j], index);
                return;
            }
        return;
    }
    const int32_t last_entry = entry_of(&problems, last_problem);
    std::size_t j = k + 1;
    // Inside a range the first unchecked entry takes over the start. This is tested before the end
    // of the range, so the last entry can take it too.
    for (; j < mine.size(); ++j) {
        if (!problem_checked(problems, mine[j])) {
            listPlan.print_starts.emplace_back(mine[j], index);
            return;
        }
        if (mine[j] == last_entry) break;
    }
    // Reached with every entry up to the last one checked, so the start goes to a later entry. If
    // the last entry is not in this print, j is already past the end and nothing more is planned.
    for (++j; j < mine.size(); ++j)
        if (no_start(mine[j])) {
            listPlan.print_starts.emplace_back(mine[j], index);
            return;
        }
}
