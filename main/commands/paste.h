// Paste (`CEditCommands::Paste`): what the clipboard holds put at the caret
// or in place of the selection. A text clipboard block of this program (or
// of another running one) brings its fragment and the part files of its
// formulas, figures and images, copied from the copying program's work
// folder into the parts folder of the target frame under new part numbers;
// plain text from any other program becomes document text in the frame's
// print-style font, one paragraph per line. Then the edit-command frame:
// escape, store, recompose, file the stored text for undo; a paste that
// does not compose leaves the document, its history and the part folder
// as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "main/commands/clipboard_command_env.h"

// Plain text longer than this many code page 932 bytes is refused (M0171).
constexpr std::size_t kPlainPasteLimit = 49152;
// Plain text is written in pieces of at most this many characters, each
// behind the frame's font element.
constexpr std::size_t kPlainPieceLength = 200;

// `CEditCommands::Paste`: 1 when the document changed, 0 otherwise (the
// messages shown through the environment).
int Paste(clipboard_command_env& env);

// Plain text as document text: "&", "<" and ">" written as references
// (each "&" followed by font_tag, so that the composer, which reads entity
// references in the characters of one text, shows what follows as typed),
// each of CR LF, LF and CR a paragraph end (paragraph_tag), the text in
// pieces of kPlainPieceLength characters behind font_tag.
std::string PlainTextToMarkup(std::string_view text, std::string_view font_tag,
                              std::string_view paragraph_tag);

// The font element and the paragraph end of plain text in a frame of the
// type, from the print style's question-side (`mondai-`) or other
// (`kaito-`) keys.
void PlainTextTags(const varno_style& style, int32_t frame_type, std::string& font_tag,
                   std::string& paragraph_tag);

// The fragment's paragraphs in the form of the place it goes to: in a table
// cell the p paragraphs become para paragraphs (the fragment's first start
// tag and its last end tag go, the caret's cell paragraph holds its two
// ends; a doubled start or end tag goes); elsewhere, without a table, para
// paragraphs become p paragraphs; a table at either end is given the
// paragraph end in front of it or a paragraph start behind it.
std::string ParagraphFormForTarget(std::string fragment, bool in_cell);

// The checks of a fragment before it is pasted at the caret: 0, or the
// number of the message that refuses it (174, 90, 242, 179). A fragment
// holding a frame's or the document's tags would leave its frame (90).
int CheckPasteFragment(std::string_view fragment, std::size_t document_size, bool in_cell, bool in_nested);
