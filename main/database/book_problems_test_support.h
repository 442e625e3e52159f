// The tests' view of the search records a book's load builds: every field
// of a record in one text, so that two loads compare record by record.
#pragma once

#include <string>
#include <vector>

#include "main/search/records/mondai.h"

inline std::string record_fields(const QuestSelectStyType& r) {
    std::string out;
    for (const std::string* s : {&r.category_code, &r.category_name, &r.grade_code, &r.grade_name, &r.kind_code,
                                 &r.kind_name, &r.book_id, &r.book_name, &r.problem_id, &r.title, &r.type_code,
                                 &r.type_name, &r.viewpoint_code, &r.viewpoint_name})
        out += *s + "|";
    for (const int v : {r.page, r.problem_number, r.level, r.class_key_count, int(r.flags), int(r.condition_match),
                        int(r.source_match), int(r.mark), r.mondai_index})
        out += std::to_string(v) + "|";
    for (const QuestClassLevel& l : r.levels)
        out += l.code + "," + l.name + "," + l.heading_code + "," + l.heading_name + "," +
               std::to_string(l.sort_number) + "," + std::to_string(l.level_kind) + "|";
    return out;
}

inline std::vector<std::string> records_fields(const std::vector<QuestSelectStyType>& records) {
    std::vector<std::string> out;
    for (const QuestSelectStyType& r : records) out.push_back(record_fields(r));
    return out;
}
