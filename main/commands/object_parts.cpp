#include "main/commands/object_parts.h"

#include "main/compose/frame_types.h"
#include "main/view/selection_lookups.h"

std::filesystem::path GetObjectPartFolder(const part_folder_place& place, int object_segment) {
    if (!place.segs || object_segment <= 0 || object_segment >= place.segs->seg_count) return {};
    const fcmini_ctx& segs = *place.segs;
    const fseg& object = segs.segs[std::size_t(object_segment)];
    if (object.kind != FSEG_FORMULA && object.kind != FSEG_FIGURE) return {};
    const int frame = FindOwnerFrameSegment(segs, object_segment);
    if (frame <= 0) return {};
    const int32_t type = segs.segs[std::size_t(frame)].frame.frame_type;
    const int32_t frame_class = type == FRAME_PTHEADER   ? PART_CLASS_PRINT_HEAD
                                : type == FRAME_ZENKAITO ? PART_CLASS_ALL_ANSWERS
                                                         : PART_CLASS_PROBLEM;
    // The formula and figure records keep the problem id in the same field.
    return BuildPartsFolderPath(place, object.formula.problem_no, frame_class);
}
