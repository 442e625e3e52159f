// ブロックを貼り付け: the blocks of a block clipboard text (from this running
// program or another one) go into the worksheet next to the caret's block.
// Each pasted problem keeps its id when this worksheet can take it as a
// problem of its book, else it becomes a problem written in the worksheet
// ("90" and six digits; a text block "91"); its part folder is copied from
// the copying program's work folder; the search window registers it so
// that the worksheet's problem list knows it; and its question, answer and
// explanation frames each go behind the caret problem's frames of their
// group.
//
// The clipboard is shared by every program of the session, so nothing it
// names is taken as it stands: the source folder must be a work folder of
// this data root, the files copied regular files below it reached without
// a link, the problem and book ids eight digits. Every check runs before
// anything changes; a failure after the folders were copied and the
// problems registered puts both back.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "main/blocks/block_operations.h"
#include "main/blocks/block_xml.h"
#include "main/blocks/merge_files.h"
#include "main/blocks/move_support.h"
#include "main/blocks/object_ids.h"
#include "main/builder/part_text.h"
#include "main/commands/core/block_clipboard_decode.h"
#include "main/commands/core/clipboard_block.h"
#include "main/commands/core/clipboard_sources.h"
#include "main/commands/core/problem_limit.h"
#include "main/document/files/copy_info.h"
#include "main/document/print_doc.h"
#include "main/document/problem_lookups.h"
#include "main/editengine/number_source_runs.h"
#include "main/search/records/mondai.h"
#include "main/text/units.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kOwnSeries = 90000000, kTextSeries = 91000000, kSeriesLast = 999999;

bool in_series(int32_t id, int32_t series) {
    return id > series && id <= series + kSeriesLast;
}

// The group of a frame kind for the insertion: 0 question (with text
// blocks), 1 explanation, 2 answer; -1 for frames that are not pasted.
int paste_group(FrameKind kind) {
    switch (FrameKindGroup(kind)) {
        case FRAME_MONDAI:
        case FRAME_TEXT:
            return 0;
        case FRAME_KAITO:
            return 1;
        case FRAME_KOTAE:
            return 2;
        default:
            return -1;
    }
}

// What the id pass decides for one problem of the fragment.
struct pasted_problem {
    std::string old_text;  // the old id as the fragment writes it
    int32_t old_id = 0, new_id = 0;
    int32_t book = 0;       // the book folder number
    bool new_block = false;  // a problem written in the worksheet ("90"/"91")
    bool original = false;   // its frames carry original-flg 1
};

// One folder to copy: the source below the copying program's work folder,
// the destination in ours, and the files found there.
struct folder_copy {
    fs::path from, to;
    std::vector<fs::path> files;
};

}  // namespace

void CBlockOperations::UndoPaste() {
    if (env_ && env_->paste.restore && pasteSnapshotTaken_) env_->paste.restore();
    pasteSnapshotTaken_ = false;
    std::error_code ec;
    for (const fs::path& folder : pastedFolders)
        if (!fs::is_symlink(folder, ec)) fs::remove_all(folder, ec);
    pastedFolders.clear();
}

int CBlockOperations::PasteBlock(int32_t caret_block, std::string_view clipboard) {
    pastedFolders.clear();
    pasteSnapshotTaken_ = false;
    if (!env_ || !env_->doc) return -1;
    const block_index_walk w = blocks();
    const block_info caret = w.at(caret_block);
    if (caret.none() || caret.type == FRAME_PTHEADER) return -1;

    // The block and its fragment.
    text_clipboard_block block;
    if (ReadClipboardBlock(clipboard, block) != 1) return -1;
    if (block.scrambled.size() > kClipboardTextCapacity) {
        show(171);
        return -1;
    }
    std::string fragment, msg;
    if (UnscrambleBlockText(block.scrambled, fragment, msg) != 0 || fragment.find("<fctext>") == std::string::npos)
        return -1;
    if (RestoreSpaceElements(fragment, msg) != 0) {
        show(43);
        return -1;
    }
    std::string without_sources;
    RemoveSourceRuns(fragment, without_sources);
    TiXmlDocument fdoc;
    TiXmlBase::SetCondenseWhiteSpace(false);
    fdoc.Parse(without_sources.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* froot = fdoc.Error() ? nullptr : fdoc.FirstChildElement("fctext");
    if (!froot) return -1;

    // The blocks to paste against the worksheet's limit; no text block
    // under an answer or explanation.
    int32_t count = 0, counted = -1;
    bool has_text = false;
    for (const TiXmlElement* e = froot->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const FrameKind kind = frame_kind_of(e);
        if (kind == FRAME_TEXT) has_text = true;
        if ((kind == FRAME_MONDAI || kind == FRAME_TEXT) && e->Attribute("mondai-id")) {
            const int32_t id = attribute_int(e, "mondai-id", 8);
            if (id != counted) ++count;
            counted = id;
        }
    }
    if (CheckProblemLimit(env_->worksheet, count, env_->show) != 1) return -1;
    const int32_t caret_group = FrameKindGroup(caret.type);
    if ((caret_group == FRAME_KAITO || caret_group == FRAME_KOTAE) && has_text) {
        show(236);
        return -1;
    }

    // The source folder the part files come from.
    fs::path source;
    if (CheckSourceFolder(env_->work_root, block.source_folder, source, msg) != 0) {
        show(198);
        return -1;
    }

    // The next free ids of the two series: the problems in print order and
    // every frame of the worksheet, so that no pasted problem takes an id
    // the worksheet already has.
    int32_t next_own = kOwnSeries + 1, next_text = kTextSeries + 1;
    auto note_id = [&](int32_t id) {
        if (in_series(id, kOwnSeries)) next_own = std::max(next_own, id + 1);
        if (in_series(id, kTextSeries)) next_text = std::max(next_text, id + 1);
    };
    mondai_array* problems = env_->problems;
    if (problems)
        for (int i : print_order(*problems)) note_id(c_atoi(problems->entries[std::size_t(i)].id));
    for (block_info b = w.first(); !b.none(); b = w.next(b)) note_id(b.mondai);

    auto problem_number = [&](int32_t id) {
        return env_->problem_number ? env_->problem_number(id) : QueryProblemInt(id, *env_->doc);
    };
    auto copy_info = [&](int kind, int32_t id) {
        if (env_->copy_info) return env_->copy_info(kind, id);
        std::string m;
        const int r = ReadCopyInfo(kind, id, m);
        if (!m.empty()) show(247);
        return r;
    };
    auto entry_book = [&](int32_t id) -> int32_t {
        const int32_t e = entry_of(problems, id);
        if (e < 0) return 0;
        // The entry's own text; a folder name that is no book number names
        // no folder to copy from.
        const std::string& text = problems->entries[std::size_t(e)].book_folder;
        return is_problem_id_text(text) ? c_atoi(text) : 0;
    };
    auto in_worksheet = [&](int32_t id) {
        for (block_info b = w.first(); !b.none(); b = w.next(b))
            if (b.mondai == id) return true;
        return false;
    };

    // The id pass: what each problem becomes, decided before anything
    // changes.
    std::vector<pasted_problem> pasted;
    std::unordered_map<int32_t, std::size_t> by_old;
    paste_registration reg;
    bool same_edition_read = false, same_edition = true;
    int32_t previous = -1;
    bool refused = false;
    for (const TiXmlElement* e = froot->FirstChildElement(); e && !refused; e = e->NextSiblingElement()) {
        const char* attr = e->Attribute("mondai-id");
        if (!attr) continue;
        const std::string old_text(attr);
        if (!is_problem_id_text(old_text)) {
            refused = true;
            break;
        }
        const int32_t old_id = c_atoi(old_text);
        if (old_id == previous) continue;
        previous = old_id;
        if (by_old.count(old_id)) continue;
        pasted_problem p;
        p.old_text = old_text;
        p.old_id = old_id;
        p.original = attribute_int(e, "original-flg", 1) == 1;
        bool own_id = false;
        if (frame_kind_of(e) == FRAME_TEXT) {
            p.new_id = next_text++;
            p.new_block = true;
        } else if (old_text.starts_with("90")) {
            own_id = true;
        } else {
            const bool here = in_worksheet(old_id);
            if (here) p.book = entry_book(old_id);
            if (!same_edition_read) {
                same_edition = copy_info(1, 0) != 0;
                same_edition_read = true;
            }
            if (!same_edition) {
                p.book = copy_info(2, old_id);
                own_id = true;
            } else if (here) {
                own_id = true;
            } else if (const int32_t entry = entry_of(problems, old_id); entry >= 0) {
                p.new_id = old_id;
                p.book = entry_book(old_id);
                reg.entries.push_back(entry);
            } else if (const int32_t book = problem_number(old_id); book >= 1) {
                p.new_id = old_id;
                p.book = book;
                char item[16];
                std::snprintf(item, sizeof item, "%08d", int(book));
                reg.keys.emplace_back(old_text, item);
            } else {
                own_id = true;
            }
        }
        if (own_id) {
            p.new_id = next_own++;
            p.new_block = true;
        }
        // A book number that is no eight-digit folder name, or a series run
        // out, is refused.
        if (p.book < 0 || p.book > 99999999 || (p.new_block && !in_series(p.new_id, kOwnSeries) &&
                                                !in_series(p.new_id, kTextSeries))) {
            refused = true;
            break;
        }
        by_old.emplace(old_id, pasted.size());
        pasted.push_back(p);
    }
    if (refused) {
        show(198);
        return -1;
    }
    if (next_own > kOwnSeries + kSeriesLast + 1 || next_text > kTextSeries + kSeriesLast + 1) {
        show(10);
        return -1;
    }

    // The part folders: every file checked before one is copied.
    std::vector<folder_copy> copies;
    for (const pasted_problem& p : pasted) {
        char rel[64];
        if (p.original)
            std::snprintf(rel, sizeof rel, "Original/Parts/%08d_D", int(p.old_id));
        else
            std::snprintf(rel, sizeof rel, "%08d/Parts/%08d_D", int(p.old_text.starts_with("8") ? 80000000 : p.book),
                          int(p.old_id));
        folder_copy c;
        c.from = source / rel;
        char dest[64];
        if (p.new_block)
            std::snprintf(dest, sizeof dest, "Original/Parts/%08d_D", int(p.new_id));
        else
            std::snprintf(dest, sizeof dest, "%08d/Parts/%08d_D", int(p.book), int(p.new_id));
        c.to = env_->work_folder / dest;
        const path_kind kind = SourceFileKind(source, c.from);
        if (kind == PATH_MISSING) continue;
        if (kind != PATH_FOLDER) {
            show(198);
            return -1;
        }
        std::error_code ec;
        for (fs::directory_iterator it(c.from, ec), end; !ec && it != end; it.increment(ec)) {
            const path_kind k = SourceFileKind(source, it->path());
            if (k == PATH_FOLDER) continue;
            if (k != PATH_FILE) {
                show(198);
                return -1;
            }
            c.files.push_back(it->path());
        }
        if (ec) {
            show(198);
            return -1;
        }
        if (c.from != c.to) copies.push_back(std::move(c));
    }

    // From here on the work folder, the problem array and the search window
    // change; a failure puts them back.
    if (env_->paste.snapshot) {
        env_->paste.snapshot();
        pasteSnapshotTaken_ = true;
    }
    auto fail = [&] {
        UndoPaste();
        return -1;
    };
    for (const folder_copy& c : copies) {
        std::error_code ec;
        if (!fs::is_directory(c.to, ec)) {
            // The first folder the copy makes is the one to remove again.
            fs::path made = c.to;
            while (!made.parent_path().empty() && made.parent_path() != env_->work_folder &&
                   !fs::exists(made.parent_path(), ec))
                made = made.parent_path();
            fs::create_directories(c.to, ec);
            if (ec) return fail();
            pastedFolders.push_back(made);
        }
        for (const fs::path& f : c.files)
            if (copy_part_file(f, c.to / f.filename()) != 0) {
                show(198);
                return fail();
            }
    }
    if (!reg.empty() && env_->paste.register_problems) env_->paste.register_problems(reg);
    if (problems)
        for (const pasted_problem& p : pasted)
            if (const int32_t e = entry_of(problems, p.new_id); e >= 0 && !p.new_block &&
                problems->entries[std::size_t(e)].frames_loaded == 0 && env_->load_problem_frames) {
                env_->load_problem_frames(problems->entries[std::size_t(e)].id);
                problems->entries[std::size_t(e)].frames_loaded = 1;
            }

    // The insertion pass.
    if (!load_document_text()) return fail();
    TiXmlDocument doc;
    TiXmlElement* root = parse_worksheet(blockText, doc, msg);
    if (!root) return fail();
    int32_t order_value = order();
    const bool show_mondai = style().show_mondai == 1;
    int heads = 0;
    for (block_info b = w.first(); !b.none(); b = w.next(b))
        if (b.type == FRAME_PTHEADER && b.id != caret_block) ++heads;
    // The caret problem's run of frames: P its last frame.
    TiXmlElement* P = nullptr;
    FrameKind stopped_kind = 0;
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const FrameKind kind = frame_kind_of(e);
        stopped_kind = kind;
        if (heads == 1 && order_value == MONDAITHENKAITO && kind == FRAME_ZENKAITO && show_mondai) break;
        if (!e->Attribute("mondai-id")) continue;
        const int32_t id = attribute_int(e, "mondai-id", 8);
        if (id == caret.mondai) {
            P = e;
        } else if (P) {
            break;
        }
    }
    if (!P) return fail();

    // The anchors: question, explanation, answer, and the fallback.
    TiXmlNode* anchor[3] = {nullptr, nullptr, nullptr};
    TiXmlNode* fallback = nullptr;
    if (order_value == MONDAITHENKAITO && !show_mondai) order_value = KAITOONLY;
    auto walk_answers = [&](int32_t target) {
        for (TiXmlElement* e = P->NextSiblingElement(); e; e = e->NextSiblingElement()) {
            const FrameKind kind = frame_kind_of(e);
            if (kind == FRAME_PTHEADER) break;
            const int32_t id = e->Attribute("mondai-id") ? attribute_int(e, "mondai-id", 8) : 0;
            if (id == target) {
                if (FrameKindGroup(kind) == FRAME_KOTAE)
                    anchor[2] = e;
                else
                    anchor[1] = e;
            } else if (anchor[1] && anchor[2]) {
                break;
            }
        }
        if (!anchor[1]) anchor[1] = anchor[2];
        if (!anchor[2]) anchor[2] = anchor[1];
    };
    if (order_value == MONDAIONLY) {
        anchor[0] = P;
    } else if (order_value == MONDAITHENKAITO) {
        anchor[0] = P;
        int32_t target = caret.mondai;
        if (caret.type == FRAME_TEXT) {
            target = -1;
            for (block_info b = w.prev(caret); !b.none(); b = w.prev(b))
                if (b.type == FRAME_MONDAI && b.mondai >= 1) {
                    target = b.mondai;
                    break;
                }
        }
        if (target > 0) walk_answers(target);
    } else if (order_value == KAITOONLY) {
        if (FrameKindGroup(stopped_kind) == FRAME_KOTAE)
            anchor[2] = P;
        else
            anchor[1] = P;
        walk_answers(caret.mondai);
    }

    // The fragment's frames behind their anchors, under their new ids.
    int inserted = 0;
    for (const TiXmlElement* e = froot->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const int group = paste_group(frame_kind_of(e));
        if (group < 0 || !e->Attribute("mondai-id")) continue;
        const auto it = by_old.find(attribute_int(e, "mondai-id", 8));
        if (it == by_old.end()) continue;
        const pasted_problem& p = pasted[it->second];
        TiXmlElement clone(*e);
        char id[16];
        std::snprintf(id, sizeof id, "%08d", int(p.new_id));
        clone.SetAttribute("mondai-id", id);
        // `show` moves behind the attributes the paste sets; a frame
        // without one keeps none.
        const char* shown = clone.Attribute("show");
        const std::string shown_value = shown ? std::to_string(c_atoi(shown)) : std::string();
        clone.RemoveAttribute("show");
        clone.SetAttribute("mode", "new");
        if (p.new_block) clone.SetAttribute("original-flg", "1");
        if (shown) clone.SetAttribute("show", shown_value.c_str());
        RenumberObjectIds(*this, &clone, p.old_text, p.new_id, 0, 0);
        TiXmlNode* at = anchor[group] ? anchor[group] : fallback;
        TiXmlNode* placed = at ? root->InsertAfterChild(at, clone) : root->InsertEndChild(clone);
        if (!placed) return fail();
        if (anchor[group])
            anchor[group] = placed;
        else
            fallback = placed;
        ++inserted;
    }
    if (inserted == 0) return fail();
    if (print_worksheet(doc, blockText) != 0) {
        show(179);
        return fail();
    }
    return caret_block;
}
