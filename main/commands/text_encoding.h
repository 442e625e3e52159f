// The encoding tests of the insert-text-file command: scores over the bytes
// of a text (explicit lengths, zero bytes included) telling whether it reads
// as ASCII, UTF-8, ISO-2022-JP, EUC-JP or Shift-JIS, and the two decisions
// the command takes from them.
#pragma once

#include <string_view>

// 1.0 when every byte is non-zero and at most 0x7F, else -1.0.
double IsAsciiText(std::string_view text);
// -1.0 when invalid UTF-8 (a zero byte inside, a stray or cut sequence),
// else 1.5 with a leading byte-order mark, 0.5 without.
double Utf8Score(std::string_view text);
// 1.0 when an ESC followed by "$" or "(" comes before any zero byte or byte
// above 0x7F, else -1.0.
double IsIso2022JpText(std::string_view text);
// Likelihoods: 1.0 times 0.9 per penalised sequence, -1.0 when invalid.
double EucJpScore(std::string_view text);
double ShiftJisScore(std::string_view text);
// 1 when the text is taken as UTF-8 (ASCII counts), 0 otherwise (UTF-16 and
// UTF-32 byte-order marks and ISO-2022-JP never).
int IsUtf8Text(std::string_view text);
// 1 when the text is taken as Shift-JIS (ASCII counts; valid UTF-8 does not;
// it must read as Shift-JIS at least as well as EUC-JP).
int IsShiftJisText(std::string_view text);
