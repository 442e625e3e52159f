// What every block command shares before it works on the worksheet text with
// TinyXML: the kind code of a frame's `type` and the protection of the
// blanks that TinyXML would drop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "main/compose/frame_types.h"

// The kind of a frame by its `type`: the codes of main/compose/frame_types.h
// (FRAME_HEADER 1 … FRAME_PTHEADER 20), 0 for anything else.
using FrameKind = int32_t;

// The kind of a type text. Only the exact, case-sensitive names count (the
// block commands compare at most 16 characters, longer than every name), so
// "Mondai" or "mondai " is 0.
FrameKind ParseFrameKind(std::string_view type);

// TinyXML drops white space that follows an element. In a UTF-8 worksheet
// text, in place: every blank behind an empty element (" /> ") becomes a
// `w` element ("<w />"), and a blank directly before " </jidori>" that
// follows such a run becomes "<w /></jidori>". Writers of a printed
// document turn each "<w />" back into one blank. 0, or -1 with
// "[M0043] メモリ不足で実行できません。" and the text unchanged when the
// working copy cannot be had.
int RestoreSpaceElements(std::string& text, std::string& msg);

// The block group of a kind: the question side (2 and its headers and
// footers 6 to 9) is 2, the explanation side (3, 10 to 13) 3, the answer
// side (14 to 18) 14, a text block (19) 19, every other kind 0.
int32_t FrameKindGroup(FrameKind kind);

// Replaces every occurrence of find (never empty) by the replacement,
// scanning on directly after each inserted replacement, so that a
// replacement that holds the text found is not searched again.
void ReplaceAllInPlace(std::string& text, std::string_view find, std::string_view replacement);
