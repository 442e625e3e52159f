// `GetObjectPartFolder`: the folder of the per-process work folder that holds
// the part files (".zqe"/".zqd", ".emf", ".txt") of a formula or figure
// object on the composed page: the parts folder of its problem, the answer
// print's parts in the answer-sheet states, or the print head's folder when
// the object lies in a print title (frame type 20) or an all-answers heading
// (4). The folders are those the clipboard's part rules name
// (clipboard_parts.h), chosen by the object's own frame rather than the
// caret's.
#pragma once

#include <filesystem>

#include "main/commands/clipboard_parts.h"

// The folder of the object segment's parts; empty when the segment is no
// formula or figure object or lies in no frame. Creates nothing.
std::filesystem::path GetObjectPartFolder(const part_folder_place& place, int object_segment);
