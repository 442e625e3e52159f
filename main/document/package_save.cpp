// Saving a worksheet package: the tree "vnxml" written in the work folder
// (document, save text, own problems, answer prints and every referenced
// part), zipped, read back, copied under a temporary name beside the target,
// locked and renamed over it. A failure leaves the previous file as it was.
#include <fcntl.h>
#include <unistd.h>

#include <set>

#include "main/document/files/folder_delete.h"
#include "main/document/package_files.h"
#include "main/document/package_leftovers.h"
#include "main/document/parts_collect.h"
#include "main/document/print_doc.h"
#include "main/document/print_table.h"
#include "main/document/save_text.h"
#include "main/document/work_folder.h"
#include "main/document/records/scrambler.h"
#include "main/editengine/runs_to_text.h"
#include "main/search/records/mondai.h"
#include "main/search/records/worksheet_tree.h"
#include "main/text/messages.h"
#include "main/text/units.h"
#include "main/zip/zip_archive.h"
#include "platform/files/file_io.h"
#include "platform/text/encoding.h"
#include "main/text/text_helpers.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kStyleCapacity = 9997;
constexpr std::size_t kPackageSavePathBytes = 1023;

std::string package_save_three(int32_t n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(n));
    return buf;
}

// The distinct mondai-id values of the text.
std::set<int32_t> distinct_problem_ids(std::string_view text) {
    std::set<int32_t> ids;
    constexpr std::string_view key = "mondai-id=\"";
    for (std::size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1))
        ids.insert(c_atoi(text.substr(at + key.size(), 8)));
    return ids;
}

// Restores the style's order and show flags and the problems' check flags
// however the whole-worksheet collection ends.
struct everything_shown {
    varno_style& style;
    mondai_array* problems;
    int32_t order, show_mondai, show_kotae, show_kaisetsu;
    std::vector<std::pair<int32_t, std::vector<int32_t>>> shown;

    everything_shown(varno_style& s, mondai_array* p)
        : style(s), problems(p), order(s.order), show_mondai(s.show_mondai), show_kotae(s.show_kotae),
          show_kaisetsu(s.show_kaisetsu) {
        s.order = 2;
        s.show_mondai = s.show_kotae = s.show_kaisetsu = 1;
        if (!problems) return;
        for (Mondai& m : problems->entries) {
            std::vector<int32_t> subs;
            for (mondai_sub& sub : m.subs) {
                subs.push_back(sub.shown);
                sub.shown = 1;
            }
            shown.emplace_back(m.shown, std::move(subs));
            m.shown = 1;
        }
    }
    ~everything_shown() {
        style.order = order;
        style.show_mondai = show_mondai;
        style.show_kotae = show_kotae;
        style.show_kaisetsu = show_kaisetsu;
        if (!problems) return;
        for (std::size_t i = 0; i < shown.size() && i < problems->entries.size(); ++i) {
            Mondai& m = problems->entries[i];
            m.shown = shown[i].first;
            for (std::size_t k = 0; k < shown[i].second.size() && k < m.subs.size(); ++k)
                m.subs[k].shown = shown[i].second[k];
        }
    }
    everything_shown(const everything_shown&) = delete;
    everything_shown& operator=(const everything_shown&) = delete;
};

// Every entry of the archive reads back whole (size and checksum) and the
// archive holds exactly the files added.
int read_back(const fs::path& archive, const std::vector<std::string>& names, std::string& msg) {
    std::size_t at = 0;
    const int r = zip_read_all_entries(
        archive,
        [&](const zip_entry_info& entry, const std::string&) {
            if (at >= names.size() || entry.name != names[at]) return 1;
            ++at;
            return 0;
        },
        msg);
    if (r < 0) return -1;
    if (r != 0 || at != names.size()) {
        msg = "The archive \"" + archive.string() + "\" does not hold the entries written";
        return -1;
    }
    return 0;
}

// A copy of the file under a fresh temporary name beside the target,
// flushed to the disk. Empty on failure.
fs::path copy_beside(const fs::path& source, const fs::path& target, std::string& msg) {
    std::string bytes;
    if (read_file_nofollow(source, bytes, msg) != 0) return {};
    const fs::path temp = temp_name_beside(target);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        msg = errno_text("Can't create", temp, errno);
        return {};
    }
    const bool ok = write_fd(fd, bytes, msg) == 0 && ::fsync(fd) == 0;
    if (!ok && msg.empty()) msg = errno_text("Can't write", temp, errno);
    ::close(fd);
    if (!ok) {
        std::error_code ec;
        fs::remove(temp, ec);
        return {};
    }
    return temp;
}

}  // namespace

int CPrintDoc::SavePackage(const fs::path& target, bool silent) {
    package_services& p = env.package;
    const bool backup = p.backup_in_progress != 0;
    if (p.set_progress) p.set_progress(0);
    const int32_t display = env.view ? env.view->display_state : 0;
    if (m_packagePath.empty()) m_packagePath = utf8_to_ucs2(target.string()).value_or(u"");

    int result = WritePackageTree(silent);
    if (result == 1) result = ZipPackageTree(target, silent);
    DeleteFolderRecursive(DocumentWorkFolder(*this) / "vnxml");
    if (result == 1 && !backup) m_packagePath = utf8_to_ucs2(target.string()).value_or(u"");

    if (env.view) env.view->display_state = display;
    if (result == 1 && !backup) {
        m_modified = 0;
        if (env.view) env.view->worksheet_modified = 0;
    }
    return result;
}

bool CPrintDoc::KeepsBackup(const fs::path& backup) const {
    return !m_keptBackup.empty() && m_keptBackup.path == backup && BackupStillLies(m_keptBackup);
}

int CPrintDoc::BackupPackage() {
    if (m_packagePath.empty()) return 0;
    const fs::path path = ucs2_to_utf8(m_packagePath);
    if (IsBackupPath(path)) {
        show(std::string(message_text(253)));
        return 0;
    }
    // The later work of a backup this document does not hold is not
    // written over.
    if (KeepsBackup(BackupPathOf(path))) return 0;
    env.package.backup_in_progress = 1;
    const int r = SavePackage(BackupPathOf(path), true);
    env.package.backup_in_progress = 0;
    return r;
}

int CPrintDoc::WritePackageTree(bool silent) {
    package_services& p = env.package;
    if (!p.tree) {
        show(std::string(message_text(430)));
        return 0;
    }
    const fs::path work = DocumentWorkFolder(*this);
    const fs::path root = work / "vnxml";
    std::error_code ec;
    if (work.empty()) {
        show(std::string(message_text(75)));
        return 0;
    }
    DeleteFolderRecursive(root);
    fs::create_directories(root, ec);
    if (path_kind_nofollow(root) != PATH_FOLDER) {
        show(std::string(message_text(75)));
        return 0;
    }
    std::string style_text, msg;
    if (!write_varno_style_str(style_text, kStyleCapacity, m_workingState.style, false, msg)) {
        show(std::string(message_text(75)));
        return 0;
    }

    std::string tree_text, own_records;
    if (m_xmlText) {
        if (env.view && env.view->number_rewrite == 1) {
            RewriteNumberOrSourceRuns(*m_xmlText, 1);
            note_text_rewritten();
        }
        const std::set<int32_t> ids = distinct_problem_ids(*m_xmlText);
        if (ids.empty()) {
            if (!silent) show(std::string(message_text(435)));
            return 0;
        }
        if (p.set_progress_range) p.set_progress_range(static_cast<int32_t>(ids.size()) + 1);
        const worksheet_tree& tree = *p.tree;
        const tree_handle top = tree.GetRootItem();
        for (tree_handle print = tree.GetChildItem(top); print != kTreeNone; print = tree.GetNextSiblingItem(print)) {
            if (!tree.ItemHasChildren(print)) {
                tree_text += "99999999,99999999," + std::to_string(print_id_of_node(tree.GetItemData(print))) + "\n";
                continue;
            }
            for (tree_handle item = tree.GetChildItem(print); item != kTreeNone; item = tree.GetNextSiblingItem(item)) {
                const int32_t index = tree.GetItemData(item) / 1000;
                if (!env.problems || index < 0 || index >= static_cast<int32_t>(env.problems->entries.size()))
                    continue;
                const Mondai& entry = env.problems->entries[static_cast<std::size_t>(index)];
                char id[16];
                std::snprintf(id, sizeof id, "%08d", static_cast<int>(c_atoi(entry.id)));
                const int32_t first = find_mondai(*env.problems, id);
                const Mondai& m = first >= 0 ? env.problems->entries[static_cast<std::size_t>(first)] : entry;
                int32_t print_index = 0;
                FindPrintIndexOfProblem(*env.problems, print_index, c_atoi(id));
                int32_t print_id = 0;
                if (env.prints && print_index >= 0 && print_index < static_cast<int32_t>(env.prints->records.size()))
                    print_id = env.prints->records[static_cast<std::size_t>(print_index)].print_id;
                const std::string_view sid = id;
                if (sid.starts_with("90") || sid.starts_with("91")) {
                    tree_text += "00000000," + std::string(sid) + "," + std::to_string(print_id) + "\n";
                    continue;
                }
                if (sid.starts_with("8")) {
                    tagFcminiMydbQuestInfo record = m.mydb;
                    record.QuestID = std::string(sid);
                    if (p.load_mydb_keys) p.load_mydb_keys(sid, record.MydbKeyID);
                    own_records += FormatMydbProblemRecord(record);
                }
                const std::string folder = m.folder_name.empty() ? std::string("00000000") : m.folder_name;
                tree_text += folder + "," + std::string(sid) + "," + std::to_string(print_id) + "\n";
            }
        }
    }

    const std::string& document = m_xmlText ? *m_xmlText : std::string();
    if ((!own_records.empty() && write_scrambled_text(own_records, root / "mydb.vnus") != 0) ||
        write_scrambled_text(m_saveXmlText ? *m_saveXmlText : document, root / "vnxml.vnus") != 0 ||
        write_scrambled_text(document, root / "vnxmlmaster.vnus") != 0 ||
        !write_save_text(root / "other.vnus", style_text, m_workingState.books, m_workingState.ids,
                         static_cast<int32_t>(m_workingState.tree.items.size()), m_fileBookCategory, tree_text,
                         msg)) {
        show(std::string(message_text(75)));
        return 0;
    }
    if (!silent) CopyWorkingToStored();

    parts_collect_env parts;
    parts.work = work;
    parts.problems = env.problems;
    parts.prints = env.prints;
    const fs::path answers = root / "AnswerPrint";
    fs::create_directories(answers, ec);
    if (env.prints) {
        PrintTable& table = *env.prints;
        for (int32_t i = 0; i < table.count && i < static_cast<int32_t>(table.records.size()); ++i) {
            PrintRecord& record = table.records[static_cast<std::size_t>(i)];
            fs::create_directories(answers / package_save_three(record.print_id), ec);
            std::string page_text;
            if (!write_varno_style_to_str(page_text, kStyleCapacity, record.print_style, false, msg)) continue;
            varno_style sheet_style;
            if (!copy_varno_style_with_page(sheet_style, record.print_style, m_workingState.style,
                                            m_workingState.style, msg)) {
                show(std::string(message_text(75)));
                return 0;
            }
            std::string sheet;
            // A sheet built anew for a save that fails is built anew again
            // by the next: the print keeps no sheet until one is saved.
            const int32_t rebuild = record.answer_rebuild_flg;
            if (!p.make_answer_sheet_xml || p.make_answer_sheet_xml(sheet, record.print_id, sheet_style, msg) != 0 ||
                CollectFrameParts(0, record.print_id, 0, sheet, PARTS_TO_PACKAGE, PARTS_OF_ANSWER_SHEET, parts) != 1) {
                record.answer_rebuild_flg = rebuild;
                show(std::string(message_text(440)));
                return 0;
            }
            if (!record.answer_text) record.answer_text = sheet;
            if (write_scrambled_text(sheet, answers / ("answer" + package_save_three(record.print_id) + ".vnus")) != 0) {
                show(std::string(message_text(75)));
                return 0;
            }
            write_answer_print_text(answers / ("ansother" + package_save_three(record.print_id) + ".vnus"), page_text, record,
                                    msg);
        }
    }
    if (p.cancel_formula_edit) p.cancel_formula_edit();

    // Every part any print or answer could show: the worksheet built with
    // everything shown.
    std::string whole;
    {
        everything_shown shown(m_workingState.style, env.problems);
        if (!p.make_print_xml || p.make_print_xml(whole, m_workingState.style, msg) != 0 ||
            CollectFrameParts(0, 0, 0, whole, PARTS_TO_PACKAGE, PARTS_OF_WORKSHEET, parts) != 1) {
            show(std::string(message_text(440)));
            return 0;
        }
    }
    return 1;
}

int CPrintDoc::ZipPackageTree(const fs::path& target, bool silent) {
    package_services& p = env.package;
    const bool backup = p.backup_in_progress != 0;
    const fs::path work = DocumentWorkFolder(*this);
    const fs::path root = work / "vnxml", archive = work / "vnxml.zip";
    std::string msg;
    auto fail = [&]() {
        std::error_code ec;
        fs::remove(archive, ec);
        show(std::string(message_text(75)));
        return 0;
    };

    // The archive, every file of the tree under "vnxml/…" with "/" between
    // the parts, then read back whole.
    std::vector<std::string> files;
    ListFolderTree(root, 0, files);
    std::vector<std::string> names;
    {
        zip_writer w;
        if (zip_writer_open(w, archive, msg) != 0) return fail();
        const std::string prefix = root.string();
        for (const std::string& f : files) {
            if (path_kind_nofollow(f) != PATH_FILE) continue;
            std::string name = "vnxml" + f.substr(prefix.size());
            if (zip_writer_add_file(w, name, f, msg) != 0) return fail();
            names.push_back(std::move(name));
        }
        if (zip_writer_close(w, msg) != 0) return fail();
    }
    if (read_back(archive, names, msg) != 0) return fail();

    // Beside the target under a temporary name, locked, then renamed over
    // it: the target is either the old file or the whole new one. Until the
    // rename a note names the target, where a start after a kill finds the
    // temporary file (package_leftovers.h).
    NoteSaveUnderWay(p.data_folder, target);
    struct note_end {
        const fs::path& folder;
        ~note_end() { ClearSaveNote(folder); }
    } note{p.data_folder};
    const fs::path temp = copy_beside(archive, target, msg);
    if (temp.empty()) return fail();
    file_lock lock;
    if (HoldPackage(lock, temp, msg) != 0 && !backup) {
        std::error_code ec;
        fs::remove(temp, ec);
        return fail();
    }
    if (replace_with_temp(temp, target, msg) != 0) return fail();
    std::error_code ec;
    fs::remove(archive, ec);

    if (!backup && env.add_recent_file)
        env.add_recent_file(utf8_to_ucs2(target.string()).value_or(u""),
                            utf8_to_ucs2(target.filename().string()).value_or(u""));
    if (!silent) m_packagePathUtf8 = cut_utf8(target.string(), kPackageSavePathBytes);
    const fs::path backup_path = BackupPathOf(target);
    if (backup) {
        if (!lock.is_open()) show(std::string(message_text(255)));
        m_backupFile = std::move(lock);
        return 1;
    }
    m_backupFile.close();
    // A save supersedes the backups this document wrote or holds the work
    // of, not one kept for the teacher.
    if (backup_path != target && !KeepsBackup(backup_path)) fs::remove(backup_path, ec);
    p.just_saved = 1;
    if (!silent) m_packageFile = std::move(lock);
    return 1;
}
