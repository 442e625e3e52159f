// Print breaks: a worksheet document holds several prints (handouts); each
// after the first starts with a ptbreak element and a print head frame, and
// where the layout shows answers, a print's answers begin with an
// all-answers heading ("答・解説"). The insert and remove commands mark the
// place (<ptbreak-mondai /> at the first frame of the problem where the new
// print starts, <ptbreak-kaito /> at its first answer frame or appended at
// the end; <del/> at the print head whose break goes) and hand the marked
// document here; they update the print table and store the result.
// Texts are UTF-8. Results as the block builders' (BLOCK_BUILT, or
// BLOCK_NO_CHANGE with the result untouched).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr std::string_view kMarkPtbreakMondai = "<ptbreak-mondai />";
constexpr std::string_view kMarkPtbreakKaito = "<ptbreak-kaito />";
constexpr std::string_view kMarkDelBreak = "<del/>";

// What the insertion reads besides the document: the page order in force
// (1 .. 4), the answer display override and the view's two answer toggles,
// and the print head's default font (name and size in points).
struct print_break_request {
    int32_t order = 0;
    int32_t answer_override = 0;
    int32_t kaito_shown = 0, kotae_shown = 0;
    std::string head_font_name;
    float head_font_size = 10.5f;
    int32_t reset_page = 0, reset_daimon = 0;
};

// The texts the insertion writes.
std::string print_break_element(int32_t reset_page, int32_t reset_daimon);
std::string print_head_frame(std::string_view font_name, float font_size);
std::string all_answers_heading_frame();

int InsertPrintBreak(std::string marked, const print_break_request& req, std::string& result);

// Removes the print break whose print head frame carries <del/>: the head
// (every copy of it) and the break element before it; the part before
// gets one CR LF behind each frame end and none elsewhere.
int RemovePrintBreak(std::string marked, std::string& result);
