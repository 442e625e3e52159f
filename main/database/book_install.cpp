#include "main/database/book_install.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "main/database/book_files.h"
#include "main/database/book_paths.h"
#include "main/database/data_area_lock.h"
#include "main/database/database_convert.h"
#include "main/database/openers.h"
#include "main/database/package_unpack.h"
#include "main/database/problem_update.h"
#include "main/database/system_switch.h"
#include "main/database/table_copy.h"
#include "main/database/teacher_tables.h"
#include "main/document/files/data_root.h"
#include "main/document/files/folder_delete.h"
#include "platform/files/file_io.h"

namespace fs = std::filesystem;

const char* const kMixedPackagesMessage =
    "書目と更新版を同時に追加することはできません。書目を追加してから，更新版を追加してください。";
const char* const kRepeatedBookMessage = "同じ書目が複数選択されています。１つだけ選択してください。";

namespace {

// Status texts of the phases.
constexpr const char* kOpening = "問題D.B.を開いています";
constexpr const char* kReading = "を読み込んでいます";
constexpr const char* kApplying = "を適用しています";
constexpr const char* kExpandingFiles = "ファイルを展開しています";
constexpr const char* kExpanding = "を展開しています";
constexpr const char* kFinishing = "完了処理をしています";

// Where each phase moves the progress bar.
constexpr int kUnpackStart = 100, kUnpackEnd = 400, kBaseEnd = 500, kTablesEnd = 600, kMergeEnd = 700,
              kFilesEnd = 950, kCleanupEnd = 1000;

// The bar, moved one position at a time.
class progress_bar {
public:
    explicit progress_bar(const manage_callbacks& cb) : cb_(cb) {}
    void set(int position) {
        pos_ = position;
        if (cb_.progress) cb_.progress(pos_);
    }
    // One package's (or row's) share of a phase: span / n positions, 1 when
    // n exceeds the span, never past the phase's end.
    void advance(int span, std::size_t n, int end) {
        const int step = n == 0 ? span : (std::size_t(span) < n ? 1 : int(std::size_t(span) / n));
        for (int i = 0; i < step && pos_ < end; ++i)
            set(pos_ + 1);
    }

private:
    const manage_callbacks& cb_;
    int pos_ = 0;
};

// The staging database's work that needs only the unpacked databases, done
// on a thread of its own while the rest of the last package's files are
// unpacked: that package's databases checked, the staging databases
// converted, every package's tables copied into its staging database, and,
// where a first install makes the staging database the system database,
// its teacher's tables made and the finished database checked.
// It touches nothing outside the extraction folder, and the install takes
// its outcome stage by stage at the phases where it did that work itself,
// so that messages, progress and failures come as they did.
class staging_worker {
public:
    enum stage : int { CHECKED = 1, CONVERTED, COPIED, MERGED };
    // The work of each stage: 0, or -1 with a message. `copy` is called per
    // package in the ticked order; without `merge` the work ends with the
    // copies.
    struct jobs {
        std::function<int(std::string&)> check, convert, merge;
        std::function<int(std::size_t, std::string&)> copy;
        std::size_t packages = 0;
    };

    ~staging_worker() { stop(); }

    // Starts the work; false when no thread is to be had (the install then
    // does the work itself).
    bool start(jobs j) {
        jobs_ = std::move(j);
        try {
            thread_ = std::thread([this] { work(); });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }
    bool started() const { return thread_.joinable(); }

    // Waits (calling pump now and then) until the stage, or package i's
    // tables for COPIED, is done or has failed: 0, or -1 with its message.
    int wait(stage s, std::size_t package, const std::function<void()>& pump, std::string& msg) {
        std::unique_lock lock(m_);
        for (;;) {
            if (failed_ == s && (s != COPIED || failed_package_ == package)) {
                // What escaped the work escapes the install, as it would
                // have on this thread.
                if (escaped_) std::rethrow_exception(escaped_);
                msg = failure_;
                return -1;
            }
            if (done_ >= s || (s == COPIED && copied_ > package)) return 0;
            changed_.wait_for(lock, std::chrono::milliseconds(50));
            if (pump) {
                lock.unlock();
                pump();
                lock.lock();
            }
        }
    }

    // Asks the work to stop after what it is doing and waits for it,
    // calling pump now and then meanwhile.
    void stop(const std::function<void()>& pump = {}) {
        stopping_ = true;
        if (!thread_.joinable()) return;
        {
            std::unique_lock lock(m_);
            while (!finished_) {
                changed_.wait_for(lock, std::chrono::milliseconds(50));
                if (pump && !finished_) {
                    lock.unlock();
                    pump();
                    lock.lock();
                }
            }
        }
        thread_.join();
    }

private:
    void work() {
        work_stages();
        std::lock_guard lock(m_);
        finished_ = true;
        changed_.notify_all();
    }

    void work_stages() {
        std::string msg;
        stage at = CHECKED;
        std::size_t package_at = 0;
        auto finish = [&](stage s, int r, std::size_t package = 0) {
            std::lock_guard lock(m_);
            if (r != 0) {
                failed_ = s;
                failed_package_ = package;
                failure_ = msg;
            } else if (s == COPIED) {
                copied_ = package + 1;
                if (copied_ == jobs_.packages) done_ = COPIED;
            } else {
                done_ = s;
            }
            changed_.notify_all();
            return r == 0 && !stopping_;
        };
        try {
            if (!finish(CHECKED, jobs_.check(msg))) return;
            at = CONVERTED;
            if (!finish(CONVERTED, jobs_.convert(msg))) return;
            at = COPIED;
            for (; package_at < jobs_.packages; ++package_at)
                if (!finish(COPIED, jobs_.copy(package_at, msg), package_at)) return;
            if (!jobs_.merge) return;
            at = MERGED;
            finish(MERGED, jobs_.merge(msg));
        } catch (...) {
            std::lock_guard lock(m_);
            escaped_ = std::current_exception();
            failed_ = at;
            failed_package_ = package_at;
            changed_.notify_all();
        }
    }

    jobs jobs_;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable changed_;
    int done_ = 0, failed_ = 0;
    bool finished_ = false;
    std::size_t copied_ = 0, failed_package_ = 0;
    std::string failure_;
    std::exception_ptr escaped_;
    std::atomic<bool> stopping_{false};
};

class install_run {
public:
    install_run(const install_request& req, const manage_callbacks& cb, manage_result& result)
        : req_(req), cb_(cb), result_(result), bar_(cb) {
        temp_ = req.work / "Temp";
        extraction_ = temp_ / "data";
        data_ = data_folder_of(req.root);
    }

    int run();

private:
    bool refused_at_start();
    bool enter(install_phase phase);
    void show(const manage_message& m) {
        result_.shown.push_back(m);
        if (cb_.message) cb_.message(m);
    }
    void status(const std::string& text) {
        if (cb_.status) cb_.status(text);
    }
    void pump() {
        if (cb_.pump) cb_.pump();
    }
    int fail(const std::string& detail) {
        if (result_.detail.empty()) result_.detail = detail;
        return -1;
    }
    // A failing table operation shows M0079 when that is what stopped it.
    int table_failure(const std::string& msg) {
        if (msg.rfind(message_text_of(79), 0) == 0) show(table_message(79));
        return fail(msg);
    }
    static std::string message_text_of(int n) { return table_message(n).text; }
    std::string title_of(std::size_t i) const { return req_.ticked[i].title; }
    std::string prefix(std::size_t i, const std::string& text) const {
        return SetProgressText(int(req_.ticked.size()), text, int(i + 1));
    }
    const std::string& id0() const { return req_.ticked.front().book_id; }
    fs::path staging_folder() const { return package_top_folder(extraction_, id0()); }
    // Copies of the files an install replaces in installed book folders.
    fs::path replaced_folder() const { return temp_ / "replaced"; }
    bool full() const { return !package_is_update(req_.ticked.front()); }
    // Where package i's tables go: the one staging database of full books;
    // for updates each package's own template database, which holds its new
    // problem rows, so that every update is applied from its own rows.
    fs::path staging_of(std::size_t i) const {
        return full() ? staging_folder() : package_top_folder(extraction_, req_.ticked[i].book_id);
    }
    int check_staged(sqlite3* db, const std::string& what);
    int staged_check(sqlite3* db, const std::string& what, std::string& msg) const;
    int merge_first(std::string& msg) const;
    int carry_from_system(db_table t);
    int carry_teacher_tables();

    int prepare_folders();
    // The work of the staging worker's stages, done by it or by the install.
    int check_package(std::size_t i, std::string& msg) const;
    int convert_all(std::string& msg) const;
    int copy_tables_of(database_rows& rows, std::size_t i, std::string& msg) const;
    void start_staging_worker();
    int unpack_all();
    int convert_staging();
    int check_base_books();
    int copy_package_tables();
    int back_up();
    int merge_full();
    int merge_update();
    int place_books();
    int switch_database();
    void clean_up(bool installed);

    const install_request& req_;
    const manage_callbacks& cb_;
    manage_result& result_;
    progress_bar bar_;
    fs::path temp_, extraction_, data_;
    database_rows rows_;
    bool disk_full_ = false;
    // The worker's own rows, apart from those of the installing thread (and
    // declared before it, so that they outlive its thread).
    database_rows worker_rows_;
    staging_worker worker_;
    // The worker makes the new system database of a first install.
    bool merged_by_worker_ = false;
    // The update's open transaction on the system database.
    sql_db update_db_;
    std::vector<removed_problem> removed_;
    // Book folders that were not there before this install, and what it
    // changed in those that were.
    std::vector<fs::path> created_books_;
    std::vector<book_files_undo> changed_books_;
};

bool install_run::refused_at_start() {
    if (req_.ticked.empty()) {
        show(table_message(82));
        return true;
    }
    if (req_.ticked.size() > kMaxTickedPackages) {
        show(table_message(376));
        return true;
    }
    if (cb_.other_instances && cb_.other_instances()) {
        show(table_message(361));
        return true;
    }
    // The merge is chosen once for the whole selection, so full books and
    // updates cannot go together; a book ticked twice would unpack over
    // itself.
    std::set<std::string> ids;
    for (const PackageRecord& p : req_.ticked) {
        if (package_is_update(p) != package_is_update(req_.ticked.front())) {
            show({0, kMixedPackagesMessage});
            return true;
        }
        if (!ids.insert(p.book_id).second) {
            show({0, kRepeatedBookMessage});
            return true;
        }
    }
    return false;
}

bool install_run::enter(install_phase phase) {
    if (cb_.phase && !cb_.phase(phase)) {
        fail(std::string("Stopped at the phase ") + install_phase_name(phase));
        return false;
    }
    return true;
}

int install_run::prepare_folders() {
    // The extraction folder starts empty: nothing of an earlier run of this
    // process may stand in it.
    DeleteFolderRecursive(extraction_);
    DeleteFolderRecursive(replaced_folder());
    std::error_code ec;
    for (const fs::path& f : {temp_, temp_ / "Data", extraction_, data_})
        fs::create_directories(f, ec);
    if (ec || path_kind_nofollow(extraction_) != PATH_FOLDER || path_kind_nofollow(data_) != PATH_FOLDER)
        return fail("The work folders cannot be made below \"" + req_.work.string() + "\"");
    remove_stale_switch_copies(data_);
    return 0;
}

int install_run::check_package(std::size_t i, std::string& msg) const {
    return check_unpacked_package(extraction_, req_.ticked[i].book_id, msg, req_.check_integrity);
}

int install_run::convert_all(std::string& msg) const {
    for (std::size_t i = 0; i < (full() ? 1 : req_.ticked.size()); ++i)
        if (run_database_convert(staging_of(i) / kStagingDatabase, msg) != 1) return -1;
    return 0;
}

int install_run::copy_tables_of(database_rows& rows, std::size_t i, std::string& msg) const {
    const PackageRecord& p = req_.ticked[i];
    return copy_tables_to_scratch(rows, kProblemTables, book_work_folder(extraction_, p.book_id), p.book_id + ".db",
                                  staging_of(i), kStagingDatabase, msg, p.book_id, p.edition);
}

// Once the last package's databases are unpacked (the others' are checked
// already), the staging work goes on beside the unpacking of its files.
void install_run::start_staging_worker() {
    staging_worker::jobs j;
    j.check = [this](std::string& msg) { return check_package(req_.ticked.size() - 1, msg); };
    j.convert = [this](std::string& msg) { return convert_all(msg); };
    j.copy = [this](std::size_t i, std::string& msg) { return copy_tables_of(worker_rows_, i, msg); };
    j.packages = req_.ticked.size();
    // With no system database (the data area is locked, so none comes) the
    // merge touches the staging database alone.
    std::error_code ec;
    if (full() && !fs::exists(data_ / kSystemDatabase, ec) && !ec)
        j.merge = [this](std::string& msg) { return merge_first(msg); };
    const bool merges = bool(j.merge);
    merged_by_worker_ = worker_.start(std::move(j)) && merges;
}

int install_run::unpack_all() {
    bar_.set(kUnpackStart);
    for (std::size_t i = 0; i < req_.ticked.size(); ++i) {
        const PackageRecord& p = req_.ticked[i];
        bar_.advance(kUnpackEnd - kUnpackStart, req_.ticked.size(), kUnpackEnd);
        status(prefix(i, kOpening));
        unpack_outcome out;
        std::string msg;
        const bool last = i + 1 == req_.ticked.size();
        if (unpack_package(req_.paths[i], p, extraction_, [&] { pump(); }, out, msg,
                           last && req_.staging_beside_unpacking
                               ? std::function<void()>([this] { start_staging_worker(); })
                                : std::function<void()>(),
                           req_.unpack_threads) != 0) {
            disk_full_ = out.disk_full;
            return fail(msg);
        }
        if ((worker_.started() && last ? worker_.wait(staging_worker::CHECKED, 0, cb_.pump, msg)
                                       : check_package(i, msg)) != 0)
            return fail(msg);
        pump();
    }
    bar_.set(kUnpackEnd);
    status("");
    return 0;
}

int install_run::convert_staging() {
    std::string msg;
    if ((worker_.started() ? worker_.wait(staging_worker::CONVERTED, 0, cb_.pump, msg) : convert_all(msg)) != 0) {
        show(table_message(195));
        return fail(msg);
    }
    return 0;
}

int install_run::check_base_books() {
    for (std::size_t i = 0; i < req_.ticked.size(); ++i) {
        const PackageRecord& p = req_.ticked[i];
        bar_.advance(kBaseEnd - kUnpackEnd, req_.ticked.size(), kBaseEnd);
        status(prefix(i, title_of(i) + kReading));
        if (!package_is_update(p)) continue;
        std::string msg;
        const int n = ReadInstalledBook(rows_, data_, p.book_id, msg);
        if (n < 0) return table_failure(msg);
        if (n == 0) {
            show(table_message(151));
            return fail("The book " + p.book_id + " of the update is not installed");
        }
    }
    return 0;
}

int install_run::copy_package_tables() {
    for (std::size_t i = 0; i < req_.ticked.size(); ++i) {
        bar_.advance(kTablesEnd - kBaseEnd, req_.ticked.size(), kTablesEnd);
        status(prefix(i, title_of(i) + kApplying));
        std::string msg;
        if ((worker_.started() ? worker_.wait(staging_worker::COPIED, i, cb_.pump, msg)
                               : copy_tables_of(rows_, i, msg)) != 0) {
            if (msg == message_text_of(81)) show(table_message(81));
            return table_failure(msg);
        }
        pump();
    }
    return 0;
}

int install_run::back_up() {
    bar_.set(kTablesEnd);
    std::error_code ec;
    if (!fs::exists(data_ / kSystemDatabase, ec)) return 0;
    int e = 0;
    std::string msg;
    if (backup_database_file(data_ / kSystemDatabase, staging_folder() / kBackupDatabase, e, msg) != 0)
        return fail(msg);
    return 0;
}

int install_run::staged_check(sqlite3* db, const std::string& what, std::string& msg) const {
    if (!req_.check_integrity) return 0;
    const std::string check = database_integrity_check(db);
    if (check == "ok") return 0;
    msg = what + " fails the integrity check" + (check.empty() ? "" : ": " + check);
    return -1;
}

int install_run::check_staged(sqlite3* db, const std::string& what) {
    std::string msg;
    return staged_check(db, what, msg) == 0 ? 0 : fail(msg);
}

// The merge of a first install, which needs nothing of the installing
// thread: the teacher's tables as a new system database has them, then the
// finished staging database checked.
int install_run::merge_first(std::string& msg) const {
    const fs::path staging = staging_folder() / kStagingDatabase;
    if (keep_shipped_teacher_rows(staging, fs::path(), msg) != 0 || add_shipped_teacher_rows(staging, msg) != 0)
        return -1;
    if (req_.before_staged_check) req_.before_staged_check(staging);
    sql_db staged;
    if (sql_open(staged, staging, SQL_OPEN_READONLY) != SQLITE_OK) {
        msg = "The staging database cannot be opened";
        return -1;
    }
    return staged_check(staged.get(), "The new system database", msg);
}

// One table of the system database into the staging database; the
// staging database's rows of the same keys stay.
int install_run::carry_from_system(db_table t) {
    std::string msg;
    bar_.advance(kMergeEnd - kTablesEnd, std::size(kProblemTables) + std::size(kTeacherTables), kMergeEnd);
    if (copy_table(rows_, t, data_, kSystemDatabase, staging_folder(), kStagingDatabase, msg, id0(),
                   req_.ticked.front().edition) != 0)
        return table_failure(msg);
    return 0;
}

// The teacher's tables of the staging database: of the package's rows only
// the program's shipped ones stay, none of a key the teacher holds
// otherwise; the teacher's rows come in from the system database, then the
// shipped rows the staging database still lacks.
int install_run::carry_teacher_tables() {
    const fs::path staging = staging_folder() / kStagingDatabase;
    std::string msg;
    if (keep_shipped_teacher_rows(staging, data_ / kSystemDatabase, msg) != 0) return fail(msg);
    for (db_table t : kTeacherTables)
        if (carry_from_system(t) != 0) return -1;
    if (add_shipped_teacher_rows(staging, msg) != 0) return fail(msg);
    return 0;
}

int install_run::merge_full() {
    status(kExpandingFiles);
    std::string msg;
    if (merged_by_worker_) return worker_.wait(staging_worker::MERGED, 0, cb_.pump, msg) == 0 ? 0 : fail(msg);
    std::error_code ec;
    // With no system database yet (the first start) the staging database
    // becomes it with the teacher's tables as a new one has them.
    if (!fs::exists(data_ / kSystemDatabase, ec)) return merge_first(msg) == 0 ? 0 : fail(msg);
    for (db_table t : kProblemTables)
        if (carry_from_system(t) != 0) return -1;
    if (carry_teacher_tables() != 0) return -1;
    if (req_.before_staged_check) req_.before_staged_check(staging_folder() / kStagingDatabase);
    sql_db staged;
    if (sql_open(staged, staging_folder() / kStagingDatabase, SQL_OPEN_READONLY) != SQLITE_OK)
        return fail("The staging database cannot be opened");
    return check_staged(staged.get(), "The new system database");
}

int install_run::merge_update() {
    bar_.set(kBaseEnd);
    std::string msg;
    if (OpenSystemDatabaseEx(update_db_, data_, SQL_OPEN_READWRITE) != SQLITE_OK) {
        show(table_message(79));
        return fail("The system database cannot be opened");
    }
    if (sql_begin(update_db_.get()) != SQLITE_OK) return fail(sqlite3_errmsg(update_db_.get()));
    status(kExpandingFiles);
    removed_.clear();
    // Each package from its own staging database, in the ticked order.
    for (std::size_t i = 0; i < req_.ticked.size(); ++i) {
        sql_db staging;
        if (sql_open(staging, staging_of(i) / kStagingDatabase, SQL_OPEN_READONLY) != SQLITE_OK) {
            show(table_message(79));
            return fail("The staging database cannot be opened");
        }
        std::vector<removed_problem> removed;
        const int r = apply_problem_updates(update_db_.get(), staging.get(), rows_, removed,
                                            [&](std::size_t, std::size_t total) {
                                                bar_.advance(total > 100 ? 1 : 100,
                                                             total > 100 ? 1 : req_.ticked.size(), kMergeEnd);
                                            },
                                            msg);
        if (r != 0) {
            sql_rollback(update_db_.get());
            return fail(msg);
        }
        removed_.insert(removed_.end(), removed.begin(), removed.end());
    }
    // The updated system database, seen inside its open transaction.
    if (check_staged(update_db_.get(), "The updated system database") != 0) {
        sql_rollback(update_db_.get());
        return -1;
    }
    return 0;
}

int install_run::place_books() {
    bar_.set(kMergeEnd);
    for (std::size_t i = 0; i < req_.ticked.size(); ++i) {
        const PackageRecord& p = req_.ticked[i];
        bar_.advance(kFilesEnd - kMergeEnd, req_.ticked.size(), kFilesEnd);
        status(prefix(i, title_of(i) + kExpanding));
        const fs::path book = book_work_folder(extraction_, p.book_id);
        const std::optional<std::vector<std::string>> archives = DeleteNonProblemFiles(book);
        // A book folder this install makes goes again if the install fails.
        const fs::path target = book_folder_in(data_, p.book_id);
        if (!target.empty() && path_kind_nofollow(target) == PATH_MISSING) created_books_.push_back(target);
        bool full_disk = false;
        std::string msg;
        // What it changes in a book folder that is there is put back if the
        // install fails.
        changed_books_.emplace_back();
        if (place_book_files(book, data_, p.book_id, [&] { pump(); }, full_disk, msg, &changed_books_.back(),
                             replaced_folder(), archives) != 0)
            return fail(msg);
        pump();
    }
    return 0;
}

int install_run::switch_database() {
    std::string msg;
    if (!full()) {
        if (sql_commit(update_db_.get()) != SQLITE_OK) {
            msg = sqlite3_errmsg(update_db_.get());
            sql_rollback(update_db_.get());
            return fail(msg);
        }
        update_db_.close();
        std::vector<fs::path> folders = {data_};
        for (const PackageRecord& p : req_.ticked)
            folders.push_back(package_top_folder(extraction_, p.book_id));
        delete_removed_problem_files(removed_, folders);
        return 0;
    }
    for (;;) {
        const int r = switch_system_database(staging_folder() / kStagingDatabase, data_, msg);
        if (r == 0) return 0;
        if (r != SWITCH_DENIED) return fail(msg);
        show(table_message(81));
        if (!cb_.retry_write_protected || !cb_.retry_write_protected()) return fail(msg);
    }
}

void install_run::clean_up(bool installed) {
    if (cb_.phase) cb_.phase(INSTALL_CLEANUP);
    bar_.set(kFilesEnd);
    for (std::size_t i = 0; i < req_.ticked.size(); ++i) {
        bar_.advance(kCleanupEnd - kFilesEnd, req_.ticked.size(), kCleanupEnd);
        status(prefix(i, kFinishing));
        const fs::path top = package_top_folder(extraction_, req_.ticked[i].book_id);
        if (path_kind_nofollow(top) != PATH_MISSING && DeleteFolderRecursive(top) == 0) break;
        if (installed) result_.selected_books += req_.ticked[i].book_id + ",";
    }
    std::error_code ec;
    for (const PackageRecord& p : req_.ticked)
        fs::remove(temp_ / (p.book_id + ".zip"), ec);
    fs::remove(extraction_, ec);
    DeleteFolderRecursive(replaced_folder());
    status("");
    bar_.set(kCleanupEnd);
}

int install_run::run() {
    if (refused_at_start()) {
        result_.closing = result_.shown.back();
        return -1;
    }
    file_lock lock;
    std::string msg;
    const int locked = lock_data_area(lock, data_, msg);
    if (locked != 0) {
        show(table_message(locked == FILE_LOCK_BUSY ? 361 : 188));
        result_.closing = result_.shown.back();
        result_.detail = locked == FILE_LOCK_BUSY ? "Another install or deletion holds the data area" : msg;
        return -1;
    }
    // The body: every stage in order, stopping at the first failure.
    const bool ok = prepare_folders() == 0 && enter(INSTALL_UNPACK) && unpack_all() == 0 &&
                    enter(INSTALL_CONVERT) && convert_staging() == 0 && enter(INSTALL_BASE_CHECK) &&
                    check_base_books() == 0 && enter(INSTALL_TABLES) && copy_package_tables() == 0 &&
                    enter(INSTALL_BACKUP) && back_up() == 0 && enter(INSTALL_MERGE) &&
                    (full() ? merge_full() : merge_update()) == 0 && enter(INSTALL_BOOK_FILES) &&
                    place_books() == 0 && enter(INSTALL_SWITCH) && switch_database() == 0;
    // The staging work is over (or of no more use) before the extraction
    // folder goes.
    worker_.stop(cb_.pump);
    if (!ok) {
        // An update not committed is rolled back with its connection.
        if (update_db_) sql_rollback(update_db_.get());
        update_db_.close();
        // The system database names none of the books whose folders this
        // install made, and the books that were there keep their files.
        for (const fs::path& f : created_books_)
            DeleteFolderRecursive(f);
        for (const book_files_undo& u : changed_books_)
            undo_book_files(u);
        // A disk found full while unpacking says so alone.
        if (disk_full_) show(table_message(371));
        else show(table_message(188));
    }
    clean_up(ok);
    if (ok) show(table_message(164));
    result_.succeeded = ok;
    result_.closing = result_.shown.back();
    result_.database_changed = true;
    return ok ? 0 : -1;
}

}  // namespace

bool CollectCheckedPackages(const package_listing& listing, const std::vector<bool>& ticked, install_request& request) {
    request.ticked.clear();
    request.paths.clear();
    for (std::size_t i = 0; i < listing.listed.size() && i < ticked.size(); ++i)
        if (ticked[i]) {
            request.ticked.push_back(listing.listed[i]);
            request.paths.push_back(listing.listed_paths[i]);
        }
    return !request.ticked.empty();
}

std::string SetProgressText(int n, const std::string& text, int i) {
    if (i > 0 && n > 0) return std::to_string(i) + " / " + std::to_string(n) + " : " + text;
    return text;
}

void RestoreOnException(const install_request& request, const manage_callbacks& callbacks, manage_result& result,
                        const std::string& what) {
    const manage_message m = table_message(188);
    result.shown.push_back(m);
    if (callbacks.message) callbacks.message(m);
    result.closing = m;
    result.succeeded = false;
    result.database_changed = true;
    if (result.detail.empty()) result.detail = what;
    DeleteFolderRecursive(request.work / "Temp" / "data");
}

int OnInstall(const install_request& request, const manage_callbacks& callbacks, manage_result& result) {
    result = manage_result();
    if (request.paths.size() != request.ticked.size()) {
        result.detail = "Each ticked package needs its file";
        return -1;
    }
    try {
        install_run run(request, callbacks, result);
        return run.run();
    } catch (const std::exception& e) {
        RestoreOnException(request, callbacks, result, e.what());
    }
    return -1;
}
