// The answer-print merge: releasing a print break joins the print after the
// break to the one before it, and its answer print goes along. The part
// files of the second print's answer print are copied into the first one's
// parts folder under numbers that follow the first print's, the images of
// both get new names from one common numbering, the problem content of the
// second answer text is appended to the first, and the second print's parts
// folder is deleted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PrintTable;
struct PrintHeaderSet;

// One entry of the image rename table: the print (table index) whose text
// names the image, the name there and the image's new name.
struct tagFigureNameItem {
    int32_t print_index = 0;
    std::string src_name;
    std::string new_name;
};
using FigureRenameTable = std::vector<tagFigureNameItem>;

// Adds (print, name) with the new name "figure" + the next number in
// "%03d" + the name's extension; 0 when the pair is there already.
int RegisterFigureName(FigureRenameTable& table, std::string_view name, int32_t print_index);
// The new name of the pair, or none.
std::optional<std::string> FindFigureNewName(const FigureRenameTable& table, int32_t print_index,
                                             std::string_view name);

// The second print's parts folder is not deleted by the merge but kept
// aside ("AnswerPrint/Released/NNN_k") while undo can bring its record
// back. After an undo restored the table, every print whose parts folder is
// missing takes its newest kept folder back.
void BringBackReleasedParts(const PrintTable& table, const std::filesystem::path& work);

// Merges the answer print of record index (1 <= index < count) into record
// index - 1; nothing for other indices, a second answer text without a
// question frame, or an image name that is not a bare file name (1 then,
// with nothing touched). work is the work folder holding "AnswerPrint";
// the view's frame list takes the frames of the second answer text.
// Returns 0 when merged or nothing was to be done.
int MergeAnswerPrintParts(PrintTable& table, int32_t index, const std::filesystem::path& work,
                          PrintHeaderSet& headers);
