// One frame composed through the driver's per-frame step: frame text is
// written as ordinary worksheet markup, converted to the internal form,
// parsed, and composed at a given column width with the fonts of the
// built-in styles ("ＭＳ 明朝" on the IPA Mincho font, "Kelda Roman").
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "main/compose/char_array.h"
#include "main/compose/compose_driver.h"
#include "main/compose/frame_types.h"
#include "main/editengine/internal_form.h"
#include "tests/support/fixtures.h"

struct composed_frame {
    fcmini_ctx ctx;
    compose_state state;
    para_style style;
    std::vector<placement_rec> placements;
    std::string msg;
    int first = 1;
    int capacity = kSegmentCapacity;
    int end = -1;  // the index after the frame's segments, -1 on failure

    composed_frame() {
        ctx.jfont_list = {{kIpaMinchoPath, "ＭＳ 明朝", 0, 0}};
        ctx.jfont_count = 1;
        ctx.doc_mode = 2;
        ctx.page_width = 59541;
        ctx.page_height = 84207;
        style.wdir = 2;
        style.font.jfont = "ＭＳ 明朝";
        style.font.lfont = "Kelda Roman";
        style.font.size = 1000;
        style.line_gap = 500;
        style.design_space = 2100;
        style.formula_spacing = 100;
        style.column_width = 10000;
        state.cur_frame_type = FRAME_MONDAI;
        state.cur_seq = 1;
    }

    // Composes "<frame>" + content + "</frame>" (or a whole frame when the
    // text begins "<frame"). Returns the per-frame step's result.
    int compose(std::string_view frame_text) {
        std::string doc = "<fctext>";
        if (frame_text.starts_with("<frame"))
            doc += frame_text;
        else
            doc += "<frame type=\"mondai\">" + std::string(frame_text) + "</frame>";
        doc += "</fctext>";
        std::string internal;
        std::string m;
        EXPECT_EQ(fcmini_int_xml(doc, internal, doc.size() * 9 + 64, m), 0) << m;
        return compose_internal(internal);
    }

    // Composes the first frame of a document already in internal form.
    int compose_internal(std::string_view internal) {
        parsed = std::make_unique<parsed_xml>(internal, 20000, 50000);
        EXPECT_EQ(parsed->result, 0) << parsed->msg;
        const xml_element* frame = parsed->root()->first_child;
        ctx.segs.clear();
        ctx.segs.resize(1);
        init_fseg(&ctx.segs[0], FSEG_PAPER, 0, 0, ctx.page_width, ctx.page_height, 0);
        end = fcmini_compose(ctx.segs, first, capacity, frame, style, state, placements, 0, ctx, "", nullptr,
                             7, "", 0, 0, msg, 0);
        return end;
    }

    // The segments of the frame, from its frame segment on.
    int frame_seg() const { return state.cur_frame_seg; }
    const fseg& seg(int i) const { return ctx.segs[static_cast<std::size_t>(i)]; }

    // The line segments of the frame in order, and the character segments of
    // each, as indices.
    std::vector<std::vector<int>> lines() const {
        std::vector<std::vector<int>> out;
        for (int i = frame_seg() + 1; i < end; ++i) {
            const fseg& s = seg(i);
            if (s.kind == FSEG_LINE)
                out.emplace_back();
            else if (!out.empty() && (s.kind == FSEG_CHAR || s.kind == FSEG_BOX || s.kind == FSEG_JIDORI ||
                                      s.kind == FSEG_IMAGE || s.kind == FSEG_FORMULA ||
                                      s.kind == FSEG_FIGURE || s.kind == FSEG_TABLE))
                out.back().push_back(i);
        }
        return out;
    }

    // The text of each line as UTF-16 (paragraph ends as U+21B2).
    std::vector<std::u16string> line_texts() const {
        std::vector<std::u16string> out;
        for (const auto& l : lines()) {
            std::u16string t;
            for (int i : l)
                if (seg(i).kind == FSEG_CHAR) t += static_cast<char16_t>(seg(i).chr.codes[0]);
            out.push_back(t);
        }
        return out;
    }

    // The records of the frame's own level as line composition left them.
    std::vector<char_rec> records() const {
        std::vector<char_rec> out;
        for (const char_rec& r : level_array(1)) {
            out.push_back(r);
            if (r.last_rec) break;
        }
        return out;
    }

    // Closes the array after the frame and checks its invariants.
    int validate(std::string& why) {
        ctx.segs.resize(static_cast<std::size_t>(end) + 2);
        init_fseg(&ctx.segs[static_cast<std::size_t>(end)], FSEG_END, 0, 0, 0, 0, 0);
        init_fseg(&ctx.segs[static_cast<std::size_t>(end) + 1], FSEG_ARRAY_END, 0, 0, 0, 0, 0);
        return fseg_validate(ctx.segs, end + 2, why);
    }

    // The indices of the frame's segments of a kind.
    std::vector<int> of_kind(int32_t kind) const {
        std::vector<int> out;
        for (int i = first; i < end; ++i)
            if (seg(i).kind == kind) out.push_back(i);
        return out;
    }

    std::unique_ptr<parsed_xml> parsed;
};
