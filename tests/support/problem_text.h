// Problem texts in the line form the problem loader gives them: the large
// problem's set of nine part elements and one set per sub-problem, one
// element tag or paragraph a line, for tests and benchmarks of the builders.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "main/search/mondai.h"

// The content lines of the nine part elements of one set of a problem text.
struct part_set {
    std::vector<std::string> qheader, problem, qfooter, pheader, process, pfooter, cheader, conclusion,
        cfooter;
};

// One set as the problem loader splits it: "<mset>", each part element with
// its lines, "</mset>"; first and last get the lines of "<mset>" and
// "</mset>".
inline void append_set(std::vector<std::string>& lines, const part_set& set, int32_t& first, int32_t& last) {
    first = static_cast<int32_t>(lines.size());
    lines.push_back("<mset>");
    const std::pair<const char*, const std::vector<std::string>*> parts[] = {
        {"qheader", &set.qheader}, {"problem", &set.problem},       {"qfooter", &set.qfooter},
        {"pheader", &set.pheader}, {"process", &set.process},       {"pfooter", &set.pfooter},
        {"cheader", &set.cheader}, {"conclusion", &set.conclusion}, {"cfooter", &set.cfooter}};
    for (const auto& [tag, content] : parts) {
        lines.push_back("<" + std::string(tag) + ">");
        lines.insert(lines.end(), content->begin(), content->end());
        lines.push_back("</" + std::string(tag) + ">");
    }
    last = static_cast<int32_t>(lines.size());
    lines.push_back("</mset>");
}

// Gives the problem its text: the large problem's set and one set per
// sub-problem (numbered from 0 in order, shown).
inline void set_problem_text(Mondai& p, const part_set& large, const std::vector<part_set>& subs = {}) {
    p.lines = {"<major>"};
    append_set(p.lines, large, p.first_line, p.last_line);
    p.lines.push_back("</major>");
    p.subs.clear();
    if (!subs.empty()) {
        p.lines.push_back("<minor>");
        for (std::size_t i = 0; i < subs.size(); ++i) {
            mondai_sub s;
            s.sub_number = static_cast<int32_t>(i);
            s.order = static_cast<int32_t>(i) + 1;
            s.shown = 1;
            append_set(p.lines, subs[i], s.first_line, s.last_line);
            p.subs.push_back(s);
        }
        p.lines.push_back("</minor>");
    }
    p.sub_count = static_cast<int32_t>(p.subs.size());
    p.line_count = static_cast<int32_t>(p.lines.size());
}

inline std::string para(std::string_view text) {
    return "<para>" + std::string(text) + "</para>";
}
