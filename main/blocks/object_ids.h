// Object ids and figure names of frames that change their problem (a merge
// of large problems, a pasted block): formula and figure parts are named
// "%08d_frm%03d" by their problem, so their ids follow the new problem and
// its part numbers; image files get new names from one numbering of the
// block operations' figure-name table.
#pragma once

#include <tinyxml.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CBlockOperations;
struct fcmini_ctx;
struct mondai_array;

// `RenumberObjectIds`: below the element (children first, then their own
// children), every id that holds the old id text followed by "_frm" becomes
// "%08d_frm%03d" of the new id and its number (the digits after the first
// 12 characters); with map_flag the number is looked up in the part number
// map under key_base × 1000 + number, and an id whose number the map does
// not hold keeps its value.
void RenumberObjectIds(const CBlockOperations& ops, TiXmlElement* element, std::string_view old_id, int32_t new_id,
                       int map_flag, int32_t key_base);

// `AddFigureName`: registers a figure file of the problem `key` under the
// name "figure" + the next number ("%03d") + the name's extension; 1 when
// added, 0 when the pair is registered already.
int AddFigureName(CBlockOperations& ops, std::string_view name, int32_t key);
// `FindFigureName`: the name registered for the pair, or none.
std::optional<std::string> FindFigureName(const CBlockOperations& ops, int32_t key, std::string_view name);
// `RenameFigureSources`: every `figure` child of the element (and every
// `figure` inside one) whose `src` is registered for the key takes its new
// name; other children are not entered.
void RenameFigureSources(const CBlockOperations& ops, TiXmlElement* element, int32_t key);

// `GetProblemCategory`: the category number of the book ("01" 中学 … "04"
// 大学入試 as a number) of the first entry of the problem array with that
// id; -1 when no entry has it.
int32_t GetProblemCategory(const mondai_array& problems, std::string_view id);
// `IsFirstSmallProblemFrame`: 1 when the worksheet frame of that number is
// the first shown small problem of its problem in its group (the test the
// edit engine makes when a small header goes, `IsFirstFrameOfProblemGroup`);
// else 0.
int IsFirstSmallProblemFrame(const fcmini_ctx& segs, int32_t frame_number);
