// The main window's side of the Insert menu, the Formula menu and the
// object menus: the rules of the commands that look at the object under
// the mouse. Their bodies are the editing commands' (main/commands
// text_file_insert.h, image_insert.h, table_insert.h, object_edit.h).
#pragma once

#include "main/compose/segments.h"

// `SelectionIsSingleSegment`: the ordered selection begins and ends on one
// composed segment.
bool SelectionIsSingleSegment(const fcmini_ctx& segs);

// `CMainFrame::OnUpdateOpenInFigureEditor` ("関数・図形エディタで開く"):
// enabled on a figure part only: the one selected inside a box, or, with
// the caret alone or one segment selected, the object the mouse hit last.
// The caret is looked at on a copy: asking leaves the view's caret where it
// is.
bool OpenInFigureEditorEnabled(const fcmini_ctx& segs, int hit_object);
