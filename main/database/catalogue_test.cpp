/*
 * Checks the statement lookup against small catalogue files written to scratch folders, then the
 * statement filling and row reading of the runner. The lookup tests pass the settings and the
 * program folder in; the test of named_statement sets both for the whole process and puts them
 * back to empty. The runner tests need no files: one works on texts alone, the other on an
 * in-memory database.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "main/database/catalogue.h"
#include "main/database/runner.h"
#include "platform/files/files_test_support.h"
#include "platform/files/user_folders.h"

namespace fs = std::filesystem;

namespace {

// A program folder whose etc/ holds the given catalogue files.
struct program_dir : scratch_folder {
    explicit program_dir(const std::string& name) : scratch_folder(name) {}
    void catalogue(const std::string& file, const std::string& text) { write(fs::path("etc") / file, text); }
};

// The file mixes CR LF and LF line ends, and its last line has none, so both ways of ending a
// statement are covered.
TEST(Catalogue, LooksKeysUpLineByLine) {
    program_dir p("catalogue_lookup");
    p.catalogue("sqlite3.property",
                "# comment\r\n[SY1010]\r\nSY1010_001=SELECT 1\r\nSY1010_00=SELECT prefix\r\n"
                "SY1010_002 =SELECT spaced\r\nSY1010_003=SELECT 3  \r\n[DL1060]\r\nSY1010_004=SELECT other section\n"
                "SY1010_001=SELECT second\n[SY1010_005=not a key]\nSY1010_006=a=b\nSY1010_007=");
    const sql_settings s;
    EXPECT_EQ(get_sql_statement(s, p.root, "SY1010", "SY1010_001"), "SELECT 1");  // the first line wins
    EXPECT_EQ(get_sql_statement(s, p.root, "SY1010", "SY1010_00"), "SELECT prefix");
    EXPECT_EQ(get_sql_statement(s, p.root, "SY1010", "SY1010_002"), "");  // a space before "="
    EXPECT_EQ(get_sql_statement(s, p.root, "SY1010", "SY1010_003"), "SELECT 3  ");  // trailing blanks stay
    // The key lies under the heading DL1060 but is asked for with SY1010: the section has no say
    // in the result.
    EXPECT_EQ(get_sql_statement(s, p.root, "SY1010", "SY1010_004"), "SELECT other section");
    // The line holds the key and an "=", but its first character "[" makes it a heading.
    EXPECT_EQ(get_sql_statement(s, p.root, "SY1010", "SY1010_005"), "");
    // Only the first "=" splits the line, so a statement may hold others, as in "WHERE a=b".
    EXPECT_EQ(get_sql_statement(s, p.root, "SY1010", "SY1010_006"), "a=b");
    // A key with nothing after its "=" gives the same empty text as a key that is not there.
    EXPECT_EQ(get_sql_statement(s, p.root, "SY1010", "SY1010_007"), "");
    // "SY1010_0" begins several keys of the file but equals none; a key has to match whole.
    EXPECT_EQ(get_sql_statement(s, p.root, "SY1010", "SY1010_0"), "");
    EXPECT_EQ(get_sql_statement(s, p.root, "SY1010", ""), "");
}

TEST(Catalogue, SqlPathNamesTheFileInEtc) {
    program_dir p("catalogue_sqlpath");
    p.catalogue("sqlite3.property", "K_001=default\n");
    p.catalogue("other.property", "K_001=other\n");
    EXPECT_EQ(get_sql_statement({""}, p.root, "K", "K_001"), "default");
    EXPECT_EQ(get_sql_statement({"other.property"}, p.root, "K", "K_001"), "other");
    EXPECT_EQ(get_sql_statement({"missing.property"}, p.root, "K", "K_001"), "");
    // A setting that leaves the etc folder names no catalogue.
    p.write("outside.property", "K_001=outside\n");
    // The file does exist one level above etc, so the empty result comes from the refusal of the
    // "/" and not from a missing file.
    EXPECT_EQ(get_sql_statement({"../outside.property"}, p.root, "K", "K_001"), "");
    EXPECT_EQ(sql_catalogue_path({".."}, p.root), fs::path());
    // A program below a folder named Release reads the etc folder beside it.
    program_dir r("catalogue_release");
    r.write("build/Release/bin/etc/sqlite3.property", "K_001=beside the program\n");
    r.write("build/etc/sqlite3.property", "K_001=above the program\n");
    // Only etc directly below the folder given is read; the catalogue at build/etc must not be
    // found.
    EXPECT_EQ(get_sql_statement({}, r.root / "build/Release/bin", "K", "K_001"), "beside the program");
}

TEST(Catalogue, AChangedFileIsReadAgain) {
    program_dir p("catalogue_cache");
    p.catalogue("sqlite3.property", "K_001=old\n");
    EXPECT_EQ(get_sql_statement({}, p.root, "K", "K_001"), "old");
    p.catalogue("sqlite3.property", "K_001=new text\n");
    // Give the rewritten file a time of its own as a slow clock would.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    // The modification time is set to a fixed second in the past and the access time left alone.
    // The two texts also differ in length (10 and 15 bytes), so both halves of the cache's
    // comparison see the change.
    utimensat(AT_FDCWD, (p.root / "etc/sqlite3.property").c_str(), times, 0);
    EXPECT_EQ(get_sql_statement({}, p.root, "K", "K_001"), "new text");
    fs::remove(p.root / "etc/sqlite3.property");
    // The text is still in the cache here, but the lookup asks for the file's state first and
    // gives nothing once the file is gone.
    EXPECT_EQ(get_sql_statement({}, p.root, "K", "K_001"), "");
}

TEST(Catalogue, LongLinesAreReadInPieces) {
    program_dir p("catalogue_long");
    // A piece ends after 10,239 bytes, and the rest of the line is a line of
    // its own that may carry a key.
    const std::string head = "LONG_001=" + std::string(10239 - 9, 'x');
    // The head is the 9 bytes of "LONG_001=" and 10,230 of "x", which fill one piece exactly;
    // "TAIL_001" therefore begins the second piece and counts as a key.
    p.catalogue("sqlite3.property", head + "TAIL_001=tail\nNEXT_001=next\n");
    EXPECT_EQ(get_sql_statement({}, p.root, "LONG", "LONG_001"), std::string(10230, 'x'));
    EXPECT_EQ(get_sql_statement({}, p.root, "TAIL", "TAIL_001"), "tail");
    EXPECT_EQ(get_sql_statement({}, p.root, "NEXT", "NEXT_001"), "next");
}

TEST(Catalogue, NamedStatementsUseTheProgramFolder) {
    program_dir p("catalogue_named");
    p.catalogue("sqlite3.property", "K_001=program\n");
    p.catalogue("mine.property", "K_001=mine\n");
    set_program_folder(p.root);
    set_sql_settings({});
    EXPECT_EQ(named_statement("K", "K_001"), "program");
    set_sql_settings({"mine.property"});
    EXPECT_EQ(named_statement("K", "K_001"), "mine");
    set_sql_settings({});
    fs::path folder;
    ASSERT_EQ(GetProgramFolder(folder), 0);
    EXPECT_EQ(folder, p.root);
    // The folder is process-wide, so it is emptied again lest later tests look for their catalogue
    // in this scratch folder.
    set_program_folder({});
}

TEST(Runner, FillsTheProgramsFragments) {
    std::string out, msg;
    // "%%" comes out as one "%", as in a printf format, and each "%s" takes the next fragment;
    // three placeholders make "?,?,?".
    ASSERT_EQ(sql_fill(out, "SELECT a FROM t WHERE b LIKE 'x%%' AND c IN (%s)", {sql_placeholders(3)}, msg), 0);
    EXPECT_EQ(out, "SELECT a FROM t WHERE b LIKE 'x%' AND c IN (?,?,?)");
    EXPECT_EQ(sql_fill(out, "SELECT %d", {}, msg), -1);
    EXPECT_EQ(msg, "The statement holds a \"%d\" conversion");
    // The number of fragments has to equal the number of "%s": one too few fails here, one too
    // many on the next line.
    EXPECT_EQ(sql_fill(out, "SELECT %s", {}, msg), -1);
    EXPECT_EQ(sql_fill(out, "SELECT 1", {"x"}, msg), -1);
    EXPECT_EQ(sql_placeholders(0), "");
    EXPECT_EQ(sql_placeholders(1), "?");
}

TEST(Runner, RowsReadEveryStorageClassAsTextAndAsTheCLibrarysAtoi) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    using namespace std::string_literals;
    // the value as SQL, its text, the integer read from it
    const struct {
        // Out-of-range integers show the clamping: 2147483648 has to give INT32_MAX, where keeping
        // the low 32 bits would give INT32_MIN. In " 7x" the leading blank is skipped and reading
        // stops at "x".
        const char* value;
        // The expected texts with a NUL inside use the s suffix, which keeps their full length; a
        // plain literal would be cut at the NUL, turning "4\0b" into "4".
        std::string text;
        int32_t integer;
    } cases[] = {{"12", "12", 12},
                 {"-2147483648", "-2147483648", INT32_MIN},
                 {"2147483648", "2147483648", INT32_MAX},
                 {"-9223372036854775808", "-9223372036854775808", INT32_MIN},
                 {"2.75", "2.75", 2},
                 {"' 7x'", " 7x", 7},
                 {"'a'", "a", 0},
                 {"'4' || char(0) || 'b'", "4\0b"s, 4},
                 {"x'3500'", "5\0"s, 5},
                 {"NULL", "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        std::string msg;
        // The value is selected twice so that column 0 is read as an integer first, while column 1
        // is turned into text before its integer is read. Both orders must agree.
        const int rows = sql_query(db, std::string("SELECT ") + c.value + ", " + c.value, {},
                                   [&](const sql_row& r) {
                                       EXPECT_EQ(r.integer(0), c.integer);
                                       EXPECT_EQ(r.text(1), c.text);
                                       EXPECT_EQ(r.integer(1), c.integer);  // after its text was made
                                       return SQL_NEXT_ROW;
                                   },
                                   msg);
        EXPECT_EQ(rows, 1) << msg;
    }
    sqlite3_close(db);
}

}  // namespace
