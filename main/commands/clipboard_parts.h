// The part folders and part lists of the text clipboard block: the parts
// folder of the frame under the caret (where paste puts the files it copies),
// the folders of a problem's parts below a work folder, the first free part
// number of a folder, and the lists copy writes of the images, formula
// parts and figure parts a fragment names. The folders are those the
// composer reads the parts from (main/compose/part_paths.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "main/compose/part_paths.h"
#include "main/compose/segments.h"

// The frame classes of the part folders: a problem's frame, a print head
// (frame type 20), an all-answers heading (4).
enum : int32_t { PART_CLASS_PROBLEM = 0, PART_CLASS_PRINT_HEAD = 1, PART_CLASS_ALL_ANSWERS = 2 };

// Where the folder rules look: the composed segments, the view's part-path
// state, its display state and the print that holds the caret.
struct part_folder_place {
    const fcmini_ctx* segs = nullptr;
    part_path_view paths;
    int32_t display_state = 2;   // 3: the answer-sheet preview
    int32_t caret_print_id = 0;  // `FindPrintAtCaret`
};

// The caret's frame: its block id, the problem id of its last frame
// segment, its class and frame type; frame_id 0 without a caret frame.
struct caret_frame {
    int32_t frame_id = 0;
    int32_t problem_id = 0;
    int32_t frame_class = PART_CLASS_PROBLEM;
    int32_t frame_type = 0;
};
caret_frame FindCaretFrame(const fcmini_ctx& segs);

// The problem id of the frame as paste names it: the mondai id, or for a
// print head 92,100,000 and for an all-answers heading 92,200,000 plus the
// caret's print id.
int32_t TargetProblemId(const caret_frame& frame, int32_t caret_print_id);

// The parts folder of a problem of the class below the own work folder;
// empty for a class without one. Creates nothing.
std::filesystem::path BuildPartsFolderPath(const part_folder_place& place, int32_t problem_id,
                                           int32_t frame_class);
// `GetCaretPartsFolder`: the parts folder of the caret's frame, created
// with its missing levels; empty when it has none or it cannot be made.
std::filesystem::path GetCaretPartsFolder(const part_folder_place& place);
// The parts folder of a problem below a copying program's work folder, by
// the problem's work sub-folder name (digits; "" when unknown).
std::filesystem::path BuildSourcePartsFolderPath(const std::filesystem::path& base,
                                                 std::string_view folder_name, int32_t problem_id);

// `NextPartNumber`: the highest NNN of the folder's files "frmNNN.zqe" and
// "frmNNN.zqd"; 0 when there is none.
int32_t NextPartNumber(const std::filesystem::path& folder);

// The image entries of the fragment's `<figure src="…"` names, in fragment
// order: each paired with an image segment of a frame between the two frame
// ids whose object name equals it.
std::string CollectImageParts(std::string_view fragment, int32_t start_frame, int32_t end_frame,
                              const part_folder_place& place);
// The part entries of the fragment's formula (`<mobj`) and figure (`<dobj`)
// objects, in fragment order.
std::string CollectFormulaParts(std::string_view fragment, const part_folder_place& place);
std::string CollectFigureParts(std::string_view fragment, const part_folder_place& place);
