// Hand-built composed layouts for the tests of the code that reads them
// (layout access, page drawing, hit-testing). Segments are written the way
// the composer writes them: the paper segment first (its `next` 1), frame
// parts in page coordinates, their lines, characters and objects relative to
// the frame part, nested blocks and table cells as lists of their own ended
// by an end mark, and the end-of-list and end-of-array segments last.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "main/compose/segments.h"

struct segment_builder {
    fcmini_ctx& ctx;

    explicit segment_builder(fcmini_ctx& c, int32_t paper_w = 59541, int32_t paper_h = 84207) : ctx(c) {
        ctx.segs.clear();
        ctx.style_keys.clear();
        ctx.fonts.clear();
        int p = add(FSEG_PAPER, 0, 0, paper_w, paper_h);
        at(p).next = 1;
    }

    fseg& at(int i) { return ctx.segs[size_t(i)]; }
    int size() const { return int(ctx.segs.size()); }

    int add(int32_t kind, int32_t x, int32_t y, int32_t w, int32_t h, int32_t anchor = 0) {
        ctx.segs.emplace_back();
        init_fseg(&ctx.segs.back(), kind, x, y, w, h, anchor);
        return size() - 1;
    }

    // A frame part; a page starts at it when page_start is 1.
    int frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t type = 2, int32_t page_start = 0) {
        int i = add(FSEG_FRAME, x, y, w, h);
        at(i).frame.frame_type = type;
        at(i).frame.page_start = page_start;
        at(i).frame.frame_no = i;
        at(i).owner_frame = i;
        return i;
    }

    int line(int32_t x, int32_t y, int32_t w, int32_t h) { return add(FSEG_LINE, x, y, w, h); }

    // A character of one code unit, size x size, baseline 0.88 of the size.
    int chr(char16_t code, int32_t x, int32_t y, int32_t size = 1050, int32_t font = 0) {
        int i = add(FSEG_CHAR, x, y, size, size);
        fseg_char& c = at(i).chr;
        c.font = font;
        c.char_width = size;
        c.font_size = size;
        c.advance = size;
        c.char_count = 1;
        c.codes[0] = code;
        at(i).moji_id = i;
        at(i).owner_frame = 1;
        return i;
    }

    // Characters of a text, one em apart from x on.
    // Returns the index of the first.
    int text(std::u16string_view s, int32_t x, int32_t y, int32_t em = 1050, int32_t font = 0) {
        int first = size();
        for (size_t k = 0; k < s.size(); ++k)
            chr(s[k], x + int32_t(k) * em, y, em, font);
        return first;
    }

    int end() { return add(FSEG_END, 0, 0, 0, 0); }

    // The end of the whole array; sets the context's count.
    void finish() {
        add(FSEG_ARRAY_END, 0, 0, 0, 0);
        ctx.seg_count = size();
    }

    int key(std::string_view text) {
        ctx.style_keys.push_back({0, std::string(text)});
        return int(ctx.style_keys.size()) - 1;
    }

    int font(std::string_view face) {
        ctx.fonts.push_back({0, std::string(face)});
        return int(ctx.fonts.size()) - 1;
    }
};
