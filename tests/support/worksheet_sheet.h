// A worksheet for the builder's tests: the view, the document fields, the
// print headers and the problem array that the worksheet builder reads, a
// print style with every part shown, and the built document read back block
// by block.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "main/builder/builder_env.h"
#include "main/document/print_headers.h"
#include "main/builder/worksheet_builder.h"
#include "main/compose/id_set.h"
#include "main/compose/segments.h"
#include "main/document/records/print_style.h"
#include "main/search/records/mondai.h"
#include "tests/support/fixtures.h"
#include "tests/support/problem_text.h"

// A worksheet with its view, document and print headers, built with the
// program's part writers unless a test hands in others.
struct sheet {
    worksheet_view_state view;
    PrintHeaderSet headers;
    worksheet_doc_fields doc;
    pending_start_number pending;
    builder_env env{view, headers, doc, pending, {}};
    mondai_array problems;
    id_set ids;
    fcmini_ctx ctx;
    varno_style style;
    std::string out, msg;

    explicit sheet(int order = MONDAIONLY) : style(sheet_style(order)) {}
    sheet(const sheet&) = delete;
    sheet& operator=(const sheet&) = delete;

    Mondai& add(const std::string& id, int shown = 1) {
        Mondai p;
        p.id = id;
        p.shown = shown;
        p.print_position = problems.count;
        p.lines = {"問題" + id.substr(6)};
        problems.entries.push_back(p);
        ++problems.count;
        return problems.entries.back();
    }
    void add_title(std::u16string break_tag, std::u16string title, int reset_daimon = 0) {
        headers.titles.push_back({std::move(break_tag), std::move(title), reset_daimon, 0});
    }
    int build(std::string_view label = "", std::string_view caption = "") {
        return mndb_make_print_xml(label, caption, out, style, problems, ids, msg, ctx, env);
    }

    // The blocks inside the root: a break as its name, a frame as its type,
    // the problem id's last two digits, "/seq", its part mark letter, "red"
    // for the explanation colour, "ph" for a placeholder and "hidden".
    std::vector<std::string> blocks() const {
        parsed_xml parsed(out, 100000, 200000);
        EXPECT_EQ(parsed.result, 0) << parsed.msg;
        std::vector<std::string> list;
        if (!parsed.root()) return list;
        for (const xml_element* e = parsed.root()->first_child; e; e = e->next_sibling) {
            if (e->name == "#PCDATA") continue;
            std::string type, id, show, seq, colour, original;
            get_attribute(e, "type", type);
            get_attribute(e, "mondai-id", id);
            get_attribute(e, "show", show);
            get_attribute(e, "seq", seq);
            get_attribute(e, "fore-color", colour);
            get_attribute(e, "original-flg", original);
            std::string b = e->name == "frame" ? type : e->name;
            if (!id.empty()) b += " " + id.substr(6);
            if (!seq.empty()) b += "/" + seq;
            const std::string mark = part_mark_letter(e);
            if (!mark.empty()) b += " " + mark;
            if (colour == "255,0,0") b += " red";
            if (original == "1") b += " ph";
            if (show == "0") b += " hidden";
            list.push_back(b);
        }
        return list;
    }

    // "A" or "B" when the frame's first paragraph is the part mark.
    static std::string part_mark_letter(const xml_element* frame) {
        const xml_element* p = frame->first_child;
        while (p && p->name == "#PCDATA")
            p = p->next_sibling;
        if (!p || p->name != "p" || !p->first_child || p->first_child->name != "font") return {};
        std::string font;
        get_attribute(p->first_child, "name", font);
        const xml_element* letter = p->first_child->next_sibling;
        if (font != "Kelda icon" || !letter || letter->name != "#PCDATA") return {};
        return letter->text;
    }

    // The numbers of the problem marks in document order.
    std::vector<int> numbers() const {
        std::vector<int> found;
        const std::string digit_font = "name=\"Kelda Roman\" color=\"0,0,0\" />";
        for (std::size_t at = out.find(digit_font); at != std::string::npos;
             at = out.find(digit_font, at + 1))
            found.push_back(std::atoi(out.c_str() + at + digit_font.size()));
        return found;
    }
};

// Problem 1 with two sub-problems (the second with or without a short
// answer of its own) and problem 2 without; with `unprinted_third`, problem
// 3 is on the worksheet but not printed.
inline void add_sample_problems(sheet& w, bool second_has_answer, bool unprinted_third) {
    part_set large;
    large.problem = {para("次の問いに答えなさい。")};
    large.conclusion = {para("答の前書き")};
    large.process = {para("解説の前書き")};
    part_set first, second;
    first.problem = {para("x + 3 = 5 を解け。")};
    first.conclusion = {para("x = 2")};
    first.process = {para("3 を移項する。")};
    second.problem = {para("2x = 8 を解け。")};
    if (second_has_answer) second.conclusion = {para("x = 4")};
    second.process = {para("両辺を 2 で割る。")};
    set_problem_text(w.add("00000001"), large, {first, second});

    part_set whole;
    whole.problem = {para("y = 2x のグラフをかけ。")};
    whole.conclusion = {para("原点を通る直線")};
    whole.process = {para("傾き 2 の直線。")};
    set_problem_text(w.add("00000002"), whole);
    if (unprinted_third) set_problem_text(w.add("00000003", 0), whole);
}
