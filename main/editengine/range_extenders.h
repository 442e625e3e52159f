// Selection range extenders: one marker of a marked range (<rep-s /> …
// <rep-e />) moved to the nearest place where the range can be cut without
// breaking an element that must stay whole (the start of a table's body, a
// border box, a jidori run, the asterisk mark of a problem number), two of
// them adding the tags that keep a cut paragraph well formed. The delete,
// copy, cut and paste entries, typing and the insert commands run them on
// the marked document before their bodies. None fails.
//
// Texts are UTF-8, rewritten in place; positions are byte offsets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "main/compose/segments.h"

// The range end between a table's start tag and its body moves behind the
// table (0); else -1, while a range over a table start still gets "</p>" in
// front of its start and either its end closed behind the table the page
// selection ends behind (segs may be null: no page selection) or the end
// paragraph's start tag copied behind its end.
int ExtendRepRangeOverTable(std::string& marked, const fcmini_ctx* segs);
// Only the range end's moves of the table extension, without the tags that
// cut a paragraph for a deletion that joins it (a range across frames cuts
// its start frame and keeps its end frame's paragraphs itself): 0 when the
// end moved out of the start of a table body, else -1.
int ExtendRepRangeEndOverTable(std::string& marked, const fcmini_ctx* segs);
// The range end right behind a border box's start tag moves behind the box:
// 0, or -1 unchanged.
int ExtendRepRangeOverKakomi(std::string& marked);
// The range end right before a problem number's asterisk mark (an asterisk
// and the font tag behind it, and a tab there) moves behind it: 0, or -1.
int ExtendRepRangeOverAsterisk(std::string& marked);
// A range touching the frame glyph of an enclosed character (○, □, ● or ■
// right before "<enc>": the start in front of the glyph or behind it, the
// end behind the glyph or inside the character) is widened to cover the
// character whole: the start in front of the glyph, the end behind its
// "</enc>". 1 when a marker moved, else 0 (the text unchanged).
int NormalizeEncMarkerRange(std::string& marked);
// One marker inside a jidori run, the other outside: the one inside moves to
// the run's outside. 1 when moved, else 0 (the text unchanged).
int ExtendRepRangeOverJidori(std::string& marked);
// 1 with the run's start and end tag positions when the position lies
// inside a jidori run; else 0 (both npos).
int IsInJidoriRun(std::string_view text, std::size_t position, std::size_t& run_start, std::size_t& run_end);
