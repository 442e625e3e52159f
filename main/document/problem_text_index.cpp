#include "main/document/problem_text_index.h"

#include "main/search/records/mondai.h"
#include "main/text/text_helpers.h"

int rep_mobj_key(std::string& line, std::string_view problem_id, std::string& msg) {
    if (line.find(kObjectKeyPlaceholder) == std::string::npos) return 0;
    std::string replaced = replace_str_all(line, kObjectKeyPlaceholder, problem_id);
    if (replaced.size() > line.size()) {
        msg = "Something wrong with the conversion(rep_mobj_key)";
        return -1;
    }
    line = std::move(replaced);
    return 0;
}

int make_mondai_array(mondai_array& problems, std::string_view problem_id, std::string& msg, bool) {
    const int32_t index = find_mondai(problems, problem_id);
    if (index < 0) return 0;
    Mondai& m = problems.entries[static_cast<std::size_t>(index)];
    const bool in_worksheet = problem_id.starts_with("90") || problem_id.starts_with("91");
    if (!in_worksheet) m.sub_count = m.sub_count2 = 0;

    enum { OUTSIDE, IN_MAJOR, IN_MINOR } state = OUTSIDE;
    const int32_t count = static_cast<int32_t>(m.lines.size());
    for (int32_t i = 0; i < count; ++i) {
        std::string& line = m.lines[static_cast<std::size_t>(i)];
        if (rep_mobj_key(line, problem_id, msg) < 0) return -1;
        if (line.starts_with("<major")) {
            state = IN_MAJOR;
        } else if (line == "</major>" || line == "</minor>") {
            state = OUTSIDE;
        } else if (line.starts_with("<minor")) {
            // Only the last minor block's sets stay.
            bool has_sets = false;
            for (int32_t k = i + 1; k < count && m.lines[static_cast<std::size_t>(k)] != "</minor>"; ++k)
                if (m.lines[static_cast<std::size_t>(k)].starts_with("<mset>")) {
                    has_sets = true;
                    break;
                }
            if (has_sets) {
                m.subs.clear();
                m.subs.reserve(kMaxSubProblems);
                m.sub_count = m.sub_count2 = 0;
            }
            state = IN_MINOR;
        } else if (line == "<mset>") {
            int32_t end = i + 1;
            while (end < count && m.lines[static_cast<std::size_t>(end)] != "</mset>")
                ++end;
            if (end >= count) end = count - 1;
            if (state == IN_MAJOR) {
                m.first_line = i;
                m.last_line = end;
            } else if (m.sub_count < kMaxSubProblems) {
                // The sub-problem array holds 100 sets; further ones are not
                // indexed.
                if (static_cast<std::size_t>(m.sub_count) >= m.subs.size()) m.subs.resize(m.sub_count + 1);
                mondai_sub& s = m.subs[static_cast<std::size_t>(m.sub_count)];
                s.sub_number = m.sub_count;
                s.first_line = i;
                s.last_line = end;
                ++m.sub_count;
                ++m.sub_count2;
            }
        }
    }
    m.line_count = count;
    return 0;
}
