// The known markup tag names of the worksheet document and the problem
// files, and the escape of every "<" that starts no known tag: the document
// code tells real tags from a literal "<" of problem text with them before a
// text is stored (undo) or composed.
//
// The table holds the problem-file markup, the table markup, objects and
// layout, the worksheet document's own elements and the edit markers,
// sorted by UTF-16 code units.
#pragma once

#include <array>
#include <string>
#include <string_view>

extern const std::array<std::u16string_view, 97> g_MarkupTagNames;

// 1 when the text, after dropping a leading "<", a "/", a trailing ">" (when
// one occurs after the first character), then a trailing "/" (an empty
// element written "<ul-e/>"), and blanks at both ends (when a blank occurs
// after the first character), is a name of the table; 0 otherwise ("<p",
// "</p", "<p>" and "<caret/>" are known, "<pe", "<P" and "p" are not).
// The callers pass the text from a "<" up to the first blank or ">".
int IsMarkupTag(std::u16string_view text);
int IsMarkupTag(std::string_view text);

// Escapes, in one pass, every "<" of the text that starts no known tag:
// - a "<" with no further "<" after it is left alone (the last "<" of a
//   document is its closing root tag);
// - a "<" whose next ">" comes before the next "<" starts a tag; its name
//   runs up to the first blank before that ">", else up to the ">". An
//   unknown name becomes "&lt;" + the name without its "<" + "&gt;" when it
//   ended at the ">", or + a blank when it ended at a blank (the attributes
//   and the ">" stay);
// - any other "<" is stray and becomes "&lt;".
// Returns the number of escapes made. The UTF-8 form gives the same text
// as the UTF-16 form (the scan looks only at ASCII characters).
int EscapeUnknownTags(std::u16string& text);
int EscapeUnknownTags(std::string& text);
// The same into escaped (written only when something was escaped).
int EscapeUnknownTags(std::string_view text, std::string& escaped);
// The escapes of EscapeUnknownTags made for the "<" that start in
// [from, to) and for the last "<" before from (its judgement reads into the
// range): for a text whose every other "<" the whole escape leaves alone,
// the whole escape's text. Returns the number of escapes made.
int EscapeUnknownTagsIn(std::string& text, std::size_t from, std::size_t to);
// Whether the escape leaves the text as it is when a "<" follows it (the
// text's last "<" then reaches up to the text's end, as it does before a
// tag).
bool EscapesNothingBeforeATag(std::string_view text);
