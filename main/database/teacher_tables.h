// The seven tables of the teacher's own data (issue history, favourites,
// print heads, own problems, their keys and bindings, the title conversion)
// in a new system database. The staging database comes from a package and
// is outside input: of its rows in these tables only those the program
// itself ships there (its template rows: the built-in print heads, the
// own-problem categories, the title conversion) may stay. A full install
// therefore first makes the staging database's tables hold only such rows,
// none of them where the teacher has another row of the same key, then
// carries the teacher's rows over, and last adds the shipped rows it still
// lacks. The teacher's rows always win, and no row a package made up
// reaches them.
#pragma once

#include <filesystem>
#include <string>

// Deletes from the seven tables of the staging database every row that is
// not one of the program's shipped rows, and every row whose key the
// teacher's system database (when it is given) holds with other values.
// 0, or -1 with a message.
int keep_shipped_teacher_rows(const std::filesystem::path& staging, const std::filesystem::path& system,
                              std::string& msg);

// Adds the program's shipped rows of the seven tables to the staging
// database, each whose key it does not hold yet. 0, or -1 with a message.
int add_shipped_teacher_rows(const std::filesystem::path& staging, std::string& msg);
