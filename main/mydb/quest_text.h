// The problem file text of an own problem (the ".vndat" file: a `mondai`
// document with a head, the names of its classification keys and a body of
// question, explanation and answer parts), made from the problem's frames
// in the worksheet document, and the small questions the registration asks
// of that document: the problem at the caret, frame counts, breaks inside
// the problem, and the document reduced to one problem's frames.
//
// The frame texts are UTF-16 (the worksheet document after conversion);
// every search is a plain, case-sensitive substring search.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/database/mydb_records.h"
#include "main/search/records/mydb_quest.h"

struct fcmini_ctx;

// The problem's frames in document order, one list per part group: each
// entry a rewritten frame, a header or footer with its marker in front
// ("<bhead>", "<shead>", "<bfoot>", "<sfoot>"). The caller sizes each list
// from the problem's frame count; a collector that meets more frames adds
// slots.
struct quest_frame_lists {
    std::vector<std::u16string> question, short_answer, explanation;
};

// The attribute text that names a problem's frames: mondai-id="<id>".
std::u16string mondai_filter(std::string_view id);

// The id ("%08d") of the problem whose frame holds the start of the
// selection (or the caret). 0; -1 (id unchanged) when no frame segment has
// that frame id or its problem id is negative.
int GetCaretProblemId(const fcmini_ctx& ctx, std::string& id);

// The number of occurrences of the pattern, each search one character after
// the previous match; 0 for an empty pattern.
int CountOccurrences(std::u16string_view text, std::u16string_view pattern);
// The frames that contain the filter and none of the twelve header and
// footer type attributes.
int CountBodyFrames(std::u16string_view text, std::u16string_view filter);

// Fill the group's list from the frames of the text that carry the filter.
// 0.
int CollectQuestionFrames(quest_frame_lists& lists, std::u16string_view text, std::u16string_view filter);
int CollectShortAnswerFrames(quest_frame_lists& lists, std::u16string_view text, std::u16string_view filter);
int CollectExplanationFrames(quest_frame_lists& lists, std::u16string_view text, std::u16string_view filter);

// One frame's markup as the problem file keeps it: number and source spans
// and a leading icon paragraph removed, line ends removed, indents named as
// the file names them inside and outside tables.
std::u16string NormalizeFrameText(std::u16string frame);
// The frame's tags removed, paragraphs as `para` elements, table markup one
// piece a line.
std::u16string StripFrameTags(std::u16string frame);

// Assembles the problem file text from the lists and the record (id, level,
// sub-question count), the key names taken from keys. 0, or -1 when the
// text is not well-formed; out holds the text in both cases.
int BuildQuestFileText(const quest_frame_lists& lists, const tagFcminiMydbQuestInfo& record,
                       const std::vector<mydbKeyInfo>& keys, std::u16string& out);
// 0 when the text parses as XML (TinyXML, UTF-8), -1 otherwise.
int IsWellFormedXml(std::u16string_view text);
// Every classification key of the problem database (id and name). 0; count
// is left alone when the keys cannot be read.
int LoadMydbKeyTable(std::vector<mydbKeyInfo>& keys, int& count);

// 1 when a frame of the problem holds a page or column break or is directly
// followed by one, else 0.
int ProblemHasBreak(std::u16string_view text, std::u16string_view filter);

// Reduces a UTF-8 worksheet document to the frames of the problem (and the
// elements without a type, breaks among them), printed with a line break
// before "<fctext>", each "<frame " and "</fctext>". 0, or -1 (document
// unchanged) when it does not parse.
int KeepProblemFrames(std::string& document, std::string_view id);

// Plain text helpers of the rewriting.
void replace_all_u16(std::u16string& text, std::u16string_view from, std::u16string_view to);
bool contains_u16(std::u16string_view text, std::u16string_view part);
