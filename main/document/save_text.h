// Save texts: the short line-oriented texts, stored scrambled, that a
// worksheet package carries beside its document: the worksheet's save text
// (its print style, the school level when it was saved, the book titles,
// the counter set and the problem tree), the answer-print save text of
// every print, and the own-problem record text. Old versions of the program
// saved a bare save text of an older layout instead of a package (the
// legacy save file); it is still read.
//
// Every line ends with CR LF. Readers and writers return 1, or 0 with one
// message for the teacher in msg.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "main/compose/id_set.h"
#include "main/document/print_doc.h"
#include "main/document/print_table.h"
#include "main/document/records/print_style.h"
#include "main/search/records/mydb_quest.h"
#include "main/search/records/tree_rec.h"

// The program's version; the version line drops its last component.
constexpr std::string_view kProgramVersion = "2.1.1";

// The messages of the save-text readers and writers.
constexpr std::string_view kSaveTextNoMemory = "メモリが不足しています。";
constexpr std::string_view kSaveTextUnreadable =
    "ファイルが読みとれません。VARNOの保存ファイルでない可能性があります。";
constexpr std::string_view kSaveTextDamaged = "ファイル(%s)が壊れています。";
constexpr std::string_view kSaveTextNotVarno = "このファイルはVARNOの保存データではありません。";
constexpr std::string_view kSaveTextWriteFailed = "保存ファイルの書き出しに失敗しました";

// The book table holds at most this many entries in a save text; a legacy
// name list at most this many names.
constexpr std::size_t kSaveTextBooks = 100;
// A title is written with at most this many UTF-8 bytes.
constexpr std::size_t kSaveTextTitleBytes = 511;

// "VNXS:" + the version without its last component + "00": "VNXS:2.100".
std::string save_text_version_line();
// The version number of a first line (major × 1000 + the digits after the
// point: "VNXS:2.100" 2100, "VNXS:1.0" 1000, "VNXS:1.001" 1001), or -1 when
// its first eight characters are not one of the accepted prefixes; with
// legacy_only only "VNXS:1.0" is accepted.
int32_t save_text_version(std::string_view first_line, bool legacy_only = false);
// The damaged-file message for the path.
std::string save_text_damaged(const std::filesystem::path& path);

// The worksheet's save text, in the current layout: version, style string,
// book category, the book titles (at most 100, "," between), the counter
// set, the tree record count and the problem-tree text (lines ending with
// a line feed, each written with CR LF).
int write_save_text(const std::filesystem::path& target, std::string_view style_string,
                    const std::vector<book_table_entry>& books, const id_set& ids, int32_t tree_count,
                    int32_t book_category, std::string_view tree_text, std::string& msg);

// What a save text's reader gives back.
struct save_text_read {
    int32_t version = 0;
    // The legacy layout only: the name list (at most 100), the counter set
    // (from version 1002 on) and the tree records.
    std::vector<std::u16string> names;
    id_set ids;
    CTreeRec tree;
};

// Reads the version and style lines (both layouts) and, with legacy, the
// rest of the legacy layout with tree_count tree records. Texts older than
// 1.2 get the show flags of their order, no source number, no page break
// per problem and number style codes for sample labels; older than 1.1 also
// no first-line indents.
int read_save_text(const std::filesystem::path& path, varno_style& style, bool legacy, int32_t tree_count,
                   save_text_read& out, std::string& msg);
// The number of tree-record lines of a legacy save file.
int read_save_text_record_count(const std::filesystem::path& path, int32_t& count, std::string& msg);

// The answer-print save text of one print.
int write_answer_print_text(const std::filesystem::path& target, std::string_view page_style_string,
                            const PrintRecord& record, std::string& msg);
int read_answer_print_text(const std::filesystem::path& path, PrintRecord& record, varno_page_style& page,
                           std::string& msg);

// The own-problem record text: "key:value," parts, one record per own
// problem beginning with its QuestID part. Fills the record of the problem
// with that id (cleared first).
int read_own_problem_record(const std::filesystem::path& path, tagFcminiMydbQuestInfo& record,
                            std::string_view problem_id, std::string& msg);
// The record as the package writer writes it (keys in their fixed order;
// an empty text or a negative number writes the key alone).
std::string FormatMydbProblemRecord(const tagFcminiMydbQuestInfo& record);

// Local time "%Y%m%d%H%M%S" of a time, and back (0 for a malformed text).
std::string save_text_date(int64_t time);
int64_t save_text_parse_date(std::string_view digits);
