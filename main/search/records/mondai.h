// A problem as the search window knows it (`QuestSelectStyType`) and as the
// worksheet holds it (`Mondai`, an entry of the worksheet's problem array).
// Every problem that has been loaded, issued or placed on the worksheet has
// one entry; the worksheet builder and the view regenerate the worksheet
// from the array.
//
// Problem ids are eight-digit texts: a first character "8" marks the
// teacher's own problem, "90" and "91" a problem written in the worksheet
// itself (no problem file), any other id a problem of an installed book.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/search/records/mydb_quest.h"

// One level of a problem's classification path. Texts are UTF-8; the widths
// of the stored columns are given in brackets.
struct QuestClassLevel {
    std::string code;          // [9] the deepest non-empty of chapter, section, item and content code
    std::string name;          // [129]
    std::string heading_code;  // [9]
    std::string heading_name;  // [128] shown above the level's list on the curriculum page
    int32_t sort_number = 0;
    int32_t level_kind = 0;  // which of the six level links (1 to 6) this level fills
};

// Flag bits of a search record.
enum : uint32_t { QUEST_FAVOURITE = 0x4, QUEST_ISSUED = 0x8 };

// A problem as the book statements deliver it.
struct QuestSelectStyType {
    std::string category_code;  // [8] "01" 中学, "02" 高校入試, "03" 高校, "04" 大学入試
    std::string category_name;  // [64]
    std::string grade_code;     // [8]
    std::string grade_name;     // [64]
    std::string kind_code;      // [8]
    std::string kind_name;      // [64]
    std::string book_id;        // [9] "80000000" for the teacher's own problems
    std::string book_name;      // [128]
    int32_t page = 0;
    int32_t problem_number = 0;
    int32_t level = 0;           // index into the level option list; below 1 no level
    std::string problem_id;      // [9] the key of the record
    std::string title;           // [512]
    std::string type_code;       // [9]
    std::string type_name;       // [128]
    std::string viewpoint_code;  // [9]
    std::string viewpoint_name;  // [129]
    int32_t class_key_count = 0;
    // Slot 0 章, 1 節, 2 項, 3 内容１, 4 内容２, 5 内容３.
    std::array<QuestClassLevel, 6> levels;
    uint32_t flags = 0;
    int16_t condition_match = 0;
    int16_t source_match = 0;
    int16_t mark = 0;
    int32_t mondai_index = -1;  // the problem's Mondai entry, -1 none
};

// The nine frame texts of a problem part group: question (q), explanation
// (p) and short answer (c), each with header, body and footer. None when
// absent.
using frame_text = std::optional<std::string>;

// A sub-problem (small problem) of an entry.
struct mondai_sub {
    int32_t sub_number = 0;  // 0 to 99
    int32_t order = -1;      // the order number, -1 none
    int32_t committed_order = -1;
    int32_t first_line = 0, last_line = 0;  // of its "<mset>" part in the line array
    int32_t shown = 0;
    int32_t edit_state = 0;
    int32_t sub_own = 0;  // the sub-problem is the teacher's own
    int32_t ticked = 0;
    int32_t tick_state = 0;  // cleared with the ticked flag
    // The sub-entry's number range for the problem id set; a negative first
    // value means the sub-entry is unused.
    int32_t number_first = -1, number_last = -1;
    int32_t value = 0;  // cleared when the texts are freed
    frame_text sub_q_header_text, sub_q_body_text, sub_q_footer_text;
    frame_text sub_p_header_text, sub_p_body_text, sub_p_footer_text;
    frame_text sub_c_header_text, sub_c_body_text, sub_c_footer_text;
};

constexpr int kMaxSubProblems = 100;
constexpr int kMaxProblemLines = 5120;

struct Mondai {
    // Identity and place.
    std::string id;           // eight digits
    std::string folder_name;  // the work sub-folder (Shift-JIS text), "00000000" when none
    std::string book_folder;  // the book id, "80000000" for own problems
    int32_t tree_order = -1;
    int32_t print_position = -1;      // place in print order, negative when not on the worksheet
    int32_t print_header_index = -1;  // the title entry of the print this problem opens, else negative
    int32_t state = 0;                // negative when the entry is not in use
    int32_t placed = 0;
    int32_t worksheet_ticked = 0;
    int32_t pending_issue = 0;
    int32_t frames_loaded = 0;
    int32_t search_pass = 0;
    int32_t doc_flag = 0;  // while 0 the search loaders reset the entry's orders
    int32_t doc_value_a = 0, doc_value_b = 0;

    // Display state.
    int32_t shown = 0;
    int32_t edit_state = 0;

    // Text.
    std::string frame_text_all;      // the frame text after conversion
    std::vector<std::string> lines;  // one element tag or paragraph per line
    int32_t line_count = 0;
    int32_t first_line = 0, last_line = 0;        // the large problem's own "<mset>" part
    int32_t number_first = -1, number_last = -1;  // number range for the problem id set

    // Sub-problems.
    std::vector<mondai_sub> subs;  // at most 100
    int32_t sub_count = 0;
    int32_t sub_count2 = 0;

    // Own parts.
    int32_t own_question = 0, own_process = 0, own_conclusion = 0;
    int32_t explanation_flag_a = 0, explanation_flag_b = 0;
    int32_t answer_flag_a = 0, answer_flag_b = 0;

    // Stored frame texts of the whole problem and of a text block.
    frame_text q_header_text, q_body_text, q_footer_text;
    frame_text p_header_text, p_body_text, p_footer_text;
    frame_text c_header_text, c_body_text, c_footer_text;
    frame_text text_block_text;

    // Source data.
    std::string source_kind;  // "01" to "05"
    std::string book_title;
    int32_t source_page = 0;
    std::string class_text;
    std::string class_number;
    int32_t source_mno = 0;
    std::string pref_or_univ;  // prefecture ("02") or university ("04")
    std::string viewpoint_text;
    int32_t cached_page = 0, cached_class_number = 0, cached_mno = 0;
    int32_t source_written = 0;

    // Numbering.
    int32_t source_number = 0;
    int32_t number_blank = 0;

    // Classification: the level slot (0 to 5) of the search record copy whose
    // name each level kind 1 to 6 shows, and whose level kinds 1 to 4 are.
    std::array<int32_t, 6> level_name_slot{};
    std::array<int32_t, 4> level_slot{};
    QuestSelectStyType search;

    // Small-problem states kept by the worksheet side, -2 none.
    std::array<int32_t, kMaxSubProblems> sub_states{};

    // The user-problem record of an own problem (id beginning with "8").
    tagFcminiMydbQuestInfo mydb;
};

// The worksheet's problem array. Entries are addressed by index, which never
// changes while the entry is in use.
struct mondai_array {
    std::vector<Mondai> entries;
    int32_t count = 0;
    int32_t capacity = 0;
};

// The main frame's initial room.
constexpr int32_t kMondaiInitialCapacity = 8000;
constexpr int32_t kMondaiGrowth = 1000;

void init_mondai_array(mondai_array& array, int32_t capacity = kMondaiInitialCapacity);

// Appends an entry and returns it with its index, or null with "GetNewMondai
// Error: reallocate mondai" (array unchanged) when the array cannot grow.
Mondai* GetNewMondai(mondai_array& array, int32_t& index, std::string& msg);

// The name of the level of kind 1 to 6 and the level of kind 1 to 4, through
// the entry's links; null outside those kinds.
const std::string* mondai_level_name(const Mondai& entry, int kind);
const QuestClassLevel* mondai_level(const Mondai& entry, int kind);

// Frees the nine large-problem texts.
void FreeMondaiBuffers(Mondai& entry);
// Frees the nine texts of every sub-problem and clears its value.
void FreeSubProblemBuffers(Mondai& entry);
// Points the level links at the first level of each kind in the search record.
void LinkMondaiLevels(Mondai& entry);
// Clears the orders of every entry the document has not placed, except
// problems written in the worksheet itself.
void ResetUnplacedMondai(mondai_array& array);

// The index of the first entry with that id, or -1.
int32_t find_mondai(const mondai_array& array, std::string_view id);

// Current-problem codes: Mondai index * 1000 + small-problem number.
inline int32_t problem_code_entry(int32_t code) {
    return code / 1000;
}
inline int32_t problem_code_sub(int32_t code) {
    return code % 1000;
}
