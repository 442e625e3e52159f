// Folders and files of the parts of a worksheet: formula documents (".zqe"),
// figure documents (".zqd") and the pictures beside them (".emf"), kept per
// problem, per print head and per answer sheet below the per-process work
// folder. The formula host, the figure-editor jobs, layout access, the
// package writer, the clipboard and the editing commands all take their part
// paths from here. Nothing here creates a folder or tests that a file exists.
//
// Paths are UTF-8 std::filesystem::path values; the folder names of the
// original layout are kept ("Parts", "Parts2", "Original", "AnswerPrint",
// "Printhead/%03d/QuestHead" …).
#pragma once

#include "main/document/records/work_modes.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct fcmini_ctx;
struct mondai_array;

// One print of the worksheet's print table: its identifier and the column
// count of its print style.
struct print_table_entry {
    int32_t id = 0;
    int32_t columns = 1;
};

// What the part paths read of the worksheet view.
struct part_path_view {
    int32_t work_mode = 1;     // 1 print editing, 6 answer-sheet editing, 7 user-problem management
    int32_t print_choice = 0;  // answer-sheet editing: the print id of the print selector's item
    std::vector<print_table_entry> prints;   // the print table, in print order
    const mondai_array* problems = nullptr;  // the worksheet's problem array
    int32_t mydb_edit = 0;                   // IsMyDbEditState: user-problem editing of a problem
    int32_t process_id = 0;                  // 0: this process
};

// The process id of the per-process work folder.
int32_t part_process_id(const part_path_view& view);
// "%04d" of a number (more digits when it has more), "%03d" and "%08d".
std::string part_number_text(int32_t value, int width);

// The print of the answer-sheet print selector: the first print-table entry
// whose id equals the selector's item, else the first entry; null when the
// table is empty.
const print_table_entry* chosen_print(const part_path_view& view);

// The work root: the context's `temp_root`; when that is empty, the data
// root's "Temp" folder.
std::filesystem::path GetWorkRoot(const fcmini_ctx& ctx);
// The per-process work folder: the work root and the process id ("%04d").
std::filesystem::path MakeProcessFolderPath(const fcmini_ctx& ctx, const part_path_view& view);

// The work sub-folder name of the first problem whose id is the problem id
// printed "%08d", or null when there is none or its folder is "00000000".
const std::string* FindMondaiFolderName(const part_path_view& view, int32_t problem_id);

// The folders of a problem's parts (see the .cpp for the layout).
std::filesystem::path MakeProblemFolderPath(const fcmini_ctx& ctx, const part_path_view& view,
                                            int32_t problem_id);
std::filesystem::path MakePartsFolderPath(const fcmini_ctx& ctx, const part_path_view& view,
                                          int32_t problem_id);
std::filesystem::path MakeProblemPartsFolderPath(const fcmini_ctx& ctx, const part_path_view& view,
                                                 int32_t problem_id);
// The problem parts folder with a final separator.
std::filesystem::path MakeProblemPartsPath(const fcmini_ctx& ctx, const part_path_view& view,
                                           int32_t problem_id);

// "frm" and the part number plus 1 as "%03d" (part 999 gives "frm1000").
std::string MakePartStem(int32_t part_number);
std::string MakeFormulaPartName(int32_t part_number);  // the stem and ".zqe"
std::string MakeFigurePartName(int32_t part_number);   // the stem and ".zqd"
std::filesystem::path MakeFormulaPartPath(const fcmini_ctx& ctx, const part_path_view& view,
                                          int32_t problem_id, int32_t part_number);
std::filesystem::path MakeFigurePartPath(const fcmini_ctx& ctx, const part_path_view& view,
                                         int32_t problem_id, int32_t part_number);

// The path without its last four characters (none when it has four or
// fewer), followed by ".emf": the picture of a part document.
std::filesystem::path ReplaceExtensionWithEmf(const std::filesystem::path& path);

// Part-location kinds of a figure edit.
enum : int32_t { PART_LOCATION_PROBLEM = 0, PART_LOCATION_QUESTION_HEAD = 1, PART_LOCATION_ANSWER_HEAD = 2 };

// The figure document that a figure-editor job edits (the job's part
// folder): by the part-location kind, with the job's work root taken as it
// is (no "Temp" fallback). In answer-sheet editing kind 0 is the answer
// print's parts folder and kind 1 its answer-sheet head, both numbered by
// the print selector's item as it is; elsewhere kind 0 is the problem's
// figure part, kinds 1 and 2 the question and answer heads of the head
// number. An empty path for any other kind: the job keeps its document.
std::filesystem::path MakeFigureJobPartPath(const fcmini_ctx& job, const part_path_view& view,
                                            int32_t problem_id, int32_t part_number, int32_t kind,
                                            int32_t head_number);
// The folder of the formula part that a formula edit opens, by the same
// rules below the per-process work folder of the work root: in answer-sheet
// editing the answer print's parts folder (kind 0) or its answer-sheet head
// (kind 1); elsewhere the problem's parts folder (kind 0), the question head
// (1) or the answer head (2) of the head number. Empty for any other kind.
std::filesystem::path MakeFormulaEditFolder(const fcmini_ctx& ctx, const part_path_view& view, int32_t problem_id,
                                            int32_t kind, int32_t head_number);
