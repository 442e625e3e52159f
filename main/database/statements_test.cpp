// What the statements do, on small databases made from the shipped schema:
// the rules the callers rely on beyond preparing.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "main/database/book_install.h"
#include "main/database/book_problems.h"
#include "main/database/book_problems_test_support.h"
#include "main/database/database_test_support.h"
#include "main/database/install_test_support.h"
#include "main/document/files/data_root.h"

namespace {

using row = std::vector<std::optional<std::string>>;

std::string key_section(std::string_view key) {
    return std::string(key.substr(0, key.rfind('_')));
}

// Rows of a named query, NULL kept apart.
std::vector<row> rows_of(sqlite3* db, std::string_view key, std::vector<sql_value> values = {},
                         std::initializer_list<std::string_view> fragments = {}) {
    std::vector<row> out;
    std::string msg;
    const int n = sql_named_query(db, key_section(key), key, fragments, values,
                                  [&](const sql_row& r) {
                                      row x;
                                      for (int i = 0; i < r.columns(); ++i)
                                          x.push_back(r.is_null(i) ? std::nullopt
                                                                   : std::optional<std::string>(std::string(r.text(i))));
                                      out.push_back(std::move(x));
                                      return SQL_NEXT_ROW;
                                  },
                                  msg);
    EXPECT_GE(n, 0) << key << ": " << msg;
    return out;
}

std::string first_value(sqlite3* db, std::string_view key, std::vector<sql_value> values = {},
                        std::initializer_list<std::string_view> fragments = {}) {
    const std::vector<row> r = rows_of(db, key, std::move(values), fragments);
    return r.empty() || r.back().empty() || !r.back()[0] ? std::string() : *r.back()[0];
}

int change(sqlite3* db, std::string_view key, std::vector<sql_value> values,
           std::initializer_list<std::string_view> fragments = {}) {
    std::string msg;
    return sql_named_change(db, key_section(key), key, fragments, values, msg);
}

// Writes rows with a writer statement, binding every column as it was read.
int write_rows(sqlite3* db, std::string_view key, const std::vector<row>& rows) {
    for (const row& r : rows) {
        std::vector<sql_value> v;
        for (const auto& c : r)
            v.push_back(c ? sql_text(*c) : sql_value(sql_null{}));
        const int rc = change(db, key, v);
        if (rc != 0 && rc != SQLITE_CONSTRAINT) return rc;
    }
    return 0;
}

struct databases : ::testing::Test {
    scratch_folder dir{"statements_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    sql_db sys;
    void SetUp() override {
        use_built_catalogue();
        make_schema_database(sys, dir.root, "varnoSystem.db");
    }
};

// A book of the category 中学 with two chapters, two problems in chapter 1
// (one with two classification paths) and one problem without a path.
void add_sample_book(sqlite3* db, const std::string& date = "2012/04/01") {
    exec_sql(db,
             "INSERT INTO CategoryInfo VALUES ('01','中学');"
             "INSERT INTO GradeInfo VALUES ('01','中学1年');"
             "INSERT INTO TypeInfo VALUES ('01','教科書準拠');"
             "INSERT INTO CategoryKeyTypeBSInfo VALUES ('K1','01','章','1'),('K2','01','節','2'),('K3','01','項','3'),"
             "('K4','01','内容１','4'),('K5','01','内容２','5');"
             "INSERT INTO BookInfo VALUES ('01000001','01','01','01','数学1年',1,'1','0','中学数学','P','',"
             "'20120401',3,'版元');"
             "INSERT INTO KeyInfo VALUES ('11','01000001','K1','正の数・負の数',1,''),('12','01000001','K2','加法',1,''),"
             "('13','01000001','K3','計算',1,''),('14','01000001','K4','整数',1,''),('15','01000001','K5','小数',2,''),"
             "('21','01000001','K1','文字と式',2,'');");
    for (const char* id : {"01000011", "01000012", "01000013"})
        exec_sql(db, "INSERT INTO QuestInfo VALUES ('" + std::string(id) + "','01000001','問題&lt;" + id +
                         "','2','01000001','12','01','3','T1',0,'V1',1,'基本','S','知識','" + date + "',0,'')");
    exec_sql(db,
             "INSERT INTO QuestKeyBSInfo VALUES ('01000011','11','12','13','14','15',''),"
             "('01000011','21','','','','',''),('01000012','11','12','','','','');");
}

TEST_F(databases, BookLoadBuildsOneRecordPerProblemWithItsLevels) {
    add_sample_book(sys.get());
    std::vector<QuestSelectStyType> records;
    quest_record_builder b(records, 0);
    std::string msg;
    ASSERT_GT(sql_named_query(sys.get(), "VN1020", "VN1020_001", {}, std::vector<sql_value>{sql_int(1), sql_text("01000001")},
                              [&](const sql_row& r) {
                                  b.add(r);
                                  return SQL_NEXT_ROW;
                              },
                              msg),
              0)
        << msg;
    b.finish();
    ASSERT_EQ(records.size(), 3u);
    const QuestSelectStyType& r = records[0];
    EXPECT_EQ(r.problem_id, "01000011");
    EXPECT_EQ(r.category_name, "中学");
    EXPECT_EQ(r.kind_name, "教科書準拠");
    EXPECT_EQ(r.book_name, "数学1年");
    EXPECT_EQ(r.title, "問題<01000011");
    EXPECT_EQ(r.level, 2);
    EXPECT_EQ(r.page, 12);
    EXPECT_EQ(r.problem_number, 3);
    EXPECT_EQ(r.class_key_count, 2);  // two paths; only the first fills the levels
    EXPECT_EQ(r.levels[0].name, "正の数・負の数");
    EXPECT_EQ(r.levels[0].heading_name, "章");
    EXPECT_EQ(r.levels[0].level_kind, 1);
    EXPECT_EQ(r.levels[1].code, "12");
    EXPECT_EQ(r.levels[2].name, "計算");
    EXPECT_EQ(r.levels[3].name, "整数");
    EXPECT_EQ(r.levels[4].name, "小数");
    EXPECT_EQ(r.levels[4].level_kind, 5);
    EXPECT_EQ(records[1].levels[1].name, "加法");
    EXPECT_EQ(records[1].class_key_count, 1);
    EXPECT_EQ(records[2].class_key_count, 0);
    // The counting statement gives as many rows as the load.
    EXPECT_EQ(rows_of(sys.get(), "VN1020_002", {sql_text("01000001")}).size(),
              rows_of(sys.get(), "VN1020_001", {sql_int(1), sql_text("01000001")}).size());
    // The load by ids: each id followed by its book id.
    const auto listed = rows_of(sys.get(), "VN1020_003", {sql_text("0100001201000001")}, {sql_placeholders(1)});
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(*listed[0][BOOK_COL_PROBLEM_ID], "01000012");
    // Another category gives nothing.
    EXPECT_TRUE(rows_of(sys.get(), "VN1020_001", {sql_int(3), sql_text("01000001")}).empty());
}

// The book loads as they were first written, the reference the shipped texts
// must agree with row for row: the joins of every problem's levels with the
// level's key looked up anew in each join, the book's category, grade and
// kind looked up again on every row, the classification key built by
// concatenation.
const char* const kFirstBookLoad = R"(SELECT B.CategoryCode, C.CategoryName, B.GradeCode, G.GradeName, B.KindCode, T.KindName, Q.FolderName, B.BookName, K.KeyTypeCode, ifnull(H.LevelKind, L.n), H.KeyTypeName, Q.QuestID, Q.QuestTitle, Q.LevelCode, Q.TypeCode, Q.TypeName, Q.ViewpointName, Q.ViewpointCode, Q.QuestNo, Q.PageNo, P.ChapterKeyID || '/' || P.SectionKeyID || '/' || P.ItemKeyID || '/' || P.Content1KeyID || '/' || P.Content2KeyID || '/' || P.Content3KeyID, Q.QuestSortNo, trim(P.ChapterKeyID), CASE WHEN L.n >= 2 THEN trim(P.SectionKeyID) ELSE '' END, CASE WHEN L.n >= 3 THEN trim(P.ItemKeyID) ELSE '' END, CASE L.n WHEN 4 THEN trim(P.Content1KeyID) WHEN 5 THEN trim(P.Content2KeyID) WHEN 6 THEN trim(P.Content3KeyID) ELSE '' END, K.KeyName, K.KeySortNo FROM QuestInfo Q JOIN BookInfo B ON B.BookID = Q.FolderName LEFT JOIN QuestKeyBSInfo P ON P.QuestID = Q.QuestID LEFT JOIN (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6) L ON trim(CASE L.n WHEN 1 THEN P.ChapterKeyID WHEN 2 THEN P.SectionKeyID WHEN 3 THEN P.ItemKeyID WHEN 4 THEN P.Content1KeyID WHEN 5 THEN P.Content2KeyID WHEN 6 THEN P.Content3KeyID END) <> '' LEFT JOIN CategoryInfo C ON C.CategoryCode = B.CategoryCode LEFT JOIN GradeInfo G ON G.GradeCode = B.GradeCode LEFT JOIN TypeInfo T ON T.KindCode = B.KindCode LEFT JOIN KeyInfo K ON K.BookID = Q.FolderName AND K.KeyID = trim(CASE L.n WHEN 1 THEN P.ChapterKeyID WHEN 2 THEN P.SectionKeyID WHEN 3 THEN P.ItemKeyID WHEN 4 THEN P.Content1KeyID WHEN 5 THEN P.Content2KeyID WHEN 6 THEN P.Content3KeyID END) LEFT JOIN CategoryKeyTypeBSInfo H ON H.KeyTypeCode = K.KeyTypeCode AND H.CategoryCode = B.CategoryCode WHERE Q.FolderName = ?2 AND CAST(B.CategoryCode AS INTEGER) = ?1 AND ifnull(Q.DeleteFlag, 0) = 0 ORDER BY Q.QuestSortNo, Q.QuestID, P.rowid, L.n)";
const char* const kFirstListedLoad = R"(SELECT B.CategoryCode, C.CategoryName, B.GradeCode, G.GradeName, B.KindCode, T.KindName, Q.FolderName, B.BookName, K.KeyTypeCode, ifnull(H.LevelKind, L.n), H.KeyTypeName, Q.QuestID, Q.QuestTitle, Q.LevelCode, Q.TypeCode, Q.TypeName, Q.ViewpointName, Q.ViewpointCode, Q.QuestNo, Q.PageNo, P.ChapterKeyID || '/' || P.SectionKeyID || '/' || P.ItemKeyID || '/' || P.Content1KeyID || '/' || P.Content2KeyID || '/' || P.Content3KeyID, Q.QuestSortNo, trim(P.ChapterKeyID), CASE WHEN L.n >= 2 THEN trim(P.SectionKeyID) ELSE '' END, CASE WHEN L.n >= 3 THEN trim(P.ItemKeyID) ELSE '' END, CASE L.n WHEN 4 THEN trim(P.Content1KeyID) WHEN 5 THEN trim(P.Content2KeyID) WHEN 6 THEN trim(P.Content3KeyID) ELSE '' END, K.KeyName, K.KeySortNo FROM QuestInfo Q JOIN BookInfo B ON B.BookID = Q.FolderName LEFT JOIN QuestKeyBSInfo P ON P.QuestID = Q.QuestID LEFT JOIN (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6) L ON trim(CASE L.n WHEN 1 THEN P.ChapterKeyID WHEN 2 THEN P.SectionKeyID WHEN 3 THEN P.ItemKeyID WHEN 4 THEN P.Content1KeyID WHEN 5 THEN P.Content2KeyID WHEN 6 THEN P.Content3KeyID END) <> '' LEFT JOIN CategoryInfo C ON C.CategoryCode = B.CategoryCode LEFT JOIN GradeInfo G ON G.GradeCode = B.GradeCode LEFT JOIN TypeInfo T ON T.KindCode = B.KindCode LEFT JOIN KeyInfo K ON K.BookID = Q.FolderName AND K.KeyID = trim(CASE L.n WHEN 1 THEN P.ChapterKeyID WHEN 2 THEN P.SectionKeyID WHEN 3 THEN P.ItemKeyID WHEN 4 THEN P.Content1KeyID WHEN 5 THEN P.Content2KeyID WHEN 6 THEN P.Content3KeyID END) LEFT JOIN CategoryKeyTypeBSInfo H ON H.KeyTypeCode = K.KeyTypeCode AND H.CategoryCode = B.CategoryCode WHERE Q.QuestID || Q.FolderName IN (%s) AND ifnull(Q.DeleteFlag, 0) = 0 ORDER BY Q.QuestSortNo, Q.QuestID, P.rowid, L.n)";

// A row's values, each as its storage class and text (NULL apart).
using typed_row = std::vector<std::pair<int, std::optional<std::string>>>;

std::vector<typed_row> typed_rows(sqlite3* db, std::string_view text, std::vector<sql_value> values,
                                  std::initializer_list<std::string_view> fragments = {}) {
    std::string sql, msg;
    EXPECT_EQ(sql_fill(sql, text, fragments, msg), 0) << msg;
    std::vector<typed_row> out;
    EXPECT_GE(sql_query(db, sql, values,
                        [&](const sql_row& r) {
                            typed_row x;
                            for (int i = 0; i < r.columns(); ++i) {
                                const int type = r.type(i);  // before the text converts it
                                x.emplace_back(type, type == SQLITE_NULL ? std::nullopt
                                                                         : std::optional<std::string>(std::string(r.text(i))));
                            }
                            out.push_back(std::move(x));
                            return SQL_NEXT_ROW;
                        },
                        msg),
              0)
        << msg;
    return out;
}

// Every book of the database loaded with the shipped statements and with
// their first texts, under its own category and another one; the listed load
// over ids of every book, deleted and unknown ones among them. Returns the
// rows the shipped load gave over all books.
std::size_t expect_loads_as_first_written(sqlite3* db) {
    std::size_t rows = 0;
    const std::string load = named_statement("VN1020", "VN1020_001");
    const std::string listed = named_statement("VN1020", "VN1020_003");
    std::vector<std::string> ids;
    for (const std::string& book : column0(db, "SELECT BookID FROM BookInfo ORDER BY BookID")) {
        for (const int category : {1, 3}) {
            SCOPED_TRACE(book + " in category " + std::to_string(category));
            const std::vector<sql_value> v{sql_int(category), sql_text(book)};
            const auto now = typed_rows(db, load, v), first = typed_rows(db, kFirstBookLoad, v);
            EXPECT_EQ(now, first);
            rows += now.size();
            if (!now.empty()) {
                EXPECT_EQ(column0(db, named_statement("VN1020", "VN1020_002"), {sql_text(book)}).size(), now.size());
            }
        }
        for (const std::string& id : column0(db, "SELECT QuestID FROM QuestInfo WHERE FolderName = ? ORDER BY QuestID",
                                             {sql_text(book)}))
            ids.push_back(id + book);
    }
    ids.push_back("9999999901000001");
    std::vector<sql_value> v;
    for (const std::string& id : ids)
        v.push_back(sql_text(id));
    const std::string slots = sql_placeholders(ids.size());
    EXPECT_EQ(typed_rows(db, listed, v, {slots}), typed_rows(db, kFirstListedLoad, v, {slots}));
    return rows;
}

// Books whose problems stand at one to six levels, with gaps between the
// levels, blank and padded keys, keys their book does not know (or another
// book knows), key types without a level kind, several paths stored out of
// their key order, no path or a blank one, deleted problems and ties of the
// sort number; a book of another category and one without category, grade
// or kind names.
void add_awkward_books(sqlite3* db) {
    exec_sql(db,
             "INSERT INTO CategoryInfo VALUES ('01','中学'),('03','高校');"
             "INSERT INTO GradeInfo VALUES ('01','中学1年');"
             "INSERT INTO TypeInfo VALUES ('01','教科書準拠');"
             "INSERT INTO CategoryKeyTypeBSInfo VALUES ('K1','01','章','1'),('K2','01','節','2'),('K3','01','項',NULL),"
             "('K4','01','内容１','4'),('K1','03','章','1');"
             "INSERT INTO BookInfo VALUES ('01000001','01','01','01','数学1年',1,'1','0','中学数学','P','','20120401',9,'版元'),"
             "('01000002','01','09','09','数学2年',2,'1','0','中学数学','P','','20120401',2,'版元'),"
             "('03000001','03','01','01','数学I',1,'1','0','高校数学','P','','20120401',1,'版元'),"
             "('05000001',NULL,NULL,NULL,'名前のない本',1,'1','0','','P','','20120401',1,'版元');"
             "INSERT INTO KeyInfo VALUES ('11','01000001','K1','第1章',1,''),('12','01000001','K2','第1節',2,''),"
             "('13','01000001','K3','項目',3,''),('14','01000001','K4','内容1',4,''),('15','01000001','K5','内容2',5,''),"
             "('16','01000001','K6','内容3',6,''),('21','01000001','K1','第2章',7,''),('31','01000002','K1','別の本の章',1,''),"
             "('11','01000002','K1','2年の第1章',1,''),('11','03000001','K1','高校の章',1,'');");
    const char* problems[][4] = {
        // id, book, sort number, delete flag
        {"01000011", "01000001", "5", "0"},    {"01000012", "01000001", "1", "0"},   {"01000013", "01000001", "1", "NULL"},
        {"01000014", "01000001", "'x'", "0"},  {"01000015", "01000001", "NULL", "0"}, {"01000016", "01000001", "2", "1"},
        {"01000017", "01000001", "3", "0"},    {"01000018", "01000001", "4", "0"},   {"01000019", "01000001", "2.5", "0"},
        {"01000021", "01000002", "1", "0"},    {"01000022", "01000002", "2", "0"},   {"03000011", "03000001", "1", "0"},
        {"05000011", "05000001", "1", "0"}};
    for (const auto& p : problems)
        exec_sql(db, std::string("INSERT INTO QuestInfo VALUES ('") + p[0] + "','" + p[1] + "','問題&lt;" + p[0] +
                         "&gt;',2,'" + p[1] + "','12','01','3','T1'," + p[3] + ",'V1'," + p[2] +
                         ",'基本','S','知識','2012/04/01',0,'')");
    exec_sql(db,
             "INSERT INTO QuestKeyBSInfo VALUES "
             // all six levels, then a second path stored before a first one in key order
             "('01000011','11','12','13','14','15','16'),('01000011','21','','','','',''),('01000011','11','12','','','',''),"
             // one level; three levels with padded keys; a gap between chapter and content
             "('01000012','11','','','','',''),('01000013',' 11','12 ','  13','','',''),('01000014','11','','','','15',''),"
             // blank keys only, then a key no book knows
             "('01000015','  ','','','','',''),('01000015','99','98','','','',''),"
             // deleted; keys of another book; a content without its key type's level kind
             "('01000016','11','','','','',''),('01000021','31','11','','','',''),('01000017','11','12','13','14','',''),"
             "('03000011','11','','','','',''),('05000011','11','','','','','');");
}

// The records of every book of the database under the categories 1 to 3,
// loaded with the levels joined by the loader and by the statements of one
// row per level, in one part (on a connection of the load's own and on the
// caller's) and in parts where the book can be cut: they must agree field
// for field and in order. Returns the records compared.
std::size_t expect_loader_joins_as_statement(sqlite3* db, const std::filesystem::path& folder) {
    std::size_t compared = 0;
    for (const std::string& book : column0(db, "SELECT BookID FROM BookInfo UNION SELECT FolderName FROM QuestInfo "
                                               "WHERE FolderName IS NOT NULL ORDER BY 1"))
        for (const int category : {1, 2, 3})
            for (const std::vector<book_load_part>& parts :
                 {std::vector<book_load_part>{}, split_book_load(db, book, 4, 10), split_book_load(db, book, 2, 1)}) {
                SCOPED_TRACE(book + " in category " + std::to_string(category) + " in " +
                             std::to_string(parts.size()) + " parts");
                std::vector<QuestSelectStyType> joined, statement;
                EXPECT_EQ(load_book_records(db, folder, category, book, parts, joined, {}, book_level_join::loader), 1);
                EXPECT_EQ(
                    load_book_records(db, folder, category, book, parts, statement, {}, book_level_join::statement), 1);
                EXPECT_EQ(records_fields(joined), records_fields(statement));
                compared += joined.size();
                if (!parts.empty()) continue;
                // The load in one part on the caller's connection as well.
                std::vector<QuestSelectStyType> on;
                EXPECT_EQ(load_book_records_on(db, category, book, on), 1);
                EXPECT_EQ(records_fields(on), records_fields(statement));
            }
    return compared;
}

// More awkward keys for the book of the awkward books: a key id and a key
// type code stored as blobs beside texts of the same bytes, a key without a
// key type, a key type whose level kind is no number, sort numbers that are
// NULL, real or beyond an integer, a tab before a key (the trim takes spaces
// only), ids differing in case only, a problem with a path at every level of
// such keys, one whose path gives no level and one whose paths were stored
// in another order than their keys', and a book of a category without key
// types.
void add_awkward_keys(sqlite3* db) {
    exec_sql(db,
             "INSERT INTO CategoryInfo VALUES ('02','小学');"
             "INSERT INTO CategoryKeyTypeBSInfo VALUES ('K6','01','内容３','x'),(X'4B35','01','blobの型','5');"
             "INSERT INTO BookInfo VALUES ('02000001','02','01','01','算数',1,'1','0','小学算数','P','','20120401',3,'版元');"
             "INSERT INTO KeyInfo VALUES (X'3131','01000001','K1','blobの章',9,''),('17','01000001',NULL,'型なし',8,''),"
             "('18','01000001','K5','実数順',2.5,''),('19','01000001','K6',NULL,NULL,''),"
             "('1A','01000001','K1','大きい順',99999999999,''),('1a','01000001',X'4B35','小文字',3,''),"
             "('11','02000001','K1','算数の章',1,''),('12','02000001','K2','算数の節',2,'');");
    for (const char* p : {"'01000031','01000001',6", "'01000032','01000001',7", "'01000033','01000001',7",
                          "'01000034','01000001',7",
                          "'02000011','02000001',1", "'02000012','02000001',2", "'02000013','02000001',2"})
        exec_sql(db, std::string("INSERT INTO QuestInfo (QuestID, FolderName, QuestSortNo, QuestTitle, LevelCode, PageNo, "
                                 "QuestNo, TypeCode, TypeName, ViewpointCode, ViewpointName, DeleteFlag) VALUES (") +
                         p + ",'問題',3,'4','5','T1','基本','V1','知識',0)");
    exec_sql(db,
             "INSERT INTO QuestKeyBSInfo VALUES ('01000031','17','18','19','1A','1a','11'),"
             "('01000032',char(9) || '11','1a ','','','',''),('01000032','1A','','','','',''),"
             "('01000033','   ','','','','',''),('02000011','11','12','','','',''),('02000012','','','','','','12'),"
             // four paths whose second in key order was stored first
             "('01000034','21','','','','',''),('01000034','11','12','','','',''),('01000034','31','','','','',''),"
             "('01000034','41','','','','','');");
}

TEST_F(databases, TheBookLoadsReturnTheRowsOfTheirFirstFormOverAwkwardBooks) {
    add_awkward_books(sys.get());
    EXPECT_EQ(expect_loads_as_first_written(sys.get()), 28u);
    // The records of the first book, each finished when the next problem's
    // first row comes: by sort number (none first, a text last), then id.
    std::vector<QuestSelectStyType> records;
    quest_record_builder b(records, 0);
    std::vector<std::size_t> finished;
    std::string msg;
    ASSERT_EQ(sql_named_query(sys.get(), "VN1020", "VN1020_001", {}, std::vector<sql_value>{sql_int(1), sql_text("01000001")},
                              [&](const sql_row& r) {
                                  b.add(r);
                                  finished.push_back(b.finished());
                                  return SQL_NEXT_ROW;
                              },
                              msg),
              24)
        << msg;
    b.finish();
    std::vector<std::string> ids;
    for (const QuestSelectStyType& r : records)
        ids.push_back(r.problem_id);
    EXPECT_EQ(ids, (std::vector<std::string>{"01000015", "01000012", "01000013", "01000019", "01000017", "01000018",
                                             "01000011", "01000014"}));
    EXPECT_EQ(b.finished(), 8u);
    EXPECT_EQ(finished.front(), 0u);
    EXPECT_EQ(finished.back(), 7u);
    EXPECT_EQ(records[0].class_key_count, 2);  // the blank path counts as a key of its own
    EXPECT_EQ(records[1].title, "問題<01000012&gt;");
    EXPECT_EQ(records[2].levels[2].code, "13");  // padded keys are trimmed
    EXPECT_EQ(records[2].levels[2].name, "項目");
    const QuestSelectStyType& six = records[6];
    EXPECT_EQ(six.class_key_count, 3);
    EXPECT_EQ(six.levels[5].name, "内容3");
    EXPECT_EQ(six.levels[2].heading_name, "項");
    EXPECT_EQ(six.levels[2].level_kind, 3);  // no level kind of its key type: the level's number
}

TEST_F(databases, TheBookLoadsReturnTheRowsOfTheirFirstFormOverTheSampleBooks) {
    install_request r;
    for (const std::filesystem::path& p : {kSamplePackage, kSamplePackage.parent_path() / "03000001.vnpkg"}) {
        r.ticked.push_back(package_record(p));
        r.paths.push_back(p);
    }
    r.root = dir.root / "root";
    r.work = r.root / "Temp" / "0001";
    manage_result result;
    ASSERT_EQ(OnInstall(r, {}, result), 0) << result.detail;
    sql_db db;
    ASSERT_EQ(sql_open(db, data_folder_of(r.root) / kSystemDatabase, SQL_OPEN_READONLY), SQLITE_OK);
    EXPECT_GT(expect_loads_as_first_written(db.get()), 10u);
    EXPECT_GT(expect_loader_joins_as_statement(db.get(), data_folder_of(r.root)), 10u);
}

TEST_F(databases, TextbookListsAndWorksheetLookups) {
    add_sample_book(sys.get());
    exec_sql(sys.get(), "INSERT INTO BookInfo (BookID, CategoryCode, BookName, BookSortNo) VALUES ('01000002','01','数学2年',2)");
    EXPECT_EQ(first_value(sys.get(), "VN1010_004"), "1");
    EXPECT_EQ(rows_of(sys.get(), "VN1010_001", {sql_int(1)}).size(), 2u);
    EXPECT_EQ(first_value(sys.get(), "VN1010_003", {sql_text("01000002")}), "数学2年");
    EXPECT_EQ(first_value(sys.get(), "ME1020_006", {sql_text("01000001")}), "01");
    EXPECT_EQ(rows_of(sys.get(), "ME1020_005", {sql_int(1)}).size(), 2u);
    EXPECT_TRUE(rows_of(sys.get(), "ME1020_005", {sql_int(4)}).empty());
    EXPECT_EQ(first_value(sys.get(), "ME1020_007", {sql_text("数学2年,数学1年")}), "01000002,01000001");
    EXPECT_EQ(first_value(sys.get(), "ME1020_007", {sql_text("")}), "");
    EXPECT_EQ(first_value(sys.get(), "ME1090_003", {sql_text("01000012")}), "01000001");
    EXPECT_TRUE(rows_of(sys.get(), "ME1090_002", {sql_text("09999999")}).empty());
    const auto tree = rows_of(sys.get(), "ME1020_002", {sql_text("01000013"), sql_text("01000011")}, {sql_placeholders(2)});
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(*tree[0][2], "数学1年");
    EXPECT_EQ(first_value(sys.get(), "ME1020_008", {sql_text("01000001"), sql_text("01000012")}), "1");
}

TEST_F(databases, IssueHistoryKeepsTheNewestFiftyOfAProblem) {
    add_sample_book(sys.get());
    const std::string now = first_value(sys.get(), "ME1020_012");
    EXPECT_EQ(now.size(), 14u);
    EXPECT_EQ(now.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(first_value(sys.get(), "ME1020_009"), "0");
    for (int i = 1; i <= 52; ++i) {
        const std::string time = "201501011200" + std::to_string(10 + i);
        EXPECT_EQ(first_value(sys.get(), "ME1020_010"), std::to_string(i));
        EXPECT_EQ(change(sys.get(), "ME1020_013",
                         {sql_text("01000011"), sql_text("01000001"), sql_int(i), sql_int(1), sql_text(time)}),
                  0);
    }
    EXPECT_EQ(change(sys.get(), "ME1020_013",
                     {sql_text("01000011"), sql_text("01000001"), sql_int(1), sql_int(1), sql_text("x")}),
              SQLITE_CONSTRAINT);
    EXPECT_EQ(first_value(sys.get(), "ME1020_014", {sql_text("01000001"), sql_text("01000011")}), "52");
    EXPECT_EQ(change(sys.get(), "ME1020_011",
                     {sql_text("01000001"), sql_text("01000011"), sql_text("01000001"), sql_text("01000011"), sql_int(50)}),
              0);
    const auto left = rows_of(sys.get(), "T_MAKEQUESTHISTORY_S003", {sql_text("01000011"), sql_text("01000001")});
    ASSERT_EQ(left.size(), 50u);
    EXPECT_EQ(*left.front()[2], "52");  // newest first
    EXPECT_EQ(*left.back()[2], "3");
    EXPECT_EQ(rows_of(sys.get(), "T_MAKEQUESTHISTORY_S005", {sql_text("01000001")}, {sql_placeholders(1)}).size(), 1u);
    EXPECT_EQ(rows_of(sys.get(), "T_MAKEQUESTHISTORY_S001",
                      {sql_text("20150101120000"), sql_text("20150101120099"), sql_int(1), sql_text("01000001")},
                      {sql_placeholders(1)}).size(),
              50u);
    EXPECT_EQ(rows_of(sys.get(), "DL1060_012").size(), 1u);
}

TEST_F(databases, FavouritesTakeTheTeachersTextsAsTheyStand) {
    EXPECT_EQ(change(sys.get(), "T_FAVORITEQUEST_I001",
                     {sql_text("01000011"), sql_text("01000001"), sql_text("O'Brien の問題"), sql_text("20250101101010")}),
              0);
    EXPECT_EQ(change(sys.get(), "T_FAVORITEQUEST_I001",
                     {sql_text("01000011"), sql_text("01000001"), sql_text("again"), sql_text("20250101101011")}),
              SQLITE_CONSTRAINT);
    EXPECT_EQ(change(sys.get(), "T_FAVORITEQUEST_U001", {sql_text("It's mine"), sql_text("01000011"), sql_text("01000001")}), 0);
    const auto f = rows_of(sys.get(), "T_FAVORITEQUEST_S004", {sql_text("80000000"), sql_text("01000001")},
                           {sql_placeholders(2)});
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(*f[0][2], "O'Brien の問題");
    EXPECT_EQ(*f[0][3], "It's mine");
    EXPECT_EQ(first_value(sys.get(), "T_FAVORITEQUEST_S002", {sql_text("01000011"), sql_text("01000001")}), "1");
}

TEST_F(databases, OwnProblemsTheirKeysAndTheSearch) {
    exec_sql(sys.get(), "INSERT INTO MydbKeyInfo VALUES ('10000000','中学','0','10000000',''),"
                        "('10100000','章A','1','10100000','10000000'),('10101000','節A','2','10101000','10100000'),"
                        "('10101010','項A','3','10101010','10101000'),('10101011','内容A','4','10101011','10101010'),"
                        "('10200000','章B','1','10200000','10000000')");
    auto quest = [&](const char* key, const char* id, const char* title, int level, const char* date,
                     const char* explanation) {
        return change(sys.get(), key,
                      {sql_text(id), sql_text_or_null(title), sql_text_or_null(title), sql_int(level),
                       sql_text_or_null(explanation), sql_text_or_null(explanation), sql_text("先生"), sql_text("先生"),
                       sql_text(date), sql_text("VARNO 2.0.0"), sql_int(100), sql_int(100), sql_int(0)});
    };
    EXPECT_EQ(quest("T_MYDBQUEST_I001", "80300001", "一次方程式", 2, "20250105", "x'を求める"), 0);
    EXPECT_EQ(quest("T_MYDBQUEST_I001", "80300001", "again", 2, "20250105", ""), SQLITE_CONSTRAINT);
    EXPECT_EQ(quest("T_MYDBQUEST_I002", "80500001", "図形", 4, "20250301", ""), 0);
    EXPECT_EQ(quest("T_MYDBQUEST_I002", "80400001", "関数", 1, "20241231", "グラフ"), 0);
    // An empty description of an imported problem is stored as NULL.
    EXPECT_EQ(rows_of(sys.get(), "T_MYDBQUEST_S009", {sql_text("80500001")}, {sql_placeholders(1)})[0][4], std::nullopt);
    EXPECT_EQ(rows_of(sys.get(), "T_MYDBQUEST_S008", {sql_text("803%"), sql_text("804%")}).size(), 2u);
    EXPECT_EQ(first_value(sys.get(), "T_MYDBQUEST_S008", {sql_text("805%"), sql_text("806%")}), "80500001");

    // Keys bound in slots 2 and 4 only give exactly two rows.
    EXPECT_EQ(change(sys.get(), "T_MYDBQUESTKEYBSINFO_I002",
                     {sql_text("00000001"), sql_text("80300001"), sql_text(""), sql_text("00000002"), sql_text("80300001"),
                      sql_text("10101011"), sql_text("00000003"), sql_text("80300001"), sql_text(""), sql_text("00000004"),
                      sql_text("80300001"), sql_text("10200000"), sql_text("00000005"), sql_text("80300001"), sql_text("")}),
              0);
    EXPECT_EQ(column0(sys.get(), "SELECT BindingID FROM MydbQuestKeyBSInfo ORDER BY 1"),
              (std::vector<std::string>{"00000002", "00000004"}));
    EXPECT_EQ(first_value(sys.get(), "T_MYDBQUESTKEYBSINFO_S005", {sql_text("80300001")}), "10200000");

    // The levels of a key, top first, without the category.
    std::vector<std::string> names;
    for (const row& r : rows_of(sys.get(), "M_MYDBKEYINFO_S005",
                                {sql_text("10101011"), sql_text("10101011"), sql_text("10101011"), sql_text("10101011")}))
        names.push_back(*r[1]);
    EXPECT_EQ(names, (std::vector<std::string>{"章A", "節A", "項A", "内容A"}));
    EXPECT_EQ(rows_of(sys.get(), "M_MYDBKEYINFO_S004").size(), 1u);
    EXPECT_EQ(rows_of(sys.get(), "M_MYDBKEYINFO_S006", {sql_text("10000000")}).size(), 2u);
    EXPECT_EQ(rows_of(sys.get(), "M_MYDBKEYINFO_S007", {sql_text("10100000"), sql_text("10200000")}, {sql_placeholders(2)}).size(),
              1u);
    EXPECT_EQ(rows_of(sys.get(), "M_MYDBKEYINFO_S008", {sql_text("10000000")}).size(), 5u);
    EXPECT_EQ(first_value(sys.get(), "M_MYDBKEYCONVERT_S001", {sql_text("99999999,10200000")}), "10200000");
    EXPECT_EQ(rows_of(sys.get(), "M_MYDBKEYCONVERT_S001", {sql_text("10200000,10100000")}).size(), 2u);

    // The search: every value a placeholder, the words bound with their
    // percent signs, an apostrophe found as typed.
    const std::string condition =
        "WHERE A.LevelCode>=? AND A.LevelCode<=? AND A.RegistrationDate>=? AND A.RegistrationDate<=? AND "
        "B.MydbKeyID IN (?,?) AND ( (SearchString like ?) )";
    const auto found = rows_of(sys.get(), "T_MYDBQUEST_S006",
                               {sql_int(0), sql_int(5), sql_text("20250101"), sql_text("20251231"),
                                sql_text("10101011"), sql_text("10200000"), sql_text("%x'を%")},
                               {condition});
    ASSERT_EQ(found.size(), 1u);  // one row though two keys match
    EXPECT_EQ(*found[0][0], "80300001");
    EXPECT_EQ(found[0].size(), 13u);
    EXPECT_EQ(rows_of(sys.get(), "T_MYDBQUEST_S007", {}, {""}).size(), 3u);
    EXPECT_EQ(rows_of(sys.get(), "T_MYDBQUEST_S006", {sql_int(4), sql_int(5)}, {"WHERE A.LevelCode>=? AND A.LevelCode<=?"}).size(),
              1u);

    // The rewrite and the deletion of a batch.
    EXPECT_EQ(change(sys.get(), "T_MYDBQUEST_U001",
                     {sql_text("新しい題"), sql_text("新しい題"), sql_int(3), sql_text(""), sql_text(""), sql_text("A"),
                      sql_text("A"), sql_text("20250106"), sql_text("VARNO 2.0.0"), sql_int(100), sql_int(100), sql_int(2),
                      sql_text("80300001")}),
              0);
    EXPECT_EQ(first_value(sys.get(), "T_MYDBQUEST_S002"), "80500001");
    EXPECT_EQ(*rows_of(sys.get(), "T_MYDBQUEST_S005")[0][1], "新しい題");
    const std::string ids = sql_placeholders(2);
    EXPECT_EQ(change(sys.get(), "T_FAVORITEQUEST_D002", {sql_text("80300001"), sql_text("80400001")}, {ids}), 0);
    EXPECT_EQ(change(sys.get(), "T_MYDBQUESTKEYBSINFO_D002", {sql_text("80300001"), sql_text("80400001")}, {ids}), 0);
    EXPECT_EQ(change(sys.get(), "T_MYDBQUEST_D001", {sql_text("80300001"), sql_text("80400001")}, {ids}), 0);
    EXPECT_EQ(first_value(sys.get(), "T_MYDBQUEST_S003"), "1");
    EXPECT_EQ(first_value(sys.get(), "T_MYDBQUESTKEYBSINFO_S003"), "0");
}

// The update of single problems: a changed, an added and a removed problem
// of an installed book, each through the sequence the installation runs.
TEST_F(databases, AnUpdateReplacesAddsAndRemovesProblems) {
    add_sample_book(sys.get());
    exec_sql(sys.get(), "INSERT INTO ItemInfo (ItemID, QuestID, ItemTitle) VALUES ('01000012_01','01000012','小問');"
                        "INSERT INTO FavoriteQuest VALUES ('01000013','01000001','t','',''),('01000012','01000001','t','','');");
    sql_db staging;
    make_schema_database(staging, dir.root, "varnoSystemTemp.db");
    // The package: problem 12 changed (new title, a new key), 14 added, 13 removed.
    exec_sql(staging.get(),
             "INSERT INTO QuestInfo (QuestID, FolderName, QuestTitle, BookID, CategoryCode, DeleteFlag, UpdateDate) VALUES "
             "('01000012','01000001','',  '01000001','01',0,'2013/04/01'),"
             "('01000014','01000001','',  '01000001','01',0,'2013/04/01'),"
             "('01000013','01000001','',  '01000001','01',1,'2013/04/01');"
             "INSERT INTO QuestInfoNew (QuestID, FolderName, QuestTitle, BookID, CategoryCode, DeleteFlag, UpdateDate, QuestSortNo) VALUES "
             "('01000012','01000001','改訂','01000001','01',0,'2013/04/01',2),"
             "('01000014','01000001','追加','01000001','01',0,'2013/04/01',4);"
             "INSERT INTO QuestKeyBSInfo VALUES ('01000012','21','22','','','',''),('01000014','11','','','','','');"
             "INSERT INTO KeyInfo VALUES ('21','01000001','K1','文字と式',2,''),('22','01000001','K2','式の値',1,'');"
             "INSERT INTO ItemInfo (ItemID, QuestID, ItemTitle) VALUES ('01000014_01','01000014','新しい小問');"
             "INSERT INTO CategoryKeyTypeBSInfo VALUES ('K1','01','章','1'),('K2','01','節','2');");
    const std::vector<row> problems = rows_of(staging.get(), "SY1010_005");
    ASSERT_EQ(problems.size(), 3u);
    const row& first = problems[0];
    for (const row& r : problems) {
        const std::string id = *r[0];
        const bool removed = *r[9] == "1";
        const int a = std::atoi(first_value(sys.get(), "SY1010_019", {sql_text(id), sql_text("99999999")}).c_str());
        if (a != 0 && std::atoi(first_value(sys.get(), "SY1010_019", {sql_text(id), sql_text(*r[15])}).c_str()) == 0)
            continue;
        auto key_values = [&](const std::vector<row>& bindings) {
            std::vector<sql_value> v;
            for (int c = 1; c <= 6; ++c)
                v.push_back(sql_text(*bindings[0][std::size_t(c)]));
            v.push_back(sql_text(*first[4]));
            v.push_back(sql_text(*first[6]));
            return v;
        };
        const std::vector<row> old_bindings = rows_of(sys.get(), "SY1010_020", {sql_text(id)});
        if (!old_bindings.empty()) {
            EXPECT_EQ(change(sys.get(), "SY1010_021", {sql_text(id)}), 0);
            if (!rows_of(sys.get(), "SY1010_024", key_values(old_bindings)).empty()) {
                EXPECT_EQ(change(sys.get(), "SY1010_023", {sql_text(id)}), 0);
            }
        }
        const std::vector<row> new_bindings = rows_of(staging.get(), "SY1010_020", {sql_text(id)});
        if (!new_bindings.empty() && !removed) {
            EXPECT_EQ(write_rows(sys.get(), "SY1010_018", new_bindings), 0);
            EXPECT_EQ(write_rows(sys.get(), "SY1010_017", rows_of(staging.get(), "SY1010_024", key_values(new_bindings))), 0);
        }
        EXPECT_EQ(change(sys.get(), "SY1010_025", {sql_text(id)}), 0);
        if (!removed) {
            EXPECT_EQ(write_rows(sys.get(), "SY1010_015", rows_of(staging.get(), "SY1010_026", {sql_text(id)})), 0);
        }
        EXPECT_EQ(change(sys.get(), "SY1010_027", {sql_text(id)}), 0);
        if (!removed) {
            EXPECT_EQ(write_rows(sys.get(), "SY1010_014", rows_of(staging.get(), "SY1010_028", {sql_text(id)})), 0);
        }
        EXPECT_EQ(change(sys.get(), "SY1010_034", {sql_text(id)}), 0);
        EXPECT_EQ(change(sys.get(), "SY1010_035", {sql_text(id)}), 0);
        const std::string& d = *r[15];
        EXPECT_EQ(change(sys.get(), "SY1010_036", {sql_text(d.substr(0, 4) + d.substr(5, 2) + d.substr(8, 2)), sql_text(*r[1])}), 0);
    }
    EXPECT_EQ(column0(sys.get(), "SELECT QuestID || ':' || QuestTitle FROM QuestInfo ORDER BY QuestID"),
              (std::vector<std::string>{"01000011:問題&lt;01000011", "01000012:改訂", "01000014:追加"}));
    EXPECT_EQ(column0(sys.get(), "SELECT QuestID || ChapterKeyID || SectionKeyID FROM QuestKeyBSInfo ORDER BY 1"),
              (std::vector<std::string>{"010000111112", "0100001121", "010000122122", "0100001411"}));
    EXPECT_EQ(column0(sys.get(), "SELECT KeyID FROM KeyInfo ORDER BY KeyID"),
              (std::vector<std::string>{"11", "12", "13", "14", "15", "21", "22"}));
    EXPECT_EQ(column0(sys.get(), "SELECT ItemID FROM ItemInfo ORDER BY 1"), (std::vector<std::string>{"01000014_01"}));
    EXPECT_EQ(column0(sys.get(), "SELECT QuestID FROM FavoriteQuest ORDER BY 1"), (std::vector<std::string>{"01000012"}));
    EXPECT_EQ(column0(sys.get(), "SELECT Edition || ' ' || QuestCount FROM BookInfo"), (std::vector<std::string>{"20130401 3"}));
    // The same package again changes nothing: every problem is as new as the package.
    EXPECT_EQ(first_value(sys.get(), "SY1010_019", {sql_text("01000012"), sql_text("2013/04/01")}), "0");
    EXPECT_EQ(first_value(sys.get(), "SY1010_019", {sql_text("01000012"), sql_text("99999999")}), "1");
    EXPECT_EQ(first_value(sys.get(), "SY1010_029", {sql_text("01000001")}), "01000001");
}

TEST_F(databases, CopiesSkipRowsWhoseKeyExistsAndDeletionRemovesABook) {
    add_sample_book(sys.get());
    sql_db target;
    make_schema_database(target, dir.root, "varnoSystemTemp.db");
    for (const char* pair : {"SY1010_001/SY1010_010", "SY1010_004/SY1010_013", "SY1010_005/SY1010_014",
                             "SY1010_007/SY1010_016", "SY1010_008/SY1010_017", "SY1010_009/SY1010_018"}) {
        const std::string p = pair;
        const auto rows = rows_of(sys.get(), p.substr(0, 10));
        EXPECT_EQ(write_rows(target.get(), p.substr(11), rows), 0) << p;
        EXPECT_EQ(write_rows(target.get(), p.substr(11), rows), 0) << p;  // a repeated row gives 19 and is skipped
    }
    EXPECT_EQ(change(target.get(), "SY1010_010", {sql_text("01"), sql_text("x")}), SQLITE_CONSTRAINT);
    EXPECT_EQ(first_value(target.get(), "DL1060_019"), "3");
    EXPECT_EQ(first_value(target.get(), "DL1060_023"), "3");
    // Deleting the book in one transaction.
    sqlite3* db = target.get();
    const std::vector<std::string> ids = column0(db, named_statement("DL1060", "DL1060_002"), {sql_text("01000001")});
    ASSERT_EQ(ids.size(), 3u);
    ASSERT_EQ(sql_begin(db), 0);
    EXPECT_EQ(change(db, "DL1060_003", {sql_text("01000001")}), 0);
    EXPECT_EQ(change(db, "DL1060_007", {sql_text("01000001")}), 0);
    for (const std::string& id : ids) {
        EXPECT_EQ(change(db, "DL1060_008", {sql_text(id)}), 0);
        EXPECT_EQ(change(db, "DL1060_011", {sql_text(id)}), 0);
    }
    EXPECT_EQ(change(db, "DL1060_013", {sql_text("01000001")}), 0);
    EXPECT_EQ(change(db, "DL1060_014", {sql_text("01000001")}), 0);
    ASSERT_EQ(sql_commit(db), 0);
    for (const char* count : {"DL1060_015", "DL1060_019", "DL1060_022", "DL1060_023"})
        EXPECT_EQ(first_value(db, count), "0") << count;
    EXPECT_EQ(first_value(db, "DL1060_016"), "1");
}

TEST_F(databases, PrintHeadTemplatesAndTheShippedRows) {
    std::ifstream in(std::string(VARNO_SOURCE_DIR) + "/resources/database/template_rows.sql");
    std::ostringstream rows;
    rows << in.rdbuf();
    exec_sql(sys.get(), rows.str());
    const auto heads = rows_of(sys.get(), "T_PRINTHEADTABLE_S003");
    ASSERT_GE(heads.size(), 3u);
    for (const row& h : heads) {
        EXPECT_LT(std::atoi(h[0]->c_str()), 10000000);  // built-in templates
        EXPECT_TRUE(h[2]->starts_with("<frame type=\"ptheader\""));
        EXPECT_TRUE(h[2]->ends_with("</frame>"));
    }
    EXPECT_EQ(change(sys.get(), "T_PRINTHEADTABLE_I001",
                     {sql_text("10000000"), sql_text("新しいプリントヘッド1"), sql_text(std::string(20000, 'x')),
                      sql_text("201503071105")}),
              0);
    EXPECT_EQ(change(sys.get(), "T_PRINTHEADTABLE_U001", {sql_text("改名"), sql_text("10000000")}), 0);
    EXPECT_EQ(*rows_of(sys.get(), "T_PRINTHEADTABLE_S009").back()[1], "改名");
    EXPECT_EQ(rows_of(sys.get(), "T_PRINTHEADTABLE_S009").back()[2]->size(), 20000u);
    EXPECT_EQ(first_value(sys.get(), "T_PRINTHEADTABLE_S008"), std::to_string(heads.size() + 1));
    EXPECT_EQ(change(sys.get(), "T_PRINTHEADTABLE_D001", {sql_text("10000000")}), 0);
    EXPECT_EQ(rows_of(sys.get(), "VN1010_002").size(), 0u);  // categories without books are not offered
    EXPECT_EQ(rows_of(sys.get(), "M_MYDBKEYINFO_S004").size(), 4u);
    // Categories of own problems carry their kind as the first digit.
    for (const row& c : rows_of(sys.get(), "M_MYDBKEYINFO_S004"))
        EXPECT_EQ(c[0]->substr(1), "0000000");
    const auto conversion = rows_of(sys.get(), "M_CONVERTTITLE_S002");
    EXPECT_EQ(first_value(sys.get(), "M_CONVERTTITLE_S003"), std::to_string(conversion.size()));
    auto replacement_of = [&](const std::string& c) {
        for (const row& r : conversion)
            if (*r[1] == c) return *r[2];
        return c;
    };
    EXPECT_EQ(replacement_of("ァ"), replacement_of("ｱ"));
    EXPECT_EQ(replacement_of("ア"), "あ");
    EXPECT_EQ(replacement_of("Ａ"), "a");
}

}  // namespace

namespace {

// A generated book of n problems with ids starting with the prefix: sort
// numbers tied by threes with a fraction now and then, deleted problems (a
// NULL delete flag counting as kept), paths of one to six levels with padded
// and blank keys, keys the book does not know, a second path stored after
// the first but before it in key order, a blank path and no path.
void add_generated_book(sqlite3* db, const std::string& book, const std::string& prefix, int n) {
    const std::string rows = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                             std::to_string(n - 1) + ") ";
    const std::string id = "printf('" + prefix + "%04d', i)";
    exec_sql(db, "INSERT INTO BookInfo VALUES ('" + book + "','01','01','01','生成" + book +
                     "',1,'1','0','中学数学','P','','20120401',9,'版元');"
                     "INSERT INTO KeyInfo VALUES ('C0','" + book + "','K1','章0',1,''),('C1','" + book +
                     "','K1','章1',2,''),('C2','" + book + "','K1','章2',3,''),('S0','" + book +
                     "','K2','節0',1,''),('S1','" + book + "','K2','節1',2,''),('I0','" + book +
                     "','K3','項0',1,''),('I1','" + book + "','K3','項1',2,''),('X1','" + book +
                     "','K4','内容1',1,''),('X3','" + book + "','K6','内容3',3,''),('A0','" + book +
                     "','K1','前の章',0,'');");
    exec_sql(db, rows + "INSERT INTO QuestInfo SELECT " + id + ", '" + book + "', '問題' || i, i % 5, '" + book +
                     "', i % 40, '01', i, 'T1', CASE WHEN i % 11 = 0 THEN 1 WHEN i % 13 = 0 THEN NULL ELSE 0 END, "
                     "'V1', CASE WHEN i % 97 = 5 THEN i / 3 + 0.5 ELSE i / 3 END, '基本', 'S', '知識', '2012/04/01', "
                     "0, '' FROM n");
    exec_sql(db, rows + "INSERT INTO QuestKeyBSInfo SELECT " + id +
                     ", CASE WHEN i % 19 = 0 THEN '  ' ELSE 'C' || (i % 4) END, CASE WHEN i % 6 >= 1 THEN 'S' || "
                     "(i % 3) ELSE '' END, CASE WHEN i % 6 >= 2 THEN ' I' || (i % 2) ELSE '' END, CASE WHEN i % 6 >= "
                     "3 THEN 'X1' ELSE '' END, CASE WHEN i % 6 >= 4 THEN '   ' ELSE '' END, CASE WHEN i % 6 >= 5 "
                     "THEN 'X3 ' ELSE '' END FROM n WHERE i % 7 <> 0");
    exec_sql(db, rows + "INSERT INTO QuestKeyBSInfo SELECT " + id + ", 'A0', '', '', '', '', '' FROM n WHERE i % 5 = 0");
}

// The book's problems in the load's order with their sort numbers' storage
// classes.
struct ordered_key {
    book_load_key key;
    bool integer = false;
};
std::vector<ordered_key> ordered_keys(sqlite3* db, const std::string& book) {
    std::vector<ordered_key> out;
    std::string msg;
    sql_query(db, "SELECT QuestSortNo, QuestID FROM QuestInfo WHERE FolderName = ? ORDER BY QuestSortNo, QuestID",
              {sql_text(book)},
              [&](const sql_row& r) {
                  ordered_key& k = out.emplace_back();
                  k.integer = r.type(0) == SQLITE_INTEGER;
                  k.key.sort = k.integer ? std::stoll(std::string(r.text(0))) : 0;
                  k.key.id = r.text(1);
                  return SQL_NEXT_ROW;
              },
              msg);
    return out;
}

// The parts cut before the places of the ordered keys; none when a bound's
// sort number is not an integer.
std::vector<book_load_part> parts_cut_at(const std::vector<ordered_key>& keys, const std::vector<std::size_t>& cuts) {
    std::vector<book_load_part> parts;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= cuts.size(); ++i) {
        const std::size_t to = i < cuts.size() ? cuts[i] : keys.size();
        if (!keys[from].integer || !keys[to - 1].integer) return {};
        parts.push_back({keys[from].key, keys[to - 1].key});
        from = to;
    }
    return parts;
}

// The records of a load in parts, checking that the progress comes on this
// thread and tells every record but the last.
std::vector<QuestSelectStyType> load_in_parts(sqlite3* db, const std::filesystem::path& folder, int64_t category,
                                              const std::string& book, const std::vector<book_load_part>& parts) {
    std::vector<QuestSelectStyType> out;
    std::size_t told = 0;
    const auto caller = std::this_thread::get_id();
    EXPECT_EQ(load_book_records(db, folder, category, book, parts, out,
                                [&](std::size_t n) {
                                    EXPECT_EQ(std::this_thread::get_id(), caller);
                                    told += n;
                                    return true;
                                }),
              1);
    EXPECT_EQ(told, out.empty() ? 0 : out.size() - 1);
    return out;
}

// The rows of the parts' statements one after another.
std::vector<typed_row> rows_in_parts(sqlite3* db, int64_t category, const std::string& book,
                                     const std::vector<book_load_part>& parts) {
    std::vector<typed_row> out;
    for (const book_load_part& p : parts) {
        const auto rows = typed_rows(db, named_statement("VN1020", "VN1020_004"),
                                     {sql_int(category), sql_text(book), sql_int(p.first.sort), sql_text(p.first.id),
                                      sql_int(p.last.sort), sql_text(p.last.id)});
        out.insert(out.end(), rows.begin(), rows.end());
    }
    return out;
}

}  // namespace

TEST_F(databases, ABookLoadedInPartsGivesTheRowsAndRecordsOfItsLoadInOne) {
    add_awkward_books(sys.get());
    add_generated_book(sys.get(), "01000003", "0103", 1200);
    add_generated_book(sys.get(), "01000004", "0104", 40);
    sqlite3* db = sys.get();
    // Every book split as the search window splits it, under its category
    // and another: a book with a problem without a sort number loads in one.
    EXPECT_TRUE(split_book_load(db, "01000001", 4, 1).empty());
    for (const std::string& book : column0(db, "SELECT BookID FROM BookInfo ORDER BY BookID"))
        for (const int category : {1, 3}) {
            SCOPED_TRACE(book + " in category " + std::to_string(category));
            const auto one = load_in_parts(db, dir.root, category, book, {});
            const auto parts = split_book_load(db, book, 4, 10);
            EXPECT_EQ(records_fields(load_in_parts(db, dir.root, category, book, parts)), records_fields(one));
            if (!parts.empty()) {
                EXPECT_EQ(rows_in_parts(db, category, book, parts),
                          typed_rows(db, named_statement("VN1020", "VN1020_001"), {sql_int(category), sql_text(book)}));
            }
        }
    // The large book's parts: about equal, one after another over all its
    // problems, deleted ones included.
    const auto keys = ordered_keys(db, "01000003");
    const auto parts = split_book_load(db, "01000003", 4, 100);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(split_book_load(db, "01000003", 4, 301).size(), 3u);
    EXPECT_TRUE(split_book_load(db, "01000003", 1, 1).empty());
    std::size_t at = 0;
    for (const book_load_part& p : parts) {
        EXPECT_EQ(p.first.id, keys[at].key.id);
        while (at < keys.size() && keys[at].key.id != p.last.id) ++at;
        ASSERT_LT(at, keys.size());
        ++at;
    }
    EXPECT_EQ(at, keys.size());
    const std::vector<typed_row> whole =
        typed_rows(db, named_statement("VN1020", "VN1020_001"), {sql_int(1), sql_text("01000003")});
    EXPECT_EQ(rows_in_parts(db, 1, "01000003", parts), whole);
    const auto one = records_fields(load_in_parts(db, dir.root, 1, "01000003", {}));
    ASSERT_GT(one.size(), 1000u);
    EXPECT_EQ(records_fields(load_in_parts(db, dir.root, 1, "01000003", parts)), one);
    // Parts that overlap by a problem, or leave one out, give other records.
    std::vector<book_load_part> overlapping = parts, gap = parts;
    overlapping[1].first = overlapping[0].last;
    gap[1].first = keys[2].key;
    gap[0].last = keys[0].key;
    EXPECT_NE(records_fields(load_in_parts(db, dir.root, 1, "01000003", overlapping)), one);
    EXPECT_NE(records_fields(load_in_parts(db, dir.root, 1, "01000003", gap)), one);
    // The small book cut at every place, and at pairs of places next to
    // each other and farther apart.
    const auto small_keys = ordered_keys(db, "01000004");
    const auto small_rows = typed_rows(db, named_statement("VN1020", "VN1020_001"), {sql_int(1), sql_text("01000004")});
    const auto small_one = records_fields(load_in_parts(db, dir.root, 1, "01000004", {}));
    std::size_t tried = 0;
    for (std::size_t a = 1; a < small_keys.size(); ++a)
        for (const std::size_t b : {a, a + 1, a + 7}) {
            if (b >= small_keys.size()) continue;
            const auto cut = parts_cut_at(small_keys, b == a ? std::vector<std::size_t>{a} : std::vector<std::size_t>{a, b});
            if (cut.empty()) continue;
            SCOPED_TRACE("cut at " + std::to_string(a) + " and " + std::to_string(b));
            ++tried;
            EXPECT_EQ(rows_in_parts(db, 1, "01000004", cut), small_rows);
            EXPECT_EQ(records_fields(load_in_parts(db, dir.root, 1, "01000004", cut)), small_one);
        }
    EXPECT_GT(tried, 80u);
}

TEST_F(databases, AStopInABookLoadedInPartsKeepsTheRecordsFinishedBeforeIt) {
    add_generated_book(sys.get(), "01000003", "0103", 1200);
    sqlite3* db = sys.get();
    const auto parts = split_book_load(db, "01000003", 4, 100);
    ASSERT_EQ(parts.size(), 4u);
    const auto one = records_fields(load_in_parts(db, dir.root, 1, "01000003", {}));
    const auto threads = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                             std::filesystem::directory_iterator());
    };
    const auto before = threads();
    // Stopped in the first part, while the caller follows a later one, and
    // as the last record is told; in one part as well.
    for (const std::size_t stop_at : {std::size_t(10), std::size_t(600), one.size() - 1})
        for (const bool in_parts : {true, false}) {
            SCOPED_TRACE(std::to_string(stop_at) + (in_parts ? " in parts" : " in one"));
            std::vector<QuestSelectStyType> out;
            std::size_t told = 0;
            EXPECT_EQ(load_book_records(db, dir.root, 1, "01000003", in_parts ? parts : std::vector<book_load_part>{},
                                        out,
                                        [&](std::size_t n) {
                                            told += n;
                                            // The other parts get well on before the stop.
                                            if (told >= stop_at && in_parts)
                                                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                            return told < stop_at;
                                        }),
                      0);
            EXPECT_EQ(threads(), before);
            EXPECT_GE(out.size(), stop_at);
            EXPECT_LE(out.size(), one.size());
            const auto got = records_fields(out);
            EXPECT_EQ(got, std::vector<std::string>(one.begin(), one.begin() + std::ptrdiff_t(got.size())));
        }
}

TEST_F(databases, TheLoaderJoinsTheLevelsOfABookAsTheStatementOfOneRowPerLevel) {
    add_awkward_books(sys.get());
    add_awkward_keys(sys.get());
    add_generated_book(sys.get(), "01000003", "0103", 1200);
    EXPECT_GT(expect_loader_joins_as_statement(sys.get(), dir.root), 2500u);
    // What the awkward keys give: the blob id and the blob key type match
    // nothing but blobs, the tabbed key is not trimmed.
    std::vector<QuestSelectStyType> out;
    ASSERT_EQ(load_book_records(sys.get(), dir.root, 1, "01000001", {}, out, {}), 1);
    const auto at = [&](const std::string& id) -> const QuestSelectStyType& {
        const auto it = std::find_if(out.begin(), out.end(), [&](const auto& r) { return r.problem_id == id; });
        EXPECT_NE(it, out.end()) << id;
        return it == out.end() ? out.front() : *it;
    };
    const QuestSelectStyType& all = at("01000031");
    EXPECT_EQ(all.levels[0].name, "型なし");
    EXPECT_EQ(all.levels[0].heading_code, "");
    EXPECT_EQ(all.levels[0].level_kind, 1);
    EXPECT_EQ(all.levels[1].heading_name, "");  // K5 as a text is not the blob key type
    EXPECT_EQ(all.levels[1].sort_number, 2);
    EXPECT_EQ(all.levels[2].level_kind, 0);  // the level kind "x"
    EXPECT_EQ(all.levels[2].sort_number, 0);
    EXPECT_EQ(all.levels[4].heading_name, "blobの型");
    EXPECT_EQ(all.levels[5].name, "第1章");  // the text id, not the blob
    const QuestSelectStyType& tabbed = at("01000032");
    EXPECT_EQ(tabbed.levels[0].code, "\t11");
    EXPECT_EQ(tabbed.levels[0].name, "");
    EXPECT_EQ(tabbed.levels[1].name, "小文字");
}

TEST_F(databases, TheLoaderJoinsInSqlABookWhoseKeysSqliteComparesOtherwise) {
    // Each database's tables declared otherwise than the shipped ones: the
    // loads agree whether the loader joins them (paths of any storage
    // class, NULL keys) or leaves them to SQL (keys compared as numbers,
    // without case, or a key twice, problems without rowids).
    const struct {
        const char* name;
        const char* table;
        const char* declared;
        const char* more;
        const char* options = "";
    } cases[] = {
        {"paths_untyped", "QuestKeyBSInfo",
         "QuestID TEXT NOT NULL, ChapterKeyID, SectionKeyID, ItemKeyID, Content1KeyID, Content2KeyID, Content3KeyID",
         "INSERT INTO QuestKeyBSInfo VALUES ('01000033',11,NULL,13,NULL,NULL,NULL),('01000033',NULL,NULL,NULL,NULL,"
         "NULL,NULL),('01000018',12.0,x'3131',NULL,' 14',NULL,16)"},
        {"ids_numbers", "KeyInfo", "KeyID INTEGER NOT NULL, BookID TEXT NOT NULL, KeyTypeCode TEXT, KeyName TEXT, "
                                   "KeySortNo INTEGER, KeyNote TEXT",
         "INSERT INTO QuestKeyBSInfo VALUES ('01000033','011','12.0','','','','')"},
        {"ids_without_case", "KeyInfo", "KeyID TEXT COLLATE NOCASE NOT NULL, BookID TEXT NOT NULL, KeyTypeCode TEXT, "
                                        "KeyName TEXT, KeySortNo INTEGER, KeyNote TEXT",
         "INSERT INTO QuestKeyBSInfo VALUES ('01000033','1a','','','','','')"},
        {"problems_without_rowid", "QuestInfo",
         "QuestID TEXT NOT NULL PRIMARY KEY, FolderName TEXT, QuestTitle TEXT, LevelCode INTEGER, BookID TEXT, "
         "PageNo TEXT, CategoryCode TEXT, QuestNo TEXT, TypeCode TEXT, DeleteFlag INTEGER DEFAULT 0, ViewpointCode TEXT, "
         "QuestSortNo INTEGER, TypeName TEXT, SourceCode TEXT, ViewpointName TEXT, UpdateDate TEXT, SubQuestCount "
         "INTEGER, SourceName TEXT",
         "SELECT 1", " WITHOUT ROWID"},
        {"id_twice", "KeyInfo", "KeyID TEXT NOT NULL, BookID TEXT NOT NULL, KeyTypeCode TEXT, KeyName TEXT, "
                                "KeySortNo INTEGER, KeyNote TEXT",
         // a content level's key twice takes two content slots in whichever order
         "INSERT INTO KeyInfo VALUES ('14','01000001','K4','二つ目の14',4,'')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = dir.root / c.name;
        std::filesystem::create_directories(folder);
        sql_db db;
        make_schema_database(db, folder, kSystemDatabase);
        exec_sql(db.get(), std::string("DROP TABLE ") + c.table + "; CREATE TABLE " + c.table + " (" + c.declared + ")" +
                               c.options);
        add_awkward_books(db.get());
        add_awkward_keys(db.get());
        exec_sql(db.get(), c.more);
        EXPECT_GT(expect_loader_joins_as_statement(db.get(), folder), 30u);
    }
}
