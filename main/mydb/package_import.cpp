#include "main/mydb/package_import.h"

#include <algorithm>
#include <cstdio>

#include <tinyxml.h>

#include "main/app/message_box.h"
#include "main/database/mydb_import_access.h"
#include "main/database/runner.h"
#include "main/document/files/folder_delete.h"
#include "main/document/records/scrambler.h"
#include "main/mydb/package_format.h"
#include "main/mydb/quest_files.h"
#include "main/mydb/quest_text.h"
#include "main/text/messages.h"
#include "main/text/text_helpers.h"
#include "main/zip/zip_archive.h"
#include "platform/files/file_io.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kQuestionPrefix = "vnmydb/Question/";

std::string eight(long long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%08lld", v);
    return buf;
}

long long package_import_number_of(const std::string& s) {
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return s.empty() ? -1 : v;
}

// Takes the lowest free number from first upwards out of a sorted list of
// decimal texts and inserts it there.
long long take_lowest(std::vector<std::string>& ids, long long first) {
    long long candidate = first;
    std::size_t at = 0;
    for (; at < ids.size(); ++at) {
        const long long v = package_import_number_of(ids[at]);
        if (v < candidate) continue;
        if (v != candidate) break;
        ++candidate;
    }
    ids.insert(ids.begin() + long(at), eight(candidate));
    return candidate;
}

// Every "mondai id=" attribute of the text names the new id, whatever id
// the package gave it: a file that named another of the teacher's own
// problems must not go on naming it.
std::string renumber_mondai_ids(const std::string& text, const std::string& new_id) {
    static constexpr std::string_view kAttribute = "mondai id=\"";
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(kAttribute); at != std::string::npos; at = text.find(kAttribute, from)) {
        const std::size_t value = at + kAttribute.size();
        const std::size_t close = text.find('"', value);
        if (close == std::string::npos) break;
        out.append(text, from, value - from);
        out += new_id;
        from = close;
    }
    out.append(text, from, std::string::npos);
    return out;
}

// What a problem folder's entry (its name below the folder) may be where
// the parts lie: the folder "Parts" holds the folder "<id>_D" alone, and
// that holds files alone (the formula and figure parts). A folder standing
// where a part file belongs, or a file where the parts folder belongs,
// would stand so in the own problem's folder.
bool parts_entry_allowed(std::string_view id, std::string_view name, bool folder) {
    if (folder) name.remove_suffix(1);
    constexpr std::string_view kParts = "Parts";
    if (name == kParts) return folder;
    if (!name.starts_with("Parts/")) return true;
    name.remove_prefix(kParts.size() + 1);
    const std::string parts = std::string(id) + "_D";
    if (name == parts) return folder;
    return name.starts_with(parts + "/") && !folder && name.find('/', parts.size() + 1) == std::string_view::npos;
}

// The import folder, deleted at the end of every import that got so far.
struct import_folder {
    fs::path folder;
    ~import_folder() { DeleteFolderRecursive(folder); }
};

// The problems of the package, one transaction. 1 when every problem was
// registered and committed.
int merge(const mydb_import_env& env, const fs::path& temp, int count, int scheme) {
    const fs::path question = temp / "vnmydb" / "Question";
    std::vector<fs::path> folders;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(question, ec)) folders.push_back(e.path());
    std::sort(folders.begin(), folders.end());
    if (folders.empty()) return 0;
    CMydbQuestImportDBAccess access;
    std::vector<std::string> ordinary, publisher, bindings;
    if (access.SelectQuestIdsOfFamily(ordinary, "803") != 0 || access.SelectQuestIdsOfFamily(publisher, "805") != 0 ||
        access.SelectBindingIds(bindings) != 0)
        return 0;
    sql_db db;
    if (!access.OpenUserDatabase(db) || sql_begin(db.get()) != SQLITE_OK) return 0;
    const fs::path stage = temp / "renumbered";
    fs::create_directories(stage, ec);
    const fs::path target_root = env.data_root / "UserCreate" / "Question";
    std::vector<fs::path> copied;
    bool failed = false, insert_failed = false;
    int inserted = 0, handled = 0;
    const std::size_t every = std::size_t(std::max(count, 1)) / 40 + 1;
    for (const fs::path& folder : folders) {
        if (handled >= count || insert_failed) break;
        ++handled;
        if (std::size_t(handled) % every == 0) env.progress.by(2);
        if (path_kind_nofollow(folder) != PATH_FOLDER) continue;
        const std::string old_id = folder.filename().string();
        if (!is_own_problem_id(old_id)) {
            failed = true;
            continue;
        }
        std::string info;
        tagFcminiMydbQuestInfo row;
        if (read_scrambled_text(folder / kInfoFileName, info) != 0 || !ParseMydbInfoLine(info, row)) {
            failed = true;
            continue;
        }
        fs::remove(folder / kInfoFileName, ec);
        if (!IsImportableQuestFile(folder / (old_id + ".vndat"))) {
            failed = true;
            continue;
        }
        if (scheme == 2) {
            std::string keys;
            for (const std::string& k : row.MydbKeyID)
                if (!k.empty()) keys += (keys.empty() ? "" : ",") + k;
            std::vector<MydbKeyConvert> converted;
            access.SelectKeyConversions(db.get(), converted, keys);
            for (std::size_t i = 0; i < row.MydbKeyID.size(); ++i)
                row.MydbKeyID[i] = i < converted.size() ? cut_utf8(converted[i].ConvertedKeyID, mydb_quest_width::kKey) : "";
            if (converted.empty()) {
                ShowMessageText(replace_str_all(message_text(418), "@", row.QuestTitle), MSG_OK, 418);
                continue;
            }
        }
        if (row.KindCode <= 150) {
            row.QuestID = eight(take_lowest(ordinary, kFirstImportedId));
            row.KindCode = 150;
        } else if (row.KindCode >= 200) {
            row.QuestID = eight(take_lowest(publisher, kFirstPublisherId));
        } else if (!is_own_problem_id(row.QuestID)) {
            // A kept id must be one that may name a folder.
            failed = true;
            continue;
        }
        for (const std::string& key : row.MydbKeyID) {
            if (key.empty()) continue;
            const tagMydbQuestKeyBSInfo binding{NextBindingId(bindings), row.QuestID, key};
            if (access.InsertQuestKeyRow(db.get(), binding) != 0) {
                insert_failed = true;
                break;
            }
        }
        if (insert_failed || access.InsertImportedQuest(db.get(), row) != 0) {
            insert_failed = true;
            break;
        }
        ++inserted;
        fs::create_directories(target_root, ec);
        const fs::path target = target_root / row.QuestID;
        if (RenumberQuestFiles(question, stage, old_id, row.QuestID) != 0 || path_kind_nofollow(target) != PATH_MISSING) {
            failed = true;
            continue;
        }
        copied.push_back(target);
        if (!place_problem_folder(stage / row.QuestID, target)) {
            failed = true;
            continue;
        }
        fs::create_directories(target / "Parts" / (row.QuestID + "_D"), ec);
    }
    env.progress.to(100);
    if (!insert_failed && !failed && inserted > 0 && sql_commit(db.get()) == SQLITE_OK) return 1;
    sql_rollback(db.get());
    for (const fs::path& p : copied) DeleteFolderRecursive(p);
    return 0;
}

// Unpacks the archive and merges its problems: the outcome shown.
void import_file(const mydb_import_env& env, const std::string& bytes, const mydb_package_header& h,
                 const fs::path& package) {
    import_folder temp{env.work / "temp"};
    DeleteFolderRecursive(temp.folder);
    std::error_code ec;
    fs::create_directories(temp.folder, ec);
    std::string base = package.filename().string();
    base = base.substr(0, base.find('.'));
    if (base.empty()) base = "package";
    const fs::path zip = temp.folder / (base + ".zip");
    std::string msg;
    bool ok = write_file_atomic(zip, std::string_view(bytes).substr(kPackageHeaderSize, h.length), msg) == 0;
    if (ok) ok = PackageEntriesAllowed(zip);
    if (ok) {
        zip_extract_options options;
        options.backslash_as_slash = true;
        options.required_prefix = kQuestionPrefix;
        options.max_entries = env.max_entries;
        options.max_total_size = env.max_total_size;
        options.fresh_files = true;
        const int n = zip_extract_all(zip, temp.folder, msg, [&](int done, int total) {
            if (done % (total / 10 + 1) == 0) env.progress.by(2);
        }, options);
        ok = n > 0;
        env.progress.to(20);
    }
    fs::remove(zip, ec);
    if (ok) ok = merge(env, temp.folder, h.count, h.scheme) == 1;
    if (ok) ShowMessage(420, MSG_OK, {}, MSG_ICON_INFORMATION);
    else ShowMessage(419);
}

}  // namespace

std::string NextImportId(std::vector<std::string>& family, int32_t first) {
    return eight(take_lowest(family, first));
}

std::string NextBindingId(std::vector<std::string>& ids) {
    return eight(take_lowest(ids, 1));
}

bool PackageEntriesAllowed(const fs::path& archive) {
    std::vector<zip_entry_info> entries;
    std::string msg;
    if (zip_list_entries(archive, entries, msg) != 0 || entries.empty()) return false;
    for (const zip_entry_info& e : entries) {
        std::string name = e.name;
        std::replace(name.begin(), name.end(), '\\', '/');
        if (name == kQuestionPrefix) continue;
        if (!name.starts_with(kQuestionPrefix)) return false;
        const std::string rest = name.substr(std::string_view(kQuestionPrefix).size());
        const std::size_t slash = rest.find('/');
        if (slash == std::string::npos || !is_own_problem_id(rest.substr(0, slash))) return false;
        if (!zip_entry_name_safe(name) || e.link || e.special) return false;
        if (!parts_entry_allowed(rest.substr(0, slash), rest.substr(slash + 1), e.folder)) return false;
    }
    return true;
}

bool IsImportableQuestFile(const fs::path& file) {
    if (path_kind_nofollow(file) != PATH_FILE) return false;
    std::string text;
    if (read_scrambled_text(file, text) != 0 || text.size() > kMaxQuestFileBytes) return false;
    const std::optional<std::u16string> wide = utf8_to_ucs2(text);
    if (!wide || CountOccurrences(*wide, u"\r\n") > kMaxQuestFileLines) return false;
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (doc.Error()) return false;
    const TiXmlElement* root = doc.RootElement();
    return root && std::string_view(root->Value()) == "mondai" && root->Attribute("id");
}

int RenumberQuestFiles(const fs::path& from, const fs::path& to, const std::string& old_id, const std::string& new_id) {
    if (!is_own_problem_id(old_id) || !is_own_problem_id(new_id)) return -1;
    std::error_code ec;
    const fs::path folder = to / new_id;
    if (path_kind_nofollow(from / old_id) != PATH_FOLDER || path_kind_nofollow(folder) != PATH_MISSING) return -1;
    fs::rename(from / old_id, folder, ec);
    if (ec) return -1;
    const fs::path old_parts = folder / "Parts" / (old_id + "_D");
    if (path_kind_nofollow(old_parts) == PATH_FOLDER && old_id != new_id) {
        fs::rename(old_parts, folder / "Parts" / (new_id + "_D"), ec);
        if (ec) return -1;
    }
    if (old_id == new_id) return 0;
    std::string text;
    if (path_kind_nofollow(folder / (old_id + ".vndat")) != PATH_FILE ||
        read_scrambled_text(folder / (old_id + ".vndat"), text) != 0)
        return -1;
    text = renumber_mondai_ids(text, new_id);
    if (write_work_text(text, folder / (new_id + ".vndat")) != 0) return -1;
    fs::remove(folder / (old_id + ".vndat"), ec);
    return 0;
}

int CheckMydbPackage(const mydb_import_env& env, const fs::path& package) {
    std::string bytes, msg;
    if (read_file_nofollow(package, bytes, msg) != 0) return 0;
    mydb_package_header h;
    if (ParsePackageHeader(bytes, bytes.size(), h) != 0) {
        ShowMessage(416);
        return 0;
    }
    CMydbQuestImportDBAccess access;
    int existing = 0;
    if (access.SelectQuestCount(existing) != 0) {
        ShowMessage(395);
        return 0;
    }
    if (existing + h.count > 99999) {
        ShowMessageText(replace_str_all(message_text(417), "@", "99999"), MSG_OK, 417);
        return 0;
    }
    import_file(env, bytes, h, package);
    return 1;
}
