// `run_database_convert`: the system database of the data root must open as
// an SQLite database and hold every table of the program's schema
// ("etc/schema.sql" in the program folder); the start-up ends with M0195
// otherwise. There is no outside conversion library: a database of this
// program's schema needs no conversion.
#pragma once

#include <filesystem>

// 1 when the database opens and holds every table of the schema, else 0.
int run_database_convert(const std::filesystem::path& database, const std::filesystem::path& schema_file);
