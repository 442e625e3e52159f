// Worksheets for the block commands' tests and benchmarks: problems built
// into a worksheet document in an answer order by the worksheet builder,
// composed, and held by a `CPrintDoc` (its text, internal form and block
// index) with a `block_env` and a `CBlockOperations` over it; blocks found by
// their frame type, problem and seq; the frames of a document read back in
// order for expectations.
#pragma once

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <string_view>
#include <vector>

#include "main/blocks/block_operations.h"
#include "main/document/print_doc.h"
#include "main/document/print_table.h"
#include "main/editengine/internal_form.h"
#include "tests/support/problem_text.h"
#include "tests/support/worksheet_fixture.h"
#include "tests/support/worksheet_sheet.h"

// A large problem with small problems 1 .. n (each with answer and
// explanation, and the large problem's own lead texts), or a whole problem
// (n = 0), its texts marked with the label.
// With headers, the large problem and each small problem have question
// headers and footers.
inline void add_block_problem(sheet& w, const std::string& id, int subs, const std::string& label,
                              bool headers = false) {
    part_set large;
    large.problem = {para(label + "の問題文")};
    large.conclusion = {para(label + "の答")};
    large.process = {para(label + "の解説")};
    if (headers) {
        large.qheader = {para(label + "見出し")};
        large.qfooter = {para(label + "結び")};
    }
    std::vector<part_set> small;
    for (int k = 1; k <= subs; ++k) {
        part_set s;
        s.problem = {para(label + "小" + std::to_string(k))};
        s.conclusion = {para(label + "答" + std::to_string(k))};
        s.process = {para(label + "説" + std::to_string(k))};
        if (headers) {
            s.qheader = {para(label + "小見出し" + std::to_string(k))};
            s.qfooter = {para(label + "小結び" + std::to_string(k))};
        }
        small.push_back(s);
    }
    set_problem_text(w.add(id), large, small);
}

inline void add_text_block(sheet& w, const std::string& id, const std::string& text) {
    w.add(id).text_block_text = "<frame type=\"text\" mondai-id=\"" + id + "\" show=\"1\" space-before=\"9pt\"><p>" +
                                text + "</p></frame>";
}

// One problem of a worksheet fixture: its id, its small problems (0 for a
// whole problem; -1 a text block) and the print it opens (-1 none).
struct block_problem {
    std::string id;
    int subs = 0;
    int opens_print = -1;
    bool headers = false;
};

struct block_fixture {
    sheet built;
    composed_worksheet w;
    worksheet_view_state view;
    PrintTable prints;
    print_table_env print_env;
    CPrintDoc doc;
    block_env env;
    CBlockOperations ops;
    std::vector<int> asked;  // the questions asked (message numbers)
    std::vector<int> shown;
    bool answer_ok = true;

    explicit block_fixture(int order, const std::vector<block_problem>& problems,
                           const std::vector<std::u16string>& print_titles = {u"第1回"})
        : built(order) {
        built.style.alternate_shomon = 0;
        for (std::size_t k = 0; k < print_titles.size(); ++k)
            built.add_title(k == 0 ? u"" : u"<ptbreak reset-page=\"false\" reset-daimon=\"false\" />",
                            u"<frame type=\"ptheader\" multicol=\"true\"><p>" + print_titles[k] + u"</p></frame>");
        for (const block_problem& p : problems) {
            if (p.subs < 0)
                add_text_block(built, p.id, "連絡" + p.id.substr(6));
            else
                add_block_problem(built, p.id, p.subs, "問" + p.id.substr(6), p.headers);
            if (p.opens_print >= 0) built.problems.entries.back().print_header_index = p.opens_print;
        }
        // The first problem opens the first print.
        if (!built.problems.entries.empty() && !print_titles.empty() &&
            built.problems.entries.front().print_header_index < 0)
            built.problems.entries.front().print_header_index = 0;
        for (std::size_t k = 0; k < print_titles.size(); ++k) {
            PrintRecord& r = prints.records[k];
            r.print_id = int32_t(k + 1);
            r.print_name = "Print" + std::to_string(k + 1);
            ++prints.count;
        }
        w.style = built.style;
        w.styled = true;
        env.doc = &doc;
        env.style = &w.style;
        env.view = &view;
        env.problems = &w.problems;
        env.prints = &prints;
        env.builder = &built.env;
        env.print_env = &print_env;
        env.show = [this](int n) { shown.push_back(n); };
        env.ask_ok = [this](int n, const std::u16string&) {
            asked.push_back(n);
            return answer_ok;
        };
        ops.attach(&env);
    }
    block_fixture(const block_fixture&) = delete;
    block_fixture& operator=(const block_fixture&) = delete;

    // Builds and composes; the document holds the text and its block index.
    void build(int alternate_shomon = 0) {
        built.style.alternate_shomon = alternate_shomon;
        // The builder shows the all-answers part as the view's switches do.
        built.ctx.show_answers = env.answers_hidden ? 0 : 1;
        built.ctx.show_explanation = env.explanations_hidden ? 0 : 1;
        ASSERT_EQ(built.build(), 0) << built.msg;
        w.style = built.style;
        w.problems = built.problems;
        ASSERT_EQ(store(built.out), 0) << w.msg;
    }
    // Stores and composes a document as the command's store would.
    int store(const std::string& text) {
        // The view's 答表示 and 解説表示 switches, as it composes.
        w.ctx.show_answers = env.answers_hidden ? 0 : 1;
        w.ctx.show_explanation = env.explanations_hidden ? 0 : 1;
        const int r = w.compose_text(text);
        if (r != 0) return r;
        doc.env.ctx = &w.ctx;
        doc.env.problems = &w.problems;
        doc.SetXmlText(text);
        doc.m_internalXml = w.internal;
        doc.m_blockIndexDirty = 1;
        return 0;
    }
    const std::string& text() const { return *doc.m_xmlText; }

    // The block of the nth frame of that type and problem (and seq).
    int32_t block(int32_t type, int32_t mondai, int32_t seq = 0, int nth = 0) {
        const int n = doc.GetBlockCount();
        for (int k = 0; k < n; ++k) {
            const fseg s = doc.GetBlockSegment(doc.GetBlockIdAt(k));
            if (s.frame.frame_type == type && s.frame.mondai_id == mondai && s.frame.seq == seq && nth-- == 0)
                return s.frame.frame_no;
        }
        return -1;
    }
    // A caret at the first character of a block, without a selection.
    void caret_in(int32_t block) { select(block, block); }
    // A selection from the first character of one block to that of another.
    void select(int32_t from, int32_t to) {
        w.ctx.anchor_rec = caret_pos{};
        w.ctx.caret_rec = caret_pos{};
        const int a = first_char(from), c = first_char(to);
        w.ctx.caret_rec.seg = c;
        w.ctx.caret_rec.x = w.ctx.caret_rec.y = 1;
        if (from != to) {
            w.ctx.anchor_rec.seg = a;
            w.ctx.anchor_rec.x = w.ctx.anchor_rec.y = 1;
        }
    }
    int first_char(int32_t block) const {
        for (int i = 0; i < w.ctx.seg_count; ++i) {
            const fseg& s = w.seg(i);
            if (s.kind == FSEG_CHAR && s.owner_frame == block) return i;
        }
        ADD_FAILURE() << "no character in block " << block;
        return 0;
    }
};

// The layout of a document on one line: each frame as a letter (P print
// head, z all-answers heading, m question, o answer, k explanation, t text
// block, H header, F footer) with the last digit of its problem id and
// ".seq", "-" for a hidden frame and "x" for a deleted one; a print break
// "|", a column break "c"; page-number and page-header frames left out.
inline std::string layout(std::string_view doc) {
    std::string out;
    tinyxml2::XMLDocument parsed;
    if (parsed.Parse(doc.data(), doc.size()) != tinyxml2::XML_SUCCESS) return parsed.ErrorStr();
    const tinyxml2::XMLElement* root = parsed.FirstChildElement("fctext");
    for (const tinyxml2::XMLElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        const std::string name = e->Name();
        std::string item;
        if (name == "ptbreak") item = "|";
        else if (name == "cbreak") item = "c";
        else if (name != "frame") item = name;
        else {
            const std::string t = e->Attribute("type") ? e->Attribute("type") : "";
            if (t == "nombre" || t == "header") continue;
            const char letter = t == "ptheader" ? 'P' : t == "zenkaito" ? 'z' : t == "mondai" ? 'm' : t == "kotae" ? 'o'
                              : t == "kaito" ? 'k' : t == "text" ? 't' : t.find("header") != std::string::npos ? 'H'
                              : t.find("footer") != std::string::npos ? 'F' : '?';
            item = std::string(1, letter);
            if (const char* id = e->Attribute("mondai-id"); id && *id) item += std::string(id).substr(std::string(id).size() - 1);
            if (const char* seq = e->Attribute("seq")) item += "." + std::string(seq);
            if (const char* show = e->Attribute("show"); show && std::string(show) == "0") item += "-";
            if (const char* del = e->Attribute("delete-flg"); del && std::string(del) == "1") item += "x";
        }
        if (!out.empty()) out += ' ';
        out += item;
    }
    return out;
}

// The layout without the column and page breaks (a move carries the breaks
// behind its frames; the print view's rebuild writes its own).
inline std::string frames_layout(std::string_view doc) {
    std::string out;
    const std::string all = layout(doc);
    for (std::size_t at = 0; at < all.size();) {
        std::size_t end = all.find(' ', at);
        if (end == std::string::npos) end = all.size();
        const std::string item = all.substr(at, end - at);
        if (item != "c" && item != "pbreak" && item != "pgbreak") out += (out.empty() ? "" : " ") + item;
        at = end + 1;
    }
    return out;
}
