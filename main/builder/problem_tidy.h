// Tidying of problem texts and opened worksheets: markup of older versions
// and damage left by editing is brought into the form that the builders, the
// edit engine and the composer expect. Style markers without their partner
// go, font tags get a font and a size, figures and formula parts given as
// paragraph attributes become floating objects, tables get a margin, title
// frames of the old type "header" become "ptheader", and under the answer
// order ALTERNATE the underlined explanation heading becomes the icon font's
// explanation mark.
//
// The operations work on one UTF-16 text in place; every search is a plain,
// case-sensitive substring search, so markers and attributes are recognised
// only in the form the system writes (one blank before "/>").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr std::string_view kConversionFailed = "[M0222] ファイルの変換に失敗しました。";

// Deletes style markers (bold, italic, superscript, subscript) without a
// partner: per kind an end marker stays only when the nearest marker of its
// kind before it is a start marker, a start marker only when the nearest one
// after it is an end marker (end markers are judged first). 0, or -1 when
// memory ran out (the text unchanged).
int RemoveUnpairedStyleMarkers(std::u16string& text);

// Gives every font tag a font name and a size, carried from the tags before
// it: a tag with both stays, every other one (and one directly behind
// "<kakomi>" or "<enc>", which takes the carried size) is written anew as
// name, size and, when it had one, its colour. 0, or -1 when memory ran out
// (the text unchanged).
int CompleteFontTags(std::u16string& text);

// Rewrites the older constructs: anchored figures and formula parts
// (placement 0 puts the object at the start of its paragraph's content, 1
// directly before its "</p>"), "header" title frames, tables without a
// margin, and, when order is ALTERNATE, the explanation headings. 1 when
// done, 0 on failure (the text is then partly rewritten and must not be
// used).
int PrepareProblemXml(std::u16string& text, int placement, int32_t order);

// The steps of PrepareProblemXml, each on the tail of the text that begins
// at its construct; 0, or -1 when the construct cannot be converted.
int ConvertAnchoredFigure(std::u16string& tail, int placement);
int ConvertAnchoredFormula(std::u16string& tail, int placement);
int ConvertHeaderFrame(std::u16string& tail);
int AddTableMargin(std::u16string& tag);
int ReplaceExplanationHeading(std::u16string& paragraph);

// (points / 2.835 x 100 + 0.05) / 100 in single precision, "%0.2f": the left
// margin of floating objects, 10.5 pt, is "3.70".
std::u16string FormatPointsAsMillimetres(float points);

// The index of the last occurrence of sub, -1 when there is none (or sub is
// empty).
int ReverseFindString(std::u16string_view text, std::u16string_view sub);

// The tidying of a problem's text when the problem is added to the
// worksheet (placement 0) and of a whole worksheet document when a package
// is opened (caret marks removed, placement 1), each on UTF-8 text; order is
// the current print's answer order. 0 with the tidied text, or -1 with
// "[M0222] …" and the text unchanged when the text is not UTF-8, cannot be
// converted, or no longer fits the problem's 1,000,000 (the document's
// 8,388,608) bytes.
int TidyProblemText(std::string& text, int32_t order, std::string& msg);
int TidyWorksheetText(std::string& text, int32_t order, std::string& msg);
