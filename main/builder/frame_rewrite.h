// Rewriting of a problem's stored frame text (one `frame` element, UTF-8)
// before it joins the worksheet document: its seq and show attributes, its
// space before from the print style, the "mode=\"new\"" marker of a newly
// made frame, and the current number mark and source line in its first
// paragraph. The string routines rely on the attribute order of the
// program's own frames and their eight-digit problem ids.
#pragma once

#include <string>
#include <string_view>

struct varno_style;
struct worksheet_view_state;

// The text without its first "mode=\"new\"" and the character behind it.
// Returns 0.
int remove_mode_new(std::string_view frame, std::string& out);

// Sets the seq (show) value of a question frame (question 1) or an
// explanation frame, inserting the attribute behind the problem id when the
// frame has none. 0, or -1 with out untouched when the start tag is not
// found. A question frame's output begins at its start tag.
int set_frame_seq(int seq, std::string_view frame, std::string& out, int question);
int set_frame_show(int show, std::string_view frame, std::string& out, int question);
// Sets seq of any frame with a mondai-id. Returns 0, or -1 (out untouched).
int set_seq_attribute(std::string& out, std::string_view frame, int seq);
// Direction 1: every show="0" becomes show="1"; any other the reverse.
void switch_frame_show(std::string& out, std::string_view frame, int direction);

// Spacing types of set_frame_space (the spacing states of the builders and
// two kinds of their own).
enum : int {
    SPACE_NONE = 0,
    SPACE_DAIMON = 1,     // daimon-gap2
    SPACE_SHOMON = 2,     // shomon-gap
    SPACE_HEADER = 3,     // half a line
    SPACE_FOOTER = 4,     // half a line
    SPACE_AFTER_SUB = 5,  // daimon-gap1
    SPACE_FIRST_SUB = 6,  // daimon-gap1
};
// The first space-before (else space-after) value becomes the line pitch
// times the type's factor, printed "%0.2f". 0, or -1 (out untouched) when
// the frame has no such value.
int set_frame_space(std::string_view frame, const varno_style& style, std::string& out, int type);

// Puts the number mark (and the source line, none when null) into the first
// paragraph of a question, explanation or short-answer frame and sets its
// edit-flg; any other frame, or one that cannot be handled, is copied
// unchanged. Normalises the view's numbers-as-text flag to 0 or 1. Returns 0.
int update_frame_number(worksheet_view_state& view, std::string_view frame, const std::string* source,
                        std::string& out, std::string_view mark);

// "%0.1fem".
std::string format_em_value(float value);
// A one-unit string.
std::u16string char_to_wstring(char16_t unit);
