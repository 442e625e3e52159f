// What the builders' tests and benchmarks build from: problem texts in the
// line form the problem loader gives them (the large problem's set of nine
// part elements and one set per sub-problem, one element tag or paragraph a
// line), and a print style with every part shown.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "main/document/records/print_style.h"
#include "main/search/records/mondai.h"

// A print style with questions, short answers, explanations, page numbers,
// the main title and the name box shown, in the answer order given, over
// the base style's other settings.
inline varno_style sheet_style(int order, varno_style s = {}) {
    s.order = order;
    s.show_mondai = s.show_kotae = s.show_kaisetsu = 1;
    s.show_nombre = 1;
    s.nombre_font = u"Century";
    s.nombre_size = 10.5f;
    s.nombre_format = u"―1―";
    s.nombre_pos = 5;
    s.show_maintitle = 1;
    s.maintitle_text = u"数学A";
    s.maintitle_jfont = u"ＭＳ ゴシック";
    s.maintitle_lfont = u"Arial";
    s.maintitle_size = 16;
    s.show_namebox = 1;
    s.namebox_type = 1;
    s.daimon_num = u"1";
    s.shomon_num = u"3";
    s.daimon_jfont = s.shomon_jfont = u"ＭＳ 明朝";
    s.daimon_lfont = s.shomon_lfont = u"Kelda Roman";
    s.daimon_size = s.shomon_size = 10.5f;
    s.size = 10.5f;
    s.gyokan = 7;
    s.daimon_gap1 = 2, s.daimon_gap2 = 1, s.shomon_gap = 1;
    s.mondai_findent = 1, s.kaito_findent = 1, s.kaito_gyokan = 5;
    return s;
}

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

// Gives a problem given by sub-problem (90…) sub-problems of the teacher's
// own, shown, whose question, short answer and explanation are stored
// frames with an old number run "(9)" and the texts "問n", "答n", "解説n".
inline void set_stored_subs(Mondai& p, int count) {
    p.subs.assign(static_cast<std::size_t>(count), mondai_sub{});
    p.sub_count = count;
    const std::string run = "<p><number-s type=\"minor\" aster=\"false\" />(9)<number-e />";
    for (int i = 0; i < count; ++i) {
        mondai_sub& s = p.subs[static_cast<std::size_t>(i)];
        s.sub_number = i;
        s.shown = 1;
        s.sub_own = 1;
        const std::string n = std::to_string(i + 1);
        s.sub_q_body_text = "<frame mondai-id=\"" + p.id +
                            "\" type=\"mondai\" show=\"1\" space-before=\"0pt\">" + run + "問" + n +
                            "</p></frame>";
        s.sub_c_body_text = "<frame type=\"kotae\" mondai-id=\"" + p.id +
                            "\" show=\"1\" space-before=\"0pt\">" + run + "答" + n + "</p></frame>";
        s.sub_p_body_text = "<frame type=\"kaito\" mondai-id=\"" + p.id +
                            "\" show=\"1\" space-before=\"0pt\">" + run + "解説" + n + "</p></frame>";
    }
}
