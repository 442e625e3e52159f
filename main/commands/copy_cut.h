// Copy and cut (`CEditCommands::Copy`, `CEditCommands::Cut`): the selection
// (or the object the last click chose) turned into a fragment by the edit
// engine's copy or cut entry and put on the clipboard as a text clipboard
// block (`CEditCommands::SetClipboardFragment`) with the lists of the part
// files it names. Copy leaves the worksheet as it is; cut then removes the
// selection as one undoable edit (escape, store, compose, file).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "main/commands/clipboard_command_env.h"

// `CEditCommands::SetClipboardFragment`: the fragment (UTF-8) as a text
// clipboard block with this program's work folder and the part lists of
// the frames from start_frame to end_frame. 0, or -1 with the message
// shown and the clipboard as it was: M0171 for a block over 524,288 bytes,
// M0085 when the fragment cannot be scrambled.
int SetClipboardFragment(clipboard_command_env& env, int32_t start_frame, int32_t end_frame,
                         std::string_view fragment);

// `CEditCommands::Copy`: 1 when the fragment went onto the clipboard, 0
// when nothing was done (messages shown).
int Copy(clipboard_command_env& env);
// `CEditCommands::Cut`: 1 when the selection was cut, 0 otherwise.
int Cut(clipboard_command_env& env);

// The font element a fragment without one gets in front: its first
// character's name and size, and for copy its colour.
std::string FragmentFontElement(const std::string& name, float size, const std::string* colour);
// A copy drops the column and page breaks with the paragraph boundary
// around each, joining the two paragraphs.
std::string RemoveBreaks(std::string fragment);
