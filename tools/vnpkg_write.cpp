#include "tools/vnpkg_write.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <random>
#include <sstream>

#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/database/runner.h"
#include "main/document/files/folder_delete.h"
#include "main/document/records/scrambler.h"
#include "main/zip/zip_archive.h"
#include "platform/files/file_io.h"
#include "platform/files/user_folders.h"
#include "tools/vnpkg_parts.h"

namespace fs = std::filesystem;

namespace {

std::string xml_escaped(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// The paragraph lines of a part with "[[NAME]]" placed.
std::string part_content(const std::vector<std::string>& lines, const std::vector<vnpkg_part>& parts) {
    std::string out;
    for (const std::string& raw : lines) {
        std::string line = raw;
        for (const vnpkg_part& p : parts) {
            const std::string mark = "[[" + p.name + "]]";
            for (std::size_t at; (at = line.find(mark)) != std::string::npos;)
                line.replace(at, mark.size(), vnpkg_part_markup(p));
        }
        if (!out.empty()) out += "\r\n";
        // A line written as markup goes as it stands; any other is a paragraph.
        out += !raw.empty() && raw[0] == '<' ? line : "<para>" + line + "</para>";
    }
    return out;
}

void append_set(std::string& t, const vnpkg_set& s, const std::vector<vnpkg_part>& parts) {
    t += "<mset>\r\n";
    const std::pair<const char*, const std::vector<std::string>*> elements[] = {
        {"qheader", &s.qheader}, {"problem", &s.problem},       {"qfooter", &s.qfooter},
        {"pheader", &s.pheader}, {"process", &s.process},       {"pfooter", &s.pfooter},
        {"cheader", &s.cheader}, {"conclusion", &s.conclusion}, {"cfooter", &s.cfooter}};
    for (const auto& [tag, lines] : elements) {
        t += "<" + std::string(tag) + ">\r\n";
        if (!lines->empty()) t += part_content(*lines, parts) + "\r\n";
        t += "</" + std::string(tag) + ">\r\n";
    }
    t += "</mset>\r\n";
}

std::string key_name(const vnpkg_book& book, const std::string& id) {
    for (const vnpkg_key& k : book.keys)
        if (k.id == id) return k.name;
    return {};
}

std::string digits(long long v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, v);
    return buf;
}

int run_sql_file(sqlite3* db, const fs::path& file, std::string& msg) {
    std::string text;
    if (read_file_nofollow(file, text, msg) != 0) {
        if (msg.empty()) msg = "Can't read \"" + file.string() + "\"";
        return -1;
    }
    char* err = nullptr;
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        msg = file.string() + ": " + (err ? err : "");
        sqlite3_free(err);
        return -1;
    }
    return 0;
}

// A writer statement of the catalogue prepared once for many rows.
struct table_writer {
    sql_prepared st;
    int open(sqlite3* db, const char* key, std::string& msg) {
        const std::string text = named_statement("SY1010", key);
        if (text.empty()) {
            msg = std::string("The catalogue has no ") + key;
            return -1;
        }
        return st.prepare(db, text, msg) == SQLITE_OK ? 0 : -1;
    }
    int row(std::initializer_list<sql_value> values, std::string& msg) {
        const int r = st.change(std::span<const sql_value>(values.begin(), values.size()), msg);
        return r == SQLITE_OK ? 0 : -1;
    }
};

int quest_row(table_writer& w, const vnpkg_book& b, const vnpkg_problem& p, int sort, std::string& msg) {
    const std::string folder = b.id;
    return w.row({sql_text(p.id), sql_text(folder), sql_text(p.title), sql_int(p.level), sql_text(b.id),
                  sql_text(p.page), sql_text(b.category), sql_text(p.number), sql_text(p.type_code),
                  sql_int(p.change == VNPKG_REMOVED ? 1 : 0), sql_text(p.viewpoint_code), sql_int(sort),
                  sql_text(p.type_name), sql_text(""), sql_text(p.viewpoint_name), sql_text(p.date),
                  sql_int(int64_t(p.minors.size())), sql_text(p.source)},
                 msg);
}

int write_book_rows(sqlite3* db, const vnpkg_book& b, std::string& msg) {
    table_writer book, quest, item, key, path;
    if (book.open(db, "SY1010_013", msg) || quest.open(db, "SY1010_014", msg) || item.open(db, "SY1010_015", msg) ||
        key.open(db, "SY1010_017", msg) || path.open(db, "SY1010_018", msg))
        return -1;
    int live = 0;
    for (const vnpkg_problem& p : b.problems)
        live += p.change != VNPKG_REMOVED;
    if (book.row({sql_text(b.id), sql_text(b.category), sql_text(b.grade), sql_text(b.book_type), sql_text(b.title),
                  sql_int(b.sort), sql_text(b.group_code), sql_text(b.subgroup_code), sql_text(b.group_name),
                  sql_text(b.publisher_code), sql_text(b.subgroup_name), sql_text(b.edition), sql_int(live),
                  sql_text(b.publisher_name)},
                 msg))
        return -1;
    for (const vnpkg_key& k : b.keys)
        if (key.row({sql_text(k.id), sql_text(b.id), sql_text(k.type), sql_text(k.name), sql_int(k.sort), sql_text("")},
                    msg))
            return -1;
    int sort = 0;
    for (const vnpkg_problem& p : b.problems) {
        if (quest_row(quest, b, p, ++sort, msg)) return -1;
        if (p.change == VNPKG_REMOVED) continue;
        for (const std::vector<std::string>& keys : p.paths) {
            std::string k[6];
            for (std::size_t i = 0; i < keys.size() && i < 6; ++i)
                k[i] = keys[i];
            if (path.row({sql_text(p.id), sql_text(k[0]), sql_text(k[1]), sql_text(k[2]), sql_text(k[3]),
                          sql_text(k[4]), sql_text(k[5])},
                         msg))
                return -1;
        }
        for (std::size_t m = 0; m < p.minors.size(); ++m) {
            const std::string no = digits((long long)(m + 1), 2);
            if (item.row({sql_text(p.id + "_" + no), sql_text(p.id), sql_text(""), sql_text(std::to_string(p.level)),
                          sql_text(no), sql_int(int64_t(m + 1)), sql_text(p.type_code), sql_text(p.viewpoint_code),
                          sql_text(p.type_name), sql_text(""), sql_text(p.viewpoint_name), sql_text(p.date), sql_int(0),
                          sql_text(""), sql_text("")},
                         msg))
                return -1;
        }
    }
    return 0;
}

// A fresh database of the schema with its content written by fill.
template <typename Fill>
int make_database(const fs::path& file, const vnpkg_sources& src, bool shipped_rows, Fill&& fill, std::string& msg) {
    std::error_code ec;
    fs::remove(file, ec);
    sql_db db;
    if (sql_open(db, file, SQL_OPEN_CREATE) != SQLITE_OK) {
        msg = "Can't create \"" + file.string() + "\"";
        return -1;
    }
    // A database made afresh needs no journal; the package is written whole at the end.
    char* err = nullptr;
    sqlite3_exec(db.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, &err);
    sqlite3_free(err);
    if (run_sql_file(db.get(), src.etc / "schema.sql", msg) != 0) return -1;
    if (shipped_rows && run_sql_file(db.get(), src.etc / "template_rows.sql", msg) != 0) return -1;
    if (sql_begin(db.get()) != SQLITE_OK) return -1;
    if (fill(db.get()) != 0) {
        sql_rollback(db.get());
        return -1;
    }
    if (sql_commit(db.get()) != SQLITE_OK) {
        msg = "Can't write \"" + file.string() + "\"";
        return -1;
    }
    return 0;
}

std::time_t edition_time(const vnpkg_book& b) {
    std::tm tm{};
    tm.tm_year = std::atoi(b.edition.substr(0, 4).c_str()) - 1900;
    tm.tm_mon = std::atoi(b.edition.substr(4, 2).c_str()) - 1;
    tm.tm_mday = std::atoi(b.edition.substr(6, 2).c_str());
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return t > 0 ? t : std::time(nullptr);
}

// A scratch folder beside the output, removed on every way out.
struct work_folder {
    fs::path path;
    explicit work_folder(const fs::path& out) {
        std::random_device rd;
        path = out;
        path += ".work" + std::to_string(getpid()) + "-" + std::to_string(rd());
        fs::create_directories(path);
    }
    ~work_folder() { DeleteFolderRecursive(path); }
};

int write_problem_files(const vnpkg_book& b, const vnpkg_sources& src, const fs::path& book_folder,
                        const fs::path& scratch, std::time_t when, std::string& msg) {
    fs::create_directories(book_folder / "Parts");
    for (const vnpkg_problem& given : b.problems) {
        if (given.change == VNPKG_REMOVED) continue;
        // The parts first: the editors' documents give the parts the sizes
        // the problem's text places them at.
        vnpkg_problem p = given;
        const fs::path parts = scratch / (p.id + "_D");
        fs::create_directories(parts);
        for (vnpkg_part& part : p.parts) {
            const bool edited = src.write_part && part.kind != VNPKG_IMAGE;
            if ((edited ? src.write_part(part, parts, msg) : write_vnpkg_part(part, parts, msg)) != 0) {
                if (msg.empty()) msg = "Can't write the part " + part.name + " of " + p.id;
                return -1;
            }
        }
        std::string bytes;
        if (scramble_text(vnpkg_problem_text(b, p), bytes) != 0 ||
            write_scratch_file(book_folder / (p.id + ".vndat"), bytes, msg) != 0) {
            if (msg.empty()) msg = "Can't write the problem " + p.id;
            return -1;
        }
        zip_writer cab;
        cab.entry_time = when;
        if (zip_writer_open(cab, book_folder / "Parts" / (p.id + "_D.vncab"), msg) != 0 ||
            zip_writer_add(cab, p.id + "_D", {}, msg, ZIP_FOLDER) != 0 ||
            zip_writer_add_tree(cab, p.id + "_D", parts, msg) != 0 || zip_writer_close(cab, msg) != 0)
            return -1;
    }
    return 0;
}

// Changes one digit of the first MydbKeyInfo row's key in the database
// file itself, where the row's key and name lie side by side in the table's
// page (the key index holds the key beside a row number): the row then
// misses from the key index while every page stays well formed.
int damage_key_index(const fs::path& file, std::string& msg) {
    std::string pattern;
    {
        sql_db db;
        if (sql_open(db, file, SQL_OPEN_READONLY) != SQLITE_OK ||
            sql_query(db.get(), "SELECT MydbKeyID || MydbKeyName FROM MydbKeyInfo ORDER BY rowid LIMIT 1", {},
                      [&](const sql_row& r) {
                          pattern = std::string(r.text(0));
                          return SQL_STOP;
                      },
                      msg) != 1)
            return -1;
    }
    sql_close_idle_connections();
    std::string bytes;
    if (read_file_nofollow(file, bytes, msg) != 0) return -1;
    const std::size_t at = bytes.find(pattern);
    if (pattern.empty() || at == std::string::npos || bytes.find(pattern, at + 1) != std::string::npos) {
        msg = "The key row of \"" + file.string() + "\" is not found once";
        return -1;
    }
    bytes[at] = bytes[at] == '9' ? '8' : char(bytes[at] + 1);
    return write_scratch_file(file, bytes, msg);
}

}  // namespace

const char* const kTeacherRowsSql =
    "INSERT OR REPLACE INTO FavoriteQuest VALUES ('01000011', '01000001', 'package', 'package', '20990101000000');"
    "INSERT OR REPLACE INTO FavoriteQuest VALUES ('01000013', '01000001', 'package', 'package', '20990101000000');"
    "INSERT OR REPLACE INTO MakeQuestHistory VALUES ('01000011', '01000001', 1, 4, '20990101000000');"
    "INSERT OR REPLACE INTO MakeQuestHistory VALUES ('01000013', '01000001', 1, 4, '20990101000000');"
    "INSERT OR REPLACE INTO PrintHead VALUES ('10000001', 'package', '<frame/>', '209901010000');"
    "INSERT OR REPLACE INTO PrintHead VALUES ('00000001', 'package', '<frame/>', '209901010000');"
    "INSERT OR REPLACE INTO MydbKeyInfo VALUES ('00000901', 'package', '0', '', '');"
    "INSERT OR REPLACE INTO MydbKeyInfo VALUES ('00000903', 'package', '0', '', '');"
    "INSERT OR REPLACE INTO MydbQuest (QuestID, QuestTitle, LevelCode) VALUES ('80100001', 'package', 1);"
    "INSERT OR REPLACE INTO MydbQuest (QuestID, QuestTitle, LevelCode) VALUES ('80100002', 'package', 1);"
    "INSERT OR REPLACE INTO MydbQuestKeyBSInfo VALUES ('00000001', '80100002', '00000903');"
    "INSERT OR REPLACE INTO MydbQuestKeyBSInfo VALUES ('00000002', '80100002', '00000903');"
    "INSERT OR REPLACE INTO ConvertTitle VALUES ('90000001', 'p', 'p', 1);"
    "INSERT OR REPLACE INTO ConvertTitle VALUES ('00001', 'p', 'p', 1);";

bool vnpkg_hostile_of(const std::string& name, vnpkg_hostile& out) {
    static const std::map<std::string, vnpkg_hostile> names = {
        {"dotdot", VNPKG_DOTDOT},           {"absolute", VNPKG_ABSOLUTE},         {"drive", VNPKG_DRIVE},
        {"backslash", VNPKG_BACKSLASH},     {"link", VNPKG_LINK},                 {"short-header", VNPKG_SHORT_HEADER},
        {"short-archive", VNPKG_SHORT_ARCHIVE}, {"nondigit-n", VNPKG_NONDIGIT_N}, {"nondigit-m", VNPKG_NONDIGIT_M},
        {"mark", VNPKG_WRONG_MARK},         {"nondigit-id", VNPKG_NONDIGIT_ID},   {"escaping-folder", VNPKG_ESCAPING_FOLDER},
        {"device", VNPKG_DEVICE},           {"missing-table", VNPKG_MISSING_TABLE},
        {"damaged-problems", VNPKG_DAMAGED_PROBLEMS}, {"damaged-archive", VNPKG_DAMAGED_ARCHIVE},
        {"teacher-rows", VNPKG_TEACHER_ROWS},       {"damaged-page", VNPKG_DAMAGED_PAGE},
        {"damaged-book-page", VNPKG_DAMAGED_BOOK_PAGE}};
    const auto it = names.find(name);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

std::string vnpkg_problem_text(const vnpkg_book& b, const vnpkg_problem& p) {
    const std::vector<std::string> path = p.paths.empty() ? std::vector<std::string>() : p.paths[0];
    auto level_name = [&](std::size_t i) { return i < path.size() ? xml_escaped(key_name(b, path[i])) : std::string(); };
    std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<mondai id=\"" + p.id + "\" type=\"normal\">\r\n";
    t += "<mname>" + xml_escaped(p.title) + "</mname>\r\n<mclass>" + xml_escaped(p.type_name) + "</mclass>\r\n";
    t += "<mpage>" + xml_escaped(p.page) + "</mpage>\r\n<mnumber>" + xml_escaped(p.number) + "</mnumber>\r\n";
    t += "<mlevel>" + std::to_string(p.level) + "</mlevel>\r\n";
    t += "<mlevel-supp></mlevel-supp>\r\n<mviewpoint>" + xml_escaped(p.viewpoint_name) + "</mviewpoint>\r\n<msource>" +
         xml_escaped(p.source) + "</msource>\r\n";
    t += "<keys>\r\n<book>" + xml_escaped(b.title) + "</book>\r\n<chapter>" + level_name(0) + "</chapter>\r\n<subsection>" +
         level_name(1) + "</subsection>\r\n<section>" + level_name(2) + "</section>\r\n<subitems>\r\n<subitem>" +
         level_name(3) + "</subitem>\r\n</subitems>\r\n";
    t += "<drill-item></drill-item>\r\n</keys>\r\n<body>\r\n<major>\r\n";
    append_set(t, p.major, p.parts);
    t += "</major>\r\n";
    if (!p.minors.empty()) {
        t += "<minor>\r\n";
        for (const vnpkg_set& s : p.minors)
            append_set(t, s, p.parts);
        t += "</minor>\r\n";
    }
    t += "</body>\r\n</mondai>\r\n";
    return t;
}

std::string vnpkg_header_text(const vnpkg_book& b) {
    std::string version = b.version;
    while (version.size() < 4)
        version += version.find('.') == std::string::npos ? "." : "0";
    return "VNPKG01" + digits(b.kind, 2) + version.substr(0, 4) + "0000" + b.id + b.title + b.edition;
}

int write_vnpkg_databases(const vnpkg_book& b, const vnpkg_sources& src, const fs::path& book_db,
                          const fs::path& template_db, std::string& msg) {
    set_program_folder(src.etc.parent_path());
    set_sql_settings({});
    if (!book_db.empty() &&
        make_database(book_db, src, true, [&](sqlite3* db) { return write_book_rows(db, b, msg); }, msg) != 0)
        return -1;
    if (!template_db.empty() &&
        make_database(template_db, src, true,
                      [&](sqlite3* db) {
                          // An update carries the new rows of its changed and added problems.
                          if (b.kind == 0) return 0;
                          std::string sql = named_statement("SY1010", "SY1010_014");
                          const std::string into = "INSERT INTO QuestInfo ";
                          if (sql.rfind(into, 0) != 0) {
                              msg = "SY1010_014 is not the QuestInfo insert";
                              return -1;
                          }
                          sql.replace(0, into.size(), "INSERT INTO QuestInfoNew ");
                          table_writer w;
                          if (w.st.prepare(db, sql, msg) != SQLITE_OK) return -1;
                          int sort = 0;
                          for (const vnpkg_problem& p : b.problems)
                              if (++sort, p.change != VNPKG_REMOVED && quest_row(w, b, p, sort, msg) != 0) return -1;
                          return 0;
                      },
                      msg) != 0)
        return -1;
    return 0;
}

int write_vnpkg(const vnpkg_book& input, const vnpkg_sources& src, const fs::path& out, vnpkg_hostile hostile,
                std::string& msg) {
    vnpkg_book b = input;
    if (hostile == VNPKG_NONDIGIT_ID) b.id = b.id.substr(0, 7) + "A";
    if (hostile == VNPKG_ESCAPING_FOLDER) {
        b.kind = 1;
        vnpkg_problem p = b.problems.empty() ? vnpkg_problem() : b.problems.front();
        p.id = "01999999";
        p.change = VNPKG_REMOVED;
        b.problems.push_back(p);
    }
    for (vnpkg_problem& p : b.problems)
        for (vnpkg_part& part : p.parts)
            measure_vnpkg_part(part);
    const std::time_t when = edition_time(b);
    work_folder work(out);
    const fs::path top = work.path / "tree" / b.id, book_folder = top / b.id;
    fs::create_directories(book_folder);
    if (write_vnpkg_databases(b, src, book_folder / (b.id + ".db"), top / kStagingDatabase, msg) != 0) return -1;
    if (hostile == VNPKG_ESCAPING_FOLDER) {
        // The removed problem's folder leaves the data folder.
        sql_db db;
        if (OpenDatabase(db, book_folder, b.id + ".db") != SQLITE_OK ||
            sql_change(db.get(), "UPDATE QuestInfo SET FolderName = ? WHERE QuestID = ?",
                       {sql_text("../../../escaped"), sql_text("01999999")}, msg) != SQLITE_OK)
            return -1;
    }
    if (hostile == VNPKG_TEACHER_ROWS) {
        sql_db db;
        if (OpenDatabase(db, top, kStagingDatabase) != SQLITE_OK ||
            sqlite3_exec(db.get(), kTeacherRowsSql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            msg = "Can't write the teacher's rows into the template";
            return -1;
        }
    }
    if ((hostile == VNPKG_DAMAGED_PAGE && damage_key_index(top / kStagingDatabase, msg) != 0) ||
        (hostile == VNPKG_DAMAGED_BOOK_PAGE && damage_key_index(book_folder / (b.id + ".db"), msg) != 0))
        return -1;
    if (hostile == VNPKG_MISSING_TABLE) {
        sql_db db;
        if (OpenDatabase(db, book_folder, b.id + ".db") != SQLITE_OK ||
            sql_change(db.get(), "DROP TABLE ItemInfo", {}, msg) != SQLITE_OK)
            return -1;
    }
    if (write_problem_files(b, src, book_folder, work.path / "parts", when, msg) != 0) return -1;
    if (hostile == VNPKG_DAMAGED_PROBLEMS && b.problems.size() >= 3) {
        // Bytes with a zero in them are no scrambled text.
        if (write_scratch_file(book_folder / (b.problems[0].id + ".vndat"), std::string("\xff\xfe\0\x01", 4), msg) != 0 ||
            write_scratch_file(book_folder / "Parts" / (b.problems[1].id + "_D.vncab"), "PK no archive", msg) != 0)
            return -1;
        zip_writer cab;
        cab.allow_unsafe_names = true;
        if (zip_writer_open(cab, book_folder / "Parts" / (b.problems[2].id + "_D.vncab"), msg) != 0 ||
            zip_writer_add(cab, "../x", "outside", msg) != 0 || zip_writer_close(cab, msg) != 0)
            return -1;
    }

    const fs::path archive = work.path / "archive.zip";
    {
        zip_writer z;
        z.entry_time = when;
        z.allow_unsafe_names = true;
        if (zip_writer_open(z, archive, msg) != 0 || zip_writer_add(z, b.id, {}, msg, ZIP_FOLDER) != 0 ||
            zip_writer_add_tree(z, b.id, top, msg) != 0)
            return -1;
        const std::string inside = b.id + "/" + b.id + "/";
        int r = 0;
        switch (hostile) {
        case VNPKG_DOTDOT: r = zip_writer_add(z, inside + "../../../escaped.txt", "x", msg); break;
        case VNPKG_ABSOLUTE: r = zip_writer_add(z, "/tmp/varno-escaped.txt", "x", msg); break;
        case VNPKG_DRIVE: r = zip_writer_add(z, "C:/escaped.txt", "x", msg); break;
        case VNPKG_BACKSLASH: r = zip_writer_add(z, inside + "..\\..\\..\\escaped.txt", "x", msg); break;
        case VNPKG_LINK: r = zip_writer_add(z, inside + "Parts/outside", "/etc", msg, ZIP_LINK); break;
        case VNPKG_DEVICE: r = zip_writer_add(z, inside + "Parts/null", "", msg, ZIP_DEVICE); break;
        default: break;
        }
        if (r != 0 || zip_writer_close(z, msg) != 0) return -1;
    }
    std::string zip_bytes;
    if (read_file_nofollow(archive, zip_bytes, msg) != 0) return -1;
    if (hostile == VNPKG_DAMAGED_ARCHIVE)
        for (std::size_t i = zip_bytes.size() / 3; i < zip_bytes.size() / 3 + 256 && i < zip_bytes.size(); ++i)
            zip_bytes[i] = char(zip_bytes[i] ^ 0x5a);

    std::string header = vnpkg_header_text(b);
    if (hostile == VNPKG_WRONG_MARK) header.replace(0, 5, "VNPKX");
    std::string scrambled;
    if (scramble_text(header, scrambled) != 0) {
        msg = "The header is not UTF-8";
        return -1;
    }
    if (scrambled.size() > 9999) {
        msg = "The header is longer than 9999 bytes";
        return -1;
    }
    std::string n = digits((long long)scrambled.size(), 4), m = digits((long long)zip_bytes.size(), 16);
    if (hostile == VNPKG_NONDIGIT_N) n[2] = 'x';
    if (hostile == VNPKG_NONDIGIT_M) m.replace(11, 5, "abcde");
    std::string package = n + scrambled + m + zip_bytes;
    if (hostile == VNPKG_SHORT_HEADER) package = digits((long long)scrambled.size() + 100, 4) + scrambled.substr(0, scrambled.size() / 2);
    if (hostile == VNPKG_SHORT_ARCHIVE) package.resize(package.size() - zip_bytes.size() / 2);
    return write_file_atomic(out, package, msg);
}
