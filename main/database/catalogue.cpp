/*
 * Finds a statement's text by its key in a line-based file and keeps the parsed files in a map by
 * path. A lookup builds the path, takes the file's size and modification time, and parses again
 * only when either differs from the cached pair. One mutex guards both the cache and the process
 * settings. It is not recursive, so named_statement copies the settings out, which releases it,
 * before the lookup locks it again.
 */
#include "main/database/catalogue.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/files/file_io.h"
#include "platform/files/user_folders.h"

namespace fs = std::filesystem;

namespace {

// A line is read in pieces of this many bytes at most (the lookup's buffer
// of 10,240 bytes with its terminator).
constexpr std::size_t kPiece = 10239;

// One parsed catalogue file: its statements by key, the first line winning.
struct parsed_catalogue {
    // No file has the size -1, so a fresh entry is parsed at its first lookup.
    off_t size = -1;
    struct timespec mtime {};
    std::unordered_map<std::string, std::string> statements;
};

std::mutex& cache_mutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, parsed_catalogue>& cache() {
    static std::map<std::string, parsed_catalogue> c;
    return c;
}

// A statement line of a piece: the key before its "=" and the text after
// it. Keys hold no "=", so the first "=" ends the key.
void add_piece(parsed_catalogue& c, std::string_view piece) {
    if (piece.empty() || piece[0] == '[') return;
    const std::size_t eq = piece.find('=');
    // A blank before the "=" belongs to the key: "K_1 =x" is stored under "K_1 " and a lookup of
    // "K_1" misses it.
    if (eq == std::string_view::npos || eq == 0) return;
    c.statements.try_emplace(std::string(piece.substr(0, eq)), piece.substr(eq + 1));
}

void parse(parsed_catalogue& c, std::string_view text) {
    c.statements.clear();
    while (!text.empty()) {
        // The next piece ends at a line feed or after kPiece bytes.
        std::size_t end = text.find('\n');
        std::size_t take = end == std::string_view::npos ? text.size() : end + 1;
        // A line of exactly 10,239 bytes leaves its line feed to the next piece, which is then
        // empty and ignored by add_piece.
        if (take > kPiece) take = kPiece;
        std::string_view piece = text.substr(0, take);
        text.remove_prefix(take);
        if (!piece.empty() && piece.back() == '\n') {
            piece.remove_suffix(1);
            if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        }
        add_piece(c, piece);
    }
}

bool same_time(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

sql_settings& process_settings() {
    static sql_settings s;
    return s;
}

}  // namespace

fs::path sql_catalogue_path(const sql_settings& settings, const fs::path& program_folder) {
    const std::string name = settings.SqlPath.empty() ? std::string(kDefaultCatalogue) : settings.SqlPath;
    // A NUL is refused too, since the path goes to stat as a C string, which would end there and
    // name another file.
    if (name.find('/') != std::string::npos || name == "." || name == ".." || name.find('\0') != std::string::npos)
        return {};
    return program_folder / "etc" / name;
}

std::string get_sql_statement(const sql_settings& settings, const fs::path& program_folder, std::string_view,
                              std::string_view key) {
    const fs::path path = sql_catalogue_path(settings, program_folder);
    if (path.empty() || key.empty()) return {};
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    std::lock_guard<std::mutex> lock(cache_mutex());
    parsed_catalogue& c = cache()[path.string()];
    if (c.size != st.st_size || !same_time(c.mtime, st.st_mtim)) {
        std::string text, msg;
        if (read_file_nofollow(path, text, msg) != 0) {
            // Dropping the entry ends the reference c as well; the next lookup starts from a new
            // entry and tries the file again.
            cache().erase(path.string());
            return {};
        }
        parse(c, text);
        // The pair comes from the stat made before the read, so a file replaced in between shows a
        // different pair at the next lookup and is read again.
        c.size = st.st_size;
        c.mtime = st.st_mtim;
    }
    const auto it = c.statements.find(std::string(key));
    return it == c.statements.end() ? std::string() : it->second;
}

int GetProgramFolder(fs::path& folder) {
    fs::path p = program_folder();
    if (p.empty()) return -1;
    folder = std::move(p);
    return 0;
}

void set_sql_settings(const sql_settings& settings) {
    std::lock_guard<std::mutex> lock(cache_mutex());
    process_settings() = settings;
}

sql_settings current_sql_settings() {
    std::lock_guard<std::mutex> lock(cache_mutex());
    return process_settings();
}

std::string named_statement(std::string_view section, std::string_view key) {
    fs::path folder;
    if (GetProgramFolder(folder) != 0) return {};
    return get_sql_statement(current_sql_settings(), folder, section, key);
}

std::string named_statement(std::string_view key) {
    // "T_MYDBQUEST_I001" gives the section "T_MYDBQUEST"; a key without "_" is its own section, as
    // npos takes the whole text.
    return named_statement(key.substr(0, key.rfind('_')), key);
}
