// Writing a problem-database package (".vnpkg") from a book: four ASCII
// digits N, the header text in the scrambled form (N bytes), sixteen ASCII
// digits M and a zip archive of M bytes holding
//   <id>/varnoSystemTemp.db        the template database (the schema, the
//                                  shipped rows; an update's new problem rows)
//   <id>/<id>/<id>.db              the book's database
//   <id>/<id>/<problem>.vndat      each problem's file (scrambled)
//   <id>/<id>/Parts/<problem>_D.vncab   each problem's parts archive
// The header is "VNPKG", "01", the kind as two digits, the program version
// it needs (four characters), "0000", the book id, the title and the edition.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "tools/vnpkg_book.h"

// Where the tool finds the schema, the shipped rows and the catalogue, and
// how it writes formula and figure parts.
struct vnpkg_sources {
    std::filesystem::path etc;  // holds schema.sql, template_rows.sql, sqlite3.property
    // Writes a formula or figure part into a folder as the editors keep it:
    // its document, its picture and the text beside it; gives the part the
    // size of that picture (points). 0, or -1 with a message. Without it the
    // parts carry pictures drawn from their descriptions only (packages for
    // the installation's tests).
    std::function<int(vnpkg_part& part, const std::filesystem::path& folder, std::string& msg)> write_part = nullptr;
};

// The hostile variants the installation's tests read.
enum vnpkg_hostile {
    VNPKG_SOUND, VNPKG_DOTDOT, VNPKG_ABSOLUTE, VNPKG_DRIVE, VNPKG_BACKSLASH, VNPKG_LINK, VNPKG_SHORT_HEADER,
    VNPKG_SHORT_ARCHIVE, VNPKG_NONDIGIT_N, VNPKG_NONDIGIT_M, VNPKG_WRONG_MARK, VNPKG_NONDIGIT_ID,
    VNPKG_ESCAPING_FOLDER, VNPKG_DEVICE, VNPKG_MISSING_TABLE, VNPKG_DAMAGED_PROBLEMS,
    VNPKG_DAMAGED_ARCHIVE, VNPKG_TEACHER_ROWS, VNPKG_DAMAGED_PAGE, VNPKG_DAMAGED_BOOK_PAGE
};
// The variant of a name ("dotdot", "absolute", "drive", "backslash", "link",
// "short-header", "short-archive", "nondigit-n", "nondigit-m", "mark",
// "nondigit-id", "escaping-folder", "device", "missing-table": the book's
// database without its ItemInfo table; "damaged-problems": a sound package
// whose first problem file does not descramble, whose second problem's parts
// archive is no zip archive and whose third problem's parts archive holds
// the entry "../x"; "damaged-archive": a sound header and lengths over an
// archive whose middle bytes are spoilt; "teacher-rows": a template database
// holding rows of the teacher's seven tables (kTeacherRowsSql); "damaged-page"
// and "damaged-book-page": the template's or the book's database with one
// page changed so that a row of MydbKeyInfo no longer matches its key index,
// a damage SQLite's quick check does not see); false for another name.
bool vnpkg_hostile_of(const std::string& name, vnpkg_hostile& out);

// The rows the "teacher-rows" variant's template holds: every one of the
// teacher's seven tables, some rows with the keys of the test data's teacher
// rows and some of their own.
extern const char* const kTeacherRowsSql;

// The plain text of a problem's file: a mondai document in CR LF lines.
std::string vnpkg_problem_text(const vnpkg_book& book, const vnpkg_problem& problem);

// The package header text.
std::string vnpkg_header_text(const vnpkg_book& book);

// Writes the book's database and the template database (either path may be
// empty). 0, or -1 with a message.
int write_vnpkg_databases(const vnpkg_book& book, const vnpkg_sources& sources,
                          const std::filesystem::path& book_db, const std::filesystem::path& template_db,
                          std::string& msg);

// Writes the package (or its hostile variant) to out. 0, or -1 with a message.
int write_vnpkg(const vnpkg_book& book, const vnpkg_sources& sources, const std::filesystem::path& out,
                vnpkg_hostile hostile, std::string& msg);
