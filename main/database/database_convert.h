// Bringing a problem database to the program's schema (etc/schema.sql of the
// program folder), built into the program: start-up runs it on the system
// database and the installation on its staging database before either is
// used. A table the database lacks is made empty, a missing index is made,
// and the database is left in the rollback-journal mode the program keeps.
// A database that is not sound fails and is left as it was: a file that is
// no database or fails SQLite's quick check, a table whose columns differ
// from the schema's, or any trigger or view (which would run or answer in
// place of the program's own statements).
#pragma once

#include <filesystem>
#include <string>

// 1 when the database is (now) of the program's schema, 0 otherwise with
// the reason in msg.
int run_database_convert(const std::filesystem::path& database, std::string& msg);
// The same against the schema file given (the start-up's program folder).
int run_database_convert(const std::filesystem::path& database, const std::filesystem::path& schema_file,
                         std::string& msg);
int run_database_convert(const std::filesystem::path& database);
