// The "テキストに変換" commands: the problem numbers (or the source lines)
// of the whole worksheet become ordinary text, which the builder then no
// longer maintains: the run markers go, the text stays, every problem,
// kaito and kotae frame is marked as edited, and the maintenance flag is set
// in the document's print settings and in the view. Undo and redo bring the
// flags and the all-asterisks state back with their document. The main
// window asks for confirmation first.
#pragma once

#include <string>
#include <string_view>

#include "main/editengine/frame_text_apply.h"

// The restored document with the runs of the mode (1 number runs, 0 source
// runs) dissolved and every frame flagged: 1, or 0 for an empty text or a
// failed restore.
int ConvertRunsToText(std::string& out, std::string_view internal, int mode, const edit_env& env);

// The number command: converted, numbers_as_text set in both copies, applied
// as the new current snapshot; a failed apply sets the flags back to 0.
// 1 applied, 0 not.
int ConvertNumberRunsToText(const edit_env& env, edit_document_access& doc);
// The source command: the same with sources_as_text (the flags stay on a
// failed apply).
int ConvertSourceRunsToText(const edit_env& env, edit_document_access& doc);

// After undo (mode 0) or redo (mode 2) restored a document: the
// all-asterisks state is the restored snapshot's; numbers_as_text is 0 in
// both copies when the document holds number runs, else 1 after a redo.
void UpdateNumberRunFlag(std::string_view restored, int mode, const undo_snapshot_marks& marks,
                         edit_document_access& doc);
