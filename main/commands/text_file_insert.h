// `InsertTextFile`, the body of "テキスト" (insert a text file): the chosen
// ".txt" file (at most 48 KB) read once, its encoding checked against the
// teacher's choice (UTF-8 or SJIS), decoded to UTF-8, its "<", ">" and "&"
// escaped, every run of Japanese and of Latin characters given a font tag
// (the character bar's boxes, else the print style's fonts of the frame),
// and written at the selection by the edit engine; the worksheet is then
// committed through the editing commands' frame. Every refusal and a failed
// composition leave the worksheet as it was.
#pragma once

#include <filesystem>
#include <string>

#include "main/commands/insert_env.h"

enum : int { TEXT_ENCODING_UTF8 = 0, TEXT_ENCODING_SJIS = 1 };

constexpr std::uintmax_t kTextFileLimit = 49152;

// The text of a file as it goes into the worksheet (UTF-8, before escaping)
// by the choice: 0 with the text; else the message that refuses it (159
// not ".txt", 160 too large, 161 empty or binary, 177 an encoding that fits
// neither choice or nothing to insert), or -1 when the teacher said No to
// M0176.
int ReadTextFileForInsert(const std::filesystem::path& path, int encoding, const settings_ui& ui, std::string& text);

// "<", ">" and "&" as entities.
std::string EscapeInsertedText(std::string_view text);
// The text with a font tag in front of every run of one face.
std::string TagTextRuns(const std::u16string& text, const std::string& jfont, const std::string& lfont,
                        const std::string& size);

// The command over the chosen file: 1 inserted and composed; 0 otherwise
// (its message shown).
int InsertTextFile(const insert_command_env& env, const std::filesystem::path& path, int encoding);
