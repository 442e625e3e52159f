// Every key of the shipped catalogue, with the values its callers bind and
// the columns they read, prepared against a database made from the shipped
// schema.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "main/database/database_test_support.h"

namespace {

// What a key's callers put into it: the SQL they fill into its "%s" slot
// (none, a two-id list of placeholders, or an empty condition), the values
// they bind and the columns they read (0 for a change).
enum fill_kind { NO_FILL, ID_LIST, CONDITION };
struct key_use {
    const char* key;
    fill_kind fill;
    int values;   // bound values besides those of the id list
    int columns;  // columns the callers read
};

constexpr key_use kKeys[] = {
    // Table copies: readers return a table's columns, writers take them.
    {"SY1010_001", NO_FILL, 0, 2}, {"SY1010_002", NO_FILL, 0, 2}, {"SY1010_003", NO_FILL, 0, 2},
    {"SY1010_004", NO_FILL, 0, 14}, {"SY1010_005", NO_FILL, 0, 18}, {"SY1010_006", NO_FILL, 0, 15},
    {"SY1010_007", NO_FILL, 0, 4}, {"SY1010_008", NO_FILL, 0, 6}, {"SY1010_009", NO_FILL, 0, 7},
    {"SY1010_010", NO_FILL, 2, 0}, {"SY1010_011", NO_FILL, 2, 0}, {"SY1010_012", NO_FILL, 2, 0},
    {"SY1010_013", NO_FILL, 14, 0}, {"SY1010_014", NO_FILL, 18, 0}, {"SY1010_015", NO_FILL, 15, 0},
    {"SY1010_016", NO_FILL, 4, 0}, {"SY1010_017", NO_FILL, 6, 0}, {"SY1010_018", NO_FILL, 7, 0},
    // Problem updates: problem id (and one text), the QuestKeyBSInfo keys and
    // the book and category of the first problem, the date and the folder.
    {"SY1010_019", NO_FILL, 2, 1}, {"SY1010_020", NO_FILL, 1, 7}, {"SY1010_021", NO_FILL, 1, 0},
    {"SY1010_023", NO_FILL, 1, 0}, {"SY1010_024", NO_FILL, 8, 6}, {"SY1010_025", NO_FILL, 1, 0},
    {"SY1010_026", NO_FILL, 1, 15}, {"SY1010_027", NO_FILL, 1, 0}, {"SY1010_028", NO_FILL, 1, 18},
    {"SY1010_029", NO_FILL, 1, 3}, {"SY1010_034", NO_FILL, 1, 0}, {"SY1010_035", NO_FILL, 1, 0},
    {"SY1010_036", NO_FILL, 2, 0},
    // The user's tables carried into a new system database.
    {"SY1010_037", NO_FILL, 0, 5}, {"SY1010_038", NO_FILL, 5, 0}, {"SY1010_039", NO_FILL, 0, 5},
    {"SY1010_040", NO_FILL, 5, 0},
    // Installed books, deletion, history and row counts.
    {"DL1060_001", NO_FILL, 0, 3}, {"DL1060_002", NO_FILL, 1, 1}, {"DL1060_003", NO_FILL, 1, 0},
    {"DL1060_007", NO_FILL, 1, 0}, {"DL1060_008", NO_FILL, 1, 0}, {"DL1060_011", NO_FILL, 1, 0},
    {"DL1060_012", NO_FILL, 0, 2}, {"DL1060_013", NO_FILL, 1, 0}, {"DL1060_014", NO_FILL, 1, 0},
    {"DL1060_015", NO_FILL, 0, 1}, {"DL1060_016", NO_FILL, 0, 1}, {"DL1060_017", NO_FILL, 0, 1},
    {"DL1060_018", NO_FILL, 0, 1}, {"DL1060_019", NO_FILL, 0, 1}, {"DL1060_020", NO_FILL, 0, 1},
    {"DL1060_021", NO_FILL, 0, 1}, {"DL1060_022", NO_FILL, 0, 1}, {"DL1060_023", NO_FILL, 0, 1},
    {"DL1060_025", NO_FILL, 0, 1}, {"DL1060_026", NO_FILL, 0, 1},
    // The search window's textbooks and problems.
    {"VN1010_001", NO_FILL, 1, 11}, {"VN1010_002", NO_FILL, 0, 2}, {"VN1010_003", NO_FILL, 1, 1},
    {"VN1010_004", NO_FILL, 0, 1}, {"VN1020_001", NO_FILL, 2, 28}, {"VN1020_002", NO_FILL, 1, 1},
    {"VN1020_003", ID_LIST, 0, 28}, {"VN1020_004", NO_FILL, 6, 28}, {"VN1020_005", NO_FILL, 3, 2},
    {"VN1020_006", NO_FILL, 1, 1}, {"VN1020_007", NO_FILL, 2, 27}, {"VN1020_008", NO_FILL, 6, 27},
    {"VN1020_009", NO_FILL, 1, 4}, {"VN1020_010", NO_FILL, 1, 3}, {"VN1020_011", NO_FILL, 1, 1},
    {"VN1020_012", NO_FILL, 3, 27},
    // Lookups of the worksheet and the issue history.
    {"ME1020_002", ID_LIST, 0, 4}, {"ME1020_003", NO_FILL, 1, 1}, {"ME1020_005", NO_FILL, 1, 1},
    {"ME1020_006", NO_FILL, 1, 1}, {"ME1020_007", NO_FILL, 1, 1}, {"ME1020_008", NO_FILL, 2, 1},
    {"ME1020_009", NO_FILL, 0, 1}, {"ME1020_010", NO_FILL, 0, 1}, {"ME1020_011", NO_FILL, 5, 0},
    {"ME1020_012", NO_FILL, 0, 1}, {"ME1020_013", NO_FILL, 5, 0}, {"ME1020_014", NO_FILL, 2, 1},
    {"ME1090_002", NO_FILL, 1, 1}, {"ME1090_003", NO_FILL, 1, 1},
    // Print-head templates.
    {"T_PRINTHEADTABLE_S003", NO_FILL, 0, 4}, {"T_PRINTHEADTABLE_S008", NO_FILL, 0, 1},
    {"T_PRINTHEADTABLE_S009", NO_FILL, 0, 4}, {"T_PRINTHEADTABLE_I001", NO_FILL, 4, 0},
    {"T_PRINTHEADTABLE_U001", NO_FILL, 2, 0}, {"T_PRINTHEADTABLE_D001", NO_FILL, 1, 0},
    // The teacher's own problems and their keys.
    {"M_MYDBKEYINFO_S002", NO_FILL, 0, 5}, {"M_MYDBKEYINFO_S003", NO_FILL, 0, 1},
    {"M_MYDBKEYINFO_S004", NO_FILL, 0, 2}, {"M_MYDBKEYINFO_S005", NO_FILL, 4, 3},
    {"M_MYDBKEYINFO_S006", NO_FILL, 1, 3}, {"M_MYDBKEYINFO_S007", ID_LIST, 0, 3},
    {"M_MYDBKEYINFO_S008", NO_FILL, 1, 4}, {"M_MYDBKEYINFO_I001", NO_FILL, 5, 0},
    {"M_MYDBKEYCONVERT_S001", NO_FILL, 1, 1},
    {"T_MYDBQUEST_S002", NO_FILL, 0, 13}, {"T_MYDBQUEST_S003", NO_FILL, 0, 1}, {"T_MYDBQUEST_S004", NO_FILL, 0, 1},
    {"T_MYDBQUEST_S005", NO_FILL, 0, 13}, {"T_MYDBQUEST_S006", CONDITION, 0, 13},
    {"T_MYDBQUEST_S007", CONDITION, 0, 13}, {"T_MYDBQUEST_S008", NO_FILL, 2, 1},
    {"T_MYDBQUEST_S009", ID_LIST, 0, 13}, {"T_MYDBQUEST_I001", NO_FILL, 13, 0},
    {"T_MYDBQUEST_I002", NO_FILL, 13, 0}, {"T_MYDBQUEST_U001", NO_FILL, 13, 0}, {"T_MYDBQUEST_D001", ID_LIST, 0, 0},
    {"T_MYDBQUESTKEYBSINFO_S002", NO_FILL, 0, 3}, {"T_MYDBQUESTKEYBSINFO_S003", NO_FILL, 0, 1},
    {"T_MYDBQUESTKEYBSINFO_S004", NO_FILL, 0, 1}, {"T_MYDBQUESTKEYBSINFO_S005", NO_FILL, 1, 1},
    {"T_MYDBQUESTKEYBSINFO_S006", NO_FILL, 0, 1}, {"T_MYDBQUESTKEYBSINFO_I001", NO_FILL, 3, 0},
    {"T_MYDBQUESTKEYBSINFO_I002", NO_FILL, 15, 0}, {"T_MYDBQUESTKEYBSINFO_D001", NO_FILL, 1, 0},
    {"T_MYDBQUESTKEYBSINFO_D002", ID_LIST, 0, 0},
    {"M_CONVERTTITLE_S002", NO_FILL, 0, 4}, {"M_CONVERTTITLE_S003", NO_FILL, 0, 1},
    {"M_CONVERTTITLE_I001", NO_FILL, 4, 0},
    // Favourites and issue history of the search window.
    {"T_FAVORITEQUEST_S002", NO_FILL, 2, 1}, {"T_FAVORITEQUEST_S004", ID_LIST, 0, 5},
    {"T_FAVORITEQUEST_I001", NO_FILL, 4, 0}, {"T_FAVORITEQUEST_U001", NO_FILL, 3, 0},
    {"T_FAVORITEQUEST_D001", NO_FILL, 2, 0}, {"T_FAVORITEQUEST_D002", ID_LIST, 0, 0},
    {"T_MAKEQUESTHISTORY_S001", ID_LIST, 3, 5}, {"T_MAKEQUESTHISTORY_S002", ID_LIST, 2, 5},
    {"T_MAKEQUESTHISTORY_S003", NO_FILL, 2, 5}, {"T_MAKEQUESTHISTORY_S004", NO_FILL, 2, 1},
    {"T_MAKEQUESTHISTORY_S005", ID_LIST, 0, 1},
};

// The catalogue's keys by section, as its lines name them.
std::map<std::string, std::vector<std::string>> catalogue_keys() {
    std::ifstream in(std::filesystem::path(VARNO_BINARY_DIR) / "bin" / "etc" / "sqlite3.property");
    std::map<std::string, std::vector<std::string>> keys;
    std::string line, section;
    while (std::getline(in, line)) {
        if (line.starts_with("[")) {
            section = line.substr(1, line.find(']') - 1);
        } else if (const std::size_t eq = line.find('='); eq != std::string::npos && !line.starts_with("#")) {
            keys[section].push_back(line.substr(0, eq));
        }
    }
    return keys;
}

TEST(StatementTable, TheCatalogueHoldsExactlyTheKeysInTheirSections) {
    const auto keys = catalogue_keys();
    const std::map<std::string, std::size_t> sizes = {
        {"SY1010", 35}, {"DL1060", 20}, {"ME1020", 12}, {"T_MYDBQUEST", 12}, {"T_MYDBQUESTKEYBSINFO", 9},
        {"M_MYDBKEYINFO", 8}, {"T_PRINTHEADTABLE", 6}, {"T_FAVORITEQUEST", 6}, {"T_MAKEQUESTHISTORY", 5},
        {"VN1010", 4}, {"VN1020", 12}, {"M_CONVERTTITLE", 3}, {"ME1090", 2}, {"M_MYDBKEYCONVERT", 1}};
    std::set<std::string> listed;
    for (const key_use& k : kKeys)
        listed.insert(k.key);
    EXPECT_EQ(listed.size(), 135u);
    std::size_t total = 0;
    for (const auto& [section, names] : keys) {
        ASSERT_TRUE(sizes.count(section)) << section;
        EXPECT_EQ(names.size(), sizes.at(section)) << section;
        for (const std::string& name : names) {
            EXPECT_TRUE(name.starts_with(section + "_")) << name;
            EXPECT_TRUE(listed.count(name)) << name << " is in the catalogue but not in the table";
        }
        total += names.size();
    }
    EXPECT_EQ(total, 135u);
    EXPECT_EQ(keys.size(), sizes.size());
}

TEST(StatementTable, EveryKeyPreparesWithItsValuesAndColumns) {
    use_built_catalogue();
    scratch_folder dir("statement_table");
    sql_db db;
    make_schema_database(db, dir.root, "varnoSystem.db");
    for (const key_use& k : kKeys) {
        SCOPED_TRACE(k.key);
        const std::string key = k.key;
        const std::string text = named_statement(key.substr(0, key.rfind('_')), key);
        ASSERT_FALSE(text.empty());
        std::string sql, msg;
        int values = k.values;
        if (k.fill == ID_LIST) {
            ASSERT_EQ(sql_fill(sql, text, {sql_placeholders(2)}, msg), 0) << msg;
            values += 2;
        } else if (k.fill == CONDITION) {
            ASSERT_EQ(sql_fill(sql, text, {""}, msg), 0) << msg;
        } else {
            EXPECT_EQ(text.find('%'), std::string::npos);  // every value is a parameter
            sql = text;
        }
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &st, &tail), SQLITE_OK) << sqlite3_errmsg(db.get());
        EXPECT_EQ(std::string(tail), "");  // one statement a key
        EXPECT_EQ(sqlite3_bind_parameter_count(st), values);
        EXPECT_EQ(sqlite3_column_count(st), k.columns);
        EXPECT_EQ(sqlite3_stmt_readonly(st) != 0, k.columns > 0);
        sqlite3_finalize(st);
    }
}

}  // namespace
