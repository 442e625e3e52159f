// The problems of an opened worksheet rebuilt against the installed problem
// database: the problem array, the book table, the book list and the list
// of print ids rebuilt from a package's save text, or, for an old
// single-file worksheet, from the database for the ids of its stored
// worksheet tree; and the small lookups around them. Every lookup runs one
// named statement on the system database with the values from the file
// bound, never formatted into the statement.
//
// A lookup that cannot open the database shows "[M0079] データベースにアクセ
// スできません。" through the document and gives its failure result.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CPrintDoc;

// The print ids of a package in order of first appearance.
using print_id_list = std::vector<int32_t>;

// Rebuilds the problem array, the book table and list and the print ids
// from a package's save text. A save text that cannot be read gives an
// empty array. 1, or 0 with a message (shown by the caller): the damaged-file
// message when a tree line's book folder or problem id is not eight digits,
// the problem array's message when it cannot grow.
// The own problems of the tree take new ids "800%05d" from 1, one per
// distinct old id in order of first appearance; own_ids, when given,
// receives old id → new id, which the package opening goes on numbering
// with, so that the problem array and the document agree.
int LoadPackageProblemList(print_id_list& print_ids, const std::filesystem::path& save_text, CPrintDoc& doc,
                           std::string& msg, std::map<std::string, std::string>* own_ids = nullptr);

// A problem's id in a worksheet text: "mondai-id=\"from\"" and the starts
// of the ids of its formulas and figures ("<mobj id=\"from", "<dobj id=\"from",
// " anchored-mobj=\"from") take the id `to`; nothing else of the text changes.
void RenameProblemId(std::string& text, std::string_view from, std::string_view to);

// Rebuilds the problem array and the stored book table of an old save file
// from the database, for the problem ids of the stored worksheet tree.
void LoadStoredTreeProblems(CPrintDoc& doc);

// 1 when the database does not hold the problem (the document's
// m_problemsMissing is then set), 0 when it does and on every failure.
int IsProblemMissing(std::string_view problem_id, CPrintDoc& doc);
// 1 when the database holds no book of the category, 0 when it holds one
// and on every failure.
int IsBookCategoryMissing(int32_t category, CPrintDoc& doc);
// The book folder numbers of a line of book titles (column 0 of the last
// row); empty when there is none and on every failure.
std::u16string QueryBookList(std::u16string_view titles, CPrintDoc& doc);
// The group value of a book (its category code, column 0 of the last row)
// into value, which stays as it was when no row comes back. 1, or 0 when the
// database cannot be opened.
int LookupProblemGroup(std::string_view book_number, std::string& value, CPrintDoc& doc);
// The book number of a problem id; 0 when the database has no row, -1 when
// it cannot be opened or the program folder cannot be had.
int QueryProblemInt(int32_t problem_id, CPrintDoc& doc);
// The title (UTF-8) of the book of the book folder: 1 with out written
// (emptied first, so no row gives an empty title), 0 when the program folder
// or the database cannot be had (out untouched).
int LookupBookTitle(std::string& out, std::string_view book_folder, CPrintDoc& doc);

// The items of the line between "," (each trimmed) become the titles of
// the stored book table's entries from 0; the first empty item ends them.
void FillBookTitles(CPrintDoc& doc, std::u16string_view line);
// The first line's text before its first "," (trimmed); empty when the
// first line holds no ",". The first line ends at its first line feed, or
// is the whole text when that line feed comes first or there is none.
std::u16string FirstItemOfLine(std::u16string_view text);
// The first line's text after its first ",", up to the line feed, trimmed.
std::u16string ItemsAfterFirstOfLine(std::u16string_view text);
