#include "main/app/database_check.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "main/database/openers.h"

int run_database_convert(const std::filesystem::path& database, const std::filesystem::path& schema_file) {
    std::ifstream in(schema_file, std::ios::binary);
    if (!in) return 0;
    std::stringstream text;
    text << in.rdbuf();
    const std::string schema = text.str();
    std::set<std::string> wanted;
    const std::regex table(R"(CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?"?([A-Za-z_][A-Za-z_0-9]*))",
                           std::regex::icase);
    for (auto it = std::sregex_iterator(schema.begin(), schema.end(), table); it != std::sregex_iterator(); ++it)
        wanted.insert((*it)[1].str());
    if (wanted.empty()) return 0;
    sql_db db;
    if (sql_open(db, database, SQL_OPEN_READONLY) != SQLITE_OK) return 0;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &stmt, nullptr) !=
        SQLITE_OK)
        return 0;
    std::set<std::string> have;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        if (const unsigned char* name = sqlite3_column_text(stmt, 0)) have.insert(reinterpret_cast<const char*>(name));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return 0;
    for (const std::string& t : wanted)
        if (!have.count(t)) return 0;
    return 1;
}
