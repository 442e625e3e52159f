// The saves a killed program left unfinished. A package is written whole
// under a temporary name beside its target, flushed, and renamed over it
// (package_save.cpp); a kill before the rename leaves that file, which may
// be the only copy of the save: a save to a new name has no target yet. While
// a save is under way a note in the data folder names its target, so that a
// later start finds such a leftover wherever the teacher saved.
//
// The clean-up removes a leftover only when it holds no save (a write cut
// short) or when its target holds the same save or a later one; a leftover
// that is the only copy, or a later save than its target, becomes the target.
#pragma once

#include <filesystem>
#include <vector>

// The note of this process: a save to the target is under way. The folder
// is the data root's "Data" folder (none: no note).
void NoteSaveUnderWay(const std::filesystem::path& data_folder, const std::filesystem::path& target);
// The save ended (written or not): the note goes.
void ClearSaveNote(const std::filesystem::path& data_folder);
// The targets the notes of programs no longer running name, in the order
// of their notes; the notes go.
std::vector<std::filesystem::path> TakeOrphanedSaveNotes(const std::filesystem::path& data_folder);

struct save_leftovers_settled {
    int removed = 0;        // leftovers without a save, or with an earlier one than the target's
    int kept = 0;           // a later save than a target another program holds: settled later
    bool restored = false;  // a leftover became the target
};
// Settles the leftovers of dead programs beside the target.
save_leftovers_settled SettleSaveLeftovers(const std::filesystem::path& target);
