// The line index of a loaded problem text: where the large problem's set
// and each sub-problem's set of part elements lie among the entry's lines,
// with the problem's object key put in place of the stored placeholder.
//
// In a problem text the large problem is the lines from one beginning
// "<major" to the line "</major>", its sub-problems lie between a line
// beginning "<minor" and the line "</minor>", and every set is the lines
// from a line "<mset>" to the next line "</mset>".
#pragma once

#include <string>
#include <string_view>

struct mondai_array;

// The placeholder that stored problem texts write for the problem's object
// key: eight characters, the width of a problem id.
constexpr std::string_view kObjectKeyPlaceholder = "XXXYYXXX";

// Indexes the lines of the entry with that id (nothing for an unknown id).
// keep_positions is accepted for the callers that keep them; the entry has
// no position values of its own. 0, or -1 with a message.
int make_mondai_array(mondai_array& problems, std::string_view problem_id, std::string& msg,
                      bool keep_positions);

// Replaces every placeholder of the line by the problem id, in place. 0, or
// -1 with "Something wrong with the conversion(rep_mobj_key)" when the line
// would grow (an id longer than the placeholder).
int rep_mobj_key(std::string& line, std::string_view problem_id, std::string& msg);
