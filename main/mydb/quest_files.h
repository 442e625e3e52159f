// The folders and files of an own problem below the data root:
//
//   UserCreate/Question/<id>/<id>.vndat        the problem file (scrambled)
//   UserCreate/Question/<id>/Parts/<id>_D       its formula and figure parts
//
// Only ids of eight digits beginning with 8 name folders. Here: the paths,
// the removal of page and column breaks and of source notes from the texts
// the registration works on, the writing of the problem file with its
// limits, the removal of what a failed registration made, and the question
// whether the problem at the caret has sub-questions switched off.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "main/search/records/mydb_quest.h"
#include "main/search/records/mondai.h"
#include "main/search/records/worksheet_tree.h"

// The limits of a problem file: UTF-8 bytes and line breaks.
constexpr std::size_t kMaxQuestFileBytes = 500000;
constexpr int kMaxQuestFileLines = 5120;
// The message of a problem file that cannot be written (the table has none).
constexpr const char* kQuestFileUnwritable = "問題ファイルを書き込めません。（%s）";

// The value of a text of digits (0 when it holds anything else), and of the
// digits a text begins with (0 without any).
int digits_number(std::string_view text);
int leading_number(std::string_view text);

// The problem's folder, file and parts folder; empty for an id that may not
// name a folder.
std::filesystem::path own_problem_folder(const std::filesystem::path& data_root, std::string_view id);
std::filesystem::path own_problem_file(const std::filesystem::path& data_root, std::string_view id);
std::filesystem::path own_parts_folder(const std::filesystem::path& data_root, std::string_view id);

// One pass of the break removal over the text for the tag ("<pgbreak />"
// or "<cbreak />"): a break between two paragraphs joins them, a break
// after a frame's last paragraph goes alone; with after_frames also a break
// directly after a frame end (or two characters after it, with those
// characters) goes. True when the
// pass found a break at all.
bool RemoveBreakPass(std::u16string& text, std::u16string_view tag, bool after_frames);

// The source notes of a worksheet text removed as the problem file's frames
// lose them (the note, the end of its paragraph and the next paragraph's
// start tag; only the note when a table follows).
void RemoveSourceSpans(std::u16string& text);

// What the final stage of the save leaves on the sheet.
struct quest_written {
    std::u16string document;  // the problem's worksheet text, source notes removed
    int32_t new_number = 0, source_number = 0;
};

// The final stage of the save (`WriteQuestFile`): the worksheet text's
// source notes removed and kept with the two numbers, the problem file text
// checked against the limits and written scrambled. 0; -1 when the text is
// too long or has too many lines (nothing written) or cannot be written
// (after a message naming the file).
int WriteQuestFile(quest_written& sheet, std::u16string worksheet_text, std::u16string_view file_text,
                   std::string_view source_id, const tagFcminiMydbQuestInfo& record,
                   const std::filesystem::path& data_root);

// Removes the parts area (Parts) of the record's problem; the problem folder
// and a written file stay. 1.
int RemoveQuestParts(const tagFcminiMydbQuestInfo& record, const std::filesystem::path& data_root);
// Removes the whole folder of a problem that a failed registration made.
void RemoveQuestFolder(const std::filesystem::path& data_root, std::string_view id);

// 1 when a sub-question item of the problem (by id) is unticked under any of
// its large-problem items in the worksheet tree; every item is walked.
int HasHiddenSubQuestions(const worksheet_tree& tree, const mondai_array& problems, std::string_view problem_id);

// Writes the text scrambled into a file of a package's work tree, from which
// the package is made, or the imported problems are placed, at once: a
// plain write, without the flush and rename of a file the teacher keeps.
// 0; -1 when it cannot be written.
int write_work_text(std::string_view text, const std::filesystem::path& path);

// Places the problem folder from (in a package's work tree) as target,
// which must not exist: renamed when both lie on one file system, else
// copied and removed; its folders get the mode a copy gives (0777 less the
// umask). True when it is in place.
bool place_problem_folder(const std::filesystem::path& from, const std::filesystem::path& target);
