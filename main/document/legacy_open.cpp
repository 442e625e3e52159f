// Opening an old single-file save file, and the problem order it gives.
#include <algorithm>
#include <unordered_set>

#include "main/document/print_doc.h"
#include "main/document/package_files.h"
#include "main/document/problem_lookups.h"
#include "main/document/save_text.h"
#include "main/search/records/mondai.h"
#include "main/text/messages.h"
#include "platform/text/encoding.h"
#include "main/text/units.h"
#include "main/text/text_helpers.h"

namespace {

constexpr std::size_t kPathBytes = 1023;

}  // namespace

int CPrintDoc::OpenLegacySaveFile(const std::filesystem::path& path) {
    m_opening = 1;
    std::string msg;
    int32_t count = 0;
    if (!read_save_text_record_count(path, count, msg)) {
        show(msg);
        return 0;
    }
    save_text_read read;
    if (!read_save_text(path, m_storedState.style, true, count, read, msg)) {
        show(msg);
        CopyWorkingToStored();
        return 0;
    }
    m_storedState.legacy_names = std::move(read.names);
    m_storedState.books.assign(m_storedState.legacy_names.size(), book_table_entry());
    m_storedState.ids = read.ids;
    m_storedState.tree = std::move(read.tree);
    m_saveTextVersion = read.version;

    LoadStoredTreeProblems(*this);
    RebuildProblemOrder();
    CopyStoredToWorking();

    m_packagePathUtf8 = cut_utf8(path.string(), kPathBytes);
    m_treeRefreshPending = 1;
    if (env.view) env.view->work_mode = WORK_MODE_PRINT_EDIT;
    show(std::string(message_text(95)));
    if (env.add_recent_file) {
        const std::u16string wide = utf8_to_ucs2(path.string()).value_or(u"");
        env.add_recent_file(wide, utf8_to_ucs2(path.filename().string()).value_or(u""));
    }
    if (env.view) {
        env.view->opened_first = 1;
        env.view->opened_second = 0;
        env.view->loaded_document = 0;
    }
    m_legacyFileOpened = 1;
    // The file stays open for reading while the worksheet is open.
    std::string ignored;
    HoldPackage(m_packageFile, path, ignored);
    m_opening = 0;
    return 1;
}

void CPrintDoc::RebuildProblemOrder() {
    if (!env.problems) return;
    mondai_array& problems = *env.problems;
    // The ids of the stored tree in order of first appearance.
    std::vector<int32_t> ids;
    std::unordered_set<int32_t> seen;
    for (const TreeRecItem& r : m_storedState.tree.items) {
        const int32_t id = c_atoi(r.problem_id);
        if (seen.insert(id).second) ids.push_back(id);
    }
    const int32_t count = std::min<int32_t>(problems.count, static_cast<int32_t>(problems.entries.size()));
    auto subs_of = [](Mondai& m) {
        return std::min<std::size_t>(m.subs.size(), static_cast<std::size_t>(std::max(m.sub_count, 0)) + 1);
    };
    std::unordered_map<int32_t, int32_t> index_of;
    for (int32_t i = 0; i < count; ++i) {
        Mondai& m = problems.entries[static_cast<std::size_t>(i)];
        m.print_position = m.tree_order = -1;
        m.doc_flag = 0;
        for (std::size_t k = 0; k < subs_of(m); ++k)
            m.subs[k].order = m.subs[k].committed_order = -1;
        m.frames_loaded = 0;
        m.sub_states.fill(-2);
        m.own_question = m.own_process = m.own_conclusion = 0;
        m.print_header_index = -1;
        index_of.emplace(c_atoi(m.id), i);  // the first entry of an id
    }
    int32_t order = 0;
    for (int32_t id : ids) {
        auto it = index_of.find(id);
        if (it == index_of.end()) continue;
        Mondai& m = problems.entries[static_cast<std::size_t>(it->second)];
        if (!m.frames_loaded) {
            if (env.load_problem_frames) env.load_problem_frames(m.id);
            m.frames_loaded = 1;
        }
        m.print_position = m.tree_order = order;
        // The opened worksheet holds the problem: a search keeps its order.
        m.doc_flag = m.id.starts_with("90") || m.id.starts_with("91") ? 0 : 1;
        m.shown = 1;
        m.edit_state = 0;
        for (std::size_t k = 0; k < subs_of(m); ++k) {
            m.subs[k].order = m.subs[k].committed_order = static_cast<int32_t>(k);
            m.subs[k].shown = 1;
            m.subs[k].edit_state = 0;
        }
        ++order;
    }
}
