// The favourites and the issue history of the problem database, and the
// favourite and issued marks of the loaded records, which follow the
// database file: whenever its last-write time moves (a write of this or of
// another running instance), the marks are cleared and read again. Every
// value is bound; the book lists are placeholders, one a book.
#pragma once

#include <string>
#include <vector>

#include "main/search/quest_main.h"

// A FavoriteQuest write with a constraint violation (the row is there, or
// is not) counts as done. 1 done, 0 failed.
int AddFavourite(quest_state& q, const std::string& title, const std::string& problem_id, const std::string& book_id);
int DeleteFavourite(quest_state& q, const std::string& problem_id, const std::string& book_id);
int UpdateFavouriteLabel(quest_state& q, const std::string& problem_id, const std::string& book_id,
                         const std::string& label);
// The current problem (Mondai index × 1000 + sub-number) as a favourite,
// own problems with the book id "80000000". 0 when there is none.
int AddCurrentToFavourites(quest_state& q, int32_t current_code, const std::string& title);

// Favourites of the selected books (and the own problems) into the array,
// with their marks.
void LoadFavourites(quest_state& q);
// The issued marks of the selected books' problems.
void LoadIssueMarks(quest_state& q);
// Issues between two 14-digit times of a kind (below 1: every kind). 1 when
// a row was read.
int LoadIssueHistory(quest_state& q, const std::string& start, const std::string& end, int32_t kind);
int GetIssueHistory(quest_state& q, const std::string& problem_id, const std::string& book_id,
                    std::vector<tagHistQuestion>& out);
int CountIssues(quest_state& q, const std::string& problem_id, const std::string& book_id);
int CountFavourites(quest_state& q, const std::string& problem_id, const std::string& book_id);

// Re-reads the marks when the database file's time changed, or always with
// force.
void RefreshMarksIfDbChanged(quest_state& q, bool force);
