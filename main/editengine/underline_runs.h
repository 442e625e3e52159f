// Underline runs: a run opens with an `ul-s` marker whose `frame` names the
// kind ("thin", "double", "dotted", "dashed", "wavedash"; "none" is read too)
// and closes with <ul-e />; print title frames may hold the older bare
// <ul-s />. Applying one kind over a range inside a run of another closes
// the old run before the range, opens the new kind over it and reopens the
// old kind behind it (style_toggle.h does the bookkeeping for every pair).
// Under Select All every stretch of text is underlined on its own, so that
// no formula or figure object is ever underlined.
//
// Texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

constexpr std::string_view kUnderlineEnd = "<ul-e />";

// The start marker of kind 0 to 4 (thin, double, dotted, dashed, wavedash),
// empty for any other.
std::string underline_start_marker(int kind);
// The kind code of a kind name: 0 to 4, -1 for "none" and anything else.
int underline_kind_code(std::string_view name);

// The underline state at the end of a text: the kind code of the run open
// there (-1 none) with its kind name; a start marker at the very end of the
// text (or with one tag behind it) is removed and `removed` set.
int GetUnderlineState(int& open, std::string& kind_name, std::string& text, int& removed);

// Removes an underline start marker with a kind that ends the text: 1, or 0
// with the text unchanged.
int DropTrailingUnderlineStart(std::string& text);

// The underline rewrite of the formatting body: apply (state 1) or remove
// the underline of the start marker over the range; with select_all the
// Select All form. The new document with its caret in result; 0.
int UpdateUnderline(std::string& after, std::string_view start, std::string& range, std::string& result,
                    std::string& before, int state, int select_all);

// The Select All form: every underline marker of the range goes; with state
// 1 every stretch of text inside a paragraph is wrapped in the start marker
// and <ul-e />, except the text of problem-number and source runs and of the
// icon font; objects are never wrapped. The runs the range cut at its edges
// are closed in front of it and reopened behind it. The caret goes at the
// range end.
void UnderlineSelectAll(std::string& after, std::string& range, std::string& result, std::string& before,
                        std::string_view start, int state);
