// Asterisk marks on problem numbers: a "*" in the number run with the start
// marker's aster="true", shown or hidden for the number at the caret or for
// every number of the worksheet. Where it goes depends on the number style
// of the print settings: the boxed and circled digit styles 8 to 11 take an
// asterisk and a blank. The commands restore the document with a caret,
// rewrite the runs and apply the result (frame_text_apply.h). UTF-8 texts,
// byte positions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "main/editengine/frame_text_apply.h"

// The caret marker of the user while the frame-by-frame toggle uses
// <caret /> itself.
constexpr std::string_view kMarkCaretTmp = "<caret_tmp_EditMondaiNoAsteriskALL />";

// The run around a position: the last "<number-s " before it and the first
// "<number-e />" at or after that. 1 found.
int FindRunAroundCaret(std::string_view text, std::size_t& start, std::size_t caret, std::size_t& end);
// The run's tab: the first <tab /> (else tab character) between start and
// end. 1 found.
int FindTabInRun(std::string_view text, std::size_t end, std::size_t start, std::size_t& tab);
// Where a new asterisk goes: before a tab that follows a tag, else before
// the run's end marker (before a blank there in styles 8 to 11). 1 found.
int FindAsteriskPosition(std::string_view text, std::size_t& position, int style, std::size_t caret);
int FindAsteriskPositionAtEnd(std::string_view text, std::size_t& position, std::size_t caret, int style);

// Shows (show 1) or hides the asterisk of the number run the caret is in or
// behind, then moves the caret behind the run. out may be text. Returns 0;
// out is written only when the text holds a caret and a whole run.
int ToggleAsteriskInRun(std::string& out, std::string_view text, int style, int show);

// Every problem, kaito and kotae frame whose number asterisk differs from
// show gets it toggled and its update-flg and edit-flg set. out may be
// text. Returns 1.
int ToggleAsterisksInFrames(std::string& out, std::string_view text, int style, int show);

// The restored document with the caret's number toggled and its frame
// flagged: 1, or 0 for an empty text or a failed restore.
int ToggleAsteriskAtCaret(std::string& work, const edit_env& env, const apply_options& options,
                          std::string_view internal, int show);
// The restored document with every number toggled, the caret behind its
// frame's run: 1, or 0.
int ToggleAllAsterisks(const edit_env& env, const apply_options& options, std::string_view internal,
                       std::string& work, int show);

// Command "アスタリスク表示": the caret's number toggled (show 1 shows)
// and applied. 1 done or nothing to do (caret index below 1), 0 failed.
int ToggleAsteriskCommand(int caret_index, const edit_env& env, edit_document_access& doc, int show);
// Command "アスタリスク一括表示切替": all numbers shown when the last
// toggle hid them (or none ran), else hidden; the state follows a
// successful apply and is kept with the undo snapshot. 1 or 0.
int ToggleAllAsterisksCommand(const edit_env& env, edit_document_access& doc);
