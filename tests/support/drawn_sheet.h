// A worksheet composed and drawn as the worksheet view composes and draws
// it before the teacher clicks or presses a key: the document composed
// through the composition driver, every page drawn through the page
// drawing onto a bitmap of the Qt back end with the pages stacked in one
// column as the page cache stacks them (page tops 0, then the previous top
// plus the page height plus 300), so that the drawn rectangles, nesting
// depths and line indexes the caret code reads are the view's own. The
// view's display switches go both to the drawing and to the context, as the
// view sets them before it hit-tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "main/compose/layout_access.h"
#include "main/view/page_cache.h"
#include "main/view/page_test_support.h"
#include "main/view/view_state.h"
#include "platform/gdi/qt/qt_test_support.h"
#include "tests/support/worksheet_fixture.h"

struct drawn_sheet : composed_worksheet {
    page_view view;
    page_face_resolver resolver{ctx};
    gdi_qt_font_engine fonts{&resolver};
    std::vector<int32_t> page_tops;

    drawn_sheet() {
        view.paths.problems = &problems;
        view.display_state = DISPLAY_PRINT;
        view.editing = 1;
        show(1, 1);
    }

    // The view's "解説表示" and "答表示" switches.
    void show(int explanations, int answers) {
        view.hide_explanations = explanations ? 0 : 1;
        view.hide_answers = answers ? 0 : 1;
        ctx.show_explanation = explanations;
        ctx.show_answers = answers;
    }
    void marks(int32_t edit_marks) {
        view.edit_marks = edit_marks;
        ctx.edit_marks = edit_marks;
    }

    // Composes the blocks (with the style text when not empty) and draws
    // every page; false when either fails.
    bool build(const std::vector<std::string>& blocks, std::string_view style_text = {}) {
        if (!style_text.empty()) {
            set_style(style_text);
            view.column_count = std::max(1, int(style.dansu));
        }
        if (compose(blocks) != 0) {
            ADD_FAILURE() << "composition: " << msg;
            return false;
        }
        const std::string why = check();
        if (!why.empty()) {
            ADD_FAILURE() << why;
            return false;
        }
        draw();
        return true;
    }

    // Draws every page at 100 %, clearing the previous drawing's write-backs
    // as a recomposition does.
    void draw() { draw_pages(1, -1); }
    // Draws the pages first to last (-1: the last page) at 100 %, as a view
    // that shows only those pages draws after a recomposition.
    void draw_pages(int first, int last) {
        gdi_qt_test_app();
        for (int i = 0; i < ctx.seg_count; ++i) {
            fseg& s = ctx.segs[size_t(i)];
            s.drawn_x = s.drawn_y = s.drawn_w = s.drawn_h = 0;
            s.line_index = s.view_mark = s.nest_depth = 0;
        }
        ctx.zoom = 1.0f;
        view.zoom = 1.0f;
        FCAccess access(&ctx, &view.paths);
        int32_t w = 0, h = 0;
        access.GetPageSize(w, h);
        page_tops.clear();
        const int pages = access.CountPages();
        gdi_bitmap bitmap;
        for (int n = 1; n <= pages; ++n) {
            view.page_top = n == 1 ? 0 : page_tops.back() + h + kPageGap;
            page_tops.push_back(view.page_top);
            if (n >= first && (last < 0 || n <= last)) draw_page_image(access, view, &fonts, n, bitmap);
        }
        view.page_top = 0;
    }

    fseg& at(int i) { return ctx.segs[size_t(i)]; }

    // The frame part of a frame type (the nth of that type).
    int find_frame(int32_t type, int nth = 0) const {
        for (int i = 0; i < ctx.seg_count; ++i)
            if (fseg_base_kind(seg(i).kind) == FSEG_FRAME && seg(i).frame.frame_type == type && nth-- == 0)
                return i;
        return -1;
    }
    // The paragraph-end mark of the line that holds segment i.
    int line_end(int i) const {
        const int32_t line = seg(i).line_index;
        int last = -1;
        for (int k = line; k < ctx.seg_count; ++k)
            if (seg(k).line_index == line && fseg_base_kind(seg(k).kind) == FSEG_CHAR &&
                seg(k).chr.codes[0] == kParaEndMark)
                last = k;
        return last;
    }
};
