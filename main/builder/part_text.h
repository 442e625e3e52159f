// What the writers of one problem's parts share (the question-part writer,
// the answer-part writer and the answer blocks): appending to the worksheet
// document with the refusal at its capacity, the space-before attribute from
// the spacing state, a problem's paragraph lines as frame paragraphs, the
// rewrites of a stored frame text, the sub-problem number table and the
// large problem's number mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "main/builder/builder_env.h"
#include "main/compose/markup_helpers.h"

struct Mondai;
struct mondai_array;

// The message of a writer that cannot have its working memory.
constexpr std::string_view kPartNoMemory = "Insufficient memory to process(output_mondai)";

// Results of the part writers.
enum : int { PART_DONE = 0, PART_FULL = 1, PART_NO_MEMORY = 2 };

// One call of a part writer: the problem and the document it appends to.
// The first refused append marks the call full; the document then goes back
// to the length it had when the call began.
struct part_writer {
    worksheet_build& b;
    Mondai& p;
    std::size_t start;
    bool full = false;
    // The asterisk of the paragraph parsed last in this call ("*" or empty).
    std::string asterisk;

    part_writer(worksheet_build& build, Mondai& problem);
    varno_style& style() { return b.style; }
    int32_t& state();
    // Appends; false (and the call full) when the document would pass its
    // capacity.
    bool put(std::string_view text);
    // Appends a stored frame text, then CR LF unless the document already
    // ends with a line end.
    bool put_stored(std::string_view text);
    // PART_FULL (with the document cut back) or PART_DONE.
    int result();
};

// The id begins with the prefix ("8" own problem, "90", "91" text block).
bool id_starts(std::string_view id, std::string_view prefix);

// " space-before=\"<pt>pt\"" for a gap in points.
std::string gap_attribute(float points);
// "<pt>pt".
std::string points_text(float points);

// The frame text with its space before (or after) set for the spacing type
// (main/builder/frame_rewrite.h); unchanged when it has none.
std::string respaced(std::string_view frame, const varno_style& style, int type);
// Every show value turned on (shown 1) or off.
std::string shown_as(std::string_view frame, int shown);
// The text with its number mark (and source line, none when null) put into
// its first paragraph.
std::string with_number(worksheet_build& b, std::string_view frame, std::string_view mark,
                        const std::string* source = nullptr);

// The sub-problem entries by sub-problem number: position n holds the entry
// whose sub_number is n, -1 where there is none (100 positions).
std::vector<int> sub_number_table(const Mondai& p);
// The entries in the order of their numbers, positions without one skipped.
std::vector<int> subs_by_number(const Mondai& p);
// A sub-problem is counted when shown with an edit state of 0 or 1.
bool sub_counted(const Mondai& p, int entry);

// The question frame of a sub-problem without a question of its own: its
// place, seq and number (the count of shown sub-problems so far), spaced as
// the first or a later sub-problem and hidden with a sub-problem that is not
// printed.
std::string sub_question_placeholder(worksheet_build& b, Mondai& p, int entry, int32_t visible);

// The index of the title entry of the print that holds the problem with
// that id: walks the problems on the worksheet in print order up to that
// one and takes the last print_header_index of 0 or more. 1 with the index,
// or 0 with index 0 when none was met.
int GetProblemDisplayNumber(const mondai_array& problems, int32_t problem_id, int32_t& index);
// The problem indexes in print order (entries without a print position
// within the array left out).
std::vector<int> print_order(const mondai_array& problems);

// The displayed number of a large problem for its running number: the start
// number of its print's numbering (restarted when its print's title entry
// resets the numbers).
int32_t large_display_number(worksheet_build& b, const Mondai& p, int32_t number);
// The large problem's number mark in the daimon number style.
std::string large_number_mark(worksheet_build& b, Mondai& p, int32_t number, std::string_view asterisk);
// The number mark of a sub-problem in the style's sub-problem fonts, with
// the tab behind it (AddNumberTab's mode).
std::string sub_number_mark(worksheet_build& b, Mondai& p, int32_t number, std::string_view asterisk,
                            std::u16string_view format, int tab_mode);

// How the paragraphs of a part element become frame paragraphs.
struct line_rules {
    int state_after = 0;            // spacing_state after each paragraph
    bool keep_first_space = true;   // the first paragraph keeps its own space-before
    bool keep_other_space = false;  // and the later ones
    // The first paragraph: the fixed attributes of a numbered first paragraph
    // (indent, margin-left 2em, indent2 -1em, no gyokan, no space-after, no
    // list mark) in place of its own.
    bool fixed_first = false;
    std::string fixed_indent;
    // The first paragraph continues a paragraph already open (its start tag
    // is not written).
    bool first_continues = false;
    // The text that opens the first paragraph (number mark, source line),
    // made from the parsed paragraph.
    std::function<std::string(const para_line_info&)> leading;
};

// Writes the content lines of a part: table lines as they stand, every
// other line as one paragraph with its blank paragraphs from the id set.
// False when the document is full.
bool write_part_lines(part_writer& w, const line_range& range, const line_rules& rules);

// The paragraph attributes a parsed paragraph line gives its start tag.
p_tag_attrs own_attributes(const para_line_info& info);
