/*
 * Keeps named print heads as rows of a database table and as one folder per template id on disk.
 * Each database operation opens its own connection, runs statements looked up by key and reports
 * through its return value. Storing a new head reads the present list first, because both the new
 * id and the default name are worked out from it. The folder functions check the id before they
 * build a path from it. Rows and folders are handled by separate calls, so removing a template
 * completely takes both.
 */
#include "main/settings/heads/head_templates.h"

#include <algorithm>
#include <cstdio>

#include "main/database/openers.h"
#include "main/database/runner.h"
#include "main/document/files/folder_delete.h"
#include "main/editengine/wide_text.h"
#include "main/text/messages.h"
#include "main/text/text_helpers.h"
#include "platform/files/file_io.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSection = "T_PRINTHEADTABLE";
constexpr std::u16string_view kNamePrefix = u"新しいプリントヘッド";

std::string m0079() {
    return std::string(message_text(79));
}

bool open_templates(sql_db& db, const fs::path& data_folder) {
    return OpenDatabase(db, data_folder, kSystemDatabase) == SQLITE_OK;
}

// Hands back the SQLite code alone; the error text in why is dropped, so callers compare with
// SQLITE_OK and have no text to show.
int named_change(sqlite3* db, std::string_view key, std::initializer_list<sql_value> values) {
    std::string why;
    return sql_named_change(db, kSection, key, {}, std::span<const sql_value>(values.begin(), values.size()), why);
}

fs::path templates_root(const fs::path& data_root) {
    return data_root / "UserCreate" / "PrintheadTemplate";
}

// Makes one level only, so a missing parent has to be made first. An error stays in ec and is not
// passed on.
void make_folder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) fs::create_directory(folder, ec);
}

}  // namespace

bool IsTemplateId(std::string_view id) {
    return eight_digits(id);
}

int32_t TemplateIdValue(std::string_view id) {
    int64_t v = 0;
    for (char c : id) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        // Leaving here keeps v far from the int64_t limit however many digits follow: 9999999999
        // already gives INT32_MAX.
        if (v > INT32_MAX) return INT32_MAX;
    }
    return int32_t(v);
}

// Tests the range, not the form: 10000001x reads as 10000001 and counts as a user template. Use
// IsTemplateId before an id becomes part of a path.
bool IsUserTemplate(std::string_view id) {
    return TemplateIdValue(id) >= kFirstUserTemplateId;
}

int CountPrintHeadTemplates(const fs::path& data_folder, int& count) {
    sql_db db;
    if (!open_templates(db, data_folder)) return -1;
    std::string why;
    int read = 0;
    const int rows = sql_named_query(db.get(), kSection, "T_PRINTHEADTABLE_S008", {}, {},
                                     [&](const sql_row& r) {
                                         read = r.integer(0);
                                         return SQL_STOP;
                                     },
                                     why);
    if (rows < 0) return -1;
    // Written only after a row was read, so a failed or empty query leaves the caller's value
    // alone.
    if (rows > 0) count = read;
    return rows > 0 && read > 0 ? 1 : 0;
}

int LoadPrintHeadTemplates(const fs::path& data_folder, std::vector<tagPrinthead>& list, std::string& msg) {
    sql_db db;
    if (!open_templates(db, data_folder)) {
        msg = m0079();
        return 0;
    }
    std::string why;
    int rows = 0;
    sql_named_query(db.get(), kSection, "T_PRINTHEADTABLE_S003", {}, {},
                    [&](const sql_row& r) {
                        tagPrinthead t;
                        t.id = cut_utf8(r.text(0), kTemplateIdBytes);
                        t.name = cut_utf8(r.text(1), kTemplateNameBytes);
                        t.head = cut_utf8(r.text(2), kTemplateHeadBytes);
                        t.stamp = cut_utf8(r.text(3), kTemplateStampBytes);
                        list.push_back(std::move(t));
                        ++rows;
                        return SQL_NEXT_ROW;
                    },
                    why);
    return rows;
}

std::string MakeNextTemplateId(const std::vector<tagPrinthead>& list) {
    if (list.empty()) return "-1";
    std::vector<int32_t> ids;
    for (const tagPrinthead& t : list)
        if (const int32_t v = TemplateIdValue(t.id); v >= kFirstUserTemplateId) ids.push_back(v);
    int32_t next = kFirstUserTemplateId;
    // Relies on ascending ids. If the lowest user id lies above 10000000, that first number is
    // free and next keeps it.
    if (!ids.empty() && ids.front() <= kFirstUserTemplateId) {
        // Starts from the number after the last id and moves back if a gap turns up. With 10000000
        // and 10000002, next is first 10000003, then 10000001, since 10000002 is more than one
        // above its neighbour.
        next = ids.back() + 1;
        for (std::size_t i = 1; i < ids.size(); ++i)
            if (ids[i] > ids[i - 1] + 1) {
                next = ids[i - 1] + 1;
                break;
            }
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(next));
    return text;
}

std::u16string MakeDefaultTemplateName(const std::vector<tagPrinthead>& list) {
    std::vector<std::u16string> names;
    for (const tagPrinthead& t : list)
        names.push_back(to_wide(t.name));
    // Reads the digits directly behind the prefix and stops at the first other character. The
    // prefix alone gives 0, which never blocks a number because n starts at 1. Long digit runs are
    // held at INT32_MAX.
    const auto number_after_prefix = [](const std::u16string& name) {
        int64_t v = 0;
        for (std::size_t i = kNamePrefix.size(); i < name.size() && name[i] >= u'0' && name[i] <= u'9'; ++i)
            v = std::min<int64_t>(v * 10 + (name[i] - u'0'), INT32_MAX);
        return v;
    };
    int64_t n = 1;
    // Ends after at most one round more than there are names, since a name can block only one
    // number. The names need no order.
    for (bool used = true; used;) {
        used = std::any_of(names.begin(), names.end(), [&](const std::u16string& name) {
            return name.starts_with(kNamePrefix) && number_after_prefix(name) == n;
        });
        if (used) ++n;
    }
    return std::u16string(kNamePrefix) + to_wide(std::to_string(n));
}

// A tm counts years from 1900 and months from 0: 115 and 2 become 2015 and 03.
std::string MakeTemplateStamp(const std::tm& local) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    return text;
}

int InsertPrintHeadTemplate(const fs::path& data_folder, const std::string& head_text, const std::tm& now,
                            tagPrinthead& stored, std::string& msg) {
    sql_db db;
    if (OpenSystemDatabaseEx(db, data_folder, SQL_OPEN_READWRITE) != SQLITE_OK) {
        msg = m0079();
        return 0;
    }
    if (sql_begin(db.get()) != SQLITE_OK) return 0;
    std::vector<tagPrinthead> list;
    std::string ignored;
    // The message is not needed: a list that could not be loaded stays empty, gets the id -1 and
    // is turned away by the check below.
    LoadPrintHeadTemplates(data_folder, list, ignored);
    tagPrinthead t;
    t.id = MakeNextTemplateId(list);
    t.name = to_utf8(MakeDefaultTemplateName(list));
    t.head = head_text;
    t.stamp = MakeTemplateStamp(now);
    // Without any row there is no id to give: nothing is stored under "-1".
    if (!IsTemplateId(t.id) || head_text.empty() || head_text.size() > kTemplateHeadBytes) {
        // A head above kTemplateHeadBytes is refused too, because loading would cut it and lose
        // the end of its frame.
        sql_rollback(db.get());
        return 0;
    }
    const int result =
        named_change(db.get(), "T_PRINTHEADTABLE_I001", {sql_text(t.id), sql_text(t.name), sql_text(t.head),
                                                         sql_text(t.stamp)});
    if (result != SQLITE_OK) {
        sql_rollback(db.get());
        return 0;
    }
    if (sql_commit(db.get()) != SQLITE_OK) {
        sql_rollback(db.get());
        return 0;
    }
    // Filled only after the commit, so the caller's record never shows a template that was not
    // stored.
    stored = std::move(t);
    return 1;
}

bool RenamePrintHeadTemplate(const fs::path& data_folder, const std::string& name, const std::string& id,
                             std::string& msg) {
    sql_db db;
    if (!open_templates(db, data_folder)) {
        msg = m0079();
        return false;
    }
    // Cut to the length the loader takes, so the stored name reads back whole. The values are
    // bound by position: name first, then id.
    return named_change(db.get(), "T_PRINTHEADTABLE_U001", {sql_text(cut_utf8(name, kTemplateNameBytes)),
                                                            sql_text(id)}) == SQLITE_OK;
}

bool DeletePrintHeadTemplate(const fs::path& data_folder, const std::string& id, std::string& msg) {
    sql_db db;
    if (!open_templates(db, data_folder)) {
        msg = m0079();
        return false;
    }
    return named_change(db.get(), "T_PRINTHEADTABLE_D001", {sql_text(id)}) == SQLITE_OK;
}

fs::path MakeTemplateFolder(const fs::path& data_root, std::string_view id, bool with_parts) {
    if (!IsTemplateId(id)) return {};
    // From the top down, as make_folder does not create missing parents.
    make_folder(data_root / "UserCreate");
    make_folder(templates_root(data_root));
    fs::path folder = templates_root(data_root) / std::string(id);
    make_folder(folder);
    if (with_parts) {
        folder /= "Parts";
        make_folder(folder);
    }
    return folder;
}

bool DeleteTemplateFolder(const fs::path& data_root, std::string_view id) {
    if (!IsTemplateId(id)) return false;
    const fs::path folder = templates_root(data_root) / std::string(id);
    // Looks at the entry itself, so a link placed under a template's id is refused instead of
    // being deleted through.
    if (path_kind_nofollow(folder) != PATH_FOLDER) return false;
    return DeleteFolderRecursive(folder) != 0;
}

bool HeadTextOfMarkedDocument(std::string marked, std::string& head) {
    constexpr std::string_view pend = "<pend />", marker = "<target-frame />", end = "</frame>";
    // The search resumes at the same position because the text behind the erased mark has moved up
    // to it. The parameter is a copy, so the caller's document keeps its marks.
    for (std::size_t at = marked.find(pend); at != std::string::npos; at = marked.find(pend, at))
        marked.erase(at, pend.size());
    const std::size_t from = marked.find(marker);
    if (from == std::string::npos) return false;
    const std::size_t to = marked.find(end, from + marker.size());
    if (to == std::string::npos) return false;
    // Starts behind the marker and includes the closing tag. With the marker at 8, its 16
    // characters put the start at 24; the 8 characters of the closing tag are added to the length.
    head = marked.substr(from + marker.size(), to + end.size() - from - marker.size());
    return true;
}
