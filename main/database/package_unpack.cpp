/*
 * Turns one listed package file into a checked folder tree. unpack_package reads the header again,
 * compares it with the listed record and passes the archive's place in the file to
 * unpack_with_package_rules, which sets the limits and runs the extraction. check_unpacked_package
 * then works on the unpacked tree alone and is a separate call, to be made once unpacking has
 * returned 0. Failures come back as -1 with a message, and a full disk is also flagged in the
 * outcome.
 */
#include "main/database/package_unpack.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>

#include "main/database/book_paths.h"
#include "main/database/openers.h"
#include "main/database/processors.h"
#include "main/database/runner.h"
#include "main/database/table_rows.h"
#include "main/zip/zip_archive.h"
#include "platform/files/file_io.h"

namespace fs = std::filesystem;

namespace {

constexpr int kUnpackThreads = 4;

// EDQUOT means that the user's quota is used up. The volume may still have room, but the write
// fails for want of space all the same.
bool full_disk(int e) {
    return e == ENOSPC || e == EDQUOT;
}

const char* const kNineTables[] = {"CategoryInfo", "GradeInfo",   "TypeInfo", "BookInfo",      "QuestInfo",
                                   "ItemInfo",     "CategoryKeyTypeBSInfo", "KeyInfo", "QuestKeyBSInfo"};

}  // namespace

fs::path package_top_folder(const fs::path& extraction, const std::string& id) {
    return extraction / id;
}

// The id stands twice: for book 01000001 the book's own files lie in 01000001/01000001, while the
// template database lies one level up in the top folder.
fs::path book_work_folder(const fs::path& extraction, const std::string& id) {
    return extraction / id / id;
}

int unpack_with_package_rules(const fs::path& archive, const fs::path& folder, const std::string& prefix,
                              const std::function<void()>& pump, bool& disk_full, std::string& msg, int threads) {
    zip_extract_options o;
    o.threads = threads;
    return unpack_with_package_rules(archive, folder, prefix, pump, disk_full, msg, o);
}

int unpack_with_package_rules(const fs::path& archive, const fs::path& folder, const std::string& prefix,
                              const std::function<void()>& pump, bool& disk_full, std::string& msg,
                              zip_extract_options& o) {
    // These fields are set here whatever the caller put in them, so no caller can loosen the
    // rules. The offset, length, threads and entries written ahead stay as given.
    o.backslash_as_slash = true;
    o.required_prefix = prefix;
    o.max_entries = kMaxPackageEntries;
    o.max_total_size = kMaxPackageBytes;
    const int n = zip_extract_all(
        archive, folder, msg,
        [&](int done, int) {
            // With 1200 entries the pump runs at 500 and at 1000.
            if (pump && done % 500 == 0) pump();
        },
        o);
    // The system error counts only when the extraction failed; after a success the flag is false.
    disk_full = n < 0 && full_disk(o.system_error);
    return n;
}

int unpack_threads_for(int processors) {
    // Held between 1 and 4: a count of 0 gives 1, 3 stays 3, and 16 gives 4.
    return std::clamp(processors, 1, kUnpackThreads);
}

int unpack_threads() {
    return unpack_threads_for(usable_processors());
}

int unpack_package(const fs::path& package, const PackageRecord& record, const fs::path& extraction,
                   const std::function<void()>& pump, unpack_outcome& out, std::string& msg,
                   const std::function<void()>& databases_ready, int threads) {
    // Clears what an earlier attempt left, so an old disk_full cannot be taken for this one's.
    out = {};
    PackageRecord now;
    package_layout at;
    const int h = read_package_header(package, now, &at, msg);
    // A positive result means a malformed package and gets its message here. A negative one keeps
    // the message of read_package_header.
    if (h != 0) {
        if (h > 0) msg = "\"" + package.string() + "\" is not a sound package";
        return -1;
    }
    // The file may have been replaced since the listing. The listed id names the folders and the
    // required prefix below, so another package must not pass under it.
    if (now.book_id != record.book_id || now.kind != record.kind || now.edition != record.edition) {
        msg = "\"" + package.string() + "\" changed since it was listed";
        return -1;
    }
    // This limits the archive's stored size before anything is written; the limit in the package
    // rules is on the unpacked total. Exactly 32 GiB still passes.
    if (at.archive_size > kMaxPackageBytes) {
        msg = "The archive of \"" + package.string() + "\" is larger than a package may be";
        return -1;
    }
    if (at.archive_size == 0) {
        msg = "The package \"" + package.string() + "\" is cut short";
        return -1;
    }
    // The archive is read where it lies in the package file. The work
    // folder goes when the install fails, so its files may be written by
    // several threads.
    zip_extract_options o;
    o.offset = at.archive_offset;
    o.length = at.archive_size;
    o.threads = threads > 0 ? threads : unpack_threads();
    if (databases_ready) {
        o.ahead = {record.book_id + "/" + kStagingDatabase,
                   record.book_id + "/" + record.book_id + "/" + record.book_id + ".db"};
        o.ahead_done = databases_ready;
    }
    // The prefix ends in a slash, so entries of a folder whose name merely begins with the id do
    // not match.
    const int n = unpack_with_package_rules(package, extraction, record.book_id + "/", pump, out.disk_full, msg, o);
    if (n < 0) return -1;
    if (n == 0) {
        msg = "The archive of \"" + package.string() + "\" holds no entries";
        return -1;
    }
    out.entries = n;
    return 0;
}

int check_unpacked_package(const fs::path& extraction, const std::string& id, std::string& msg, bool thorough) {
    const fs::path top = package_top_folder(extraction, id), book = book_work_folder(extraction, id);
    const fs::path book_db = book / (id + ".db");
    // The kind is taken without following links, so a symbolic link in place of a database is
    // refused even when it points to a real file.
    if (path_kind_nofollow(top / kStagingDatabase) != PATH_FILE || path_kind_nofollow(book_db) != PATH_FILE) {
        msg = "The package " + id + " lacks its databases";
        return -1;
    }
    if (thorough) {
        sql_db temp;
        std::string check;
        if (sql_open(temp, top / kStagingDatabase, SQL_OPEN_READONLY) != SQLITE_OK ||
            (check = database_integrity_check(temp.get())) != "ok") {
            // The check text stays empty when the database could not be opened, and then the
            // message ends without a detail.
            msg = "The template database of the package " + id + " is damaged" + (check.empty() ? "" : ": " + check);
            return -1;
        }
    }
    sql_db db;
    if (sql_open(db, book_db, SQL_OPEN_READONLY) != SQLITE_OK) {
        msg = "The database of the package " + id + " cannot be opened";
        return -1;
    }
    if (const std::string check = thorough ? database_integrity_check(db.get()) : database_quick_check(db.get());
        check != "ok") {
        msg = "The database of the package " + id + " is damaged" + (check.empty() ? "" : ": " + check);
        return -1;
    }
    // Any result but 0 refuses the package: one or more rows found, or a query that failed.
    if (sql_query(db.get(), "SELECT 1 FROM sqlite_master WHERE type IN ('trigger', 'view')", {}, {}, msg) != 0) {
        msg = "The database of the package " + id + " holds triggers or views";
        return -1;
    }
    for (const char* table : kNineTables)
        if (!database_has_table(db.get(), table)) {
            msg = "The database of the package " + id + " lacks the table " + table;
            return -1;
        }
    bool ids_sound = true;
    if (sql_query(db.get(), "SELECT BookID FROM BookInfo", {},
                  [&](const sql_row& r) {
                      // Once one id fails, the flag stays false through the remaining rows.
                      ids_sound = ids_sound && eight_digits(r.text(0));
                      return SQL_NEXT_ROW;
                  },
                  msg) < 0 ||
        !ids_sound) {
        msg = "The package " + id + " names a book whose id is not eight digits";
        return -1;
    }
    return 0;
}
