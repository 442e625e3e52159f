// A whole worksheet document composed through the composition driver, as
// the print document composes it: the document written as ordinary
// worksheet markup (block lines ended by CR LF), converted to the internal
// form, and composed with the fonts of the built-in styles ("ＭＳ 明朝" and
// "ＭＳ ゴシック" on the IPA fonts, the publisher's "Kelda Roman") and an
// optional print style.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "main/compose/compose_driver.h"
#include "main/compose/frame_types.h"
#include "main/compose/layout_access.h"
#include "main/document/records/print_style.h"
#include "main/editengine/internal_form.h"
#include "main/search/records/mondai.h"
#include "tests/support/fixtures.h"

constexpr const char* kSheetGothicPath = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// The document of a list of block texts: the declaration, the root and each
// block followed by CR LF.
inline std::string worksheet_text(const std::vector<std::string>& blocks) {
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<fctext>\r\n";
    for (const std::string& b : blocks)
        doc += b + "\r\n";
    return doc + "</fctext>\r\n";
}

// A frame of the type with its attributes and paragraphs, each on a line
// of its own.
inline std::string sheet_frame(std::string_view attrs, const std::vector<std::string>& paragraphs) {
    std::string f = "<frame " + std::string(attrs) + ">\r\n";
    for (const std::string& p : paragraphs)
        f += "<p>" + p + "</p>\r\n";
    return f + "</frame>";
}

// The page-number frame the worksheet builder writes: "- 1 -" centred.
inline std::string nombre_frame() {
    return "<frame type=\"nombre\">\r\n<p text-align=\"center\"><font name=\"ＭＳ 明朝\" size=\"10.5pt\" />- "
           "1 -"
           "</p>\r\n</frame>";
}

inline std::string title_frame(std::string_view text = "数学 確認テスト") {
    return sheet_frame("space-after=\"20pt\" multicol=\"true\" type=\"ptheader\"", {std::string(text)});
}

inline varno_style print_style_of(std::string_view text) {
    varno_style s;
    std::string msg;
    EXPECT_EQ(reda_varno_style_from_str(s, text, msg), 1) << msg;
    return s;
}

struct composed_worksheet {
    fcmini_ctx ctx;
    mondai_array problems;
    varno_style style;
    bool styled = false;
    std::string internal;
    std::string msg;
    int result = -1;
    int capacity = kSegmentCapacity;
    int layout_mode = 2;  // 1 the single-problem view

    composed_worksheet() {
        ctx.jfont_list = {{kIpaMinchoPath, "ＭＳ 明朝", 0, 0}, {kSheetGothicPath, "ＭＳ ゴシック", 0, 0}};
        ctx.jfont_count = int32_t(ctx.jfont_list.size());
        ctx.doc_mode = 2;
        init_mondai_array(problems);
    }

    void set_style(std::string_view text) {
        style = print_style_of(text);
        styled = true;
    }

    // Converts and composes a whole document; returns the driver's result.
    int compose_text(const std::string& document) {
        internal.clear();
        std::string m;
        EXPECT_EQ(fcmini_int_xml(document, internal, document.size() * 10 + 4096, m), 0) << m;
        result = fcmini_make_fsegs(ctx, styled ? &style : nullptr, capacity, kKeyCopyCapacity,
                                   kFontCopyCapacity, internal, layout_mode, 0, msg, problems, 0);
        return result;
    }
    int compose(const std::vector<std::string>& blocks) { return compose_text(worksheet_text(blocks)); }

    const fseg& seg(int i) const { return ctx.segs[size_t(i)]; }

    // The character segment of the nth (0-based) occurrence of a text in
    // array order: the segment of its first character, or -1.
    int find(std::u16string_view text, int nth = 0) const {
        for (int i = 0; i + int(text.size()) <= ctx.seg_count; ++i) {
            bool match = true;
            for (size_t k = 0; k < text.size() && match; ++k) {
                const fseg& s = seg(i + int(k));
                match = fseg_base_kind(s.kind) == FSEG_CHAR && s.chr.codes[0] == text[k];
            }
            if (match && nth-- == 0) return i;
        }
        return -1;
    }
    int find_kind(int32_t kind, int nth = 0) const {
        for (int i = 0; i < ctx.seg_count; ++i)
            if (fseg_base_kind(seg(i).kind) == kind && nth-- == 0) return i;
        return -1;
    }

    // 0, or the first violation of the array's invariants, links that
    // point at a segment of the wrong kind, and page walks that leave their
    // page (check_pages).
    std::string check() const {
        std::string why;
        if (fseg_validate(ctx.segs, ctx.seg_count, why) < 0) return why;
        for (int i = 0; i < ctx.seg_count; ++i) {
            const fseg& s = seg(i);
            auto kind_at = [&](int32_t k) {
                return k > 0 && k < ctx.seg_count ? fseg_base_kind(seg(k).kind) : 0;
            };
            switch (fseg_base_kind(s.kind)) {
                case FSEG_CELL:
                    if (seg(s.cell.table_index).table.first_cell < 0) return "cell of a table without cells";
                    break;
                case FSEG_BOX:
                    for (int32_t c : {s.box.first_char, s.box.last_char, s.box.para_end})
                        if (c > 0 && kind_at(c) != FSEG_CHAR) return "box link " + std::to_string(i);
                    break;
                case FSEG_JIDORI:
                    for (int32_t c : {s.jidori.first_char, s.jidori.last_char})
                        if (c > 0 && kind_at(c) != FSEG_CHAR) return "jidori link " + std::to_string(i);
                    break;
                case FSEG_NEST:
                    if (s.nest.object_index > 0 && kind_at(s.nest.object_index) == FSEG_LINE)
                        return "nested block owner " + std::to_string(i);
                    break;
                case FSEG_CHAR:
                    if (s.anchor > 0 && kind_at(s.anchor) != FSEG_NEST)
                        return "char anchor " + std::to_string(i);
                    break;
                default:
                    break;
            }
        }
        return check_pages();
    }

    // "", or the first page whose walk (as the view and the printer walk
    // it, from the page's first frame part along the reading order) leaves
    // the page: every segment it meets belongs to a frame part of that page
    // or to its page-number frame, no nested layout is met, and no segment
    // is met twice or on two pages; every frame part and page-number frame
    // of a page is met on that page's walk, and a worksheet with page
    // numbers has exactly one on each page.
    std::string check_pages() const {
        FCAccess a(const_cast<fcmini_ctx*>(&ctx));
        const int n = ctx.seg_count;
        // The frame part (or page-number frame) each segment of the array
        // belongs to, and whether a segment heads one.
        std::vector<int> owner(size_t(std::max(n, 0)), -1);
        std::vector<char> heads(owner.size(), 0);
        int numbers = 0;
        for (int i = 1, part = -1; i < n; ++i) {
            if (fseg_base_kind(seg(i).kind) == FSEG_FRAME) {
                const int32_t before = fseg_base_kind(seg(i - 1).kind);
                if (before != FSEG_NEST && before != FSEG_CELL) {
                    part = i;
                    heads[size_t(i)] = 1;
                    numbers += seg(i).kind == FSEG_FRAME + FSEG_NOMBRE_BASE;
                }
            }
            owner[size_t(i)] = part;
        }
        const int pages = a.CountPages();
        if (numbers > 0 && numbers != pages)
            return std::to_string(numbers) + " page numbers on " + std::to_string(pages) + " pages";
        std::vector<int> met(owner.size(), 0);
        for (int p = 1; p <= pages; ++p) {
            const std::string where = "page " + std::to_string(p) + ": ";
            int part = -1, page_numbers = 0;
            for (int i = a.GetPageStartIndex(p); i >= 0; i = a.NextSegment(i)) {
                if (met[size_t(i)]) return where + "segment " + std::to_string(i) + " met again";
                met[size_t(i)] = p;
                const fseg& s = seg(i);
                if (fseg_base_kind(s.kind) == FSEG_NEST) return where + "nested layout " + std::to_string(i);
                if (heads[size_t(i)]) {
                    if (s.frame.page_index != p)
                        return where + "frame part " + std::to_string(i) + " of page " +
                               std::to_string(s.frame.page_index);
                    page_numbers += s.kind == FSEG_FRAME + FSEG_NOMBRE_BASE;
                    part = i;
                } else if (owner[size_t(i)] != part) {
                    return where + "segment " + std::to_string(i) + " of the part at " +
                           std::to_string(owner[size_t(i)]) + " met after the part at " + std::to_string(part);
                }
            }
            if (numbers > 0 && page_numbers != 1)
                return where + std::to_string(page_numbers) + " page numbers met";
        }
        for (int i = 1; i < n; ++i)
            if (heads[size_t(i)] && seg(i).frame.page_index > 0 && met[size_t(i)] != seg(i).frame.page_index)
                return "frame part " + std::to_string(i) + " of page " + std::to_string(seg(i).frame.page_index) +
                       " met on page " + std::to_string(met[size_t(i)]);
        return {};
    }

    // The frame parts of the worksheet itself (not those that open a nested
    // block or a cell), in array order.
    std::vector<int> frame_parts() const {
        std::vector<int> out;
        for (int i = 1; i < ctx.seg_count; ++i) {
            if (seg(i).kind != FSEG_FRAME) continue;
            const int32_t before = fseg_base_kind(seg(i - 1).kind);
            if (before != FSEG_NEST && before != FSEG_CELL) out.push_back(i);
        }
        return out;
    }
    std::vector<int> of_kind(int32_t kind) const {
        std::vector<int> out;
        for (int i = 0; i < ctx.seg_count; ++i)
            if (seg(i).kind == kind) out.push_back(i);
        return out;
    }
    // The frame parts of one frame number.
    std::vector<int> parts_of(int32_t frame_no) const {
        std::vector<int> out;
        for (int i : frame_parts())
            if (seg(i).frame.frame_no == frame_no) out.push_back(i);
        return out;
    }
    int pages() const {
        int n = 0;
        for (int i : frame_parts())
            n += seg(i).frame.page_start && !seg(i).frame.hidden;
        return n;
    }
};
