// Worksheets for the tests and benchmarks of the edit engine: documents the
// worksheet builder writes (problems with their number and source runs, a
// table, a border box holding a jidori run, a jidori run, an enclosed
// character and style runs), composed as the print document composes them;
// selections named by text (sheet_place) turned into the edit context and
// the composer's caret and anchor records as the view fills them; and the
// checks every edited document must pass.
#pragma once

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "main/editengine/edit_context.h"
#include "main/editengine/edit_validate.h"
#include "tests/support/caret_sheets.h"
#include "tests/support/edit_problems.h"
#include "tests/support/edit_worksheet.h"
#include "tests/support/problem_text.h"
#include "tests/support/worksheet_sheet.h"

// A worksheet built, converted and composed; its view state and print style
// stand beside it for the edit environment.
struct edit_sheet {
    sheet built;
    composed_worksheet w;
    worksheet_view_state view;
    std::string document;

    // Builds problems 1 and 2 (with their source lines) and more problems
    // of plain text when asked, and composes the document.
    explicit edit_sheet(int extra_problems = 0) {
        built.style.src_book = 1;
        built.style.src_page = 1;
        add_edit_problems(built, extra_problems);
        EXPECT_EQ(built.build(), 0) << built.msg;
        document = built.out;
        w.style = built.style;
        w.styled = true;
        EXPECT_EQ(compose(document), 0) << w.msg;
    }
    edit_sheet(const edit_sheet&) = delete;
    edit_sheet& operator=(const edit_sheet&) = delete;

    int compose(const std::string& doc) {
        const int r = w.compose_text(doc);
        if (r == 0) {
            EXPECT_EQ(w.check(), "");
        }
        return r;
    }

    edit_env env() { return edit_env{w.ctx, view, nullptr, &w.style}; }

    int at(const sheet_place& p) const { return place_index(w, p); }
};

// The context and the composer's records for a selection from one segment
// (and side) to another, as the view fills them: the start at the anchor,
// the end at the caret (the end that moved last).
// The frame of a problem in a document, from its id to its end tag.
inline std::string_view problem_frame(std::string_view doc, std::string_view id) {
    const std::size_t at = doc.find("mondai-id=\"" + std::string(id) + "\"");
    if (at == std::string_view::npos) return {};
    return doc.substr(at, doc.find("</frame>", at) - at);
}

inline fcmini_edit_ctx select_segments(edit_sheet& s, int first, int first_side, int last, int last_side) {
    fcmini_edit_ctx ctx;
    if (first < 0 || last < 0 || first >= s.w.ctx.seg_count || last >= s.w.ctx.seg_count) {
        ADD_FAILURE() << "no segment " << first << " or " << last;
        return ctx;
    }
    const fseg& a = s.w.seg(first);
    const fseg& b = s.w.seg(last);
    ctx.start_frame = a.owner_frame;
    ctx.start_moji = a.moji_id;
    ctx.start_side = first_side;
    ctx.end_frame = b.owner_frame;
    ctx.end_moji = b.moji_id;
    ctx.end_side = last_side;
    s.w.ctx.anchor_rec = caret_pos{};
    s.w.ctx.anchor_rec.x = s.w.ctx.anchor_rec.y = 1;
    s.w.ctx.anchor_rec.seg = first;
    s.w.ctx.anchor_rec.side = first_side;
    s.w.ctx.caret_rec = caret_pos{};
    s.w.ctx.caret_rec.x = s.w.ctx.caret_rec.y = 1;
    s.w.ctx.caret_rec.seg = last;
    s.w.ctx.caret_rec.side = last_side;
    return ctx;
}

// The characters from the first of one named place to the last of another.
inline fcmini_edit_ctx select_places(edit_sheet& s, const sheet_place& from, const sheet_place& to) {
    return select_segments(s, s.at(from), 1, s.at(to), 2);
}

// A caret before (side 1) or behind (side 2) a segment: the start alone,
// end_frame left at 0.
inline fcmini_edit_ctx caret_at(edit_sheet& s, int seg, int side) {
    fcmini_edit_ctx ctx;
    if (seg < 0 || seg >= s.w.ctx.seg_count) {
        ADD_FAILURE() << "no segment " << seg;
        return ctx;
    }
    const fseg& g = s.w.seg(seg);
    ctx.start_frame = g.owner_frame;
    ctx.start_moji = g.moji_id;
    ctx.start_side = side;
    s.w.ctx.anchor_rec = caret_pos{};
    s.w.ctx.caret_rec = caret_pos{};
    s.w.ctx.caret_rec.x = s.w.ctx.caret_rec.y = 1;
    s.w.ctx.caret_rec.seg = seg;
    s.w.ctx.caret_rec.side = side;
    return ctx;
}
inline fcmini_edit_ctx caret_after(edit_sheet& s, int seg) {
    return caret_at(s, seg, 2);
}

// The typing format as the toolbar holds it for the sample's text.
inline void typing_format_of_sample(fcmini_edit_ctx& ctx) {
    ctx.jfont_name = ctx.jfont_name_after = "ＭＳ 明朝";
    ctx.lfont_name = ctx.lfont_name_after = "Kelda Roman";
    ctx.font_size = ctx.font_size_after = 10.5f;
    ctx.font_color = ctx.font_color_after = "0,0,0";
}

// The checks of an edited document: the engine's invariants, a parse by the
// outside XML reader, and a composition.
inline void expect_sound_document(edit_sheet& s, const std::string& doc, const std::string& name, int carets = 1) {
    std::string why;
    EXPECT_EQ(validate_edited_document(doc, why, carets), 0) << name << ": " << why << "\n" << doc;
    tinyxml2::XMLDocument parsed;
    EXPECT_EQ(parsed.Parse(doc.c_str(), doc.size()), tinyxml2::XML_SUCCESS) << name << ": " << parsed.ErrorStr();
    EXPECT_EQ(s.compose(doc), 0) << name << ": " << s.w.msg;
}

// The segment the recomposed document's <caret /> stood at, -1 when none.
inline int caret_mark_segment(const edit_sheet& s) {
    for (int i = 0; i < s.w.ctx.seg_count; ++i)
        if (s.w.seg(i).caret_mark == 1) return i;
    return -1;
}

// The text of the characters of a frame's paragraphs in array order, "↲"
// for a paragraph end (for readable expectations).
inline std::u16string frame_chars(const edit_sheet& s, int32_t frame_no) {
    std::u16string text;
    for (int i = 0; i < s.w.ctx.seg_count; ++i) {
        const fseg& g = s.w.seg(i);
        if (g.kind != FSEG_CHAR || g.owner_frame != frame_no) continue;
        text += g.chr.codes[0] == kParaEndMark ? u'↲' : char16_t(g.chr.codes[0]);
    }
    return text;
}
