// Opening a worksheet package. The package is unpacked into a fresh
// extraction folder below the data root's "Data" folder with every entry
// checked, its texts are read and converted, the problems renumbered
// against the installed books and their parts brought into the work folder.
// Everything is read into a staged problem array and print table first; the
// worksheet, its prints, its style and its lock change only when the whole
// package has been read. A failure shows the reader's message, deletes the
// extraction folder and leaves the previous worksheet as it was.
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <unordered_map>

#include "main/compose/xml_parser.h"
#include "main/document/files/folder_delete.h"
#include "main/document/package_files.h"
#include "main/document/parts_collect.h"
#include "main/document/print_doc.h"
#include "main/document/print_table.h"
#include "main/document/problem_lookups.h"
#include "main/document/records/scrambler.h"
#include "main/document/save_text.h"
#include "main/document/save_text_lines.h"
#include "main/document/work_folder.h"
#include "main/search/records/mondai.h"
#include "main/text/messages.h"
#include "main/text/units.h"
#include "main/zip/zip_archive.h"
#include "platform/files/file_io.h"
#include "platform/text/encoding.h"
#include "platform/text/text_encoding.h"
#include "main/text/text_helpers.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPackageOpenPathBytes = 1023;

// Two styles differ when their style texts do.
bool StyleDiffers(const varno_style& a, const varno_style& b) {
    std::string ta, tb, msg;
    constexpr std::size_t capacity = std::size_t(1) << 20;
    write_varno_style_str(ta, capacity, a, false, msg);
    write_varno_style_str(tb, capacity, b, false, msg);
    return ta != tb;
}

// A copy of the document the worksheet can be opened from: it reads as the
// scrambled text of a UTF-8 worksheet document that the composer's reader
// takes whole.
bool read_document_copy(const fs::path& file, std::string& text) {
    std::string msg;
    if (path_kind_nofollow(file) != PATH_FILE || read_scrambled_text(file, text) != 0 ||
        !utf8_to_ucs2_strict(text, msg))
        return false;
    element_pool elements;
    attribute_pool attributes;
    if (wf_initEbt(elements, kElementPoolSize) != 0 || wf_initAbt(attributes, kAttributePoolSize) != 0) return true;
    xml_document doc;
    int encoding = XML_ENC_UTF8;
    const bool whole = loadDocument(doc, elements, attributes, text, encoding, msg) == 0 && doc.root &&
                       doc.root->name == "fctext";
    free_document(doc, elements, attributes);
    free_element_pool(elements);
    free_attribute_pool(attributes);
    return whole;
}

// Whether a failed write says that the data folder cannot take the unpacked
// package (a full disk, a quota or file size limit, a read-only or failing
// disk) rather than that the archive's entries do not fit together (a name
// twice, a file where a folder belongs).
bool folder_unwritable(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EROFS || error == EACCES ||
           error == EPERM || error == EIO;
}

// What the teacher is told then: the work folder cannot be written, and
// why; never that the worksheet is damaged.
std::string work_folder_unwritable(const std::string& why) {
    return std::string(message_text(75)) + "\n作業フォルダに書き込めません。\n" + why;
}

std::string digits(const char* format, int32_t n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, static_cast<int>(n));
    return buf;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    std::string out;
    std::size_t at = 0;
    for (std::size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, at)) {
        out.append(text, at, hit - at);
        out += to;
        at = hit + from.size();
    }
    if (at == 0) return;
    out.append(text, at, std::string::npos);
    text = std::move(out);
}

// What the opening replaces, kept to be put back after a failure.
struct previous_state {
    print_state stored, working;
    std::u16string book_list;
    int32_t book_count, file_category, current_category, version, missing;
    std::vector<OldPrintObj> old_objects;
    int32_t settings_category = 0;

    explicit previous_state(const CPrintDoc& d)
        : stored(d.m_storedState), working(d.m_workingState), book_list(d.m_bookList), book_count(d.m_bookCount),
          file_category(d.m_fileBookCategory), current_category(d.m_currentBookCategory),
          version(d.m_saveTextVersion), missing(d.m_problemsMissing), old_objects(d.m_oldPrintObjects) {
        if (d.env.settings) settings_category = d.env.settings->BookCategory;
    }
    void restore(CPrintDoc& d) const {
        d.m_storedState = stored;
        d.m_workingState = working;
        d.m_bookList = book_list;
        d.m_bookCount = book_count;
        d.m_fileBookCategory = file_category;
        d.m_currentBookCategory = current_category;
        d.m_saveTextVersion = version;
        d.m_problemsMissing = missing;
        d.m_oldPrintObjects = old_objects;
        if (d.env.settings) d.env.settings->BookCategory = settings_category;
    }
};

// The staged problem array and print table stand in the document's
// environment while the package is read.
struct staged_arrays {
    CPrintDoc& doc;
    mondai_array* real_problems;
    PrintTable* real_prints;
    mondai_array problems;
    PrintTable prints;

    explicit staged_arrays(CPrintDoc& d) : doc(d), real_problems(d.env.problems), real_prints(d.env.prints) {
        if (real_problems) {
            init_mondai_array(problems, 16);
            doc.env.problems = &problems;
        }
        doc.env.prints = &prints;
        prints.capacity = real_prints ? real_prints->capacity : prints.capacity;
    }
    void commit() {
        if (real_problems) *real_problems = std::move(problems);
        if (real_prints) *real_prints = std::move(prints);
    }
    ~staged_arrays() {
        doc.env.problems = real_problems;
        doc.env.prints = real_prints;
    }
    staged_arrays(const staged_arrays&) = delete;
    staged_arrays& operator=(const staged_arrays&) = delete;
};

// The old-id → new-id list of the problem-id pass, in order of first
// appearance.
struct renumbering {
    std::vector<std::pair<std::string, std::string>> entries;
    std::unordered_map<std::string, std::string> new_of;
    std::set<std::string> taken;  // ids of the document and ids given

    const std::string* find(const std::string& old_id) const {
        auto it = new_of.find(old_id);
        return it == new_of.end() ? nullptr : &it->second;
    }
    void add(const std::string& old_id, const std::string& new_id) {
        entries.emplace_back(old_id, new_id);
        new_of.emplace(old_id, new_id);
        taken.insert(new_id);
    }
    // The next free id from candidate on.
    std::string free_from(int32_t candidate) const {
        for (;; ++candidate) {
            std::string id = digits("%08d", candidate);
            if (!taken.count(id)) return id;
        }
    }
};

// The old all-answers heading forms in the current one, and a space after
// every all-answers heading frame.
void convert_old_headings(std::string& text) {
    const std::string old_heading =
        "<ul-s color=\"0,0,0\" /><span color=\"0,0,0\">答・解説</span><ul-e />";
    const std::string heading = "<font name=\"ＭＳ 明朝\" size=\"14pt\" /><ul-s frame=\"thin\" />答・解説<ul-e />";
    replace_all(text, old_heading + "</p>\r\n<p></p>", heading + "</p>");
    replace_all(text, old_heading + "</p><p></p>", heading + "</p>");
    replace_all(text, old_heading, heading);
    constexpr std::string_view type = " type=\"zenkaito\"";
    for (std::size_t at = text.find(type); at != std::string::npos; at = text.find(type, at + 1)) {
        const std::size_t start = text.rfind("<frame", at), end = text.find('>', at);
        if (start == std::string::npos || end == std::string::npos) continue;
        if (text.substr(start, end - start).find(" space-after=") != std::string::npos) continue;
        text.insert(at + type.size(), " space-after=\"20pt\"");
    }
}

}  // namespace

void RenameProblemId(std::string& text, std::string_view from, std::string_view to) {
    const std::string f(from), t(to);
    replace_all(text, "mondai-id=\"" + f + "\"", "mondai-id=\"" + t + "\"");
    for (std::string_view head : {"<mobj id=\"", "<dobj id=\"", " anchored-mobj=\""})
        replace_all(text, std::string(head) + f, std::string(head) + t);
}

int CPrintDoc::Open(const fs::path& path) {
    package_services& p = env.package;
    std::string msg;
    const int alone = ProbePackageAlone(path, msg);
    if (alone != 0) {
        show(std::string(message_text(87)));
        return 0;
    }
    // An old single-file save file begins with the scrambled "VNXS".
    {
        std::string head, mark;
        read_file_nofollow(path, head, msg);
        scramble_text("VNXS", mark);
        if (head.size() >= mark.size() && head.compare(0, mark.size(), mark) == 0)
            return OpenLegacySaveFile(path);
    }
    if (p.set_progress_range) p.set_progress_range(15000);
    if (p.set_progress) p.set_progress(0);

    // A fresh extraction folder of this process.
    const fs::path extraction = (p.data_folder.empty() ? DocumentWorkFolder(*this).parent_path() : p.data_folder) /
                                digits("%04d", static_cast<int32_t>(::getpid() % 10000));
    DeleteFolderRecursive(extraction);
    std::error_code ec;
    fs::create_directories(extraction.parent_path(), ec);
    const bool made = fs::create_directory(extraction, ec) && path_kind_nofollow(extraction) == PATH_FOLDER;
    const std::string unmade =
        ec && folder_unwritable(ec.value()) ? errno_text("Can't create", extraction, ec.value()) : std::string();
    struct remove_folder {
        fs::path folder;
        bool armed;
        ~remove_folder() {
            if (armed) DeleteFolderRecursive(folder);
        }
    } cleanup{extraction, made};
    const std::string unreadable(kSaveTextUnreadable);
    auto refuse = [&](const std::string& text) {
        show(text);
        return 0;
    };
    if (!made) return refuse(unmade.empty() ? unreadable : work_folder_unwritable(unmade));

    const fs::path copy = extraction / "vnxml.zip";
    {
        std::string bytes;
        if (read_file_nofollow(path, bytes, msg) != 0) return refuse(unreadable);
        if (write_file_atomic(copy, bytes, msg) != 0) return refuse(work_folder_unwritable(msg));
    }
    zip_extract_options limits = PackageExtractOptions();
    // The package holds its document twice: a copy whose bytes are damaged
    // is left out, and the other is read.
    limits.spared = {"vnxml/vnxmlmaster.vnus", "vnxml/vnxml.vnus"};
    int32_t last = -1;
    const int unpacked = zip_extract_all(copy, extraction, msg,
                                         [&](int done, int total) {
                                             const int32_t at = static_cast<int32_t>(5000LL * done / std::max(total, 1));
                                             if (at != last && p.set_progress) p.set_progress(at);
                                             last = at;
                                         },
                                         limits);
    if (unpacked < 0) return refuse(folder_unwritable(limits.system_error) ? work_folder_unwritable(msg) : unreadable);
    const fs::path root = extraction / "vnxml";
    const bool has_answers = path_kind_nofollow(root / "AnswerPrint") == PATH_FOLDER;
    const bool has_heads = path_kind_nofollow(root / "Printhead") == PATH_FOLDER;

    // From here on everything is staged.
    const previous_state previous(*this);
    staged_arrays staged(*this);
    std::vector<std::string> notices;
    auto fail = [&](const std::string& text) {
        previous.restore(*this);
        return refuse(text);
    };

    // Save text and style.
    print_id_list print_ids;
    std::map<std::string, std::string> own_ids;
    if (!LoadPackageProblemList(print_ids, root / "other.vnus", *this, msg, &own_ids)) return fail(msg);
    // The book category is written to the settings when the database holds
    // it, once the opening has succeeded (a failed opening puts the old one
    // back).
    bool write_settings = false;
    if (env.settings) {
        if (IsBookCategoryMissing(env.settings->BookCategory, *this))
            m_problemsMissing = 1;
        else
            write_settings = true;
    }
    save_text_read read;
    if (!read_save_text(root / "other.vnus", m_storedState.style, false, 0, read, msg)) return fail(msg);
    m_saveTextVersion = read.version;
    if (read.version <= 2000) notices.emplace_back(message_text(95));
    m_storedState.ids = id_set();
    const varno_style& style = m_storedState.style;
    const bool style_changed = StyleDiffers(m_workingState.style, style);

    // The document text: the master copy when it can be opened, else the
    // second (an older package holds only that one). When neither is whole,
    // the first that reads as UTF-8 text is taken and the composition says
    // what is wrong with it.
    std::string text;
    {
        const fs::path copies[] = {root / "vnxmlmaster.vnus", root / "vnxml.vnus"};
        std::string readable;
        bool found = false, any = false;
        for (const fs::path& copy : copies) {
            if (read_document_copy(copy, text)) {
                found = true;
                break;
            }
            if (!any && !text.empty() && utf8_to_ucs2_strict(text, msg)) {
                readable = std::move(text);
                any = true;
            }
            text.clear();
        }
        if (!found && !any) return fail(unreadable);
        if (!found) text = std::move(readable);
    }
    std::vector<OldPrintObj> old_objects;
    if (read.version < 2000) {
        TiXmlDocument xml;
        xml.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        int32_t header = 0;
        if (const TiXmlElement* fctext = xml.FirstChildElement("fctext"))
            for (const TiXmlElement* f = fctext->FirstChildElement(); f; f = f->NextSiblingElement())
                if (const char* type = f->Attribute("type"); type && std::string_view(type) == "ptheader")
                    CollectOldPrintHeadParts(f, old_objects, header++);
    }

    // Problem ids: kept, renumbered as own problems, or kept in the
    // worksheet under "90" when the installed books lack them.
    constexpr std::string_view key = "mondai-id=\"";
    renumbering list;
    std::size_t count = 0;
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        list.taken.insert(text.substr(at + key.size(), 8));
        ++count;
    }
    for (const Mondai& m : staged.problems.entries)
        list.taken.insert(m.id);
    bool converted = false;
    const bool hides = style.show_kaisetsu == 0 || style.show_kotae == 0 || style.order == KAITOONLY ||
                       style.order == MONDAIONLY;
    std::string rebuilt, previous_id;
    rebuilt.reserve(text.size() + 64);
    std::size_t from = 0, done = 0;
    // Own problems go on with the numbers the problem array gave them.
    int32_t own_number = static_cast<int32_t>(own_ids.size()) + 1;
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, from)) {
        const std::size_t value = at + key.size();
        const std::string w = text.substr(value, 8);
        rebuilt.append(text, from, value - from);
        from = value + w.size();
        std::string written = w, new_id;
        bool change = false;
        if (w.starts_with("90") || w.starts_with("91")) {
            if (w.starts_with("90") && read.version < 1200 && hides) converted = true;
        } else if (IsProblemMissing(w, *this)) {
            if (read.version < 1200) converted = true;
            change = true;
            if (const std::string* given = list.find(w)) {
                new_id = *given;
            } else if (w.starts_with("8")) {
                // The two-step renaming below keeps a new id equal to a
                // later old id apart.
                auto given = own_ids.find(w);
                new_id = given != own_ids.end() ? given->second : digits("800%05d", own_number++);
                list.add(w, new_id);
            } else {
                new_id = list.free_from(90000000 + c_atoi(std::string_view(w).substr(2)));
                list.add(w, new_id);
            }
            if (!w.starts_with("8")) {
                written = new_id;
                const std::size_t tag_end = text.find('>', from);
                const std::size_t flag = text.find("original-flg=\"1\"", from);
                const bool flagged = flag != std::string::npos && flag < tag_end;
                rebuilt += written;
                rebuilt += "\"";
                if (!flagged) rebuilt += " original-flg=\"1\"";
                if (from < text.size() && text[from] == '"') ++from;
                written.clear();
            }
        }
        rebuilt += written;
        if (w != previous_id)
            PreparePartsFolder(*this, w, root, false, change, change ? std::string_view(new_id) : std::string_view(w));
        previous_id = w;
        ++done;
        if (p.set_progress) p.set_progress(static_cast<int32_t>(5000 + 5000 * done / std::max<std::size_t>(count, 1)));
    }
    rebuilt.append(text, from, std::string::npos);
    text = std::move(rebuilt);

    // The renumbering applied: own problems in two steps (so that a new id
    // equal to a later old id is not renumbered again), others in their
    // part ids and problem entries.
    for (const auto& [old_id, new_id] : list.entries)
        if (new_id.starts_with("8")) RenameProblemId(text, old_id, "xxx" + new_id.substr(3));
    for (const auto& [old_id, new_id] : list.entries)
        if (new_id.starts_with("8")) RenameProblemId(text, "xxx" + new_id.substr(3), new_id);
    std::vector<tagFcminiMydbQuestInfo> own_records;
    for (const auto& [old_id, new_id] : list.entries) {
        if (new_id.starts_with("8")) {
            tagFcminiMydbQuestInfo record;
            if (read_own_problem_record(root / "mydb.vnus", record, old_id, msg)) {
                record.QuestID = new_id;
                for (Mondai& m : staged.problems.entries)
                    if (m.id == new_id) CopyMydbQuestInfo(m.mydb, record);
            }
            own_records.push_back(record);
            continue;
        }
        replace_all(text, " id=\"" + old_id + "_", " id=\"" + new_id + "_");
        replace_all(text, " anchored-mobj=\"" + old_id + "_", " anchored-mobj=\"" + new_id + "_");
        for (Mondai& m : staged.problems.entries)
            if (m.id == old_id) m.id = m.search.problem_id = new_id;
    }

    // The book list by group (first appearance), numbers ascending within.
    {
        std::vector<std::pair<int32_t, int32_t>> books;  // group rank, number
        std::vector<std::string> groups;
        std::string group;  // an entry without a value keeps the one before
        const std::string list_text = ucs2_to_utf8(m_bookList);
        for (std::string_view item : split_text(list_text, ',')) {
            if (item.empty()) continue;
            const int32_t number = c_atoi(item);
            LookupProblemGroup(digits("%08d", number), group, *this);
            auto it = std::find(groups.begin(), groups.end(), group);
            if (it == groups.end()) it = groups.insert(groups.end(), group);
            books.emplace_back(static_cast<int32_t>(it - groups.begin()), number);
        }
        std::stable_sort(books.begin(), books.end());
        books.erase(std::unique(books.begin(), books.end()), books.end());
        std::string ordered;
        for (const auto& b : books)
            ordered += "," + digits("%08d", b.second);
        if (!ordered.empty()) m_bookList = utf8_to_ucs2(ordered).value_or(m_bookList);
    }

    // The text repairs.
    convert_old_headings(text);
    if (p.prepare_opened) {
        std::string notice;
        if (p.prepare_opened(text, style, style.order, read.version, notice, msg) != 0) return fail(msg);
        if (!notice.empty()) notices.push_back(notice);
    } else {
        replace_all(text, "<w />", " ");
    }

    // The answer prints.
    PrintTable& prints = staged.prints;
    print_table_env table_env;
    table_env.work_folder = DocumentWorkFolder(*this);
    int32_t answers_read = 0;
    if (has_answers) {
        std::vector<std::string> files;
        for (const fs::directory_entry& e : fs::directory_iterator(root / "AnswerPrint", ec))
            if (path_kind_nofollow(e.path()) == PATH_FILE && e.path().extension() == ".vnus")
                files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        auto slot_of = [&](int32_t number) {
            auto it = std::find(print_ids.begin(), print_ids.end(), number);
            if (it != print_ids.end()) return static_cast<int32_t>(it - print_ids.begin());
            return std::max(number - 1, 0);
        };
        for (const std::string& name : files) {
            const bool other = name.starts_with("ansother"), answer = !other && name.starts_with("answer");
            if (!other && !answer) continue;
            const std::string number_text = name.substr(other ? 8 : 6, name.size() - (other ? 8 : 6) - 5);
            const int32_t number = c_atoi(number_text);
            const int32_t slot = slot_of(number);
            if (number < 1 || slot >= prints.capacity || slot >= static_cast<int32_t>(prints.records.size()))
                continue;
            PrintRecord& record = prints.records[static_cast<std::size_t>(slot)];
            if (other) {
                record.answer_create_date = record.answer_update_date = 0;
                record.answer_row_count = 0;
                record.answer_rows[0] = answer_row();
                varno_page_style page;
                if (read_answer_print_text(root / "AnswerPrint" / name, record, page, msg)) record.print_style = page;
                continue;
            }
            CopyAnswerPrintFolder(*this, root / "AnswerPrint", digits("%03d", number));
            MoveAnswerSheetHeadParts(*this, root / "AnswerPrint", digits("%03d", number));
            std::string sheet;
            if (read_scrambled_text(root / "AnswerPrint" / name, sheet) != 0 || !utf8_to_ucs2_strict(sheet, msg))
                return fail(unreadable);
            if (record.print_id == 0) record.print_id = number;
            if (sheet.find("type=\"mondai\"") == std::string::npos) {
                record.answer_text.reset();
                record.answer_rebuild_flg = 1;
            } else {
                record.answer_text = std::move(sheet);
                record.answer_rebuild_flg = 0;
            }
            ++answers_read;
        }
        for (const OldPrintObj& o : old_objects) {
            if (o.value >= answers_read) continue;
            const int32_t print_id = prints.records[static_cast<std::size_t>(o.value)].print_id;
            const std::string name = ucs2_to_utf8(o.text);
            if (name.find('.') == std::string::npos)
                replace_all(text, " id=\"00000000_" + name, " id=\"" + digits("921%05d_", print_id) + name);
            MoveOldQuestHeadParts(*this, root, name, print_id);
        }
        prints.count = answers_read;
    } else {
        replace_all(text, " id=\"00000000_frm", " id=\"92100001_frm");
        if (prints.count == 0) AddPrint(MakeDefaultPrintName(prints), prints, false, false, false, table_env);
        int32_t breaks = 0;
        for (std::size_t at = text.find("<ptbreak"); at != std::string::npos; at = text.find("<ptbreak", at + 1))
            if (++breaks == prints.count) AddPrint(MakeDefaultPrintName(prints), prints, false, false, false, table_env);
        for (int32_t i = 0; i < prints.count; ++i)
            prints.records[static_cast<std::size_t>(i)].answer_rebuild_flg = 1;
        MoveDefaultQuestHeadParts(*this, root);
    }
    // The worksheet's own parts, after the old print heads took theirs.
    PreparePartsFolder(*this, "00000000", root, converted, false, "00000000");
    if (has_heads) MovePrintheadFolder(*this, root / "Printhead");

    // A document the view cannot compose is refused before the worksheet
    // takes anything of the package: the program stays as it was.
    if (p.try_opened && p.try_opened(text, style, staged.problems) != 0) {
        show(std::string(message_text(115)));
        return fail(std::string(message_text(249)));
    }
    // Every piece is read: the worksheet takes them.
    if (!SetXmlText(text)) return fail(std::string(message_text(8)));
    m_oldPrintObjects = std::move(old_objects);
    m_ownProblems = std::move(own_records);
    CopyStoredToWorking();
    staged.commit();
    if (!m_bookList.empty() && m_bookList.front() == u',') m_bookList.erase(0, 1);
    m_packagePath = utf8_to_ucs2(path.string()).value_or(u"");
    m_packagePathUtf8 = cut_utf8(path.string(), kPackageOpenPathBytes);
    m_treeRefreshPending = 1;
    m_backupFile.close();
    HoldPackage(m_packageFile, path, msg);
    m_opening = 0;
    m_legacyFileOpened = 0;
    if (env.view) {
        worksheet_view_state& view = *env.view;
        view.opened_first = 1;
        view.opened_second = 0;
        view.work_mode = WORK_MODE_PRINT_EDIT;
        // The opened style: whether it differs from the one worked with,
        // its text modes, and the settings the opened document was made with.
        if (style_changed) view.style_changed = 1;
        view.style_loaded = 1;
        if (style.ismondaitext != 0) view.runs.numbers_as_text = style.ismondaitext;
        if (style.issourcetext != 0) view.runs.sources_as_text = style.issourcetext;
        view.order = style.order;
        view.prev_order = style.order;
        view.prev_show_mondai = style.show_mondai;
        view.prev_show_kotae = style.show_kotae;
        view.prev_show_kaisetsu = style.show_kaisetsu;
        view.loaded_document = 1;
    }
    if (write_settings && env.settings->write) env.settings->write();
    if (env.add_recent_file)
        env.add_recent_file(m_packagePath, utf8_to_ucs2(path.filename().string()).value_or(u""));
    for (const std::string& n : notices)
        show(n);
    return 1;
}
