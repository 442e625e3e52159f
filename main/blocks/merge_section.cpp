// One section of a merge of large problems (the question, the answer or the
// explanation part, or a range that mixes them): behind the range, copies of
// its frames that belong to the merged problems, rewritten as frames of the
// new problem. The base problem keeps its large-problem frames; every
// problem's small problems follow in order, numbered on. The first section
// also numbers the small problems and part files of all merged problems and
// copies those files into the new problem's parts folder.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "main/blocks/block_xml.h"
#include "main/blocks/mark_deleted.h"
#include "main/blocks/merge_files.h"
#include "main/blocks/move_support.h"
#include "main/blocks/object_ids.h"
#include "main/compose/layout_access.h"
#include "main/document/print_doc.h"
#include "main/search/records/mondai.h"

namespace fs = std::filesystem;

namespace {

// block_images leaves out pictures with these names, so they get no new figure name.
bool marker_image(std::string_view name) {
    return name == "mondai.gif" || name == "kaito.gif" || name == "kotae.gif";
}

// The file names of the pictures the block's composed segments show.
std::vector<std::string> block_images(CPrintDoc& doc, const block_index_walk& w, const block_info& b) {
    std::vector<std::string> names;
    const fcmini_ctx* ctx = doc.env.ctx;
    if (!ctx) return names;
    const int from = doc.GetBlockFirstSegmentIndex(b.id);
    const block_info next = w.next(b);
    // The block's segments end where the next block's begin; the last block runs to seg_count.
    const int to = next.none() ? ctx->seg_count : doc.GetBlockFirstSegmentIndex(next.id);
    for (int i = std::max(from, 0); i < to && i < ctx->seg_count && std::size_t(i) < ctx->segs.size(); ++i) {
        const fseg& s = ctx->segs[std::size_t(i)];
        if (fseg_base_kind(s.kind) != FSEG_IMAGE) continue;
        const int32_t key = s.image.image_key;
        if (key < 0 || std::size_t(key) >= ctx->style_keys.size()) continue;
        const std::string& name = ctx->style_keys[std::size_t(key)].key;
        if (is_bare_file_name(name) && !marker_image(name)) names.push_back(name);
    }
    return names;
}

// Null when the id has no entry. The pointer goes into the entries vector, so it must not be kept
// across a change of its size.
const Mondai* entry_for(const block_env& env, int32_t id) {
    const int32_t e = entry_of(env.problems, id);
    return e >= 0 ? &env.problems->entries[std::size_t(e)] : nullptr;
}

}  // namespace

// Works on two views of the worksheet: the composed blocks give the range, its problems and
// pictures, the parsed XML gives the frames to copy. Files are copied before frames are inserted,
// so a failed copy returns before the changed document is printed into text. selectedProblems must
// be filled beforehand. seqMap and partNumberMap outlive the call, which keeps later sections in
// step with the first.
int CBlockOperations::MergeSectionBlocks(std::string& text, int32_t first, int32_t last, int32_t new_id) {
    if (!env_ || !env_->doc) return -1;
    const block_index_walk w = blocks();
    const block_info F = w.at(first), L = w.at(last);
    if (F.none() || L.none()) return -1;
    const int32_t base = F.mondai;

    std::string msg;
    TiXmlDocument doc;
    TiXmlElement* root = parse_worksheet(text, doc, msg);
    if (!msg.empty()) show(43);
    if (!root) return -1;
    char new_text[16];
    std::snprintf(new_text, sizeof new_text, "%08d", int(new_id));

    // Problems whose large-problem frame of this section is hidden take no
    // part.
    std::unordered_set<int32_t> hidden;
    CollectHiddenLargeFrameIds(hidden_frames(), hidden, 0, F.type);
    // Read before seqMap is filled below. Once it holds numbers, later sections skip the numbering
    // and reuse them.
    const bool first_section = seqMap.empty();
    if (partNumberMap.empty()) figureNames.clear();

    // The pictures of the range, registered under new names.
    std::vector<std::pair<int32_t, std::string>> images;
    for (block_info b = F; !b.none(); b = w.next(b)) {
        if (b.mondai >= 1)
            for (const std::string& name : block_images(*env_->doc, w, b))
                if (AddFigureName(*this, name, b.mondai) == 1) images.emplace_back(b.mondai, name);
        if (b.id == last) break;
    }

    const fs::path new_folder = merged_parts_folder(*env_, new_id);
    if (first_section) {
        // The merged problems in block order, each with its highest seq.
        struct merged {
            int32_t id, highest_seq;
        };
        std::vector<merged> order;
        mergedSubCount = 0;
        int32_t previous = 0;
        for (block_info b = F; !b.none(); b = w.next(b)) {
            const bool main_frame = b.type == FRAME_MONDAI || b.type == FRAME_KAITO || b.type == FRAME_KOTAE;
            if (b.mondai >= 1 && main_frame) {
                if (b.mondai != previous && selectedProblems.count(b.mondai) && !hidden.count(b.mondai)) {
                    int32_t highest = 0;
                    // The walk passes over blocks without a problem id and stops at the first
                    // block of another problem.
                    for (block_info x = b; !x.none(); x = w.next(x)) {
                        if (x.mondai < 1) continue;
                        if (x.mondai != b.mondai) break;
                        highest = std::max(highest, x.seq);
                    }
                    order.push_back({b.mondai, highest});
                    if (const Mondai* m = entry_for(*env_, b.mondai)) mergedSubCount += m->sub_count;
                }
                previous = b.mondai;
            }
            if (b.id == last) break;
        }
        // The limit is checked before any file is copied.
        if (mergedSubCount > 100) {
            show(259);
            return -1;
        }
        int32_t seq_counter = 0, part_counter = 0;
        for (const merged& p : order)
            for (int32_t k = 1; k <= p.highest_seq; ++k) seqMap[int64_t(p.id) * 1000 + k] = ++seq_counter;
        for (const merged& p : order) {
            const std::string id = problem_id_text(p.id);
            const bool written_here = id.starts_with("90") || id.starts_with("91");
            if (!written_here) {
                const int32_t e = entry_of(env_->problems, p.id);
                if (e >= 0 && env_->problems->entries[std::size_t(e)].frames_loaded == 0) {
                    if (env_->load_problem_frames) env_->load_problem_frames(id);
                    env_->problems->entries[std::size_t(e)].frames_loaded = 1;
                }
            }
            const fs::path folder = merged_parts_folder(*env_, p.id);
            // The base problem sets part_counter to its highest number and the others count on
            // from there, so it must come first. Block order provides for this, as F belongs to
            // the base problem.
            if (copy_problem_parts(folder, new_folder, p.id == base, p.id, part_counter, partNumberMap) != 0) {
                show(323);
                return -1;
            }
        }
    }

    for (const auto& [problem, name] : images) {
        // Names are registered per problem, so the a.png of two problems gets two names and
        // neither copy overwrites the other.
        const std::optional<std::string> renamed = FindFigureName(*this, problem, name);
        if (!renamed) continue;
        if (copy_part_file(merged_parts_folder(*env_, problem) / name, new_folder / *renamed) != 0) {
            show(323);
            return -1;
        }
    }

    // The frames of the range that belong to the merged problems.
    const frame_identity first_id = identity_of(F), last_id = identity_of(L);
    std::vector<TiXmlElement*> taken;
    TiXmlElement* insertion = nullptr;
    bool started = false;
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (!e->Attribute("type")) continue;
        const FrameKind k = frame_kind_of(e);
        // Frames of these kinds are passed over: they are not copied and cannot mark an end of the
        // range.
        if (k == FRAME_UNKNOWN || k == FRAME_HEADER || k == FRAME_ZENKAITO || k == FRAME_NOMBRE ||
            k == FRAME_PTHEADER)
            continue;
        const frame_identity id = identity_of(e);
        if (hidden.count(id.mondai)) continue;
        if (!started) {
            if (!(id == first_id)) continue;
            started = true;
        }
        // The frames are gathered before any copy is inserted, so no copy becomes a source itself.
        // Inserting moves no existing node, and the pointers stay valid.
        if (selectedProblems.count(id.mondai)) taken.push_back(e);
        if (id == last_id) {
            insertion = e;
            break;
        }
    }
    // Without the range's end there is no place for the copies.
    if (taken.empty() || !insertion) return -1;

    for (TiXmlElement* source : taken) {
        // The changes go to a copy; the source frame keeps its ids and stays in the worksheet.
        TiXmlElement copy(*source);
        const int32_t p = attribute_int(&copy, "mondai-id", 8);
        const int32_t q = copy.Attribute("seq") ? attribute_int(&copy, "seq", 3) : 0;
        if (q == 0 && p != base) continue;  // the other problems' large-problem frames stay out
        if (q != 0 && p != base && !seqMap.count(int64_t(p) * 1000 + q)) continue;
        const std::string old_text = problem_id_text(p);
        for (TiXmlElement* c = copy.FirstChildElement(); c; c = c->NextSiblingElement()) {
            if (!c->FirstChildElement()) continue;
            for (TiXmlElement* e = c->FirstChildElement(); e; e = e->NextSiblingElement()) {
                if (const char* oid = e->Attribute("id")) {
                    const std::string_view v(oid);
                    // Eight digits and "_frm" make 12 characters, then comes the part number:
                    // "00000003_frm001" gives 1. If the map holds 5 under 3001, the id becomes
                    // "90000001_frm005". The base problem keeps its part numbers, and a number the
                    // map does not hold leaves the id as it is.
                    if (v.size() > 12 && v.find(old_text + "_frm") != std::string_view::npos) {
                        int32_t number = std::atoi(oid + 12);
                        bool known = true;
                        if (p != base) {
                            const auto it = partNumberMap.find(int64_t(p) * 1000 + number);
                            known = it != partNumberMap.end();
                            if (known) number = it->second;
                        }
                        if (known) {
                            char nid[32];
                            std::snprintf(nid, sizeof nid, "%08d_frm%03d", int(new_id), int(number));
                            e->SetAttribute("id", nid);
                        }
                    }
                }
                // The lines above treat the id of e itself, this call the ids below it.
                RenumberObjectIds(*this, e, old_text, new_id, p != base, p);
            }
            // Called for each child because RenameFigureSources does not enter paragraphs by
            // itself.
            RenameFigureSources(*this, c, p);
        }
        const std::string show_value = copy.Attribute("show") ? copy.Attribute("show") : "1";
        // InsertAfterChild inserts a clone, so the remaining changes go to the returned node, not
        // to copy.
        TiXmlNode* placed = root->InsertAfterChild(insertion, copy);
        if (!placed) return -1;
        TiXmlElement* f = placed->ToElement();
        f->SetAttribute("mondai-id", new_text);
        f->RemoveAttribute("original-flg");
        f->SetAttribute("mode", "new");
        f->SetAttribute("original-flg", "1");
        f->SetAttribute("show", show_value);
        // The base problem's frames keep their seq: as the first problem, its numbers map to
        // themselves.
        if (q != 0 && p != base) f->SetAttribute("seq", seqMap[int64_t(p) * 1000 + q]);
        const FrameKind k = frame_kind_of(f);
        // The base problem's large-problem footer stays behind every later
        // copy.
        if (!(q == 0 && (k == FRAME_B_QU_FOOTER || k == FRAME_B_AN_FOOTER || k == FRAME_B_KO_FOOTER)))
            insertion = f;
    }

    if (print_worksheet(doc, text) != 0) {
        show(179);
        return -1;
    }
    return 0;
}
